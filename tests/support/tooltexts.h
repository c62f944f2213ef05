// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a person expects the command-line tools to say, written out apart from the
// programs so that a slip in their texts shows.

#include "ruvoversion.h"

#include <QByteArray>

namespace expected {

// --version, as GNU tools write it; the version itself is the release's.
inline QByteArray versionText(const char *program)
{
    return QByteArray(program) + " (Ruvo) " + ruvo::releaseVersion +
           "\n"
           "Copyright © 2026 Ruvo Schriftwerkstatt\n"
           "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://www.gnu.org/licenses/gpl.html>.\n"
           "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
           "Es gibt KEINE GARANTIE, soweit das Gesetz es erlaubt.\n";
}

// Why the metrics file of a folder is not read, the same for both tools.
inline constexpr char metricsAreALink[] =
    "die Datei ist eine symbolische Verknüpfung, und Satzdaten liest Ruvo nur aus einer "
    "Datei des Ordners selbst.";
inline constexpr char metricsAreNoFile[] =
    "die Datei ist ein Gerät oder eine benannte Pipe, keine gewöhnliche Datei.";
inline constexpr char metricsTooLarge[] =
    "die Datei ist größer als die 8 MiB, die Satzdaten höchstens haben.";

} // namespace expected
