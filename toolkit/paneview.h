// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/textstore.h"
#include "toolkit/wrappedlines.h"

#include <QPointF>
#include <QRect>

#include <optional>
#include <vector>

// What a multi-line field shows of its wrapped lines, and how it scrolls, as Qt's plain
// text edit does with its hidden scroll bar: the top line and where it stands, the lines
// in view, the point a position is shown at and the position at a point, the view that
// follows the caret, steps by lines and by pages. Lines out of `textreach::followReach`
// are not looked for, so that the view costs what it shows.
class PaneView
{
public:
    // What the view needs of its viewport.
    class Host
    {
    public:
        virtual int viewHeight() const = 0;
        // The view moved: what it shows is to be painted anew.
        virtual void viewMoved() = 0;

    protected:
        ~Host() = default;
    };

    using Line = WrappedLines::Line;
    struct ShownLine
    {
        Line line;
        qreal top; // in the viewport
    };

    PaneView(const TextStore &text, Host &host) : m_text(text), m_host(host) {}

    WrappedLines &lines() { return m_lines; }
    // The geometry of the lines, as WrappedLines takes it.
    void setFormat(const QFont &font, const QTextOption &option, qreal margin, qreal width);
    // Keeps the top line in step with an edit of the text, and the lines with it.
    void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted);
    // A new text: the view goes to its start.
    void textReset();

    std::optional<Line> topLine();
    // Where the top line is shown.
    qreal topOffset() const { return m_topY; }
    std::vector<ShownLine> shownLines();
    // Among the shown lines only.
    std::optional<ShownLine> shownLineAt(qsizetype position);
    // How many lines the view shows whole, at least one: a page of the wheel.
    int wholeLines();

    qreal caretX(Line line, qsizetype position);
    qsizetype positionInLine(Line line, qreal x);
    qsizetype positionAt(QPointF point);
    // The caret's rectangle in the viewport; empty while its line is not in view.
    QRect caretRect(qsizetype position, int width);

    // A caret above the view puts its line at the top, one below at the bottom.
    void ensureVisible(qsizetype caret);
    void scrollLines(int count);
    // A page up or down: where the caret goes, and the x it keeps while it goes on paging.
    struct PageStep
    {
        qsizetype position;
        qreal x;
    };
    std::optional<PageStep> pageStep(qsizetype caret, int direction, qreal preferredX);

private:
    void setTop(Line line);
    // Of a line near the view, in the viewport.
    std::optional<qreal> screenTop(Line line);

    const TextStore &m_text;
    Host &m_host;
    WrappedLines m_lines{m_text};
    qsizetype m_top = 0; // where the first shown line starts
    qreal m_topY = 0;    // and where it is shown
    // Where the caret stands in the view while it goes page by page.
    qsizetype m_pagePosition = -1;
    qreal m_pageCaretTop = 0;
};
