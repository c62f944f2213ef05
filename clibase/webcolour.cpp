// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clibase/webcolour.h"

#include <QList>

std::optional<QColor> webColour(const QString &text)
{
    if (!text.startsWith(u'#')) {
        // Qt's names are CSS's (SVG's), "transparent" among them.
        const QColor named = QColor::fromString(text);
        if (!named.isValid())
            return std::nullopt;
        return named;
    }
    const QStringView digits = QStringView(text).mid(1);
    // Qt would take #aarrggbb and twelve digits too; the web has neither.
    const qsizetype size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8)
        return std::nullopt;
    const qsizetype width = size <= 4 ? 1 : 2;
    QList<int> channels;
    for (qsizetype i = 0; i < size; i += width) {
        bool ok = false;
        const int value = digits.mid(i, width).toInt(&ok, 16);
        // toInt takes a sign; a channel is hex digits alone.
        if (!ok || !digits.mid(i, width).front().isLetterOrNumber())
            return std::nullopt;
        channels += width == 1 ? value * 0x11 : value;
    }
    return QColor(channels[0], channels[1], channels[2], channels.value(3, 255));
}
