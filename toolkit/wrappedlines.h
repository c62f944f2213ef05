// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/textstore.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The lines of a text wrapped at a width, as Qt's plain text layout wraps each paragraph,
// found only as far as they are asked for. A paragraph is laid out from its top, since the
// wrap points depend on all that comes before them, but in pieces, and the line starts
// found are kept: going far down a paragraph of millions of characters costs time once,
// in proportion to the way, and showing a few lines costs only those lines.
class WrappedLines
{
public:
    // A line by the start of its paragraph and its number there.
    struct Line
    {
        qsizetype paragraph = 0;
        int index = 0;
        bool operator==(const Line &) const = default;
    };

    static constexpr qsizetype unlimited = std::numeric_limits<qsizetype>::max();

    explicit WrappedLines(const TextStore &text) : m_text(text) {}

    // The geometry of Qt's plain text layout: a margin on both sides of a line as wide as
    // the width leaves.
    void setFormat(const QFont &font, const QTextOption &option, qreal margin, qreal width);
    void clear() { m_paragraphs.clear(); }
    // Keeps what the change cannot have moved: the lines well before it.
    void changed(qsizetype position, qsizetype removed, qsizetype inserted);

    // The line that holds the position; a position at a wrap point is on the line it
    // begins. None when finding it would lay out more than `budget` characters.
    std::optional<Line> lineAt(qsizetype position, qsizetype budget = unlimited);
    std::optional<Line> next(Line line, qsizetype budget = unlimited);
    std::optional<Line> previous(Line line, qsizetype budget = unlimited);

    qsizetype start(Line line) const;
    // Where the next line starts, or the paragraph's end, before its line break.
    qsizetype end(Line line) const;
    qreal height(Line line) const;
    // From its paragraph's top.
    qreal top(Line line) const;
    bool endsParagraph(Line line) const;

    // The lines from `first` on, as many as `count`, laid out afresh as the whole
    // paragraph would lay them out, from y = 0; with what an input method is composing,
    // at `preeditPosition` of the text, when there is any.
    struct Shown
    {
        std::unique_ptr<QTextLayout> layout;
        qsizetype start = 0; // of the layout's text
        // Whether the layout's last line ends the paragraph, as Qt's last line of a block.
        bool toParagraphEnd = false;
    };
    Shown layOutShown(Line first, int count, qsizetype preeditPosition = -1,
                      const QString &preedit = QString(),
                      const QList<QTextLayout::FormatRange> &preeditFormats = {});

    qreal margin() const { return m_margin; }

private:
    struct Paragraph
    {
        std::vector<qsizetype> starts; // of the lines found so far, from the paragraph's start
        std::vector<qreal> tops;       // of those lines, and the bottom of the last one
        qsizetype laidOut = 0;         // where the next line starts
        bool complete = false;
    };

    Paragraph &paragraph(qsizetype start);
    qsizetype paragraphOf(qsizetype position, qsizetype reach) const;
    // Lays out the next piece of the paragraph; returns the characters it took.
    qsizetype layOutPiece(qsizetype start, Paragraph &paragraph);
    void layOutLines(QTextLayout &layout) const;

    const TextStore &m_text;
    QFont m_font;
    QTextOption m_option;
    qreal m_margin = 0;
    qreal m_lineWidth = 0;
    std::map<qsizetype, Paragraph> m_paragraphs;
};
