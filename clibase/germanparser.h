// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// QCommandLineParser words its errors in English; this makes them German. Needs the
// application object.
void installGermanParserMessages();
