// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "textstore.h"

#include <QStringView>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

// A field's text with its caret, anchor and edit history, as Qt's text control is the
// engine under its editors. The text changes only here, and every change tells the
// widget through its Observer, so that history, layout, what a screen reader is told and
// the selection cannot fall out of step: the store is never handed out for writing.
class TextEngine
{
public:
    // The widget over the engine.
    class Observer
    {
    public:
        // Before the text changes: what still refers to the old text lets go of it.
        virtual void aboutToChange() = 0;
        // [position, position + removed) was replaced by `inserted` characters; the caret
        // and the anchor have moved with the text already.
        virtual void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted) = 0;
        // The whole text was set by the program; the history starts anew.
        virtual void textReset(qsizetype removed, qsizetype inserted) = 0;

    protected:
        ~Observer() = default;
    };

    // How an edit joins the one before it: typing and deleting character by character
    // are undone together, as in Qt's editors.
    enum class Kind
    {
        Typing,
        Deleting,
        Other,
    };

    explicit TextEngine(Observer &observer) : m_observer(observer) {}

    const TextStore &text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }

    qsizetype position() const { return m_position; }
    qsizetype anchor() const { return m_anchor; }
    bool hasSelection() const { return m_anchor != m_position; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_position); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_position); }
    // Clamped to the text. A move of the caret is no change of the text.
    void setSelection(qsizetype anchor, qsizetype position);
    void setCaret(qsizetype position) { setSelection(position, position); }

    // The edits, each one step of the history.
    void replace(qsizetype from, qsizetype to, QStringView text, Kind kind);
    void replace(qsizetype from, qsizetype to, std::string_view bytes, Kind kind);
    void replace(qsizetype from, qsizetype to, const TextStore::Piece &piece, Kind kind);
    // Into an empty text, taking the bytes over without a copy.
    void takeOver(std::string &&bytes);
    // The last edit is undone and redone together with the one before it.
    void joinWithPrevious();

    // The program's own text, as Qt's setPlainText(): no step of the history, which it
    // clears.
    void clear();
    void setText(QStringView text);

    bool isUndoAvailable() const { return m_done > 0; }
    bool isRedoAvailable() const { return m_done < m_history.size(); }
    void undo();
    void redo();

private:
    struct Edit
    {
        qsizetype position = 0;
        TextStore::Piece removed;
        qsizetype insertedLength = 0;
        TextStore::Piece inserted; // only while undone
        Kind kind = Kind::Other;
        qsizetype anchorBefore = 0;
        qsizetype positionBefore = 0;
        bool withPrevious = false;
    };

    void record(qsizetype from, qsizetype to, qsizetype insertedLength, Kind kind);
    // The one place where the text changes.
    template <class Text> void apply(qsizetype from, qsizetype to, const Text &inserted);
    void moved(qsizetype position, qsizetype removed, qsizetype inserted);

    Observer &m_observer;
    TextStore m_text;
    qsizetype m_position = 0;
    qsizetype m_anchor = 0;
    // The edits done come first, [0, m_done); those undone follow, the next to redo first.
    std::vector<Edit> m_history;
    std::size_t m_done = 0;
};
