// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window system gives the window where the window description leaves it to the
// platform: the width of a scroll bar, and the kind of window a tool window is made of.

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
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
#else
// The Windows style's metric at 96 dots per inch, as the look is pinned to it.
inline int scrollBarExtent()
{
    return 16;
}
// An ordinary window: desktops list only such a one on their task bars.
constexpr Qt::WindowType toolWindowType = Qt::Window;
#endif

} // namespace platformwindow
