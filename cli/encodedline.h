// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines made of the composer's tags one by one: with a text alternative and the pictures'
// addresses percent-encoded, the line of lineWithTextAlternative with each address as
// encodedPicturePath writes it; the lines whose words are kept whole (--woerter), and the
// lines of a folder of PNG pictures, with or without either. The plain lines the output
// composes itself.

#include "composer/setzen.h"

#include <array>
#include <string>
#include <string_view>

class EncodedLines
{
public:
    // All in code page 1252. `encodedAddresses`: each address as encodedPicturePath
    // writes it, else as the composer does; `format`: what the folder's pictures are.
    EncodedLines(std::string_view ordner, std::string_view link, bool encodedAddresses = true,
                 PictureFormat format = PictureFormat::gif);

    // Valid until the next line. `withAlternative`: the text as the first picture's alt,
    // an empty one on the others; `wholeWords`: each word's pictures in a group that the
    // browser does not break.
    const std::string &line(std::string_view text, bool withAlternative = true,
                            bool wholeWords = false);

private:
    const std::string &tag(char character);

    std::string m_ordner;
    bool m_encodedAddresses;
    PictureFormat m_format;
    std::string m_start;                 // the paragraph and the link's opening tag
    std::string m_end;                   // the link's closing tag
    std::array<std::string, 256> m_tags; // each made when a text first needs it
    std::string m_line;
};
