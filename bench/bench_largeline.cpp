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
//   bench_largeline dragging 1 [LENGTH] the window composes the line once, on the offscreen
//                                      platform, which ends a drag at once; the whole line
//                                      is dragged, dropped back into the pane and held over
//                                      it: on standard out, each against its baseline of
//                                      the same run (the drag's start against a copy, the
//                                      drop against a paste, 100 moves of a drag over the
//                                      pane against 100 clicks) as a ratio
//
// All paint the line before they end.

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "toolkit/tapplication.h"
#include "window/unit1.h"
#include "windowbench.h"

#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr qsizetype textLength = 100'000;

// The window shown, with a text of `length` characters in the top input line, painted as
// it would be while typed; false if the window never showed.
bool windowWithText(qsizetype length)
{
    Application->Initialize();
    Application->CreateForm(Form1);
    if (!QTest::qWaitForWindowExposed(Form1))
        return false;
    Form1->Edit1->setText(windowbench::typedText(length));
    QCoreApplication::processEvents();
    return true;
}

int window(int presses, qsizetype length)
{
    if (!windowWithText(length))
        return EXIT_FAILURE;
    windowbench::PaintCounter painted(Form1->Memo3->viewport());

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
    if (!windowWithText(length))
        return EXIT_FAILURE;
    windowbench::PaintCounter painted(Form1->Memo3->viewport());
    windowbench::secondsToPaint(Form1->BitBtn1, painted);
    Form1->Memo3->setFocus(Qt::MouseFocusReason);
    Form1->Memo3->setSelection(0, 0);
    QCoreApplication::processEvents();

    const double first = keyToPaint(QStringLiteral("x"), painted);
    double slowest = first;
    for (int key = 1; key < 20; ++key)
        slowest = std::max(slowest, keyToPaint(QStringLiteral("x"), painted));
    const double wide = keyToPaint(QStringLiteral("\u4E2D"), painted);
    std::fprintf(stderr,
                 "key to painted pane: first %.1f ms, slowest of 20 %.1f ms, "
                 "outside the code page %.1f ms\n",
                 first, slowest, wide);
    std::printf("%ld\n", windowbench::residentKilobytes());
    delete Form1;
    Form1 = nullptr;
    abschliessen();
    return EXIT_SUCCESS;
}

double seconds(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e9;
}

int dragging(qsizetype length)
{
    if (!windowWithText(length))
        return EXIT_FAILURE;
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    TMemo *pane = Form1->Memo3;
    QWidget *view = pane->viewport();
    const qsizetype lineLength = pane->length();
    pane->selectAll();

    const double copy = seconds([&] { pane->copy(); });
    const double drag = seconds([&] {
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 12));
        QTest::mouseMove(view, QPoint(300, 60));
    });
    QDrag *started = view->findChild<QDrag *>();
    if (!started)
        return EXIT_FAILURE;
    const QMimeData *data = started->mimeData();
    const QPoint start(2, 2);
    const double drop = seconds([&] {
        QDragEnterEvent enter(start, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        QDragMoveEvent move(start, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &move);
        QDropEvent dropped(start, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &dropped);
    });
    if (pane->length() != 2 * lineLength)
        return EXIT_FAILURE;
    pane->undo();
    pane->setCursorPosition(0);
    const double paste = seconds([&] { pane->paste(); });
    pane->undo();

    QMimeData word;
    word.setText(QStringLiteral("Wort"));
    const QPoint middle(300, view->height() / 2);
    const double over = seconds([&] {
        QDragEnterEvent enter(middle, Qt::CopyAction, &word, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        for (int i = 0; i < 100; ++i) {
            QDragMoveEvent move(middle + QPoint(i % 7, i % 5), Qt::CopyAction, &word,
                                Qt::LeftButton, {});
            QApplication::sendEvent(view, &move);
        }
        QDragLeaveEvent leave;
        QApplication::sendEvent(view, &leave);
    });
    const double clicks = seconds([&] {
        for (int i = 0; i < 100; ++i)
            QTest::mouseClick(view, Qt::LeftButton, {}, middle + QPoint(i % 7, i % 5));
    });
    std::printf("line %lld: drag start / copy %.2f, drop / paste %.2f, "
                "100 drag moves / 100 clicks %.2f\n",
                static_cast<long long>(lineLength), drag / copy, drop / paste, over / clicks);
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
    const bool isDragging = argc > 1 && std::strcmp(argv[1], "dragging") == 0;
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const qsizetype length = argc > 3 ? std::max(1L, std::atol(argv[3])) : textLength;
    // Elsewhere a drag would wait for the pointer.
    if (isDragging)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    if (isDragging)
        return dragging(length);
    if (isTyping)
        return typing(length);
    return isBare ? bare(length) : window(presses, length);
}
