// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/commandline.h"

#include "clibase/failure.h"
#include "clibase/usage.h"
#include "clibase/webcolour.h"
#include "giessen/fontconfiguration.h"
#include "ruvoversion.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>

namespace {

// Turns the argument list into checked Settings and puts together the help and version texts.
// parseCommandLine searches the raw arguments for missing values, lets the parser read them,
// answers help and version at once, and then passes the values through small helpers that convert
// and check them. A helper throws a usage failure at the first value it cannot take, so Settings
// that ask for a cast have passed these checks. The options are described once, in Options, which
// both the parser and the help's table read; their defaults are texts that go through the same
// checks as typed values.
constexpr int smallestSize = 1;
constexpr int largestSize = 2048; // a picture stays well inside a GIF's 65535 pixels

const QString usageLine =
    QStringLiteral("Aufruf: ruvo-giessen --schrift SCHRIFT [--stil STIL]\n"
                   "                     (--ordner ZIEL | --zip DATEI.zip)\n"
                   "                     [--groesse PIXEL] [--farbe FARBE]\n"
                   "                     [--hintergrund FARBE|transparent] [--seitenfarbe FARBE]\n"
                   "                     [--zeichen TEXT] [--ueberschreiben]\n"
                   "                     [--dichten 1,2[,3]] [--versatz] [--png]");
// Built from usageLine, so it has to stay below it: objects at namespace scope in one file are
// initialised in the order of their definitions.
const Usage usage{QString::fromLatin1(programName), usageLine};
// Both the default of --hintergrund and the word parseCommandLine compares the value with, so that
// leaving the option out and typing the word come to the same.
const QString transparentGround = QStringLiteral("transparent");

// The member that registers an option is also the one its value is asked with, so a name is
// spelled in one place. An option with a value name takes a value, one without is a switch;
// checkValuesGiven tells them apart by that alone. A new option needs a member here and an entry
// in all().
struct Options
{
    QCommandLineOption schrift{QStringLiteral("schrift"),
                               QString::fromUtf8(familyListing().familyOption),
                               QStringLiteral("SCHRIFT")};
    QCommandLineOption stil{QStringLiteral("stil"), QString::fromUtf8(familyListing().styleOption),
                            QStringLiteral("STIL")};
    QCommandLineOption ordner{
        QStringLiteral("ordner"),
        QStringLiteral("Zeichenordner; wird angelegt, wenn es ihn nicht gibt"),
        QStringLiteral("ZIEL")};
    QCommandLineOption zip{
        QStringLiteral("zip"),
        QStringLiteral("gießt statt nach ZIEL in ein ZIP-Archiv, das jeden Namen behält"),
        QStringLiteral("DATEI.zip")};
    // The range and the default in the description are typed by hand: they have to follow
    // smallestSize, largestSize and the default text "48", which Settings::groesse repeats as a
    // number.
    QCommandLineOption groesse{QStringLiteral("groesse"),
                               QStringLiteral("Schriftgröße in Pixeln, 1 bis 2048 (Vorgabe: 48)"),
                               QStringLiteral("PIXEL"), QStringLiteral("48")};
    QCommandLineOption farbe{QStringLiteral("farbe"),
                             QStringLiteral("Farbe der Buchstaben (Vorgabe: black)"),
                             QStringLiteral("FARBE"), QStringLiteral("black")};
    QCommandLineOption hintergrund{QStringLiteral("hintergrund"),
                                   QStringLiteral("Hintergrund der Bilder (Vorgabe: transparent)"),
                                   QStringLiteral("FARBE|transparent"), transparentGround};
    QCommandLineOption seitenfarbe{
        QStringLiteral("seitenfarbe"),
        QStringLiteral("Farbe der Seite unter den Bildern (Vorgabe: white)"),
        QStringLiteral("FARBE"), QStringLiteral("white")};
    QCommandLineOption zeichen{QStringLiteral("zeichen"),
                               QStringLiteral("gießt nur die Zeichen von TEXT"),
                               QStringLiteral("TEXT")};
    QCommandLineOption ueberschreiben{QStringLiteral("ueberschreiben"),
                                      QStringLiteral("ersetzt Bilder, die es in ZIEL schon gibt")};
    QCommandLineOption dichten{QStringLiteral("dichten"),
                               QStringLiteral("gießt auch für hohe Pixeldichte (ZIEL/2x, ZIEL/3x)"),
                               QStringLiteral("1,2[,3]"), QStringLiteral("1")};
    QCommandLineOption versatz{
        QStringLiteral("versatz"),
        QStringLiteral("gießt auch um 1/4, 1/2, 3/4 Pixel versetzt (ZIEL/v1 bis v3)")};
    QCommandLineOption png{QStringLiteral("png"),
                           QStringLiteral("gießt PNG-Bilder mit Alphakanal statt GIF")};
    QCommandLineOption help = helpOption();
    QCommandLineOption version = versionOption();

    // An option left out of this list would be unknown to the parser, to checkValuesGiven and to
    // the table in the help.
    QList<QCommandLineOption> all() const
    {
        return {schrift, stil,           ordner,  zip,     groesse, farbe, hintergrund, seitenfarbe,
                zeichen, ueberschreiben, dichten, versatz, png,     help,  version};
    }
};

// Bytes of an argument that are not UTF-8 were decoded to NUL; shown, they are the usual
// replacement character, and no NUL byte reaches the terminal.
QString printable(QString argument)
{
    return argument.replace(QChar(u'\0'), QChar::ReplacementCharacter);
}

// The parser takes the option after one whose value is missing for that value, and the
// value after it for a stray argument; the call is told as it was meant.
void checkValuesGiven(const Options &options, const QStringList &arguments)
{
    QStringList withValue;
    QStringList all;
    for (const QCommandLineOption &option : options.all()) {
        // An option may have several names, such as a short and a long one; each counts, in the
        // dashed form in which it stands among the arguments.
        for (const QString &name : option.names()) {
            all += dashed(name);
            if (!option.valueName().isEmpty())
                withValue += dashed(name);
        }
    }
    // Index 0 is the program's name. Each step looks at an argument and the one after it, so the
    // loop ends one before the last; an option that stands last without its value is left to the
    // parser.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        // After "--" the parser takes the rest as plain arguments, so nothing there can be an
        // option that lacks its value.
        if (arguments[i] == QStringLiteral("--"))
            return;
        // Cut at the first "=", so that "--ordner=x" is known as --ordner: in "--schrift
        // --ordner=x" the value of --schrift is missing. The argument before it is compared whole,
        // so "--zeichen=--png" carries its own value and is the way to give a TEXT that reads like
        // an option.
        const QString next = arguments[i + 1].section(u'=', 0, 0);
        if (withValue.contains(arguments[i]) && all.contains(next))
            throw usage.failure(QStringLiteral("Nach „%1“ fehlt der Wert.").arg(arguments[i]));
    }
}

// Paths are taken as UTF-8, as the pictures' names are written; other bytes could not be
// given back to the file system as they were.
QString pathOf(const QCommandLineOption &option, const QString &value)
{
    if (value.contains(QChar(u'\0'))) {
        throw usage.failure(QStringLiteral("--%1: der Pfad „%2“ ist kein gültiges UTF-8; "
                                           "ruvo-giessen nimmt Pfade nur in UTF-8.")
                                .arg(option.names().first(), printable(value)));
    }
    return value;
}

// A colour as the web writes it, and opaque: one that lets the page show through would
// give letters no GIF can hold, its pixels being either transparent or opaque.
QColor opaqueColour(const QString &option, const QString &value)
{
    // No value means the text is no colour at all; a colour that is not opaque is told apart
    // below, with a message of its own.
    const std::optional<WebColour> colour = webColour(value);
    if (!colour) {
        throw usage.failure(
            QStringLiteral("--%1: „%2“ ist keine Farbe; gemeint ist #rgb, #rrggbb oder ein "
                           "Farbname wie black, white, navy.")
                .arg(option, printable(value)));
    }
    if (!colour->isOpaque()) {
        throw usage.failure(QStringLiteral("--%1: „%2“ ist nicht deckend; ein GIF-Pixel ist "
                                           "entweder durchsichtig oder deckend.")
                                .arg(option, printable(value)));
    }
    // Only the three channels are handed on: the check above has made sure that the alpha left out
    // here is full, which is what QColor assumes without one.
    return QColor(colour->red, colour->green, colour->blue);
}

// The folder an archive unpacks to: its file's name without ".zip".
QString archiveFolder(const QString &archive)
{
    // Only the last part of the path counts: "aus/Zeichen.ZIP" gives the folder "Zeichen". A path
    // that ends in a slash has no file name and is refused below as empty.
    QString name = QFileInfo(archive).fileName();
    // The ending may be missing, and then the whole name is the folder's: "zeichen.tar" stays
    // "zeichen.tar".
    if (name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        name.chop(4);
    // Checked after the ending is gone, since that is what can leave no usable name: ".zip"
    // becomes empty, "..zip" becomes "." and "...zip" becomes "..", which would mean the current
    // or the parent folder instead of a new one.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        throw usage.failure(
            QStringLiteral("--zip: „%1“ nennt kein Archiv, dessen Name einen Ordner gäbe, etwa "
                           "zeichen.zip.")
                .arg(printable(archive)));
    }
    return name;
}

// Takes a whole number from smallestSize to largestSize, both included. toInt clears `ok` for an
// empty text, for "48px" and for a number too large for int, so these are refused along with 0 and
// 2049.
int pixelSize(const QString &value)
{
    bool ok = false;
    const int size = value.toInt(&ok);
    if (!ok || size < smallestSize || size > largestSize) {
        throw usage.failure(QStringLiteral("--groesse: „%1“ ist keine Pixelzahl von %2 bis %3.")
                                .arg(value)
                                .arg(smallestSize)
                                .arg(largestSize));
    }
    return size;
}

// Densities of screens, each once: 1 for the folder itself, and 2 or 3 pixels per pixel.
QList<int> densitiesOf(const QString &value)
{
    constexpr int largestDensity = 3;
    // Returns the failure instead of throwing it, so that the throw stands visibly at both places
    // that refuse the list.
    const auto wrong = [&] {
        return usage.failure(QStringLiteral("--dichten: „%1“ sind keine Dichten wie 1,2 oder "
                                            "1,2,3 (jede von 1 bis %2 einmal, 1 dabei).")
                                 .arg(value)
                                 .arg(largestDensity));
    };
    QList<int> densities;
    // Spaces around a number are allowed, empty parts are not: "2, 1" passes, while "1,,2" fails
    // at toInt. A density named twice, as in "1,1", is refused as well.
    for (const QString &part : value.split(u',')) {
        bool ok = false;
        const int density = part.trimmed().toInt(&ok);
        if (!ok || density < 1 || density > largestDensity || densities.contains(density))
            throw wrong();
        densities.append(density);
    }
    // The folder itself is always cast, as its denser folders belong to it: "2,3" gets through the
    // loop and is refused here.
    if (!densities.contains(1))
        throw wrong();
    // Sorting puts 1 first whatever the order typed, as Settings::dichten promises: "3,1,2" gives
    // 1, 2, 3.
    std::sort(densities.begin(), densities.end());
    return densities;
}

} // namespace

// The order of the steps counts: help and version come before the checks for required options, and
// those before the values are converted. The first fault found is the one reported.
Settings parseCommandLine(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    // Has to look at the raw arguments before the parse: afterwards an option taken for a value
    // can no longer be told from a real value.
    checkValuesGiven(options, arguments);
    usage.parse(parser, arguments);

    Settings settings;
    // Returns before --schrift and --ordner are required, so --help works alone. The other fields
    // then keep their defaults, the colours being invalid QColors, so the caller has to look at
    // `request` first. With both --help and --version, help wins.
    if (parser.isSet(options.help)) {
        settings.request = Settings::Request::Help;
        return settings;
    }
    if (parser.isSet(options.version)) {
        settings.request = Settings::Request::Version;
        return settings;
    }
    // Typically the rest of a value with a space and no quotes: in "--schrift DejaVu Sans" the
    // word "Sans" is left over here.
    if (!parser.positionalArguments().isEmpty()) {
        throw usage.failure(QStringLiteral("Unerwartetes Argument „%1“; die Zeichen stehen "
                                           "hinter --zeichen.")
                                .arg(printable(parser.positionalArguments().first())));
    }
    // One test for two cases: the option has no default, so its value is empty when it is absent
    // as well as when it is given as "".
    if (parser.value(options.schrift).isEmpty())
        throw usage.failure(QStringLiteral("Es fehlt --schrift SCHRIFT."));
    if (parser.isSet(options.ordner) && parser.isSet(options.zip)) {
        throw usage.failure(QStringLiteral("--ordner und --zip zugleich: ruvo-giessen gießt "
                                           "entweder in einen Ordner oder in ein Archiv."));
    }
    settings.schrift = pathOf(options.schrift, parser.value(options.schrift));
    // With --zip, `ordner` is no path but the name of the top folder inside the archive: "--zip
    // aus/zeichen.zip" sets `zip` to that path and `ordner` to "zeichen". An empty value is
    // refused by archiveFolder.
    if (parser.isSet(options.zip)) {
        settings.zip = pathOf(options.zip, parser.value(options.zip));
        settings.ordner = archiveFolder(*settings.zip);
    } else {
        if (parser.value(options.ordner).isEmpty())
            throw usage.failure(QStringLiteral("Es fehlt --ordner ZIEL."));
        settings.ordner = pathOf(options.ordner, parser.value(options.ordner));
    }
    // An empty `stil` stands for the regular face, so an empty value that was typed is refused
    // rather than silently taken for the option's absence.
    if (parser.isSet(options.stil)) {
        settings.stil = parser.value(options.stil);
        if (settings.stil.isEmpty())
            throw usage.failure(QStringLiteral("--stil: der Stil fehlt."));
    }
    settings.groesse = pixelSize(parser.value(options.groesse));
    settings.farbe = opaqueColour(options.farbe.names().first(), parser.value(options.farbe));
    const QString ground = parser.value(options.hintergrund);
    // Upper and lower case are alike, so "Transparent" also leaves `hintergrund` without a value,
    // which is how Settings says transparent. Any other text has to be an opaque colour.
    if (ground.compare(transparentGround, Qt::CaseInsensitive) != 0)
        settings.hintergrund = opaqueColour(options.hintergrund.names().first(), ground);
    settings.seitenfarbe =
        opaqueColour(options.seitenfarbe.names().first(), parser.value(options.seitenfarbe));
    // Asked with isSet, since without a value `zeichen` means the full set of characters; a TEXT
    // given as "" is kept as an empty text, which is something else. Its characters are not
    // checked here; charactersOf does that.
    if (parser.isSet(options.zeichen))
        settings.zeichen = parser.value(options.zeichen);
    settings.ueberschreiben = parser.isSet(options.ueberschreiben);
    settings.dichten = densitiesOf(parser.value(options.dichten));
    settings.versatz = parser.isSet(options.versatz);
    if (parser.isSet(options.png)) {
        settings.png = true;
        // Only isSet can tell whether the colour was typed, as the default "white" gives the
        // option a value in any case. With --png, `seitenfarbe` therefore still holds white.
        if (parser.isSet(options.seitenfarbe))
            throw usage.failure(QStringLiteral("--seitenfarbe gilt GIF-Bildern: die Kanten von "
                                               "PNG-Bildern sind durchscheinend und passen auf "
                                               "jede Seite."));
    }
    return settings;
}

// Joins fixed texts with the table made from Options and with the passages from familyListing,
// which differ by system. The raw strings are printed as they stand, line breaks included, and a
// closing bracket followed directly by a double quote would end one early. Limits, defaults and
// return values in them are typed by hand and have to be kept in step with the code. usageLine has
// no line break at its end; the first raw string brings it.
QString helpText()
{
    return usageLine + QStringLiteral(R"(

Gießt aus einer Schrift einen Zeichenordner für Ruvo: ein GIF-Bild je Zeichen,
benannt, wie ruvo-setzen und der Hauptschalter es in den HTML-Zeilen verlangen
(acap.gif für „A“, auml.gif für „ä“, space.gif für das Leerzeichen usw.). Alle
Bilder eines Ordners haben dieselbe Höhe und dieselbe Grundlinie; jedes ist so
breit wie sein Zeichen, damit eine gesetzte Zeile aussieht wie Schrift.

Optionen:
)") + optionsTable(Options().all()) +
           QStringLiteral(R"(
Ohne --zeichen gießt ruvo-giessen jedes Zeichen der Codepage 1252, für das ein
Bild im Web stehen kann. Die Bilder kommen allein aus SCHRIFT: Hat sie für ein
Zeichen keine Glyphe, wird es ausgelassen und im Bericht genannt, nie aus einer
anderen Schrift ergänzt. Nicht gegossen werden „#“, „\“, „/“, Tabulator und
Zeilenumbrüche, deren Bilder kein Browser laden kann; „%“ wird gegossen, mit
einer Warnung. Nennt TEXT von --zeichen „#“ oder „\“, werden auch sie gegossen;
zu sehen sind sie aber nur in Zeilen von ruvo-setzen --kodieren.
Ein Bild, das es in ZIEL schon gibt, bleibt, wie es ist (außer mit
--ueberschreiben). Nennen die Satzdaten von ZIEL eine andere Schrift, Größe oder
Farbe, lehnt ruvo-giessen ab, statt Bilder zweier Güsse zu mischen;
--ueberschreiben gießt dann jedes Bild des Ordners neu.

Zu jedem Guss schreibt ruvo-giessen die Satzdaten nach ZIEL/satzdaten.txt: wie
die Schrift jedes Zeichen setzt (Vorschub, Überhang, Unterschneidung), für
ruvo-setzen --satz. Ein Guss mit --zeichen ergänzt sie. Mit --dichten 1,2 (oder
1,2,3) gießt ruvo-giessen dieselben Zeichen auch doppelt (dreifach) so fein nach
ZIEL/2x (ZIEL/3x): jedes Bild genau doppelt (dreifach) so breit und hoch wie
sein Bild in ZIEL, für Bildschirme hoher Pixeldichte.
Ein Browser setzt jedes Bild auf ein ganzes Pixel, seine eigene Schrift aber auf
Viertelpixel. Mit --versatz gießt ruvo-giessen jedes Zeichen darum auch um 1/4,
2/4 und 3/4 Pixel nach rechts versetzt, nach ZIEL/v1, ZIEL/v2 und ZIEL/v3 (jeder
ein Zeichenordner mit denselben Namen, eigenen Satzdaten und, mit --dichten,
eigenem 2x und 3x); ruvo-setzen --satz nimmt je Zeichen das Bild, dessen Versatz
seine Stelle in der Zeile verlangt, und setzt es auf ein ganzes Pixel.

Auf transparentem Hintergrund ist ein Pixel, das der Buchstabe nicht berührt,
durchsichtig, jedes andere deckend: die Kanten werden darum mit der Seitenfarbe
gemischt. Mit --png gießt ruvo-giessen PNG-Bilder mit Alphakanal (acap.png ...)
statt GIF: jedes Pixel in der Farbe des Buchstabens, seine Deckung als Alpha, so
dass die Kanten auf jeder Seite, auch vor einem Bild, ohne Saum stehen; eine
Seitenfarbe braucht es dazu nicht. Die Satzdaten sagen es, und ruvo-setzen
setzt und prüft die PNG-Bilder. GIF- und PNG-Bilder stehen nie in einem Ordner. Farben sind #rgb, #rrggbb oder Farbnamen wie black, white, navy;
#rgba und #rrggbbaa nur deckend (aa = ff). TEXT ist UTF-8, jedes Zeichen aus
Codepage 1252; SCHRIFT und ZIEL sind Pfade in UTF-8.

Hält das Dateisystem von ZIEL zwei Namen für einen, die sich nur in der Groß-/
Kleinschreibung unterscheiden (NTFS, FAT, exFAT, macOS: „À.gif“ und „à.gif“), oder
verbietet es Namen (Windows: „*.gif“, „:.gif“, „<.gif“, „>.gif“), überschreibt
ruvo-giessen kein Bild und schreibt keinen verbotenen Namen: Es nennt die Zeichen,
die der Ordner nicht halten kann, gießt alle anderen und endet mit 3. Mit --zip
DATEI.zip statt --ordner ZIEL gießt es den ganzen Ordner (jede Dichte, jeden
Versatz, die Satzdaten) in ein ZIP-Archiv, das jeden Namen behält; auf dem
Webserver entpackt „unzip DATEI.zip“ es zum Ordner DATEI.

)") + QString::fromUtf8(familyListing().familyAndStyle) +
           QStringLiteral(R"(
ohne --stil gießt ruvo-giessen den normalen Stil der Familie, aus einer Datei
ihren ersten. Bei einer variablen Schrift ist jede benannte Instanz ein Stil: ihre
Bilder und Satzdaten kommen aus den Umrissen dieser Instanz, wie ein Browser sie
mit dem passenden font-weight zeichnet. Bitmap- und Farbschriften
werden abgelehnt; ein Zeichen, dessen Glyphe beschädigt ist, wird ausgelassen
und genannt. Eine Glyphe, die die Schrift leer vorsieht (sie speichert keinen
Umriss dafür), wird wie im Browser ein leeres Bild so breit wie ihr Vorschub,
mit einer Warnung.

Der Bericht geht auf die Standardfehlerausgabe: eine Zeile je Zeichen, das
behalten, ausgelassen oder mit Warnung gegossen wurde, am Ende die Zahlen. Die
Standardausgabe bleibt leer.

Beispiele:
  ruvo-giessen --schrift "DejaVu Sans" --ordner zeichen
  )") + QString::fromUtf8(familyListing().fontFileExample) +
           QStringLiteral(R"(
  ruvo-giessen --schrift "DejaVu Sans" --ordner zeichen --zeichen "Grüße!"
  ruvo-giessen --schrift "Inter" --stil "Semi Bold" --ordner halbfett
  ruvo-giessen --schrift "Dancing Script" --ordner zeichen --dichten 1,2 --versatz
  ruvo-giessen --schrift "Dancing Script" --ordner zeichen-png --dichten 1,2,3 --png
  ruvo-giessen --schrift "DejaVu Sans" --zip zeichen.zip --dichten 1,2
  ruvo-setzen --pruefen --ordner zeichen "Grüße!"

Rückgabewerte:
  0  fertig
  1  ein Zeichen von TEXT gibt es nicht in Codepage 1252, oder TEXT ist kein
     gültiges UTF-8
  2  falscher Aufruf, oder SCHRIFT (im STIL) gibt es nicht, lässt sich nicht
     laden oder hat keine Umrisse (eine Bitmap- oder Farbschrift), oder ZIEL
     hält Bilder eines anderen Gusses, oder DATEI.zip gibt es schon
  3  mit --zeichen: für mindestens ein Zeichen von TEXT gibt es kein Bild (es
     wurde ausgelassen); ohne --zeichen: kein einziges Bild gegossen; oder ZIEL
     kann nicht jedes Bild halten (Groß-/Kleinschreibung, verbotene Namen)
  4  ZIEL, ein Bild darin oder DATEI.zip lässt sich nicht schreiben, seine
     Satzdaten lassen sich nicht lesen, ein anderer Lauf gießt gerade hinein, der
     Bericht lässt sich nicht schreiben, zu wenig Speicher
)");
}

// The name is the same constant the usage messages start with, so both name the program alike.
QString versionText()
{
    return gnuVersionText(QString::fromLatin1(programName));
}
