// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/encodedline.h"

#include "cli/alttext.h"
#include "cli/lineform.h"
#include "cli/output.h"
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

void EncodedLines::write(Output &output, std::string_view text, bool withAlternative,
                         bool wholeWords)
{
    output.writePart(m_start);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (wholeWords && wordBeginsAfterBlanks(text, i)) {
            if (i > 0) {
                output.writePart(wordClosing);
                output.writePart(wordBreak);
            }
            output.writePart(wordOpening);
        }
        const std::string &picture = tag(text[i]);
        if (!withAlternative) {
            output.writePart(picture);
            continue;
        }
        // The alt goes before the ">" that closes each tag.
        output.writePart(std::string_view(picture).substr(0, picture.size() - 1));
        if (i == 0) {
            output.writePart(" alt=\"");
            output.writePart(escapedAlternative(text));
            output.writePart("\">");
        } else {
            output.writePart(" alt=\"\">");
        }
    }
    if (wholeWords && !text.empty())
        output.writePart(wordClosing);
    output.writeLine(m_end);
}
