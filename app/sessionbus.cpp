// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/sessionbus.h"

#include "platform/platform.h"

#include <QByteArray>
#include <QtGlobal>

void launchNoSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // A desktop always has a bus: named in the environment, or the user's bus in the
    // runtime folder, which the D-Bus library finds there by itself.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() &&
        platform::entryKind((runtime + "/bus").toStdString(), true) == platform::EntryKind::socket)
        return;
    // Without one, the library would launch a bus of its own on the X display, which
    // leaves its files in the home folder; the program needs none. An address of no known
    // kind makes the connection fail at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
