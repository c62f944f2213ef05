// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/preedit.h"
#include "toolkit/textengine.h"

#include <QClipboard>
#include <QString>
#include <QStringView>
#include <QTextLayout>
#include <QVariant>

#include <optional>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
enum class Deletion;
struct CaretKey;

// The editing both fields do, carried out on their engine as Qt's line control and text
// control carry it out under its editors: typing and the typed-text rule, deleting, an
// input method's commits, the clipboard and the history. Where the two fields edit
// differently, their Rules say how; what needs their layout, they answer as the Field.
class TextControl
{
public:
    using Kind = TextEngine::Kind;

    // The widget over the control.
    class Field
    {
    public:
        // What an incoming text becomes in the field: its rule for characters and line
        // breaks, for typed, pasted and committed text alike.
        virtual QString fitted(const QString &text) const = 0;
        // By the field's own steps through its laid-out text.
        virtual qsizetype step(qsizetype position, int direction, QTextLayout::CursorMode mode) = 0;
        // Moves the caret, or with `select` the selection's end, as the field tells it.
        virtual void moveCaret(qsizetype position, bool select) = 0;
        // The clipboard's or the X11 selection's form of [from, to).
        virtual QMimeData *offered(qsizetype from, qsizetype to, QClipboard::Mode mode) = 0;
        // Before the control edits: a composition still open ends.
        virtual void commitPreedit() {}
        // After an edit of the control's, `edited` where the user made it; `selectionMoved`
        // where the selection may differ from the one before.
        virtual void changed(bool edited, bool selectionMoved)
        {
            Q_UNUSED(edited);
            Q_UNUSED(selectionMoved);
        }

    protected:
        ~Field() = default;
    };

    // How each field's Qt editor edits, where the two differ.
    struct Rules
    {
        // Each move of the caret, a paste and an undo begin a step of their own, and a
        // redo leaves the caret where it was noted, as in Qt's line edit; Qt's document
        // joins by position only.
        bool separatesSteps = false;
        // How Backspace, Delete and the removal of a selection by a key join the edits
        // before them.
        Kind backspace = Kind::Deleting;
        Kind deletion = Kind::Deleting;
        Kind selectionRemoval = Kind::Other;
        // Typing over a selection: the line joins what is typed after it into one step.
        Kind typingOverSelection = Kind::Other;
        // A word is selected before it goes, so that it is told as a selection.
        bool selectsWordToDelete = false;
        // An empty clipboard pasted over a selection removes it, as in Qt's line edit;
        // Qt's text control leaves it.
        bool emptyPasteRemovesSelection = false;
        // An input method's first composing, or its commit, takes a selection out before
        // its replacement, as in Qt's line edit; Qt's text control replaces the selection.
        bool inputRemovesSelection = false;
        // A tab is typed text, as in Qt's plain text edit.
        bool takesTabs = false;
    };

    TextControl(TextEngine &engine, Field &field, Rules rules)
        : m_engine(engine), m_field(field), m_rules(rules)
    {
    }

    const Preedit &preedit() const { return m_preedit; }
    // Ends the composition without committing it; whether there was one.
    bool dropPreedit();

    // The one entry of the fields' edits: [from, to) replaced by `text` as the field's rule
    // fits it, the caret after it.
    void edit(qsizetype from, qsizetype to, const QString &text, Kind kind, bool edited = true);
    // Typed text, or with another kind text of a step of its own, in place of the
    // selection.
    void insert(const QString &text, Kind kind = Kind::Typing);
    // Whether a key's text goes in, by the typed-text rule; type() puts it in.
    bool typesText(const QKeyEvent *event) const;
    bool type(const QKeyEvent *event);
    void deleteBy(Deletion deletion);
    // The selection, by a command, as one step of its own.
    void removeSelection();

    // Whether there was a step to undo or redo.
    bool undo();
    bool redo();

    void copy(QClipboard::Mode mode = QClipboard::Clipboard);
    // What is selected goes to the X11 selection, where the platform has one.
    void offerSelection();
    void cut();
    // Whether it edited.
    bool paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // An input method's commit, and the composition it brings.
    void inputMethod(const QInputMethodEvent *event);
    // An input method's questions about the text, answered from the stretch [from, to)
    // around the caret that the field tells; nothing for the others.
    QVariant inputMethodQuery(Qt::InputMethodQuery query, qsizetype from, qsizetype to) const;

    // Where a move by a character or a word takes the caret, by the field's steps; nothing
    // for the moves of the field's layout. Without `select`, a move by a character from a
    // selection goes to its edge where `toEdge`.
    std::optional<qsizetype> stepTarget(CaretKey key, bool toEdge);

private:
    void separate();
    // The selection, removed by a key or cut.
    void removeSelectionByKey();

    TextEngine &m_engine;
    Field &m_field;
    const Rules m_rules;
    Preedit m_preedit;
};

// As Qt's line edit edits: its history notes the caret, Backspace and Delete each join runs
// of their own, and a selection goes before what replaces it.
inline constexpr TextControl::Rules lineEditRules{
    .separatesSteps = true,
    .backspace = TextEngine::Kind::Backspace,
    .deletion = TextEngine::Kind::Delete,
    .selectionRemoval = TextEngine::Kind::SelectionRemoval,
    .typingOverSelection = TextEngine::Kind::Typing,
    .selectsWordToDelete = true,
    .emptyPasteRemovesSelection = true,
    .inputRemovesSelection = true,
    .takesTabs = false,
};

// As Qt's plain text edit edits: its document joins edits by their places alone.
inline constexpr TextControl::Rules plainTextRules{.takesTabs = true};
