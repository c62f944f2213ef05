// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The exit statuses that the command-line tools share, as their help texts list them.
enum ExitStatus : int
{
    exitDone = 0,
    exitBadCharacter = 1,
    exitBadCall = 2,
    exitPicturesMissing = 3,
    exitReadWriteError = 4,
};

// Ends the run: what was written so far stays written, then the message goes to
// standard error and the program exits with the status.
struct Failure
{
    ExitStatus status;
    QString message;
};

// What went wrong in a call to the system, in German where it is a common case.
QString systemErrorText(int error);
