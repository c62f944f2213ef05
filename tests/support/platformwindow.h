// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window system gives the window where the window description leaves it to the
// platform: the width of a scroll bar, the kind of window a tool window is made of, and
// where it draws the window's frame.

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>

#include <dwmapi.h>
#endif

namespace platformwindow {

#if defined(Q_OS_WIN)
// The system's own metric, which the user's settings may change (17 pixels by default).
inline int scrollBarExtent()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}
// Windows' own tool window, with its small caption and no task bar button of its own.
constexpr Qt::WindowType toolWindowType = Qt::Tool;
// The window's outer top-left corner as the desktop draws its frame. Qt's frame geometry
// takes off invisible borders that a fixed frame, and Wine, do not have.
inline QPoint outerCorner(const QWidget &window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return window.frameGeometry().topLeft();
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    RECT drawn = {};
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof(drawn))))
        GetWindowRect(handle, &drawn);
    return QPoint(drawn.left, drawn.top);
}
#else
// The Windows style's metric at 96 dots per inch, as the look is pinned to it.
inline int scrollBarExtent()
{
    return 16;
}
// An ordinary window: desktops list only such a one on their task bars.
constexpr Qt::WindowType toolWindowType = Qt::Window;
inline QPoint outerCorner(const QWidget &window)
{
    return window.frameGeometry().topLeft();
}
#endif

} // namespace platformwindow
