#include "failure.h"

#include <cerrno>
#include <cstring>

QString systemErrorText(int error)
{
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
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
