// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The baseline of ruvo-setzen's start-up: the least a Qt Core tool does for one line, an
// application object and a line on standard output.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::puts("<p>Kontakt");
    return 0;
}
