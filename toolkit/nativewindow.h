// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

// Where the desktop's window system asks for more than Qt gives a window: the tool
// window's frame, the task bar button named by the application title, and keyboard input
// that Qt takes in wrongly. One implementation per window system; the rest of the toolkit
// asks here and knows no system's calls.
namespace nativewindow {

// The frame of a fixed tool window with the close button only.
Qt::WindowFlags toolWindowFlags();

// Names a form on the desktop (its task bar button, Alt+Tab) by the application title,
// while its caption stays its own; called again whenever the title changes.
void nameOnDesktop(QWidget &form, const QString &title);

// The form's outer top-left corner, as the desktop shows its frame, lies at `outer` when it
// is shown, whatever the window system adds to the frame that is not seen.
void placeFrame(QWidget &form, const QPoint &outer);

// Mends the keyboard input where Qt's own handling of the window system is at fault.
void mendKeyboardInput();

} // namespace nativewindow
