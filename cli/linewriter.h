// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of ruvo-setzen, one writer for all of them: the line of setzen, and on request
// with a text alternative (--alt), with the pictures' addresses percent-encoded
// (--kodieren), with its words kept whole (--woerter), named for a folder of PNG pictures,
// or set as type (--satz, and fitted with --einpassen). Every kind is made of the
// composer's tags (LineTags, TagBlocks), so that a change of the markup reaches every kind
// of line; each line goes into the output as it is made, never held whole.

#include "cli/lineform.h"
#include "cli/typesetline.h"
#include "composer/linetags.h"
#include "composer/setzen.h"

#include <memory>
#include <optional>
#include <string_view>

class Output;

struct LineOptions
{
    bool alternative = false;                  // --alt
    bool encodedAddresses = false;             // --kodieren
    LineForm form;                             // --woerter, --einpassen
    PictureFormat format = PictureFormat::gif; // without --satz; with it, the metrics say
    const TypeMetrics *satz = nullptr;         // --satz: the metrics the lines are set from
};

class LineWriter
{
public:
    // `folder` and `link` in code page 1252; `output` and the metrics must outlive the writer.
    LineWriter(Output &output, std::string_view folder, std::string_view link,
               const LineOptions &options);
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    // The line of `text` (code page 1252) and a line break. Throws a Failure for a
    // character that --satz's metrics lack, before anything of its line is written.
    void write(std::string_view text)
    {
        // The plain line and the one set as type without alt cost little more than copies
        // of their pieces, so the call that picks their writer is left out of them.
        if (m_composer)
            writeComposed(text);
        else if (m_satz && !m_options.alternative)
            m_satz->write(m_output, text, false);
        else
            writeOtherKinds(text);
    }

private:
    void writeOtherKinds(std::string_view text);
    void writeComposed(std::string_view text);
    void writeTagByTag(std::string_view text);

    Output &m_output;
    const LineOptions m_options;
    std::unique_ptr<TypesetLine> m_satz;       // with --satz
    std::optional<LineTags> m_tags;            // tag by tag: with --alt, --woerter or PNG
    std::unique_ptr<PieceComposer> m_composer; // the plain line, straight into the output
    std::string m_folder;
    std::string m_link;
    std::string m_emptyAlternative; // on every picture but the first, with its tag's closing
};
