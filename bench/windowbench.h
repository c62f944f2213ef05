// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window's benchmarks share: the text they set, a bare QPlainTextEdit set up as
// the output pane is, a click that waits until a widget has painted, and the process's
// memory.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace windowbench {

// A paint that has not come after this long is a fault of the benchmark, not a result.
constexpr qint64 paintTimeoutMs = 120'000;

// The pane's settings in the window description.
constexpr QRect paneGeometry(16, 216, 713, 241);
constexpr char paneFontFamily[] = "Arial";
constexpr int paneFontPixels = 16;
constexpr QRgb paneColor = qRgb(0, 0, 0);
constexpr QRgb paneFontColor = qRgb(192, 192, 192);

// Letters, capitals, umlauts and blanks, as typed text holds them.
inline QString typedText(qsizetype length)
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

// A click through the window system, then events until the counted widget has painted;
// returns the seconds that took.
inline double secondsToPaint(QWidget *button, const PaintCounter &painted)
{
    QWidget *window = button->window();
    const QPoint point = button->mapTo(window, button->rect().center());
    const int before = painted.paints();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    while (painted.paints() == before) {
        if (timer.elapsed() > paintTimeoutMs) {
            std::fprintf(stderr, "no paint within %lld ms of the click\n",
                         static_cast<long long>(paintTimeoutMs));
            std::exit(EXIT_FAILURE);
        }
        QCoreApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) * 1e-9;
}

// Size, font, colours and wrapping of the pane, without anything of the program.
inline void setUpAsPane(QPlainTextEdit &edit)
{
    edit.setGeometry(paneGeometry);
    QFont font = edit.font();
    font.setFamilies({QString::fromLatin1(paneFontFamily)});
    font.setPixelSize(paneFontPixels);
    edit.setFont(font);
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, QColor(paneColor));
    palette.setColor(QPalette::Text, QColor(paneFontColor));
    edit.setPalette(palette);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The resident set of this process now, from the second field of /proc/self/statm.
inline long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

} // namespace windowbench
