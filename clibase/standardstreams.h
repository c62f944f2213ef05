// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// A closed standard stream would be taken by the next file the program opens, and its
// output would go there: call this first thing in main().
void holdClosedStandardStreams();

// Writes the whole message to standard error, unbuffered, so that it comes after every
// line the program wrote before it.
// False when the message could not be written whole.
bool writeToStandardError(const QString &message);

// Writes the whole text to standard output, unbuffered; false when that failed, with the
// reason in errno.
bool writeToStandardOutput(const QString &text);

// Writes all of `bytes` to the file, going on after a signal; false with errno set when
// the file takes no more.
bool writeAll(int fd, const QByteArray &bytes);
