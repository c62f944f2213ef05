// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/encodedline.h"

#include "cli/alttext.h"
#include "cli/lineform.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"

EncodedLines::EncodedLines(std::string_view ordner, std::string_view link, bool encodedAddresses,
                           PictureFormat format)
    : m_ordner(ordner), m_encodedAddresses(encodedAddresses), m_format(format)
{
    // The line without pictures is the frame around the row, from the composer itself.
    const std::string &empty = setzen(ordner, link, {});
    const std::size_t rowStart = pictureRowStart(link);
    m_start = empty.substr(0, rowStart);
    m_end = empty.substr(rowStart);
}

const std::string &EncodedLines::tag(char character)
{
    std::string &tag = m_tags[static_cast<unsigned char>(character)];
    if (tag.empty()) {
        // The composer's tag, with its address encoded and in the folder's format where
        // asked.
        const std::size_t paragraph = setzen({}, {}, {}).size();
        tag = setzen(m_ordner, {}, std::string_view(&character, 1)).substr(paragraph);
        const std::string plain = picturePath(m_ordner, character);
        const std::string address = inFormat(
            m_encodedAddresses ? encodedPicturePath(m_ordner, character) : plain, m_format);
        if (address != plain)
            tag.replace(tag.find(plain), plain.size(), address);
    }
    return tag;
}

const std::string &EncodedLines::line(std::string_view text, bool withAlternative, bool wholeWords)
{
    m_line = m_start;
    // As lineWithTextAlternative: the alt goes before the ">" that closes each tag.
    const std::string firstAlt =
        withAlternative ? " alt=\"" + escapedAlternative(text) + '"' : std::string();
    const std::string_view otherAlt = withAlternative ? " alt=\"\"" : "";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (wholeWords && wordBeginsAfterBlanks(text, i)) {
            if (i > 0) {
                m_line += wordClosing;
                m_line += wordBreak;
            }
            m_line += wordOpening;
        }
        const std::string &picture = tag(text[i]);
        m_line.append(picture, 0, picture.size() - 1);
        m_line += i == 0 ? std::string_view(firstAlt) : otherAlt;
        m_line += '>';
    }
    if (wholeWords && !text.empty())
        m_line += wordClosing;
    m_line += m_end;
    return m_line;
}
