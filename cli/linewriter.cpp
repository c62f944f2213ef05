// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/linewriter.h"

#include "cli/alttext.h"
#include "cli/linkbreak.h"
#include "cli/output.h"

// Writes each text as one line of HTML through one of three writers that the constructor picks:
// set type, tags one by one, or the composer's pieces. Exactly one of m_satz, m_tags and
// m_composer is filled, and the write methods branch on that, so writeTagByTag may use m_tags
// unchecked. The writers are made in the body because m_folder and m_link, which they take, are
// declared after them and so initialised later.
LineWriter::LineWriter(Output &output, std::string_view folder, std::string_view givenLink,
                       const LineOptions &options)
    : m_output(output), m_options(options), m_folder(folder),
      m_link(options.encodedAddresses ? encodedLink(givenLink) : std::string(givenLink))
{
    if (options.satz) {
        m_satz = std::make_unique<TypesetLine>(*options.satz, m_folder, m_link, output.forms(),
                                               options.encodedAddresses, options.form);
    } else if (options.alternative || options.form.wholeWords ||
               options.format == PictureFormat::png) {
        m_tags.emplace(m_folder, m_link, options.encodedAddresses, options.format);
        m_emptyAlternative = std::string(alternativeOpening) + std::string(alternativeClosing) +
                             std::string(linemarkup::tagClosing);
    } else {
        m_composer = std::make_unique<PieceComposer>(output.forms(), options.encodedAddresses);
        m_composer->prepare(m_folder, m_link);
    }
}

LineWriter::~LineWriter() = default;

void LineWriter::writeOtherKinds(std::string_view text)
{
    // With m_satz this is reached only when an alternative is wanted, since write() handles the
    // other case itself; hence the fixed true.
    if (m_satz)
        m_satz->write(m_output, text, true, escapedAlternative(text));
    else
        writeTagByTag(text);
}

void LineWriter::writeComposed(std::string_view text)
{
    // Mostly the line and its line break fit the output's buffer whole: then in one go,
    // without the bookkeeping of pieces.
    if (const std::size_t whole = m_composer->wholeRoom(text.size()); whole != 0) {
        // The extra byte is for the line break. When the buffer can never hold that many, the line
        // goes out in pieces below.
        if (char *const start = m_output.room(whole + 1)) {
            const std::size_t length = m_composer->writeWhole(start, text);
            start[length] = '\n';
            m_output.wrote(length + 1);
            return;
        }
    }
    m_composer->begin(m_folder, m_link, text);
    while (!m_composer->finished()) {
        // The free room has to be fetched anew each round, because wrote moves its start and a
        // full buffer is flushed.
        const std::span<char> free = m_output.freeRoom();
        m_output.wrote(m_composer->next(free.data(), free.size()));
    }
    m_output.writeEncodedPart("\n");
}

void LineWriter::writeTagByTag(std::string_view text)
{
    const LineTags &tags = *m_tags;
    const bool withAlternative = m_options.alternative;
    const bool wholeWords = m_options.form.wholeWords;
    m_output.writePart(tags.rowStart());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For "ab  cd" groups open at 0 and 4: the first holds "ab" and both blanks, the second
        // "cd".
        if (wholeWords && wordBeginsAfterBlanks(text, i)) {
            if (i > 0) {
                m_output.writePart(wordClosing);
                m_output.writePart(wordBreak);
            }
            m_output.writePart(wordOpening);
        }
        if (!withAlternative) {
            m_output.writePart(tags.tag(text[i]));
            continue;
        }
        // The alt goes before the ">" that closes each tag.
        m_output.writePart(tags.openTag(text[i]));
        // Only the first picture carries the text, so that it is read out once and not once per
        // picture.
        if (i == 0) {
            m_output.writePart(alternativeOpening);
            m_output.writePart(escapedAlternative(text));
            m_output.writePart(alternativeClosing);
            m_output.writePart(linemarkup::tagClosing);
        } else {
            m_output.writePart(m_emptyAlternative);
        }
    }
    // An empty text opened no group, so there is none to close.
    if (wholeWords && !text.empty())
        m_output.writePart(wordClosing);
    m_output.writeLine(tags.rowEnd());
}
