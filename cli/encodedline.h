// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines made of the composer's tags one by one: with a text alternative (--alt), the
// composed line with the text as the first picture's alt and an empty alt on every other
// picture, each address as the line has it or, with --kodieren, as encodedPicturePath
// writes it; the lines whose words are kept whole (--woerter); and the lines of a folder
// of PNG pictures. Each line is written as it is made, so that a line of any length takes
// little more than its text and its alt; the plain lines the output composes itself.

#include "composer/linetags.h"

#include <string_view>

class Output;

class EncodedLines
{
public:
    // All in code page 1252. `format`: what the folder's pictures are.
    EncodedLines(std::string_view ordner, std::string_view link, bool encodedAddresses = true,
                 PictureFormat format = PictureFormat::gif);

    // The line of `text` and a line break. `withAlternative`: the text as the first
    // picture's alt, an empty one on the others; `wholeWords`: each word's pictures in a
    // group that the browser does not break.
    void write(Output &output, std::string_view text, bool withAlternative = true,
               bool wholeWords = false);

private:
    LineTags m_tags;
};
