// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A coverage mask as a GIF89a picture, with as small a palette as it needs.

#include "giessen/typecaster.h"

#include <QByteArray>
#include <QColor>

#include <optional>

struct Colours
{
    QColor letter;
    std::optional<QColor> ground; // none: transparent
    QColor page;                  // what a transparent picture's edges are blended towards
};

// Where the ground is transparent, an uncovered pixel is the transparent colour and every
// other pixel the letter blended over the page by its coverage, since a GIF pixel is
// either fully transparent or opaque; over an opaque ground, the letter is blended over it.
// Throws std::bad_alloc when giflib runs out of memory.
QByteArray encodeGif(const Coverage &coverage, const Colours &colours);
