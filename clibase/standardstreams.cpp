// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/standardstreams.h"

#include "platform/platform.h"

void holdClosedStandardStreams()
{
    platform::holdClosedStandardStreams();
}

bool writeToStandardError(const QString &message)
{
    // In the terminal's encoding, which is what it shows.
    return platform::writeAll(platform::standardError,
                              platform::inTerminalEncoding(message.toStdString()));
}

bool writeToStandardOutput(const QString &text)
{
    return platform::writeAll(platform::standardOutput, text.toStdString());
}
