// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/linewindow.h"

#include <QFontMetrics>
#include <QTextOption>

#include <algorithm>

namespace {

// Control characters would show as boxes; Qt's line edit shows them as blanks.
QString shownText(QStringView text)
{
    // Each replacement is one character for one, so positions in the layout still match positions
    // in the window's text.
    QString shown = text.toString();
    for (QChar &c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return shown;
}

} // namespace

// The source is kept by reference and must outlive the window. Nothing is read from it here; the
// first layout does that.
LineWindow::LineWindow(const Source &source) : m_source(source)
{
    m_layout.setCacheEnabled(true);
}

void LineWindow::textReplaced(qsizetype from, qsizetype removed, qsizetype inserted)
{
    const qsizetype to = from + removed;
    const qsizetype delta = inserted - removed;
    if (!m_known) {
        // With no meaningful bounds there is nothing to move; ensure() picks a new window around
        // the caret.
        m_layoutValid = false;
    } else if (from >= m_start && to <= m_end) {
        // Tested before the shift below, so an insertion exactly at either edge grows the window
        // instead of falling outside it.
        m_end += delta;
        m_layoutValid = false;
    } else if (to <= m_start) {
        // Only the window's place in the text moves; what it holds stays laid out.
        m_start += delta;
        // With a window of 100 to 200, replacing 10 characters at 50 by 4 gives 94 to 194.
        m_end += delta;
    } else if (from < m_end) {
        // The edit straddles an edge, so neither bound can be carried over. An edit that starts at
        // or after the end changes nothing here.
        m_known = false;
        m_layoutValid = false;
    }
    // A view start inside the removed text falls back to the edit's beginning.
    if (m_viewStart >= to)
        m_viewStart += delta;
    else if (m_viewStart > from)
        m_viewStart = from;
}

void LineWindow::layOut(qsizetype start, qsizetype end)
{
    // What is shown stays in place where the new window holds the old one's beginning,
    // or the old window holds the new one's.
    const bool known = m_known;
    std::optional<int> shift;
    // The old layout has to be measured now, before setText() replaces it. If the new start lay at
    // x 300, a scroll of 500 becomes 200.
    if (known && m_layoutValid && start > m_start && start <= m_end)
        shift = -qRound(m_layout.lineAt(0).cursorToX(int(start - m_start)));
    const qsizetype oldStart = m_start;

    const Preedit &preedit = m_source.preedit();
    m_start = start;
    m_end = end;
    m_layout.setFont(m_source.font());
    m_layout.setText(shownText(m_source.text().mid(start, end - start)));
    QTextOption option = m_layout.textOption();
    option.setTextDirection(m_source.direction());
    // scrollToCaret() relies on this: without it naturalTextWidth() would leave out spaces at the
    // end.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    const int preeditAt = int(m_source.caret() - start);
    m_layout.setPreeditArea(preedit.text.isEmpty() ? -1 : preeditAt, preedit.text);
    QList<QTextLayout::FormatRange> formats = preedit.formats;
    // The formats count from the composition's start, the layout from the window's.
    for (QTextLayout::FormatRange &range : formats)
        range.start += preeditAt;
    m_layout.setFormats(formats);
    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    m_ascent = qRound(line.ascent());
    m_textHeight.reset();
    m_known = true;
    m_layoutValid = true;

    if (known && start <= oldStart && oldStart <= end)
        shift = qRound(line.cursorToX(int(oldStart - start)));
    if (shift) {
        m_scroll += *shift;
    } else {
        // A jump away from what was shown: the caret comes in at the edge it leaves by.
        const int caret = qRound(line.cursorToX(layoutCursor()));
        const int width = m_source.lineWidth();
        const bool forward = m_source.caret() >= (known ? oldStart : m_viewStart);
        // With the caret at x 700 and a width of 200, forward gives 501, which puts the caret in
        // the last column, 199.
        m_scroll = forward ? caret - width + 1 : caret;
    }
    // As in Qt's line edit, the view never starts before the text.
    if (start == 0)
        m_scroll = std::max(0, m_scroll);
}

void LineWindow::ensure()
{
    const qsizetype length = m_source.text().size();
    if (length <= wholeLayoutLength) {
        if (!m_layoutValid || m_start != 0 || m_end != length)
            layOut(0, length);
        return;
    }
    const bool known = m_known;
    // Laying out the same bounds again keeps the scroll, and gives a following move a valid layout
    // to measure its shift in.
    if (known && !m_layoutValid)
        layOut(m_start, m_end);
    const qsizetype caret = m_source.caret();
    // An edge that is also the text's own needs no margin, as nothing lies beyond it.
    const bool caretInside = known && (m_start == 0 || caret >= m_start + windowMargin) &&
                             (m_end == length || caret <= m_end - windowMargin);
    if (caretInside && m_end - m_start <= maxWindowLength)
        return;
    // A caret at 10,000 in a text of 50,000 gets the window 8,976 to 11,024.
    layOut(std::max<qsizetype>(0, caret - windowReach), std::min(length, caret + windowReach));
}

// Reads the layout as it stands, so ensure() must have run first. Each time the window grows,
// layOut() changes the scroll and the widths, so the rules are applied afresh.
void LineWindow::scrollToCaret(int lineWidth)
{
    const qsizetype length = m_source.text().size();
    for (;;) {
        const QTextLine line = m_layout.lineAt(0);
        const int caret = qRound(line.cursorToX(layoutCursor()));
        const int widthUsed = qRound(line.naturalTextWidth()) + 1;
        const bool whole = m_start == 0 && m_end == length;
        if (whole && widthUsed <= lineWidth)
            m_scroll = 0;
        else if (caret - m_scroll >= lineWidth)
            m_scroll = caret - lineWidth + 1;
        else if (caret - m_scroll < 0 && m_scroll < widthUsed)
            m_scroll = caret;
        else if (m_end == length && widthUsed - m_scroll < lineWidth)
            m_scroll = widthUsed - lineWidth + 1;
        else if (m_start == 0)
            m_scroll = std::max(0, m_scroll);

        const bool shortLeft = m_start > 0 && m_scroll < 0;
        const bool shortRight = m_end < length && m_scroll + lineWidth > widthUsed;
        const qsizetype size = m_end - m_start;
        if ((!shortLeft && !shortRight) || size >= maxWindowLength)
            break;
        // Each short side grows by the window's present size: 2,048 characters become 4,096, or
        // 6,144 when both sides are short.
        layOut(shortLeft ? std::max<qsizetype>(0, m_start - size) : m_start,
               shortRight ? std::min(length, m_end + size) : m_end);
    }
    // Kept for layOut(), which judges the direction of a jump by it once the bounds are lost.
    m_viewStart = textPosition(m_layout.lineAt(0).xToCursor(m_scroll));
}

int LineWindow::textHeight(const QFontMetrics &metrics)
{
    // Measured on demand and kept until the next layOut(), whatever metrics later calls pass.
    if (!m_textHeight) {
        const QString laidOut = m_source.text().mid(m_start, m_end - m_start);
        m_textHeight = metrics.boundingRect(laidOut + m_source.preedit().text).height();
    }
    return *m_textHeight;
}

qsizetype LineWindow::windowPosition(qsizetype position) const
{
    // A position outside the window becomes its nearer edge.
    return std::clamp(position, m_start, m_end) - m_start;
}

qsizetype LineWindow::textPosition(int windowPosition) const
{
    // The layout also counts a composition's characters, so its positions can run past the text's
    // end.
    return std::clamp<qsizetype>(m_start + windowPosition, 0, m_source.text().size());
}

int LineWindow::layoutCursor() const
{
    // A negative composition cursor counts as the composition's start.
    return int(windowPosition(m_source.caret())) + std::max(0, m_source.preedit().cursor);
}

qsizetype LineWindow::nextPosition(qsizetype position, QTextLayout::CursorMode mode)
{
    // The window follows the caret, not `position`, so a position outside it steps from the
    // window's edge.
    ensure();
    return textPosition(m_layout.nextCursorPosition(int(windowPosition(position)), mode));
}

qsizetype LineWindow::previousPosition(qsizetype position, QTextLayout::CursorMode mode)
{
    ensure();
    return textPosition(m_layout.previousCursorPosition(int(windowPosition(position)), mode));
}

qsizetype LineWindow::positionAt(int x, QTextLine::CursorPosition betweenOrOn)
{
    // Must come before m_scroll is read, since a new layout can change it.
    ensure();
    return textPosition(m_layout.lineAt(0).xToCursor(x + m_scroll, betweenOrOn));
}
