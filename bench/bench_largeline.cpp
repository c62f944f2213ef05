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
//
// Both paint the line before they end.

#include "codepage.h"
#include "setzen.h"
#include "tapplication.h"
#include "unit1.h"
#include "windowbench.h"

#include <QPushButton>
#include <QTextCursor>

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
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const qsizetype length = argc > 3 ? std::max(1L, std::atol(argv[3])) : textLength;
    TApplication application(argc, argv);
    return isBare ? bare(length) : window(presses, length);
}
