// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/standardstreams.h"

#include "clibase/arguments.h"
#include "platform/platform.h"

#include <limits>

// Hands text to the platform layer for writing and passes its result back. Text for standard error
// is first made visible and put into the terminal's encoding, while standard output gets plain
// UTF-8 with its control characters untouched.
void holdClosedStandardStreams()
{
    platform::holdClosedStandardStreams();
}

namespace {

QString laidOutVisibly(const QString &message)
{
    QString shown;
    shown.reserve(message.size());
    qsizetype from = 0;
    // Runs one step past the end, so that the last piece, which no separator follows, is added
    // too.
    for (qsizetype i = 0; i <= message.size(); ++i) {
        if (i < message.size() && message[i] != u'\n' && message[i] != u'\t')
            continue;
        // The default limit would cut a piece after 200 characters.
        shown += visibleText(QStringView(message).sliced(from, i - from),
                             std::numeric_limits<qsizetype>::max());
        if (i < message.size())
            shown += message[i];
        from = i + 1;
    }
    return shown;
}

bool writeShown(const QString &bytes)
{
    // In the terminal's encoding, which is what it shows.
    return platform::writeAll(platform::standardError,
                              platform::inTerminalEncoding(bytes.toStdString()));
}

} // namespace

bool writeToStandardError(const QString &message)
{
    return writeShown(laidOutVisibly(message));
}

// The control sequence is joined on afterwards, since laidOutVisibly() would turn it into the text
// \x0D\x1B[K.
bool overwriteLineOnStandardError(const QString &message)
{
    // Back to the line's start, and the rest of it cleared.
    return writeShown(QStringLiteral("\r\033[K") + laidOutVisibly(message));
}

bool writeToStandardOutput(const QString &text)
{
    return platform::writeAll(platform::standardOutput, text.toStdString());
}
