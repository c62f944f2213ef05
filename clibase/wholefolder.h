// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The way to a whole character folder on a web server where a folder here cannot hold
// every picture by its name: the zip archive of ruvo-giessen --zip, unpacked on the
// server. The caster advises it after its cast, the check after its report.

#include <QString>

// The archive a folder named so is cast into: its name and ".zip".
QString archiveOf(QString ordner);

// A word of a command as a shell reads it back: as it is, where it holds letters, digits
// and ./_+-: only, else in double quotes (which a POSIX shell, cmd and PowerShell read
// alike), or in a POSIX shell's single quotes where it holds what they read otherwise.
QString shellWord(const QString &word);

// The advice, one sentence, for the folder as the call named it.
QString wholeFolderAdvice(const QString &ordner);
