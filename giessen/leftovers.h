// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hidden temporary files a picture or the metrics file is written to before it is
// renamed into place, and the ones a run that was killed left behind.

#include <QByteArray>
#include <QString>

// ".NAME.ruvo-giessen-XXXXXX", for mkstemp: hidden, so that a web server's listing and a
// folder check pass it by, and marked, so that no file of the user's is taken for one.
QString temporaryPattern(const QString &fileName);

#include <string_view>

// The files a probe of a folder's names writes and removes at once (hidden, as the
// temporary files are): one in mixed case, looked for in small letters, and one of a name
// that Windows forbids. Each goes through a temporary file of `probeStem`.
inline constexpr std::string_view probeStem = "Ruvo-Namensprobe";
inline constexpr std::string_view probeName = ".Ruvo-Namensprobe";
inline constexpr std::string_view probeNameOtherCase = ".ruvo-namensprobe";
inline constexpr std::string_view forbiddenProbeName = ".Ruvo*Namensprobe";

namespace platform {
class FolderLock;
}

// Removes the probe's files from the folder, where a run ended before it could.
void removeProbes(const platform::FolderLock &folder);

// Removes the temporary files of pictures and of the metrics file from the folder held as
// `folder`, which no run is writing any longer; returns how many there were. Other files
// are left alone.
int removeLeftovers(const platform::FolderLock &folder);
