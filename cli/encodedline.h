// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines with a text alternative (--alt): the composed line with the text as the first
// picture's alt and an empty alt on every other picture, each address as the line has it
// or, with --kodieren, as encodedPicturePath writes it. Each line is written as it is
// made, so that a line of any length takes little more than its text and its alt; lines
// without alt the output composes itself.

#include "composer/linetags.h"

#include <string_view>

class Output;

class EncodedLines
{
public:
    // All in code page 1252.
    EncodedLines(std::string_view ordner, std::string_view link, bool encodedAddresses = true);

    // The line of `text` and a line break.
    void write(Output &output, std::string_view text);

private:
    LineTags m_tags;
};
