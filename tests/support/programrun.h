// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs one of the command-line tools as a user runs it, and keeps what it wrote.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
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

// What ruvo-setzen --pruefen wrote on standard error: the report's lines before the
// closing line that a check run to its end writes last, and that line (empty when there
// is none).
struct CheckErrors
{
    QString before;
    QString summary;
};

inline CheckErrors checkErrors(const QByteArray &err)
{
    static const QRegularExpression closing(QStringLiteral(
        "(?:^|\\n)(ruvo-setzen: \\d+ Bild(?:er)? gefragt, \\d+ gefunden[^\\n]*\\.\\n)$"));
    const QString text = QString::fromUtf8(err);
    const QRegularExpressionMatch match = closing.match(text);
    if (!match.hasMatch())
        return {text, {}};
    return {text.left(match.capturedStart(1)), match.captured(1)};
}
