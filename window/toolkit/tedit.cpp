// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tedit.h"

#include "accessibility.h"
#include "codepage.h"
#include "editmenu.h"
#include "typedtext.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Qt's line edit keeps its text this far from the contents' left and right edges.
constexpr int horizontalMargin = 2;

// Up to this length the whole text is laid out, as Qt's line edit does, so that usual
// texts look exactly as there. A longer text is laid out only in a window around the
// caret: windowReach characters each side of it, moved on once the caret comes within
// windowMargin characters of the window's edge, and grown, up to maxWindowLength, where
// its characters are too narrow to fill the field. A field shows some 200 characters.
constexpr qsizetype wholeLayoutLength = 8'192;
constexpr qsizetype windowReach = 1'024;
// A fresh window spans 1,024 characters each side of the caret, so the caret can move 768 either
// way before the window is laid out anew around it.
constexpr qsizetype windowMargin = 256;
constexpr qsizetype maxWindowLength = 262'144;

// The field has one line, so a line break that a paste brings becomes one blank, as the
// composed line must not break and nothing pasted is lost; CR LF is one break.
QString oneLine(QStringView text)
{
    // "a", CR LF, "b", LF, LF, "c" becomes "a b  c": the pair gives one blank, the two single
    // breaks one each.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the CR of a pair, so that the LF after it gives the one blank. A CR on its own is
        // turned into a blank below.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        result += text[i] == u'\r' || text[i] == u'\n' ? QChar(u' ') : text[i];
    }
    return result;
}

// Every piece of text that comes in passes here, whether typed, pasted, dropped or set.
// The text already in the field holds no line break and only code page characters, so
// the piece alone decides.
QString fitting(const QString &text)
{
    if (codepage::firstUnrepresentable(text) < 0 && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    // Line breaks need their own step, because CR and LF have bytes in the code page and would
    // survive the round trip.
    return codepage::representable(oneLine(text));
}

// Entering a field by keyboard, or by the program, selects its whole text; a mouse click
// only places the caret, and coming back to a reactivated window keeps the selection.
bool selectsOnEntry(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

// Control characters would show as boxes; Qt's line edit shows them as blanks.
QString shownText(QStringView text)
{
    // Characters are exchanged one for one, so a position in the shown text is the same position
    // in the stored text.
    QString shown = text.toString();
    for (QChar &c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return shown;
}

// Qt does not tell its keyboard scheme, but the X11 scheme alone binds Ctrl+U to deleting
// the whole line. There Left and Right end a selection at its edge, and Ctrl+Shift+Insert
// pastes the X11 selection.
bool onX11KeyboardScheme()
{
    return !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
}

} // namespace

TEdit::TEdit(QWidget *parent) : TCustomEdit(parent)
{
    // Keeps the glyph data after endLayout(), since the caret's place, the clicks and the painting
    // all ask the same layout again and again.
    m_layout.setCacheEnabled(true);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    // Keys typed in quick succession may arrive as one event, so keyPressEvent inserts the event's
    // whole text rather than one character.
    setAttribute(Qt::WA_KeyCompression);
    setMouseTracking(true);
    setAcceptDrops(true);
    accessibility::install();
}

std::string TEdit::Text() const
{
    // fitting() has already replaced what the code page lacks, so the bytes stand for exactly the
    // text shown.
    return codepage::fromUnicode(text());
}

QString TEdit::selectedText() const
{
    if (!hasSelectedText())
        return QString();
    return store().mid(m_engine.selectionStart(), selectionLength());
}

void TEdit::setText(const QString &text)
{
    // An unfinished composition is ended first, so that it cannot arrive later and land in the new
    // text.
    commitPreedit();
    const QString fitted = fitting(text);
    // Setting the same text again sends no textChanged and keeps the layout, but it still clears
    // the undo history and moves the caret to the end.
    const bool changed = fitted != this->text();
    const bool hadSelection = hasSelectedText();
    if (changed)
        m_engine.setText(fitted);
    else
        m_engine.clearHistory();
    m_engine.setCaret(store().size());
    if (changed)
        textHasChanged(false);
    if (hadSelection)
        updateAfterSelectionChange();
    emitCursorPositionChanged();
}

// As with setText(), the program's change is no edit of the user's; unlike it, it can be
// undone.
void TEdit::clear()
{
    if (store().isEmpty())
        return;
    // With the whole text selected, edit() finds a selection to remove and so reports its change
    // as well.
    m_engine.setSelection(0, store().size());
    m_engine.separate();
    edit(0, store().size(), QString(), Kind::Other, false);
    m_engine.separate();
}

void TEdit::setCursorPosition(int position)
{
    // A position beyond the end is ignored, while a negative one counts as 0. In a text of 5
    // characters, 6 does nothing and -3 goes to the start.
    if (position <= store().size())
        moveCursor(std::max(0, position), false);
}

void TEdit::setSelection(int start, int length)
{
    commitPreedit();
    // A start outside the text leaves caret and selection as they are, although a composition has
    // already been committed by then.
    if (start < 0 || start > store().size())
        return;
    if (length == 0) {
        // A length of 0 only places the caret. selectionChanged is then sent only if a selection
        // has just been lost.
        const bool hadSelection = hasSelectedText();
        m_engine.setCaret(start);
        if (!hadSelection) {
            emitCursorPositionChanged();
            return;
        }
    } else {
        // The start is the anchor and the other end the caret, so a negative length puts the caret
        // in front. The sum is taken in qsizetype because two large int values could overflow. The
        // end is not limited here: keyPressEvent passes the whole text's length from the caret on,
        // 3 + 10 in a text of 10.
        m_engine.setSelection(start, qsizetype(start) + length);
    }
    m_engine.separate();
    updateAfterSelectionChange();
    emitCursorPositionChanged();
}

void TEdit::selectAll()
{
    // Moves the anchor to the start as well; the marked move then leaves the caret at the text's
    // end.
    m_engine.setCaret(0);
    moveCursor(store().size(), true);
}

void TEdit::deselect()
{
    if (!hasSelectedText())
        return;
    // The caret stays where it is, so only the selection is reported and no cursor signal is due.
    m_engine.setCaret(m_engine.position());
    updateAfterSelectionChange();
}

void TEdit::insert(const QString &text)
{
    if (hasSelectedText())
        m_engine.separate();
    // Without a selection, start and end are both the caret's position, and the text is inserted
    // there without replacing anything.
    edit(m_engine.selectionStart(), m_engine.selectionEnd(), text, Kind::Typing);
}

void TEdit::undo()
{
    commitPreedit();
    if (!m_engine.isUndoAvailable())
        return;
    m_engine.undo();
    m_engine.separate();
    // Undo counts as the user's edit: textEdited is sent, and leaving the field will report
    // editingFinished.
    textHasChanged(true);
    updateAfterSelectionChange();
}

void TEdit::redo()
{
    commitPreedit();
    if (!m_engine.isRedoAvailable())
        return;
    // Noted before the engine moves, since redo reports the selection only if there was one before
    // or is one after.
    const bool hadSelection = hasSelectedText();
    m_engine.redo();
    m_engine.separate();
    textHasChanged(true);
    if (hadSelection || hasSelectedText())
        updateAfterSelectionChange();
}

void TEdit::cut()
{
    if (hasSelectedText()) {
        // Copying has to come first, as del() takes away the selection that copy() reads.
        copy();
        del();
    }
}

void TEdit::copy() const
{
    copy(QClipboard::Clipboard);
}

void TEdit::copy(QClipboard::Mode mode) const
{
    // An empty selection leaves the clipboard's content alone instead of clearing it.
    const QString selected = selectedText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected, mode);
}

void TEdit::paste()
{
    paste(QClipboard::Clipboard);
}

void TEdit::paste(QClipboard::Mode mode)
{
    const QString clip = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard still goes on when something is selected: edit() then replaces the
    // selection with nothing.
    if (clip.isEmpty() && !hasSelectedText())
        return;
    m_engine.separate();
    edit(m_engine.selectionStart(), m_engine.selectionEnd(), clip, Kind::Other);
    m_engine.separate();
}

void TEdit::aboutToChange(qsizetype position, qsizetype removed)
{
    // The removed characters must be read here, while the store still has them; textReplaced
    // passes them on after the change. When nobody listens no text is copied.
    m_toldRemoval = accessibility::listening()
                        ? store().mid(position, std::min(removed, accessibility::toldLength))
                        : QString();
}

// Keeps the laid-out window in step with the text, and tells a screen reader.
void TEdit::textReplaced(qsizetype from, qsizetype removed, qsizetype inserted)
{
    // Positions from here on are those before the change, and delta is how far the text behind it
    // moves. With a window from 1000 to 3000, replacing 500 to 510 by 4 characters moves the
    // window to 994 to 2994 and keeps its layout. The same replacement at 1500 leaves the start,
    // puts the end at 2994 and asks for a new layout.
    const qsizetype to = from + removed;
    const qsizetype delta = inserted - removed;
    if (!m_windowKnown) {
        m_layoutValid = false;
    } else if (from >= m_windowStart && to <= m_windowEnd) {
        // Text inserted exactly at either edge of the window also counts as inside and widens it.
        m_windowEnd += delta;
        m_layoutValid = false;
    } else if (to <= m_windowStart) {
        // Only the window's place in the text moves; what it holds stays laid out.
        m_windowStart += delta;
        m_windowEnd += delta;
    } else if (from < m_windowEnd) {
        // The change reaches across an edge, so the old bounds no longer enclose a known piece of
        // text. The next ensureLayout chooses new ones around the caret. A change wholly behind
        // the window needs nothing.
        m_windowKnown = false;
        m_layoutValid = false;
    }
    // The first visible character is followed in the same way. From 1200 it goes to 1194 when 6
    // characters vanish before it, and to 1100 when the removal from 1100 to 1300 takes it away.
    if (m_viewStart >= to)
        m_viewStart += delta;
    else if (m_viewStart > from)
        m_viewStart = from;
    if (accessibility::listening())
        accessibility::textChanged(
            this, from, std::exchange(m_toldRemoval, QString()),
            store().mid(from, std::min(inserted, accessibility::toldLength)));
}

void TEdit::textReset(qsizetype removed, qsizetype inserted)
{
    // A new text is treated as one replacement from the start, so window, view and screen reader
    // need no second path.
    textReplaced(0, removed, inserted);
}

void TEdit::edit(qsizetype from, qsizetype to, const QString &incoming, Kind kind, bool edited)
{
    // Typing, pasting, deleting and the input method all change the text through here, which keeps
    // the fitting, the caret and the signals the same for each.
    commitPreedit();
    const QString inserted = fitting(incoming);
    // Nothing to remove and nothing to insert must not count as an edit, so neither the engine nor
    // the signals are touched.
    if (from == to && inserted.isEmpty())
        return;
    const bool hadSelection = hasSelectedText();
    m_engine.replace(from, to, inserted, kind);
    // The caret goes by the fitted text, not the incoming one: "a", CR LF, "b" comes in with 4
    // characters but moves the caret by 3.
    m_engine.setCaret(from + inserted.size());
    textHasChanged(edited);
    if (hadSelection)
        updateAfterSelectionChange();
}

void TEdit::removeSelection(Kind kind)
{
    if (hasSelectedText())
        edit(m_engine.selectionStart(), m_engine.selectionEnd(), QString(), kind);
}

void TEdit::textHasChanged(bool edited)
{
    // Taken once before the signals, so textEdited and textChanged carry the same text even if a
    // slot changes the field in between.
    const QString text = this->text();
    if (edited) {
        // Remembered until the focus leaves, when focusOutEvent turns it into editingFinished.
        m_edited = true;
        emit textEdited(text);
    }
    emit textChanged(text);
    emitCursorPositionChanged();
    updateMicroFocus();
    update();
}

void TEdit::emitCursorPositionChanged()
{
    // m_lastCursor is the position last reported. Callers may therefore call this after every
    // step; a caret that ended where it was sends nothing.
    if (m_engine.position() == m_lastCursor)
        return;
    // The new position is stored before the signal goes out, so a slot that comes back here does
    // not report the same move again.
    const qsizetype old = std::exchange(m_lastCursor, m_engine.position());
    update();
    updateMicroFocus();
    emit cursorPositionChanged(int(old), int(m_engine.position()));
    // With a selection, the selection's event tells the caret.
    if (!hasSelectedText() && accessibility::listening())
        accessibility::cursorMoved(this, m_engine.position());
}

void TEdit::updateAfterSelectionChange()
{
    // While text is being composed the caret's visibility is left alone; otherwise it depends on
    // the focus, or on the style when something is selected.
    if (m_preedit.text.isEmpty()) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        setCursorVisible(
            hasSelectedText()
                ? style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this) != 0
                : hasFocus());
    }
    update();
    updateMicroFocus();
    emit selectionChanged();
    if (accessibility::listening())
        accessibility::selectionChanged(this, selectionStart(), selectionEnd(), m_engine.position());
}

void TEdit::moveCursor(qsizetype position, bool mark)
{
    commitPreedit();
    position = std::clamp<qsizetype>(position, 0, store().size());
    if (position != m_engine.position())
        m_engine.separate();
    const bool hadSelection = hasSelectedText();
    // Without the mark, anchor and caret coincide, which ends any selection. With it the anchor
    // stays and the selection stretches or shrinks to the new position.
    m_engine.setSelection(mark ? m_engine.anchor() : position, position);
    if (mark || hadSelection)
        updateAfterSelectionChange();
    emitCursorPositionChanged();
}

void TEdit::cursorForward(bool mark, int steps)
{
    // The sign of steps gives the direction, so at most one of the two loops runs. The steps go by
    // the layout's cursor stops, which do not split a character made of several code units.
    qsizetype position = m_engine.position();
    for (; steps > 0; --steps)
        position = nextPosition(position, QTextLayout::SkipCharacters);
    for (; steps < 0; ++steps)
        position = previousPosition(position, QTextLayout::SkipCharacters);
    moveCursor(position, mark);
}

void TEdit::cursorWord(bool mark, bool forward)
{
    moveCursor(forward ? nextPosition(m_engine.position(), QTextLayout::SkipWords)
                       : previousPosition(m_engine.position(), QTextLayout::SkipWords),
               mark);
}

void TEdit::selectWordAt(qsizetype position)
{
    // One character further on, the step back finds the start of the clicked word even from its
    // first letter. In "foo bar" with position 4, stepping back from 5 gives 4, whereas from 4 it
    // would give 0.
    const qsizetype next = std::min(position + 1, store().size());
    const qsizetype start = previousPosition(next, QTextLayout::SkipWords);
    moveCursor(start, false);
    qsizetype end = nextPosition(start, QTextLayout::SkipWords);
    // The step to the next word takes in the blanks between, so they are cut off again: position 1
    // in "foo bar" first gives the end 4, then 3. The cut stops at the clicked position.
    while (end > position && QChar(store().at(end - 1)).isSpace())
        --end;
    moveCursor(end, true);
}

void TEdit::backspace()
{
    if (hasSelectedText()) {
        removeSelection(Kind::SelectionRemoval);
    } else if (m_engine.position() > 0) {
        // How far Backspace reaches is asked of the store, whereas del() goes by the layout's next
        // cursor stop.
        edit(store().backspaceFrom(m_engine.position()), m_engine.position(), QString(),
             Kind::Backspace);
    }
}

void TEdit::del()
{
    if (hasSelectedText())
        removeSelection(Kind::SelectionRemoval);
    else if (m_engine.position() < store().size())
        edit(m_engine.position(), nextPosition(m_engine.position(), QTextLayout::SkipCharacters), QString(),
             Kind::Delete);
}

void TEdit::deleteSelected()
{
    if (!hasSelectedText())
        return;
    QGuiApplication::inputMethod()->reset();
    removeSelection(Kind::Other);
    m_engine.separate();
}

void TEdit::commitPreedit()
{
    // This check also ends the recursion: inputMethodEvent empties the preedit before it calls
    // edit(), which comes back here.
    if (m_preedit.text.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    // A commit normally arrives as an input method event, which has emptied the preedit by now. If
    // none came, the composition is dropped below, so that no stale text stays in the layout.
    if (m_preedit.text.isEmpty())
        return;
    m_preedit.text.clear();
    m_preedit.cursor = 0;
    m_preedit.formats.clear();
    m_layoutValid = false;
    update();
}

// The keys the field handles itself, so that no shortcut of the window takes them.
bool TEdit::handleShortcutOverride(QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey ownKeys[] = {
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Redo,
        QKeySequence::Undo,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectAll,
        QKeySequence::SelectEndOfDocument,
    };
    for (QKeySequence::StandardKey key : ownKeys) {
        if (event->matches(key))
            return true;
    }
    // Beyond the list, only keys that type or edit are claimed, and only plain, shifted or from
    // the keypad, so that combinations with Ctrl or Alt can reach the window's shortcuts.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier &&
        modifiers != Qt::KeypadModifier)
        return false;
    // Qt numbers its non-printing keys from Key_Escape upwards, so a smaller code is a printable
    // character.
    if (event->key() < Qt::Key_Escape)
        return true;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool TEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut.
        if (handleShortcutOverride(static_cast<QKeyEvent *>(event)))
            event->accept();
        break;
    case QEvent::KeyRelease:
        restartBlinking();
        break;
    case QEvent::ContextMenu:
        // No menu opens during a composition, since its commands would work on a text that is not
        // settled yet.
        if (!m_preedit.text.isEmpty())
            return true;
        break;
    case QEvent::WindowActivate:
        // focusOutEvent keeps the selection when the window is deactivated. If the focus then
        // returns to another widget, this field gives its selection up. The timer of 0 waits until
        // the pending focus events are through, and having this as its context cancels it if the
        // field is destroyed.
        QTimer::singleShot(0, this, [this] {
            if (!hasFocus() && hasSelectedText())
                deselect();
        });
        break;
    case QEvent::Show:
        if (hasFocus()) {
            startCaret();
        }
        break;
    default:
        break;
    }
    return TCustomEdit::event(event);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        // Composed text must be in the field before the signals, since their slots are likely to
        // read it.
        QGuiApplication::inputMethod()->commit();
        emit returnPressed();
        emit editingFinished();
        // Left unaccepted, the key goes on to the parent, where a dialog's default button can
        // react to it.
        event->ignore();
        return;
    }

    // The platform's key bindings are tried first, then Backspace, and what is left may be typed
    // text. Order counts, because the first match wins.
    bool unknown = false;
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        const bool selectionPaste = onX11KeyboardScheme() &&
                                    event->modifiers() == (Qt::CTRL | Qt::SHIFT) &&
                                    event->key() == Qt::Key_Insert;
        paste(selectionPaste ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        // Selecting before copying puts the deleted rest of the line on the clipboard. At the end
        // of the text there is nothing to select beyond the caret.
        setSelection(int(m_engine.position()), int(store().size()));
        copy();
        del();
    } else if (event == QKeySequence::MoveToStartOfLine ||
               event == QKeySequence::MoveToStartOfBlock) {
        moveCursor(0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        moveCursor(store().size(), false);
    } else if (event == QKeySequence::SelectStartOfLine ||
               event == QKeySequence::SelectStartOfBlock) {
        moveCursor(0, true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        moveCursor(store().size(), true);
    } else if (event == QKeySequence::MoveToNextChar) {
        // On other schemes the caret steps on from where it stands, and the selection is simply
        // dropped.
        if (hasSelectedText() && onX11KeyboardScheme())
            moveCursor(m_engine.selectionEnd(), false);
        else
            cursorForward(false, 1);
    } else if (event == QKeySequence::SelectNextChar) {
        cursorForward(true, 1);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (hasSelectedText() && onX11KeyboardScheme())
            moveCursor(m_engine.selectionStart(), false);
        else
            cursorForward(false, -1);
    } else if (event == QKeySequence::SelectPreviousChar) {
        cursorForward(true, -1);
    } else if (event == QKeySequence::MoveToNextWord) {
        cursorWord(false, true);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        cursorWord(false, false);
    } else if (event == QKeySequence::SelectNextWord) {
        cursorWord(true, true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        cursorWord(true, false);
    } else if (event == QKeySequence::Delete) {
        del();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        // An existing selection is deleted in place of the word. The second check covers a caret
        // at the end, where no word could be selected.
        if (!hasSelectedText())
            cursorWord(true, true);
        if (hasSelectedText())
            del();
    } else if (event == QKeySequence::DeleteStartOfWord) {
        if (!hasSelectedText())
            cursorWord(true, false);
        if (hasSelectedText())
            del();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        // In an empty field the length is 0, so nothing gets selected and both copy() and del() do
        // nothing.
        setSelection(0, int(store().size()));
        copy();
        del();
    } else if (event->key() == Qt::Key_Backspace) {
        if (event->modifiers() & Qt::ControlModifier) {
            cursorWord(true, false);
            del();
        } else {
            backspace();
        }
    } else {
        unknown = true;
    }

    if (unknown) {
        // Keys that type nothing are left to the parent widget.
        if (!isTypedText(event)) {
            event->ignore();
            return;
        }
        insert(event->text());
    } else if (QGuiApplication::clipboard()->supportsSelection()) {
        // After a handled command the current selection becomes the X11 one. Without a selection
        // copy() does nothing, so the earlier X11 content stays.
        copy(QClipboard::Selection);
    }
    event->accept();
    restartBlinking();
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Worked out before the preedit is emptied, since it compares the old one with the new. An
    // event that brings no input, such as a mere caret move, must not delete the selection.
    const bool takesInput = !event->commitString().isEmpty() ||
                            event->preeditString() != m_preedit.text || event->replacementLength() > 0;
    // The preedit is shown, not part of the text, until the input method commits it.
    m_preedit.text.clear();
    if (takesInput && hasSelectedText()) {
        m_engine.separate();
        edit(m_engine.selectionStart(), m_engine.selectionEnd(), QString(), Kind::Typing);
    }
    // The replacement is given relative to the caret: with the caret at 10, a start of -3 and a
    // length of 3 replace 7 to 10. Both ends are kept within the text.
    const qsizetype from =
        std::clamp<qsizetype>(m_engine.position() + event->replacementStart(), 0, store().size());
    const qsizetype to =
        std::min<qsizetype>(from + std::max(0, event->replacementLength()), store().size());
    if (from != to || !event->commitString().isEmpty()) {
        edit(from, to, event->commitString(), Kind::Typing);
    }

    bool selectionChange = false;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        // The attribute's start is the anchor and start plus length the caret, so a negative
        // length selects backwards.
        const qsizetype position = qsizetype(attribute.start) + attribute.length;
        if (attribute.length) {
            m_engine.setSelection(attribute.start, position);
            selectionChange = true;
        } else {
            selectionChange = selectionChange || hasSelectedText();
            m_engine.setCaret(position);
        }
    }

    // The new composition is taken over only now, because edit() above would try to commit it if
    // it were already there.
    m_preedit.read(event);
    // The preedit is part of the laid-out line, so even a composition that leaves the text alone
    // needs a new layout.
    m_layoutValid = false;
    update();
    emitCursorPositionChanged();
    updateMicroFocus();
    if (selectionChange)
        updateAfterSelectionChange();
}

// An input method is told the whole of an ordinary text, as by Qt's line edit, but only the
// stretch around the caret of a long one, which it may ask for on every key.
QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const bool whole = store().size() <= wholeLayoutLength;
    // In a text of 100,000 characters with the caret at 20,000, the stretch runs from 15,904 to
    // 24,096.
    const qsizetype from = whole ? 0 : std::max<qsizetype>(m_engine.position() - wholeLayoutLength / 2, 0);
    const qsizetype to =
        whole ? store().size() : std::min(m_engine.position() + wholeLayoutLength / 2, store().size());
    // Positions are told relative to the stretch, to agree with the surrounding text: that caret
    // is told as 4,096. An anchor outside the stretch is told as its nearer edge.
    // ImAbsolutePosition alone counts from the start of the whole text.
    const auto told = [&](qsizetype position) {
        return QVariant(int(std::clamp(position, from, to) - from));
    };
    const qsizetype anchor = m_engine.anchor();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return QVariant(store().mid(from, m_engine.position() - from));
    case Qt::ImTextAfterCursor:
        return QVariant(store().mid(m_engine.position(), to - m_engine.position()));
    case Qt::ImAbsolutePosition:
        return QVariant(int(m_engine.position()));
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle:
        return rectAround(anchor);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return told(m_engine.position());
    case Qt::ImSurroundingText:
        return QVariant(store().mid(from, to - from));
    case Qt::ImCurrentSelection: {
        // Cut to the stretch as well, so a selected text of any size is not copied whole.
        const qsizetype start = std::clamp(m_engine.selectionStart(), from, to);
        return QVariant(store().mid(start, std::clamp(m_engine.selectionEnd(), from, to) - start));
    }
    case Qt::ImMaximumTextLength:
        return QVariant(std::numeric_limits<int>::max());
    case Qt::ImAnchorPosition:
        return told(anchor);
    default:
        return TCustomEdit::inputMethodQuery(query);
    }
}

// As Qt's line edit: the caret blinks with the focus, and shows over a selection only where
// the style wants it.
void TEdit::startCaret()
{
    setBlinking(true);
    QStyleOptionFrame option;
    initStyleOption(&option);
    if ((!hasSelectedText() && m_preedit.text.isEmpty()) ||
        style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this))
        setCursorVisible(true);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    startCaret();
    TCustomEdit::focusInEvent(event);
    // Done after the base class, and whatever was selected before: a part selected earlier grows
    // to the whole text here, as the check above acts only on an empty selection.
    if (selectsOnEntry(reason))
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // When only the window or a popup takes the focus, the selection is still needed on return, or
    // by the menu's commands.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    setCursorVisible(false);
    setBlinking(false);
    const QWidget *popup = QApplication::activePopupWidget();
    // The field's own context menu has the field as its parent and does not count as leaving. Any
    // other loss of focus reports editingFinished, once for all edits since the last report.
    if (reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) {
        if (std::exchange(m_edited, false))
            emit editingFinished();
    }
    TCustomEdit::focusOutEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Noted for every button, as mouseMoveEvent measures the vertical drag from here.
    m_mousePressPoint = point;
    // The right button keeps caret and selection, so that the context menu can act on them.
    if (event->button() == Qt::RightButton)
        return;
    // The timer runs from the double click on, so a third press in time and near the same spot
    // selects everything.
    if (m_tripleClickTimer.isActive() &&
        (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    moveCursor(positionAt(point.x()), event->modifiers() & Qt::ShiftModifier);
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is on, so moves without a pressed button arrive too and must not select.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Dragged far enough up or down, the selection reaches the line's start or end.
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    // A threshold of 0 or less turns this off. With 20 and a press at y 10, the end is selected
    // from y 31 on and the start from y -11.
    if (threshold > 0 && point.y() > m_mousePressPoint.y() + threshold)
        moveCursor(store().size(), true);
    else if (threshold > 0 && point.y() + threshold < m_mousePressPoint.y())
        moveCursor(0, true);
    else
        moveCursor(positionAt(point.x()), true);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (QGuiApplication::clipboard()->supportsSelection()) {
        if (event->button() == Qt::LeftButton) {
            copy(QClipboard::Selection);
        } else if (event->button() == Qt::MiddleButton) {
            // The press has already put the caret at the click. Dropping the selection makes
            // paste() insert there instead of replacing selected text.
            deselect();
            paste(QClipboard::Selection);
        }
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Ended before the click is turned into a position, since composed text takes up room in the
    // line.
    commitPreedit();
    selectWordAt(positionAt(point.x()));
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_tripleClickPoint = point;
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup() returns at once, so the menu outlives this function and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The items, their order, shortcuts and states as Qt's line edit has them, in the
// application's language.
QMenu *TEdit::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    connect(addEditMenuItem(menu, "QLineEdit", "&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable()),
            &QAction::triggered, this, &TEdit::undo);
    connect(addEditMenuItem(menu, "QLineEdit", "&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable()),
            &QAction::triggered, this, &TEdit::redo);
    menu->addSeparator();
    connect(addEditMenuItem(menu, "QLineEdit", "Cu&t", QKeySequence::Cut, "edit-cut", hasSelectedText()),
            &QAction::triggered, this, &TEdit::cut);
    connect(addEditMenuItem(menu, "QLineEdit", "&Copy", QKeySequence::Copy, "edit-copy", hasSelectedText()),
            &QAction::triggered, this, qOverload<>(&TEdit::copy));
    connect(addEditMenuItem(menu, "QLineEdit", "&Paste", QKeySequence::Paste, "edit-paste",
                        !QGuiApplication::clipboard()->text().isEmpty()),
            &QAction::triggered, this, qOverload<>(&TEdit::paste));
    connect(addEditMenuItem(menu, "QLineEdit", "Delete", QKeySequence::UnknownKey, "edit-delete",
                        !store().isEmpty() && hasSelectedText()),
            &QAction::triggered, this, &TEdit::deleteSelected);
    menu->addSeparator();
    // Select All is greyed out when it would change nothing, that is in an empty field or with
    // everything selected.
    const bool allSelected = m_engine.selectionStart() == 0 && m_engine.selectionEnd() == store().size();
    connect(addEditMenuItem(menu, "QLineEdit", "Select All", QKeySequence::SelectAll, "edit-select-all",
                        !store().isEmpty() && !allSelected),
            &QAction::triggered, this, &TEdit::selectAll);
    return menu;
}

void TEdit::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    // The caret follows the pointer to show where the text would land, which also ends a selection
    // in the field.
    moveCursor(positionAt(event->position().toPoint().x()), false);
    // Shown even though the field may not have the focus; leaving or dropping hides it again.
    m_cursorVisible = true;
    update();
}

void TEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    if (m_cursorVisible) {
        m_cursorVisible = false;
        update();
    }
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    // A null text means that the data holds none, which differs from an empty one.
    if (dropped.isNull()) {
        event->ignore();
        update();
        return;
    }
    // Sets the place and ends any selection, so insert() adds the dropped text there and replaces
    // nothing.
    moveCursor(positionAt(event->position().toPoint().x()), false);
    m_cursorVisible = false;
    event->acceptProposedAction();
    insert(dropped);
}

void TEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        // The layout holds the font it was made with, so all its measures are out of date.
        m_layoutValid = false;
        update();
        break;
    case QEvent::StyleChange:
        update();
        break;
    case QEvent::ActivationChange:
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive))
            update();
        break;
    default:
        break;
    }
    TCustomEdit::changeEvent(event);
}

void TEdit::timerEvent(QTimerEvent *event)
{
    // The field has two kinds of timer, the caret's and the triple click's; the rest belongs to
    // the base class.
    if (m_caret.blinked(event)) {
        update(cursorRect());
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    } else {
        TCustomEdit::timerEvent(event);
    }
}

void TEdit::setCursorVisible(bool visible)
{
    if (m_cursorVisible == visible)
        return;
    // This says whether a caret is wanted at all, while m_caret says whether it is lit in the
    // current phase of blinking. paintEvent needs both.
    m_cursorVisible = visible;
    update(cursorRect());
}

void TEdit::setBlinking(bool enabled)
{
    if (m_blinkEnabled == enabled)
        return;
    m_blinkEnabled = enabled;
    restartBlinking();
}

// Every key relights the caret and starts its blink anew, at the platform's rate.
void TEdit::restartBlinking()
{
    m_caret.restart(this, m_blinkEnabled);
    update(cursorRect());
}

// Sizes, caret rectangles and painting all start from this one option, so that the style gives
// them the same frame.
void TEdit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect TEdit::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QSize TEdit::sizeHint() const
{
    // The style may still change the font up to this point, so it has to be applied before
    // measuring.
    ensurePolished();
    const QFontMetrics metrics(font());
    constexpr int smallestTextHeight = 14;
    constexpr int verticalMargin = 1;
    constexpr int widthInLetters = 17;
    // A font 12 pixels high counts as 14 and gives 16. With an "x" 7 wide the width is 7 * 17 + 4
    // = 123. The style then adds its frame to both.
    const int height = std::max(metrics.height(), smallestTextHeight) + 2 * verticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * widthInLetters + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TEdit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    constexpr int verticalMargin = 1;
    const int height = metrics.height() + std::max(2 * verticalMargin, metrics.leading());
    const int width = metrics.maxWidth() + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

void TEdit::layOutWindow(qsizetype start, qsizetype end) const
{
    // What is shown stays in place where the new window holds the old one's beginning,
    // or the old window holds the new one's.
    const bool known = m_windowKnown;
    std::optional<int> shift;
    // m_hscroll counts from the window's first character, so a later start must be taken off it.
    // If the new start lies 4,200 pixels into the old layout, a scroll of 5,000 becomes 800. This
    // has to be measured before the old layout is replaced, and only while that layout is valid.
    if (known && m_layoutValid && start > m_windowStart && start <= m_windowEnd)
        shift = -qRound(m_layout.lineAt(0).cursorToX(int(start - m_windowStart)));
    const qsizetype oldStart = m_windowStart;

    m_windowStart = start;
    m_windowEnd = end;
    m_layout.setFont(font());
    m_layout.setText(shownText(store().mid(start, end - start)));
    QTextOption option = m_layout.textOption();
    option.setTextDirection(layoutDirection());
    // Blanks at the end have to count in the line's width, or the caret behind them would not be
    // scrolled into view properly.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    const int preeditAt = int(m_engine.position() - start);
    // Composed text is laid in at the caret without entering the store; -1 means that there is
    // none.
    m_layout.setPreeditArea(m_preedit.text.isEmpty() ? -1 : preeditAt, m_preedit.text);
    // The formats count from the start of the composed text, while the layout wants them from the
    // start of the window.
    QList<QTextLayout::FormatRange> formats = m_preedit.formats;
    for (QTextLayout::FormatRange &range : formats)
        range.start += preeditAt;
    m_layout.setFormats(formats);
    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    m_ascent = qRound(line.ascent());
    // The height belonged to the old window; paintEvent measures it again when it needs it.
    m_textHeight.reset();
    m_windowKnown = true;
    m_layoutValid = true;

    // The opposite case: the old beginning now lies inside the new window, so its distance is
    // added to the scroll. With the same start the distance is 0 and the view stays.
    if (known && start <= oldStart && oldStart <= end)
        shift = qRound(line.cursorToX(int(oldStart - start)));
    if (shift) {
        m_hscroll += *shift;
    } else {
        // A jump away from what was shown: the caret comes in at the edge it leaves by.
        const int caret = qRound(line.cursorToX(layoutCursor()));
        const int width = contentsArea().width() - 2 * horizontalMargin;
        // Without a known window, m_viewStart tells where the view last was. For a caret at 900
        // and a width of 200, moving forward gives a scroll of 701, which shows the caret on the
        // last pixel, 199. Moving backward gives 900, which shows it at the left edge.
        const bool forward = m_engine.position() >= (known ? oldStart : m_viewStart);
        m_hscroll = forward ? caret - width + 1 : caret;
    }
    // As in Qt's line edit, the view never starts before the text.
    if (start == 0)
        m_hscroll = std::max(0, m_hscroll);
}

void TEdit::ensureLayout() const
{
    const qsizetype length = store().size();
    if (length <= wholeLayoutLength) {
        if (!m_layoutValid || m_windowStart != 0 || m_windowEnd != length)
            layOutWindow(0, length);
        return;
    }
    const bool known = m_windowKnown;
    // A stale window is first laid out again over the same range, because layOutWindow needs a
    // valid old layout to keep the view in place if the window then moves.
    if (known && !m_layoutValid)
        layOutWindow(m_windowStart, m_windowEnd);
    // The margin to an edge is only needed where more text follows; at the start or end of the
    // text the caret may go right up to it.
    const bool caretInside = known &&
                             (m_windowStart == 0 || m_engine.position() >= m_windowStart + windowMargin) &&
                             (m_windowEnd == length || m_engine.position() <= m_windowEnd - windowMargin);
    // A large paste within the window widens it by its whole length, so its size is checked here
    // too.
    if (caretInside && m_windowEnd - m_windowStart <= maxWindowLength)
        return;
    layOutWindow(std::max<qsizetype>(0, m_engine.position() - windowReach),
                 std::min(length, m_engine.position() + windowReach));
}

// Qt's line edit's rule, on the laid-out window: the caret stays in view, a text that
// fits starts at the left, and a text's end does not leave room on the right.
void TEdit::scrollToCaret(int lineWidth)
{
    const qsizetype length = store().size();
    for (;;) {
        const QTextLine line = m_layout.lineAt(0);
        const int caret = qRound(line.cursorToX(layoutCursor()));
        // One pixel more than the text, which leaves room for the caret behind the last character.
        const int widthUsed = qRound(line.naturalTextWidth()) + 1;
        const bool whole = m_windowStart == 0 && m_windowEnd == length;
        // The first condition that holds decides. With a width of 200 and a scroll of 100, a caret
        // at 500 gives 301 and shows on the last pixel, while a caret at 50 gives 50 and shows at
        // the left edge.
        if (whole && widthUsed <= lineWidth)
            m_hscroll = 0;
        else if (caret - m_hscroll >= lineWidth)
            m_hscroll = caret - lineWidth + 1;
        else if (caret - m_hscroll < 0 && m_hscroll < widthUsed)
            m_hscroll = caret;
        else if (m_windowEnd == length && widthUsed - m_hscroll < lineWidth)
            m_hscroll = widthUsed - lineWidth + 1;
        else if (m_windowStart == 0)
            m_hscroll = std::max(0, m_hscroll);

        // The field shows room before or behind the window although the text goes on there, so the
        // window is too narrow for it.
        const bool shortLeft = m_windowStart > 0 && m_hscroll < 0;
        const bool shortRight = m_windowEnd < length && m_hscroll + lineWidth > widthUsed;
        const qsizetype size = m_windowEnd - m_windowStart;
        if ((!shortLeft && !shortRight) || size >= maxWindowLength)
            break;
        // Each short side grows by the present size, 2,048 characters becoming 4,096 for one side.
        // layOutWindow keeps the view in place and the rule is applied anew, until the field is
        // filled, the text ends or the limit is reached.
        layOutWindow(shortLeft ? std::max<qsizetype>(0, m_windowStart - size) : m_windowStart,
                     shortRight ? std::min(length, m_windowEnd + size) : m_windowEnd);
    }
    // Kept for the next jump, when layOutWindow may have no window left to compare the caret with.
    m_viewStart = textPosition(m_layout.lineAt(0).xToCursor(m_hscroll));
}

qsizetype TEdit::windowPosition(qsizetype position) const
{
    // A position outside the window becomes its nearer edge, so the layout is never asked for a
    // character it does not hold.
    return std::clamp(position, m_windowStart, m_windowEnd) - m_windowStart;
}

qsizetype TEdit::textPosition(int windowPosition) const
{
    return std::clamp<qsizetype>(m_windowStart + windowPosition, 0, store().size());
}

qsizetype TEdit::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    // Must come first, as it may move the window that both conversions in the next line count
    // from. A step ends at the window's edge at the latest.
    ensureLayout();
    return textPosition(m_layout.nextCursorPosition(int(windowPosition(position)), mode));
}

qsizetype TEdit::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    ensureLayout();
    return textPosition(m_layout.previousCursorPosition(int(windowPosition(position)), mode));
}

int TEdit::textOriginX() const
{
    // Where the window's first character lies in the widget, often far left of it: contents at 3
    // and a scroll of 701 give 3 - 701 + 2 = -696.
    return contentsArea().x() - m_hscroll + horizontalMargin;
}

qsizetype TEdit::positionAt(int x, QTextLine::CursorPosition betweenOrOn) const
{
    ensureLayout();
    return textPosition(m_layout.lineAt(0).xToCursor(x - textOriginX(), betweenOrOn));
}

int TEdit::layoutCursor() const
{
    // The layout counts composed characters as positions of its own: a caret at 5 with the
    // composition's cursor at 2 is at 7.
    return int(windowPosition(m_engine.position())) + std::max(0, m_preedit.cursor);
}

// The caret's rectangle with room for its anti-aliased edges, as Qt's line edit takes it.
QRect TEdit::rectAround(qsizetype position) const
{
    ensureLayout();
    const QTextLine line = m_layout.lineAt(0);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    // The composition's cursor counts only for the caret's own position; the anchor's rectangle is
    // asked for through here too.
    const int x = qRound(line.cursorToX(int(windowPosition(position)) +
                                        (position == m_engine.position() ? std::max(0, m_preedit.cursor) : 0)));
    constexpr int before = 5;
    constexpr int beside = 9;
    // A caret 1 pixel wide gives a rectangle 10 wide that begins 5 to its left. The vertical place
    // is the one that paintEvent last worked out.
    return QRect(x - before, 0, cursorWidth + beside, qRound(line.height()) + 1)
        .translated(textOriginX(), m_vscroll);
}

// Only the laid-out part of a long text has places; the rest lies far out of view.
QRect TEdit::characterRect(qsizetype offset)
{
    ensureLayout();
    if (offset < m_windowStart || offset >= m_windowEnd)
        return QRect();
    const QString character = store().mid(offset, 1);
    const QFontMetrics metrics(font());
    const int x = int(m_layout.lineAt(0).cursorToX(int(windowPosition(offset)))) + textOriginX();
    const QRect rect(x, m_vscroll, metrics.horizontalAdvance(character), metrics.height());
    // The result is in screen coordinates, and offsetAt takes its point in the same ones.
    return rect.translated(mapToGlobal(QPoint(0, 0)));
}

qsizetype TEdit::offsetAt(QPoint point)
{
    return positionAt(mapFromGlobal(point).x());
}

QRect TEdit::cursorRect() const
{
    return rectAround(m_engine.position());
}

void TEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // Drawn before the clip is set, because the frame lies outside the contents.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);

    // Centred by the font's height or, where glyphs reach further, by the text's, with
    // the extra pixel of an odd remainder below.
    ensureLayout();
    const QFontMetrics metrics = fontMetrics();
    // Measuring the whole window is costly, so it is done once for each layout and not at every
    // blink of the caret.
    if (!m_textHeight) {
        const QString laidOut = store().mid(m_windowStart, m_windowEnd - m_windowStart);
        m_textHeight = metrics.boundingRect(laidOut + m_preedit.text).height();
    }
    const int textHeight = std::max(*m_textHeight, metrics.height());
    m_vscroll = contents.y() + (contents.height() - textHeight + 1) / 2;
    const QRect lineRect(contents.x() + horizontalMargin, m_vscroll,
                         contents.width() - 2 * horizontalMargin, textHeight);
    // Comes after the height has been read, since it may lay out a wider window and so reset
    // m_textHeight, and before topLeft, which needs the final scroll.
    scrollToCaret(lineRect.width());
    // A taller glyph from another font raises the line's ascent. Moving the line up by the
    // difference, 4 pixels for 16 against 12, keeps the baseline where the field's own font has
    // it.
    const QPoint topLeft = lineRect.topLeft() - QPoint(m_hscroll, m_ascent - metrics.ascent());

    const QPalette colours = palette();
    painter.setPen(colours.text().color());
    QList<QTextLayout::FormatRange> selections;
    // A selection wholly outside the window is left out, and a partial one is cut to it: with a
    // window from 1000 to 3000, a selection from 500 to 1200 is drawn from 0 with a length of 200.
    if (hasSelectedText() && m_engine.selectionEnd() > m_windowStart && m_engine.selectionStart() < m_windowEnd) {
        QTextLayout::FormatRange selection;
        selection.start = int(windowPosition(m_engine.selectionStart()));
        selection.length = int(windowPosition(m_engine.selectionEnd())) - selection.start;
        selection.format.setBackground(colours.brush(QPalette::Highlight));
        selection.format.setForeground(colours.brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    m_layout.draw(&painter, topLeft, selections, contents);
    // Drawn last, over the text and the selection, and not at all while the input method wants its
    // caret hidden.
    if (m_cursorVisible && m_caret.isLit() && !m_preedit.caretHidden)
        m_layout.drawCursor(&painter, topLeft, layoutCursor(),
                            style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}
