// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clibase/usage.h"

#include "ruvoversion.h"

#include <algorithm>

// Builds the German console texts of command-line tools. A call the parser refuses goes from
// parse() to failure(), which puts program, problem and usage line together and adds the hint as a
// line of its own only when there is one. The result is thrown, so parse() returns only after
// success. The texts are filled by single arg() calls, so a "%2" inside a problem stays as typed.
Failure Usage::failure(const QString &problem, const QString &hint) const
{
    QString message = QStringLiteral("%1: %2\n%3\n").arg(program, problem, line);
    if (!hint.isEmpty())
        message += hint + u'\n';
    return {exitBadCall, message + QStringLiteral("Mehr dazu: %1 --help\n").arg(program)};
}

void Usage::parse(QCommandLineParser &parser, const QStringList &arguments,
                  const QString &unknownOptionHint) const
{
    if (parser.parse(arguments))
        return;
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // Bytes that are not UTF-8 were decoded to NUL; shown, they are the usual
        // replacement character, and no NUL byte reaches the terminal.
        QString name = dashed(unknown.first());
        name.replace(QChar(u'\0'), QChar::ReplacementCharacter);
        throw failure(QStringLiteral("Unbekannte Option „%1“.").arg(name), unknownOptionHint);
    }
    // Other refusals, such as a missing value, carry the parser's own text and no hint, since the
    // hint is about unknown options.
    throw failure(parser.errorText());
}

QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("zeigt diese Hilfe")};
}

QCommandLineOption versionOption()
{
    return {QStringLiteral("version"), QStringLiteral("zeigt Version und Lizenz")};
}

// One character makes a short option, anything else a long one: "h" gives "-h", "help" gives
// "--help".
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString optionsTable(const QList<QCommandLineOption> &options, const QList<HelpRow> &more)
{
    QList<HelpRow> rows;
    for (const QCommandLineOption &option : options) {
        QStringList names;
        for (const QString &name : option.names())
            names += dashed(name);
        QString entry = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            entry += u' ' + option.valueName();
        rows += HelpRow{entry, option.description()};
    }
    // Appended before the widths are measured, so these rows come last and share the same column.
    rows += more;

    constexpr qsizetype indent = 2;
    constexpr qsizetype gap = 2;
    // The widest left part sets the column: "-h, --help" has 10 characters and "--version" 9, so
    // both descriptions start after 2 + 10 + 2 = 14.
    qsizetype width = 0;
    for (const HelpRow &row : rows)
        width = std::max(width, row.left.size());
    QString table;
    for (const HelpRow &row : rows)
        table +=
            QString(indent, u' ') + row.left.leftJustified(width + gap) + row.description + u'\n';
    return table;
}

QString gnuVersionText(const QString &program)
{
    return QStringLiteral("%1 (%2) %3\n"
                          "Copyright © %4 %5\n"
                          "%6\n"
                          "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
                          "Es gibt KEINE GARANTIE, soweit das Gesetz es erlaubt.\n")
        .arg(program, QString::fromUtf8(ruvo::name), QString::fromUtf8(ruvo::releaseVersion),
             QString::fromUtf8(ruvo::copyrightYear), QString::fromUtf8(ruvo::maker),
             QString::fromUtf8(ruvo::licenceLine));
}
