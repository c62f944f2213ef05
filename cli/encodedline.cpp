// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/encodedline.h"

#include "cli/alttext.h"
#include "cli/output.h"

EncodedLines::EncodedLines(std::string_view ordner, std::string_view link, bool encodedAddresses)
    : m_tags(ordner, link, encodedAddresses)
{
}

void EncodedLines::write(Output &output, std::string_view text)
{
    output.writePart(m_tags.rowStart());
    // The alt goes before the ">" that closes each tag.
    for (std::size_t i = 0; i < text.size(); ++i) {
        output.writePart(m_tags.openTag(text[i]));
        if (i == 0) {
            output.writePart(" alt=\"");
            output.writePart(escapedAlternative(text));
            output.writePart("\">");
        } else {
            output.writePart(" alt=\"\">");
        }
    }
    output.writeLine(m_tags.rowEnd());
}
