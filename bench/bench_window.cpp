// The main switch against Qt putting the same HTML line into the pane: the write rule,
// the input lines' conversion and the composition should add little to what the pane
// itself costs, at every length of the text line. Both run on a shown window, with
// every pending layout and paint done, as after a press in the real program.

#include "codepage.h"
#include "setzen.h"
#include "tapplication.h"
#include "unit1.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Letters, capitals, umlauts and blanks, as typed text holds them.
QString typedText(qsizetype length)
{
    static const QString sample = QStringLiteral("Sehr geehrte Damen und Herren, Grüße aus Köln! ");
    return sample.repeated(length / sample.size() + 1).left(length);
}

void settle()
{
    QCoreApplication::processEvents();
    Form1->repaint();
}

void mainSwitch(benchmark::State &state)
{
    Form1->Edit1->setText(typedText(state.range(0)));
    for (auto _ : state) {
        Form1->BitBtn1Click();
        settle();
    }
    state.counters["pane characters"] = double(Form1->Memo3->toPlainText().size());
}

void paneBaseline(benchmark::State &state)
{
    const QString line =
        codepage::toUnicode(setzen(Form1->Edit3->Text(), Form1->Edit2->Text(),
                                   codepage::fromUnicode(typedText(state.range(0)))));
    for (auto _ : state) {
        Form1->Memo3->setPlainText(line);
        settle();
    }
    state.counters["pane characters"] = double(line.size());
}

} // namespace

BENCHMARK(mainSwitch)->Arg(20)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(paneBaseline)->Arg(20)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    settle();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
