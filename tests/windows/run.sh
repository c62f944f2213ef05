#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Windows program of the build under Wine, in a Windows session of its own
# (wine.sh): CTest's emulator for the Windows build, so that the suite's own test
# definitions run there. A QtTest (RUVO_QTEST set) writes its log only into a file under
# Wine; it is printed here.
#
# Usage: run.sh PROGRAM [ARGUMENT...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"
source "$here/wine.sh"
start_windows_session

program=$1
shift
status=0
if [ -z "${RUVO_QTEST:-}" ]; then
    wine "$program" "$@" || status=$?
else
    log="$work/qtest.txt"
    wine "$program" -o "$(wine winepath -w "$log" | tr -d '\r'),txt" "$@" || status=$?
    cat "$log" 2>/dev/null || echo "(the test wrote no log)"
fi
exit "$status"
