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

// Removes the temporary files of pictures and of the metrics file from the folder open as
// `folder`, which no run is writing any longer; returns how many there were. Other files
// are left alone.
int removeLeftovers(int folder);
