// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/paneview.h"

#include "toolkit/textreach.h"

#include <algorithm>
#include <cmath>

namespace {

using textreach::followReach;

} // namespace

void PaneView::setFormat(const QFont &font, const QTextOption &option, qreal margin, qreal width)
{
    m_lines.setFormat(font, option, margin, width);
    if (m_top == 0)
        m_topY = m_lines.margin();
}

void PaneView::textReplaced(qsizetype position, qsizetype removed, qsizetype inserted)
{
    if (m_top > position)
        m_top = m_top <= position + removed ? position : m_top + inserted - removed;
    if (m_top == 0)
        m_topY = m_lines.margin();
    m_lines.changed(position, removed, inserted);
}

void PaneView::textReset()
{
    m_lines.clear();
    m_top = 0;
    m_topY = m_lines.margin();
}

std::optional<WrappedLines::Line> PaneView::topLine()
{
    std::optional<Line> line = m_lines.lineAt(m_top);
    if (line)
        m_top = m_lines.start(*line);
    return line;
}

std::vector<PaneView::ShownLine> PaneView::shownLines()
{
    std::vector<ShownLine> shown;
    std::optional<Line> line = topLine();
    qreal top = topOffset();
    while (line && top < m_host.viewHeight()) {
        shown.push_back({*line, top});
        top += m_lines.height(*line);
        line = m_lines.next(*line);
    }
    return shown;
}

// Looked for among the shown lines only, so that a caret far down a long paragraph costs
// nothing to find out of view.
std::optional<PaneView::ShownLine> PaneView::shownLineAt(qsizetype position)
{
    for (const ShownLine &shown : shownLines()) {
        const qsizetype end = m_lines.end(shown.line);
        if (position >= m_lines.start(shown.line) &&
            (position < end || (position == end && m_lines.endsParagraph(shown.line))))
            return shown;
    }
    return std::nullopt;
}

int PaneView::wholeLines()
{
    int lines = 0;
    for (const ShownLine &line : shownLines()) {
        if (line.top + m_lines.height(line.line) <= m_host.viewHeight())
            ++lines;
    }
    return std::max(lines, 1);
}

qreal PaneView::caretX(Line line, qsizetype position)
{
    const WrappedLines::Shown shown = m_lines.layOutShown(line, 1);
    return shown.layout->lineAt(0).cursorToX(int(position - shown.start));
}

qsizetype PaneView::positionInLine(Line line, qreal x)
{
    const WrappedLines::Shown shown = m_lines.layOutShown(line, 1);
    return shown.start + shown.layout->lineAt(0).xToCursor(x);
}

// Rounded as Qt's editor rounds it: in the coordinates of the top paragraph, then moved
// by the view's whole pixels.
QRect PaneView::caretRect(qsizetype position, int width)
{
    const std::optional<ShownLine> shown = shownLineAt(position);
    const std::optional<Line> top = topLine();
    if (!shown || !top)
        return QRect();
    const qreal offset = m_top == 0 ? -m_lines.margin() : m_lines.top(*top);
    const qreal x = caretX(shown->line, position);
    return QRectF(x, shown->top + offset, std::max(width, 1), m_lines.height(shown->line))
        .toRect()
        .translated(0, -int(offset));
}

// As Qt's editor hits its lines: above the first line is the text's start, below the last
// its end, and the lines out of view are reached as far as they are laid out.
qsizetype PaneView::positionAt(QPointF point)
{
    std::optional<Line> line = topLine();
    if (!line)
        return 0;
    qreal top = topOffset();
    while (point.y() >= top + m_lines.height(*line)) {
        const std::optional<Line> next = m_lines.next(*line, followReach);
        if (!next)
            return m_text.size();
        top += m_lines.height(*line);
        line = next;
    }
    while (point.y() < top) {
        if (m_lines.start(*line) == 0)
            return 0;
        // Lines out of reach above count as the first one in view.
        const std::optional<Line> previous = m_lines.previous(*line, followReach);
        if (!previous)
            break;
        line = previous;
        top -= m_lines.height(*line);
    }
    return positionInLine(*line, point.x());
}

// As far as Qt's hidden scroll bar goes: down to where the text's end is at the bottom,
// when the end is in reach.
void PaneView::setTop(Line line)
{
    qsizetype top = m_lines.start(line);
    if (const std::optional<Line> last = m_lines.lineAt(m_text.size(), followReach)) {
        const qreal room = m_host.viewHeight() - m_lines.margin() - 1;
        qreal filled = m_lines.margin() + m_lines.height(*last);
        Line lowest = *last;
        while (true) {
            const std::optional<Line> previous = m_lines.previous(lowest, followReach);
            if (!previous || filled + m_lines.height(*previous) > room)
                break;
            filled += m_lines.height(*previous);
            lowest = *previous;
        }
        if (m_lines.start(lowest) < top)
            line = lowest;
    }
    top = m_lines.start(line);
    if (top == m_top)
        return;
    // Qt's editor puts the new top line where its lines' natural height puts it, but
    // moves the view by whole pixels only, so that a fraction of a pixel stays.
    qreal placed = 0;
    if (top == 0) {
        placed = m_lines.margin();
    } else if (line.index > 0) {
        const Line above{line.paragraph, line.index - 1};
        const qreal naturalHeight =
            m_lines.layOutShown(above, 0).layout->lineAt(0).naturalTextRect().height();
        placed = m_lines.top(line) - m_lines.top(above) - naturalHeight;
    }
    const std::optional<qreal> before = screenTop(line);
    m_topY = before ? *before + std::trunc(placed - *before) : placed;
    m_top = top;
    m_host.viewMoved();
}

std::optional<qreal> PaneView::screenTop(Line line)
{
    // A line further than this many views' heights away has no place worth finding.
    constexpr int viewsAround = 3;
    const qreal reach = viewsAround * m_host.viewHeight();
    std::optional<Line> at = topLine();
    qreal top = topOffset();
    if (m_lines.start(line) >= m_top) {
        while (at && top < reach) {
            if (*at == line)
                return top;
            top += m_lines.height(*at);
            at = m_lines.next(*at, followReach);
        }
        return std::nullopt;
    }
    while (at && top > -reach) {
        at = m_lines.previous(*at, followReach);
        if (!at)
            break;
        top -= m_lines.height(*at);
        if (*at == line)
            return top;
    }
    return std::nullopt;
}

// As Qt's editor, so that the caret's whole line shows.
void PaneView::ensureVisible(qsizetype caret)
{
    const std::optional<Line> caretLine = m_lines.lineAt(caret, followReach);
    if (!caretLine)
        return;
    if (m_lines.start(*caretLine) < m_top) {
        setTop(*caretLine);
        return;
    }
    const qreal height = m_host.viewHeight();
    std::optional<Line> line = topLine();
    qreal top = topOffset();
    while (line && top < height) {
        if (*line == *caretLine) {
            if (top + m_lines.height(*line) < height)
                return;
            break;
        }
        top += m_lines.height(*line);
        line = m_lines.next(*line, followReach);
    }
    Line first = *caretLine;
    qreal shown = m_lines.height(first);
    while (true) {
        const std::optional<Line> previous = m_lines.previous(first, followReach);
        if (!previous)
            break;
        const qreal taller = shown + m_lines.height(*previous);
        const qreal margin = previous->paragraph == 0 ? m_lines.margin() : 0;
        if (taller + margin > height)
            break;
        shown = taller;
        first = *previous;
    }
    setTop(first);
}

void PaneView::scrollLines(int count)
{
    std::optional<Line> line = topLine();
    for (; line && count > 0; --count) {
        // The last line stays in view, as far as Qt's hidden scroll bar goes.
        const std::optional<Line> next = m_lines.next(*line, followReach);
        if (!next)
            break;
        line = next;
    }
    for (; line && count < 0; ++count) {
        const std::optional<Line> previous = m_lines.previous(*line, followReach);
        if (!previous)
            break;
        line = previous;
    }
    if (line)
        setTop(*line);
}

// As Qt's editor pages: down, the line the view's bottom cuts goes to the top; up, the
// view goes back by its height. The caret keeps its place in the view, moving by lines
// at its column, and goes to the first or last line where the view cannot go further.
std::optional<PaneView::PageStep> PaneView::pageStep(qsizetype caret, int direction,
                                                     qreal preferredX)
{
    const std::optional<Line> caretLine = m_lines.lineAt(caret, followReach);
    if (!caretLine)
        return std::nullopt;
    if (caret != m_pagePosition) {
        ensureVisible(caret);
        m_pageCaretTop = screenTop(*caretLine).value_or(0);
    }
    const qreal x = preferredX >= 0 ? preferredX : caretX(*caretLine, caret);
    const qreal height = m_host.viewHeight();
    bool toEnd = false;
    if (direction > 0) {
        const std::vector<ShownLine> shown = shownLines();
        const ShownLine &last = shown.back();
        toEnd = !m_lines.next(last.line, 0) &&
                last.top + m_lines.height(last.line) + m_lines.margin() <= height;
        if (!toEnd) {
            for (const ShownLine &line : shown) {
                if (line.top + m_lines.height(line.line) > height) {
                    setTop(line.line);
                    break;
                }
            }
        }
    } else if (m_top == 0) {
        toEnd = true;
    } else {
        std::optional<Line> line = topLine();
        qreal top = topOffset();
        while (line) {
            const std::optional<Line> previous = m_lines.previous(*line, followReach);
            if (!previous || top - m_lines.height(*previous) < -height)
                break;
            top -= m_lines.height(*previous);
            line = previous;
        }
        if (line)
            setTop(*line);
    }

    // At least one line, as Qt's editor moves its cursor.
    Line to = *caretLine;
    while (true) {
        const std::optional<Line> step =
            direction > 0 ? m_lines.next(to, followReach) : m_lines.previous(to, followReach);
        if (!step)
            break;
        to = *step;
        if (toEnd)
            continue;
        const std::optional<qreal> top = screenTop(to);
        if (top && (direction > 0 ? *top >= m_pageCaretTop : *top <= m_pageCaretTop))
            break;
    }
    const qsizetype position = positionInLine(to, x);
    m_pagePosition = position;
    return PageStep{position, x};
}
