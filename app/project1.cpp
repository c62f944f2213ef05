// Project1, the program module: starts the application, creates the main window, runs
// the message loop until the window is closed, and ends the program.

#include "tapplication.h"
#include "unit1.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->setTitle(QStringLiteral("Ruvo Light-Version 1.1"));
    // Names the menu entry the desktop shows the window under, where it asks (Wayland).
    TApplication::setDesktopFileName(QStringLiteral("example.ruvo.Ruvo"));
    Application->CreateForm(Form1);
    Application->Run();
    abschliessen();
    return 0;
}
