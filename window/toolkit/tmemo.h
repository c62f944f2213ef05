// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tcustomedit.h"

class PaneLayout;

#include <QPlainTextEdit>
#include <QStringList>

#include <string>
#include <string_view>

class TMemo;

// The lines of a memo as it shows them: a line ends at a line break or where the text
// wraps. A line is read and replaced in code page 1252.
class TMemoLines
{
public:
    class Line
    {
    public:
        operator std::string() const;
        // Changes only the characters whose code page 1252 form differs, so text in any
        // script stays exactly as it was wherever the new line keeps it.
        Line &operator=(std::string_view text);
        Line &operator=(const Line &other) { return *this = std::string(other); }

    private:
        friend class TMemoLines;
        Line(TMemo &memo, int index) : m_memo(memo), m_index(index) {}

        TMemo &m_memo;
        int m_index;
    };

    explicit TMemoLines(TMemo &memo) : m_memo(memo) {}

    // An index beyond the last line throws std::out_of_range.
    Line operator[](int index) { return Line(m_memo, index); }
    std::string operator[](int index) const { return Line(m_memo, index); }

private:
    TMemo &m_memo;
};

// A multi-line field that wraps its text at its width and never scrolls sideways or shows
// a scroll bar. It holds any Unicode text: what the user types stays as typed. A paragraph
// of millions of characters costs no more to write or to show than a short one: only its
// first lines are laid out, drawn and reached by the mouse (see PaneLayout).
class TMemo : public TCustomEdit<QPlainTextEdit>
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE setTabOrder)

public:
    explicit TMemo(QWidget *parent = nullptr);

    TMemoLines Lines{*this};

    // The initial content: each line followed by a line break.
    void setLines(const QStringList &lines);
    void Clear();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TMemoLines::Line;

    PaneLayout *paneLayout() const;
    void paintFirstLines(QPainter &painter, const QTextBlock &block, QPointF topLeft);
    // The position in the text under a point of the viewport that lies on a long
    // paragraph's shown lines, or -1.
    int longParagraphPositionAt(QPointF point) const;
    // Moves the caret by a line or a page, or to a line's start or end, within a long
    // paragraph, where Qt's own moves know no lines; false for any other key.
    bool moveByLines(QKeyEvent *event);
    // Scrolls a long paragraph at the top of the view so that the caret's line shows.
    void followCaret();
    qreal longParagraphShift(const QTextBlock &block) const;
    int shownLineCount() const;

    bool m_selectingLongParagraph = false;
    // The first shown line of a long paragraph at the top of the view.
    int m_topLine = 0;

    struct ShownLine
    {
        int position;
        int length;
    };
    ShownLine shownLine(int index) const;
    QString shownText(ShownLine line) const;
    void replaceLine(int index, std::string_view text);
};
