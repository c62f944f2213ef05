// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tmemo.h"

#include "codepage.h"
#include "panelayout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr char lineBreak = '\n';
// A shown line is read at most this long, as on the toolkit's home platform.
constexpr int maxLineLength = 4096;
constexpr std::size_t insertedPiece = 1 << 20;
// The view follows the caret into a long paragraph this far; further down, laying the
// paragraph out to the caret would take seconds.
constexpr int followReach = 1 << 20;

// Where each character of a text starts, in UTF-16 units, with the text's end last: a
// character is a code point, the unit of code page 1252's conversion.
std::vector<int> characterStarts(const QString &text)
{
    std::vector<int> starts;
    for (int i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    starts.push_back(int(text.size()));
    return starts;
}

} // namespace

TMemoLines::Line::operator std::string() const
{
    return codepage::fromUnicode(m_memo.shownText(m_memo.shownLine(m_index)));
}

TMemoLines::Line &TMemoLines::Line::operator=(std::string_view text)
{
    m_memo.replaceLine(m_index, text);
    return *this;
}

TMemo::TMemo(QWidget *parent) : TCustomEdit(parent)
{
    auto *text = new QTextDocument(this);
    text->setDocumentLayout(new PaneLayout(text));
    setDocument(text);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Like the edit controls of the toolkit's home platform, a word wider than the pane
    // is broken anywhere rather than scrolled.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TMemo::followCaret);
}

void TMemo::setLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char(lineBreak);
    setPlainText(text);
}

void TMemo::Clear()
{
    clear();
}

PaneLayout *TMemo::paneLayout() const
{
    return static_cast<PaneLayout *>(document()->documentLayout());
}

// Counts the lines as laid out at the pane's width; an empty paragraph is one empty line.
TMemo::ShownLine TMemo::shownLine(int index) const
{
    PaneLayout *layout = paneLayout();
    const qreal lineHeight = fontMetrics().lineSpacing();
    for (QTextBlock block = document()->firstBlock(); block.isValid() && index >= 0;
         block = block.next()) {
        if (PaneLayout::isLong(block)) {
            // Laid out far enough down to hold the line, or to the paragraph's end.
            qreal height = (index + 1) * lineHeight;
            PaneLayout::FirstLines lines = layout->firstLines(block, 0, height);
            while (index >= lines.lineCount && lines.length < block.length() - 1) {
                height *= 2;
                lines = layout->firstLines(block, 0, height);
            }
            if (index < lines.lineCount) {
                const QTextLine line = lines.layout->lineAt(index);
                return {block.position() + line.textStart(),
                        std::min(line.textLength(), maxLineLength)};
            }
            index -= lines.lineCount;
            continue;
        }
        layout->ensureBlockLayout(block);
        const QTextLayout *lines = block.layout();
        const int count = lines && lines->lineCount() > 0 ? lines->lineCount() : 1;
        if (index < count) {
            if (!lines || lines->lineCount() == 0)
                return {block.position(), std::min(int(block.length()) - 1, maxLineLength)};
            const QTextLine line = lines->lineAt(index);
            return {block.position() + line.textStart(),
                    std::min(line.textLength(), maxLineLength)};
        }
        index -= count;
    }
    throw std::out_of_range("Zeilenindex außerhalb des Bereichs");
}

// Only the line's own characters are copied, however long its paragraph is.
QString TMemo::shownText(ShownLine line) const
{
    return PaneLayout::textAt(*document(), line.position, line.length);
}

void TMemo::replaceLine(int index, std::string_view text)
{
    const ShownLine line = shownLine(index);
    const QString old = shownText(line);
    const std::string oldBytes = codepage::fromUnicode(old);
    const std::vector<int> starts = characterStarts(old);

    // The kept end is matched first, so that a text put in front of the line goes in front
    // even where its last characters equal the line's first ones.
    const std::size_t oldCount = oldBytes.size();
    const std::size_t newCount = text.size();
    std::size_t suffix = 0;
    while (suffix < oldCount && suffix < newCount &&
           oldBytes[oldCount - 1 - suffix] == text[newCount - 1 - suffix])
        ++suffix;
    std::size_t prefix = 0;
    while (prefix < oldCount - suffix && prefix < newCount - suffix &&
           oldBytes[prefix] == text[prefix])
        ++prefix;

    const int from = line.position + starts[prefix];
    const int to = line.position + starts[oldCount - suffix];
    const std::string_view inserted = text.substr(prefix, newCount - suffix - prefix);
    if (from == to && inserted.empty())
        return;
    QTextCursor edit(document());
    edit.beginEditBlock();
    edit.setPosition(from);
    edit.setPosition(to, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    // In pieces, so that a long line is held once in the pane and once in one piece on
    // its way there, not twice whole; the pieces join into one paragraph.
    for (std::size_t done = 0; done < inserted.size(); done += insertedPiece)
        edit.insertText(codepage::toUnicode(inserted.substr(done, insertedPiece)));
    edit.endEditBlock();
}

// Qt draws every paragraph but the long ones, whose layout it does not have.
void TMemo::paintEvent(QPaintEvent *event)
{
    TCustomEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock();
         block.isValid() && offset.y() <= viewport()->height(); block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        if (PaneLayout::isLong(block))
            paintFirstLines(painter, block, bounds.topLeft());
        offset.ry() += bounds.height();
    }
}

void TMemo::paintFirstLines(QPainter &painter, const QTextBlock &block, QPointF topLeft)
{
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    const qreal shift = longParagraphShift(block);
    topLeft.ry() -= shift;
    const PaneLayout::FirstLines lines =
        paneLayout()->firstLines(block, 0, viewport()->height() - topLeft.y());

    QList<QTextLayout::FormatRange> selections;
    for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
        const int from = std::max(selection.cursor.selectionStart() - block.position(), 0);
        // Up to the end of what is laid out, so that a selection that goes on past the
        // shown lines is drawn to the end of the last of them, as Qt does.
        const int to = std::min(selection.cursor.selectionEnd() - block.position(),
                                int(lines.layout->text().size()));
        if (from < to)
            selections.append({from, to - from, selection.format});
    }

    painter.save();
    painter.setClipRect(QRectF(0, topLeft.y(), viewport()->width(), lines.height),
                        Qt::IntersectClip);
    painter.setPen(context.palette.text().color());
    lines.layout->draw(&painter, topLeft, selections);
    const int caret = context.cursorPosition - block.position();
    if (context.cursorPosition >= 0 && caret >= 0 && caret <= lines.length)
        lines.layout->drawCursor(&painter, topLeft, caret, cursorWidth());
    painter.restore();
}

int TMemo::longParagraphPositionAt(QPointF point) const
{
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock();
         block.isValid() && offset.y() <= viewport()->height(); block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        offset.ry() += bounds.height();
        if (!PaneLayout::isLong(block) || point.y() < bounds.top() || point.y() >= offset.y())
            continue;
        const qreal top = bounds.top() - longParagraphShift(block);
        const PaneLayout::FirstLines lines =
            paneLayout()->firstLines(block, 0, viewport()->height() - top);
        if (lines.lineCount == 0)
            return block.position();
        // Below the shown lines counts as their last line.
        const qreal y = point.y() - top;
        int index = 0;
        while (index + 1 < lines.lineCount && lines.layout->lineAt(index + 1).y() <= y)
            ++index;
        const QTextLine line = lines.layout->lineAt(index);
        return block.position() + line.xToCursor(point.x() - bounds.left());
    }
    return -1;
}

// Qt's own hit test knows no lines in a long paragraph; its shown lines are found here.
void TMemo::mousePressEvent(QMouseEvent *event)
{
    const int position = longParagraphPositionAt(event->position());
    if (position < 0 || event->button() != Qt::LeftButton) {
        TCustomEdit::mousePressEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(position, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                        : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    m_selectingLongParagraph = true;
    event->accept();
}

void TMemo::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selectingLongParagraph || !(event->buttons() & Qt::LeftButton)) {
        TCustomEdit::mouseMoveEvent(event);
        return;
    }
    const QPointF inside(event->position().x(),
                         std::clamp<qreal>(event->position().y(), 0, viewport()->height() - 1));
    const int position = longParagraphPositionAt(inside);
    if (position >= 0) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    event->accept();
}

void TMemo::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_selectingLongParagraph) {
        TCustomEdit::mouseReleaseEvent(event);
        return;
    }
    m_selectingLongParagraph = false;
    event->accept();
}

// A double click selects the word under it, found in the shown lines alone.
void TMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int position = longParagraphPositionAt(event->position());
    if (position < 0 || event->button() != Qt::LeftButton) {
        TCustomEdit::mouseDoubleClickEvent(event);
        return;
    }
    const QTextBlock block = document()->findBlock(position);
    const PaneLayout::FirstLines lines =
        paneLayout()->firstLines(block, position - block.position() + 1, 0);
    const QString shown = lines.layout->text().left(lines.length);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, shown);
    words.setPosition(position - block.position());
    const qsizetype start = words.isAtBoundary() ? words.position() : words.toPreviousBoundary();
    words.setPosition(position - block.position());
    const qsizetype end = words.toNextBoundary();
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.position() + int(std::max<qsizetype>(start, 0)));
    cursor.setPosition(block.position() + int(end < 0 ? shown.size() : end),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_selectingLongParagraph = true;
    event->accept();
}

int TMemo::shownLineCount() const
{
    return std::max(1, viewport()->height() / fontMetrics().lineSpacing());
}

qreal TMemo::longParagraphShift(const QTextBlock &block) const
{
    if (m_topLine == 0 || block != firstVisibleBlock())
        return 0;
    const PaneLayout::FirstLines lines = paneLayout()->firstLines(block, 0, 0);
    if (m_topLine >= lines.lineCount)
        return 0;
    return lines.layout->lineAt(m_topLine).y() - lines.layout->lineAt(0).y();
}

void TMemo::followCaret()
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (block != firstVisibleBlock() || !PaneLayout::isLong(block)) {
        m_topLine = 0;
        return;
    }
    const int caret = cursor.position() - block.position();
    if (caret > followReach)
        return;
    const PaneLayout::FirstLines lines = paneLayout()->firstLines(block, caret + 1, 0);
    const int line = lines.layout->lineForTextPosition(caret).lineNumber();
    const int before = m_topLine;
    if (line < m_topLine)
        m_topLine = line;
    else if (line >= m_topLine + shownLineCount())
        m_topLine = line - shownLineCount() + 1;
    if (m_topLine != before)
        viewport()->update();
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    if (!moveByLines(event))
        TCustomEdit::keyPressEvent(event);
}

bool TMemo::moveByLines(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (!PaneLayout::isLong(block))
        return false;
    const bool select = event->modifiers() & Qt::ShiftModifier;
    int lineStep = 0;
    bool toStart = false;
    bool toEnd = false;
    if (event->matches(QKeySequence::MoveToNextLine) ||
        event->matches(QKeySequence::SelectNextLine))
        lineStep = 1;
    else if (event->matches(QKeySequence::MoveToPreviousLine) ||
             event->matches(QKeySequence::SelectPreviousLine))
        lineStep = -1;
    else if (event->matches(QKeySequence::MoveToNextPage) ||
             event->matches(QKeySequence::SelectNextPage))
        lineStep = shownLineCount();
    else if (event->matches(QKeySequence::MoveToPreviousPage) ||
             event->matches(QKeySequence::SelectPreviousPage))
        lineStep = -shownLineCount();
    else if (event->matches(QKeySequence::MoveToStartOfLine) ||
             event->matches(QKeySequence::SelectStartOfLine))
        toStart = true;
    else if (event->matches(QKeySequence::MoveToEndOfLine) ||
             event->matches(QKeySequence::SelectEndOfLine))
        toEnd = true;
    else
        return false;

    const int caret = cursor.position() - block.position();
    PaneLayout::FirstLines lines = paneLayout()->firstLines(block, caret + 1, 0);
    const QTextLine line = lines.layout->lineForTextPosition(caret);
    if (!line.isValid())
        return false;
    const int target = line.lineNumber() + lineStep;
    // Past the paragraph's first or last line, Qt goes on into the next paragraph.
    if (target < 0 && line.lineNumber() == 0)
        return false;
    while (target >= lines.lineCount && lines.length < block.length() - 1)
        lines = paneLayout()->firstLines(block, lines.length + 1, 0);
    if (target >= lines.lineCount && line.lineNumber() == lines.lineCount - 1)
        return false;

    const QTextLine to = lines.layout->lineAt(std::clamp(target, 0, lines.lineCount - 1));
    int position = to.xToCursor(line.cursorToX(caret));
    if (toStart)
        position = line.textStart();
    if (toEnd) {
        // A wrapped line ends before the blank it wraps at, as in Qt's own move.
        position = line.textStart() + line.textLength();
        const bool wrapped = line.lineNumber() + 1 < lines.lineCount;
        if (wrapped && line.textLength() > 0 && lines.layout->text().at(position - 1).isSpace())
            --position;
    }
    cursor.setPosition(block.position() + position,
                       select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    event->accept();
    return true;
}
