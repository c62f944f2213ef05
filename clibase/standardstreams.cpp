// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/standardstreams.h"

#include "platform/platform.h"

#include <QByteArray>

void holdClosedStandardStreams()
{
    platform::holdClosedStandardStreams();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    return platform::writeAll(fd, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool writeToStandardError(const QString &message)
{
    // In the terminal's encoding, which is what it shows.
    return platform::writeAll(platform::standardError,
                              platform::inTerminalEncoding(message.toStdString()));
}

bool writeToStandardOutput(const QString &text)
{
    return writeAll(platform::standardOutput, text.toUtf8());
}
