// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/textengine.h"

namespace {

// Two byte pieces stay bytes; as soon as one is wide, both are turned into wide text, since a
// piece holds one form or the other. The order of the arguments is the order in the text.
TextStore::Piece joined(TextStore::Piece first, const TextStore::Piece &second)
{
    if (!first.wide && !second.wide) {
        first.bytes += second.bytes;
        return first;
    }
    TextStore::Piece wide;
    wide.wide = true;
    wide.text = first.toString() + second.toString();
    return wide;
}

// The overloads let apply() measure whatever it inserts; a QString comes here by its conversion to
// a view.
qsizetype lengthOf(QStringView text)
{
    return text.size();
}

qsizetype lengthOf(std::string_view bytes)
{
    return qsizetype(bytes.size());
}

qsizetype lengthOf(const TextStore::Piece &piece)
{
    return piece.size();
}

} // namespace

// Each end is clamped by itself: in a text of 5, (3, 9) becomes (3, 5). Neither the observer nor
// the history hears of it, so a caller that wants a new step after a move calls separate().
void TextEngine::setSelection(qsizetype anchor, qsizetype position)
{
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    m_position = std::clamp<qsizetype>(position, 0, m_text.size());
}

void TextEngine::replace(qsizetype from, qsizetype to, QStringView text, Kind kind)
{
    // Recorded before it is applied, here and in the other overloads: record() reads the removed
    // text and the old caret, which apply() changes.
    record(from, to, text.size(), kind);
    apply(from, to, text);
}

void TextEngine::replace(qsizetype from, qsizetype to, const QString &text, Kind kind)
{
    record(from, to, text.size(), kind);
    apply(from, to, text);
}

void TextEngine::replace(qsizetype from, qsizetype to, std::string_view bytes, Kind kind)
{
    record(from, to, qsizetype(bytes.size()), kind);
    apply(from, to, bytes);
}

void TextEngine::replace(qsizetype from, qsizetype to, const TextStore::Piece &piece, Kind kind)
{
    record(from, to, piece.size(), kind);
    apply(from, to, piece);
}

void TextEngine::takeOver(std::string &&bytes)
{
    // A text that isn't empty gets the bytes appended as an ordinary edit.
    if (!m_text.isEmpty()) {
        replace(m_text.size(), m_text.size(), std::string_view(bytes), Kind::Other);
        return;
    }
    // The length is taken before the move, after which `bytes` can no longer be relied on. The
    // rest follows the order of apply(), with assign() in place of replace().
    const qsizetype length = qsizetype(bytes.size());
    record(0, 0, length, Kind::Other);
    m_observer.aboutToChange(0, 0);
    m_text.assign(std::move(bytes));
    follow(0, 0, length);
    m_observer.textReplaced(0, 0, length);
}

void TextEngine::joinWithPrevious()
{
    // The mark sits on the later edit: undo() goes on from it to the one before, and redo() goes
    // on into it.
    if (m_done > 0)
        m_history[m_done - 1].withPrevious = true;
}

// Writes no history, so that undo() and redo() can use it too. The observer hears of the change
// while the old text still stands, and again once text, caret and anchor are all new.
template <class Text> void TextEngine::apply(qsizetype from, qsizetype to, const Text &inserted)
{
    m_observer.aboutToChange(from, to - from);
    m_text.replace(from, to - from, inserted);
    follow(from, to - from, lengthOf(inserted));
    m_observer.textReplaced(from, to - from, lengthOf(inserted));
}

// Positions at or after a change move with it, as the cursors of Qt's documents do.
void TextEngine::follow(qsizetype position, qsizetype removed, qsizetype inserted)
{
    // For [4, 7) replaced by 5 characters, 2 stays, 6 goes to the end of the insertion at 9, and
    // 10 becomes 12.
    const auto moved = [&](qsizetype at) {
        if (at < position)
            return at;
        if (at <= position + removed)
            return position + inserted;
        return at + inserted - removed;
    };
    m_position = moved(m_position);
    m_anchor = moved(m_anchor);
}

void TextEngine::record(qsizetype from, qsizetype to, qsizetype insertedLength, Kind kind)
{
    // Used up by this edit, whatever becomes of it, so that the one after may join again.
    const bool separated = std::exchange(m_separateNext, false);
    const std::size_t done = m_done;
    // A new edit drops the undone ones; their positions no longer fit the text.
    m_history.resize(m_done);
    TextStore::Piece removed = m_text.piece(from, to - from);
    // join() moves from `removed` only where it succeeds, so the piece is still whole for the new
    // step below. A joined edit keeps the first one's `before`, and an undo goes back to where the
    // run began.
    if (!separated && !m_history.empty() &&
        join(m_history.back(), from, to, insertedLength, kind, removed))
        return;

    const Place before{m_anchor, m_position};
    std::optional<Place> afterPrevious;
    // Noted only after a separation and with an edit before it to redo. If [2, 5) was selected and
    // then replaced, a redo of the edit before selects [2, 5) again.
    if (separated && done > 0) {
        // Qt's line edit notes the caret as the edit's first character goes in or out.
        if (hasSelection() && from == selectionStart() && to == selectionEnd())
            afterPrevious = before;
        else if (insertedLength > 0 && from == to)
            afterPrevious = Place{from + 1, from + 1};
        else
            afterPrevious = Place{from, from};
    }
    m_history.push_back({.position = from,
                         .removedLength = to - from,
                         .removed = std::move(removed),
                         .insertedLength = insertedLength,
                         .inserted = {},
                         .kind = kind,
                         .before = before,
                         .afterPrevious = afterPrevious,
                         .withPrevious = false});
    m_done = m_history.size();
}

bool TextEngine::join(Edit &last, qsizetype from, qsizetype to, qsizetype insertedLength, Kind kind,
                      TextStore::Piece &removed)
{
    // Kind::Other and a selection's removal never join what came before; the others join their own
    // kind, or a run that follows a selection's removal.
    if (kind == Kind::Other || kind == Kind::SelectionRemoval ||
        (last.kind != kind && last.kind != Kind::SelectionRemoval))
        return false;
    const bool deletes = insertedLength == 0 && last.insertedLength == 0;
    // Backspace over [4, 5) and then [3, 4): the new end meets the old position, so the new piece
    // goes in front and the step now starts at 3.
    const bool before =
        (kind == Kind::Deleting || kind == Kind::Backspace) && deletes && to == last.position;
    // Delete leaves the caret in place, so a second [2, 3) starts at the same position and its
    // piece goes behind.
    const bool after =
        (kind == Kind::Deleting || kind == Kind::Delete) && deletes && from == last.position;
    if (kind == Kind::Typing && to == from && from == last.position + last.insertedLength) {
        // Only the length grows, as the typed characters are in the text until an undo takes them
        // out.
        last.insertedLength += insertedLength;
    } else if (before) {
        last.removed = joined(std::move(removed), last.removed);
        last.position = from;
    } else if (after) {
        last.removed = joined(std::move(last.removed), removed);
    } else {
        return false;
    }
    last.removedLength = last.removed.size();
    // After a selection's removal the step takes the kind of the run: once a Backspace has joined,
    // a Delete begins a new step.
    last.kind = kind;
    return true;
}

void TextEngine::clear()
{
    m_observer.aboutToChange(0, m_text.size());
    // Read before the store is emptied, as textReset() tells the old length.
    const qsizetype removed = m_text.size();
    m_text.clear();
    clearHistory();
    m_position = m_anchor = 0;
    m_observer.textReset(removed, 0);
}

void TextEngine::setText(const QString &text)
{
    m_observer.aboutToChange(0, m_text.size());
    const qsizetype removed = m_text.size();
    m_text.assign(text);
    // The recorded positions belong to the old text and would be wrong in the new one.
    clearHistory();
    m_position = m_anchor = 0;
    m_observer.textReset(removed, m_text.size());
}

void TextEngine::clearHistory()
{
    m_history.clear();
    m_done = 0;
    // With no edit left before it, the next one has nothing to be separated from.
    m_separateNext = false;
}

void TextEngine::undo()
{
    bool more = true;
    while (more && m_done > 0) {
        Edit &edit = m_history[--m_done];
        // Taken out of the text before apply() overwrites it, as a redo needs it. For an edit at 2
        // that put 3 characters in place of one, this is [2, 5), and the old character goes back
        // there.
        edit.inserted = m_text.piece(edit.position, edit.insertedLength);
        apply(edit.position, edit.position + edit.insertedLength, edit.removed);
        edit.removed = {};
        // Set after apply(), whose follow() has moved both; the selection from before the edit
        // comes back this way.
        m_anchor = edit.before.anchor;
        m_position = edit.before.position;
        more = edit.withPrevious;
    }
}

void TextEngine::redo()
{
    // Runs at least once without looking, so a caller has to ask isRedoAvailable() first. It then
    // goes on through the edits marked as belonging to the one before.
    do {
        Edit &edit = m_history[m_done++];
        edit.removed = m_text.piece(edit.position, edit.removedLength);
        apply(edit.position, edit.position + edit.removedLength, edit.inserted);
        edit.inserted = {};
        // Typing or deleting after a redo begins a new step instead of joining the redone one.
        edit.kind = Kind::Other;
        // m_done already points past this edit, so this is the place noted by the next one;
        // without it the caret goes to the end of what was inserted.
        const std::optional<Place> next =
            m_done < m_history.size() ? m_history[m_done].afterPrevious : std::nullopt;
        const qsizetype end = edit.position + edit.insertedLength;
        const Place after = next.value_or(Place{end, end});
        m_anchor = after.anchor;
        m_position = after.position;
    } while (m_done < m_history.size() && m_history[m_done].withPrevious);
}
