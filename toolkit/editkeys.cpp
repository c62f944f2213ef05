// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/editkeys.h"

#include <QKeyEvent>

#include <utility>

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
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        return Deletion::CharacterBefore;
    return Deletion::None;
}

bool matchesAny(const QKeyEvent *event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    for (QKeySequence::StandardKey key : keys) {
        if (event->matches(key))
            return true;
    }
    return false;
}
