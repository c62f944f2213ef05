// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// How far the fields look into a long text, the same for the widgets and for what they tell
// a screen reader, so that both find the same words and lines.
namespace textreach {

// Lines are found down a paragraph as far as laying out this much text takes about a
// second: the view follows the caret, and a screen reader learns a line, that far. Further
// down a paragraph of millions of characters, the view stays where it is.
constexpr qsizetype followReach = 4 * 1024 * 1024;

// Characters, words, sentences and the surrounding text are looked for this far around a
// position: a field shows some 200 characters, and a word longer than this is cut where the
// search ends.
constexpr qsizetype neighbourhood = 2048;

} // namespace textreach
