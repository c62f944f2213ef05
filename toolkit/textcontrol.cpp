// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/textcontrol.h"

#include "toolkit/editkeys.h"
#include "toolkit/typedtext.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

// A composition counts as open only while its text isn't empty; otherwise cursor and formats stay
// as they are and the answer is false.
bool TextControl::dropPreedit()
{
    if (m_preedit.text.isEmpty())
        return false;
    m_preedit.text.clear();
    m_preedit.cursor = 0;
    m_preedit.formats.clear();
    return true;
}

void TextControl::separate()
{
    // Under rules without separatesSteps this does nothing, so every caller may ask for a new step
    // without checking which field it serves.
    if (m_rules.separatesSteps)
        m_engine.separate();
}

void TextControl::edit(qsizetype from, qsizetype to, const QString &text, Kind kind, bool edited)
{
    // The composition ends before anything else, so that the text is fitted and replaced with no
    // composition open.
    m_field.commitPreedit();
    const QString inserted = m_field.fitted(text);
    // The fitted text decides: a text whose characters are all dropped, put in at an empty place,
    // makes no step and tells no change. With from < to, an empty text is a deletion and goes on.
    if (from == to && inserted.isEmpty())
        return;
    // Read now, since setCaret() below drops the selection and changed() has to know whether there
    // was one.
    const bool hadSelection = m_engine.hasSelection();
    m_engine.replace(from, to, inserted, kind);
    // Counted by the fitted text, which may differ in length from what was handed in: three
    // characters put in place of [3, 5) leave the caret at 6.
    m_engine.setCaret(from + inserted.size());
    m_field.changed(edited, hadSelection);
}

void TextControl::insert(const QString &text, Kind kind)
{
    // Only typing takes the rule's kind. With Kind::Typing there, "a" typed over [2, 5) is an edit
    // at 2 of length 1, and a "b" typed at 3 joins it; with Kind::Other the next character begins
    // a new step.
    if (m_engine.hasSelection()) {
        separate();
        if (kind == Kind::Typing)
            kind = m_rules.typingOverSelection;
    }
    edit(m_engine.selectionStart(), m_engine.selectionEnd(), text, kind);
}

bool TextControl::typesText(const QKeyEvent *event) const
{
    return isTypedText(event, m_rules.takesTabs);
}

bool TextControl::type(const QKeyEvent *event)
{
    if (!typesText(event))
        return false;
    insert(event->text());
    return true;
}

void TextControl::deleteBy(Deletion deletion)
{
    if (deletion == Deletion::None)
        return;
    const qsizetype at = m_engine.position();
    // Kept as a lambda so that the field steps through its layout only where the reach is needed,
    // not when a selection goes instead.
    const auto reach = [&] {
        return deletionReach(
            m_engine.text(), deletion, at,
            [this](qsizetype position, int direction, QTextLayout::CursorMode mode) {
                return m_field.step(position, direction, mode);
            });
    };
    const bool word = deletion == Deletion::WordBefore || deletion == Deletion::WordAfter;
    // The word is first selected through the field, then removed as a selection. One already there
    // goes as it is, without being extended to the word. If the reach is the caret itself, nothing
    // is selected and nothing goes.
    if (word && m_rules.selectsWordToDelete) {
        if (!m_engine.hasSelection())
            m_field.moveCaret(reach(), true);
        removeSelectionByKey();
        return;
    }
    if (m_engine.hasSelection())
        return removeSelectionByKey();
    // At the start there is nothing before the caret, at the end nothing after it; leaving here
    // spares the field a step and an open composition its end.
    if (deletesBefore(deletion) ? at == 0 : at == m_engine.size())
        return;
    const qsizetype other = reach();
    // The reach lies on either side of the caret, while edit() wants its range in order: Backspace
    // at 5 with a reach of 4 removes [4, 5).
    edit(std::min(at, other), std::max(at, other), QString(),
         deletesBefore(deletion) ? m_rules.backspace : m_rules.deletion);
}

void TextControl::removeSelectionByKey()
{
    if (m_engine.hasSelection())
        edit(m_engine.selectionStart(), m_engine.selectionEnd(), QString(),
             m_rules.selectionRemoval);
}

void TextControl::removeSelection()
{
    if (!m_engine.hasSelection())
        return;
    // Kind::Other already keeps this edit from joining on either side; separate() also lets the
    // next edit note where a redo of this one leaves the caret.
    edit(m_engine.selectionStart(), m_engine.selectionEnd(), QString(), Kind::Other);
    separate();
}

// An undo restores the selection the edit found, so that it is always told anew.
bool TextControl::undo()
{
    // The composition ends before the history is asked, so that the answer holds for the text as
    // it then stands.
    m_field.commitPreedit();
    if (!m_engine.isUndoAvailable())
        return false;
    m_engine.undo();
    // Otherwise typing after the undo could join the edit that is now the last one done.
    separate();
    m_field.changed(true, true);
    return true;
}

bool TextControl::redo()
{
    m_field.commitPreedit();
    if (!m_engine.isRedoAvailable())
        return false;
    const bool hadSelection = m_engine.hasSelection();
    m_engine.redo();
    separate();
    // A redo can drop a selection, but also bring one back, where the edit after it noted one;
    // either is told as a move.
    m_field.changed(true, hadSelection || m_engine.hasSelection());
    return true;
}

void TextControl::copy(QClipboard::Mode mode)
{
    // The clipboard takes ownership of the data that the field makes.
    if (m_engine.hasSelection())
        QGuiApplication::clipboard()->setMimeData(
            m_field.offered(m_engine.selectionStart(), m_engine.selectionEnd(), mode), mode);
}

void TextControl::offerSelection()
{
    if (QGuiApplication::clipboard()->supportsSelection())
        copy(QClipboard::Selection);
}

void TextControl::cut()
{
    if (!m_engine.hasSelection())
        return;
    // Copied first, as the offered text is read from the selection that the next call removes.
    copy();
    removeSelectionByKey();
}

bool TextControl::paste(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    // An empty text gets through only to take the selection out, by an edit that inserts nothing.
    if (text.isEmpty() && !(m_rules.emptyPasteRemovesSelection && m_engine.hasSelection()))
        return false;
    // Separated on both sides: typing neither runs into the paste nor on from it.
    separate();
    edit(m_engine.selectionStart(), m_engine.selectionEnd(), text, Kind::Other);
    separate();
    return true;
}

QVariant TextControl::inputMethodQuery(Qt::InputMethodQuery query, qsizetype from,
                                       qsizetype to) const
{
    const TextStore &text = m_engine.text();
    const qsizetype position = m_engine.position();
    // Positions are told relative to `from`, the origin of the surrounding text, and cut to the
    // stretch: for [100, 200) a caret at 150 is told as 50, an anchor at 20 as 0.
    const auto told = [&](qsizetype at) { return QVariant(int(std::clamp(at, from, to) - from)); };
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorPosition:
        return told(position);
    case Qt::ImAnchorPosition:
        return told(m_engine.anchor());
    case Qt::ImSurroundingText:
        return QVariant(text.mid(from, to - from));
    case Qt::ImCurrentSelection: {
        const qsizetype start = std::clamp(m_engine.selectionStart(), from, to);
        return QVariant(text.mid(start, std::clamp(m_engine.selectionEnd(), from, to) - start));
    }
    case Qt::ImTextBeforeCursor:
        return QVariant(text.mid(from, position - from));
    case Qt::ImTextAfterCursor:
        return QVariant(text.mid(position, to - position));
    default:
        return QVariant();
    }
}

std::optional<qsizetype> TextControl::stepTarget(CaretKey key, bool toEdge)
{
    const qsizetype position = m_engine.position();
    // Only moves by a character collapse; a move by a word steps from the caret even with a
    // selection. With [2, 6) selected, a plain move right goes to 6, left to 2.
    const bool collapses = toEdge && !key.select && m_engine.hasSelection();
    switch (key.move) {
    case CaretMove::NextCharacter:
        return collapses ? m_engine.selectionEnd()
                         : m_field.step(position, 1, QTextLayout::SkipCharacters);
    case CaretMove::PreviousCharacter:
        return collapses ? m_engine.selectionStart()
                         : m_field.step(position, -1, QTextLayout::SkipCharacters);
    case CaretMove::NextWord:
        return m_field.step(position, 1, QTextLayout::SkipWords);
    case CaretMove::PreviousWord:
        return m_field.step(position, -1, QTextLayout::SkipWords);
    default:
        return std::nullopt;
    }
}

// The composition is shown, not part of the text, until the input method commits it.
void TextControl::inputMethod(const QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const bool replaces = event->replacementLength() > 0;
    // Compared with the composition before, so this has to come before the text is cleared. An
    // event that repeats the same composition leaves the selection alone.
    const bool composes = m_rules.inputRemovesSelection && event->preeditString() != m_preedit.text;
    // Cleared before the edits, so that a dropPreedit() on the way through edit() finds no
    // composition to end.
    m_preedit.text.clear();
    if (!commit.isEmpty() || replaces || composes) {
        // The removal begins a step and inserts nothing, as Kind::Typing; a commit put in at the
        // same place can then join it, so that one undo takes back both.
        if (m_rules.inputRemovesSelection && m_engine.hasSelection()) {
            separate();
            edit(m_engine.selectionStart(), m_engine.selectionEnd(), QString(), Kind::Typing);
        }
        // Reached only without inputRemovesSelection: the commit replaces the selection, and the
        // event's replacement range is not looked at.
        if (m_engine.hasSelection()) {
            edit(m_engine.selectionStart(), m_engine.selectionEnd(), commit,
                 m_rules.typingOverSelection);
        } else {
            // Qt's text control places a commit by the replacement only where it replaces.
            qsizetype from = m_engine.position();
            qsizetype to = from;
            if (replaces || m_rules.inputRemovesSelection) {
                // The start is relative to the caret and may be negative: caret 10, start -3 and
                // length 3 give [7, 10). Both ends are held within the text.
                from = std::clamp<qsizetype>(from + event->replacementStart(), 0, m_engine.size());
                to = std::min<qsizetype>(from + std::max(0, event->replacementLength()),
                                         m_engine.size());
            }
            // A plain commit joins the typing before it; an empty one at an empty range ends in
            // edit() without a change.
            edit(from, to, commit, from == to ? Kind::Typing : m_rules.typingOverSelection);
        }
    }
    // Read last, so that the new composition stands at the caret the commit has left.
    m_preedit.read(event);
}
