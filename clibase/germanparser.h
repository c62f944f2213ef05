#pragma once

// QCommandLineParser words its errors in English; this makes them German. Needs the
// application object.
void installGermanParserMessages();
