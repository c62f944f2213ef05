// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/tmemo.h"

#include "codepage/codepage.h"
#include "toolkit/accessibility.h"
#include "toolkit/editkeys.h"
#include "toolkit/editmenu.h"
#include "toolkit/panedragdrop.h"
#include "toolkit/paneview.h"
#include "toolkit/selectiondata.h"
#include "toolkit/textreach.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

constexpr char16_t lineBreak = u'\n';
// A shown line is read at most this long, as on the toolkit's home platform.
constexpr qsizetype maxLineLength = 4096;
using textreach::followReach;
using textreach::neighbourhood;

// Every kind of line break that the clipboard or an input method brings is a paragraph's
// end, as in Qt's text cursor.
QString withLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : text) {
        if (c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xFDD0' || c == u'\xFDD1')
            c = lineBreak;
    }
    return text;
}

// The characters that end a word for Qt's text cursor besides blanks.
bool isWordSeparator(QChar c)
{
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

} // namespace

struct TMemo::Private : PaneView::Host
{
    explicit Private(TMemo &memo)
        : q(memo), m_engine(static_cast<TextEngine::Observer &>(memo)),
          m_control(m_engine, static_cast<TextControl::Field &>(memo), plainTextRules)
    {
    }

    int viewHeight() const override { return q.viewport()->height(); }
    void viewMoved() override { q.viewport()->update(); }

    TMemo &q;
    TextEngine m_engine;
    TextControl m_control;
    PaneView m_view{m_engine.text(), *this};
    WrappedLines &m_lines = m_view.lines();
    // Where a screen reader was last told the caret and the selection are.
    qsizetype m_toldPosition = 0;
    qsizetype m_toldAnchor = 0;
    qreal m_preferredX = -1;

    int m_cursorWidth = 1;
    CaretBlink m_caret;

    bool m_selecting = false;
    // After a double click the selection grows by words, after a triple click by
    // paragraphs.
    enum class Unit
    {
        Character,
        Word,
        Paragraph,
    } m_selectionUnit = Unit::Character;
    qsizetype m_unitStart = 0;
    qsizetype m_unitEnd = 0;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
    qreal m_wheelDelta = 0;

    // The X11 selection while it still refers to the text.
    QPointer<QMimeData> m_selectionData;

    // A press in the selection may begin to drag it.
    bool m_mightStartDrag = false;
    QPoint m_pressPoint;
    // What the pane's drags offer, and what a drag over it brings; where a drop would go
    // shows as the caret.
    PaneDragDrop m_dragDrop;
    // Near the view's edges a drag scrolls it, as in Qt's editor.
    DragScroll m_dragScroll;
};

void TMemo::forgetHistory()
{
    d->m_engine.clearHistory();
}

qsizetype TMemo::cursorPosition() const
{
    return d->m_engine.position();
}

qsizetype TMemo::anchor() const
{
    return d->m_engine.anchor();
}

bool TMemo::hasSelectedText() const
{
    return d->m_engine.hasSelection();
}

qsizetype TMemo::selectionStart() const
{
    return d->m_engine.selectionStart();
}

qsizetype TMemo::selectionEnd() const
{
    return d->m_engine.selectionEnd();
}

bool TMemo::isUndoAvailable() const
{
    return d->m_engine.isUndoAvailable();
}

bool TMemo::isRedoAvailable() const
{
    return d->m_engine.isRedoAvailable();
}

const TextStore &TMemo::store() const
{
    return d->m_engine.text();
}

void TMemo::setAnchor(qsizetype anchor)
{
    d->m_engine.setSelection(anchor, cursorPosition());
}

TMemo::TMemo(QWidget *parent) : TCustomEdit(parent), d(std::make_unique<Private>(*this))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    setFormat();
    accessibility::install();
}

TMemo::~TMemo()
{
    if (d->m_selectionData)
        static_cast<SelectionData *>(d->m_selectionData.data())->forget();
    d->m_dragDrop.forgetOffers();
}

void TMemo::setLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + lineBreak;
    setPlainText(text);
}

// As Qt's editors: a new content starts a new history.
void TMemo::Clear()
{
    d->m_engine.clear();
}

void TMemo::setPlainText(const QString &text)
{
    d->m_engine.setText(withLineBreaks(text));
}

void TMemo::setSelection(qsizetype anchor, qsizetype position)
{
    d->m_engine.setSelection(anchor, position);
    d->m_preferredX = -1;
    restartBlinking();
    updateView();
}

QString TMemo::selectedText() const
{
    return store().mid(selectionStart(), selectionEnd() - selectionStart());
}

void TMemo::selectAll()
{
    d->m_engine.selectAll();
    updateView();
    d->m_control.offerSelection();
}

void TMemo::setCursorWidth(int width)
{
    d->m_cursorWidth = width;
    viewport()->update();
}

// Counts the lines as laid out at the pane's width; an empty paragraph is one empty line.
TMemo::LineSpan TMemo::shownLine(int index)
{
    std::optional<Line> line = d->m_lines.lineAt(0);
    for (int i = 0; i < index && line; ++i)
        line = d->m_lines.next(*line);
    if (index < 0 || !line)
        throw std::out_of_range("Zeilenindex außerhalb des Bereichs");
    const qsizetype start = d->m_lines.start(*line);
    return {start, std::min(d->m_lines.end(*line) - start, maxLineLength)};
}

std::string TMemo::lineText(int index)
{
    const LineSpan line = shownLine(index);
    return codepage::fromUnicode(store().mid(line.position, line.length));
}

void TMemo::replaceLine(int index, std::string_view text)
{
    const LineSpan line = shownLine(index);
    if (const std::optional<TMemoLines::Change> change =
            TMemoLines::change(store().mid(line.position, line.length), text))
        replaceText(line.position + change->from, line.position + change->to, change->inserted,
                    Kind::Other);
}

void TMemo::takeOver(std::string &&text)
{
    if (text.empty())
        return;
    if (std::memchr(text.data(), '\r', text.size())) {
        replaceLine(0, text);
        return;
    }
    d->m_engine.takeOver(std::move(text));
}

void TMemo::replaceText(qsizetype from, qsizetype to, std::string_view text, Kind kind)
{
    // A carriage return ends a paragraph, as in Qt's text cursor.
    if (text.find('\r') != std::string_view::npos)
        d->m_engine.replace(from, to, QStringView(withLineBreaks(codepage::toUnicode(text))), kind);
    else
        d->m_engine.replace(from, to, text, kind);
}

// What refers to the text takes its own copy before the text changes.
void TMemo::aboutToChange(qsizetype, qsizetype)
{
    if (d->m_selectionData)
        static_cast<SelectionData *>(d->m_selectionData.data())->keep();
    d->m_selectionData = nullptr;
    d->m_dragDrop.keepOffers();
}

void TMemo::textReplaced(qsizetype position, qsizetype removed, qsizetype inserted)
{
    if (accessibility::listening()) {
        accessibility::textReplaced(
            this, position, removed,
            store().mid(position, std::min(inserted, accessibility::toldLength)));
    }
    d->m_view.textReplaced(position, removed, inserted);
    d->m_preferredX = -1;
    restartBlinking();
    updateView();
}

void TMemo::textReset(qsizetype removed, qsizetype inserted)
{
    d->m_view.textReset();
    d->m_preferredX = -1;
    if (accessibility::listening()) {
        if (removed > 0)
            accessibility::textReplaced(this, 0, removed, QStringView());
        if (inserted > 0)
            accessibility::textReplaced(this, 0, 0, store().mid(0, accessibility::toldLength));
    }
    updateView();
}

void TMemo::undo()
{
    if (!d->m_control.undo())
        return;
    ensureCaretVisible();
    tellCaret();
}

void TMemo::redo()
{
    if (!d->m_control.redo())
        return;
    ensureCaretVisible();
    tellCaret();
}

void TMemo::copy()
{
    d->m_control.copy();
}

void TMemo::cut()
{
    d->m_control.cut();
}

void TMemo::paste()
{
    if (d->m_control.paste())
        ensureCaretVisible();
}

// Every kind of line break is a paragraph's end.
QString TMemo::fitted(const QString &text) const
{
    return withLineBreaks(text);
}

// The clipboard takes its own copy in the pane's form; the X11 selection refers to the
// text until it changes.
QMimeData *TMemo::offered(qsizetype from, qsizetype to, QClipboard::Mode mode)
{
    if (mode == QClipboard::Clipboard)
        return new SelectionData(store().piece(from, to - from));
    auto *data = new SelectionData(store(), from, to);
    d->m_selectionData = data;
    return data;
}

void TMemo::replace(qsizetype from, qsizetype to, const QString &text)
{
    from = std::clamp<qsizetype>(from, 0, store().size());
    to = std::clamp<qsizetype>(to, from, store().size());
    if (from < to || !text.isEmpty())
        d->m_engine.replace(from, to, QStringView(withLineBreaks(text)), Kind::Other);
}

void TMemo::deleteSelection()
{
    d->m_control.removeSelection();
}

QMenu *TMemo::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    const auto add = [menu](const char *source, QKeySequence::StandardKey key, const char *name,
                            bool enabled) {
        QAction *action = addEditMenuItem(menu, "QWidgetTextControl", source, key, name, enabled);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    connect(add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable()), &QAction::triggered,
            this, &TMemo::undo);
    connect(add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable()), &QAction::triggered,
            this, &TMemo::redo);
    menu->addSeparator();
    connect(add("Cu&t", QKeySequence::Cut, "edit-cut", hasSelectedText()), &QAction::triggered,
            this, &TMemo::cut);
    connect(add("&Copy", QKeySequence::Copy, "edit-copy", hasSelectedText()), &QAction::triggered,
            this, &TMemo::copy);
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    connect(add("&Paste", QKeySequence::Paste, "edit-paste", clipboard && clipboard->hasText()),
            &QAction::triggered, this, &TMemo::paste);
    connect(add("Delete", QKeySequence::UnknownKey, "edit-delete", hasSelectedText()),
            &QAction::triggered, this, &TMemo::deleteSelection);
    menu->addSeparator();
    QAction *selectAllItem =
        add("Select All", QKeySequence::SelectAll, "edit-select-all", !store().isEmpty());
    // Qt's editor names this item apart from its icon.
    selectAllItem->setObjectName(QStringLiteral("select-all"));
    connect(selectAllItem, &QAction::triggered, this, &TMemo::selectAll);
    return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The plain text layout of Qt's editor, as its document gives it.
void TMemo::setFormat()
{
    const QTextDocument defaults;
    QTextOption option = defaults.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    d->m_view.setFormat(font(), option, defaults.documentMargin(), viewport()->width());
    viewport()->update();
}

// As Qt's editor draws its blocks: the selection and the caret by its paint context, the
// text in the palette's colour, nothing right of the margin.
void TMemo::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QRect clip = event->rect();
    clip.setRight(std::min(clip.right(), viewport()->width() - int(d->m_lines.margin())));
    painter.setClipRect(clip);
    painter.setPen(palette().text().color());

    QTextCharFormat selection;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selection.setBackground(palette().brush(group, QPalette::Highlight));
    selection.setForeground(palette().brush(group, QPalette::HighlightedText));

    const std::vector<PaneView::ShownLine> shown = d->m_view.shownLines();
    for (std::size_t first = 0; first < shown.size();) {
        std::size_t last = first;
        while (last + 1 < shown.size() &&
               shown[last + 1].line.paragraph == shown[first].line.paragraph)
            ++last;
        // From the line above the view, as Qt draws a whole paragraph: the selection of
        // that line reaches a pixel into the view.
        Line from = shown[first].line;
        qreal top = shown[first].top;
        if (first == 0 && from.index > 0) {
            const Line above{from.paragraph, from.index - 1};
            top -= d->m_lines.top(from) - d->m_lines.top(above);
            from = above;
        }
        const WrappedLines::Shown lines = d->m_lines.layOutShown(
            from, int(last - first + 1) + (from == shown[first].line ? 0 : 1), cursorPosition(),
            d->m_control.preedit().text, d->m_control.preedit().formats);
        const qsizetype length = lines.layout->text().size() - d->m_control.preedit().text.size();
        const QPointF origin(0, top);

        QList<QTextLayout::FormatRange> selections;
        if (hasSelectedText()) {
            const qsizetype from = std::max<qsizetype>(selectionStart() - lines.start, -1);
            const qsizetype to = std::min<qsizetype>(selectionEnd() - lines.start, length + 1);
            if (from < to && to > 0 && from <= length)
                selections.append({int(from), int(to - from), selection});
        }
        lines.layout->draw(&painter, origin, selections, clip);

        // While a drag is over the pane, the caret shows where a drop would go, steadily.
        const qsizetype dropPosition = d->m_dragDrop.position();
        const bool dropCaret = dropPosition >= 0;
        const qsizetype caret = (dropCaret ? dropPosition : cursorPosition()) - lines.start;
        if ((d->m_caret.isLit() || dropCaret) && caret >= 0 &&
            (caret < length || (caret == length && lines.toParagraphEnd))) {
            int at = int(caret);
            if (!d->m_control.preedit().text.isEmpty() && !dropCaret)
                at = lines.layout->preeditAreaPosition() + d->m_control.preedit().cursor;
            else if (!d->m_control.preedit().text.isEmpty() && dropPosition > cursorPosition())
                at += int(d->m_control.preedit().text.size());
            lines.layout->drawCursor(&painter, origin, at, d->m_cursorWidth);
        }
        first = last + 1;
    }
}

QRect TMemo::cursorRect() const
{
    return d->m_view.caretRect(cursorPosition(), d->m_cursorWidth);
}

// Of the lines in view only: the others have no place on the screen.
QRect TMemo::characterRect(qsizetype offset)
{
    if (offset < 0 || offset >= length())
        return QRect();
    const QString character = store().mid(offset, 1);
    const std::optional<PaneView::ShownLine> shown = d->m_view.shownLineAt(offset);
    if (!shown)
        return QRect();
    const QFontMetrics metrics(font());
    const qreal ascent = d->m_lines.layOutShown(shown->line, 1).layout->lineAt(0).ascent();
    const QRect rect(int(d->m_view.caretX(shown->line, offset)),
                     int(shown->top + ascent + metrics.descent() - metrics.height()),
                     metrics.horizontalAdvance(character), metrics.height());
    return rect.translated(viewport()->mapToGlobal(QPoint(0, 0)));
}

// Where a click puts the caret; nothing outside the pane.
qsizetype TMemo::offsetAt(QPoint point)
{
    const QPoint inside = viewport()->mapFromGlobal(point);
    if (!viewport()->rect().contains(inside))
        return -1;
    return d->m_view.positionAt(inside);
}

std::optional<std::pair<qsizetype, qsizetype>> TMemo::shownLineSpan(qsizetype position)
{
    const std::optional<Line> line = d->m_lines.lineAt(position, followReach);
    if (!line)
        return std::nullopt;
    return std::pair(d->m_lines.start(*line), lineEnd(*line));
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    TCustomEdit::resizeEvent(event);
    setFormat();
}

void TMemo::changeEvent(QEvent *event)
{
    TCustomEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        setFormat();
}

void TMemo::updateView()
{
    viewport()->update();
    updateMicroFocus();
    tellCaret();
}

// As Qt's plain text edit: every move of the caret, and every change of a selection.
void TMemo::tellCaret()
{
    const bool moved = cursorPosition() != d->m_toldPosition;
    const bool selectionChanged =
        (anchor() != cursorPosition() || d->m_toldAnchor != d->m_toldPosition) &&
        (moved || anchor() != d->m_toldAnchor);
    d->m_toldPosition = cursorPosition();
    d->m_toldAnchor = anchor();
    if ((!moved && !selectionChanged) || !accessibility::listening())
        return;
    if (moved)
        accessibility::cursorMoved(this, cursorPosition());
    if (selectionChanged)
        accessibility::selectionChanged(this, selectionStart(), selectionEnd(), cursorPosition());
}

void TMemo::restartBlinking()
{
    if (hasFocus())
        d->m_caret.restart(this, true);
    else
        d->m_caret.hide();
}

void TMemo::timerEvent(QTimerEvent *event)
{
    if (d->m_caret.blinked(event)) {
        const QRect caret = cursorRect();
        if (!caret.isEmpty())
            viewport()->update(caret.adjusted(-1, 0, 1, 0));
        return;
    }
    if (event->timerId() == d->m_tripleClick.timerId()) {
        d->m_tripleClick.stop();
        return;
    }
    if (const std::optional<int> lines = d->m_dragScroll.step(event, this, viewport()->rect())) {
        if (*lines != 0)
            d->m_view.scrollLines(*lines);
        return;
    }
    TCustomEdit::timerEvent(event);
}

void TMemo::focusInEvent(QFocusEvent *event)
{
    TCustomEdit::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent *event)
{
    TCustomEdit::focusOutEvent(event);
    d->m_caret.hide();
    viewport()->update();
}

void TMemo::moveCaret(qsizetype position, bool select)
{
    d->m_engine.setSelection(select ? anchor() : position, position);
    restartBlinking();
    updateView();
}

std::pair<qsizetype, qsizetype> TMemo::paragraphAround(qsizetype position) const
{
    return {store().paragraphStart(position, std::max<qsizetype>(position - neighbourhood, 0)),
            store().paragraphEnd(position, std::min(position + neighbourhood, store().size()))};
}

// After the paragraph's line break, where the next paragraph starts.
qsizetype TMemo::nextParagraph(qsizetype position) const
{
    return std::min(store().paragraphEnd(position) + 1, store().size());
}

// By grapheme clusters or to the next or previous word's start, as Qt's cursor moves;
// across a line break by one.
qsizetype TMemo::step(qsizetype position, int direction, QTextLayout::CursorMode mode)
{
    const auto [start, end] = paragraphAround(position);
    if (direction > 0 && position == end)
        return std::min(position + 1, store().size());
    if (direction < 0 && position == start)
        return std::max<qsizetype>(position - 1, 0);
    QTextLayout layout(store().mid(start, end - start), font());
    const int at = int(position - start);
    return start + (direction > 0 ? layout.nextCursorPosition(at, mode)
                                  : layout.previousCursorPosition(at, mode));
}

qsizetype TMemo::characterStep(qsizetype position, int direction)
{
    return step(position, direction, QTextLayout::SkipCharacters);
}

// The word under a position as a double click in Qt's editor selects it: from its start
// to its end, a run of separators being a word of its own.
std::pair<qsizetype, qsizetype> TMemo::wordAt(qsizetype position)
{
    const auto [start, end] = paragraphAround(position);
    const QString text = store().mid(start, end - start);
    QTextLayout layout(text, font());
    const int length = int(text.size());
    int at = int(position - start);

    int wordStart = at;
    const bool atEnd = at == length;
    if (at > 0 && !(atEnd && (text[at - 1].isSpace() || isWordSeparator(text[at - 1])))) {
        if (at < length)
            ++at;
        wordStart = layout.previousCursorPosition(at, QTextLayout::SkipWords);
    }
    int wordEnd = wordStart;
    if (wordEnd < length && isWordSeparator(text[wordEnd])) {
        ++wordEnd;
        while (wordEnd < length && isWordSeparator(text[wordEnd]))
            ++wordEnd;
    } else {
        while (wordEnd < length && !text[wordEnd].isSpace() && !isWordSeparator(text[wordEnd]))
            ++wordEnd;
    }
    return {start + wordStart, start + wordEnd};
}

// As Qt's editor grows a double-clicked word: over the position's word, when the mouse is
// over that word on its line, to the word's nearer end; the double-clicked word stays
// selected. Elsewhere the selection stays as it is.
void TMemo::extendByWords(qsizetype position, qreal x)
{
    const qsizetype clickedStart = d->m_unitStart;
    const qsizetype clickedEnd = d->m_unitEnd;
    if (position >= clickedStart && position <= clickedEnd) {
        setAnchor(clickedStart);
        moveCaret(clickedEnd, true);
        return;
    }
    const auto [start, end] = wordAt(position);
    const std::optional<Line> line = d->m_lines.lineAt(start, followReach);
    const std::optional<Line> endLine = d->m_lines.lineAt(end, followReach);
    if (start == end || !line || !endLine || d->m_lines.start(*line) != d->m_lines.start(*endLine))
        return;
    const qreal startX = d->m_view.caretX(*line, start);
    const qreal endX = d->m_view.caretX(*line, end);
    if (x < startX || x > endX)
        return;
    setAnchor(position < clickedEnd ? clickedEnd : clickedStart);
    moveCaret(x - startX < endX - x ? start : end, true);
}

// A wrapped line ends before the blank it wraps at, as in Qt's cursor.
qsizetype TMemo::lineEnd(Line line)
{
    const qsizetype start = d->m_lines.start(line);
    qsizetype end = d->m_lines.end(line);
    if (!d->m_lines.endsParagraph(line) && end > start && QChar(store().at(end - 1)).isSpace())
        --end;
    return end;
}

void TMemo::ensureCaretVisible()
{
    d->m_view.ensureVisible(cursorPosition());
}

void TMemo::pageStep(int direction, bool select)
{
    if (const std::optional<PaneView::PageStep> step =
            d->m_view.pageStep(cursorPosition(), direction, d->m_preferredX)) {
        moveCaret(step->position, select);
        d->m_preferredX = step->x;
    }
}

// A selection collapses to its edge with Left and Right, as in Qt's plain text edit.
bool TMemo::moveByKey(QKeyEvent *event)
{
    const CaretMove move = caretKey(event).move;
    const bool select = event->modifiers() & Qt::ShiftModifier;
    const qsizetype position = cursorPosition();

    std::optional<qsizetype> target = d->m_control.stepTarget({move, select}, true);
    switch (move) {
    case CaretMove::None:
        return false;
    case CaretMove::NextPage:
    case CaretMove::PreviousPage:
        pageStep(move == CaretMove::NextPage ? 1 : -1, select);
        return true;
    case CaretMove::NextLine:
    case CaretMove::PreviousLine: {
        const std::optional<Line> line = d->m_lines.lineAt(position, followReach);
        if (!line)
            return true;
        const qreal x = d->m_preferredX >= 0 ? d->m_preferredX : d->m_view.caretX(*line, position);
        const std::optional<Line> to = move == CaretMove::NextLine
                                           ? d->m_lines.next(*line, followReach)
                                           : d->m_lines.previous(*line, followReach);
        if (to)
            moveCaret(d->m_view.positionInLine(*to, x), select);
        d->m_preferredX = x;
        return true;
    }
    case CaretMove::StartOfDocument:
        target = 0;
        break;
    case CaretMove::EndOfDocument:
        target = store().size();
        break;
    case CaretMove::StartOfBlock:
        target = store().paragraphStart(position);
        break;
    case CaretMove::EndOfBlock:
        target = store().paragraphEnd(position);
        break;
    case CaretMove::StartOfLine:
    case CaretMove::EndOfLine: {
        const std::optional<Line> line = d->m_lines.lineAt(position, followReach);
        if (!line)
            return true;
        target = move == CaretMove::StartOfLine ? d->m_lines.start(*line) : lineEnd(*line);
        break;
    }
    default:
        // By a character or a word, the control's step.
        break;
    }
    moveCaret(*target, select);
    d->m_preferredX = -1;
    return true;
}

bool TMemo::event(QEvent *event)
{
    // The keys the field takes itself are no shortcuts of the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (editCommand(key) != EditCommand::None ||
            matchesAny(key, {QKeySequence::Delete, QKeySequence::Backspace}) ||
            d->m_control.typesText(key)) {
            event->accept();
            return true;
        }
    }
    return TCustomEdit::event(event);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    const auto done = [&] {
        event->accept();
        d->m_control.offerSelection();
        restartBlinking();
        ensureCaretVisible();
    };
    if (const EditCommand command = editCommand(event); command != EditCommand::None) {
        runEditCommand(*this, command);
        // Selecting all and copying leave the view and the caret's blink as they are.
        if (command == EditCommand::SelectAll || command == EditCommand::Copy)
            return event->accept();
        return done();
    }
    if (moveByKey(event))
        return done();

    if (const Deletion deletion = ::deletion(event); deletion != Deletion::None) {
        d->m_control.deleteBy(deletion);
        return done();
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        d->m_control.insert(QString(lineBreak), Kind::Other);
        return done();
    }
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        d->m_control.insert(QString(QChar::LineSeparator), Kind::Other);
        return done();
    }
    if (d->m_control.type(event))
        return done();
    event->ignore();
}

void TMemo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const qsizetype position = d->m_view.positionAt(event->position());
    d->m_pressPoint = event->position().toPoint();
    d->m_mightStartDrag = false;
    if (d->m_tripleClick.isActive() &&
        (event->position().toPoint() - d->m_tripleClickPoint).manhattanLength() <
            QApplication::startDragDistance()) {
        d->m_tripleClick.stop();
        d->m_selectionUnit = Private::Unit::Paragraph;
        d->m_unitStart = store().paragraphStart(position);
        d->m_unitEnd = nextParagraph(position);
        setAnchor(d->m_unitStart);
        moveCaret(d->m_unitEnd, true);
    } else if (!(event->modifiers() & Qt::ShiftModifier) && hasSelectedText() &&
               position >= selectionStart() && position <= selectionEnd()) {
        // As in Qt's editor, a press in the selection, its ends included, may begin to drag
        // it; the selection stays until the mouse moves far enough or is released.
        d->m_mightStartDrag = true;
        d->m_selecting = false;
        event->accept();
        return;
    } else {
        d->m_selectionUnit = Private::Unit::Character;
        moveCaret(position, event->modifiers() & Qt::ShiftModifier);
    }
    d->m_preferredX = -1;
    d->m_selecting = true;
    event->accept();
}

void TMemo::mouseMoveEvent(QMouseEvent *event)
{
    if (d->m_mightStartDrag && (event->buttons() & Qt::LeftButton)) {
        if ((event->position().toPoint() - d->m_pressPoint).manhattanLength() >
            QApplication::startDragDistance())
            startDrag();
        event->accept();
        return;
    }
    if (!d->m_selecting || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const qsizetype position = d->m_view.positionAt(event->position());
    switch (d->m_selectionUnit) {
    case Private::Unit::Character:
        moveCaret(position, true);
        break;
    case Private::Unit::Word:
        extendByWords(position, event->position().x());
        break;
    case Private::Unit::Paragraph: {
        if (position < d->m_unitStart) {
            setAnchor(d->m_unitEnd);
            moveCaret(store().paragraphStart(position), true);
        } else {
            setAnchor(d->m_unitStart);
            moveCaret(nextParagraph(position), true);
        }
        break;
    }
    }
    if (!viewport()->rect().contains(event->position().toPoint()))
        ensureCaretVisible();
    event->accept();
}

void TMemo::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        moveCaret(d->m_view.positionAt(event->position()), false);
        if (d->m_control.paste(QClipboard::Selection))
            ensureCaretVisible();
        event->accept();
        return;
    }
    // A press in the selection that dragged nothing places the caret where it lets go.
    if (event->button() == Qt::LeftButton && d->m_mightStartDrag) {
        d->m_mightStartDrag = false;
        moveCaret(d->m_view.positionAt(event->position()), false);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && d->m_selecting) {
        d->m_selecting = false;
        d->m_control.offerSelection();
        event->accept();
        return;
    }
    event->ignore();
}

void TMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // As in Qt's editor, the press that a double click stands for starts no drag of the
    // selection; moving on with the button held grows the selection by words.
    const auto [start, end] = wordAt(d->m_view.positionAt(event->position()));
    d->m_selectionUnit = Private::Unit::Word;
    d->m_unitStart = start;
    d->m_unitEnd = end;
    setAnchor(start);
    moveCaret(end, true);
    // Where it selected no word, as at the end of a line, the mouse selects nothing.
    d->m_selecting = start != end;
    d->m_mightStartDrag = false;
    d->m_tripleClickPoint = event->position().toPoint();
    d->m_tripleClick.start(QApplication::doubleClickInterval(), this);
    d->m_control.offerSelection();
    event->accept();
}

// By lines, as Qt's editor scrolls with its hidden scroll bar: never more than a page at
// a time. Unlike a read-only editor, it does not zoom.
void TMemo::wheelEvent(QWheelEvent *event)
{
    constexpr qreal notch = QWheelEvent::DefaultDeltasPerStep;
    d->m_wheelDelta += event->angleDelta().y() * QApplication::wheelScrollLines() / notch;
    int lines = int(d->m_wheelDelta);
    d->m_wheelDelta -= lines;
    const int page = d->m_view.wholeLines();
    // With Ctrl or Shift, by pages.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        lines = int(event->angleDelta().y() / notch * page);
        d->m_wheelDelta = 0;
    }
    if (std::abs(lines) > page) {
        lines = lines > 0 ? page : -page;
        d->m_wheelDelta = 0;
    }
    if (lines != 0)
        d->m_view.scrollLines(-lines);
    event->accept();
}

// As Qt's editor drags: the selection as it is held, converted only when a target asks,
// moved by default and copied with Ctrl. A move into another widget takes the text out
// here; a move within the pane has done so where it was dropped.
void TMemo::startDrag()
{
    SelectionData *data = d->m_dragDrop.offer(store(), selectionStart(), selectionEnd());
    const QPointer<QDrag> drag = new QDrag(viewport());
    drag->setMimeData(data);
    const QPointer<TMemo> self(this);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!self || !drag)
        return;
    if (action == Qt::MoveAction && drag->target() != viewport())
        PaneDragDrop::takeOut(d->m_engine);
}

void TMemo::forgetDrop()
{
    d->m_dragScroll.stop();
    setDropCaret(-1);
    d->m_dragDrop.forget();
}

void TMemo::setDropCaret(qsizetype position)
{
    if (d->m_dragDrop.setPosition(position))
        viewport()->update();
}

void TMemo::dragEnterEvent(QDragEnterEvent *event)
{
    forgetDrop();
    if (!d->m_dragDrop.accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TMemo::dragMoveEvent(QDragMoveEvent *event)
{
    d->m_dragScroll.moved(this, event->position().toPoint());
    if (!d->m_dragDrop.accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    setDropCaret(d->m_view.positionAt(event->position()));
    event->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent *event)
{
    forgetDrop();
    event->accept();
}

// At the point the drop is let go.
void TMemo::dropEvent(QDropEvent *event)
{
    const bool accepted = d->m_dragDrop.accepts(event->mimeData());
    const QString text = d->m_dragDrop.takeText();
    forgetDrop();
    if (!accepted) {
        event->ignore();
        return;
    }
    PaneDragDrop::drop(d->m_engine, d->m_control, event->mimeData(), text,
                       d->m_view.positionAt(event->position()),
                       event->dropAction() == Qt::MoveAction && event->source() == viewport());
    ensureCaretVisible();
    event->acceptProposedAction();
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    d->m_control.inputMethod(event);
    ensureCaretVisible();
    updateView();
    event->accept();
}

// Around the caret only: the paragraph may hold millions of characters.
QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return cursorPosition();
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        break;
    }
    const auto [from, to] = paragraphAround(cursorPosition());
    const QVariant told = d->m_control.inputMethodQuery(query, from, to);
    return told.isValid() ? told : TCustomEdit::inputMethodQuery(query);
}
