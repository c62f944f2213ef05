// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/wrappedlines.h"

#include <QChar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace {

// A piece holds more lines than the pane shows, and a usual text's whole paragraph, which
// is then laid out exactly as Qt lays it out, in one go.
constexpr qsizetype firstPiece = 16 * 1024;
// A line longer than this, with no wrap point in it, is cut here: looking for its end
// would take seconds.
constexpr qsizetype longestPiece = 1024 * 1024;
// The last lines of a piece may break differently once the text goes on after them.
constexpr qsizetype settledDistance = 8;

} // namespace

void WrappedLines::setFormat(const QFont &font, const QTextOption &option, qreal margin,
                             qreal width)
{
    m_font = font;
    m_option = option;
    m_margin = margin;
    // As Qt's plain text layout: no width means no wrapping.
    m_lineWidth = (width > 0 ? width : qreal(INT_MAX)) - 2 * margin;
    clear();
}

void WrappedLines::changed(qsizetype position, qsizetype removed, qsizetype inserted)
{
    std::map<qsizetype, Paragraph> kept;
    for (auto &[start, lines] : m_paragraphs) {
        if (start > position + removed) {
            kept.emplace(start + inserted - removed, std::move(lines));
            continue;
        }
        // A paragraph the change began in or merged into is laid out afresh from there.
        if (start > position)
            continue;
        if (lines.complete && start + lines.laidOut < position) {
            kept.emplace(start, std::move(lines));
            continue;
        }
        // Back over the lines that the change can pull a word up into: the line before
        // the changed one, and further while lines are the parts of a word too long for one.
        const qsizetype changedAt = position - start;
        const auto line = std::upper_bound(lines.starts.begin(), lines.starts.end(), changedAt);
        std::size_t index =
            std::size_t(std::max<std::ptrdiff_t>(std::distance(lines.starts.begin(), line) - 1, 0));
        while (index > 0 && !QChar(m_text.at(start + lines.starts[index] - 1)).isSpace())
            --index;
        index = index > 0 ? index - 1 : 0;
        if (index == 0) {
            kept.emplace(start, Paragraph());
            continue;
        }
        lines.laidOut = lines.starts[index];
        lines.starts.resize(index);
        lines.tops.resize(index + 1);
        lines.complete = false;
        kept.emplace(start, std::move(lines));
    }
    m_paragraphs = std::move(kept);
}

WrappedLines::Paragraph &WrappedLines::paragraph(qsizetype start)
{
    return m_paragraphs[start];
}

// The lines found so far hold no line break; past them, the text is searched, but no
// further back than `reach`: -1 when the paragraph starts further back.
qsizetype WrappedLines::paragraphOf(qsizetype position, qsizetype reach) const
{
    qsizetype known = 0;
    auto below = m_paragraphs.upper_bound(position);
    if (below != m_paragraphs.begin()) {
        --below;
        const qsizetype start = below->first;
        const Paragraph &lines = below->second;
        if (position <= start + lines.laidOut)
            return start;
        known = lines.complete ? start + lines.laidOut + 1 : start;
    }
    const qsizetype limit = reach < position - known ? position - reach : known;
    const qsizetype start = m_text.paragraphStart(position, limit);
    return start == limit && limit != known ? -1 : start;
}

void WrappedLines::layOutLines(QTextLayout &layout) const
{
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_lineWidth);
        line.setPosition(QPointF(m_margin, top));
        top += line.height();
        if (line.leading() < 0)
            top += std::ceil(line.leading());
    }
    layout.endLayout();
}

qsizetype WrappedLines::layOutPiece(qsizetype start, Paragraph &lines)
{
    if (lines.tops.empty())
        lines.tops.push_back(0);
    const qsizetype from = start + lines.laidOut;
    for (qsizetype length = firstPiece;; length *= 2) {
        const qsizetype to = std::min(from + length, m_text.size());
        qsizetype end = m_text.paragraphEnd(from, to);
        const bool toParagraphEnd = end < to || to == m_text.size();
        // A character of two UTF-16 units stays whole.
        if (!toParagraphEnd && end > from && QChar::isHighSurrogate(m_text.at(end - 1)))
            --end;

        QTextLayout layout(m_text.mid(from, end - from), m_font);
        layout.setTextOption(m_option);
        layOutLines(layout);
        int count = layout.lineCount();
        if (!toParagraphEnd) {
            // The last line may go on in the next piece.
            --count;
            while (count > 0) {
                const QTextLine last = layout.lineAt(count - 1);
                if (end - from - (last.textStart() + last.textLength()) >= settledDistance)
                    break;
                --count;
            }
            if (count <= 0 && length < longestPiece)
                continue;
            count = std::max(count, 1);
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout.lineAt(i);
            lines.starts.push_back(from - start + line.textStart());
            qreal bottom = line.height();
            if (line.leading() < 0)
                bottom += std::ceil(line.leading());
            lines.tops.push_back(lines.tops.back() + bottom);
        }
        const QTextLine last = layout.lineAt(count - 1);
        lines.laidOut = from - start + last.textStart() + last.textLength();
        lines.complete = toParagraphEnd && count == layout.lineCount();
        if (lines.complete)
            lines.laidOut = end - start;
        return end - from;
    }
}

std::optional<WrappedLines::Line> WrappedLines::lineAt(qsizetype position, qsizetype budget)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    const qsizetype start = paragraphOf(position, budget);
    if (start < 0)
        return std::nullopt;
    Paragraph &lines = paragraph(start);
    const qsizetype offset = position - start;
    // Refused at once rather than after the work, which would be kept but not used.
    if (!lines.complete && offset - lines.laidOut > budget)
        return std::nullopt;
    while (!lines.complete && (lines.starts.empty() || lines.laidOut <= offset))
        layOutPiece(start, lines);
    const auto line = std::upper_bound(lines.starts.begin(), lines.starts.end(), offset);
    return Line{start, int(std::distance(lines.starts.begin(), line)) - 1};
}

std::optional<WrappedLines::Line> WrappedLines::next(Line line, qsizetype budget)
{
    Paragraph &lines = paragraph(line.paragraph);
    qsizetype spent = 0;
    while (!lines.complete && std::size_t(line.index + 1) >= lines.starts.size()) {
        if (spent > budget)
            return std::nullopt;
        spent += layOutPiece(line.paragraph, lines);
    }
    if (std::size_t(line.index + 1) < lines.starts.size())
        return Line{line.paragraph, line.index + 1};
    const qsizetype nextParagraph = line.paragraph + lines.laidOut + 1;
    if (nextParagraph > m_text.size())
        return std::nullopt;
    Paragraph &following = paragraph(nextParagraph);
    if (following.starts.empty())
        layOutPiece(nextParagraph, following);
    return Line{nextParagraph, 0};
}

std::optional<WrappedLines::Line> WrappedLines::previous(Line line, qsizetype budget)
{
    if (line.index > 0)
        return Line{line.paragraph, line.index - 1};
    if (line.paragraph == 0)
        return std::nullopt;
    const qsizetype start = paragraphOf(line.paragraph - 1, budget);
    if (start < 0)
        return std::nullopt;
    Paragraph &lines = paragraph(start);
    // Its last line is found only by laying it out to its end.
    if (!lines.complete && line.paragraph - 1 - start - lines.laidOut > budget)
        return std::nullopt;
    while (!lines.complete)
        layOutPiece(start, lines);
    return Line{start, int(lines.starts.size()) - 1};
}

qsizetype WrappedLines::start(Line line) const
{
    return line.paragraph + m_paragraphs.at(line.paragraph).starts[std::size_t(line.index)];
}

qsizetype WrappedLines::end(Line line) const
{
    const Paragraph &lines = m_paragraphs.at(line.paragraph);
    const std::size_t next = std::size_t(line.index) + 1;
    return line.paragraph + (next < lines.starts.size() ? lines.starts[next] : lines.laidOut);
}

qreal WrappedLines::height(Line line) const
{
    const Paragraph &lines = m_paragraphs.at(line.paragraph);
    return lines.tops[std::size_t(line.index) + 1] - lines.tops[std::size_t(line.index)];
}

qreal WrappedLines::top(Line line) const
{
    return m_paragraphs.at(line.paragraph).tops[std::size_t(line.index)];
}

bool WrappedLines::endsParagraph(Line line) const
{
    const Paragraph &lines = m_paragraphs.at(line.paragraph);
    return lines.complete && std::size_t(line.index) + 1 == lines.starts.size();
}

WrappedLines::Shown WrappedLines::layOutShown(Line first, int count, qsizetype preeditPosition,
                                              const QString &preedit,
                                              const QList<QTextLayout::FormatRange> &preeditFormats)
{
    // One line more than shown where there is one, so that the last shown line is laid
    // out with what follows it, as in the whole paragraph.
    Line last = first;
    for (int i = 0; i < count; ++i) {
        const std::optional<Line> following = next(last);
        if (!following || following->paragraph != first.paragraph)
            break;
        last = *following;
    }
    Shown shown;
    shown.start = start(first);
    shown.toParagraphEnd = endsParagraph(last);
    shown.layout =
        std::make_unique<QTextLayout>(m_text.mid(shown.start, end(last) - shown.start), m_font);
    shown.layout->setTextOption(m_option);
    if (!preedit.isEmpty() && preeditPosition >= shown.start && preeditPosition <= end(last)) {
        const int at = int(preeditPosition - shown.start);
        shown.layout->setPreeditArea(at, preedit);
        QList<QTextLayout::FormatRange> formats = preeditFormats;
        for (QTextLayout::FormatRange &format : formats)
            format.start += at;
        shown.layout->setFormats(formats);
    }
    layOutLines(*shown.layout);
    return shown;
}
