// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// One run with a long line, for the whole run's peak memory (taken from outside, by
// bench_window_runs.sh) and for the memory the program keeps from one press of the main
// switch to the next:
//
//   bench_largeline window [PRESSES [LENGTH]]
//                                      the window composes a text of LENGTH characters
//                                      (default 100,000) PRESSES times (default 1) and
//                                      prints its resident memory after the first press and
//                                      after the last; on standard error, the seconds from
//                                      the first click to the painted pane
//   bench_largeline bare [1 [LENGTH]]  a bare QPlainTextEdit set up as the pane takes the
//                                      line of a text of LENGTH characters once, as the
//                                      pane does, and prints the same
//   bench_largeline typing 1 [LENGTH]  the window composes the line once, then a person types
//                                      into the pane in front of it: on standard error, the
//                                      milliseconds from each key to the painted pane (the
//                                      first key, the slowest of 20, and a character outside
//                                      code page 1252)
//
// All paint the line before they end.

#include "codepage.h"
#include "setzen.h"
#include "tapplication.h"
#include "unit1.h"
#include "windowbench.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr qsizetype textLength = 100'000;

int window(int presses, qsizetype length)
{
    Application->Initialize();
    Application->CreateForm(Form1);
    if (!QTest::qWaitForWindowExposed(Form1))
        return EXIT_FAILURE;
    windowbench::PaintCounter painted(Form1->Memo3->viewport());
    Form1->Edit1->setText(windowbench::typedText(length));
    // The input line paints its long text before the click, as it would while typed.
    QCoreApplication::processEvents();

    long afterFirst = 0;
    for (int press = 1; press <= presses; ++press) {
        const double seconds = windowbench::secondsToPaint(Form1->BitBtn1, painted);
        if (press == 1) {
            afterFirst = windowbench::residentKilobytes();
            std::fprintf(stderr, "click to painted pane: %.3f s\n", seconds);
        }
    }
    std::printf("%ld %ld %lld\n", afterFirst, windowbench::residentKilobytes(),
                static_cast<long long>(Form1->Memo3->length()));
    delete Form1;
    Form1 = nullptr;
    abschliessen();
    return EXIT_SUCCESS;
}

// From a key into the pane to the pane painted, in milliseconds.
double keyToPaint(const QString &text, const windowbench::PaintCounter &painted)
{
    QWidget *pane = Form1->Memo3;
    const int before = painted.paints();
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(pane, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(pane, &release);
    while (painted.paints() == before)
        QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) * 1e-6;
}

int typing(qsizetype length)
{
    Application->Initialize();
    Application->CreateForm(Form1);
    if (!QTest::qWaitForWindowExposed(Form1))
        return EXIT_FAILURE;
    windowbench::PaintCounter painted(Form1->Memo3->viewport());
    Form1->Edit1->setText(windowbench::typedText(length));
    QCoreApplication::processEvents();
    windowbench::secondsToPaint(Form1->BitBtn1, painted);
    Form1->Memo3->setFocus(Qt::MouseFocusReason);
    Form1->Memo3->setSelection(0, 0);
    QCoreApplication::processEvents();

    const double first = keyToPaint(QStringLiteral("x"), painted);
    double slowest = first;
    for (int key = 1; key < 20; ++key)
        slowest = std::max(slowest, keyToPaint(QStringLiteral("x"), painted));
    const double wide = keyToPaint(QStringLiteral("\u4E2D"), painted);
    std::fprintf(stderr, "key to painted pane: first %.1f ms, slowest of 20 %.1f ms, "
                         "outside the code page %.1f ms\n",
                 first, slowest, wide);
    std::printf("%ld\n", windowbench::residentKilobytes());
    delete Form1;
    Form1 = nullptr;
    abschliessen();
    return EXIT_SUCCESS;
}

int bare(qsizetype length)
{
    Application->Initialize();
    // The same line, made before the window is; the composer's copy is let go at once.
    const QString line =
        codepage::toUnicode(setzen("http://www.ruvo.example/sig/fr-sw20", "http://www.ruvo.example",
                                   codepage::fromUnicode(windowbench::typedText(length))));
    leeren();

    QWidget window;
    window.resize(874, 571);
    auto *button = new QPushButton(QStringLiteral("Start"), &window);
    auto *edit = new QPlainTextEdit(&window);
    windowbench::setUpAsPane(*edit);
    QObject::connect(button, &QPushButton::clicked, edit, [edit, &line] {
        edit->clear();
        QTextCursor(edit->document()).insertText(line);
    });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return EXIT_FAILURE;
    windowbench::PaintCounter painted(edit->viewport());
    const double seconds = windowbench::secondsToPaint(button, painted);
    std::fprintf(stderr, "click to painted edit: %.3f s\n", seconds);
    std::printf("%ld %ld %lld\n", windowbench::residentKilobytes(),
                windowbench::residentKilobytes(),
                static_cast<long long>(edit->document()->characterCount() - 1));
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool isBare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const bool isTyping = argc > 1 && std::strcmp(argv[1], "typing") == 0;
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const qsizetype length = argc > 3 ? std::max(1L, std::atol(argv[3])) : textLength;
    TApplication application(argc, argv);
    if (isTyping)
        return typing(length);
    return isBare ? bare(length) : window(presses, length);
}
