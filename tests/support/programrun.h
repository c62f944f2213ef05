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

// `input` is all the program reads on its standard input.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QString &workingDirectory = {}, const QByteArray &input = {})
{
    constexpr int finishTimeout = 120000;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.start();
    if (!process.waitForStarted())
        return {};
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
