// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QRect>

#include <optional>

class QObject;
class QTimerEvent;

// Scrolls a view while a drag is held near its edges, as Qt's text editors do: a line at a
// time, the faster the nearer the drag is to the edge.
class DragScroll
{
public:
    // Where the drag is over the view; the first move starts the pace.
    void moved(QObject *owner, QPoint point);
    void stop() { m_timer.stop(); }

    // For the owner's timer event: the lines the view scrolls, -1 up, 1 down, 0 none, or
    // nothing when the event was not the scrolling's.
    std::optional<int> step(const QTimerEvent *event, QObject *owner, QRect view);

private:
    QBasicTimer m_timer;
    QPoint m_point;
};
