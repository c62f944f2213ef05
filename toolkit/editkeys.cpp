// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/editkeys.h"

#include <QKeyEvent>

#include <utility>

// Translates key presses into the editing vocabulary of the text fields, asking Qt whether an
// event matches a standard key, so that the bindings follow the platform's keyboard scheme. Each
// function looks only at the event it is given and keeps no state, so a field may ask them in
// whatever order suits it. A key that fits nothing comes back as None or false, which leaves the
// field free to try the next question or pass the event on.
EditCommand editCommand(const QKeyEvent *event)
{
    static constexpr std::pair<QKeySequence::StandardKey, EditCommand> commands[] = {
        {QKeySequence::Undo, EditCommand::Undo},
        {QKeySequence::Redo, EditCommand::Redo},
        {QKeySequence::SelectAll, EditCommand::SelectAll},
        {QKeySequence::Copy, EditCommand::Copy},
        {QKeySequence::Cut, EditCommand::Cut},
        {QKeySequence::Paste, EditCommand::Paste},
    };
    for (const auto &[key, command] : commands) {
        if (event->matches(key))
            return command;
    }
    return EditCommand::None;
}

Deletion deletion(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Delete))
        return Deletion::CharacterAfter;
    if (event->matches(QKeySequence::DeleteEndOfWord))
        return Deletion::WordAfter;
    if (event->matches(QKeySequence::DeleteStartOfWord))
        return Deletion::WordBefore;
    // Backspace is tested by key code, with Shift masked out of the modifiers: plain and
    // Shift+Backspace pass, while Ctrl or Alt leaves a bit set and fails. A scheme's binding for
    // deleting a word backwards has already returned above.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        return Deletion::CharacterBefore;
    return Deletion::None;
}

CaretKey caretKey(const QKeyEvent *event)
{
    struct Binding
    {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        CaretMove caretMove;
    };
    // The first matching row wins, so the order decides if a scheme binds one key to two moves.
    // Within a row the plain move is tested before the selecting one.
    static constexpr Binding bindings[] = {
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, CaretMove::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         CaretMove::PreviousPage},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, CaretMove::NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
         CaretMove::PreviousLine},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, CaretMove::NextCharacter},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         CaretMove::PreviousCharacter},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, CaretMove::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         CaretMove::PreviousWord},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         CaretMove::StartOfDocument},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         CaretMove::EndOfDocument},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock,
         CaretMove::StartOfBlock},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, CaretMove::EndOfBlock},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, CaretMove::StartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, CaretMove::EndOfLine},
    };
    for (const Binding &binding : bindings) {
        if (event->matches(binding.move))
            return {binding.caretMove, false};
        if (event->matches(binding.select))
            return {binding.caretMove, true};
    }
    // The defaults of CaretKey: no move and no selection.
    return {};
}

bool matchesAny(const QKeyEvent *event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    for (QKeySequence::StandardKey key : keys) {
        if (event->matches(key))
            return true;
    }
    // An empty list also ends here, as it claims no key.
    return false;
}
