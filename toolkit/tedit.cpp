// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/tedit.h"

#include "codepage/codepage.h"
#include "toolkit/accessibility.h"
#include "toolkit/editkeys.h"
#include "toolkit/editmenu.h"
#include "toolkit/linewindow.h"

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

// The field has one line, so a line break that a paste brings becomes one blank, as the
// composed line must not break and nothing pasted is lost; CR LF is one break.
QString oneLine(QStringView text)
{
    // Each break gives one character and the rest is copied, so the result is never longer than
    // the input and the reservation suffices: "a", CR LF, LF, "b" becomes "a", two blanks, "b".
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps from the CR onto its LF, so that the line below adds one blank for the pair. The
        // bound keeps a CR at the very end from reading past the text; it becomes a blank by
        // itself.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        result += text[i] == u'\r' || text[i] == u'\n' ? QChar(u' ') : text[i];
    }
    return result;
}

// Entering a field by keyboard, or by the program, selects its whole text; a mouse click
// only places the caret, and coming back to a reactivated window keeps the selection.
bool selectsOnEntry(Qt::FocusReason reason)
{
    // What remains is Tab, Backtab, a shortcut and the reason setFocus() gives by default. Coming
    // back from a popup is left out, so that the field's own context menu does not alter the
    // selection it was opened for.
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

// Qt does not tell its keyboard scheme, but the X11 scheme alone binds Ctrl+U to deleting
// the whole line. There Left and Right end a selection at its edge, and Ctrl+Shift+Insert
// pastes the X11 selection.
bool onX11KeyboardScheme()
{
    return !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
}

} // namespace

// The field's state, which also answers the questions of its LineWindow. The window asks for text,
// caret, composition, font and width through these overrides instead of being handed them, so a
// change of font or composition has to be followed by invalidate().
struct TEdit::Private : LineWindow::Source
{
    // The engine and the control each get the field as the interface they report to. m_engine must
    // stay declared before m_control, as members are built in that order and the control is given
    // the engine.
    explicit Private(TEdit &edit)
        : q(edit), m_engine(static_cast<TextEngine::Observer &>(edit), TextStore::Form::Utf16),
          m_control(m_engine, static_cast<TextControl::Field &>(edit), lineEditRules)
    {
    }

    const TextStore &text() const override { return m_engine.text(); }
    qsizetype caret() const override { return m_engine.position(); }
    const Preedit &preedit() const override { return m_control.preedit(); }
    QFont font() const override { return q.font(); }
    Qt::LayoutDirection direction() const override { return q.layoutDirection(); }
    // The width left for text after the margin on both sides: contents 100 pixels wide leave 96.
    // paintEvent() takes the same margins off, and the two must agree for scrolling to fit what is
    // drawn.
    int lineWidth() const override { return q.contentsArea().width() - 2 * horizontalMargin; }

    TEdit &q;

    TextEngine m_engine;
    TextControl m_control;
    // The caret position last told by cursorPositionChanged(). Only emitCursorPositionChanged()
    // changes it, which is how that method knows whether there is anything to tell.
    qsizetype m_lastCursor = 0;
    // What an edit removes, taken for a screen reader before it goes.
    QString m_toldRemoval;
    // Holds two callables, either of which may be empty: firstMisfit gives a negative number for a
    // text that fits, and fitted turns a text into one that does. Test each before calling it.
    CharacterRule m_rule;

    LineWindow m_window{*this};
    // The y of the line's top in the widget. paintEvent() works it out and rectAround() and
    // characterRect() read it, so they answer for the last painting and get 0 before the first.
    int m_vscroll = 0;

    // Whether the caret is to be shown at all. It appears only while m_caret is also in its lit
    // phase and the composition does not hide it.
    bool m_cursorVisible = false;
    bool m_blinkEnabled = false;
    CaretBlink m_caret;
    // Runs for one double-click interval after a double click. A press near m_tripleClickPoint
    // during that time counts as the third click and selects the whole line.
    QBasicTimer m_tripleClickTimer;
    QPoint m_tripleClickPoint;
    QPoint m_mousePressPoint;
    // Set by the user's edits but not by the program's, and cleared when the loss of focus emits
    // editingFinished(). Leaving a field the user has not altered therefore emits nothing.
    bool m_edited = false;
};

bool TEdit::hasSelectedText() const
{
    return d->m_engine.hasSelection();
}

// -1 stands for no selection, as 0 is a valid start. Test hasSelectedText() before using this or
// selectionEnd() as a position.
int TEdit::selectionStart() const
{
    return hasSelectedText() ? int(d->m_engine.selectionStart()) : -1;
}

int TEdit::selectionEnd() const
{
    return hasSelectedText() ? int(d->m_engine.selectionEnd()) : -1;
}

int TEdit::selectionLength() const
{
    return int(d->m_engine.selectionEnd() - d->m_engine.selectionStart());
}

int TEdit::cursorPosition() const
{
    return int(d->m_engine.position());
}

bool TEdit::isUndoAvailable() const
{
    return d->m_engine.isUndoAvailable();
}

bool TEdit::isRedoAvailable() const
{
    return d->m_engine.isRedoAvailable();
}

const TextStore &TEdit::store() const
{
    return d->m_engine.text();
}

// The base constructor sets colours and focus policy before d exists. That works because virtual
// calls made from it do not reach the handlers of TEdit, which use d.
TEdit::TEdit(QWidget *parent) : TCustomEdit(parent), d(std::make_unique<Private>(*this))
{
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_KeyCompression);
    // Moves now arrive with no button held as well, which is why mouseMoveEvent() checks for the
    // left button first.
    setMouseTracking(true);
    setAcceptDrops(true);
    accessibility::install();
}

// Defaulted here and not in the class, because the owning pointer can delete Private only where
// that type is complete.
TEdit::~TEdit() = default;

// Only text that comes in later is held to the rule; the present text is not fitted again. As
// fitted() counts on the present text following the rule, set it while the field is empty or holds
// text that already fits.
void TEdit::setCharacterRule(CharacterRule rule)
{
    d->m_rule = rule;
}

// Every piece of text that comes in passes here, whether typed, pasted, dropped or set.
// The text already in the field holds no line break and follows the rule, so the piece
// alone decides.
QString TEdit::fitted(const QString &text) const
{
    // Most text passes unaltered through the early return. Otherwise the breaks become blanks
    // first, so that the rule's fitted callable sees the single line that will really be stored;
    // without that callable only the breaks are replaced.
    const bool misfits = d->m_rule.firstMisfit && d->m_rule.firstMisfit(text) >= 0;
    if (!misfits && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    const QString line = oneLine(text);
    return d->m_rule.fitted ? d->m_rule.fitted(line) : line;
}

std::string TEdit::Text() const
{
    return codepage::fromUnicode(text());
}

QString TEdit::selectedText() const
{
    if (!hasSelectedText())
        return QString();
    return store().mid(d->m_engine.selectionStart(), selectionLength());
}

void TEdit::setText(const QString &text)
{
    // A composition still open is finished against the old text. Left open, it could be committed
    // later into the text that is set here.
    commitPreedit();
    const QString fitted = this->fitted(text);
    const bool changed = fitted != this->text();
    const bool hadSelection = hasSelectedText();
    // Setting the same text again emits no textChanged(), yet it still empties the undo history
    // and puts the caret at the end, so the field is left the same way in both cases.
    if (changed)
        d->m_engine.setText(fitted);
    else
        d->m_engine.clearHistory();
    d->m_engine.setCaret(store().size());
    if (changed)
        textHasChanged(false);
    if (hadSelection)
        updateAfterSelectionChange();
    // After a change textHasChanged() has told the caret already and this call finds nothing new.
    // It is needed where the text stayed the same and only the caret went to the end.
    emitCursorPositionChanged();
}

// As with setText(), the program's change is no edit of the user's; unlike it, it can be
// undone.
void TEdit::clear()
{
    if (store().isEmpty())
        return;
    // The removal stands between two separate() calls, so that undo keeps it apart from the typing
    // before and after it. An empty field returns above and leaves the history alone.
    d->m_engine.setSelection(0, store().size());
    d->m_engine.separate();
    d->m_control.edit(0, store().size(), QString(), Kind::Other, false);
    d->m_engine.separate();
}

// In a text of 5 characters, 5 is the place after the last one and is valid, -3 goes to 0, and 7
// is ignored without moving the caret.
void TEdit::setCursorPosition(int position)
{
    if (position <= store().size())
        moveCaret(std::max(0, position), false);
}

void TEdit::setSelection(int start, int length)
{
    // Comes before the range check, because committing a composition can change the text and with
    // it the size that start is compared with.
    commitPreedit();
    if (start < 0 || start > store().size())
        return;
    if (length == 0) {
        // A length of 0 only places the caret. If nothing was selected, just the caret is told; if
        // a selection goes away with it, control falls through to the common end, which tells
        // both.
        const bool hadSelection = hasSelectedText();
        d->m_engine.setCaret(start);
        if (!hadSelection) {
            emitCursorPositionChanged();
            return;
        }
    } else {
        // start becomes the anchor and the other end the caret, so start 5 with length -2 selects
        // backwards and leaves the caret at 3. The sum is made in qsizetype, so two large int
        // values do not overflow.
        d->m_engine.setSelection(start, qsizetype(start) + length);
    }
    d->m_engine.separate();
    updateAfterSelectionChange();
    emitCursorPositionChanged();
}

void TEdit::selectAll()
{
    // Puts the anchor at 0 without a signal; moveCaret() then stretches the selection to the end
    // and does the telling. A caret that was already at the end thus emits no
    // cursorPositionChanged().
    d->m_engine.setCaret(0);
    moveCaret(store().size(), true);
}

void TEdit::deselect()
{
    if (!hasSelectedText())
        return;
    // Collapses the selection onto the caret. The caret itself stays where it is, so only the
    // change of selection is told.
    d->m_engine.setCaret(d->m_engine.position());
    updateAfterSelectionChange();
}

// This and the editing commands below go to the control, which works on the engine. The field
// learns of the result through aboutToChange(), textReplaced() and changed(), and it is there that
// signals and repainting are looked after.
void TEdit::insert(const QString &text)
{
    d->m_control.insert(text);
}

void TEdit::undo()
{
    d->m_control.undo();
}

void TEdit::redo()
{
    d->m_control.redo();
}

void TEdit::cut()
{
    d->m_control.cut();
}

void TEdit::copy() const
{
    d->m_control.copy();
}

void TEdit::paste()
{
    d->m_control.paste();
}

// The new object has no parent, so it passes to the caller. The clipboard and the X11 selection
// are given the same plain text, hence the mode is not looked at.
QMimeData *TEdit::offered(qsizetype from, qsizetype to, QClipboard::Mode)
{
    auto *data = new QMimeData;
    data->setText(store().mid(from, to - from));
    return data;
}

void TEdit::aboutToChange(qsizetype position, qsizetype removed)
{
    // The removed text can be read only now, before the engine drops it; textReplaced() takes it
    // from here. It is cut to toldLength, so deleting a huge text copies little, and emptied when
    // nobody listens, so no old text is told later.
    d->m_toldRemoval = accessibility::listening()
                           ? store().mid(position, std::min(removed, accessibility::toldLength))
                           : QString();
}

// Keeps the laid-out window in step with the text, and tells a screen reader.
void TEdit::textReplaced(qsizetype from, qsizetype removed, qsizetype inserted)
{
    // The window goes first, so that a place asked for while the screen reader is being told is
    // measured on the new text. The store has changed by now, which is why the inserted part can
    // be read from it.
    d->m_window.textReplaced(from, removed, inserted);
    if (accessibility::listening())
        accessibility::textChanged(
            this, from, std::exchange(d->m_toldRemoval, QString()),
            store().mid(from, std::min(inserted, accessibility::toldLength)));
}

void TEdit::textReset(qsizetype removed, qsizetype inserted)
{
    textReplaced(0, removed, inserted);
}

void TEdit::changed(bool edited, bool selectionMoved)
{
    textHasChanged(edited);
    if (selectionMoved)
        updateAfterSelectionChange();
}

void TEdit::textHasChanged(bool edited)
{
    // Taken once, so that both signals carry the same text even if a slot of textEdited() changes
    // the field. For an edit of the user's, textEdited() comes before textChanged(); the caret is
    // told after both.
    const QString text = this->text();
    if (edited) {
        d->m_edited = true;
        emit textEdited(text);
    }
    emit textChanged(text);
    emitCursorPositionChanged();
    updateMicroFocus();
    update();
}

void TEdit::emitCursorPositionChanged()
{
    if (d->m_engine.position() == d->m_lastCursor)
        return;
    // The new position is stored before the signal goes out. A slot that moves the caret again
    // then starts from the right old position, and the nested call ends at the test above. Going
    // from 3 to 7 emits (3, 7) once, however often this is called.
    const qsizetype old = std::exchange(d->m_lastCursor, d->m_engine.position());
    update();
    updateMicroFocus();
    emit cursorPositionChanged(int(old), int(d->m_engine.position()));
    // With a selection, the selection's event tells the caret.
    if (!hasSelectedText() && accessibility::listening())
        accessibility::cursorMoved(this, d->m_engine.position());
}

void TEdit::updateAfterSelectionChange()
{
    // During a composition the caret's visibility is left as it is. Otherwise the style decides
    // whether a caret shows over a selection, and without a selection it shows when the field has
    // the focus.
    if (d->m_control.preedit().text.isEmpty()) {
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
        accessibility::selectionChanged(this, selectionStart(), selectionEnd(),
                                        d->m_engine.position());
}

void TEdit::moveCaret(qsizetype position, bool mark)
{
    // Keys, mouse and drags all move the caret through here. The composition is committed first
    // because it may change the size, and the clamp after it must use the final one.
    commitPreedit();
    position = std::clamp<qsizetype>(position, 0, store().size());
    // A caret that really moves closes the current undo step, so typing in one place is not undone
    // together with typing in another.
    if (position != d->m_engine.position())
        d->m_engine.separate();
    const bool hadSelection = hasSelectedText();
    // With mark the anchor stays: anchor 2 and caret 5, moved to 8, select 2 to 8. Without it both
    // ends land on the new position and the selection is gone.
    d->m_engine.setSelection(mark ? d->m_engine.anchor() : position, position);
    if (mark || hadSelection)
        updateAfterSelectionChange();
    emitCursorPositionChanged();
}

void TEdit::cursorWord(bool mark, bool forward)
{
    moveCaret(forward ? nextPosition(d->m_engine.position(), QTextLayout::SkipWords)
                      : previousPosition(d->m_engine.position(), QTextLayout::SkipWords),
              mark);
}

// The line is its only block. Left and Right collapse a selection to its end only in X11's
// keyboard scheme, as in Qt's line edit.
bool TEdit::moveByKey(CaretKey key)
{
    // Tested as an optional and not by its value, so a target of 0 still counts as a move.
    // Returning true also for a caret already at the edge keeps the key from being tried as
    // something else.
    if (const std::optional<qsizetype> target =
            d->m_control.stepTarget(key, onX11KeyboardScheme())) {
        moveCaret(*target, key.select);
        return true;
    }
    switch (key.move) {
    case CaretMove::StartOfLine:
    case CaretMove::StartOfBlock:
        moveCaret(0, key.select);
        return true;
    case CaretMove::EndOfLine:
    case CaretMove::EndOfBlock:
        moveCaret(store().size(), key.select);
        return true;
    // Other moves are refused, and keyPressEvent() goes on to try the key as a deletion or as
    // text.
    default:
        return false;
    }
}

void TEdit::selectWordAt(qsizetype position)
{
    // One step forward and then a word back finds the start even when the position is itself a
    // word's first letter. In "ab cd" position 1 gives next 2 and start 0; the next word begins at
    // 3, and trimming the blank leaves end 2, so "ab" is selected.
    const qsizetype next = std::min(position + 1, store().size());
    const qsizetype start = previousPosition(next, QTextLayout::SkipWords);
    moveCaret(start, false);
    qsizetype end = nextPosition(start, QTextLayout::SkipWords);
    while (end > position && QChar(store().at(end - 1)).isSpace())
        --end;
    moveCaret(end, true);
}

qsizetype TEdit::step(qsizetype position, int direction, QTextLayout::CursorMode mode)
{
    return direction > 0 ? nextPosition(position, mode) : previousPosition(position, mode);
}

void TEdit::deleteSelected()
{
    if (!hasSelectedText())
        return;
    // Throws a composition away by resetting the input method, where commitPreedit() would keep
    // its text.
    QGuiApplication::inputMethod()->reset();
    d->m_control.removeSelection();
}

void TEdit::commitPreedit()
{
    if (d->m_control.preedit().text.isEmpty())
        return;
    // Asks the input method to hand over its text. If a composition is left even so, dropPreedit()
    // removes it, and the window, which was laid out with it, has to be laid out again.
    QGuiApplication::inputMethod()->commit();
    if (!d->m_control.dropPreedit())
        return;
    d->m_window.invalidate();
    update();
}

// The keys the field handles itself, so that no shortcut of the window takes them.
bool TEdit::handleShortcutOverride(QKeyEvent *event)
{
    if (editCommand(event) != EditCommand::None ||
        matchesAny(event, {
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
                              QKeySequence::SelectEndOfDocument,
                          }))
        return true;
    // Beyond the bindings above, a key counts only when pressed plain, with Shift alone or from
    // the keypad, so Alt with a letter stays free for a menu. Qt numbers the keys that stand for
    // characters below Key_Escape.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier &&
        modifiers != Qt::KeypadModifier)
        return false;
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
        // While text is being composed the menu is swallowed, so none of its commands can work on
        // the text in the middle of a composition.
        if (!d->m_control.preedit().text.isEmpty())
            return true;
        break;
    case QEvent::WindowActivate:
        // Waits for the event loop, as the focus may be given back only after the window's
        // activation. A selection in a field that then has no focus is dropped. With this as
        // context, the call is skipped if the field has been destroyed meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (!hasFocus() && hasSelectedText())
                deselect();
        });
        break;
    case QEvent::Show:
        // A field can already have the focus when it is shown. Starting the caret a second time
        // does no harm, as setBlinking() and setCursorVisible() return when nothing changes.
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
        // The composed text is committed first, so that slots of the two signals read the complete
        // text. The event is then ignored, which passes the key on to the parent, where a dialog
        // can press its default button.
        QGuiApplication::inputMethod()->commit();
        emit returnPressed();
        emit editingFinished();
        event->ignore();
        return;
    }

    // The first branch that matches wins, and moveByKey() does its work inside its condition, so
    // the order of the branches matters. Only a key that none of them knows is tried as typed
    // text.
    bool unknown = false;
    if (const EditCommand command = editCommand(event); command == EditCommand::Paste) {
        // Ctrl+Shift+Insert pastes the selection where X11 binds it, as in Qt's line edit.
        const bool selectionPaste = onX11KeyboardScheme() &&
                                    event->modifiers() == (Qt::CTRL | Qt::SHIFT) &&
                                    event->key() == Qt::Key_Insert;
        d->m_control.paste(selectionPaste ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (command != EditCommand::None) {
        runEditCommand(*this, command);
    } else if (event == QKeySequence::DeleteEndOfLine) {
        // Selects from the caret and cuts. The length given is that of the whole text, so it
        // reaches the end from any caret position.
        setSelection(int(d->m_engine.position()), int(store().size()));
        d->m_control.cut();
    } else if (moveByKey(caretKey(event))) {
    } else if (const Deletion deletion = ::deletion(event); deletion != Deletion::None) {
        d->m_control.deleteBy(deletion);
    } else if (event == QKeySequence::DeleteCompleteLine) {
        setSelection(0, int(store().size()));
        d->m_control.cut();
    } else if (event->key() == Qt::Key_Backspace) {
        // Held with other keys than Shift, as in Qt's line edit: with Ctrl the word before.
        // Qt selects the word and deletes as Delete does.
        if (event->modifiers() & Qt::ControlModifier) {
            cursorWord(true, false);
            d->m_control.deleteBy(Deletion::CharacterAfter);
        } else {
            d->m_control.deleteBy(Deletion::CharacterBefore);
        }
    } else {
        unknown = true;
    }

    if (unknown) {
        // A key that yields no text is ignored and goes on to the parent, without restarting the
        // blink.
        if (!d->m_control.type(event)) {
            event->ignore();
            return;
        }
    } else {
        // A key handled above may have changed the selection, so it is offered anew, as after a
        // mouse release.
        d->m_control.offerSelection();
    }
    event->accept();
    restartBlinking();
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // The control takes in committed and composed text first; the selection attributes below are
    // then applied to the text that results.
    d->m_control.inputMethod(event);
    bool selectionChange = false;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        // The caret goes to the far end: start 2 with length 3 anchors at 2 and puts the caret at
        // 5. A length of 0 only places the caret, and counts as a selection change only if it
        // removes a selection.
        const qsizetype position = qsizetype(attribute.start) + attribute.length;
        if (attribute.length) {
            d->m_engine.setSelection(attribute.start, position);
            selectionChange = true;
        } else {
            selectionChange = selectionChange || hasSelectedText();
            d->m_engine.setCaret(position);
        }
    }

    // Composed text is laid out but is not in the store, so it can change without textReplaced()
    // being called. The window is therefore laid out anew after each of these events.
    d->m_window.invalidate();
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
    const bool whole = store().size() <= LineWindow::wholeLayoutLength;
    // Takes half of wholeLayoutLength on each side of the caret, cut at the ends of the text. With
    // the caret at 0 of a long text, the stretch runs from 0 to that half.
    const qsizetype from =
        whole ? 0
              : std::max<qsizetype>(d->m_engine.position() - LineWindow::wholeLayoutLength / 2, 0);
    const qsizetype to =
        whole
            ? store().size()
            : std::min(d->m_engine.position() + LineWindow::wholeLayoutLength / 2, store().size());
    switch (query) {
    case Qt::ImReadOnly:
        return false;
    case Qt::ImAbsolutePosition:
        return QVariant(int(d->m_engine.position()));
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle:
        return rectAround(d->m_engine.anchor());
    case Qt::ImFont:
        return font();
    case Qt::ImMaximumTextLength:
        return QVariant(std::numeric_limits<int>::max());
    default:
        break;
    }
    // The queries about the text itself are answered for the stretch from from to to. Where the
    // control has no answer, the base class is asked.
    const QVariant told = d->m_control.inputMethodQuery(query, from, to);
    return told.isValid() ? told : TCustomEdit::inputMethodQuery(query);
}

// As Qt's line edit: the caret blinks with the focus, and shows over a selection only where
// the style wants it.
void TEdit::startCaret()
{
    setBlinking(true);
    QStyleOptionFrame option;
    initStyleOption(&option);
    if ((!hasSelectedText() && d->m_control.preedit().text.isEmpty()) ||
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
    // Comes after the base handler and also covers setFocus() from the program. A partial
    // selection that the program made beforehand grows to the whole text here, while a mouse click
    // leaves it to the press that follows.
    if (selectsOnEntry(reason))
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Switching windows or opening a popup keeps the selection, so that Cut and Copy in the
    // context menu still have something to work on.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    setCursorVisible(false);
    setBlinking(false);
    const QWidget *popup = QApplication::activePopupWidget();
    // The field's own context menu has the field as its parent and does not count as leaving it.
    // For other reasons, and for popups with another parent, a pending edit is finished. The flag
    // is cleared before the signal, so a slot that moves the focus does not cause a second one.
    if (reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) {
        if (std::exchange(d->m_edited, false))
            emit editingFinished();
    }
    TCustomEdit::focusOutEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    d->m_mousePressPoint = point;
    // The right button leaves caret and selection alone for the context menu. The press point has
    // been stored already, as mouseMoveEvent() measures from it.
    if (event->button() == Qt::RightButton)
        return;
    if (d->m_tripleClickTimer.isActive() &&
        (point - d->m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // A middle press gets here too, so the X11 selection pasted on its release lands where the
    // pointer was pressed. Shift keeps the anchor and extends the selection.
    moveCaret(positionAt(point.x()), event->modifiers() & Qt::ShiftModifier);
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Dragged far enough up or down, the selection reaches the line's start or end.
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    // With a threshold of 20 and a press at y 10, the pointer at y 31 selects to the end of the
    // line and at y -11 to its start. A threshold of 0 turns this off, and only x counts.
    if (threshold > 0 && point.y() > d->m_mousePressPoint.y() + threshold)
        moveCaret(store().size(), true);
    else if (threshold > 0 && point.y() + threshold < d->m_mousePressPoint.y())
        moveCaret(0, true);
    else
        moveCaret(positionAt(point.x()), true);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (QGuiApplication::clipboard()->supportsSelection()) {
        if (event->button() == Qt::LeftButton) {
            // The selection is offered on release and not at every step of the drag.
            d->m_control.offerSelection();
        } else if (event->button() == Qt::MiddleButton) {
            // Without this the paste would replace the selected text instead of being inserted at
            // the caret.
            deselect();
            d->m_control.paste(QClipboard::Selection);
        }
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    commitPreedit();
    selectWordAt(positionAt(point.x()));
    d->m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    d->m_tripleClickPoint = point;
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // Each opening builds a new menu, so it deletes itself on closing. popup() returns at once,
    // and the menu therefore has to outlive this method.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The items, their order, shortcuts and states as Qt's line edit has them, in the
// application's language.
QMenu *TEdit::createStandardContextMenu()
{
    // The parent ties the menu to the field's lifetime and lets focusOutEvent() recognise it.
    // Which items are enabled is settled once, while the menu is being built.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    connect(addEditMenuItem(menu, "QLineEdit", "&Undo", QKeySequence::Undo, "edit-undo",
                            isUndoAvailable()),
            &QAction::triggered, this, &TEdit::undo);
    connect(addEditMenuItem(menu, "QLineEdit", "&Redo", QKeySequence::Redo, "edit-redo",
                            isRedoAvailable()),
            &QAction::triggered, this, &TEdit::redo);
    menu->addSeparator();
    connect(addEditMenuItem(menu, "QLineEdit", "Cu&t", QKeySequence::Cut, "edit-cut",
                            hasSelectedText()),
            &QAction::triggered, this, &TEdit::cut);
    connect(addEditMenuItem(menu, "QLineEdit", "&Copy", QKeySequence::Copy, "edit-copy",
                            hasSelectedText()),
            &QAction::triggered, this, qOverload<>(&TEdit::copy));
    connect(addEditMenuItem(menu, "QLineEdit", "&Paste", QKeySequence::Paste, "edit-paste",
                            !QGuiApplication::clipboard()->text().isEmpty()),
            &QAction::triggered, this, qOverload<>(&TEdit::paste));
    connect(addEditMenuItem(menu, "QLineEdit", "Delete", QKeySequence::UnknownKey, "edit-delete",
                            !store().isEmpty() && hasSelectedText()),
            &QAction::triggered, this, &TEdit::deleteSelected);
    menu->addSeparator();
    const bool allSelected =
        d->m_engine.selectionStart() == 0 && d->m_engine.selectionEnd() == store().size();
    connect(addEditMenuItem(menu, "QLineEdit", "Select All", QKeySequence::SelectAll,
                            "edit-select-all", !store().isEmpty() && !allSelected),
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
    // The caret follows the pointer to show where the text would go. It is made visible directly
    // because the field under a drag need not have the focus; dragLeaveEvent() and dropEvent()
    // hide it again.
    moveCaret(positionAt(event->position().toPoint().x()), false);
    d->m_cursorVisible = true;
    update();
}

void TEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    if (d->m_cursorVisible) {
        d->m_cursorVisible = false;
        update();
    }
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull()) {
        event->ignore();
        update();
        return;
    }
    // Moving without mark drops any selection, so the dropped text is inserted and replaces
    // nothing. It then goes through insert() like other incoming text.
    moveCaret(positionAt(event->position().toPoint().x()), false);
    d->m_cursorVisible = false;
    event->acceptProposedAction();
    insert(dropped);
}

void TEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        // A new font changes all widths, so the layout is thrown away; for a new style repainting
        // is enough.
        d->m_window.invalidate();
        update();
        break;
    case QEvent::StyleChange:
        update();
        break;
    case QEvent::ActivationChange:
        // Repaints only if the palette differs between the active and the inactive window, as the
        // field would otherwise look the same.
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
    if (d->m_caret.blinked(event)) {
        update(cursorRect());
    } else if (event->timerId() == d->m_tripleClickTimer.timerId()) {
        // QBasicTimer keeps firing until stopped, so the first tick ends the time allowed for a
        // third click.
        d->m_tripleClickTimer.stop();
    } else {
        TCustomEdit::timerEvent(event);
    }
}

void TEdit::setCursorVisible(bool visible)
{
    if (d->m_cursorVisible == visible)
        return;
    d->m_cursorVisible = visible;
    update(cursorRect());
}

void TEdit::setBlinking(bool enabled)
{
    if (d->m_blinkEnabled == enabled)
        return;
    d->m_blinkEnabled = enabled;
    restartBlinking();
}

// Every key relights the caret and starts its blink anew, at the platform's rate.
void TEdit::restartBlinking()
{
    d->m_caret.restart(this, d->m_blinkEnabled);
    update(cursorRect());
}

void TEdit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

// The area inside the frame, taken from the style as paintEvent() does, so that mouse positions
// and caret rectangles match what is drawn.
QRect TEdit::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QSize TEdit::sizeHint() const
{
    // Makes sure the style has been applied, as it may change the font that is measured next. A
    // font 12 high with an "x" 7 wide gives 14 + 2 = 16 by 7 * 17 + 4 = 123, to which the style
    // adds its frame.
    ensurePolished();
    const QFontMetrics metrics(font());
    constexpr int smallestTextHeight = 14;
    constexpr int verticalMargin = 1;
    constexpr int widthInLetters = 17;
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
    // A font with a large leading gets that instead of the margins: height 15 and leading 3 give
    // 18, while leading 1 gives 17. The width holds one character of the font's greatest width.
    const int height = metrics.height() + std::max(2 * verticalMargin, metrics.leading());
    const int width = metrics.maxWidth() + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

int TEdit::textOriginX() const
{
    // Where the laid-out window begins in the widget, often left of it: contents at 3, scrolled by
    // 40, give 3 - 40 + 2 = -35.
    return contentsArea().x() - d->m_window.scroll() + horizontalMargin;
}

qsizetype TEdit::positionAt(int x, QTextLine::CursorPosition betweenOrOn) const
{
    // Passes the place within the visible line. The scroll is not added here, unlike in
    // textOriginX(), as it belongs to the window.
    return d->m_window.positionAt(x - contentsArea().x() - horizontalMargin, betweenOrOn);
}

qsizetype TEdit::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    return d->m_window.nextPosition(position, mode);
}

qsizetype TEdit::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    return d->m_window.previousPosition(position, mode);
}

// The caret's rectangle with room for its anti-aliased edges, as Qt's line edit takes it.
QRect TEdit::rectAround(qsizetype position) const
{
    d->m_window.ensure();
    const QTextLine line = d->m_window.line();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    // At the caret the composed text is part of the layout but not of the store, so the cursor's
    // offset within the composition is added; a negative one counts as 0.
    const int x = qRound(line.cursorToX(
        int(d->m_window.windowPosition(position)) +
        (position == d->m_engine.position() ? std::max(0, d->m_control.preedit().cursor) : 0)));
    constexpr int before = 5;
    constexpr int beside = 9;
    // A caret 1 pixel wide gives a rectangle 10 wide that begins 5 to its left. Blinking repaints
    // just this area, so it must cover the whole caret.
    return QRect(x - before, 0, cursorWidth + beside, qRound(line.height()) + 1)
        .translated(textOriginX(), d->m_vscroll);
}

// Only the laid-out part of a long text has places; the rest lies far out of view.
QRect TEdit::characterRect(qsizetype offset)
{
    d->m_window.ensure();
    // The end is exclusive. An empty rectangle tells the caller that the character has no place at
    // present; otherwise the result is in screen coordinates, which offsetAt() takes too.
    if (offset < d->m_window.start() || offset >= d->m_window.end())
        return QRect();
    const QString character = store().mid(offset, 1);
    const QFontMetrics metrics(font());
    const int x =
        int(d->m_window.line().cursorToX(int(d->m_window.windowPosition(offset)))) + textOriginX();
    const QRect rect(x, d->m_vscroll, metrics.horizontalAdvance(character), metrics.height());
    return rect.translated(mapToGlobal(QPoint(0, 0)));
}

qsizetype TEdit::offsetAt(QPoint point)
{
    return positionAt(mapFromGlobal(point).x());
}

QRect TEdit::cursorRect() const
{
    return rectAround(d->m_engine.position());
}

void TEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // Keeps scrolled text, which can reach beyond both sides, from being drawn over the frame.
    painter.setClipRect(contents);

    // Centred by the font's height or, where glyphs reach further, by the text's, with
    // the extra pixel of an odd remainder below.
    LineWindow &window = d->m_window;
    window.ensure();
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = std::max(window.textHeight(metrics), metrics.height());
    // Contents 20 high and text 15 high give (20 - 15 + 1) / 2 = 3 pixels above the line and 2
    // below it. The value is kept for rectAround() and characterRect().
    d->m_vscroll = contents.y() + (contents.height() - textHeight + 1) / 2;
    const QRect lineRect(contents.x() + horizontalMargin, d->m_vscroll,
                         contents.width() - 2 * horizontalMargin, textHeight);
    // Scrolling happens here, with the width just measured, and must come before topLeft, which
    // uses the new scroll.
    window.scrollToCaret(lineRect.width());
    // Glyphs from another font can raise the layout's ascent. With 15 against the font's own 12
    // the layout is drawn 3 pixels higher, so the baseline stays where the font alone would put
    // it.
    const QPoint topLeft =
        lineRect.topLeft() - QPoint(window.scroll(), window.ascent() - metrics.ascent());

    const QPalette colours = palette();
    painter.setPen(colours.text().color());
    QList<QTextLayout::FormatRange> selections;
    // A selection that lies wholly outside the laid-out window is left out. Both ends are
    // converted to the window's own positions, which is what the layout counts in.
    if (hasSelectedText() && d->m_engine.selectionEnd() > window.start() &&
        d->m_engine.selectionStart() < window.end()) {
        QTextLayout::FormatRange selection;
        selection.start = int(window.windowPosition(d->m_engine.selectionStart()));
        selection.length = int(window.windowPosition(d->m_engine.selectionEnd())) - selection.start;
        selection.format.setBackground(colours.brush(QPalette::Highlight));
        selection.format.setForeground(colours.brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    window.layout().draw(&painter, topLeft, selections, contents);
    // Drawn last, so that the caret lies over the text and the highlight. All three conditions
    // must hold: the field wants a caret, the blink is in its lit phase, and the composition does
    // not hide it.
    if (d->m_cursorVisible && d->m_caret.isLit() && !d->m_control.preedit().caretHidden)
        window.layout().drawCursor(&painter, topLeft, window.layoutCursor(),
                                   style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}
