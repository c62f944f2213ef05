// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textengine.h"

namespace {

// Two byte pieces stay bytes. As soon as either is wide, both go through toString() and the result
// is wide, so no character is lost.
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

void TextEngine::setSelection(qsizetype anchor, qsizetype position)
{
    // Both ends are clamped on their own and not sorted, so the anchor may lie after the position.
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    m_position = std::clamp<qsizetype>(position, 0, m_text.size());
}

void TextEngine::replace(qsizetype from, qsizetype to, QStringView text, Kind kind)
{
    // Recording comes first because it copies the text about to be removed and the old anchor and
    // position, which apply() changes.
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
    if (!m_text.isEmpty()) {
        replace(m_text.size(), m_text.size(), std::string_view(bytes), Kind::Other);
        return;
    }
    // The length is read before the move, as bytes can't be relied on for it afterwards.
    const qsizetype length = qsizetype(bytes.size());
    record(0, 0, length, Kind::Other);
    m_observer.aboutToChange();
    m_text.assign(std::move(bytes));
    moved(0, 0, length);
    m_observer.textReplaced(0, 0, length);
}

void TextEngine::joinWithPrevious()
{
    if (m_done > 0)
        m_history[m_done - 1].withPrevious = true;
}

template <class Text> void TextEngine::apply(qsizetype from, qsizetype to, const Text &inserted)
{
    m_observer.aboutToChange();
    m_text.replace(from, to - from, inserted);
    moved(from, to - from, lengthOf(inserted));
    m_observer.textReplaced(from, to - from, lengthOf(inserted));
}

// Positions at or after a change move with it, as the cursors of Qt's documents do.
void TextEngine::moved(qsizetype position, qsizetype removed, qsizetype inserted)
{
    // With 3 to 5 replaced by four characters, 2 stays, 4 becomes 7 and 10 becomes 12.
    const auto follow = [&](qsizetype at) {
        if (at < position)
            return at;
        if (at <= position + removed)
            return position + inserted;
        return at + inserted - removed;
    };
    m_position = follow(m_position);
    m_anchor = follow(m_anchor);
}

void TextEngine::record(qsizetype from, qsizetype to, qsizetype insertedLength, Kind kind)
{
    // A new edit discards the undone ones, so they can no longer be redone.
    m_history.resize(m_done);
    TextStore::Piece removed = m_text.piece(from, to - from);
    if (!m_history.empty() && kind != Kind::Other && m_history.back().kind == kind) {
        Edit &last = m_history.back();
        // Typing extends the last edit only where that one ended: one character at 5, then one at
        // 6, become a single edit at 5 with length 2.
        if (kind == Kind::Typing && to == from && from == last.position + last.insertedLength) {
            last.insertedLength += insertedLength;
            return;
        }
        if (kind == Kind::Deleting && insertedLength == 0 && last.insertedLength == 0) {
            // Deleting backwards: after 7 to 8, removing 6 to 7 puts its text in front and moves
            // the edit to 6.
            if (to == last.position) {
                last.removed = joined(std::move(removed), last.removed);
                last.position = from;
                return;
            }
            // Deleting forwards: the position stays and the removed text is appended.
            if (from == last.position) {
                last.removed = joined(std::move(last.removed), removed);
                return;
            }
        }
    }
    m_history.push_back({from, std::move(removed), insertedLength, {}, kind, m_anchor, m_position});
    m_done = m_history.size();
}

void TextEngine::clear()
{
    m_observer.aboutToChange();
    const qsizetype removed = m_text.size();
    m_text.clear();
    m_history.clear();
    m_done = 0;
    m_position = m_anchor = 0;
    m_observer.textReset(removed, 0);
}

// The observer gets two resets, the removal from clear() and then the insertion. The history is
// gone, so this can't be undone.
void TextEngine::setText(QStringView text)
{
    clear();
    m_text.assign(text);
    m_observer.textReset(0, m_text.size());
}

void TextEngine::undo()
{
    bool more = true;
    while (more && m_done > 0) {
        Edit &edit = m_history[--m_done];
        // A done edit keeps only the length of its insertion. The text is fetched here for redo(),
        // before apply() takes it out.
        edit.inserted = m_text.piece(edit.position, edit.insertedLength);
        apply(edit.position, edit.position + edit.insertedLength, edit.removed);
        // Set after apply(), which has moved both.
        m_anchor = edit.anchorBefore;
        m_position = edit.positionBefore;
        more = edit.withPrevious;
    }
}

void TextEngine::redo()
{
    // The first pass is unchecked, so an undone edit must exist. Further passes take the edits
    // joined to it.
    do {
        Edit &edit = m_history[m_done++];
        apply(edit.position, edit.position + edit.removed.size(), edit.inserted);
        m_anchor = m_position = edit.position + edit.insertedLength;
        edit.inserted = {};
        // record() never merges into Kind::Other, so later typing or deleting starts a new undo
        // step.
        edit.kind = Kind::Other;
    } while (m_done < m_history.size() && m_history[m_done].withPrevious);
}
