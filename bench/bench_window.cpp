// The main switch end to end: from the click to the pane holding and having painted the
// HTML line. The baseline is a bare QPlainTextEdit of the pane's size, font and wrapping
// that, on a click of a plain button, is cleared and takes the same line through a text
// cursor, as the pane does. Each iteration times the two one after the other, in turn
// which goes first, so that the load of the machine falls on both alike; the ratio of the
// two is the benchmark's "ratio" counter and closes the run as a table.

#include "codepage.h"
#include "setzen.h"
#include "tapplication.h"
#include "unit1.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// A paint that has not come after this long is a fault of the benchmark, not a result.
constexpr qint64 paintTimeoutMs = 60'000;

// Letters, capitals, umlauts and blanks, as typed text holds them.
QString typedText(qsizetype length)
{
    static const QString sample = QStringLiteral("Sehr geehrte Damen und Herren, Grüße aus Köln! ");
    return sample.repeated(length / sample.size() + 1).left(length);
}

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int m_paints = 0;
};

// A click through the window system, then events until the pane has painted.
double secondsToPaint(QWidget *button, const PaintCounter &pane)
{
    QWidget *window = button->window();
    const QPoint point = button->mapTo(window, button->rect().center());
    const int before = pane.paints();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    while (pane.paints() == before) {
        if (timer.elapsed() > paintTimeoutMs) {
            std::fprintf(stderr, "the pane did not paint\n");
            std::exit(EXIT_FAILURE);
        }
        QCoreApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) * 1e-9;
}

// The bare edit in a window of its own, set up as the pane is.
struct Baseline
{
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("Start"), &window);
    QPlainTextEdit *edit = new QPlainTextEdit(&window);
    std::unique_ptr<PaintCounter> paints;
    QString line;

    Baseline()
    {
        const TMemo *pane = Form1->Memo3;
        window.resize(Form1->size());
        button->setGeometry(Form1->BitBtn1->geometry());
        edit->setGeometry(pane->geometry());
        edit->setFont(pane->font());
        edit->setPalette(pane->palette());
        edit->setFrameStyle(pane->frameStyle());
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    Form1->Edit1->setText(typedText(length));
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
