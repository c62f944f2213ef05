// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/linewriter.h"

#include "cli/alttext.h"
#include "cli/linkbreak.h"
#include "cli/output.h"

LineWriter::LineWriter(Output &output, std::string_view ordner, std::string_view givenLink,
                       const LineOptions &options)
    : m_output(output), m_options(options)
{
    const std::string link =
        options.encodedAddresses ? encodedLink(givenLink) : std::string(givenLink);
    if (options.satz) {
        m_satz = std::make_unique<TypesetLine>(*options.satz, ordner, link, output.forms(),
                                               options.encodedAddresses, options.form);
    } else if (options.alternative || options.form.wholeWords ||
               options.format == PictureFormat::png) {
        m_tagged =
            std::make_unique<EncodedLines>(ordner, link, options.encodedAddresses, options.format);
    } else {
        // The plain line is composed straight into the output's buffer.
        output.composeWith(ordner, link, options.encodedAddresses);
    }
}

LineWriter::~LineWriter() = default;

void LineWriter::write(std::string_view text)
{
    if (m_satz) {
        m_satz->write(m_output, text, m_options.alternative,
                      m_options.alternative ? escapedAlternative(text) : std::string());
    } else if (m_tagged) {
        m_tagged->write(m_output, text, m_options.alternative, m_options.form.wholeWords);
    } else {
        m_output.writeComposedLine(text);
    }
}
