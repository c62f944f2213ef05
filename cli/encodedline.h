// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines with a text alternative whose pictures' addresses are percent-encoded: the line of
// lineWithTextAlternative with each address as encodedPicturePath writes it. Lines
// without alt the output composes itself.

#include <array>
#include <string>
#include <string_view>

class EncodedLines
{
public:
    // All in code page 1252.
    EncodedLines(std::string_view ordner, std::string_view link);

    // Valid until the next line.
    const std::string &line(std::string_view text);

private:
    const std::string &tag(char character);

    std::string m_ordner;
    std::string m_start;                 // the paragraph and the link's opening tag
    std::string m_end;                   // the link's closing tag
    std::array<std::string, 256> m_tags; // each made when a text first needs it
    std::string m_line;
};
