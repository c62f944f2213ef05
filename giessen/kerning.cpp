// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/kerning.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QTextLayout>

namespace {

// Between two characters it keeps them from joining into a ligature; the positioning,
// kerning included, passes over it.
constexpr QChar nonJoiner(0x200C);

// The soft hyphen is hidden by the text layout, so it kerns with nothing.
constexpr QChar softHyphen(0x00AD);

// Where each character of `text` begins, set as one line.
QList<qreal> positionsOf(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    QList<qreal> positions;
    positions.reserve(text.size() + 1);
    for (qsizetype i = 0; i <= text.size(); ++i)
        positions.append(line.cursorToX(int(i)));
    return positions;
}

} // namespace

QFont layoutFontOf(const QString &schrift, const QRawFont &pictureFont)
{
    QString family = pictureFont.familyName();
    if (QFileInfo(schrift).isFile()) {
        // The file itself, so that the layout cannot take an installed face of the same name.
        const int id = QFontDatabase::addApplicationFont(schrift);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            family = families.first();
    }
    QFont font(family);
    font.setStyleName(pictureFont.styleName());
    font.setPixelSize(int(pictureFont.pixelSize()));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setKerning(true);
    return font;
}

void measureKerning(const QFont &font, const QString &firsts, const QString &seconds,
                    const std::function<void(QChar, QChar, qreal)> &kerning)
{
    // Each character's own advance, as the layout sets it alone.
    QHash<QChar, qreal> advance;
    for (const QString &characters : {firsts, seconds}) {
        for (const QChar character : characters) {
            if (!advance.contains(character))
                advance.insert(character, positionsOf(font, QString(character)).value(1));
        }
    }
    // Lines of a first character with a few second ones after it: first, second, first,
    // second, ..., held apart by non-joiners. Short, since the layout finds a position
    // by walking its line from the start.
    constexpr qsizetype pairsPerLine = 16;
    QList<QChar> kerned;
    for (const QChar second : seconds) {
        if (second != softHyphen)
            kerned.append(second);
    }
    for (const QChar first : firsts) {
        if (first == softHyphen)
            continue;
        for (qsizetype start = 0; start < kerned.size(); start += pairsPerLine) {
            const QList<QChar> some = kerned.mid(start, pairsPerLine);
            QString text;
            text.reserve(some.size() * 4);
            for (const QChar second : some) {
                text += first;
                text += nonJoiner;
                text += second;
                text += nonJoiner;
            }
            const QList<qreal> positions = positionsOf(font, text);
            for (qsizetype i = 0; i < some.size(); ++i) {
                const qreal value = positions[4 * i + 2] - positions[4 * i] - advance.value(first);
                if (value != 0)
                    kerning(first, some[i], value);
            }
        }
    }
}
