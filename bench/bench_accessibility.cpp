// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader's questions cost in a line of 10,000,000 characters: the word at
// an offset in the middle, a stretch of 100 characters, and the character count, asked of
// the input line and of the pane, against Qt's line edit holding the same text, in the
// same run. A ratio near one between the fields and far below the line edit's says the
// answers cost the range asked for, not the text.

#include "codepage/codepage.h"
#include "toolkit/tapplication.h"
#include "toolkit/tedit.h"
#include "toolkit/tmemo.h"
#include "windowbench.h"

#include <QAccessible>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

constexpr qsizetype longLength = 10'000'000;

enum class Question
{
    WordAtOffset,
    Stretch,
    CharacterCount,
};

void ask(QAccessibleTextInterface *text, Question question)
{
    const int middle = int(longLength / 2);
    int start = 0;
    int end = 0;
    switch (question) {
    case Question::WordAtOffset:
        benchmark::DoNotOptimize(
            text->textAtOffset(middle, QAccessible::WordBoundary, &start, &end));
        break;
    case Question::Stretch:
        benchmark::DoNotOptimize(text->text(middle, middle + 100));
        break;
    case Question::CharacterCount:
        benchmark::DoNotOptimize(text->characterCount());
        break;
    }
}

void run(benchmark::State &state, QWidget &field)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&field)->textInterface();
    const auto question = Question(state.range(0));
    for (auto _ : state)
        ask(text, question);
}

void inputLine(benchmark::State &state)
{
    TEdit edit;
    edit.setCharacterRule({codepage::firstUnrepresentable, codepage::representable});
    edit.setText(windowbench::typedText(longLength));
    run(state, edit);
}

void pane(benchmark::State &state)
{
    TMemo memo;
    memo.Lines[0] = windowbench::typedText(longLength).toLatin1().toStdString();
    run(state, memo);
}

void lineEditBaseline(benchmark::State &state)
{
    QLineEdit edit;
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setText(windowbench::typedText(longLength));
    run(state, edit);
}

void questions(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("question");
    for (Question question : {Question::WordAtOffset, Question::Stretch, Question::CharacterCount})
        benchmark->Arg(int(question));
    benchmark->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(inputLine)->Apply(questions);
BENCHMARK(pane)->Apply(questions);
BENCHMARK(lineEditBaseline)->Apply(questions)->Iterations(5);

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
