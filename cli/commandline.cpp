// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/commandline.h"

#include "clibase/failure.h"
#include "clibase/usage.h"
#include "clibase/webcolour.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "ruvoversion.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Turns the arguments of ruvo-setzen into a Settings value and builds its help and version texts.
// parseCommandLine registers the members of an Options with the parser, asks for them again
// through the same members, and throws a usage failure for combinations that don't belong
// together. Values that need converting go through helpers that either return the stored form or
// throw. helpText takes the same usage line and the same list of options, so what is parsed and
// what is listed come from one place.
const QString usageLine = QStringLiteral(
    "Aufruf: ruvo-setzen [--ordner ORDNER] [--link LINK] [--cp1252] [--alt] [--seite]\n"
    "                    [--satz [--satzdaten ORDNER] [--einpassen]] [--woerter]\n"
    "                    [--seitenfarbe FARBE] [--kodieren]\n"
    "                    [--pruefen [--zeitlimit SEKUNDEN]] [--] [TEXT ...]");
// Built from usageLine, so it has to stay below it: objects at namespace scope in one source file
// are initialised in the order of their definitions.
const Usage usage{QString::fromLatin1(programName), usageLine};
const QString dashHint = QStringLiteral("Ein TEXT, der mit „-“ beginnt, steht hinter „--“.");

// Each option is a member, so the object that is registered is also the one asked with isSet and
// value, and a mistyped name fails to compile instead of never matching.
struct Options
{
    // The third argument names the value and thereby makes the option expect one; options without
    // it are mere switches, asked only with isSet.
    QCommandLineOption ordner{QStringLiteral("ordner"),
                              QStringLiteral("Zeichenordner: Pfad oder Webadresse (Vorgabe: leer)"),
                              QStringLiteral("ORDNER")};
    QCommandLineOption link{QStringLiteral("link"),
                            QStringLiteral("Ziel der Bildzeile (Vorgabe: kein Link)"),
                            QStringLiteral("LINK")};
    QCommandLineOption cp1252{QStringLiteral("cp1252"),
                              QStringLiteral("schreibt Codepage 1252 statt UTF-8")};
    QCommandLineOption alt{QStringLiteral("alt"),
                           QStringLiteral("gibt jeder Zeile ihren Text als Alternativtext mit")};
    QCommandLineOption seite{QStringLiteral("seite"),
                             QStringLiteral("schreibt eine ganze HTML-Seite mit den Zeilen")};
    QCommandLineOption satz{
        QStringLiteral("satz"),
        QStringLiteral("setzt die Bilder wie die Schrift ihre Zeichen: Größe, Abstände, 2x/3x")};
    QCommandLineOption satzdaten{
        QStringLiteral("satzdaten"),
        QStringLiteral("liest die Satzdaten aus diesem Ordner (Vorgabe: --ordner)"),
        QStringLiteral("ORDNER")};
    QCommandLineOption woerter{
        QStringLiteral("woerter"),
        QStringLiteral("hält jedes Wort zusammen: die Zeile bricht nur an Leerzeichen um")};
    QCommandLineOption einpassen{
        QStringLiteral("einpassen"),
        QStringLiteral("verkleinert die Zeile mit --satz, wo ihr breitestes Wort nicht passt")};
    QCommandLineOption seitenfarbe{
        QStringLiteral("seitenfarbe"),
        QStringLiteral("Farbe der Seite mit --seite (Vorgabe: die des Browsers)"),
        QStringLiteral("FARBE")};
    QCommandLineOption kodieren{QStringLiteral("kodieren"),
                                QStringLiteral("kodiert Bildadressen und Link für jeden Browser")};
    QCommandLineOption pruefen{
        QStringLiteral("pruefen"),
        QStringLiteral("nennt statt HTML die Bilder, die fehlen oder nie zu sehen sind")};
    // The 60 seconds named here repeat the default of Settings::zeitlimit, 60'000 milliseconds;
    // change both together.
    QCommandLineOption zeitlimit{
        QStringLiteral("zeitlimit"),
        QStringLiteral("wartet mit --pruefen so lange auf den Webserver (Vorgabe: 60)"),
        QStringLiteral("SEKUNDEN")};
    // Help and version are members like the others, so parseCommandLine decides itself what they
    // do and which of them wins.
    QCommandLineOption help = helpOption();
    QCommandLineOption version = versionOption();

    // The parser and the help's table both take their options from here, so a new member has to be
    // added to this list too, or the parser does not know it and the help does not show it.
    QList<QCommandLineOption> all() const
    {
        return {ordner,    link,    cp1252,    alt,     seite,     seitenfarbe, kodieren, satz,
                satzdaten, woerter, einpassen, pruefen, zeitlimit, help,        version};
    }
};

// Whole seconds or a decimal fraction of them; more than an hour is surely a slip.
int timeLimitFrom(const QString &value)
{
    bool isNumber = false;
    const double seconds = QString(value).replace(u',', u'.').toDouble(&isNumber);
    if (!isNumber || !(seconds >= 0.001 && seconds <= 3600)) {
        throw usage.failure(
            QStringLiteral("--zeitlimit braucht Sekunden zwischen 0,001 und 3600, nicht „%1“.")
                .arg(value));
    }
    // Adding 0.5 rounds to the nearest millisecond, where the cast alone would cut off: 0.0019
    // seconds give 1.9, then 2.4, and so 2. The largest result, 3600000, fits an int easily.
    return int(seconds * 1000 + 0.5);
}

// The page's colour as the caster takes it, written out as #rrggbb: nothing of the
// argument itself goes into the page.
QString pageColourFrom(const QString &value)
{
    const std::optional<WebColour> colour = webColour(value);
    // Two kinds of value are refused with one message: those that name no colour, and colours that
    // are not opaque. The order matters, as the optional may be read only when it holds a colour.
    if (!colour || !colour->isOpaque()) {
        throw usage.failure(
            QStringLiteral("--seitenfarbe: „%1“ ist keine deckende Farbe; gemeint "
                           "ist #rgb, #rrggbb oder ein Farbname wie white, navy.")
                .arg(QString(value).replace(QChar(u'\0'), QChar::ReplacementCharacter)));
    }
    return colour->hexRgb();
}

} // namespace

// Works in one pass: parse, choose the request, copy the options, and check each combination once
// the settings it depends on are filled. The first rule broken throws, so a call with several
// mistakes reports one of them.
Settings parseCommandLine(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    // Has to come before the first isSet or value, which QCommandLineParser answers from the
    // parsed arguments.
    usage.parse(parser, arguments, dashHint);

    Settings settings;
    // The order of the branches is the precedence: help wins over version, and version over the
    // check, so "--pruefen --help" asks for help. With none of them the request keeps its default,
    // Compose.
    if (parser.isSet(options.help))
        settings.request = Settings::Request::Help;
    else if (parser.isSet(options.version))
        settings.request = Settings::Request::Version;
    else if (parser.isSet(options.pruefen))
        settings.request = Settings::Request::Check;
    // For an option that was not given, value returns an empty string, which Settings takes as the
    // default; for one given several times, it returns the last value.
    settings.ordner = parser.value(options.ordner);
    settings.link = parser.value(options.link);
    settings.cp1252 = parser.isSet(options.cp1252);
    settings.seite = parser.isSet(options.seite);
    settings.alt = parser.isSet(options.alt);
    settings.satz = parser.isSet(options.satz);
    settings.satzdaten = parser.value(options.satzdaten);
    // Asks isSet and not whether the value is empty, so that an empty folder without --satz is
    // refused as well.
    if (parser.isSet(options.satzdaten) && !settings.satz)
        throw usage.failure(QStringLiteral("--satzdaten gibt es nur mit --satz."));
    // An empty satzdaten means in Settings that the metrics are in the picture folder itself, so
    // an empty argument would pass for an option not given; it is refused instead.
    if (parser.isSet(options.satzdaten) && settings.satzdaten.isEmpty())
        throw usage.failure(QStringLiteral("--satzdaten braucht einen Ordner."));
    settings.kodieren = parser.isSet(options.kodieren);
    settings.woerter = parser.isSet(options.woerter);
    settings.einpassen = parser.isSet(options.einpassen);
    // Reads settings.satz, so it has to stay below the line that fills it.
    if (settings.einpassen && !settings.satz)
        throw usage.failure(QStringLiteral("--einpassen braucht die Größen der Bilder: nur mit "
                                           "--satz."));
    // Without the option the default in Settings stays. With it the value is checked and stored
    // whatever the request is.
    if (parser.isSet(options.zeitlimit))
        settings.zeitlimit = timeLimitFrom(parser.value(options.zeitlimit));
    // Tests the request, not the option, so the rule does not apply where help or version has won:
    // "--help --pruefen --seite" still shows the help. --satz and --kodieren stay allowed, since
    // they change which pictures and addresses are checked.
    if (settings.request == Settings::Request::Check && (settings.seite || settings.alt))
        throw usage.failure(QStringLiteral("--pruefen setzt keine Zeilen: --seite und --alt "
                                           "passen nicht dazu."));
    // Kept apart from the test above so that each message names only its own two options; when
    // both tests would fail, the first one reports.
    if (settings.request == Settings::Request::Check && (settings.woerter || settings.einpassen))
        throw usage.failure(QStringLiteral("--pruefen setzt keine Zeilen: --woerter und "
                                           "--einpassen passen nicht dazu."));
    // The colour is converted only when the option is given, so that seitenfarbe stays empty
    // otherwise and the browser's colour holds. The missing --seite is reported before the colour
    // is looked at, even if that is wrong too.
    if (parser.isSet(options.seitenfarbe)) {
        if (!settings.seite)
            throw usage.failure(QStringLiteral("--seitenfarbe gibt es nur mit --seite."));
        settings.seitenfarbe = pageColourFrom(parser.value(options.seitenfarbe));
    }
    // Includes all that follows "--", even if it begins with a dash. An empty TEXT is an entry of
    // its own, so a call with "" sets one empty text and does not turn to standard input.
    settings.texts = parser.positionalArguments();
    return settings;
}

// Needs no parsed call: a fresh Options supplies the table, and the other pieces are fixed text
// around it.
QString helpText()
{
    // The example's line comes from the composer itself, so the help cannot go stale.
    const QString exampleLine = codepage::toUnicode(setzen("bilder", "", "Ja"));
    // The call of arg at the end binds to the last literal alone, so neither the usage line nor
    // the table is searched for markers. In that literal arg replaces the lowest numbered marker,
    // %1, and leaves %3C, %5C, %23 and %25 as they stand; a second arg would replace the %3 of
    // %3C. Both raw literals end at the first closing parenthesis directly followed by a double
    // quote, so the text must not contain that pair.
    return usageLine + QStringLiteral(R"(

Setzt jeden TEXT als HTML-Zeile aus GIF-Bildzeichen, ein Bild je Zeichen aus dem
Zeichenordner, genau wie der Hauptschalter von Ruvo, und schreibt eine Zeile je
TEXT. Ohne TEXT setzt ruvo-setzen jede Zeile der Standardeingabe.

Optionen:
)") +
           optionsTable(Options().all(),
                        {{QStringLiteral("--"),
                          QStringLiteral("Ende der Optionen: alles Weitere ist TEXT")}}) +
           QStringLiteral(R"(
Texte und Ausgabe sind UTF-8. Jedes Zeichen muss es in Codepage 1252
(Westeuropa) geben; sonst bricht ruvo-setzen mit einer Meldung ab, die das
Zeichen und seine Stelle nennt. Die Zeilen davor sind dann schon geschrieben.

Mit --alt trägt das erste Bild jeder Zeile den ganzen Text als Alternativtext
(alt="..."), jedes weitere alt="": ein Screenreader liest den Text einmal vor,
statt Dateinamen oder gar nichts, Suchmaschinen finden ihn, und lädt ein Bild
nicht, zeigt der Browser den Text. Nur darin stehen &, < und " als &amp;, &lt;
und &quot;; sonst bleibt die Zeile, wie sie ohne --alt ist. Empfohlen für jede
Seite, die auch lesen soll, wer die Bilder nicht sieht.

Mit --seite schreibt ruvo-setzen eine ganze HTML-Seite zur Vorschau: Zeichensatz
(UTF-8, mit --cp1252 windows-1252), Titel und die Zeilen, genau wie ohne --seite.
Aus einer Datei oder von einem Webserver geladen, zeigt der Browser sie wie die
eigene Seite; mit --seitenfarbe in der Farbe, für die ruvo-giessen die Kanten
der Bilder gemischt hat (dieselbe FARBE wie dort).

Mit --satz stehen die Bilder, wie die Schrift ihre Zeichen setzt: jedes trägt
seine Größe (width, height), so dass die Seite beim Laden nicht springt, ein
style="margin-left:...px", wo Unterschneidung und Überhang es verlangen, und ein
srcset mit den Bildern aus ORDNER/2x und ORDNER/3x, wo ruvo-giessen --dichten
sie gegossen hat. Hat ruvo-giessen --versatz die Bilder auch um Viertelpixel
versetzt gegossen (ORDNER/v1 bis ORDNER/v3), steht jedes Bild auf einem ganzen
Pixel, und es kommt aus dem Ordner, dessen Versatz seine Stelle verlangt. Die
Satzdaten liest ruvo-setzen aus ORDNER/satzdaten.txt; ist ORDNER eine
Webadresse, aus der Kopie auf diesem Rechner, die --satzdaten nennt.
Mit --pruefen --satz prüft ruvo-setzen auch die 2x- und 3x-Bilder und die
versetzten Bilder der Zeilen. Hat ruvo-giessen --png den Ordner als PNG-Bilder
gegossen, nennen die Zeilen und --pruefen sie so, wie seine Satzdaten es sagen.

Mit --woerter hält jede Zeile ihre Wörter zusammen: Der Browser bricht sie nur
an einem Leerzeichen um, nie mitten im Wort, wie seinen eigenen Text. Mit --satz
steht zwischen zwei Wörtern ein Leerzeichen des Browsers, so breit wie das Bild
des Leerzeichens, das am Zeilenende wegfällt wie im Text; ohne --satz bleibt das
Bild des Leerzeichens am Ende seines Wortes.

Mit --satz --einpassen wird eine Zeile als Ganzes kleiner, wo ihr breitestes
Wort nicht in den Absatz passt, in dem sie steht, und nie größer; ihre Wörter
bleiben ganz. Alle Größen und Abstände stehen dann in em einer Schriftgröße, bei
der 100px die gegossene Größe ist, und jedes Bild kommt weiter aus dem
srcset, das genug Pixel hat. Die Seite verkleinert die Zeile mit der
CSS-Eigenschaft --ruvo-massstab (etwa 0.5 für halbe Größe).

Mit --pruefen nennt ruvo-setzen jedes Bild, das die Texte brauchen und ORDNER
nicht hat, einmal, in der Reihenfolge, in der die Texte es brauchen. Von einem
Ordner auf diesem Rechner (ohne ORDNER: der aktuelle Ordner) wird nur die Liste
gelesen, keine Datei geöffnet oder verändert; gibt es ein Bild nur in anderer
Groß-/Kleinschreibung, steht das dabei. Einen Webordner (http:// oder https://)
fragt ruvo-setzen nach jedem Bild, alle zugleich wie ein Browser, und nennt,
was fehlt, was der Server verweigert (mit seiner Antwort), was kein GIF ist,
wohin eine Umleitung führt und Umleitungen im Kreis. Ist der Server nicht
erreichbar, meldet ruvo-setzen das einmal. Zeichen, deren Bild kein Browser
laden kann (wie „#“), stehen mit ihrem Grund dabei, „%“ mit einer Warnung, jedes
einmal. Den Proxy nimmt ruvo-setzen wie curl aus http_proxy, https_proxy,
all_proxy und no_proxy. Zum Schluss nennt es auf der Standardfehlerausgabe, wie
viele Bilder es gefragt und wie viele es gefunden hat.

Mit --kodieren stehen die Adressen der Bilder mit %-Kodierung in der Zeile, wo
ein Browser oder HTML-Prüfer sie sonst anders läse (# als %23, % als %25, \ als
%5C, < als %3C usw.): dann lädt jeder Browser das Bild jedes Zeichens außer „/“,
und eine Seite in UTF-8 ist gültiges HTML. Mit --pruefen prüft --kodieren diese
Adressen.

Den Link schreibt ruvo-setzen wie der Hauptschalter ohne Anführungszeichen in
die Zeile. Enthält er ein Leerzeichen, einen Tabulator, ", ', `, =, < oder >,
endet er dort oder macht die Zeile ungültig; ruvo-setzen warnt dann und nennt
die Zeichen. Mit --kodieren bleibt er ein Attribut: Leerzeichen, ", <, >, ` und
Tabulator stehen %-kodiert, ', = und & als &#39;, &#61; und &amp;.

Beispiele:
  ruvo-setzen --ordner bilder Ja
  %1
  ruvo-setzen --ordner http://example.org/zeichen --link index.html "Guten Tag!"
  ruvo-setzen --ordner zeichen < zeilen.txt > zeilen.html
  ruvo-setzen --seite --alt --ordner zeichen < zeilen.txt > vorschau.html
  ruvo-setzen --satz --alt --ordner zeichen "Guten Tag!"
  ruvo-setzen --satz --ordner https://example.org/zeichen --satzdaten zeichen Ja
  ruvo-setzen --satz --einpassen --alt --ordner zeichen "Willkommen auf der Seite"
  ruvo-setzen --pruefen --ordner zeichen < zeilen.txt
  ruvo-setzen --pruefen --ordner https://example.org/zeichen "Guten Tag!"
  ruvo-setzen --seite --alt --kodieren --ordner zeichen < zeilen.txt > seite.html
  ruvo-setzen --ordner zeichen -- "-5 Grad"

Rückgabewerte:
  0  fertig; mit --pruefen: es fehlt kein Bild
  1  ein Zeichen lässt sich nicht setzen: es fehlt in Codepage 1252, ist kein
     gültiges UTF-8 oder ein Zeilenumbruch in TEXT, ORDNER oder LINK, oder es
     hat keine Satzdaten (mit --satz)
  2  falscher Aufruf, oder ORDNER lässt sich nicht prüfen (auch: der Webserver
     ist nicht zu erreichen oder antwortet nicht); mit --satz: die Satzdaten
     fehlen oder sind nicht lesbar
  3  mit --pruefen: mindestens ein Bild fehlt, oder ein Zeichen ist nie zu sehen
  4  Lese- oder Schreibfehler, zu wenig Speicher
)")
               .arg(exampleLine);
}

// Takes the name from programName, as the usage messages do, so both call the program the same.
QString versionText()
{
    return gnuVersionText(QString::fromLatin1(programName));
}
