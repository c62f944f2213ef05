// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/setzen.h"
#include "expectations.h"
#include "formtest.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <stdexcept>

namespace {

// The contents that the pane, Memo3, can have in the state table; paneText() turns each into the
// text to compare.
enum class Pane
{
    InitialText,
    HtmlLine,
    Notice,
    Instructions,
};

// One click and all that must hold after it. The steps of a row run on the same form, so each one
// starts from the state the step before has left.
struct Step
{
    // The object name of the button to click, which must be visible at that moment.
    QString press;
    // The expected value of the program's global mode string; it is empty until a button sets it.
    QByteArray modus;
    // Must follow the order of `switchable`, since the two lists are compared entry by entry.
    QStringList visible; // of the switchable controls
    Pane pane;
};

// BitBtn1 and BitBtn2 are not listed because they stay visible in every state; stateTable() checks
// them separately. Manual mode shows everything here but BitBtn3, automatic mode only BitBtn3, and
// the pane with it once a button has put something there.
const QStringList switchable = {"Edit1", "Edit2", "Edit3", "Memo3", "BitBtn3", "BitBtn4"};
const QStringList manual = {"Edit1", "Edit2", "Edit3", "Memo3", "BitBtn4"};
const QStringList automatic = {"BitBtn3"};
const QStringList automaticWithPane = {"Memo3", "BitBtn3"};

// The HTML line of the three initial input lines, written out name by name.
QString htmlLineOfInitialTexts()
{
    // One name a character: the 23 names spell "Hier Textzeile eingeben". A capital has "cap"
    // after its letter, and a blank is a picture too.
    const QStringList names = {"hcap", "i", "e", "r", "space", "tcap", "e",     "x",
                               "t",    "z", "e", "i", "l",     "e",    "space", "e",
                               "i",    "n", "g", "e", "b",     "e",    "n"};
    // Compared character for character, so the blank in `border ="0"` and the paragraph that is
    // not closed belong to the expected line.
    QString line = "<p><a href=" + expected::link + ">";
    for (const QString &name : names)
        line += "<img src=\"" + expected::folder + "/" + name + ".gif\" border =\"0\">";
    return line + "</a>";
}

QString paneText(Pane pane, const QString &initialText)
{
    // There is no default branch, so a compiler that checks switches can point out a new
    // enumerator that has no text here.
    switch (pane) {
    case Pane::InitialText:
        return initialText;
    case Pane::HtmlLine:
        return htmlLineOfInitialTexts();
    case Pane::Notice:
        return expected::notice;
    case Pane::Instructions:
        return expected::instructions;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QStringList visibleSwitchable()
{
    QStringList visible;
    // Going through `switchable` in its own order gives the result the same order as the lists in
    // the table.
    for (const QString &name : switchable) {
        if (formtest::control(name)->isVisible())
            visible << name;
    }
    return visible;
}

// A key event as the window system sends it, with its time stamp in milliseconds.
struct KeyStroke
{
    QEvent::Type type;
    Qt::Key key;
    bool autoRepeat;
    // The tests set this themselves, so they decide when a key seems to have been sent, whatever
    // the real time is.
    quint64 timestamp;
};
using KeyStrokes = QList<KeyStroke>;

// Long enough to tell a repeat sent during the click from one sent after it.
constexpr int slowClickMs = 40;
// With a click of 40 ms from 1000 to about 1040, a key sent at 1010 falls within the click and one
// sent at 5000 long after it.
constexpr quint64 firstPress = 1000;
constexpr quint64 whileClicking = firstPress + slowClickMs / 4;
constexpr quint64 longAfterTheClick = firstPress + 100 * slowClickMs;

// Watches a widget's paint events without changing them. It must live while it counts; once it is
// destroyed, Qt drops the filter by itself.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    // The rectangle of the paint event, which encloses everything that was to be painted again.
    QList<QRect> areas; // what each paint covered

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            areas.append(static_cast<QPaintEvent *>(event)->rect());
        }
        // Returning false passes the event on, so the widget really paints; true would swallow it.
        return false;
    }
};

} // namespace

// The tables keep their values as variants, and a type of our own must be declared for that,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(KeyStrokes)

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // Every row gets a form of its own and leaves none behind, so no text, focus or visibility
    // carries over from one row to the next. A form that could not be made ends the row here,
    // before a test would use it.
    void init() { QVERIFY(formtest::createForm()); }
    void cleanup() { formtest::destroyForm(); }

    void stateTable_data();
    void stateTable();
    void everyWayOfPressingClicks_data();
    void everyWayOfPressingClicks();
    void heldKeyDoesNotPileUpClicks_data();
    void heldKeyDoesNotPileUpClicks();
    void tabOrder_data();
    void tabOrder();
    void initialFocusSelectsWholeText();
    void clickBeforeFirstActivationKeepsItsFocus();
    void autoSelect_data();
    void autoSelect();
    void selectionHiddenWithoutFocus();
    void idleInputLineRepaintsOnlyItsCaret_data();
    void idleInputLineRepaintsOnlyItsCaret();
    void inputLineKeepsWhatCanBeComposed_data();
    void inputLineKeepsWhatCanBeComposed();
    void paneTakesEnterAsLineBreak();
    void errorInHandlerIsShownAndProgramGoesOn_data();
    void errorInHandlerIsShownAndProgramGoesOn();
    void finalisationEmptiesModuleStrings();
};

void TestCommands::stateTable_data()
{
    QTest::addColumn<QList<Step>>("steps");

    // From the empty mode the first press does two things: it sets the mode to "hand" and composes
    // the line.
    QTest::newRow("first main switch enters manual mode and composes")
        << QList<Step>{{"BitBtn1", "hand", manual, Pane::HtmlLine}};
    // The second press must replace the pane's content, not add to it.
    QTest::newRow("main switch twice gives the same line") << QList<Step>{
        {"BitBtn1", "hand", manual, Pane::HtmlLine}, {"BitBtn1", "hand", manual, Pane::HtmlLine}};
    // BitBtn4 hides the input lines, the pane and itself, and BitBtn3 takes its place. The hidden
    // pane still holds its text, which the test compares as well.
    QTest::newRow("mode switch straight after start")
        << QList<Step>{{"BitBtn4", "automat", automatic, Pane::InitialText}};
    // The same button that composes in manual mode leaves the mode alone here, and brings the pane
    // back with the notice in it.
    QTest::newRow("main switch in automatic mode shows only the notice")
        << QList<Step>{{"BitBtn4", "automat", automatic, Pane::InitialText},
                       {"BitBtn1", "automat", automaticWithPane, Pane::Notice}};
    // Going back shows the input lines again but does not touch the pane: the notice stays until
    // BitBtn1 composes.
    QTest::newRow("back to manual mode keeps the pane's content")
        << QList<Step>{{"BitBtn4", "automat", automatic, Pane::InitialText},
                       {"BitBtn1", "automat", automaticWithPane, Pane::Notice},
                       {"BitBtn3", "hand", manual, Pane::Notice},
                       {"BitBtn1", "hand", manual, Pane::HtmlLine}};
    // STOP fills the pane without choosing a mode, so the mode is still empty afterwards, and the
    // main switch then works as it does after the start.
    QTest::newRow("STOP at start keeps the mode empty") << QList<Step>{
        {"BitBtn2", "", manual, Pane::Instructions}, {"BitBtn1", "hand", manual, Pane::HtmlLine}};
    // STOP makes the hidden pane visible but leaves the mode at "automat", so the input lines
    // remain hidden until BitBtn3 is pressed.
    QTest::newRow("STOP in automatic mode shows the pane but not the lines")
        << QList<Step>{{"BitBtn4", "automat", automatic, Pane::InitialText},
                       {"BitBtn2", "automat", automaticWithPane, Pane::Instructions},
                       {"BitBtn3", "hand", manual, Pane::Instructions}};
    // The composed line outlasts both mode switches, the first of which leaves the pane visible
    // because it was filled before; only STOP replaces it.
    QTest::newRow("composing, then round the mode switch")
        << QList<Step>{{"BitBtn1", "hand", manual, Pane::HtmlLine},
                       {"BitBtn4", "automat", automatic, Pane::HtmlLine},
                       {"BitBtn3", "hand", manual, Pane::HtmlLine},
                       {"BitBtn2", "hand", manual, Pane::Instructions}};
}

void TestCommands::stateTable()
{
    QFETCH(QList<Step>, steps);

    // Read before the first click, since later steps overwrite the pane and the expected text for
    // `InitialText` would be lost.
    const QString initialText = Form1->Memo3->toPlainText();
    for (const Step &step : steps) {
        QWidget *button = formtest::control(step.press);
        // A row that presses a hidden button describes something no user can do, so it fails here
        // and names the button.
        QVERIFY2(button->isVisible(), qPrintable(step.press));
        QTest::mouseClick(button, Qt::LeftButton, {}, formtest::centreOf(button));

        const QByteArray context = "after " + step.press.toLatin1();
        QVERIFY2(QByteArray::fromStdString(modus) == step.modus, context);
        QCOMPARE(visibleSwitchable(), step.visible);
        // The two buttons outside `switchable` must stay visible in every mode, or the user could
        // no longer get on.
        QVERIFY2(Form1->BitBtn1->isVisible() && Form1->BitBtn2->isVisible(), context);
        QCOMPARE(Form1->Memo3->toPlainText(), paneText(step.pane, initialText));
    }
}

void TestCommands::everyWayOfPressingClicks_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("clicks");

    QTest::newRow("mouse click") << "mouse" << 1;
    // A button has no special meaning for a double click, so quick clicking must not lose the
    // second one.
    QTest::newRow("double click counts twice") << "double" << 2;
    QTest::newRow("Space") << "space" << 1;
    // The keypad's Enter is a key of its own with its own modifier, so Return working does not
    // cover it.
    QTest::newRow("Enter on the keypad") << "enter" << 1;
    QTest::newRow("Return") << "return" << 1;
}

void TestCommands::everyWayOfPressingClicks()
{
    QFETCH(QString, way);
    QFETCH(int, clicks);

    TBitBtn *stop = Form1->BitBtn2;
    // Keys go to the button that has the focus. For the mouse rows the focus is not set, since
    // there the click itself must bring it; the check at the end then proves that it did.
    if (way != "mouse" && way != "double")
        stop->setFocus(Qt::TabFocusReason);
    QSignalSpy spy(stop, &TBitBtn::OnClick);

    if (way == "mouse")
        QTest::mouseClick(stop, Qt::LeftButton);
    else if (way == "double")
        // Through the window, as a double click arrives from the window system: press,
        // release, press, release, with the second press also reported as a double click.
        QTest::mouseDClick(Form1->windowHandle(), Qt::LeftButton, {},
                           stop->mapTo(Form1, formtest::centreOf(stop)));
    else if (way == "space")
        QTest::keyClick(stop, Qt::Key_Space);
    else if (way == "enter")
        QTest::keyClick(stop, Qt::Key_Enter, Qt::KeypadModifier);
    else if (way == "return")
        QTest::keyClick(stop, Qt::Key_Return);

    QCOMPARE(spy.count(), clicks);
    QVERIFY(stop->hasFocus());
    // A button still drawn as pressed would show that a press was not followed by its release.
    QVERIFY(!stop->isDown());
}

void TestCommands::heldKeyDoesNotPileUpClicks_data()
{
    QTest::addColumn<KeyStrokes>("strokes");
    QTest::addColumn<int>("clicks");

    constexpr auto press = QEvent::KeyPress;
    constexpr auto release = QEvent::KeyRelease;
    // The repeats come at 1010, 1011 and 1020, all while the first click is running. Were they
    // kept, the program would go on clicking after the key is let go.
    QTest::newRow("Enter repeats sent during the click are dropped")
        << KeyStrokes{{press, Qt::Key_Return, false, firstPress},
                      {press, Qt::Key_Return, true, whileClicking},
                      {press, Qt::Key_Return, true, whileClicking + 1},
                      {press, Qt::Key_Return, true, firstPress + slowClickMs / 2},
                      {release, Qt::Key_Return, false, firstPress + slowClickMs / 2 + 1}}
        << 1;
    // The repeat at 1010 is dropped and the one at 5000 clicks. The one at 5001 falls into that
    // second click and is dropped in turn, which makes two.
    QTest::newRow("Enter repeat after the click clicks again")
        << KeyStrokes{{press, Qt::Key_Enter, false, firstPress},
                      {press, Qt::Key_Enter, true, whileClicking},
                      {press, Qt::Key_Enter, true, longAfterTheClick},
                      {press, Qt::Key_Enter, true, longAfterTheClick + 1},
                      {release, Qt::Key_Enter, false, longAfterTheClick + 2}}
        << 2;
    // The second press at 1011 comes during the first click as well, but it is no repeat: the user
    // pressed again, so it counts.
    QTest::newRow("a new Enter press is never dropped")
        << KeyStrokes{{press, Qt::Key_Return, false, firstPress},
                      {release, Qt::Key_Return, false, whileClicking},
                      {press, Qt::Key_Return, false, whileClicking + 1},
                      {release, Qt::Key_Return, false, whileClicking + 2}}
        << 2;
    // While the key is held, each repeat arrives as a release and a press, both marked as repeats.
    // Only the release at the end is unmarked, and that one clicks.
    QTest::newRow("Space held clicks once, on release")
        << KeyStrokes{{press, Qt::Key_Space, false, firstPress},
                      {release, Qt::Key_Space, true, whileClicking},
                      {press, Qt::Key_Space, true, whileClicking},
                      {release, Qt::Key_Space, true, longAfterTheClick},
                      {press, Qt::Key_Space, true, longAfterTheClick},
                      {release, Qt::Key_Space, false, longAfterTheClick + 1}}
        << 1;
}

// A click that takes its time, as composing a long line does, while the key is held.
void TestCommands::heldKeyDoesNotPileUpClicks()
{
    QFETCH(KeyStrokes, strokes);
    QFETCH(int, clicks);

    TBitBtn *stop = Form1->BitBtn2;
    stop->setFocus(Qt::TabFocusReason);
    QSignalSpy spy(stop, &TBitBtn::OnClick);
    // A second handler on the button, which makes every click last at least 40 ms.
    connect(stop, &TBitBtn::OnClick, this, [] {
        QElapsedTimer busy;
        busy.start();
        // Waits without running the event loop, as real work in a handler would, so nothing else
        // is handled during the click.
        while (busy.elapsed() < slowClickMs) {
        }
    });

    for (const KeyStroke &stroke : strokes) {
        const QString text =
            stroke.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // Built by hand, because the test needs the repeat flag and the time stamp of each event
        // under its own control.
        QKeyEvent event(stroke.type, stroke.key,
                        stroke.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text,
                        stroke.autoRepeat);
        event.setTimestamp(stroke.timestamp);
        // Returns only when the button has dealt with the event, click included. The repeats
        // therefore really arrive after the click, and only their time stamps tell that they were
        // sent during it.
        QApplication::sendEvent(stop, &event);
    }
    QCOMPARE(spy.count(), clicks);
    QVERIFY(!stop->isDown());
}

void TestCommands::tabOrder_data()
{
    // Buttons to press first, to bring the form into the mode of the row.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Qt::Key>("key");
    // Each list ends with the control it started from, so the test goes once round and shows that
    // the circle closes.
    QTest::addColumn<QStringList>("cycle");

    // The pane is one stop among others: Tab must leave it and not be written into its text.
    const QStringList manualCycle = {"BitBtn1", "Memo3",   "Edit1", "Edit3",
                                     "BitBtn2", "BitBtn4", "Edit2"};
    QTest::newRow("manual mode") << QStringList() << "Edit2" << Qt::Key_Tab << manualCycle;
    QTest::newRow("manual mode backwards")
        << QStringList() << "Edit2" << Qt::Key_Backtab
        << QStringList{"BitBtn4", "BitBtn2", "Edit3", "Edit1", "Memo3", "BitBtn1", "Edit2"};
    // Hidden controls drop out of the order; the three that are left keep their sequence.
    QTest::newRow("automatic mode") << QStringList{"BitBtn4"} << "BitBtn1" << Qt::Key_Tab
                                    << QStringList{"BitBtn3", "BitBtn2", "BitBtn1"};
    // The pane comes back at its old place between the two buttons, not at the end.
    QTest::newRow("automatic mode with the pane shown")
        << QStringList{"BitBtn4", "BitBtn1"} << "BitBtn1" << Qt::Key_Tab
        << QStringList{"BitBtn3", "Memo3", "BitBtn2", "BitBtn1"};
    // Hiding and showing the controls again must not change their order.
    QTest::newRow("manual mode again")
        << QStringList{"BitBtn4", "BitBtn3"} << "Edit2" << Qt::Key_Tab << manualCycle;
}

// At the start of the view every tab stop is wholly visible, so tabbing never scrolls.
void TestCommands::tabOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QString, start);
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, cycle);

    for (const QString &name : before)
        QTest::mouseClick(formtest::control(name), Qt::LeftButton);
    formtest::control(start)->setFocus(Qt::OtherFocusReason);
    // The focus can arrive a little later, when the window becomes active, so this waits for it
    // before the first key.
    QTRY_COMPARE(QApplication::focusWidget(), formtest::control(start));

    for (const QString &next : cycle) {
        // The key goes to whichever control has the focus now, so one wrong stop fails at once
        // with its name.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
        // Checked after every key, since a later stop might scroll the view back and hide the
        // movement.
        QCOMPARE(Form1->horizontalScrollBar()->value(), 0);
        QCOMPARE(Form1->verticalScrollBar()->value(), 0);
    }
}

void TestCommands::initialFocusSelectsWholeText()
{
    // The selection means that typing replaces the whole text at once.
    QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
    QCOMPARE(Form1->Edit2->selectedText(), expected::link);
}

// Without a window manager a click can come before the window's first activation; the
// initial focus must not take the focus away from where the click put it.
void TestCommands::clickBeforeFirstActivationKeepsItsFocus()
{
    // The form made by init() is of no use here, since the test needs one whose window has not
    // been active yet. cleanup() later destroys the new one.
    formtest::destroyForm();
    Application->CreateForm(Form1);
    QVERIFY(!Form1->isActiveWindow());
    // Two pixels from the left edge the caret lands before the first character, which the typed
    // text shows further down.
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {},
                      QPoint(2, formtest::centreOf(Form1->Edit1).y()));
    QVERIFY(QTest::qWaitForWindowActive(Form1));

    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    // The first activation is when the initial focus would select a text, so neither field may
    // have a selection now.
    QVERIFY(!Form1->Edit1->hasSelectedText());
    QVERIFY(!Form1->Edit2->hasSelectedText());
    // Typed where the focus really is. A selection left in the field would be replaced, and focus
    // in the wrong field would change the other text; both are compared.
    QTest::keyClicks(QApplication::focusWidget(), "xy");
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("xyHier Textzeile eingeben"));
    QCOMPARE(Form1->Edit2->text(), QStringLiteral("http://www.ruvo.example"));
}

void TestCommands::autoSelect_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("afterTyping");

    // The two start controls are the neighbours of Edit1 in the tab order, so one key leads there
    // from either side.
    QTest::newRow("Tab selects the whole text") << "Memo3"
                                                << "tab" << expected::text << "neu";
    QTest::newRow("Shift+Tab selects the whole text") << "Edit3"
                                                      << "backtab" << expected::text << "neu";
    // With only a caret, typing adds to the text instead of replacing it.
    QTest::newRow("a click only places the caret") << "Memo3"
                                                   << "click"
                                                   << "" << expected::text + "neu";
}

void TestCommands::autoSelect()
{
    QFETCH(QString, from);
    QFETCH(QString, way);
    QFETCH(QString, selected);
    QFETCH(QString, afterTyping);

    TEdit *line = Form1->Edit1;
    formtest::control(from)->setFocus(Qt::OtherFocusReason);
    // The click is aimed near the right edge, behind the end of the text, so that the caret stands
    // at the end and "neu" is added there.
    if (way == "tab")
        QTest::keyClick(formtest::control(from), Qt::Key_Tab);
    else if (way == "backtab")
        QTest::keyClick(formtest::control(from), Qt::Key_Backtab);
    else
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 10, line->height() / 2));

    QVERIFY(line->hasFocus());
    QCOMPARE(line->selectedText(), selected);
    // Shows that the selection is real to the field and not just reported: it is what the typed
    // letters replace.
    QTest::keyClicks(line, "neu");
    QCOMPARE(line->text(), afterTyping);
}

// A selection stays where it is while the field has no focus, but is not drawn.
void TestCommands::selectionHiddenWithoutFocus()
{
    TMemo *pane = Form1->Memo3;
    // Taken with the mouse's reason, so that the selection comes from selectAll() alone.
    pane->setFocus(Qt::MouseFocusReason);
    pane->selectAll();
    const QImage focusedWithSelection = pane->grab().toImage();

    QTest::keyClick(pane, Qt::Key_Tab);
    QVERIFY(!pane->hasFocus());
    QVERIFY(pane->hasSelectedText());
    const QImage withSelection = pane->grab().toImage();

    // Setting the caret to where it already is removes the selection and changes nothing else. If
    // the picture stays the same, the selection was not drawn before either.
    pane->setCursorPosition(pane->cursorPosition());
    const QImage withoutSelection = pane->grab().toImage();
    QCOMPARE(withSelection, withoutSelection);
    // Without a difference here, the equal pictures above would prove nothing.
    QVERIFY(focusedWithSelection != withoutSelection);
}

void TestCommands::idleInputLineRepaintsOnlyItsCaret_data()
{
    QTest::addColumn<int>("length");

    // The same demands hold for all three lengths, so a blink whose area grew with the text would
    // show.
    QTest::newRow("a usual text") << 40;
    QTest::newRow("a text of 100,000 characters") << 100'000;
    QTest::newRow("a text of 10,000,000 characters") << 10'000'000;
}

// The caret blinks whatever the text's length, and a blink repaints the caret's rectangle
// alone: that keeps the idle window's processor time at nothing.
void TestCommands::idleInputLineRepaintsOnlyItsCaret()
{
    QFETCH(int, length);

    TEdit *line = Form1->Edit1;
    line->setText(QString(length, u'x'));
    line->setFocus(Qt::MouseFocusReason);
    // The middle of the text puts the caret where there is text on both sides, which a blink must
    // not paint again.
    line->setCursorPosition(length / 2);
    QTRY_VERIFY(line->hasFocus());
    // Lets the painting caused by the new text, the focus and the caret die down before counting
    // starts.
    QTest::qWait(QApplication::cursorFlashTime() / 4);
    PaintCounter counter(line);
    // The flash time covers the caret going and coming back, so two of them bring about four
    // repaints. At least three are asked for, which leaves room for a timer that runs late.
    QTest::qWait(QApplication::cursorFlashTime() * 2);
    QVERIFY2(counter.paints >= 3, qPrintable(QString::number(counter.paints)));
    // The caret's rectangle is cut to the field, since a paint cannot cover more than the widget.
    for (const QRect &area : std::as_const(counter.areas))
        QCOMPARE(area, line->cursorRect() & line->rect());

    // A key still paints at once.
    counter.paints = 0;
    QTest::keyClick(line, Qt::Key_A);
    QTRY_VERIFY(counter.paints > 0);
    // One character more, so the key was added and replaced nothing.
    QCOMPARE(line->text().size(), length + 1);
}

void TestCommands::inputLineKeepsWhatCanBeComposed_data()
{
    QTest::addColumn<QString>("before");
    // Where the caret stands before the input, counted in characters from the start of the text.
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caretAfter");

    // A character outside code page 1252 shows as "?" at once.
    QTest::newRow("Chinese typed") << "" << 0 << "keys"
                                   << "a中b"
                                   << "a?b" << 3;
    QTest::newRow("Cyrillic typed") << "" << 0 << "keys"
                                    << "Привет"
                                    << "??????" << 6;
    // The emoji takes two code units in the string, yet it must give one "?": the caret ends at 2,
    // not at 3.
    QTest::newRow("emoji from an input method, one mark for one character")
        << "" << 0 << "input method"
        << "x😀"
        << "x?" << 2;
    // The letter and the mark are not joined to "é": "e" stays, and the mark, which the code page
    // lacks, becomes a "?" of its own.
    QTest::newRow("combining mark from an input method") << "" << 0 << "input method"
                                                         << "e\u0301"
                                                         << "e?" << 2;
    QTest::newRow("pasted into the middle, caret after the paste") << "Hier" << 2 << "paste"
                                                                   << "Ω😀1"
                                                                   << "Hi??1er" << 5;
    QTest::newRow("code page characters stay") << "" << 0 << "keys"
                                               << "Tür € ß"
                                               << "Tür € ß" << 7;
    // A single-line field: the composed line must not break, and nothing pasted is lost.
    QTest::newRow("LF pasted") << "" << 0 << "paste"
                               << "eins\nzwei"
                               << "eins zwei" << 9;
    // The pair counts as one line end; taken singly, it would leave two blanks.
    QTest::newRow("CR LF pasted is one blank") << "" << 0 << "paste"
                                               << "eins\r\nzwei"
                                               << "eins zwei" << 9;
    QTest::newRow("CR alone pasted") << "" << 0 << "paste"
                                     << "a\rb"
                                     << "a b" << 3;
    // The four line ends give four blanks, so six characters go in: blank, x, two blanks, y,
    // blank. The caret moves from 2 to 8. Line ends at the border of the pasted text count too.
    QTest::newRow("several lines pasted into the middle") << "Hier" << 2 << "paste"
                                                          << "\nx\r\n\ny\n"
                                                          << "Hi x  y er" << 8;
    QTest::newRow("from an input method") << "" << 0 << "input method"
                                          << "a\nb"
                                          << "a b" << 3;
}

void TestCommands::inputLineKeepsWhatCanBeComposed()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, way);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(int, caretAfter);

    TEdit *line = Form1->Edit1;
    // With this reason the field does not select its text, so the input is inserted and not put in
    // place of everything.
    line->setFocus(Qt::MouseFocusReason);
    line->setText(before);
    line->setCursorPosition(caret);

    // Each way reaches the field by another route, so the replacement must work on all three.
    if (way == "keys")
        formtest::typeKeys(line, input);
    else if (way == "input method")
        formtest::commitText(line, input);
    else
        formtest::pasteText(line, input);

    QCOMPARE(line->text(), shown);
    QCOMPARE(line->cursorPosition(), caretAfter);
    // Text() gives the bytes in the code page, and they must match what the field shows.
    QCOMPARE(line->Text(), codepage::fromUnicode(shown));

    // What is composed is what the line shows, in one line.
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // Expected from the table's text and not read back from the field, so a difference between
    // what is shown and what is composed comes to light.
    const std::string expected =
        setzen(Form1->Edit3->Text(), Form1->Edit2->Text(), codepage::fromUnicode(shown));
    QCOMPARE(Form1->Memo3->toPlainText(), codepage::toUnicode(expected));
    QVERIFY(!Form1->Memo3->toPlainText().contains(u'\n'));
}

void TestCommands::paneTakesEnterAsLineBreak()
{
    TMemo *pane = Form1->Memo3;
    pane->clear();
    // Return works differently in the pane than on the buttons: it belongs to the text and clicks
    // nothing, and the focus stays.
    pane->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(pane, "oben");
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClicks(pane, "unten");
    QCOMPARE(pane->toPlainText(), QStringLiteral("oben\nunten"));
    QVERIFY(pane->hasFocus());
}

void TestCommands::errorInHandlerIsShownAndProgramGoesOn_data()
{
    // Chooses the exception: 1 for memory running out, 2 for a string that is too long, and 0 for
    // the program's own error.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an error of the program's, in its own words")
        << 0 << QStringLiteral("Testfehler in einem Handler");
    // Not the library's "std::bad_alloc".
    QTest::newRow("memory running out")
        << 1 << QStringLiteral("Zu wenig Speicher: der Schritt ist nicht ausgeführt.");
    // Asking for one character more than max_size() throws std::length_error, another type than in
    // the row before, but the user must read the same message.
    QTest::newRow("a string that cannot grow so far")
        << 2 << QStringLiteral("Zu wenig Speicher: der Schritt ist nicht ausgeführt.");
}

void TestCommands::errorInHandlerIsShownAndProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    // Connected after the form's own handler, so it runs after it: the composing is done by the
    // time the error is thrown.
    QObject::connect(Form1->BitBtn1, &TBitBtn::OnClick, Form1, [kind] {
        if (kind == 1)
            throw std::bad_alloc();
        if (kind == 2)
            std::string().reserve(std::string().max_size() + 1);
        throw std::runtime_error("Testfehler in einem Handler");
    });

    QString title;
    QString text;
    QTimer closer;
    // The message box is modal and holds up the test while it is open, so a timer has to read and
    // close it. It runs in the event loop of the box. On ticks without a box the cast gives null
    // and nothing happens.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    closer.start(10);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // Waits, in case the box opens only after the click has returned. The text is stored together
    // with the title, so it can be compared right after.
    QTRY_COMPARE(title, formtest::applicationTitle);
    QCOMPARE(text, shown);

    // The binding of the description ran before the failing one; the program goes on.
    QCOMPARE(Form1->Memo3->toPlainText(), htmlLineOfInitialTexts());
    // A second click on another button proves that the buttons still work after the error.
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    QCOMPARE(Form1->Memo3->toPlainText(), expected::instructions);
}

void TestCommands::finalisationEmptiesModuleStrings()
{
    // Composing fills the strings first; the checks before the call make sure that there is
    // something to empty.
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QCOMPARE(modus, "hand");
    QVERIFY(!zeile.empty() && !bildanfang.empty() && !bildende.empty());

    // Must clear all four module strings, the mode included, while the form still exists;
    // cleanup() destroys it afterwards.
    abschliessen();
    QVERIFY(modus.empty());
    QVERIFY(zeile.empty() && bildanfang.empty() && bildende.empty());
}

RUVO_FORM_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
