// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The pane's view and scrolling without a widget, on a text of short paragraphs that each
// fill one line: how far it scrolls, where a page step takes the view and the caret, how
// the view follows the caret and an edit, and what a point hits.

#include "toolkit/paneview.h"

#include <QFontDatabase>
#include <QTest>
#include <QTextDocument>

namespace {

// A view as high as its margin and `shown` lines.
struct Pane : PaneView::Host
{
    // Lays the paragraphs out at a width of 400, then derives the view's height from the measured
    // line height, so the expected line numbers do not depend on the system font. With 10.5 lines
    // shown, ten show whole and the eleventh is cut in half.
    Pane(int paragraphs, qreal shown)
    {
        QStringList lines;
        for (int i = 0; i < paragraphs; ++i)
            lines << QStringLiteral("Zeile %1").arg(i);
        store.assign(lines.join(u'\n'));
        // This document only lends its default text option and margin; the text under test lives
        // in store.
        const QTextDocument defaults;
        QTextOption option = defaults.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        view.setFormat(QFontDatabase::systemFont(QFontDatabase::GeneralFont), option,
                       defaults.documentMargin(), 400);
        // The first line can be measured only once the format is set. All paragraphs share one
        // font, so its height serves for every line.
        lineHeight = view.lines().height(*view.lines().lineAt(0));
        height = int(view.lines().margin() + shown * lineHeight);
    }

    int viewHeight() const override { return height; }
    void viewMoved() override { ++moves; }

    // Adds one for the line break after each paragraph passed: "Zeile 0" ends at 7, so paragraph 1
    // starts at 8 and paragraph 2 at 16. The paragraph must exist in the text.
    qsizetype start(int paragraph) const
    {
        qsizetype at = 0;
        for (int i = 0; i < paragraph; ++i)
            at = store.paragraphEnd(at) + 1;
        return at;
    }
    // Counts the paragraph ends that lie before the position. An end still belongs to its own
    // paragraph: 7 gives 0, and 8 gives 1.
    int paragraphOf(qsizetype position) const
    {
        int paragraph = 0;
        for (qsizetype at = store.paragraphEnd(0); at < position; at = store.paragraphEnd(at + 1))
            ++paragraph;
        return paragraph;
    }
    // Since each paragraph fills one line, the paragraph's number is also the line's number.
    int top() { return paragraphOf(view.lines().start(*view.topLine())); }

    // The view refers to store, so store is declared before it.
    TextStore store;
    PaneView view{store, *this};
    qreal lineHeight = 0;
    int height = 0;
    int moves = 0;
};

} // namespace

class TestPaneView : public QObject
{
    Q_OBJECT

private slots:
    void scrollRange_data();
    void scrollRange();
    void wholeLines_data();
    void wholeLines();
    void pageSteps_data();
    void pageSteps();
    void followsCaret_data();
    void followsCaret();
    void followsEdits_data();
    void followsEdits();
    void hits_data();
    void hits();
};

void TestPaneView::scrollRange_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QList<int>>("scrolls");
    QTest::addColumn<int>("top");

    QTest::newRow("a line at a time") << 30 << QList<int>{1, 2} << 3;
    // Ten lines show whole, so the last top line is 30 - 10 = 20.
    QTest::newRow("down no further than the last line at the bottom")
        << 30 << QList<int>{100} << 20;
    QTest::newRow("up no further than the start") << 30 << QList<int>{5, -10} << 0;
    QTest::newRow("a text shorter than the view stays") << 5 << QList<int>{3} << 0;
    // The scroll past the end stops at 20 and the excess is not remembered, so four lines back
    // give 16.
    QTest::newRow("back from the end by lines") << 30 << QList<int>{100, -4} << 16;
}

void TestPaneView::scrollRange()
{
    QFETCH(int, paragraphs);
    QFETCH(QList<int>, scrolls);
    QFETCH(int, top);

    Pane pane(paragraphs, 10.5);
    for (const int count : scrolls)
        pane.view.scrollLines(count);
    QCOMPARE(pane.top(), top);
}

void TestPaneView::wholeLines_data()
{
    QTest::addColumn<qreal>("shown");
    QTest::addColumn<int>("lines");

    QTest::newRow("the lines that show whole") << 10.5 << 10;
    // The count never falls to 0 here, even when the view is lower than a single line.
    QTest::newRow("one where none shows whole") << 0.5 << 1;
}

void TestPaneView::wholeLines()
{
    QFETCH(qreal, shown);
    QFETCH(int, lines);

    Pane pane(30, shown);
    QCOMPARE(pane.view.wholeLines(), lines);
}

void TestPaneView::pageSteps_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("caretLine");

    QTest::newRow("down: the line the bottom cuts goes to the top")
        << 0 << QList<int>{1} << 10 << 11;
    QTest::newRow("down twice") << 0 << QList<int>{1, 1} << 20 << 21;
    // The caret keeps the place in the view it had at the first step.
    QTest::newRow("down twice and up: back by the view's height")
        << 0 << QList<int>{1, 1, -1} << 10 << 10;
    QTest::newRow("down at the end: the caret to the last line") << 95 << QList<int>{1} << 90 << 99;
    QTest::newRow("up on the first page: the caret to the first line")
        << 5 << QList<int>{-1} << 0 << 0;
    QTest::newRow("down from a caret out of view brings it in first")
        << 50 << QList<int>{1} << 51 << 60;
}

void TestPaneView::pageSteps()
{
    QFETCH(int, caret);
    QFETCH(QList<int>, steps);
    QFETCH(int, top);
    QFETCH(int, caretLine);

    Pane pane(100, 10.5);
    qsizetype position = pane.start(caret);
    // No column is carried into the first step. Each step returns an x that the next one takes,
    // together with the position, as a run of page keys would.
    qreal x = -1;
    for (const int direction : steps) {
        const std::optional<PaneView::PageStep> step = pane.view.pageStep(position, direction, x);
        QVERIFY(step);
        position = step->position;
        x = step->x;
    }
    QCOMPARE(pane.top(), top);
    QCOMPARE(pane.paragraphOf(position), caretLine);
    // The caret's column stays where it was.
    QCOMPARE(position, pane.start(caretLine));
}

void TestPaneView::followsCaret_data()
{
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("top");

    QTest::newRow("a caret in view leaves the view") << 0 << 5 << 0;
    QTest::newRow("a caret below puts its line at the bottom") << 0 << 50 << 41;
    QTest::newRow("a caret on the line the bottom cuts shows it whole") << 0 << 10 << 1;
    QTest::newRow("a caret above puts its line at the top") << 50 << 20 << 20;
    QTest::newRow("a caret in the text's last line") << 0 << 99 << 90;
}

void TestPaneView::followsCaret()
{
    QFETCH(int, scrolled);
    QFETCH(int, caret);
    QFETCH(int, top);

    Pane pane(100, 10.5);
    pane.view.scrollLines(scrolled);
    // Taken after the setup scroll, which may itself report a move, so that only ensureVisible()
    // is measured.
    const int moves = pane.moves;
    pane.view.ensureVisible(pane.start(caret) + 2);
    QCOMPARE(pane.top(), top);
    // The host must be told of a move exactly when the top line changed.
    QCOMPARE(pane.moves > moves, top != scrolled);
    const QRect rect = pane.view.caretRect(pane.start(caret) + 2, 1);
    // QRect::bottom() is the last row of pixels inside the rectangle, so it must be strictly less
    // than the height.
    QVERIFY(rect.top() >= 0 && rect.bottom() < pane.height);
}

void TestPaneView::followsEdits_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<int>("offset");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("top");

    // The view shows paragraph 20 at its top.
    QTest::newRow("new paragraphs before the top move it down")
        << 0 << 0 << qsizetype(0) << QStringLiteral("a\nb\n") << 22;
    // "Zeile 0" and its line break are eight characters; the ninth is the next paragraph's first
    // letter. One paragraph is gone, so 20 becomes 19.
    QTest::newRow("a paragraph taken out before the top moves it up")
        << 0 << 0 << qsizetype(9) << QString() << 19;
    QTest::newRow("an edit after the top leaves it") << 25 << 0 << qsizetype(3) << QString() << 20;
    // From offset 4 in "Zeile 19", ten characters take "e 19", the line break and "Zeile". The
    // start of paragraph 20 is gone, and its rest joins paragraph 19, now the top.
    QTest::newRow("a removal across the top's start puts it where the removal was")
        << 19 << 4 << qsizetype(10) << QString() << 19;
}

void TestPaneView::followsEdits()
{
    QFETCH(int, paragraph);
    QFETCH(int, offset);
    QFETCH(qsizetype, removed);
    QFETCH(QString, inserted);
    QFETCH(int, top);

    Pane pane(100, 10.5);
    pane.view.scrollLines(20);
    // Worked out before the edit, because start() walks the store as it stands.
    const qsizetype from = pane.start(paragraph) + offset;
    pane.store.replace(from, removed, inserted);
    // The view is told after the store has changed, with the lengths removed and inserted, from
    // which it moves its top.
    pane.view.textReplaced(from, removed, inserted.size());
    QCOMPARE(pane.top(), top);
}

void TestPaneView::hits_data()
{
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<qreal>("y");  // in lines from the view's top
    QTest::addColumn<int>("line"); // whose start x = 0 hits; -1 the text's end

    QTest::newRow("in a line") << 0 << 3.5 << 3;
    QTest::newRow("above the first line: the text's start") << 0 << -1.0 << 0;
    QTest::newRow("below the last line: the text's end") << 90 << 12.0 << -1;
    QTest::newRow("above the view: the line above") << 20 << -0.5 << 19;
}

void TestPaneView::hits()
{
    QFETCH(int, scrolled);
    QFETCH(qreal, y);
    QFETCH(int, line);

    Pane pane(100, 10.5);
    pane.view.scrollLines(scrolled);
    // The row's y counts lines, so the measured line height turns it into pixels from the view's
    // top.
    const qsizetype hit =
        pane.view.positionAt(QPointF(0, pane.view.topOffset() + y * pane.lineHeight));
    QCOMPARE(hit, line < 0 ? pane.store.size() : pane.start(line));
}

QTEST_MAIN(TestPaneView)

#include "tst_paneview.moc"
