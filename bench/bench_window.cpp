// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The main switch end to end: from the click to the pane holding and having painted the
// HTML line. The baseline is a bare QPlainTextEdit of the pane's size, font and wrapping
// that, on a click of a plain button, is cleared and takes the same line through a text
// cursor, as the pane does. Each iteration times the two one after the other, in turn
// which goes first, so that the load of the machine falls on both alike; the ratio of the
// two is the benchmark's "ratio" counter and closes the run as a table.

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "toolkit/tapplication.h"
#include "window/unit1.h"
#include "windowbench.h"

#include <QPushButton>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using windowbench::PaintCounter;
using windowbench::secondsToPaint;

// The bare edit in a window of its own.
struct Baseline
{
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("Start"), &window);
    QPlainTextEdit *edit = new QPlainTextEdit(&window);
    std::unique_ptr<PaintCounter> paints;
    QString line;

    Baseline()
    {
        window.resize(Form1->size());
        button->setGeometry(Form1->BitBtn1->geometry());
        windowbench::setUpAsPane(*edit);
        paints = std::make_unique<PaintCounter>(edit->viewport());
        QObject::connect(button, &QPushButton::clicked, edit, [this] {
            edit->clear();
            QTextCursor(edit->document()).insertText(line);
        });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::exit(EXIT_FAILURE);
    }
};

struct Result
{
    double program = 0;
    double baseline = 0;
    benchmark::IterationCount iterations = 0;
};

std::map<long, Result> results;
Baseline *baseline = nullptr;
PaintCounter *panePaints = nullptr;

void mainSwitch(benchmark::State &state)
{
    const qsizetype length = state.range(0);
    Form1->Edit1->setText(windowbench::typedText(length));
    baseline->line = codepage::toUnicode(
        setzen(Form1->Edit3->Text(), Form1->Edit2->Text(), Form1->Edit1->Text()));

    Result &result = results[long(length)];
    bool programFirst = true;
    for (auto _ : state) {
        double program = 0;
        double bare = 0;
        if (programFirst) {
            program = secondsToPaint(Form1->BitBtn1, *panePaints);
            bare = secondsToPaint(baseline->button, *baseline->paints);
        } else {
            bare = secondsToPaint(baseline->button, *baseline->paints);
            program = secondsToPaint(Form1->BitBtn1, *panePaints);
        }
        programFirst = !programFirst;
        state.SetIterationTime(program);
        result.program += program;
        result.baseline += bare;
    }
    result.iterations += state.iterations();
    if (Form1->Memo3->toPlainText() != baseline->edit->toPlainText())
        state.SkipWithError("the pane and the baseline hold different lines");

    state.counters["line characters"] = double(baseline->line.size());
    state.counters["baseline ms"] = result.baseline / double(result.iterations) * 1e3;
    state.counters["ratio"] = result.program / result.baseline;
}

} // namespace

BENCHMARK(mainSwitch)->Arg(100)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(mainSwitch)->Arg(10'000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(mainSwitch)->Arg(100'000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(mainSwitch)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    if (!QTest::qWaitForWindowExposed(Form1))
        return EXIT_FAILURE;
    PaintCounter paneCounter(Form1->Memo3->viewport());
    panePaints = &paneCounter;
    Baseline bare;
    baseline = &bare;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-22s %14s %14s %8s\n", "text characters", "main switch", "bare edit", "ratio");
    for (const auto &[length, result] : results) {
        const double count = double(result.iterations);
        std::printf("%-22ld %11.2f ms %11.2f ms %8.2f\n", length, result.program / count * 1e3,
                    result.baseline / count * 1e3, result.program / result.baseline);
    }
    return 0;
}
