// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/failure.h"

#include "platform/platform.h"

#include <cerrno>

// Turns an error number in errno's numbering into a German phrase without a full stop, which a
// message can take in. The number comes in as a parameter and errno itself is not read here, so
// the caller has to keep the value before another call changes it. Common errors have fixed
// wordings; the rest fall through to a name from the platform layer, or to the bare number.
QString systemErrorText(int error)
{
    // Tested ahead of the switch, so this wording wins should the value equal one of the cases
    // below.
    if (error == platform::quotaExceeded)
        return QStringLiteral("das Kontingent auf dem Datenträger ist erschöpft");
    switch (error) {
    case ENOSPC:
        return QStringLiteral("kein Platz mehr auf dem Datenträger");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case EISDIR:
        return QStringLiteral("das ist ein Ordner");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfades ist kein Ordner");
    case EROFS:
        return QStringLiteral("das Dateisystem lässt sich nur lesen");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Geräts");
    case EPIPE:
        return QStringLiteral("die Gegenseite ist geschlossen");
    case EBADF:
        return QStringLiteral("nicht geöffnet");
    case ENOENT:
        return QStringLiteral("nicht vorhanden");
    case EFBIG:
        return QStringLiteral("die Datei wird zu groß");
    case ENOMEM:
        return QStringLiteral("zu wenig Speicher");
    // EMFILE is the limit of this process, ENFILE that of the whole system; the message does not
    // tell them apart.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("zu viele offene Dateien");
    case ELOOP:
        return QStringLiteral("zu viele symbolische Verknüpfungen");
    case ENAMETOOLONG:
        return QStringLiteral("der Name ist zu lang");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("kein solches Gerät");
    case ECONNRESET:
        return QStringLiteral("die Verbindung wurde zurückgesetzt");
    case ETIMEDOUT:
        return QStringLiteral("Zeitüberschreitung");
    default: {
        // The system's own wording follows the locale's language, which would break into
        // a German sentence; the error's name says the same to whoever looks it up.
        const char *name = platform::errorName(error);
        // Without a name the number goes in as decimal: 200 would give "Systemfehler 200".
        return name != nullptr ? QStringLiteral("Systemfehler %1").arg(QString::fromLatin1(name))
                               : QStringLiteral("Systemfehler %1").arg(error);
    }
    }
}
