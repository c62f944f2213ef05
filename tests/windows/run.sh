#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Windows program of the build under Wine: CTest's emulator for the Windows build,
# so that the suite's own test definitions run there. Inside a session (session.sh) it
# uses that session's prefix; run alone, it makes a session for this one program.
# A QtTest (RUVO_QTEST set) writes its log only into a file under Wine; it is printed here.
#
# Usage: run.sh BUILD-FOLDER PROGRAM [ARGUMENT...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
shift

if [ -z "${RUVO_WINE_SESSION:-}" ]; then
    exec bash "$here/session.sh" "$build" bash "$here/run.sh" "$build" "$@"
fi
source "$here/wine.sh"

program=$1
shift
if [ -z "${RUVO_QTEST:-}" ]; then
    exec "$wine_loader" "$program" "$@"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$wine_loader" "$program" -o "$("$wine_loader" winepath -w "$log"),txt" "$@" || status=$?
cat "$log"
exit "$status"
