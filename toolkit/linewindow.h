// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/preedit.h"
#include "toolkit/textstore.h"

#include <QFont>
#include <QTextLayout>

#include <optional>

class QFontMetrics;

// The laid-out text of a single-line field and its horizontal scrolling, as Qt's line
// control keeps them under its line edit. Up to `wholeLayoutLength` characters the whole
// text is laid out; a longer one only in a window around the caret, which follows it.
// Positions are the text's; x in the field's line, from the left edge it shows.
class LineWindow
{
public:
    // What the window reads of its field at each layout.
    class Source
    {
    public:
        virtual const TextStore &text() const = 0;
        virtual qsizetype caret() const = 0;
        virtual const Preedit &preedit() const = 0;
        virtual QFont font() const = 0;
        virtual Qt::LayoutDirection direction() const = 0;
        // The width of the line the text is shown in.
        virtual int lineWidth() const = 0;

    protected:
        ~Source() = default;
    };

    // Up to this length the whole text is laid out, as Qt's line edit does, so that usual
    // texts look exactly as there. A longer text is laid out only in a window around the
    // caret: windowReach characters each side of it, moved on once the caret comes within
    // windowMargin characters of the window's edge, and grown, up to maxWindowLength, where
    // its characters are too narrow to fill the field. A field shows some 200 characters.
    static constexpr qsizetype wholeLayoutLength = 8'192;
    static constexpr qsizetype windowReach = 1'024;
    static constexpr qsizetype windowMargin = 256;
    static constexpr qsizetype maxWindowLength = 262'144;

    explicit LineWindow(const Source &source);

    // Keeps the window in step with an edit of the text.
    void textReplaced(qsizetype from, qsizetype removed, qsizetype inserted);
    // The window's text or format changed where the text did not: a composition, a font.
    void invalidate() { m_layoutValid = false; }

    // Lays out what the caret needs, where the window does not hold it yet.
    void ensure();
    // Qt's line edit's rule: the caret stays in view, a text that fits starts at the left,
    // and a text's end does not leave room on the right.
    void scrollToCaret(int lineWidth);

    QTextLayout &layout() { return m_layout; }
    QTextLine line() const { return m_layout.lineAt(0); }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    // How far the line is scrolled: the x of the laid-out text at the line's left edge.
    int scroll() const { return m_scroll; }
    int ascent() const { return m_ascent; }
    // The height of the laid-out text's glyphs, which may reach past the font's.
    int textHeight(const QFontMetrics &metrics);
    // The first character shown at the last scroll to the caret.
    qsizetype viewStart() const { return m_viewStart; }

    qsizetype windowPosition(qsizetype position) const;
    qsizetype textPosition(int windowPosition) const;
    // The caret's place in the layout, within a composition where there is one.
    int layoutCursor() const;
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode);
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode);
    qsizetype
    positionAt(int x, QTextLine::CursorPosition betweenOrOn = QTextLine::CursorBetweenCharacters);

private:
    void layOut(qsizetype start, qsizetype end);

    const Source &m_source;
    QTextLayout m_layout;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    bool m_known = false;       // whether the window's bounds still mean anything
    bool m_layoutValid = false; // whether m_layout holds the window's current text
    int m_scroll = 0;
    int m_ascent = 0;
    std::optional<int> m_textHeight;
    qsizetype m_viewStart = 0;
};
