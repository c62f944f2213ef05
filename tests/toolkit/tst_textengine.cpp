// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine under both fields on its own: every change reaches its widget, the history
// joins steps as each field's Qt editor joins them, and the program's own text starts the
// history anew.

#include "toolkit/textengine.h"

#include <QTest>

#include <vector>

namespace {

using Kind = TextEngine::Kind;

// What a widget over the engine is told, one entry per change.
struct Recorder : TextEngine::Observer
{
    struct Told
    {
        qsizetype position;
        qsizetype removed;
        qsizetype inserted;
        bool reset;
    };
    std::vector<Told> told;
    int announced = 0;

    void aboutToChange(qsizetype, qsizetype) override { ++announced; }
    void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted) override
    {
        told.push_back({position, removed, inserted, false});
    }
    void textReset(qsizetype removed, qsizetype inserted) override
    {
        told.push_back({0, removed, inserted, true});
    }
};

// One edit of a script: replace [from, to) by text, as the given kind, after a move of
// the caret that separates it from the edit before where `separated`.
struct Step
{
    qsizetype from;
    qsizetype to;
    const char *text;
    Kind kind;
    bool separated = false;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TestTextEngine : public QObject
{
    Q_OBJECT

private slots:
    void editsJoinIntoSteps_data();
    void editsJoinIntoSteps();
    void everyChangeIsTold();
    void programTextClearsHistory();
    void redoLeavesCaretWhereTheLineNotedIt();
};

void TestTextEngine::editsJoinIntoSteps_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("undoSteps");

    QTest::newRow("typing joins typing after it")
        << std::vector<Step>{{0, 0, "a", Kind::Typing}, {1, 1, "b", Kind::Typing}}
        << QStringLiteral("ab") << 1;
    QTest::newRow("typing elsewhere is a step of its own")
        << std::vector<Step>{{0, 0, "a", Kind::Typing}, {0, 0, "b", Kind::Typing}}
        << QStringLiteral("ba") << 2;
    QTest::newRow("a moved caret separates typing")
        << std::vector<Step>{{0, 0, "a", Kind::Typing}, {1, 1, "b", Kind::Typing, true}}
        << QStringLiteral("ab") << 2;
    QTest::newRow("the pane's deleting joins either way")
        << std::vector<Step>{{0, 0, "abcd", Kind::Other},
                             {2, 3, "", Kind::Deleting},
                             {1, 2, "", Kind::Deleting},
                             {1, 2, "", Kind::Deleting}}
        << QStringLiteral("a") << 2;
    QTest::newRow("the line's Backspace joins backwards only")
        << std::vector<Step>{{0, 0, "abcd", Kind::Other},
                             {2, 3, "", Kind::Backspace},
                             {2, 3, "", Kind::Backspace},
                             {1, 2, "", Kind::Backspace}}
        << QStringLiteral("a") << 3;
    QTest::newRow("the line's Delete joins forwards only")
        << std::vector<Step>{{0, 0, "abcd", Kind::Other},
                             {1, 2, "", Kind::Delete},
                             {1, 2, "", Kind::Delete},
                             {0, 1, "", Kind::Delete}}
        << QStringLiteral("d") << 3;
    QTest::newRow("typing takes in the selection a key removed")
        << std::vector<Step>{{0, 0, "abc", Kind::Other},
                             {0, 3, "", Kind::SelectionRemoval, true},
                             {0, 0, "x", Kind::Typing}}
        << QStringLiteral("x") << 2;
    QTest::newRow("other edits never join")
        << std::vector<Step>{{0, 0, "a", Kind::Other}, {1, 1, "b", Kind::Other}}
        << QStringLiteral("ab") << 2;
}

void TestTextEngine::editsJoinIntoSteps()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(QString, text);
    QFETCH(int, undoSteps);

    Recorder widget;
    TextEngine engine(widget);
    for (const Step &step : steps) {
        if (step.separated)
            engine.separate();
        engine.replace(step.from, step.to, QString::fromUtf8(step.text), step.kind);
    }
    QCOMPARE(engine.text().toString(), text);
    int undone = 0;
    while (engine.isUndoAvailable()) {
        engine.undo();
        ++undone;
    }
    QCOMPARE(undone, undoSteps);
    QCOMPARE(engine.text().toString(), QString());
    while (engine.isRedoAvailable())
        engine.redo();
    QCOMPARE(engine.text().toString(), text);
}

// The widget hears of every change, before and after, undo and redo included, with the
// caret already moved with the text.
void TestTextEngine::everyChangeIsTold()
{
    Recorder widget;
    TextEngine engine(widget);
    engine.replace(0, 0, QStringLiteral("Zeile"), Kind::Other);
    engine.setCaret(2);
    engine.replace(0, 0, QStringLiteral(">"), Kind::Other);
    QCOMPARE(engine.position(), 3);
    engine.undo();
    engine.redo();
    engine.setText(QStringLiteral("neu"));

    QCOMPARE(widget.announced, 5);
    QCOMPARE(widget.told.size(), std::size_t(5));
    const Recorder::Told undone = widget.told[2];
    QCOMPARE(undone.position, 0);
    QCOMPARE(undone.removed, 1);
    QCOMPARE(undone.inserted, 0);
    const Recorder::Told reset = widget.told.back();
    QVERIFY(reset.reset);
    QCOMPARE(reset.removed, 6);
    QCOMPARE(reset.inserted, 3);
}

// As Qt's setPlainText() and setText(): text set by the program is no step, and no step
// before it can be undone any more.
void TestTextEngine::programTextClearsHistory()
{
    Recorder widget;
    TextEngine engine(widget);
    engine.replace(0, 0, QStringLiteral("getippt"), Kind::Typing);
    engine.setText(QStringLiteral("gesetzt"));
    QVERIFY(!engine.isUndoAvailable());
    QVERIFY(!engine.isRedoAvailable());
    QCOMPARE(engine.position(), 0);

    engine.replace(7, 7, QStringLiteral("!"), Kind::Typing);
    engine.undo();
    QVERIFY(engine.isRedoAvailable());
    engine.clear();
    QVERIFY(!engine.isRedoAvailable());
    QVERIFY(engine.text().isEmpty());
}

// Qt's line edit redoes an edit and leaves the caret where it stood when the next edit
// began, once the caret had moved between the two.
void TestTextEngine::redoLeavesCaretWhereTheLineNotedIt()
{
    Recorder widget;
    TextEngine engine(widget, TextStore::Form::Utf16);
    engine.replace(0, 0, QStringLiteral("abc"), Kind::Typing);
    engine.setCaret(1);
    engine.separate();
    engine.replace(1, 1, QStringLiteral("x"), Kind::Typing);
    engine.undo();
    engine.undo();
    engine.redo();
    QCOMPARE(engine.text().toString(), QStringLiteral("abc"));
    QCOMPARE(engine.position(), 2);
    engine.redo();
    QCOMPARE(engine.text().toString(), QStringLiteral("axbc"));
    QCOMPARE(engine.position(), 2);
}

QTEST_APPLESS_MAIN(TestTextEngine)
#include "tst_textengine.moc"
