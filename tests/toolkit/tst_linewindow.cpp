// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The line's laid-out window and its horizontal scrolling without a widget: the caret stays
// in view and comes in at the edge it leaves by, a long text is laid out only around the
// caret and as far as the view needs, and the window follows every edit.

#include "toolkit/linewindow.h"

#include <QFontDatabase>
#include <QTest>

namespace {

enum class Place
{
    Start,     // the text's start at the left edge
    LeftEdge,  // the caret at the left edge
    RightEdge, // the caret at the right edge
    Kept,      // the view as it was before the caret moved
};

// A line as the field shows it: laid out, then scrolled to the caret, as at each paint.
struct Line : LineWindow::Source
{
    Line(qsizetype length, int width) : width(width)
    {
        QString text;
        while (text.size() < length)
            text += QStringLiteral("Wort ");
        text.truncate(length);
        store.assign(text);
    }

    const TextStore &text() const override { return store; }
    qsizetype caret() const override { return at; }
    const Preedit &preedit() const override { return composing; }
    QFont font() const override { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }
    Qt::LayoutDirection direction() const override { return Qt::LeftToRight; }
    int lineWidth() const override { return width; }

    void show(qsizetype caret)
    {
        at = caret;
        window.ensure();
        window.scrollToCaret(width);
    }
    int caretOnScreen() const
    {
        return qRound(window.line().cursorToX(window.layoutCursor())) - window.scroll();
    }
    int widthUsed() const { return qRound(window.line().naturalTextWidth()) + 1; }

    TextStore store{TextStore::Form::Utf16};
    qsizetype at = 0;
    Preedit composing;
    int width;
    LineWindow window{*this};
};

} // namespace

Q_DECLARE_METATYPE(Place)

class TestLineWindow : public QObject
{
    Q_OBJECT

private slots:
    void scrollsToCaret_data();
    void scrollsToCaret();
    void followsEdits_data();
    void followsEdits();
};

void TestLineWindow::scrollsToCaret_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<qsizetype>>("carets");
    QTest::addColumn<Place>("place");

    constexpr qsizetype longText = 100'000;
    QTest::newRow("a short text that fits starts at the left")
        << qsizetype(20) << 400 << QList<qsizetype>{0, 20} << Place::Start;
    QTest::newRow("the end of a short text at the right edge")
        << qsizetype(300) << 200 << QList<qsizetype>{0, 300} << Place::RightEdge;
    QTest::newRow("back to the start of a short text")
        << qsizetype(300) << 200 << QList<qsizetype>{300, 0} << Place::Start;
    QTest::newRow("a step back within the view keeps it")
        << qsizetype(300) << 200 << QList<qsizetype>{300, 297} << Place::Kept;
    QTest::newRow("a step back out of the view brings the caret in at the left")
        << qsizetype(300) << 200 << QList<qsizetype>{300, 200} << Place::LeftEdge;
    QTest::newRow("a jump forward in a long text comes in at the right edge")
        << longText << 200 << QList<qsizetype>{0, 50'000} << Place::RightEdge;
    QTest::newRow("a jump back in a long text comes in at the left edge")
        << longText << 200 << QList<qsizetype>{longText, 50'000} << Place::LeftEdge;
    QTest::newRow("a step back within a long text's view keeps it")
        << longText << 200 << QList<qsizetype>{0, 50'000, 49'998} << Place::Kept;
    QTest::newRow("the end of a long text at the right edge")
        << longText << 200 << QList<qsizetype>{0, longText} << Place::RightEdge;
    QTest::newRow("the start of a long text")
        << longText << 200 << QList<qsizetype>{longText, 0} << Place::Start;
    QTest::newRow("a wide view of a long text grows the window to fill it")
        << longText << 20'000 << QList<qsizetype>{50'000} << Place::RightEdge;
    QTest::newRow("a wide view at a long text's end")
        << longText << 20'000 << QList<qsizetype>{0, longText} << Place::RightEdge;
}

void TestLineWindow::scrollsToCaret()
{
    QFETCH(qsizetype, length);
    QFETCH(int, width);
    QFETCH(QList<qsizetype>, carets);
    QFETCH(Place, place);

    Line line(length, width);
    const qsizetype last = carets.takeLast();
    for (const qsizetype caret : carets)
        line.show(caret);
    const int scrollBefore = line.window.scroll() + line.window.start();
    const qsizetype viewBefore = line.window.viewStart();
    line.show(last);
    const LineWindow &window = line.window;

    // The caret is in view, and a click where it shows finds it.
    QVERIFY2(line.caretOnScreen() >= 0 && line.caretOnScreen() < width,
             qPrintable(QString::number(line.caretOnScreen())));
    QCOMPARE(line.window.positionAt(line.caretOnScreen()), last);
    // Only what is near the caret is laid out, yet enough to fill the view.
    QVERIFY(window.start() <= last && last <= window.end());
    if (length > LineWindow::wholeLayoutLength) {
        QVERIFY(window.end() - window.start() < length);
        QVERIFY(window.start() == 0 || window.scroll() >= 0);
        QVERIFY(window.end() == length || window.scroll() + width <= line.widthUsed());
    }
    switch (place) {
    case Place::Start:
        QCOMPARE(window.start(), 0);
        QCOMPARE(window.scroll(), 0);
        break;
    case Place::LeftEdge:
        QCOMPARE(line.caretOnScreen(), 0);
        break;
    case Place::RightEdge:
        // A window grown for a wide view keeps what it shows by whole pixels, which may
        // leave the caret a pixel from the edge.
        if (window.end() - window.start() > 2 * LineWindow::windowReach)
            QVERIFY(line.caretOnScreen() >= width - 2);
        else
            QCOMPARE(line.caretOnScreen(), width - 1);
        break;
    case Place::Kept:
        QCOMPARE(window.viewStart(), viewBefore);
        QCOMPARE(window.scroll() + window.start(), scrollBefore);
        break;
    }
}

void TestLineWindow::followsEdits_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<qsizetype>("inserted");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");

    // The caret at 50,000 lays out [48,976, 51,024).
    QTest::newRow("an insertion before the window moves it")
        << qsizetype(100) << qsizetype(0) << qsizetype(10) << qsizetype(48'986)
        << qsizetype(51'034);
    QTest::newRow("a removal before the window moves it")
        << qsizetype(100) << qsizetype(10) << qsizetype(0) << qsizetype(48'966)
        << qsizetype(51'014);
    QTest::newRow("an insertion inside the window grows it")
        << qsizetype(50'000) << qsizetype(0) << qsizetype(10) << qsizetype(48'976)
        << qsizetype(51'034);
    QTest::newRow("an edit after the window leaves it")
        << qsizetype(60'000) << qsizetype(5) << qsizetype(0) << qsizetype(48'976)
        << qsizetype(51'024);
    QTest::newRow("an edit across the window's start lays it out anew around the caret")
        << qsizetype(48'900) << qsizetype(200) << qsizetype(0) << qsizetype(48'776)
        << qsizetype(50'824);
}

void TestLineWindow::followsEdits()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, removed);
    QFETCH(qsizetype, inserted);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);

    Line line(100'000, 200);
    line.show(50'000);
    line.store.replace(from, removed, QString(inserted, u'x'));
    line.window.textReplaced(from, removed, inserted);
    // The caret moves with the text, as the engine moves it.
    const qsizetype caret = from + removed <= 50'000 ? 50'000 + inserted - removed
                            : from < 50'000          ? from
                                                     : 50'000;
    line.show(caret);

    QCOMPARE(line.window.start(), start);
    QCOMPARE(line.window.end(), end);
    QCOMPARE(line.window.layout().text(), line.store.mid(start, end - start));
}

QTEST_MAIN(TestLineWindow)

#include "tst_linewindow.moc"
