// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "failure.h"
#include "ruvoversion.h"
#include "usage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

constexpr int smallestSize = 1;
constexpr int largestSize = 2048; // a picture stays well inside a GIF's 65535 pixels

const QString usageLine = QStringLiteral(
    "Aufruf: ruvo-giessen --schrift SCHRIFT --ordner ZIEL [--groesse PIXEL]\n"
    "                     [--farbe FARBE] [--hintergrund FARBE|transparent]\n"
    "                     [--seitenfarbe FARBE] [--zeichen TEXT] [--ueberschreiben]");
const Usage usage{QString::fromLatin1(programName), usageLine};
const QString transparentGround = QStringLiteral("transparent");

struct Options
{
    QCommandLineOption schrift{QStringLiteral("schrift"),
                               QStringLiteral("Schriftfamilie (fc-list) oder Schriftdatei"),
                               QStringLiteral("SCHRIFT")};
    QCommandLineOption ordner{QStringLiteral("ordner"),
                              QStringLiteral("Zeichenordner; wird angelegt, wenn er fehlt"),
                              QStringLiteral("ZIEL")};
    QCommandLineOption groesse{QStringLiteral("groesse"),
                               QStringLiteral("Schriftgröße in Pixeln (sonst 48)"),
                               QStringLiteral("PIXEL"), QStringLiteral("48")};
    QCommandLineOption farbe{QStringLiteral("farbe"),
                             QStringLiteral("Farbe der Buchstaben (sonst black)"),
                             QStringLiteral("FARBE"), QStringLiteral("black")};
    QCommandLineOption hintergrund{QStringLiteral("hintergrund"),
                                   QStringLiteral("Grund der Bilder (sonst transparent)"),
                                   QStringLiteral("FARBE|transparent"), transparentGround};
    QCommandLineOption seitenfarbe{QStringLiteral("seitenfarbe"),
                                   QStringLiteral("Farbe der Seite darunter (sonst white)"),
                                   QStringLiteral("FARBE"), QStringLiteral("white")};
    QCommandLineOption zeichen{QStringLiteral("zeichen"),
                               QStringLiteral("gießt nur die Zeichen von TEXT"),
                               QStringLiteral("TEXT")};
    QCommandLineOption ueberschreiben{QStringLiteral("ueberschreiben"),
                                      QStringLiteral("ersetzt Bilder, die es in ZIEL schon gibt")};
    QCommandLineOption help = helpOption();
    QCommandLineOption version = versionOption();

    QList<QCommandLineOption> all() const
    {
        return {schrift,     ordner,  groesse,        farbe, hintergrund,
                seitenfarbe, zeichen, ueberschreiben, help,  version};
    }
};

// An opaque colour: "#rrggbb" or a name Qt knows. A colour that lets the page show
// through would give letters no GIF can hold.
QColor opaqueColour(const QString &option, const QString &value)
{
    const QColor colour = QColor::fromString(value);
    if (!colour.isValid() || colour.alpha() != 255) {
        throw usage.failure(
            QStringLiteral("--%1: „%2“ ist keine Farbe; gemeint ist #rrggbb oder ein Farbname "
                           "wie black, white, navy.")
                .arg(option, value));
    }
    return colour;
}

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

} // namespace

Settings parseCommandLine(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    usage.parse(parser, arguments);

    Settings settings;
    if (parser.isSet(options.help)) {
        settings.request = Settings::Request::Help;
        return settings;
    }
    if (parser.isSet(options.version)) {
        settings.request = Settings::Request::Version;
        return settings;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw usage.failure(QStringLiteral("Unerwartetes Argument „%1“; die Zeichen stehen "
                                           "hinter --zeichen.")
                                .arg(parser.positionalArguments().first()));
    }
    for (const QCommandLineOption *needed : {&options.schrift, &options.ordner}) {
        if (parser.value(*needed).isEmpty()) {
            throw usage.failure(QStringLiteral("Es fehlt --%1 %2.")
                                    .arg(needed->names().first(), needed->valueName()));
        }
    }
    settings.schrift = parser.value(options.schrift);
    settings.ordner = parser.value(options.ordner);
    settings.groesse = pixelSize(parser.value(options.groesse));
    settings.farbe = opaqueColour(options.farbe.names().first(), parser.value(options.farbe));
    const QString ground = parser.value(options.hintergrund);
    if (ground.compare(transparentGround, Qt::CaseInsensitive) != 0)
        settings.hintergrund = opaqueColour(options.hintergrund.names().first(), ground);
    settings.seitenfarbe =
        opaqueColour(options.seitenfarbe.names().first(), parser.value(options.seitenfarbe));
    if (parser.isSet(options.zeichen))
        settings.zeichen = parser.value(options.zeichen);
    settings.ueberschreiben = parser.isSet(options.ueberschreiben);
    return settings;
}

QString helpText()
{
    return usageLine + QStringLiteral(R"(

Gießt aus einer Schrift einen Zeichenordner für Ruvo: ein GIF-Bild je Zeichen,
benannt, wie ruvo-setzen und der Hauptschalter es in den HTML-Zeilen verlangen
(acap.gif für „A“, auml.gif für „ä“, space.gif für das Leerzeichen ...). Alle
Bilder eines Ordners haben dieselbe Höhe und dieselbe Grundlinie; jedes ist so
breit wie sein Zeichen, so dass eine gesetzte Zeile wie Schrift steht.

Optionen:
)") + optionsTable(Options().all()) +
           QStringLiteral(R"(
Ohne --zeichen gießt ruvo-giessen jedes Zeichen der Codepage 1252, für das ein
Bild im Web stehen kann. Die Bilder kommen allein aus SCHRIFT: ein Zeichen, das
sie nicht hat, wird ausgelassen und genannt, nie aus einer anderen Schrift
ergänzt. Nicht gegossen werden „#“, „\“, „/“, Tabulator und Zeilenumbrüche,
deren Bilder kein Browser laden kann; „%“ wird gegossen, mit einer Warnung.
„#“ und „\“ gießt --zeichen, wenn TEXT sie nennt: nur Zeilen von
„ruvo-setzen --kodieren“ zeigen sie.
Ein Bild, das es in ZIEL schon gibt, bleibt, wie es ist (außer mit
--ueberschreiben).

Auf transparentem Grund ist ein Pixel, das der Buchstabe nicht berührt,
durchsichtig, jedes andere deckend: die Kanten werden darum mit der Seitenfarbe
gemischt. Farben sind #rrggbb oder Farbnamen wie black, white, navy. TEXT ist
UTF-8, jedes Zeichen aus Codepage 1252.

Der Bericht steht in der Standardfehlerausgabe: eine Zeile je behaltenem,
ausgelassenem oder gewarntem Zeichen, am Ende die Zahlen. Die Standardausgabe
bleibt leer.

Beispiele:
  ruvo-giessen --schrift "DejaVu Sans" --ordner zeichen
  ruvo-giessen --schrift /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
               --ordner serif --groesse 32 --farbe navy --seitenfarbe "#fff8e7"
  ruvo-giessen --schrift "DejaVu Sans" --ordner zeichen --zeichen "Grüße!"
  ruvo-setzen --pruefen --ordner zeichen "Grüße!"

Rückgabewerte:
  0  fertig
  1  ein Zeichen von TEXT gibt es nicht in Codepage 1252, oder TEXT ist kein
     gültiges UTF-8
  2  falscher Aufruf, oder SCHRIFT gibt es nicht oder lässt sich nicht laden
  3  mit --zeichen: für mindestens ein Zeichen von TEXT gibt es kein Bild (es
     wurde ausgelassen)
  4  ZIEL oder ein Bild darin lässt sich nicht schreiben, zu wenig Speicher
)");
}

QString versionText()
{
    return QStringLiteral("%1 (%2) %3\n").arg(programName, ruvo::productName, ruvo::productVersion);
}
