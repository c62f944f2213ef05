// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The standard keys both fields read alike, each pressed as the platform binds it.

#include "toolkit/editkeys.h"

#include <QKeyEvent>
#include <QTest>

#include <optional>
#include <tuple>

// Checks how a key press is read as an edit command, a deletion or a caret move. Rows name
// standard keys rather than fixed combinations; binding() looks up what the running platform
// assigns, press() makes a key event of it, and the event goes straight to the function under
// test, without a widget. Where the platform binds nothing, the command and caret tests skip the
// row, while the deletion test's data leaves it out. The metatype declarations let the three enums
// serve as column types.
Q_DECLARE_METATYPE(EditCommand)
Q_DECLARE_METATYPE(Deletion)
Q_DECLARE_METATYPE(CaretMove)

namespace {

// Empty when the platform has no binding for the key, so callers must test the result before they
// dereference it.
std::optional<QKeyCombination> binding(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty())
        return std::nullopt;
    // A key sequence can hold several combinations pressed one after another; one key event
    // carries a single combination, so the first one of the first binding stands for the key.
    return bindings.first()[0];
}

// The event's text stays empty, so a result can come only from the key and its modifiers.
QKeyEvent press(QKeyCombination combination)
{
    return QKeyEvent(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
}

} // namespace

class TestEditKeys : public QObject
{
    Q_OBJECT

private slots:
    void commandOfStandardKey_data();
    void commandOfStandardKey();
    void deletionOfKey_data();
    void deletionOfKey();
    void caretMoveOfStandardKey_data();
    void caretMoveOfStandardKey();
};

void TestEditKeys::commandOfStandardKey_data()
{
    QTest::addColumn<QKeySequence::StandardKey>("key");
    QTest::addColumn<EditCommand>("command");
    QTest::newRow("undo") << QKeySequence::Undo << EditCommand::Undo;
    QTest::newRow("redo") << QKeySequence::Redo << EditCommand::Redo;
    QTest::newRow("select all") << QKeySequence::SelectAll << EditCommand::SelectAll;
    QTest::newRow("copy") << QKeySequence::Copy << EditCommand::Copy;
    QTest::newRow("cut") << QKeySequence::Cut << EditCommand::Cut;
    QTest::newRow("paste") << QKeySequence::Paste << EditCommand::Paste;
    // Delete has a binding of its own but belongs to deletion(); editCommand() has to answer None
    // for it.
    QTest::newRow("a delete is no such command") << QKeySequence::Delete << EditCommand::None;
}

void TestEditKeys::commandOfStandardKey()
{
    QFETCH(QKeySequence::StandardKey, key);
    QFETCH(EditCommand, command);
    const std::optional<QKeyCombination> combination = binding(key);
    // QSKIP returns from the function for this row alone; the rows after it still run.
    if (!combination)
        QSKIP("the platform binds no key to it");
    const QKeyEvent event = press(*combination);
    QCOMPARE(editCommand(&event), command);
}

void TestEditKeys::deletionOfKey_data()
{
    QTest::addColumn<QKeyCombination>("combination");
    QTest::addColumn<Deletion>("deletion");
    QTest::newRow("backspace") << QKeyCombination(Qt::Key_Backspace) << Deletion::CharacterBefore;
    QTest::newRow("backspace with shift held")
        << QKeyCombination(Qt::ShiftModifier, Qt::Key_Backspace) << Deletion::CharacterBefore;
    // Modifiers count: shift leaves backspace a deletion of one character, but alt and ctrl
    // together make it no deletion at all.
    QTest::newRow("backspace with alt and ctrl held")
        << QKeyCombination(Qt::AltModifier | Qt::ControlModifier, Qt::Key_Backspace)
        << Deletion::None;
    // These keys are looked up while the table is built, because the column holds a finished
    // combination. The braced list needs one common type, which the tuples have since their string
    // literals decay to const char pointers.
    for (const auto &[name, key, deletion] :
         {std::tuple("delete", QKeySequence::Delete, Deletion::CharacterAfter),
          std::tuple("delete end of word", QKeySequence::DeleteEndOfWord, Deletion::WordAfter),
          std::tuple("delete start of word", QKeySequence::DeleteStartOfWord,
                     Deletion::WordBefore)}) {
        if (const std::optional<QKeyCombination> combination = binding(key))
            QTest::newRow(name) << *combination << deletion;
    }
    QTest::newRow("a letter") << QKeyCombination(Qt::Key_B) << Deletion::None;
}

void TestEditKeys::deletionOfKey()
{
    QFETCH(QKeyCombination, combination);
    QFETCH(Deletion, deletion);
    const QKeyEvent event = press(combination);
    // The leading :: is needed because QFETCH has declared a local variable named deletion, which
    // hides the function.
    QCOMPARE(::deletion(&event), deletion);
}

void TestEditKeys::caretMoveOfStandardKey_data()
{
    QTest::addColumn<QKeySequence::StandardKey>("key");
    QTest::addColumn<CaretMove>("move");
    QTest::addColumn<bool>("select");
    QTest::newRow("next character")
        << QKeySequence::MoveToNextChar << CaretMove::NextCharacter << false;
    QTest::newRow("select next character")
        << QKeySequence::SelectNextChar << CaretMove::NextCharacter << true;
    QTest::newRow("previous word")
        << QKeySequence::MoveToPreviousWord << CaretMove::PreviousWord << false;
    QTest::newRow("next line") << QKeySequence::MoveToNextLine << CaretMove::NextLine << false;
    QTest::newRow("select previous page")
        << QKeySequence::SelectPreviousPage << CaretMove::PreviousPage << true;
    QTest::newRow("select end of document")
        << QKeySequence::SelectEndOfDocument << CaretMove::EndOfDocument << true;
    QTest::newRow("start of line")
        << QKeySequence::MoveToStartOfLine << CaretMove::StartOfLine << false;
    // A key that moves nothing must also report select as false, since the test compares both
    // fields.
    QTest::newRow("undo moves nothing") << QKeySequence::Undo << CaretMove::None << false;
}

void TestEditKeys::caretMoveOfStandardKey()
{
    QFETCH(QKeySequence::StandardKey, key);
    QFETCH(CaretMove, move);
    QFETCH(bool, select);
    const std::optional<QKeyCombination> combination = binding(key);
    if (!combination)
        QSKIP("the platform binds no key to it");
    const QKeyEvent event = press(*combination);
    const CaretKey caret = caretKey(&event);
    QCOMPARE(caret.move, move);
    QCOMPARE(caret.select, select);
}

QTEST_MAIN(TestEditKeys)
#include "tst_editkeys.moc"
