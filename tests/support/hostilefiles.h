// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files that a tool must refuse to read rather than take the machine with it: links, a
// pipe, a sparse file of gigabytes, and a run that ends at a limit of memory should a tool
// read one of them without bound.

#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// Puts at `path` what `kind` names: "link TARGET", "fifo", "folder", or a file of `text`,
// which "sparse" makes 2 GB long and "unreadable" leaves without read permission.
inline bool placeHostileFile(const QString &path, const QString &kind, const QByteArray &text)
{
    if (kind.startsWith(QStringLiteral("link ")))
        return QFile::link(kind.mid(5), path);
    if (kind == QStringLiteral("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == QStringLiteral("folder"))
        return QDir().mkpath(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    if (kind == QStringLiteral("sparse") && !file.resize(qint64(2) << 30))
        return false;
    file.close();
    return kind != QStringLiteral("unreadable") || QFile::setPermissions(path, {});
}

// A run that ends at a limit of memory rather than take the machine's; the sanitizers'
// shadow memory needs more address space than any such limit, so there it runs as it is.
inline ProgramRun runWithinMemory(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory = {})
{
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        return runProgram(program, arguments, workingDirectory);
    return runProgram(
        QStringLiteral("prlimit"),
        QStringList{QStringLiteral("--as=2000000000"), QStringLiteral("--"), program} + arguments,
        workingDirectory);
}
