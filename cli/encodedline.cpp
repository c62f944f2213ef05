// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/encodedline.h"

#include "cli/alttext.h"
#include "cli/lineform.h"
#include "cli/output.h"

EncodedLines::EncodedLines(std::string_view ordner, std::string_view link, bool encodedAddresses,
                           PictureFormat format)
    : m_tags(ordner, link, encodedAddresses, format)
{
}

// An empty text gives just the row's start and end, without a picture or a word group.
void EncodedLines::write(Output &output, std::string_view text, bool withAlternative,
                         bool wholeWords)
{
    output.writePart(m_tags.rowStart());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Groups follow one another and never nest: a word past the start first closes the group
        // before it, and the last is closed after the loop. Both closings rely on
        // wordBeginsAfterBlanks being true at index 0 when the text is not empty.
        if (wholeWords && wordBeginsAfterBlanks(text, i)) {
            if (i > 0) {
                output.writePart(wordClosing);
                output.writePart(wordBreak);
            }
            output.writePart(wordOpening);
        }
        if (!withAlternative) {
            output.writePart(m_tags.tag(text[i]));
            continue;
        }
        // The alt goes before the ">" that closes each tag.
        output.writePart(m_tags.openTag(text[i]));
        // The text is given once for the whole line: for "Ab" the first picture gets alt="Ab" and
        // the second alt="".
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
    output.writeLine(m_tags.rowEnd());
}
