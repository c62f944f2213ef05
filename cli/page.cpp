// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/page.h"

#include "ruvoversion.h"

#include <QString>

void writePageHead(Output &output, Output::Encoding encoding, const QString &colour)
{
    // Without the right character set a browser reads the pictures' names wrongly and
    // asks the server for files it does not have.
    const QString charset = encoding == Output::Encoding::Cp1252 ? QStringLiteral("windows-1252")
                                                                 : QStringLiteral("utf-8");
    const QString head[] = {
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html lang=\"de\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta charset=\"%1\">").arg(charset),
        // Without it a phone lays the page out for a desktop's width and shrinks it.
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<title>Vorschau – %1</title>").arg(QString::fromUtf8(ruvo::name)),
        QStringLiteral("</head>"),
        colour.isEmpty() ? QStringLiteral("<body>")
                         : QStringLiteral("<body style=\"background-color: %1\">").arg(colour),
    };
    for (const QString &line : head)
        output.writeLine(QStringView(line));
}

void writePageFoot(Output &output)
{
    for (const QString &line : {QStringLiteral("</body>"), QStringLiteral("</html>")})
        output.writeLine(QStringView(line));
}
