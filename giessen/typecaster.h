// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Casts characters of one font into coverage masks that line up as type does: one height
// and one baseline for every character of the folder, each as wide as its advance and
// wider where its ink reaches beyond it.

#include "giessen/typeface.h"

#include <QString>

#include <vector>

// How much of each pixel a letter covers, 0 (not at all) to 255 (fully), row by row.
struct Coverage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> levels;

    const unsigned char *row(int y) const { return levels.data() + std::size_t(y) * width; }
};

class Typecaster
{
public:
    // The height and baseline fit the font's ascent and descent and every one of
    // `characters` that the font casts, so that all of them can be cast alike. Keeps
    // `typeface`, which is to outlive it.
    Typecaster(const Typeface &typeface, const QString &characters);

    int height() const { return m_height; }
    int baseline() const { return m_baseline; }

    // Where the character's picture stands against its advance, in pixels of the font's
    // size: the pen's start in the picture, and the picture's width. `shift` moves the
    // letter that far to the right in its picture, which widens where the ink needs it.
    struct Placement
    {
        qreal advance = 0;
        int origin = 0;
        int width = 1;
        qreal shift = 0;
    };
    Placement placement(QChar character, qreal shift = 0) const;

    // The character's picture; the font casts it. At a density above 1 the same
    // box is drawn at that many pixels per pixel, so that it is exactly that many times as
    // wide and high.
    Coverage cast(QChar character, int density = 1, qreal shift = 0) const;

private:
    const Typeface &m_typeface;
    int m_baseline = 0;
    int m_height = 0;
};
