// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// A focused input line holding 10,000,000 characters: a key typed, the caret moved, a
// selection grown, a short text pasted, each until the field has painted, against Qt's
// line edit set up as the field used to be (its code page validator included), in the
// same run. The counter field_MB is the resident memory that the field and its text add
// to the process once it has painted, typed_MB the same after the keys, text_MB the
// text's own two bytes per character, process_MB the whole process. Freed memory goes
// back to the system before each measurement, so that only what is held counts.

#include "codepage/codepage.h"
#include "toolkit/tapplication.h"
#include "toolkit/tedit.h"
#include "windowbench.h"

#include <QClipboard>
#include <QLineEdit>
#include <QValidator>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

constexpr qsizetype longLength = 10'000'000;
constexpr QRect fieldGeometry(16, 32, 713, 26);
constexpr QRgb fieldColor = qRgb(0, 0, 0);
constexpr QRgb fieldFontColor = qRgb(192, 192, 192);
constexpr char pastedText[] = "Grüße aus Köln";

// What the line edit's validator did on every change: the whole text through the code page.
class CodePageValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        if (codepage::firstUnrepresentable(input) >= 0)
            input = codepage::representable(input);
        return Acceptable;
    }
};

void setUpAsField(QWidget &field)
{
    field.setGeometry(fieldGeometry);
    QFont font = field.font();
    font.setFamilies({QStringLiteral("Arial")});
    font.setPixelSize(16);
    field.setFont(font);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, QColor(fieldColor));
    palette.setColor(QPalette::Text, QColor(fieldFontColor));
    field.setPalette(palette);
}

enum class Action
{
    Type,
    MoveCaret,
    GrowSelection,
    Paste,
};

void act(QWidget *field, Action action)
{
    switch (action) {
    case Action::Type:
        QTest::keyClick(field, Qt::Key_A);
        break;
    case Action::MoveCaret:
        QTest::keyClick(field, Qt::Key_Left);
        break;
    case Action::GrowSelection:
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        break;
    case Action::Paste:
        QTest::keySequence(field, QKeySequence::Paste);
        break;
    }
}

// A window with one field holding the long text, the caret in the middle of it.
long heldKilobytes()
{
    malloc_trim(0);
    return windowbench::residentKilobytes();
}

template <class Field> struct LongLine
{
    QWidget window;
    Field *field = new Field(&window);
    windowbench::PaintCounter painted{field};
    long before = 0;
    long addedKilobytes = 0;

    // The window is shown and painted before the text comes, so that only the text's
    // part is counted.
    explicit LongLine(void (*prepare)(Field &))
    {
        window.resize(874, 571);
        setUpAsField(*field);
        prepare(*field);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::abort();
        field->setFocus(Qt::MouseFocusReason);
        waitForPaint(0);
        before = heldKilobytes();
        const int painting = painted.paints();
        field->setText(windowbench::typedText(longLength));
        field->setCursorPosition(int(longLength / 2));
        waitForPaint(painting);
        addedKilobytes = heldKilobytes() - before;
    }

    void waitForPaint(int before)
    {
        while (painted.paints() == before)
            QCoreApplication::processEvents();
    }
};

// As the form sets its lines up.
void prepareToolkitField(TEdit &field)
{
    field.setCharacterRule({codepage::firstUnrepresentable, codepage::representable});
}

void prepareLineEdit(QLineEdit &edit)
{
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setValidator(new CodePageValidator(&edit));
}

template <class Field> void run(benchmark::State &state, void (*prepare)(Field &))
{
    const auto action = Action(state.range(0));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(pastedText));
    auto line = std::make_unique<LongLine<Field>>(prepare);
    for (auto _ : state) {
        const int before = line->painted.paints();
        act(line->field, action);
        line->waitForPaint(before);
    }
    state.counters["field_MB"] = double(line->addedKilobytes) / 1024;
    state.counters["typed_MB"] = double(heldKilobytes() - line->before) / 1024;
    state.counters["process_MB"] = double(heldKilobytes()) / 1024;
    state.counters["text_MB"] = double(longLength * sizeof(QChar)) / (1024 * 1024);
}

void toolkitField(benchmark::State &state)
{
    run<TEdit>(state, prepareToolkitField);
}

void lineEditBaseline(benchmark::State &state)
{
    run<QLineEdit>(state, prepareLineEdit);
}

void actions(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("action");
    for (Action action : {Action::Type, Action::MoveCaret, Action::GrowSelection, Action::Paste})
        benchmark->Arg(int(action));
    benchmark->Unit(benchmark::kMillisecond);
}

} // namespace

// The toolkit's field first, so that the line edit's layouts do not swell its figure.
BENCHMARK(toolkitField)->Apply(actions);
// Seconds per key: a few keys say enough.
BENCHMARK(lineEditBaseline)->Apply(actions)->Iterations(3);

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
