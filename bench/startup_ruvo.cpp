// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start-up exactly as app/project1.cpp runs it, ending once the window has
// painted for the first time.

#include "firstpaint.h"
#include "toolkit/tapplication.h"
#include "window/unit1.h"

#include "ruvoversion.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->setTitle(QString::fromUtf8(ruvo::applicationTitle));
    firstpaint::quitAfterFirstPaint();
    Application->CreateForm(Form1);
    Application->Run();
    abschliessen();
    return 0;
}
