// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a line may hold beyond the plain one, on request: its words kept whole, so that a
// browser breaks it only at a blank, and its sizes relative to one font size that shrinks
// the line as a whole when its widest word is wider than its box. The markup of both is
// here, for every line writer.

#include <cstddef>
#include <string>
#include <string_view>

struct LineForm
{
    bool wholeWords = false; // --woerter
    bool fitted = false;     // --einpassen; keeps the words whole too

    bool plain() const { return !wholeWords && !fitted; }
};

// A word's pictures stand in a group that a browser does not break, its blanks after it
// at its end: the line breaks between groups only, where the text has a blank.
inline constexpr std::string_view wordOpening = "<span style=\"white-space:nowrap\">";
inline constexpr std::string_view wordClosing = "</span>";

// Whether a new group begins at text[i]: at the first character and where a blank ends.
inline bool beginsWord(std::string_view text, std::size_t i)
{
    return i == 0 || (text[i - 1] == ' ' && text[i] != ' ');
}

// A fitted line's sizes are in em of a font size that stands for the cast size at
// `emPixels` pixels, so that every size and margin of the grid is an exact decimal.
inline constexpr int emPixels = 100;

// Appends a length of `steps` 64ths of a pixel as em, exactly.
void appendEm(std::string &out, long steps);

// The paragraph's opening of a fitted line, whose width the font size follows.
std::string fittedParagraph(std::string_view opening);

// Around the row of a fitted line: the font size at which every size has its cast pixels
// unless the widest group, `widestSteps` 64ths of a pixel, is wider than the paragraph.
// The author scales it with --ruvo-massstab.
std::string fittedRowOpening(long widestSteps);
inline constexpr std::string_view fittedRowClosing = "</span>";
