// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// A closed standard stream would be taken by the next file the program opens, and its
// output would go there: call this first thing in main().
void holdClosedStandardStreams();

// Writes the whole message to standard error, unbuffered, so that it comes after every
// line the program wrote before it. Every control character in it but the line break and
// the tab, which the messages lay out with, is shown as visibleText() shows it: a name
// from outside never acts on the terminal, whichever message takes it in.
// False when the message could not be written whole.
bool writeToStandardError(const QString &message);

// The same, in place of the line the terminal's cursor stands on: for a progress line.
bool overwriteLineOnStandardError(const QString &message);

// Writes the whole text to standard output, unbuffered; false when that failed, with the
// reason in errno.
bool writeToStandardOutput(const QString &text);
