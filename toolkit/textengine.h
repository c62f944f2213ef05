// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/textstore.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A field's text with its caret, anchor and edit history, as Qt's line control and text
// control are the engines under its editors. The text changes only here, and every change
// tells the widget through its Observer, so that history, layout, what a screen reader is
// told and the selection cannot fall out of step: the store is never handed out for
// writing.
class TextEngine
{
public:
    // The widget over the engine.
    class Observer
    {
    public:
        // [position, position + removed) is about to change: what still refers to the old
        // text takes it now.
        virtual void aboutToChange(qsizetype position, qsizetype removed) = 0;
        // [position, position + removed) was replaced by `inserted` characters; the caret
        // and the anchor have moved with the text already.
        virtual void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted) = 0;
        // The whole text was set by the program; the history starts anew.
        virtual void textReset(qsizetype removed, qsizetype inserted) = 0;

    protected:
        ~Observer() = default;
    };

    // How an edit joins the one before it into one step of the history. Typing joins
    // typing right after it. The pane deletes as Qt's document joins it, both ways; the
    // line backspaces and deletes each its own way, as Qt's line edit joins them, and takes
    // in the run that follows a selection a key removed.
    enum class Kind
    {
        Typing,
        Deleting,
        Backspace,
        Delete,
        SelectionRemoval,
        Other,
    };

    explicit TextEngine(Observer &observer, TextStore::Form form = TextStore::Form::Compact)
        : m_observer(observer), m_text(form)
    {
    }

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
    void selectAll() { setSelection(0, m_text.size()); }

    // The edits, each one step of the history or part of one.
    void replace(qsizetype from, qsizetype to, QStringView text, Kind kind);
    void replace(qsizetype from, qsizetype to, const QString &text, Kind kind);
    void replace(qsizetype from, qsizetype to, std::string_view bytes, Kind kind);
    void replace(qsizetype from, qsizetype to, const TextStore::Piece &piece, Kind kind);
    // The selection, or the empty place at the caret where there is none; how the edit
    // joins the one before it is the field's own rule.
    void replaceSelection(QStringView text, Kind kind)
    {
        replace(selectionStart(), selectionEnd(), text, kind);
    }
    void removeSelection(Kind kind)
    {
        if (hasSelection())
            replace(selectionStart(), selectionEnd(), QStringView(), kind);
    }
    // Into an empty text, taking the bytes over without a copy.
    void takeOver(std::string &&bytes);
    // The next edit begins a step of its own, and a redo of the one before it leaves the
    // caret where it stands now, as Qt's line edit notes it.
    void separate() { m_separateNext = true; }
    // The last edit is undone and redone together with the one before it.
    void joinWithPrevious();

    // The program's own text, as Qt's setPlainText() and setText(): no step of the history,
    // which it clears. The caret goes to the start.
    void clear();
    void setText(const QString &text);
    void clearHistory();

    bool isUndoAvailable() const { return m_done > 0; }
    bool isRedoAvailable() const { return m_done < m_history.size(); }
    // Each leaves the caret and the selection as they were before the edit, or after it.
    void undo();
    void redo();

private:
    struct Place
    {
        qsizetype anchor = 0;
        qsizetype position = 0;
    };

    // An edit holds only the part that is not in the text: what it removed while it is
    // done, what it inserted once it is undone, so that a long paste is not kept twice.
    struct Edit
    {
        qsizetype position = 0;
        qsizetype removedLength = 0;
        TextStore::Piece removed; // only while done
        qsizetype insertedLength = 0;
        TextStore::Piece inserted; // only while undone
        Kind kind = Kind::Other;
        Place before;
        // Where a redo of the edit before this one leaves the caret, when the caret moved
        // between the two.
        std::optional<Place> afterPrevious;
        bool withPrevious = false;
    };

    void record(qsizetype from, qsizetype to, qsizetype insertedLength, Kind kind);
    bool join(Edit &last, qsizetype from, qsizetype to, qsizetype insertedLength, Kind kind,
              TextStore::Piece &removed);
    // The one place where the text changes.
    template <class Text> void apply(qsizetype from, qsizetype to, const Text &inserted);
    void follow(qsizetype position, qsizetype removed, qsizetype inserted);

    Observer &m_observer;
    TextStore m_text;
    qsizetype m_position = 0;
    qsizetype m_anchor = 0;
    // The edits done come first, [0, m_done); those undone follow, the next to redo first.
    std::vector<Edit> m_history;
    std::size_t m_done = 0;
    bool m_separateNext = false;
};
