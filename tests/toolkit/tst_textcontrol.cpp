// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The control that edits for both fields, on its own over a field of plain steps: each
// field's rules join and remove as its Qt editor does, and every incoming text passes the
// field's rule.

#include "toolkit/editkeys.h"
#include "toolkit/textcontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <vector>

namespace {

// A field whose steps are single characters and blank-separated words, whose rule makes
// every line break a blank, and which offers its selection as plain text.
struct PlainField : TextEngine::Observer, TextControl::Field
{
    explicit PlainField(const TextControl::Rules &rules) : control(engine, *this, rules) {}

    // The observer calls do nothing because the tests read text, caret and selection straight from
    // the engine.
    void aboutToChange(qsizetype, qsizetype) override {}
    void textReplaced(qsizetype, qsizetype, qsizetype) override {}
    void textReset(qsizetype, qsizetype) override {}

    // One break becomes one blank, so the fitted text is as long as the incoming one.
    QString fitted(const QString &text) const override
    {
        QString fitted = text;
        return fitted.replace(u'\n', u' ');
    }
    // Goes one UTF-16 unit in the given direction, +1 or -1, and stays within the text, so a step
    // at either end returns the position it was given. It knows nothing of surrogate pairs: from 3
    // in a text of one letter and one pair it answers 2, inside the pair.
    qsizetype step(qsizetype position, int direction, QTextLayout::CursorMode mode) override
    {
        const QString text = engine.text().toString();
        qsizetype at = std::clamp<qsizetype>(position + direction, 0, text.size());
        // A word step goes on until the next character in its direction is a blank or an end is
        // reached. Backwards from 7 in "one two", the position falls to 6, 5 and 4 and stops,
        // since text[3] is the blank. The first unit is passed unchecked, so a blank right beside
        // the start is stepped over. The bounds are tested first to keep the index valid.
        while (mode == QTextLayout::SkipWords && at > 0 && at < text.size() &&
               text[direction > 0 ? at : at - 1] != u' ')
            at += direction;
        return at;
    }
    void moveCaret(qsizetype position, bool select) override
    {
        // The anchor comes first, the caret second; with both at the same position nothing is
        // selected.
        engine.setSelection(select ? engine.anchor() : position, position);
    }
    QMimeData *offered(qsizetype from, qsizetype to, QClipboard::Mode) override
    {
        // Nothing here keeps or deletes the object, so it belongs to the caller.
        auto *data = new QMimeData;
        data->setText(engine.text().mid(from, to - from));
        return data;
    }

    QString text() const { return engine.text().toString(); }
    // Counts by undoing until the control reports that nothing is left. That uses up the history
    // and changes the text, so compare the edited text before calling this.
    int undoSteps()
    {
        int steps = 0;
        while (control.undo())
            ++steps;
        return steps;
    }

    // The engine must stay declared before the control: members are built in the order of their
    // declaration, and the control is given the engine.
    TextEngine engine{*this, TextStore::Form::Utf16};
    TextControl control;
};

enum class Field
{
    Line,
    Pane,
};

const TextControl::Rules &rulesOf(Field field)
{
    return field == Field::Line ? lineEditRules : plainTextRules;
}

// A press of the script: a deletion, or typed text.
struct Press
{
    // None marks a press that types; with any other value the typed text is not read.
    Deletion deletion = Deletion::None;
    const char *typed = "";
};

} // namespace

// The data tables carry these types in QVariant columns. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(CaretKey)
Q_DECLARE_METATYPE(std::vector<Press>)

class TestTextControl : public QObject
{
    Q_OBJECT

private slots:
    void pressesJoinByTheFieldsRules_data();
    void pressesJoinByTheFieldsRules();
    void incomingTextPassesTheFieldsRule();
    void emptyPasteOverSelection_data();
    void emptyPasteOverSelection();
    void inputMethodCommitOverSelection_data();
    void inputMethodCommitOverSelection();
    void inputMethodAskedWithinStretch_data();
    void inputMethodAskedWithinStretch();
    void stepTargetOfMove_data();
    void stepTargetOfMove();
};

// Where the two fields differ, they still reach the same text, and only the number of undo steps
// tells their rules apart.
void TestTextControl::pressesJoinByTheFieldsRules_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<std::vector<Press>>("presses");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("undoSteps");

    // In "abcdef" with the caret at 3, Backspace takes "c" and leaves the caret at 2, then Delete
    // takes "d", which gives "abef".
    const std::vector<Press> backspaceThenDelete{{Deletion::CharacterBefore},
                                                 {Deletion::CharacterAfter}};
    QTest::newRow("the pane joins Backspace and Delete")
        << Field::Pane << QStringLiteral("abcdef") << 3 << 3 << backspaceThenDelete
        << QStringLiteral("abef") << 1;
    QTest::newRow("the line keeps Backspace and Delete apart")
        << Field::Line << QStringLiteral("abcdef") << 3 << 3 << backspaceThenDelete
        << QStringLiteral("abef") << 2;

    const std::vector<Press> typedOverSelection{{Deletion::None, "x"}, {Deletion::None, "y"}};
    QTest::newRow("the line joins typing over a selection with what follows")
        << Field::Line << QStringLiteral("abc") << 0 << 3 << typedOverSelection
        << QStringLiteral("xy") << 1;
    QTest::newRow("the pane keeps typing over a selection a step of its own")
        << Field::Pane << QStringLiteral("abc") << 0 << 3 << typedOverSelection
        << QStringLiteral("xy") << 2;

    for (const Field field : {Field::Line, Field::Pane}) {
        const char *name = field == Field::Line ? "line" : "pane";
        // The four UTF-8 bytes become two UTF-16 units, so the text is 3 long and the caret at 3
        // stands at its end. Removing a single unit would leave half a pair after the letter.
        QTest::addRow("a surrogate pair goes with one Backspace in the %s", name)
            << field << QString::fromUtf8("a\xF0\x9F\x98\x80") << 3 << 3
            << std::vector<Press>{{Deletion::CharacterBefore}} << QStringLiteral("a") << 1;
        QTest::addRow("the word before goes whole in the %s", name)
            << field << QStringLiteral("one two") << 7 << 7
            << std::vector<Press>{{Deletion::WordBefore}} << QStringLiteral("one ") << 1;
        // Presses that remove nothing must not leave an empty step in the history either.
        QTest::addRow("nothing goes before the start in the %s", name)
            << field << QStringLiteral("ab") << 0 << 0
            << std::vector<Press>{{Deletion::CharacterBefore}, {Deletion::WordBefore}}
            << QStringLiteral("ab") << 0;
    }
}

void TestTextControl::pressesJoinByTheFieldsRules()
{
    QFETCH(Field, field);
    QFETCH(QString, start);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(std::vector<Press>, presses);
    QFETCH(QString, text);
    QFETCH(int, undoSteps);

    PlainField plain(rulesOf(field));
    // Text set through the engine is no step of the history, so undoing everything ends at this
    // text and not at an empty one.
    plain.engine.setText(start);
    plain.engine.setSelection(anchor, caret);
    for (const Press &press : presses) {
        if (press.deletion != Deletion::None)
            plain.control.deleteBy(press.deletion);
        else
            plain.control.insert(QString::fromUtf8(press.typed));
    }
    QCOMPARE(plain.text(), text);
    QCOMPARE(plain.undoSteps(), undoSteps);
    // The count above has undone every step, so this checks that the steps lead back exactly to
    // the start.
    QCOMPARE(plain.text(), start);
}

// Typed, pasted and committed text alike, the caret after it.
void TestTextControl::incomingTextPassesTheFieldsRule()
{
    PlainField plain(lineEditRules);
    // The three texts become "a ", "b c" and " d" and join to "a b c d". They line up only if the
    // caret ends up behind each one before the next arrives.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a\n"));
    QVERIFY(plain.control.type(&typed));
    QApplication::clipboard()->setText(QStringLiteral("b\nc"));
    QVERIFY(plain.control.paste());
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\nd"));
    plain.control.inputMethod(&committed);
    QCOMPARE(plain.text(), QStringLiteral("a b c d"));
    QCOMPARE(plain.engine.position(), plain.text().size());
}

void TestTextControl::emptyPasteOverSelection_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("the line's selection goes") << Field::Line << QStringLiteral("ac");
    QTest::newRow("the pane's selection stays") << Field::Pane << QStringLiteral("abc");
}

void TestTextControl::emptyPasteOverSelection()
{
    QFETCH(Field, field);
    QFETCH(QString, text);

    PlainField plain(rulesOf(field));
    plain.engine.setText(QStringLiteral("abc"));
    plain.engine.setSelection(1, 2);
    // The clipboard is shared by the whole run and may still hold another test's text.
    QApplication::clipboard()->clear();
    plain.control.paste();
    QCOMPARE(plain.text(), text);
}

void TestTextControl::inputMethodCommitOverSelection_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    // Taking out "c" leaves "abd" with the caret at 2. The character before it is now "b", and "X"
    // takes its place.
    QTest::newRow("the line takes the selection out, then replaces before the caret")
        << Field::Line << QStringLiteral("aXd");
    // Counted from the caret at 3 with "c" still in the text, the character before it is "c"
    // itself, so "b" stays.
    QTest::newRow("the pane replaces the selection") << Field::Pane << QStringLiteral("abXd");
}

// "abcd" with "c" selected; the commit replaces one character before the caret.
void TestTextControl::inputMethodCommitOverSelection()
{
    QFETCH(Field, field);
    QFETCH(QString, text);

    PlainField plain(rulesOf(field));
    plain.engine.setText(QStringLiteral("abcd"));
    plain.engine.setSelection(2, 3);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("X"), -1, 1);
    plain.control.inputMethod(&committed);
    QCOMPARE(plain.text(), text);
}

// Positions in the answers count from the start of the stretch: the caret gives 4 - 2 = 2, while
// the anchor would give 1 - 2 = -1 and is held at 0.
void TestTextControl::inputMethodAskedWithinStretch_data()
{
    QTest::addColumn<Qt::InputMethodQuery>("query");
    QTest::addColumn<QVariant>("answer");
    QTest::newRow("the caret, within the stretch") << Qt::ImCursorPosition << QVariant(2);
    QTest::newRow("an anchor before the stretch, at its start")
        << Qt::ImAnchorPosition << QVariant(0);
    QTest::newRow("the stretch") << Qt::ImSurroundingText << QVariant(QStringLiteral("cdef"));
    // [1, 4) and [2, 6) share [2, 4), so the selected "b" is left out.
    QTest::newRow("the selection, cut to the stretch")
        << Qt::ImCurrentSelection << QVariant(QStringLiteral("cd"));
    QTest::newRow("the text before the caret")
        << Qt::ImTextBeforeCursor << QVariant(QStringLiteral("cd"));
    QTest::newRow("the text after the caret")
        << Qt::ImTextAfterCursor << QVariant(QStringLiteral("ef"));
    // An invalid QVariant stands for no answer.
    QTest::newRow("the field's own question, unanswered") << Qt::ImFont << QVariant();
}

// "abcdef" with [1, 4) selected, the caret at 4, asked about the stretch [2, 6).
void TestTextControl::inputMethodAskedWithinStretch()
{
    QFETCH(Qt::InputMethodQuery, query);
    QFETCH(QVariant, answer);

    PlainField plain(plainTextRules);
    plain.engine.setText(QStringLiteral("abcdef"));
    plain.engine.setSelection(1, 4);
    QCOMPARE(plain.control.inputMethodQuery(query, 2, 6), answer);
}

// A target of -1 stands for no answer, since no position in a text is negative.
void TestTextControl::stepTargetOfMove_data()
{
    QTest::addColumn<CaretKey>("key");
    QTest::addColumn<bool>("toEdge");
    QTest::addColumn<qsizetype>("target");
    // A plain step from the caret at 2 would give 3, so 5 shows that the far edge was taken.
    QTest::newRow("Right collapses a selection to its end")
        << CaretKey{CaretMove::NextCharacter, false} << true << qsizetype(5);
    // The caret already stands at the start, so the answer is 2 and not the 1 of a plain step.
    QTest::newRow("Left collapses a selection to its start")
        << CaretKey{CaretMove::PreviousCharacter, false} << true << qsizetype(2);
    QTest::newRow("Right steps from the caret where a selection keeps no edge")
        << CaretKey{CaretMove::NextCharacter, false} << false << qsizetype(3);
    QTest::newRow("Shift+Right steps on from the caret")
        << CaretKey{CaretMove::NextCharacter, true} << true << qsizetype(3);
    // A word move starts from the caret even where a selection keeps its edges: from 2 it passes
    // "ab" and ends at 0.
    QTest::newRow("a word back goes to the word's start")
        << CaretKey{CaretMove::PreviousWord, false} << true << qsizetype(0);
    QTest::newRow("a line is the field's own")
        << CaretKey{CaretMove::NextLine, false} << true << qsizetype(-1);
}

// "ab cd ef" with [5, 2) selected, the caret at 2.
void TestTextControl::stepTargetOfMove()
{
    QFETCH(CaretKey, key);
    QFETCH(bool, toEdge);
    QFETCH(qsizetype, target);

    PlainField plain(plainTextRules);
    plain.engine.setText(QStringLiteral("ab cd ef"));
    plain.engine.setSelection(5, 2);
    QCOMPARE(plain.control.stepTarget(key, toEdge).value_or(-1), target);
}

// The clipboard needs a QApplication, which this macro sets up before the tests run.
QTEST_MAIN(TestTextControl)
#include "tst_textcontrol.moc"
