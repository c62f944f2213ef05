// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// Long random runs of what a person can do to the window, each step held against a model
// of the window written apart from the program; and texts of 100,000 characters.
//
// The storm's seed and length: RUVO_STORM_SEED and RUVO_STORM_STEPS, or --seed=N and
// --steps=N before the QtTest options. Without a seed each run takes a new one and prints
// it, so a failing run can be replayed exactly.

#include "formtest.h"
#include "windowmodel.h"

#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <optional>
#include <random>
#include <utility>

namespace {

constexpr int defaultSteps = 20'000;
constexpr qsizetype largeTextLength = 100'000;
// Ordinary steps keep the input lines about this short, so that a press of the main switch
// stays cheap; the large texts come on their own, now and then.
constexpr qsizetype usualLineLength = 120;
constexpr int largeTextOneStepIn = 4'000;
// A larger line (a long folder times a long text) would take the storm minutes to lay out.
constexpr qsizetype largestComposedLine = 7'000'000;
constexpr std::size_t actionsReported = 30;

constexpr char seedVariable[] = "RUVO_STORM_SEED";
constexpr char stepsVariable[] = "RUVO_STORM_STEPS";

std::optional<quint64> seedOption;
std::optional<int> stepsOption;

enum class Kind
{
    Background,
    InputLine,
    Pane,
    Button,
};

struct Control
{
    const char *name;
    Kind kind;
};

// In the order of the window description, which is the stacking order: later lies above.
constexpr Control controls[] = {
    {"Image1", Kind::Background}, {"Edit2", Kind::InputLine}, {"BitBtn1", Kind::Button},
    {"Memo3", Kind::Pane},        {"Edit1", Kind::InputLine}, {"Edit3", Kind::InputLine},
    {"BitBtn2", Kind::Button},    {"BitBtn3", Kind::Button},  {"BitBtn4", Kind::Button},
};

const QStringList tabCycle = {"Edit2", "BitBtn1", "BitBtn3", "Memo3",
                              "Edit1", "Edit3",   "BitBtn2", "BitBtn4"};

Kind kindOf(const QString &name)
{
    for (const Control &control : controls) {
        if (name == control.name)
            return control.kind;
    }
    return Kind::Background;
}

// Pieces that texts are made of: characters of the code page, among them every one with
// a glyph name of its own and the characters HTML cares about; characters outside it,
// from other scripts, beyond U+FFFF and combining; and the line breaks of the clipboard.
const QStringList inCodePage = {
    "a", "z", "Q", "0", "9",  "ä", "Ä", "ö", "Ö", "ü", "Ü", "ß", "é", "É",      "€",   "…",     " ",
    "!", "?", ".", ",", "\"", "|", "<", ">", "&", "/", "#", "'", "=", "\u00A0", "Tür", "Grüße", "x",
};
const QStringList outsideCodePage = {
    "中", "文", "П", "ж", "Ω", "ł", "😀", "🎉", "\u0301", "\u2028", "\u200B",
};
const QStringList lineBreaks = {"\n", "\r\n", "\r"};

// The key that carries a character: its own for ASCII, none for what a keyboard layout
// brings on other keys.
Qt::Key keyFor(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return Qt::Key(c.unicode() - u'a' + u'A');
    if (c >= u' ' && c <= u'~')
        return Qt::Key(c.unicode());
    return Qt::Key_unknown;
}

QString paneContent()
{
    return Form1->Memo3->toPlainText();
}

QString visibilityOf(const windowmodel::Window &model)
{
    QString shown;
    for (const Control &control : controls) {
        if (model.isVisible(control.name))
            shown += QString(control.name) + ' ';
    }
    return shown.trimmed();
}

QString shownControls()
{
    QString shown;
    for (const Control &control : controls) {
        if (formtest::control(control.name)->isVisible())
            shown += QString(control.name) + ' ';
    }
    return shown.trimmed();
}

// A text shortened to its ends, with its line breaks and tabs written out.
QString excerpt(const QString &text)
{
    constexpr qsizetype shown = 80;
    QString shortened = text.size() <= 2 * shown
                            ? text
                            : text.left(shown) +
                                  QStringLiteral(" [… %1 characters …] ").arg(text.size()) +
                                  text.right(shown);
    shortened.replace(u'\r', QStringLiteral("\\r"));
    shortened.replace(u'\n', QStringLiteral("\\n"));
    shortened.replace(u'\t', QStringLiteral("\\t"));
    shortened.replace(QChar::ParagraphSeparator, QStringLiteral("\\u2029"));
    return shortened;
}

// Where two texts first differ, for a message that a person can read.
QString difference(const QString &actual, const QString &expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return QStringLiteral("differ at %1 of %2/%3: actual \"%4\", expected \"%5\"")
        .arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(excerpt(actual.mid(std::max<qsizetype>(0, at - 10), 60)))
        .arg(excerpt(expected.mid(std::max<qsizetype>(0, at - 10), 60)));
}

// Closes any error box the moment it opens, so that a failing handler fails the storm
// rather than stopping it.
class ErrorBoxWatch : public QObject
{
public:
    ErrorBoxWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_seen += box->text() + ' ';
                box->reject();
            }
        });
        m_timer.start(10);
    }
    QString takeSeen() { return std::exchange(m_seen, QString()); }

private:
    QTimer m_timer;
    QString m_seen;
};

class Storm
{
public:
    explicit Storm(quint64 seed)
        : m_random(seed),
          m_model(Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text(), paneContent())
    {
    }

    // Runs the steps; the first broken expectation ends the run and is returned.
    QString run(int steps)
    {
        for (m_step = 0; m_step < steps; ++m_step) {
            if (chance(largeTextOneStepIn))
                largeText();
            else
                ordinaryStep();
            if (!m_problem.isEmpty())
                return m_problem;
        }
        return {};
    }

    QString recentActions() const
    {
        QString text;
        for (const QString &action : m_actions)
            text += "\n    " + action;
        return text;
    }

    int step() const { return m_step; }

private:
    bool chance(int oneIn) { return below(oneIn) == 0; }
    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    template <class List> const auto &pick(const List &list)
    {
        return list[below(int(list.size()))];
    }

    QWindow *window() const { return Form1->windowHandle(); }
    QString focusName() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    QStringList visibleOf(Kind kind) const
    {
        QStringList names;
        for (const Control &control : controls) {
            if (control.kind == kind && m_model.isVisible(control.name))
                names << control.name;
        }
        return names;
    }

    QStringList visibleInputs() const { return visibleOf(Kind::InputLine) + visibleOf(Kind::Pane); }

    // The control a click at a window point reaches: the topmost visible one there.
    QString controlAt(QPoint point) const
    {
        QString found = "Image1";
        for (const Control &control : controls) {
            QWidget *widget = formtest::control(control.name);
            if (m_model.isVisible(control.name) &&
                widget->rect().contains(widget->mapFrom(Form1, point)))
                found = control.name;
        }
        return found;
    }

    QPoint pointIn(const QString &name)
    {
        QWidget *widget = formtest::control(name);
        const QRect area = widget->rect();
        const QPoint inside(area.left() + below(area.width()), area.top() + below(area.height()));
        return widget->mapTo(Form1, inside);
    }

    QString randomText(int pieces, bool withBreaks)
    {
        QString text;
        for (int i = 0; i < pieces; ++i) {
            const int kind = below(20);
            if (kind < 15)
                text += pick(inCodePage);
            else if (kind < 19 || !withBreaks)
                text += pick(outsideCodePage);
            else
                text += pick(lineBreaks);
        }
        return text;
    }

    // Every action is logged before it runs, and the window checked after it. Once an
    // expectation is broken, the rest of a step is left out, so that the log ends there.
    template <class Action> void act(const QString &description, Action action)
    {
        if (!m_problem.isEmpty())
            return;
        m_actions.push_back(QStringLiteral("%1: %2 (focus %3)")
                                .arg(m_step)
                                .arg(description, focusName().isEmpty() ? "none" : focusName()));
        if (m_actions.size() > actionsReported)
            m_actions.pop_front();
        action();
        m_problem = brokenExpectation();
    }

    void ordinaryStep()
    {
        const int roll = below(100);
        if (roll < 22)
            clickButton();
        else if (roll < 27)
            doubleClick();
        else if (roll < 37)
            clickInput();
        else if (roll < 39)
            clickBackground();
        else if (roll < 48)
            pressFocusedButton();
        else if (roll < 60)
            tab(chance(3) ? Qt::Key_Backtab : Qt::Key_Tab);
        else if (roll < 76)
            typeKeys(randomText(1 + below(10), true));
        else if (roll < 82)
            commitText(randomText(1 + below(6), false));
        else if (roll < 94)
            paste(randomText(below(30), true));
        else
            selectAll();
    }

    void clickAt(QPoint point, const QString &description)
    {
        const QString target = controlAt(point);
        act(QStringLiteral("%1 at (%2, %3) on %4")
                .arg(description)
                .arg(point.x())
                .arg(point.y())
                .arg(target),
            [&] {
                QTest::mouseClick(window(), Qt::LeftButton, {}, point);
                click(target);
            });
    }

    void clickButton()
    {
        const QString button = pick(visibleOf(Kind::Button));
        clickAt(pointIn(button), "click");
    }

    void clickInput()
    {
        const QStringList inputs = visibleInputs();
        if (!inputs.isEmpty())
            clickAt(pointIn(pick(inputs)), "click");
    }

    void clickBackground()
    {
        const QRect view = Form1->viewport()->geometry();
        const QPoint point(view.left() + below(view.width()), view.top() + below(view.height()));
        if (controlAt(point) == "Image1")
            clickAt(point, "click");
    }

    // Each of the two presses reaches what lies under the mouse by then.
    void doubleClick()
    {
        const QStringList targets = visibleOf(Kind::Button) + visibleInputs();
        const QPoint point = pointIn(pick(targets));
        const QString first = controlAt(point);
        act(QStringLiteral("double click at (%1, %2) on %3")
                .arg(point.x())
                .arg(point.y())
                .arg(first),
            [&] {
                QTest::mouseDClick(window(), Qt::LeftButton, {}, point);
                click(first);
                click(controlAt(point));
            });
    }

    void click(const QString &target)
    {
        if (kindOf(target) == Kind::Button)
            m_model.click(target);
    }

    void pressFocusedButton()
    {
        const QString focus = focusName();
        if (kindOf(focus) != Kind::Button) {
            tab(Qt::Key_Tab);
            return;
        }
        const Qt::Key key = pick(QList<Qt::Key>{Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter});
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        act(QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), focus), [&] {
            QTest::keyClick(window(), key, modifiers);
            m_model.click(focus);
        });
    }

    void tab(Qt::Key key)
    {
        const QString from = focusName();
        act(key == Qt::Key_Tab ? "Tab" : "Shift+Tab", [&] {
            QTest::keyClick(window(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            m_tabbedTo = nextTabStop(from, key == Qt::Key_Tab ? 1 : -1);
        });
    }

    QString nextTabStop(const QString &from, int direction) const
    {
        qsizetype at = tabCycle.indexOf(from);
        for (qsizetype i = 0; i < tabCycle.size(); ++i) {
            at = (at + direction + tabCycle.size()) % tabCycle.size();
            if (m_model.isVisible(tabCycle[at]))
                return tabCycle[at];
        }
        return from;
    }

    // The focused input, after a click into one when the focus is elsewhere.
    QString focusedInput()
    {
        if (const Kind kind = kindOf(focusName()); kind == Kind::InputLine || kind == Kind::Pane)
            return focusName();
        clickInput();
        const Kind kind = kindOf(focusName());
        return kind == Kind::InputLine || kind == Kind::Pane ? focusName() : QString();
    }

    // A line that has grown long is replaced rather than added to.
    QString inputToWriteInto()
    {
        const QString input = focusedInput();
        if (m_problem.isEmpty() && kindOf(input) == Kind::InputLine &&
            m_model.line(input).size() > usualLineLength)
            selectAll();
        return m_problem.isEmpty() ? input : QString();
    }

    struct Selection
    {
        qsizetype from;
        qsizetype to;
    };

    static Selection selectionOf(const QString &input)
    {
        if (kindOf(input) == Kind::Pane) {
            return {Form1->Memo3->selectionStart(), Form1->Memo3->selectionEnd()};
        }
        const auto *line = static_cast<const TEdit *>(formtest::control(input));
        if (!line->hasSelectedText())
            return {line->cursorPosition(), line->cursorPosition()};
        return {line->selectionStart(), line->selectionEnd()};
    }

    // What the input holds once the text is in, in place of its selection.
    void expectInserted(const QString &input, Selection selection, const QString &inserted)
    {
        QString &text = kindOf(input) == Kind::Pane ? m_model.pane() : m_model.line(input);
        const QString converted = kindOf(input) == Kind::Pane
                                      ? windowmodel::paneText(inserted)
                                      : windowmodel::inputLineText(inserted);
        text = text.left(selection.from) + converted + text.mid(selection.to);
    }

    // One key per character as a keyboard sends it; a line break is the Return key, which
    // breaks the line in the pane and does nothing in an input line.
    void typeKeys(const QString &text)
    {
        const QString input = inputToWriteInto();
        if (input.isEmpty())
            return;
        act(QStringLiteral("type \"%1\" into %2").arg(excerpt(text), input), [&] {
            const Selection selection = selectionOf(input);
            QString arrived;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
                const QString character = text.mid(i, pair ? 2 : 1);
                i += pair ? 1 : 0;
                if (character == "\r" || character == "\n") {
                    if (character == "\r" && i + 1 < text.size() && text[i + 1] == u'\n')
                        ++i;
                    QTest::keyClick(window(), Qt::Key_Return);
                    if (kindOf(input) == Kind::Pane)
                        arrived += u'\n';
                    continue;
                }
                QTest::sendKeyEvent(QTest::Click, window(), keyFor(character[0]), character,
                                    Qt::NoModifier);
                arrived += character;
            }
            // Return alone leaves an input line's selection where it is.
            if (!arrived.isEmpty())
                expectInserted(input, selection, arrived);
        });
    }

    // Characters outside the keyboard arrive from an input method.
    void commitText(const QString &text)
    {
        const QString input = inputToWriteInto();
        if (input.isEmpty())
            return;
        act(QStringLiteral("commit \"%1\" into %2").arg(excerpt(text), input), [&] {
            const Selection selection = selectionOf(input);
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(QGuiApplication::focusObject(), &event);
            expectInserted(input, selection, text);
        });
    }

    void paste(const QString &text)
    {
        const QString input = inputToWriteInto();
        if (input.isEmpty())
            return;
        act(QStringLiteral("paste \"%1\" into %2").arg(excerpt(text), input), [&] {
            const Selection selection = selectionOf(input);
            QApplication::clipboard()->setText(text);
            QTest::keySequence(window(), QKeySequence::Paste);
            // Qt's pane ignores an empty clipboard; its input line empties the selection.
            if (!text.isEmpty() || kindOf(input) == Kind::InputLine)
                expectInserted(input, selection, text);
        });
    }

    void selectAll()
    {
        act("select all", [&] { QTest::keySequence(window(), QKeySequence::SelectAll); });
    }

    // A text of 100,000 characters into a visible input, a press of the main switch when the
    // line stays within what the storm can afford, and a short text in its place again.
    void largeText()
    {
        const QStringList inputs = visibleInputs();
        if (inputs.isEmpty())
            return;
        const QString input = pick(inputs);
        clickAt(pointIn(input), "click");
        selectAll();
        QString text;
        while (text.size() < largeTextLength)
            text += randomText(64, true);
        paste(text.left(largeTextLength));
        if (m_model.nextLineLength() <= largestComposedLine && chance(2))
            clickAt(pointIn("BitBtn1"), "click");
        if (m_model.isVisible(input)) {
            clickAt(pointIn(input), "click");
            selectAll();
            typeKeys(randomText(1 + below(8), false));
        }
    }

    // Returns what differs from the model, or an empty string.
    QString brokenExpectation()
    {
        if (const QString boxes = m_errorBoxes.takeSeen(); !boxes.isEmpty())
            return "an error box opened: " + boxes;
        if (modus != (m_model.mode() == windowmodel::Window::Mode::Hand      ? "hand"
                      : m_model.mode() == windowmodel::Window::Mode::Automat ? "automat"
                                                                             : ""))
            return QStringLiteral("mode is \"%1\"").arg(QString::fromStdString(modus));
        if (Form1->BitBtn3->isVisible() == Form1->BitBtn4->isVisible())
            return "BitBtn3 and BitBtn4 are both shown or both hidden";
        if (shownControls() != visibilityOf(m_model))
            return QStringLiteral("shown: %1; expected: %2")
                .arg(shownControls(), visibilityOf(m_model));
        for (const QString &name : windowmodel::inputLines) {
            const QString actual = static_cast<TEdit *>(formtest::control(name))->text();
            if (actual != m_model.line(name))
                return name + ": " + difference(actual, m_model.line(name));
        }
        if (const QString pane = paneContent(); pane != m_model.pane())
            return "Memo3: " + difference(pane, m_model.pane());

        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != Form1)
            return "no control of the window has the focus";
        if (!focus->isVisible())
            return "the focus is on the hidden " + focus->objectName();
        if (const QString tabbedTo = std::exchange(m_tabbedTo, QString()); !tabbedTo.isEmpty()) {
            if (tabbedTo != focusName())
                return "Tab moved the focus to " + focusName() + ", not to " + tabbedTo;
            // Entering an input line by keyboard selects its whole text.
            const auto *line = qobject_cast<TEdit *>(focus);
            if (line && line->selectedText() != line->text())
                return focusName() + " was entered by Tab without its text selected";
        }
        return {};
    }

    std::mt19937_64 m_random;
    windowmodel::Window m_model;
    ErrorBoxWatch m_errorBoxes;
    std::deque<QString> m_actions;
    QString m_tabbedTo; // where the last step's Tab should have gone
    QString m_problem;
    int m_step = 0;
};

quint64 stormSeed()
{
    if (seedOption)
        return *seedOption;
    bool ok = false;
    const quint64 fromEnvironment = qEnvironmentVariable(seedVariable).toULongLong(&ok);
    return ok ? fromEnvironment : std::random_device()();
}

int stormSteps()
{
    if (stepsOption)
        return *stepsOption;
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariable(stepsVariable).toInt(&ok);
    return ok ? fromEnvironment : defaultSteps;
}

QString longTypedText(qsizetype length)
{
    const QString sample = QStringLiteral("Grüße aus Köln, ÄÖÜ äöü ß! 0123456789 \"A|B\"? ");
    return sample.repeated(length / sample.size() + 1).left(length);
}

} // namespace

class TestStorm : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(formtest::createForm()); }
    void cleanup() { formtest::destroyForm(); }

    void eventStorm();
    void largeTextComposesAndWindowStaysUsable_data();
    void largeTextComposesAndWindowStaysUsable();
};

void TestStorm::eventStorm()
{
    const quint64 seed = stormSeed();
    const int steps = stormSteps();
    const QString replay =
        QStringLiteral("%1=%2 %3=%4").arg(seedVariable).arg(seed).arg(stepsVariable).arg(steps);
    qInfo("storm of %d steps with seed %llu; replay with %s", steps, seed, qPrintable(replay));

    Storm storm(seed);
    const QString problem = storm.run(steps);
    if (!problem.isEmpty()) {
        // QtTest cuts long messages short, so the actions that led here go out on their own.
        qInfo("last actions before the failing step:%s", qPrintable(storm.recentActions()));
    }
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("step %1 of the storm with %2: %3")
                                               .arg(storm.step())
                                               .arg(replay, problem)));
}

void TestStorm::largeTextComposesAndWindowStaysUsable_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("text line, a line of over 6 MB") << "Edit1";
    QTest::newRow("link") << "Edit2";
    QTest::newRow("character folder") << "Edit3";
}

// The large text is pasted, as a person would bring it; then the window goes on as usual.
void TestStorm::largeTextComposesAndWindowStaysUsable()
{
    QFETCH(QString, input);
    using windowmodel::htmlLine;
    auto *line = static_cast<TEdit *>(formtest::control(input));
    QWindow *window = Form1->windowHandle();
    const auto clickOn = [window](QWidget *widget) {
        QTest::mouseClick(window, Qt::LeftButton, {},
                          widget->mapTo(Form1, widget->rect().center()));
    };

    const QString text = longTypedText(largeTextLength);
    clickOn(line);
    QTest::keySequence(window, QKeySequence::SelectAll);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(window, QKeySequence::Paste);
    QCOMPARE(line->text().size(), largeTextLength);

    clickOn(Form1->BitBtn1);
    const QString expected =
        htmlLine(Form1->Edit3->text(), Form1->Edit2->text(), Form1->Edit1->text());
    QCOMPARE(paneContent().size(), expected.size());
    QVERIFY(paneContent() == expected);
    if (input == "Edit1")
        QVERIFY(expected.size() > 6'000'000);
    QVERIFY(!Form1->Memo3->grab().isNull());

    // Typing at the end of the long line, then the other commands.
    clickOn(line);
    QTest::keyClick(window, Qt::Key_End);
    QTest::keyClick(window, '!');
    QCOMPARE(line->text(), text + "!");
    clickOn(Form1->BitBtn2);
    QCOMPARE(paneContent(), expected::instructions);
    clickOn(Form1->BitBtn4);
    QVERIFY(Form1->BitBtn3->isVisible() && !line->isVisible());
    clickOn(Form1->BitBtn3);
    QVERIFY(line->isVisible());

    clickOn(line);
    QTest::keySequence(window, QKeySequence::SelectAll);
    QTest::keyClicks(line, "Ab");
    clickOn(Form1->BitBtn1);
    QCOMPARE(paneContent(),
             htmlLine(Form1->Edit3->text(), Form1->Edit2->text(), Form1->Edit1->text()));
    QVERIFY(Form1->Memo3->isVisible());
}

// Takes the storm's own options off the command line before QtTest reads it.
int main(int argc, char *argv[])
{
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--seed="))
            seedOption = argument.mid(7).toULongLong();
        else if (argument.startsWith("--steps="))
            stepsOption = argument.mid(8).toInt();
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    rest.push_back(nullptr);

    TApplication application(restCount, rest.data());
    Application->Initialize();
    Application->setTitle(formtest::applicationTitle);
    TestStorm test;
    return QTest::qExec(&test, restCount, rest.data());
}

#include "tst_storm.moc"
