// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// Painting the window against drawing its pictures alone: a repaint of the whole view
// (picture, fields, buttons) against one copy of the background picture, and a button
// in each state against one copy of its cell. The window's own work (the form's colour,
// the frames, the transparent pixels, the focus marks) should add little to that.

#include "toolkit/tapplication.h"
#include "window/unit1.h"

#include <QCoreApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int stripCells = 4;

void settle()
{
    QCoreApplication::processEvents();
}

// Renders the widget as the screen shows it, children included.
void render(QWidget *widget, QImage &target)
{
    QPainter painter(&target);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void wholeView(benchmark::State &state)
{
    QWidget *view = Form1->viewport();
    QImage target(view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        render(view, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void pictureBaseline(benchmark::State &state)
{
    const QImage picture = Form1->Image1->Picture().convertToFormat(QImage::Format_RGB32);
    QImage target(Form1->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(-16, 0), picture);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// 0 at rest, 1 with the focus, 2 held down.
void mainSwitch(benchmark::State &state)
{
    TBitBtn *button = Form1->BitBtn1;
    if (state.range(0) >= 1)
        button->setFocus(Qt::TabFocusReason);
    button->setDown(state.range(0) == 2);
    settle();
    QImage target(button->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        render(button, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    button->setDown(false);
}

void cellBaseline(benchmark::State &state)
{
    const QImage strip = Form1->BitBtn1->Glyph();
    const QImage cell = strip.copy(0, 0, strip.width() / stripCells, strip.height())
                            .convertToFormat(QImage::Format_RGB32);
    QImage target(Form1->BitBtn1->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(-2, -15), cell);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

BENCHMARK(wholeView)->Unit(benchmark::kMicrosecond);
BENCHMARK(pictureBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(mainSwitch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(cellBaseline)->Unit(benchmark::kMicrosecond);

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
