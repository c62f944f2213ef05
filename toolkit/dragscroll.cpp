// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/dragscroll.h"

#include <QTimerEvent>

#include <algorithm>

namespace {

// Qt's editors scroll within this band along the view's edges, or within a third of a
// smaller view.
constexpr int edgeBand = 20;
// The wait between two lines falls with the square of the drag's depth in the band: this
// many milliseconds times square pixels, over the depth squared.
constexpr int pace = 4900;
// A drag just inside the band counts as this deep, so that the slowest wait is the first.
constexpr int shallowest = 7;
constexpr int firstWait = pace / (shallowest * shallowest);

} // namespace

void DragScroll::moved(QObject *owner, QPoint point)
{
    m_point = point;
    if (!m_timer.isActive())
        m_timer.start(firstWait, owner);
}

std::optional<int> DragScroll::step(const QTimerEvent *event, QObject *owner, QRect view)
{
    if (event->timerId() != m_timer.timerId())
        return std::nullopt;
    const int bandX = std::min(view.width() / 3, edgeBand);
    const int bandY = std::min(view.height() / 3, edgeBand);
    const QRect inner = view.adjusted(bandX, bandY, -bandX, -bandY);
    const int deltaY =
        std::max(m_point.y() - inner.top(), inner.bottom() - m_point.y()) - inner.height();
    const int deltaX =
        std::max(m_point.x() - inner.left(), inner.right() - m_point.x()) - inner.width();
    const int delta = std::max(deltaX, deltaY);
    if (delta < 0)
        return 0;
    const int depth = std::max(delta, shallowest);
    m_timer.start(pace / (depth * depth), owner);
    if (deltaY <= 0)
        return 0;
    return m_point.y() < inner.center().y() ? -1 : 1;
}
