// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/nativewindow.h"

#include <QWidget>

namespace nativewindow {

// An ordinary top-level window, not Qt::Tool: on the toolkit's home platform the task bar
// button and Alt+Tab belong to the application, and here a desktop gives them to the
// window only if it is of the ordinary kind and owned by no other (Qt makes a tool window
// transient for its hidden leader window). The frame asks for the close button only; the
// caption bar is the desktop's own, since a small one would make it a utility window,
// which desktops leave off their task bars.
Qt::WindowFlags toolWindowFlags()
{
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

// Task bars show a window's icon name, which on the toolkit's home platform is the
// application title.
void nameOnDesktop(QWidget &form, const QString &title)
{
    form.setWindowIconText(title);
}

// Qt places a top-level window's frame where it is asked to.
void placeFrame(QWidget &, const QPoint &) {}

void mendKeyboardInput() {}

} // namespace nativewindow
