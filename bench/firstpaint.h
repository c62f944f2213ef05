// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Ends the program once its first window has painted: the end of a start-up as a person
// sees it. The quit is posted, so it comes after the paint has reached the screen.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace firstpaint {

class QuitAfterFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Call once the application object exists.
inline void quitAfterFirstPaint()
{
    static QuitAfterFirstPaint filter;
    QCoreApplication::instance()->installEventFilter(&filter);
}

} // namespace firstpaint
