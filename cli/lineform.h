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

// A word's pictures stand in a group that a browser does not break, so that the line
// breaks between groups only, where the text has a blank.
inline constexpr std::string_view wordOpening = "<span style=\"white-space:nowrap\">";
inline constexpr std::string_view wordClosing = "</span>";

// Without metrics, a group holds a word and the blanks after it, and the next one opens
// after a <wbr>: Firefox sees no chance to break between two groups otherwise.
inline constexpr std::string_view wordBreak = "<wbr>";
inline bool wordBeginsAfterBlanks(std::string_view text, std::size_t i)
{
    return i == 0 || (text[i - 1] == ' ' && text[i] != ' ');
}

// Set as type, a group holds the blanks before its word, and between two groups stands a
// blank of the browser's own, as wide as the blank's picture (the row's word spacing) and
// drawn at no size, which a line break before it takes away as the text's blank is taken
// away at the end of a line (Firefox counts a blank at the end of a line, so the break
// comes before it); the group's first blank stands back by as much, beside the last
// word's end or before the line's start, where it shows nothing.
inline constexpr std::string_view hangingBlank = "<span style=\"font-size:0\"><wbr> </span>";
inline bool wordBeginsAtBlanks(std::string_view text, std::size_t i)
{
    return i == 0 || (text[i] == ' ' && text[i - 1] != ' ');
}

// A fitted line's sizes are in em of a font size that stands for the cast size at
// `emPixels` pixels, so that every size and margin of the grid is an exact decimal.
inline constexpr int emPixels = 100;

// Appends a length of `steps` 64ths of a pixel as em, exactly.
void appendEm(std::string &out, long steps);

// The paragraph's opening tag of a fitted line, whose width the font size follows:
// container units measure the nearest container around an element, so the paragraph is
// one for the row inside it.
inline constexpr std::string_view fittedParagraphOpen = "<p style=\"container-type:inline-size\">";

// Around the row of a line set as type with its words whole: the blank's width, in
// pixels, as the word spacing of the blanks between the groups.
std::string wordRowOpening(int blankWidth);
// ... and of a fitted line: also the font size at which every size has its cast pixels
// unless the widest group, `widestSteps` 64ths of a pixel, is wider than the paragraph.
// The author scales it with --ruvo-massstab.
std::string fittedRowOpening(long widestSteps, int blankWidth);
inline constexpr std::string_view rowClosing = "</span>";
