#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file of resources/ in the source tree, where the build takes it from.
inline QString resourcePath(const QString &name)
{
    return QStringLiteral(RUVO_RESOURCES_DIR) + QLatin1Char('/') + name;
}

inline QByteArray readResource(const QString &name)
{
    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
