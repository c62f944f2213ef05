// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The pane and Qt's plain text edit set up as the pane, one above the other in a window of
// their own, with a line edit below them to drop into, for real drags from outside. Reads
// commands from standard input, one a line, and applies each to both:
//
//   reset ANCHOR POSITION   the same text in both, with that selection
//   undo, redo
//   state                   prints "pane ..." and "edit ...": text, anchor and position

#include "plaintextreference.h"
#include "toolkit/tapplication.h"

#include <QLineEdit>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

namespace {

const QString text = QStringLiteral("eins zwei drei vier fuenf sechs sieben");

void print(const char *name, const QString &content, qsizetype anchor, qsizetype position)
{
    std::printf("%s [%s] %lld %lld\n", name, qPrintable(content), static_cast<long long>(anchor),
                static_cast<long long>(position));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    QWidget window;
    window.setWindowTitle(QStringLiteral("dragreference"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *pane = new TMemo;
    pane->setFontName(QStringLiteral("Arial"));
    pane->setFontHeight(16);
    pane->setFixedSize(600, 100);
    layout->addWidget(pane);
    window.show();
    const std::unique_ptr<QPlainTextEdit> reference = plaintextreference::like(*pane);
    reference->setAttribute(Qt::WA_DontShowOnScreen, false);
    reference->setFixedSize(pane->size());
    layout->addWidget(reference.get());
    auto *line = new QLineEdit;
    layout->addWidget(line);

    const auto run = [&](const QStringList &words) {
        if (words.size() == 3 && words[0] == QLatin1String("reset")) {
            pane->setPlainText(text);
            pane->setSelection(words[1].toInt(), words[2].toInt());
            reference->setPlainText(text);
            plaintextreference::setSelection(*reference, words[1].toInt(), words[2].toInt());
        } else if (words.value(0) == QLatin1String("undo")) {
            pane->undo();
            reference->undo();
        } else if (words.value(0) == QLatin1String("redo")) {
            pane->redo();
            reference->redo();
        } else if (words.value(0) == QLatin1String("state")) {
            print("pane", pane->toPlainText(), pane->anchor(), pane->cursorPosition());
            const QTextCursor cursor = reference->textCursor();
            print("edit", reference->toPlainText(), cursor.anchor(), cursor.position());
        }
    };
    // Several commands may come in one read.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            application.quit();
            return;
        }
        pending.append(buffer, count);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            run(QString::fromUtf8(pending.left(end)).split(u' ', Qt::SkipEmptyParts));
            pending.remove(0, end + 1);
        }
    });
    return application.exec();
}
