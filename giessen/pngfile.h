// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A coverage mask as a PNG picture with an alpha channel: the smaller of a palette picture
// with an alpha value for each entry and a picture of 8-bit red, green, blue and alpha.

#include "giessen/giffile.h"
#include "giessen/typecaster.h"

#include <QByteArray>

// Where the ground is transparent, each pixel is the letter's colour with the letter's
// coverage as its alpha, so that its edges blend into whatever the page shows beneath;
// over an opaque ground, the letter is blended over it. The page's colour plays no part.
// Throws std::bad_alloc when libpng runs out of memory.
QByteArray encodePng(const Coverage &coverage, const Colours &colours);
