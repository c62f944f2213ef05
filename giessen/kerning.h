// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kerning between characters as the font's shaping gives it: pairs shaped by HarfBuzz
// on the font file itself, which applies the font's kerning tables (GPOS and kern) as a
// browser's and Qt's text layout do, without a layout per pair.

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

class Kerning
{
public:
    // The face `faceIndex` of the font file (with a named instance in its upper bits, as
    // FreeType numbers them), at `pixelSize`, as the pictures are drawn.
    // Throws std::bad_alloc when HarfBuzz cannot make the font.
    Kerning(const QString &file, int faceIndex, int pixelSize);
    ~Kerning();
    Kerning(const Kerning &) = delete;
    Kerning &operator=(const Kerning &) = delete;

    // Hands `kerning` the kerning of every pair of characters of `all` in which one at
    // least is of `renewed` (of `all` too), once each, for the pairs that have any, in
    // pixels: what the shaping adds to the first one's advance when the second follows.
    // Ligatures are held apart, since each character has a picture of its own.
    void measure(const QString &renewed, const QString &all,
                 const std::function<void(QChar, QChar, qreal)> &kerning) const;

private:
    struct Font;
    std::unique_ptr<Font> m_font;
};
