// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The pane's drops without a widget: where a moved selection lands, that a drop is one
// step of the history, and which drags bring text to drop.

#include "toolkit/panedragdrop.h"
#include "toolkit/selectiondata.h"
#include "toolkit/textcontrol.h"
#include "toolkit/textengine.h"

#include <QTest>

#include <memory>

namespace {

// A pane's text under its engine and control, without layout.
struct Pane : TextEngine::Observer, TextControl::Field
{
    // The body runs after engine, control and dragDrop are constructed, so a callback that
    // setText() sets off finds all of them ready.
    explicit Pane(const QString &text) { engine.setText(text); }

    // dragDrop made its offers from a range of the engine's text, so it hears of a change before
    // that text is altered, not in textReplaced().
    void aboutToChange(qsizetype, qsizetype) override { dragDrop.keepOffers(); }
    void textReplaced(qsizetype, qsizetype, qsizetype) override {}
    void textReset(qsizetype, qsizetype) override {}
    // Hands the text back unchanged, so the expected texts in the rows are plain cuts and joins of
    // the strings given.
    QString fitted(const QString &text) const override { return text; }
    // Without a layout a step is one UTF-16 unit, whatever the cursor mode, and stops at the
    // text's ends: from 14 in a text of 14, a step forward stays at 14.
    qsizetype step(qsizetype position, int direction, QTextLayout::CursorMode) override
    {
        return std::clamp<qsizetype>(position + direction, 0, engine.text().size());
    }
    // Keeping the anchor extends the selection; setting anchor and position to the same place
    // leaves a bare caret.
    void moveCaret(qsizetype position, bool select) override
    {
        engine.setSelection(select ? engine.anchor() : position, position);
    }
    // The second argument of piece() is a length, hence to - from.
    QMimeData *offered(qsizetype from, qsizetype to, QClipboard::Mode) override
    {
        return new SelectionData(engine.text().piece(from, to - from));
    }

    QString text() const { return engine.text().toString(); }

    // The order of these members matters: control takes a reference to engine, so engine must be
    // constructed first and destroyed last.
    TextEngine engine{*this};
    TextControl control{engine, *this, plainTextRules};
    PaneDragDrop dragDrop;
};

} // namespace

class TestPaneDragDrop : public QObject
{
    Q_OBJECT

private slots:
    void drops_data();
    void drops();
    void accepts_data();
    void accepts();
};

void TestPaneDragDrop::drops_data()
{
    QTest::addColumn<qsizetype>("from"); // the selection, dragged where it is not empty
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<bool>("moveWithin");
    QTest::addColumn<QString>("foreign"); // a foreign drag's text, else the pane's own
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");

    // In "eins zwei drei".
    QTest::newRow("a move forward lands where the pointer was, the selection out")
        << qsizetype(0) << qsizetype(5) << qsizetype(10) << true << QString()
        << QStringLiteral("zwei eins drei") << qsizetype(10);
    // The target lies before the selection, so taking "drei" out does not shift it: the text goes
    // in at 0 and the caret ends at 0 + 4. In the forward move above, the five characters removed
    // pull the target from 10 back to 5, and the caret ends at 5 + 5 = 10.
    QTest::newRow("a move backward")
        << qsizetype(10) << qsizetype(14) << qsizetype(0) << true << QString()
        << QStringLiteral("dreieins zwei ") << qsizetype(4);
    // Position 7 lies inside the selection from 5 to 10. The text stays as it is, and the caret
    // goes to the selection's end.
    QTest::newRow("a move onto itself stays where it was")
        << qsizetype(5) << qsizetype(10) << qsizetype(7) << true << QString()
        << QStringLiteral("eins zwei drei") << qsizetype(10);
    QTest::newRow("a move to the selection's end stays where it was")
        << qsizetype(5) << qsizetype(10) << qsizetype(10) << true << QString()
        << QStringLiteral("eins zwei drei") << qsizetype(10);
    // Nothing is removed in a copy, so four characters inserted at 14 put the caret at 18.
    QTest::newRow("a copy within the pane")
        << qsizetype(0) << qsizetype(4) << qsizetype(14) << false << QString()
        << QStringLiteral("eins zwei dreieins") << qsizetype(18);
    QTest::newRow("a foreign text goes in as pasted")
        << qsizetype(0) << qsizetype(0) << qsizetype(5) << false << QStringLiteral("neu ")
        << QStringLiteral("eins neu zwei drei") << qsizetype(9);
}

void TestPaneDragDrop::drops()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(qsizetype, position);
    QFETCH(bool, moveWithin);
    QFETCH(QString, foreign);
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);

    const QString before = QStringLiteral("eins zwei drei");
    Pane pane(before);
    pane.engine.setSelection(from, to);
    std::unique_ptr<QMimeData> foreignData;
    const QMimeData *data = nullptr;
    // An empty foreign column means that the drag comes from the pane itself, with the selection
    // as its data.
    if (foreign.isEmpty()) {
        data = pane.dragDrop.offer(pane.engine.text(), from, to);
    } else {
        foreignData = std::make_unique<QMimeData>();
        foreignData->setText(foreign);
        data = foreignData.get();
    }
    // accepts() has to come before takeText(): it reads a foreign drag's text, which takeText()
    // then hands to the drop.
    QVERIFY(pane.dragDrop.accepts(data));
    PaneDragDrop::drop(pane.engine, pane.control, data, pane.dragDrop.takeText(), position,
                       moveWithin);

    QCOMPARE(pane.text(), text);
    QCOMPARE(pane.engine.position(), caret);
    // One step, however many edits it took.
    pane.engine.undo();
    QCOMPARE(pane.text(), before);
    // A move removes and inserts; were these two steps, one undo would leave another available. It
    // also shows that setting up the text left nothing in the history.
    QVERIFY(!pane.engine.isUndoAvailable());
    // The pane's own offer is held by a raw pointer and is freed here; foreign data belongs to
    // foreignData.
    if (foreign.isEmpty())
        delete data;
}

void TestPaneDragDrop::accepts_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("text"); // offered, or the pane's selection
    QTest::addColumn<bool>("accepted");

    QTest::newRow("the pane's own selection") << true << QStringLiteral("zwei") << true;
    QTest::newRow("the pane's own empty selection") << true << QString() << false;
    QTest::newRow("a foreign text") << false << QStringLiteral("neu") << true;
    QTest::newRow("a foreign empty text") << false << QString() << false;
}

void TestPaneDragDrop::accepts()
{
    QFETCH(bool, own);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    Pane pane(text);
    std::unique_ptr<QMimeData> data;
    if (own) {
        // The offer spans the whole text, so an empty text gives an offer from 0 to 0, which must
        // be refused.
        data.reset(pane.dragDrop.offer(pane.engine.text(), 0, text.size()));
    } else {
        data = std::make_unique<QMimeData>();
        data->setText(text);
    }
    QCOMPARE(pane.dragDrop.accepts(data.get()), accepted);
    // A foreign text is read for the drop; the pane's own is taken as it is held.
    QCOMPARE(pane.dragDrop.takeText(), own ? QString() : text);
    // A drag without data is refused too, even after an accepted one.
    QVERIFY(!pane.dragDrop.accepts(nullptr));
}

QTEST_MAIN(TestPaneDragDrop)

#include "tst_panedragdrop.moc"
