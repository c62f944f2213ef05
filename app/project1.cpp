// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// Project1, the program module: starts the application, creates the main window, runs
// the message loop until the window is closed, and ends the program.

#include "app/sessionbus.h"
#include "toolkit/tapplication.h"
#include "window/unit1.h"

#include "ruvoversion.h"

int main(int argc, char *argv[])
{
    launchNoSessionBus();
    TApplication application(argc, argv);
    Application->Initialize();
    Application->setTitle(QString::fromUtf8(ruvo::applicationTitle));
    // Names the menu entry the desktop shows the window under, where it asks (Wayland).
    TApplication::setDesktopFileName(QString::fromUtf8(ruvo::desktopId));
    Application->CreateForm(Form1);
    Application->Run();
    abschliessen();
    return 0;
}
