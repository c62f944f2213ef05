// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kerning between characters as the font's shaping gives it: pairs set through Qt's
// text layout, which shapes with HarfBuzz and so applies the font's kerning tables.

#include <QFont>
#include <QRawFont>
#include <QString>

#include <functional>

// The font of `schrift` for the text layout, set as the pictures are drawn: the same face,
// at the same pixel size, unhinted, with nothing borrowed from other fonts.
QFont layoutFontOf(const QString &schrift, const QRawFont &pictureFont);

// Hands `kerning` the kerning of every pair of `firsts` and `seconds` that has any, in
// pixels: what the shaping adds to the first one's advance when the second follows.
// Ligatures are held apart, since each character has a picture of its own.
void measureKerning(const QFont &font, const QString &firsts, const QString &seconds,
                    const std::function<void(QChar, QChar, qreal)> &kerning);
