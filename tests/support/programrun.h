// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs one of the command-line tools as a user runs it, and keeps what it wrote.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun
{
    QByteArray out;
    QByteArray err;
    int status = -1; // -1: did not start, did not end in time, or crashed
};

// Starts the process as it is set up, gives it `input` as all it reads on its standard
// input, and waits for its end.
inline ProgramRun finishProgram(QProcess &process, const QByteArray &input = {})
{
    constexpr int finishTimeout = 120000;
    process.start();
    if (!process.waitForStarted())
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(finishTimeout)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {process.readAllStandardOutput(), process.readAllStandardError(), status};
}

inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QString &workingDirectory = {}, const QByteArray &input = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    return finishProgram(process, input);
}
