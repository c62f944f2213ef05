// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/textstore.h"

#include <QKeySequence>
#include <QTextLayout>

#include <initializer_list>

class QKeyEvent;

// The standard keys both text fields answer alike: the history, the clipboard and select
// all. No key of any keyboard scheme is bound to two of them.
enum class EditCommand
{
    None,
    Undo,
    Redo,
    SelectAll,
    Copy,
    Cut,
    Paste,
};

EditCommand editCommand(const QKeyEvent *event);

// The keys that delete, alike in both fields: a character or a word before or after the
// caret, or the selection where there is one. Backspace counts with Shift held, as in Qt's
// editors.
enum class Deletion
{
    None,
    CharacterBefore,
    CharacterAfter,
    WordBefore,
    WordAfter,
};

Deletion deletion(const QKeyEvent *event);
inline bool deletesBefore(Deletion deletion)
{
    return deletion == Deletion::CharacterBefore || deletion == Deletion::WordBefore;
}

// The other end of what a deletion from `at` removes, by the field's own steps through its
// laid-out text, `step(position, direction, mode)`: Backspace takes a surrogate pair at once
// but a combined character's marks one by one, as Qt's editors do.
template <class Step>
qsizetype deletionReach(const TextStore &text, Deletion deletion, qsizetype at, Step step)
{
    switch (deletion) {
    case Deletion::CharacterBefore:
        return text.backspaceFrom(at);
    case Deletion::CharacterAfter:
        return step(at, 1, QTextLayout::SkipCharacters);
    case Deletion::WordBefore:
        return step(at, -1, QTextLayout::SkipWords);
    case Deletion::WordAfter:
        return step(at, 1, QTextLayout::SkipWords);
    case Deletion::None:
        break;
    }
    return at;
}

// The keys that move the caret, and with `select` move it and select. What a line, a block
// and a page are, and which moves a field takes at all, is the field's own.
enum class CaretMove
{
    None,
    NextPage,
    PreviousPage,
    NextLine,
    PreviousLine,
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    StartOfDocument,
    EndOfDocument,
    StartOfBlock,
    EndOfBlock,
    StartOfLine,
    EndOfLine,
};

struct CaretKey
{
    CaretMove move = CaretMove::None;
    bool select = false;
};

CaretKey caretKey(const QKeyEvent *event);

// Whether the key is one of `keys`, for the shortcuts a field claims from the window.
bool matchesAny(const QKeyEvent *event, std::initializer_list<QKeySequence::StandardKey> keys);

// Runs the command on a field with Qt's editing slots of the same names.
template <class Field> void runEditCommand(Field &field, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo:
        field.undo();
        break;
    case EditCommand::Redo:
        field.redo();
        break;
    case EditCommand::SelectAll:
        field.selectAll();
        break;
    case EditCommand::Copy:
        field.copy();
        break;
    case EditCommand::Cut:
        field.cut();
        break;
    case EditCommand::Paste:
        field.paste();
        break;
    case EditCommand::None:
        break;
    }
}
