// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clibase/arguments.h"

#include <QStringDecoder>

QStringList decodeArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // A stateless decoder ends a sequence cut off at the end with U+FFFD, not with the
        // mark of bad bytes. An argument has no more bytes to come: a line end put after it
        // makes the cut-off sequence bad bytes like any other, and is taken off again.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom |
                                   QStringConverter::Flag::ConvertInvalidToNull);
        QString argument = decoder.decode(QByteArray(argv[i]) + '\n');
        argument.chop(1);
        arguments += argument;
    }
    return arguments;
}

qsizetype characterColumn(QStringView text, qsizetype index)
{
    qsizetype lowSurrogates = 0;
    for (qsizetype i = 0; i < index; ++i)
        lowSurrogates += text[i].isLowSurrogate() ? 1 : 0;
    return index - lowSurrogates + 1;
}

QString characterName(QStringView text, qsizetype index)
{
    char32_t codePoint = text[index].unicode();
    if (text[index].isHighSurrogate() && index + 1 < text.size() &&
        text[index + 1].isLowSurrogate())
        codePoint = QChar::surrogateToUcs4(text[index], text[index + 1]);
    const QString code =
        QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(codePoint))
        return code;
    return QStringLiteral("„%1“ (%2)").arg(QString::fromUcs4(&codePoint, 1), code);
}

QString visibleText(QStringView text, qsizetype limit)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shown.size() >= limit) {
            shown += u'…';
            break;
        }
        const char16_t unit = text[i].unicode();
        if (unit < 0x20 || unit == 0x7F)
            shown +=
                QStringLiteral("\\x") + QString::number(unit, 16).rightJustified(2, u'0').toUpper();
        else if (unit >= 0x80 && unit <= 0x9F)
            shown +=
                QStringLiteral("\\u") + QString::number(unit, 16).rightJustified(4, u'0').toUpper();
        else
            shown += text[i];
    }
    return shown;
}
