// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The input line against Qt's line edit set up as the field used to be: the same font,
// colours, size and style, side by side in one window. For texts of usual length both must
// show the same pixels and answer keys, clicks and the context menu alike; a long text,
// which the input line lays out only around what it shows, must still look the same.

#include "buttonpixels.h"
#include "codepage/codepage.h"
#include "formtest.h"
#include "toolkit/tcustomedit.h"
#include "toolkit/tedit.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <limits>
#include <memory>

using buttonpixels::firstDifference;

namespace {

// The rule the form gives its input lines.
const TEdit::CharacterRule codePageRule{codepage::firstUnrepresentable, codepage::representable};

constexpr QSize fieldSize(713, 26); // Edit1's size in the window description
const QColor fieldColor(0, 0, 0);
const QColor fieldFontColor(192, 192, 192);

// The field as it was: Qt's line edit under the toolkit's colours, font and focus rule.
class LineEditField : public TCustomEdit<QLineEdit>
{
public:
    explicit LineEditField(QWidget *parent) : TCustomEdit(parent)
    {
        // Qt's line edit stops at 32,767 characters by default. The limit is lifted so that long
        // texts are not cut and the maximum length told to input methods can be compared.
        setMaxLength(std::numeric_limits<int>::max());
    }
};

// One template sets up both fields, so a change of size, colour or font reaches the two alike and
// cannot itself make their pictures differ.
template <class Field> void setUpAsField(Field *field)
{
    field->resize(fieldSize);
    field->setColor(fieldColor);
    field->setFontName(QStringLiteral("Arial"));
    field->setFontHeight(16);
    field->setFontColor(fieldFontColor);
}

QString longText(qsizetype length)
{
    const QString sample = QStringLiteral("Sehr geehrte Damen und Herren, Grüße aus Köln! ");
    // Repeats the sample once more than the division gives and cuts the rest. The sample has 47
    // characters, so for 200 it is 200 / 47 = 4, plus 1, repeated 5 times to 235 and cut to 200.
    return sample.repeated(length / sample.size() + 1).left(length);
}

// What a field shows and holds after each step, to set the two side by side.
struct State
{
    QString text;
    int cursor;
    QString selected;
    int selectionStart;
    QString clipboard;

    bool operator==(const State &) const = default;
};

// Both fields offer these functions under the same names, so one template reads either. The
// clipboard is shared by the whole application and has to be read right after the step, before the
// other field runs.
template <class Field> State stateOf(const Field *field)
{
    return {field->text(), field->cursorPosition(), field->selectedText(), field->selectionStart(),
            QApplication::clipboard()->text()};
}

// Serves the failure messages only. The comparison itself uses the members.
QString describe(const State &state)
{
    return QStringLiteral("text \"%1\", caret %2, selected \"%3\" from %4, clipboard \"%5\"")
        .arg(state.text)
        .arg(state.cursor)
        .arg(state.selected)
        .arg(state.selectionStart)
        .arg(state.clipboard);
}

// A step of a person at the keyboard: "type:..." types text, "clip:..." puts text on the
// clipboard, anything else is a key sequence such as "Ctrl+Left".
void press(QWidget *field, const QString &step)
{
    // Both prefixes are five characters long, so mid(5) is what follows. A colon in that text is
    // kept, unlike in the steps of mouse() and compose().
    if (step.startsWith(QLatin1String("type:")))
        formtest::typeKeys(field, step.mid(5));
    else if (step.startsWith(QLatin1String("clip:")))
        QApplication::clipboard()->setText(step.mid(5));
    else
        QTest::keySequence(field, QKeySequence(step));
}

// The button is the one that caused the event, the buttons are those held after it. A press
// therefore has left in both, a move has none and left, and a release has left and none.
void sendMouse(QWidget *field, QEvent::Type type, QPoint point, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(type, point, field->mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(field, &event);
}

// A step of a person with the mouse, at a point along the field's middle:
// "click:X", "shift-click:X", "double:X", "triple:X" and "drag:X1:X2".
void mouse(QWidget *field, const QString &step)
{
    // value() gives an empty string for a part that is not there, so a step without a second point
    // still splits safely into 0.
    const QStringList parts = step.split(u':');
    const int y = field->height() / 2;
    const QPoint at(parts.value(1).toInt(), y);
    const QString kind = parts.first();
    if (kind == "click") {
        QTest::mouseClick(field, Qt::LeftButton, {}, at);
    } else if (kind == "shift-click") {
        QTest::mouseClick(field, Qt::LeftButton, Qt::ShiftModifier, at);
    } else if (kind == "double" || kind == "triple") {
        // A third click at the same point, right after the double click, is what makes it a triple
        // click.
        QTest::mouseDClick(field, Qt::LeftButton, {}, at);
        if (kind == "triple")
            QTest::mouseClick(field, Qt::LeftButton, {}, at);
    } else if (kind == "drag") {
        const QPoint to(parts.value(2).toInt(), y);
        sendMouse(field, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // Past the field's edge, each move carries the selection, and the view, further.
        for (int step = 1; step <= 4; ++step) {
            // The drag goes in four equal moves. From 600 to 760 they end at 640, 680, 720 and
            // 760, so the last two lie beyond a field 713 wide.
            const QPoint between = at + (to - at) * step / 4;
            sendMouse(field, QEvent::MouseMove, between, Qt::NoButton, Qt::LeftButton);
            // Drawing after each move lets the view follow the caret, so that the next point is
            // read against the text as scrolled by then.
            field->grab();
        }
        sendMouse(field, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The step ends with the field drawn, so that the next one starts from an up-to-date view.
    field->grab();
}

// A step of an input method: "preedit:TEXT" composes, "commit:TEXT" commits,
// "replace:START:LENGTH:TEXT" commits in place of text around the caret, and
// "select:START:LENGTH" sets the selection.
void compose(QWidget *field, const QString &step)
{
    // Steps are split at every colon, so a text in them cannot contain one.
    const QStringList parts = step.split(u':');
    const QString kind = parts.first();
    QList<QInputMethodEvent::Attribute> attributes;
    QString preedit;
    // The caret is placed behind the composed text, and the length of 1 makes it visible. An empty
    // text after the colon gives the composition up.
    if (kind == "preedit") {
        preedit = parts.value(1);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()),
                                                   1, QVariant());
    } else if (kind == "select") {
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection,
                                                   parts.value(1).toInt(), parts.value(2).toInt(),
                                                   QVariant());
    }
    // For a selection or a commit the preedit is empty, so the same event also ends a composition
    // still open.
    QInputMethodEvent event(preedit, attributes);
    if (kind == "commit")
        event.setCommitString(parts.value(1));
    else if (kind == "replace")
        event.setCommitString(parts.value(3), parts.value(1).toInt(), parts.value(2).toInt());
    QApplication::sendEvent(field, &event);
    field->grab();
}

// Turns a menu into texts that can be compared: order, separators, disabled items and, behind a
// tab in the text, the shortcuts. The menu still belongs to the caller.
QStringList menuOf(QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions()) {
        items << (action->isSeparator()
                      ? QStringLiteral("---")
                      : action->text() + (action->isEnabled() ? "" : " (disabled)"));
    }
    return items;
}

} // namespace

// The fixture puts a TEdit and its reference, a LineEditField, into one window, along with a
// button that can take the focus away. Most comparisons run the same steps on the reference and
// then on the field, and compare states, pictures or both, so the expected behaviour is read from
// Qt's line edit and is not written down. The last tests, on code page, caret and very long texts,
// check the field by itself.
class TestInputLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsTheLineEdit_data();
    void looksAsTheLineEdit();
    void longTextLooksAsTheLineEdit_data();
    void longTextLooksAsTheLineEdit();
    void keysAsTheLineEdit_data();
    void keysAsTheLineEdit();
    void mouseAsTheLineEdit_data();
    void mouseAsTheLineEdit();
    void contextMenuAsTheLineEdit_data();
    void contextMenuAsTheLineEdit();
    void inputMethodEventsAsTheLineEdit_data();
    void inputMethodEventsAsTheLineEdit();
    void inputMethodAsTheLineEdit();
    void inputMethodIsToldAroundTheCaretOfALongText();
    void sizeAsTheLineEdit();
    void enterAndTabAreLeftToTheWindow_data();
    void enterAndTabAreLeftToTheWindow();
    void droppedAndSetTextFollowTheCodePage_data();
    void droppedAndSetTextFollowTheCodePage();
    void caretBlinksOnlyWithFocus();
    void reactivatedWindowKeepsSelection();
    void longTextKeepsCaretInView_data();
    void longTextKeepsCaretInView();

private:
    // Runs the same steps on both fields, the reference first, with the focus on each
    // in turn; returns what each shows at the end.
    template <class Steps> std::pair<QImage, QImage> onBoth(bool focused, Steps steps);

    // The window owns the three widgets below as its children. Their pointers are valid from
    // init() until cleanup() and are set anew for each row.
    std::unique_ptr<QWidget> m_window;
    TEdit *m_field = nullptr;
    LineEditField *m_reference = nullptr;
    QPushButton *m_elsewhere = nullptr;
};

void TestInputLine::init()
{
    m_window = std::make_unique<QWidget>();
    // Leaves room for three rows 26 pixels high, placed at 10, 50 and 90: the window is 713 + 40 =
    // 753 wide and 3 * 26 + 60 = 138 high.
    m_window->resize(fieldSize.width() + 40, 3 * fieldSize.height() + 60);
    m_field = new TEdit(m_window.get());
    m_reference = new LineEditField(m_window.get());
    m_elsewhere = new QPushButton(QStringLiteral("anderswo"), m_window.get());
    setUpAsField(m_field);
    // Only the input line has this rule. A text outside the code page would change in one field
    // and not in the other, so such texts are tested on the input line alone.
    m_field->setCharacterRule(codePageRule);
    setUpAsField(m_reference);
    m_field->move(10, 10);
    m_reference->move(10, 50);
    m_elsewhere->move(10, 90);
    // The focus starts on the button, so a test has to give it to a field explicitly.
    m_elsewhere->setFocus();
    m_window->show();
    // Keyboard focus and the caret depend on the window being active, so the row fails here if it
    // does not become so.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The clipboard survives from one row to the next and would otherwise carry over what an
    // earlier one copied.
    QApplication::clipboard()->clear();
}

void TestInputLine::cleanup()
{
    // Deletes the fields and the button along with the window.
    m_window.reset();
}

template <class Steps> std::pair<QImage, QImage> TestInputLine::onBoth(bool focused, Steps steps)
{
    // The lambda is generic because the two fields have different classes and are used through
    // functions of the same name.
    const auto run = [&](auto *field) {
        // The reason given is the mouse, as Qt's line edit selects its whole text when the focus
        // comes by Tab, which would spoil the prepared selection.
        if (focused)
            field->setFocus(Qt::MouseFocusReason);
        else
            m_elsewhere->setFocus(Qt::MouseFocusReason);
        steps(field);
        return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage reference = run(m_reference);
    const QImage field = run(m_field);
    // The reference ran first, but the field's picture comes first in the pair. Callers must
    // unpack it in that order.
    return {field, reference};
}

void TestInputLine::looksAsTheLineEdit_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("carets"); // painted at each in turn
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("preedit");

    const QString usual = QStringLiteral("Hier Textzeile eingeben");
    const QString wide = longText(200);
    // Judging by the rows that use it, this is the greatest length still laid out whole.
    // longTextLooksAsTheLineEdit() covers texts beyond it.
    const QString atLimit = longText(8'192);
    const QList<int> none;
    for (const bool focused : {true, false}) {
        const char *focus = focused ? "focused" : "without focus";
        QTest::addRow("empty, %s", focus) << focused << "" << QList<int>{0} << 0 << 0 << "";
        QTest::addRow("usual text, caret at the end, %s", focus)
            << focused << usual << none << 0 << 0 << "";
        QTest::addRow("usual text, caret inside, %s", focus)
            << focused << usual << QList<int>{5} << 0 << 0 << "";
        QTest::addRow("usual text, part selected, %s", focus)
            << focused << usual << none << 5 << 10 << "";
        // A negative length selects towards the start: from 14 back by 9 is "Textzeile", with the
        // caret at 5 and not at 14.
        QTest::addRow("usual text, selected backwards, %s", focus)
            << focused << usual << none << 14 << -9 << "";
        QTest::addRow("usual text, all selected, %s", focus)
            << focused << usual << none << 0 << int(usual.size()) << "";
        QTest::addRow("code page characters, %s", focus)
            << focused << QStringLiteral("Tür € ß ÄÖÜ „Grüße“ – ©") << QList<int>{4} << 0 << 0
            << "";
        QTest::addRow("control characters shown as blanks, %s", focus)
            << focused << QStringLiteral("a\tb\x01c\x1f") << none << 0 << 0 << "";
        QTest::addRow("wider than the field, caret at the end, %s", focus)
            << focused << wide << none << 0 << 0 << "";
        QTest::addRow("wider than the field, caret back to the start, %s", focus)
            << focused << wide << QList<int>{0} << 0 << 0 << "";
        // The view depends on the way the caret came, so each of these places is drawn in turn and
        // only the last picture is compared.
        QTest::addRow("wider than the field, caret walked back from the end, %s", focus)
            << focused << wide << QList<int>{150, 120, 90, 60} << 0 << 0 << "";
        QTest::addRow("wider than the field, selection across its edge, %s", focus)
            << focused << wide << QList<int>{100} << 80 << 60 << "";
        QTest::addRow("longest text laid out whole, caret at the end, %s", focus)
            << focused << atLimit << none << 0 << 0 << "";
        QTest::addRow("longest text laid out whole, caret walked back, %s", focus)
            << focused << atLimit << QList<int>{8'000, 4'000, 10} << 0 << 0 << "";
    }
    // The preedit rows come outside the loop, as composing needs the focus.
    QTest::newRow("preedit of an input method in the middle")
        << true << usual << QList<int>{4} << 0 << 0 << QStringLiteral("abc");
    QTest::newRow("preedit of an input method at the end")
        << true << wide << none << 0 << 0 << QStringLiteral("xyz");
}

void TestInputLine::looksAsTheLineEdit()
{
    QFETCH(bool, focused);
    QFETCH(QString, text);
    QFETCH(QList<int>, carets);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, preedit);

    const auto [field, reference] = onBoth(focused, [&](auto *line) {
        line->setText(text);
        // Setting the text leaves the caret at its end. Drawing now scrolls the view there, so the
        // places that follow are reached from the end, as the row names say.
        line->grab();
        for (int caret : carets) {
            line->setCursorPosition(caret);
            line->grab();
        }
        // A length of 0 stands for no selection. Calling setSelection() regardless would move the
        // caret the row has just placed.
        if (selectionLength != 0)
            line->setSelection(selectionStart, selectionLength);
        if (!preedit.isEmpty()) {
            const QList<QInputMethodEvent::Attribute> attributes = {
                {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}};
            QInputMethodEvent event(preedit, attributes);
            QApplication::sendEvent(line, &event);
        }
    });
    // The result is a description of the first differing pixel, and an empty one means the
    // pictures agree.
    const QString difference = firstDifference(field, reference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestInputLine::longTextLooksAsTheLineEdit_data()
{
    QTest::addColumn<QList<int>>("carets");

    QTest::newRow("the caret walked from the end to the start")
        << QList<int>{19'000, 15'500, 12'345, 9'000, 6'000, 3'000, 2'500, 0};
    QTest::newRow("the caret walked from the start to the end")
        << QList<int>{0, 1'000, 2'300, 2'600, 5'000, 10'001, 17'000, 20'000};
    // From the start the window reaches 1,024 characters, and moves on 256 before its end.
    QTest::newRow("the caret in small steps across a window's edge")
        << QList<int>{0, 700, 760, 767, 768, 769, 775, 800, 1'500, 1'530, 1'600};
}

// Beyond the length that is laid out whole, the input line lays out a window of the text;
// what it shows must not tell.
void TestInputLine::longTextLooksAsTheLineEdit()
{
    QFETCH(QList<int>, carets);
    const QString text = longText(20'000);
    // Each round starts again from a fresh text and walks through all places up to this one,
    // because the view depends on the way there. Eleven places thus take 1 + 2 + ... + 11 = 66
    // moves on each field, and a failure names the place at which the pictures first part.
    for (qsizetype shown = 0; shown < carets.size(); ++shown) {
        const auto [field, reference] = onBoth(true, [&](auto *line) {
            line->setText(text);
            line->grab();
            for (qsizetype i = 0; i <= shown; ++i) {
                line->setCursorPosition(carets[i]);
                line->grab();
            }
        });
        const QString difference = firstDifference(field, reference);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("caret at %1: %2").arg(carets[shown]).arg(difference)));
    }
}

void TestInputLine::keysAsTheLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("steps");

    // The text has a comma, two blanks in a row, a hyphen and an umlaut, where moves by words are
    // most likely to differ. Caret 4 is after "eins", 9 after "zwei", 10 after the comma and 12
    // before "drei".
    const QString words = QStringLiteral("eins zwei,  drei-vier fünf");
    QTest::newRow("Left and Right by characters")
        << words << 4 << QStringList{"Left", "Left", "Right", "Right", "Right"};
    QTest::newRow("Ctrl+Left and Ctrl+Right by words")
        << words << 0 << QStringList{"Ctrl+Right", "Ctrl+Right", "Ctrl+Right",
                                     "Ctrl+Right", "Ctrl+Left",  "Ctrl+Left"};
    QTest::newRow("Home and End") << words << 7 << QStringList{"Home", "End", "Home"};
    QTest::newRow("Shift with each key selects")
        << words << 10
        << QStringList{"Shift+Left",       "Shift+Left",       "Shift+Right", "Ctrl+Shift+Left",
                       "Ctrl+Shift+Right", "Ctrl+Shift+Right", "Shift+Home",  "Shift+End"};
    // Left and Right without Shift only end a selection, so both are tried: once on two characters
    // and once on the whole text.
    QTest::newRow("Left and Right end a selection")
        << words << 10 << QStringList{"Shift+Left", "Shift+Left", "Left", "Ctrl+A", "Right"};
    QTest::newRow("Backspace and Delete")
        << words << 5 << QStringList{"Backspace", "Delete", "Delete", "Backspace"};
    QTest::newRow("Backspace and Delete on a selection")
        << words << 5
        << QStringList{"Shift+Right", "Shift+Right", "Backspace", "Shift+Left", "Delete"};
    QTest::newRow("Ctrl+Backspace and Ctrl+Delete by words")
        << words << 12
        << QStringList{"Ctrl+Backspace", "Ctrl+Delete", "Ctrl+Backspace", "Ctrl+Delete"};
    QTest::newRow("Ctrl+A and typing replaces the text")
        << words << 3 << QStringList{"Ctrl+A", "type:neu"};
    QTest::newRow("Ctrl+C, Ctrl+X and Ctrl+V")
        << words << 4 << QStringList{"Shift+Home",      "Ctrl+C", "End",  "Ctrl+V",
                                     "Shift+Ctrl+Left", "Ctrl+X", "Home", "Ctrl+V"};
    QTest::newRow("Ctrl+Insert, Shift+Delete and Shift+Insert")
        << words << 4 << QStringList{"Shift+Home",      "Ctrl+Insert",  "End",  "Shift+Insert",
                                     "Shift+Ctrl+Left", "Shift+Delete", "Home", "Shift+Insert"};
    // The first paste finds the clipboard empty, and the reference decides what becomes of the
    // selection. The second has an "x" to put in.
    QTest::newRow("pasting an empty clipboard over a selection")
        << words << 4 << QStringList{"Shift+Home", "Ctrl+V", "clip:x", "Ctrl+V"};
    QTest::newRow("undo and redo of typing")
        << words << 4
        << QStringList{"type:abc", "Ctrl+Z", "Ctrl+Y", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Z"};
    QTest::newRow("undo of typing over a selection brings the selection back")
        << words << 4 << QStringList{"Ctrl+A", "type:x", "type:yz", "Ctrl+Z", "Ctrl+Y"};
    // This row and the undo rows after it are about where one undo step ends and the next begins:
    // between kinds of deletion, after a selection was removed, or once typing starts. The state
    // is compared after each key, so a step grouped differently shows at the first undo.
    QTest::newRow("undo of backspaces and deletes")
        << words << 9 << QStringList{"Backspace", "Backspace", "Ctrl+Z", "Delete",
                                     "Delete",    "Ctrl+Z",    "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo of backspaces after one over a selection")
        << words << 9 << QStringList{"Shift+Left", "Backspace", "Backspace", "Backspace",
                                     "Ctrl+Z",     "Ctrl+Z",    "Ctrl+Y"};
    QTest::newRow("undo of typing after a cut")
        << words << 9
        << QStringList{"Shift+Ctrl+Left", "Ctrl+X", "type:ab", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo of deletes and typing after one over a selection")
        << words << 9 << QStringList{"Shift+Left", "Delete", "Delete", "type:q",
                                     "Ctrl+Z",     "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"};
    QTest::newRow("undo of Ctrl+Backspace and Backspace")
        << words << 12 << QStringList{"Ctrl+Backspace", "Backspace", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo of typing after deleting")
        << words << 9
        << QStringList{"Delete", "Delete", "type:xy", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"};
    // Moving the caret between two pieces of typing must split them for undo just as the reference
    // does.
    QTest::newRow("undo after the caret moved")
        << words << 4 << QStringList{"type:ab", "Left",   "Left",   "type:c", "Ctrl+Z",
                                     "Ctrl+Z",  "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"};
    QTest::newRow("undo of a paste and a cut")
        << words << 4 << QStringList{"clip:Welt", "Ctrl+V", "Shift+Home", "Ctrl+X",
                                     "Ctrl+Z",    "Ctrl+Z", "Ctrl+Y",     "Ctrl+Y"};
    QTest::newRow("umlauts and the euro typed")
        << QString() << 0 << QStringList{"type:äöü €", "Ctrl+Left", "Backspace"};
    // Here the keys have nothing to move over or delete at either end, and the text must survive
    // them.
    QTest::newRow("keys at the ends of the text")
        << words << 0 << QStringList{"Left",  "Backspace", "Ctrl+Backspace", "End",
                                     "Right", "Delete",    "Ctrl+Delete"};
    QTest::newRow("keys in an empty field")
        << QString() << 0 << QStringList{"Left",   "Right",  "Ctrl+Left", "Backspace",
                                         "Delete", "Ctrl+A", "Ctrl+X",    "Ctrl+Z"};
}

void TestInputLine::keysAsTheLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QStringList, steps);

    // Brings clipboard, focus, text and caret to the same start on each call. Without the
    // clearing, text copied while the reference ran could be pasted into the field.
    const auto stepsOn = [&](auto *line) {
        QApplication::clipboard()->clear();
        line->setFocus(Qt::MouseFocusReason);
        line->setText(text);
        line->setCursorPosition(caret);
        QList<State> states;
        for (const QString &step : steps) {
            press(line, step);
            states << stateOf(line);
        }
        return states;
    };
    const QList<State> expected = stepsOn(m_reference);
    const QList<State> actual = stepsOn(m_field);
    // States are compared step by step, so the message lists the keys up to the first difference
    // and not just the final outcome.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QVERIFY2(actual[i] == expected[i],
                 qPrintable(QStringLiteral("after %1: %2; expected %3")
                                .arg(steps.mid(0, i + 1).join(u' '), describe(actual[i]),
                                     describe(expected[i]))));
    }
}

void TestInputLine::mouseAsTheLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");

    const QString usual = QStringLiteral("Hier Textzeile eingeben");
    const QString wide = longText(200);
    // The numbers are pixels from the field's left edge, not characters.
    QTest::newRow("a click places the caret") << usual << QStringList{"click:60", "click:3"};
    QTest::newRow("a click past the text's end") << usual << QStringList{"click:50", "click:600"};
    QTest::newRow("shift-click extends the selection")
        << usual << QStringList{"click:30", "shift-click:120", "shift-click:10"};
    QTest::newRow("a double click selects a word") << usual << QStringList{"double:60"};
    QTest::newRow("a double click on a blank") << usual << QStringList{"double:33"};
    QTest::newRow("a triple click selects all") << usual << QStringList{"triple:60"};
    QTest::newRow("a drag selects") << usual << QStringList{"drag:20:140", "drag:140:5"};
    QTest::newRow("a drag past the right edge scrolls sideways")
        << wide << QStringList{"click:5", "drag:600:760", "drag:700:780"};
    QTest::newRow("a drag past the left edge scrolls back")
        << wide << QStringList{"drag:100:-40", "drag:100:-80"};
}

void TestInputLine::mouseAsTheLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);

    // Index 0 holds the reference's states and pictures, index 1 the field's.
    QList<State> states[2];
    QImage pictures[2];
    int which = 0;
    const auto [field, reference] = onBoth(true, [&](auto *line) {
        // The lambda is compiled once for each class, and pointers to the two classes cannot be
        // compared directly. Comparing through QWidget tells which field is running.
        which = line == static_cast<QWidget *>(m_field) ? 1 : 0;
        line->setText(text);
        line->grab();
        // A text wider than the field is shown at its end after being set. Drawing, going to the
        // start and drawing again brings the view back there, so the pixels of the steps fall on
        // the first characters. The usual text has 23 characters and needs none of this.
        if (text.size() > 100) {
            line->setCursorPosition(0);
            line->grab();
        }
        for (const QString &step : steps) {
            mouse(line, step);
            states[which] << stateOf(line);
        }
    });
    pictures[0] = reference;
    pictures[1] = field;
    // The states are compared before the pictures because they name the step that went wrong,
    // while a pixel difference only shows that one did.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QVERIFY2(states[1][i] == states[0][i],
                 qPrintable(QStringLiteral("after %1: %2; expected %3")
                                .arg(steps.mid(0, i + 1).join(u' '), describe(states[1][i]),
                                     describe(states[0][i]))));
    }
    const QString difference = firstDifference(pictures[1], pictures[0]);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestInputLine::contextMenuAsTheLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("empty field, empty clipboard") << "" << QStringList() << "";
    QTest::newRow("empty field, text on the clipboard") << "" << QStringList() << "Welt";
    QTest::newRow("text without selection") << "Hier" << QStringList() << "";
    QTest::newRow("text partly selected") << "Hier" << QStringList{"Shift+Left"} << "x";
    QTest::newRow("text all selected") << "Hier" << QStringList{"Ctrl+A"} << "";
    QTest::newRow("after typing, undo possible") << "Hier" << QStringList{"type:x"} << "";
    QTest::newRow("after an undo, redo possible")
        << "Hier" << QStringList{"type:x", "Ctrl+Z"} << "";
}

// The same items, shortcuts, states and order; their German texts are checked with the
// window's description.
void TestInputLine::contextMenuAsTheLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QFETCH(QString, clipboard);

    // The steps come before the clipboard is filled, since a step may itself change it, and the
    // menu is made last because its items depend on selection, undo history and clipboard.
    const auto menuAfterSteps = [&](auto *line) {
        line->setFocus(Qt::MouseFocusReason);
        line->setText(text);
        for (const QString &step : steps)
            press(line, step);
        QApplication::clipboard()->setText(clipboard);
        // The menu has no other owner, so the smart pointer deletes it once its items are read.
        const std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
        return menuOf(menu.get());
    };
    const QStringList expected = menuAfterSteps(m_reference);
    QCOMPARE(menuAfterSteps(m_field), expected);
}

void TestInputLine::inputMethodEventsAsTheLineEdit_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("a preedit grows, then is committed")
        << 4 << QStringList{"preedit:a", "preedit:ab", "preedit:abc", "commit:abc"};
    QTest::newRow("a preedit given up") << 4 << QStringList{"preedit:xy", "preedit:"};
    // In "Hier Textzeile eingeben" with the caret at 4, the first step takes the two characters
    // before it and leaves "Hiÿ". The second has an empty text and only removes the "ÿ".
    QTest::newRow("a commit replaces the text before the caret")
        << 4 << QStringList{"replace:-2:2:ÿ", "replace:-1:1:"};
    // Starting at the caret, four characters are replaced, and "Hier" becomes "Dort".
    QTest::newRow("a commit replaces the text after the caret")
        << 0 << QStringList{"replace:0:4:Dort"};
    // Three characters from 1 are "ier", so the commit leaves "Hüb" as the first word.
    QTest::newRow("a selection set by the input method, then typed over")
        << 4 << QStringList{"select:1:3", "commit:üb"};
    QTest::newRow("a preedit over a selection")
        << 4 << QStringList{"select:0:4", "preedit:neu", "commit:Neu"};
}

// A preedit's picture, the caret and the text after each step as with Qt's line edit.
void TestInputLine::inputMethodEventsAsTheLineEdit()
{
    QFETCH(int, caret);
    QFETCH(QStringList, steps);

    QList<State> states[2];
    const auto [field, reference] = onBoth(true, [&](auto *line) {
        // As in the mouse test, index 1 is the field and 0 the reference. States are taken after
        // each step, while the picture is only that of the last one.
        QList<State> &statesOfLine = states[line == static_cast<QWidget *>(m_field) ? 1 : 0];
        line->setText(QStringLiteral("Hier Textzeile eingeben"));
        line->setCursorPosition(caret);
        line->grab();
        for (const QString &step : steps) {
            compose(line, step);
            statesOfLine << stateOf(line);
        }
    });
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QVERIFY2(states[1][i] == states[0][i],
                 qPrintable(QStringLiteral("after %1: %2; expected %3")
                                .arg(steps.mid(0, i + 1).join(u' '), describe(states[1][i]),
                                     describe(states[0][i]))));
    }
    const QString difference = firstDifference(field, reference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestInputLine::inputMethodAsTheLineEdit()
{
    const Qt::InputMethodQuery queries[] = {
        Qt::ImCursorRectangle,
        Qt::ImAnchorRectangle,
        Qt::ImCursorPosition,
        Qt::ImAnchorPosition,
        Qt::ImSurroundingText,
        Qt::ImCurrentSelection,
        Qt::ImFont,
        Qt::ImMaximumTextLength,
        Qt::ImEnabled,
    };
    const auto answers = [&](auto *line) {
        line->setFocus(Qt::MouseFocusReason);
        line->setText(QStringLiteral("Hier Textzeile eingeben"));
        // Selecting backwards from 12 puts the anchor at 12 and the caret at 5, so a field that
        // mixed up the two would give different answers.
        line->setSelection(12, -7);
        line->grab();
        QVariantList result;
        for (Qt::InputMethodQuery query : queries)
            result << line->inputMethodQuery(query);
        return result;
    };
    const QVariantList expected = answers(m_reference);
    const QVariantList actual = answers(m_field);
    // The loop goes through the answers in the order of the queries, so the index in a failure
    // leads back to the query.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(actual[i], expected[i]);
    // Qt asks this attribute of a widget that takes input by itself. Without it, input methods
    // would not be used for the field.
    QVERIFY(m_field->testAttribute(Qt::WA_InputMethodEnabled));
}

// A long text is told around the caret only, so that an input method asking on every key
// does not get millions of characters each time; what it is told still fits together.
void TestInputLine::inputMethodIsToldAroundTheCaretOfALongText()
{
    // Five characters two million times make ten million, long enough that handing over the whole
    // text would be noticed.
    const QString text = QStringLiteral("Wort ").repeated(2'000'000);
    m_field->setFocus(Qt::MouseFocusReason);
    m_field->setText(text);
    // From 5,000,003 back by 10 puts the caret at 4,999,993 and keeps the anchor where it was.
    m_field->setSelection(5'000'003, -10);
    const QString surrounding = m_field->inputMethodQuery(Qt::ImSurroundingText).toString();
    const int cursor = m_field->inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int anchor = m_field->inputMethodQuery(Qt::ImAnchorPosition).toInt();
    // Caret and anchor are told relative to this extract, and only the absolute position counts
    // from the start of the whole text. The checks below tie the two together: ten characters from
    // the caret in the extract must be those at 4,999,993 in the text.
    QVERIFY(surrounding.size() < 20'000);
    QCOMPARE(m_field->inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 4'999'993);
    QCOMPARE(surrounding.mid(cursor, 10), text.mid(4'999'993, 10));
    QCOMPARE(anchor - cursor, 10);
    QCOMPARE(m_field->inputMethodQuery(Qt::ImCurrentSelection).toString(), text.mid(4'999'993, 10));
    // The text before and after the caret must join up to exactly the surrounding text, without a
    // gap or an overlap.
    QCOMPARE(m_field->inputMethodQuery(Qt::ImTextBeforeCursor).toString() +
                 m_field->inputMethodQuery(Qt::ImTextAfterCursor).toString(),
             surrounding);

    // With everything selected, the selection itself would be ten million characters, so its
    // answer has to be limited as well.
    m_field->selectAll();
    QVERIFY(m_field->inputMethodQuery(Qt::ImCurrentSelection).toString().size() < 20'000);
}

void TestInputLine::sizeAsTheLineEdit()
{
    // Layouts go by these three values, so equal ones let the input line take the place of Qt's
    // line edit without moving anything around it.
    QCOMPARE(m_field->sizeHint(), m_reference->sizeHint());
    QCOMPARE(m_field->minimumSizeHint(), m_reference->minimumSizeHint());
    QCOMPARE(m_field->sizePolicy(), m_reference->sizePolicy());
}

void TestInputLine::enterAndTabAreLeftToTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

// The window's buttons and shortcuts see these keys, as they saw them with Qt's line edit.
void TestInputLine::enterAndTabAreLeftToTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_field->setFocus(Qt::MouseFocusReason);
    m_field->setText(QStringLiteral("Hier"));
    // The event is made by hand because its accepted flag has to be read afterwards. One that is
    // not accepted is passed on to the parent, which is how the window gets to see the key.
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(m_field, &event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(m_field->text(), QStringLiteral("Hier"));

    // Tab is not for the text either: it must take the focus away from the field.
    QTest::keyClick(m_field, Qt::Key_Tab);
    QVERIFY(!m_field->hasFocus());
}

void TestInputLine::droppedAndSetTextFollowTheCodePage_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("shown");
    for (const char *way : {"dropped", "set"}) {
        // The emoji takes two code units in a QString but counts as one character, so together
        // with the Chinese one it makes two question marks and not three.
        QTest::addRow("%s: outside code page 1252", way) << way << "a中😀b"
                                                         << "a??b";
        // The pair "\r\n" gives one blank, and the lone "\n" and "\r" give one each, so the text
        // ends with a blank.
        QTest::addRow("%s: line breaks, CR LF as one", way) << way << "eins\r\nzwei\ndrei\r"
                                                            << "eins zwei drei ";
        QTest::addRow("%s: code page characters stay", way) << way << "Tür € ß"
                                                            << "Tür € ß";
    }
}

void TestInputLine::droppedAndSetTextFollowTheCodePage()
{
    QFETCH(QString, way);
    QFETCH(QString, incoming);
    QFETCH(QString, shown);

    // Set up before the text changes, so that it counts the signals of this one change.
    QSignalSpy changes(m_field, &TEdit::textChanged);
    if (way == "set") {
        m_field->setText(incoming);
    } else {
        // The drag events keep only a pointer to this object, so it has to outlive both.
        QMimeData data;
        data.setText(incoming);
        const QPoint at(5, 5);
        // A drop follows only where the drag was accepted on entering, so that event is sent and
        // checked first.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_field, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_field, &drop);
        QVERIFY(drop.isAccepted());
    }
    QCOMPARE(m_field->text(), shown);
    QCOMPARE(m_field->Text(), codepage::fromUnicode(shown));
    // Replacing characters must not show as a second change: one signal comes, and it already
    // carries the text as shown.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toString(), shown);
}

// The caret blinks at the platform's rate while the field has the focus, and is gone,
// without a paint more, once the focus has left.
void TestInputLine::caretBlinksOnlyWithFocus()
{
    m_field->setText(QStringLiteral("Hier"));
    m_field->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(m_field->hasFocus());
    // Taken right after the focus arrived, while the caret is lit, as the picture to compare the
    // dark phase with.
    const QImage lit = m_field->grab().toImage();
    const int flashTime = QApplication::cursorFlashTime();
    // The flash time is that of a full cycle, lit and dark. Within one such time the picture must
    // change, and within another it must be back.
    QTRY_VERIFY_WITH_TIMEOUT(m_field->grab().toImage() != lit, flashTime);
    QTRY_VERIFY_WITH_TIMEOUT(m_field->grab().toImage() == lit, flashTime);

    m_elsewhere->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!m_field->hasFocus());
    // Paints still waiting from the loss of focus are handled now, so that the watch below does
    // not count them.
    QCoreApplication::processEvents();
    const QImage unfocused = m_field->grab().toImage();
    QVERIFY(unfocused != lit);
    class PaintWatch : public QObject
    {
    public:
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison counts as 0 or 1, so only paint events raise the number. Returning
            // false lets the field handle each event as usual.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    m_field->installEventFilter(&watch);
    // In two full cycles a caret that still blinked would have to be painted several times.
    QTest::qWait(flashTime * 2);
    // This has to come before the next grab(), which sends the field a paint event of its own.
    QCOMPARE(watch.paints, 0);
    QCOMPARE(m_field->grab().toImage(), unfocused);
}

// Coming back to the window finds the field with its focus and its selection.
void TestInputLine::reactivatedWindowKeepsSelection()
{
    QWidget other;
    other.resize(100, 100);
    const auto afterReactivation = [&](auto *line) {
        line->setFocus(Qt::MouseFocusReason);
        line->setText(QStringLiteral("Hier Textzeile eingeben"));
        line->setSelection(5, 9);
        other.show();
        other.activateWindow();
        // Both outcomes are returned and checked by the caller, because QVERIFY leaves a function
        // without a value and so cannot stand in a lambda that returns one.
        const bool away = QTest::qWaitForWindowActive(&other);
        m_window->activateWindow();
        const bool back = QTest::qWaitForWindowActive(m_window.get());
        // Lets focus events still waiting after the activation arrive before the state is read.
        QCoreApplication::processEvents();
        other.hide();
        return std::tuple(away && back, line->hasFocus(), stateOf(line));
    };
    const auto [referenceMoved, referenceFocused, expected] = afterReactivation(m_reference);
    const auto [moved, focused, actual] = afterReactivation(m_field);
    QVERIFY(referenceMoved && moved);
    QCOMPARE(focused, referenceFocused);
    QVERIFY2(actual == expected, qPrintable(describe(actual) + "; expected " + describe(expected)));
    // Equality alone would also hold if both fields had lost the selection, so the selected word
    // is checked as well: 9 characters from 5.
    QCOMPARE(actual.selected, QStringLiteral("Textzeile"));
}

void TestInputLine::longTextKeepsCaretInView_data()
{
    // The first step is done once to get to the starting place, and the others are repeated as
    // often as the row says.
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("sample");

    const QString letters = QStringLiteral("Sehr geehrte Damen und Herren, Grüße aus Köln! ");
    // Soft hyphens take no room: a window of them must grow until it fills the field. The
    // text ends with a letter, as a soft hyphen at its very end shows as a hyphen once
    // drawn, and only then moves the caret past it.
    const QString hyphens = QString(300, QChar(0x00AD)) + u'x';

    QTest::newRow("Right across the windows")
        << 20'000 << QStringList{"Home", "Right"} << 3'000 << letters;
    QTest::newRow("Left across the windows")
        << 20'000 << QStringList{"End", "Left"} << 3'000 << letters;
    QTest::newRow("Ctrl+Right across the windows")
        << 20'000 << QStringList{"Home", "Ctrl+Right"} << 600 << letters;
    QTest::newRow("typing in the middle")
        << 20'000 << QStringList{"Home", "Ctrl+Right", "type:Grüße "} << 150 << letters;
    QTest::newRow("Shift+Left across the windows")
        << 20'000 << QStringList{"End", "Shift+Left"} << 3'000 << letters;
    QTest::newRow("ten million characters")
        << 10'000'000 << QStringList{"Home", "End", "type:abc", "Home", "Ctrl+Right"} << 2
        << letters;
    // The length is a whole multiple of the 301-character sample, so the text is not cut inside it
    // and does end with the "x".
    QTest::newRow("Left through soft hyphens")
        << 301 * 600 << QStringList{"End", "Left"} << 2'000 << hyphens;
    QTest::newRow("Ctrl+Left through soft hyphens")
        << 301 * 600 << QStringList{"End", "Ctrl+Left"} << 300 << hyphens;
}

// Wherever the caret goes in a long text, the field shows it, and a click on the caret
// puts the caret where it was shown.
void TestInputLine::longTextKeepsCaretInView()
{
    QFETCH(int, length);
    QFETCH(QStringList, steps);
    QFETCH(int, repeat);
    QFETCH(QString, sample);

    m_field->setFocus(Qt::MouseFocusReason);
    m_field->setText(sample.repeated(length / sample.size() + 1).left(length));
    // The caret has to lie at least two pixels inside each edge, which leaves an area of 709 x 22.
    const QRect contents = m_field->rect().adjusted(2, 2, -2, -2);
    press(m_field, steps.first());
    for (int i = 0; i < repeat; ++i) {
        for (const QString &step : steps.mid(1))
            press(m_field, step);
        // Drawing and clicking after each key would take long, so every fiftieth round and the
        // last one are checked. For 3,000 rounds that makes 61 checks, and between them the field
        // has to keep up without being drawn.
        if (i % 50 != 0 && i != repeat - 1)
            continue;
        // The view is brought up to date by drawing, so this comes before asking where the caret
        // is.
        m_field->grab();
        const QRect caret = m_field->cursorRect();
        QVERIFY2(contents.contains(caret.center()),
                 qPrintable(QStringLiteral("step %1: caret at %2 outside the field")
                                .arg(i)
                                .arg(caret.center().x())));
        // Characters without width share their place, so the place is what must agree.
        const int position = m_field->cursorPosition();
        const int length = int(m_field->text().size());
        // Noted before the click, which ends the selection.
        const bool selecting = m_field->hasSelectedText();
        QTest::mouseClick(m_field, Qt::LeftButton, {}, caret.center());
        m_field->grab();
        QCOMPARE(m_field->cursorRect(), caret);
        // Puts things back so that the next round goes on as if nothing had been clicked. A
        // selection here started at the text's end, so the anchor goes there: with 20,000
        // characters and the caret at 19,949 it is set from 20,000 back by 51.
        if (selecting)
            m_field->setSelection(length, position - length);
        else
            m_field->setCursorPosition(position);
    }
}

RUVO_FORM_TEST_MAIN(TestInputLine)

#include "tst_inputline.moc"
