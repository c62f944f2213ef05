#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Windows program of the build under Wine, in a Windows session of its own
# (wine.sh): CTest's emulator for the Windows build, so that the suite's own test
# definitions run there, with the environment they pin. A QtTest (RUVO_QTEST set) writes its log only into a file under
# Wine; it is printed here, also when the test is ended before it finishes.
#
# A program gets RUVO_WINE_TIMEOUT seconds (default 600), less than ctest gives a test in
# the test command: ended here, its Wine and display are stopped too, where ctest's own
# kill would leave them running.
#
# Usage: run.sh PROGRAM [ARGUMENT...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"
source "$here/wine.sh"
start_windows_session
forward_qt_environment

program=$1
shift
limit=(timeout --kill-after=10 "${RUVO_WINE_TIMEOUT:-600}")
if [ -z "${RUVO_QTEST:-}" ]; then
    status=0
    "${limit[@]}" "$wine_loader" "$program" "$@" || status=$?
    exit "$status"
fi

log="$work/qtest.txt"
print_log() {
    cat "$log" 2>/dev/null || echo "(the test wrote no log)"
}
trap 'print_log; stop_wine; cleanup' EXIT
status=0
"${limit[@]}" "$wine_loader" "$program" -o "$(wine winepath -w "$log" | tr -d '\r'),txt" "$@" ||
    status=$?
[ "$status" -ne 124 ] || echo "FAIL: ended after ${RUVO_WINE_TIMEOUT:-600} s" >&2
exit "$status"
