#include "commandline.h"

#include "codepage.h"
#include "failure.h"
#include "ruvoversion.h"
#include "setzen.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

namespace {

const QString usageLine =
    QStringLiteral("Aufruf: ruvo-setzen [--ordner ORDNER] [--link LINK] [--cp1252] [--pruefen]\n"
                   "                    [--] [TEXT ...]");
const QString moreHelp = QStringLiteral("Mehr dazu: ruvo-setzen --help");
const QString dashHint = QStringLiteral("Ein TEXT, der mit „-“ beginnt, steht hinter „--“.");

struct Options
{
    QCommandLineOption ordner{
        QStringLiteral("ordner"),
        QStringLiteral("Zeichenordner, ein Pfad oder eine Webadresse (sonst leer)"),
        QStringLiteral("ORDNER")};
    QCommandLineOption link{QStringLiteral("link"),
                            QStringLiteral("Adresse, zu der die Bildzeile führt (sonst kein Link)"),
                            QStringLiteral("LINK")};
    QCommandLineOption cp1252{QStringLiteral("cp1252"),
                              QStringLiteral("schreibt Codepage 1252 statt UTF-8")};
    QCommandLineOption pruefen{
        QStringLiteral("pruefen"),
        QStringLiteral("nennt statt HTML die Bilddateien, die in ORDNER fehlen")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("zeigt diese Hilfe")};
    QCommandLineOption version{QStringLiteral("version"),
                               QStringLiteral("zeigt Programm und Version")};

    QList<QCommandLineOption> all() const { return {ordner, link, cp1252, pruefen, help, version}; }
};

Failure usageFailure(const QString &problem, const QString &hint = {})
{
    QString message = QStringLiteral("%1: %2\n%3\n").arg(programName, problem, usageLine);
    if (!hint.isEmpty())
        message += hint + u'\n';
    return {exitBadCall, message + moreHelp + u'\n'};
}

// The parser reports option names without their dashes.
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString optionsTable(const Options &options)
{
    QStringList left;
    for (const QCommandLineOption &option : options.all()) {
        QStringList names;
        for (const QString &name : option.names())
            names += dashed(name);
        QString entry = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            entry += u' ' + option.valueName();
        left += entry;
    }
    left += QStringLiteral("--");
    QStringList descriptions;
    for (const QCommandLineOption &option : options.all())
        descriptions += option.description();
    descriptions += QStringLiteral("Ende der Optionen: alles Weitere ist TEXT");

    constexpr qsizetype indent = 2;
    constexpr qsizetype gap = 2;
    qsizetype width = 0;
    for (const QString &entry : left)
        width = std::max(width, entry.size());
    QString table;
    for (qsizetype i = 0; i < left.size(); ++i) {
        table +=
            QString(indent, u' ') + left[i].leftJustified(width + gap) + descriptions[i] + u'\n';
    }
    return table;
}

} // namespace

Settings parseCommandLine(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Bytes that are not UTF-8 were decoded to NUL; shown, they are the usual
            // replacement character, and no NUL byte reaches the terminal.
            QString name = dashed(unknown.first());
            name.replace(QChar(u'\0'), QChar::ReplacementCharacter);
            throw usageFailure(QStringLiteral("Unbekannte Option „%1“.").arg(name), dashHint);
        }
        throw usageFailure(parser.errorText());
    }

    Settings settings;
    if (parser.isSet(options.help))
        settings.request = Settings::Request::Help;
    else if (parser.isSet(options.version))
        settings.request = Settings::Request::Version;
    else if (parser.isSet(options.pruefen))
        settings.request = Settings::Request::Check;
    settings.ordner = parser.value(options.ordner);
    settings.link = parser.value(options.link);
    settings.cp1252 = parser.isSet(options.cp1252);
    settings.texts = parser.positionalArguments();
    return settings;
}

QString helpText()
{
    // The example's line comes from the composer itself, so the help cannot go stale.
    const QString exampleLine = codepage::toUnicode(setzen("bilder", "", "Ja"));
    return usageLine + QStringLiteral(R"(

Setzt jeden TEXT als HTML-Zeile aus GIF-Bildzeichen, ein Bild je Zeichen aus dem
Zeichenordner, genau wie der Hauptschalter von Ruvo, und schreibt eine Zeile je
TEXT. Ohne TEXT setzt ruvo-setzen jede Zeile der Standardeingabe.

Optionen:
)") + optionsTable(Options()) +
           QStringLiteral(R"(
Texte und Ausgabe sind UTF-8. Jedes Zeichen muss es in Codepage 1252
(Westeuropa) geben; sonst bricht ruvo-setzen mit einer Meldung ab, die das
Zeichen und seine Stelle nennt. Die Zeilen davor sind dann schon geschrieben.

Mit --pruefen muss ORDNER ein Ordner auf diesem Rechner sein (ohne ORDNER: der
aktuelle Ordner). Jede fehlende Datei steht einmal da, in der Reihenfolge, in
der die Texte sie brauchen; gibt es sie nur in anderer Groß-/Kleinschreibung,
steht das dabei. Gelesen wird nur die Liste des Ordners: keine Datei wird
geöffnet oder verändert.

Beispiele:
  ruvo-setzen --ordner bilder Ja
  %1
  ruvo-setzen --ordner http://example.org/zeichen --link index.html "Guten Tag!"
  ruvo-setzen --ordner zeichen < zeilen.txt > zeilen.html
  ruvo-setzen --pruefen --ordner zeichen < zeilen.txt
  ruvo-setzen --ordner zeichen -- "-5 Grad"

Rückgabewerte:
  0  fertig; mit --pruefen: es fehlt kein Bild
  1  ein Zeichen lässt sich nicht setzen: es fehlt in Codepage 1252, ist kein
     gültiges UTF-8 oder ein Zeilenumbruch in TEXT, ORDNER oder LINK
  2  falscher Aufruf, oder ORDNER lässt sich nicht prüfen
  3  mit --pruefen: mindestens ein Bild fehlt
  4  Lese- oder Schreibfehler, zu wenig Speicher
)")
               .arg(exampleLine);
}

QString versionText()
{
    return QStringLiteral("%1 (%2) %3\n").arg(programName, ruvo::productName, ruvo::productVersion);
}
