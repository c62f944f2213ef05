#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program where no display can be reached: one German line, status 1, no abort.
#
# Usage: nodisplay.sh PATH-TO-RUVO
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME ENV...: runs the program in an environment without a reachable display.
check() {
    local name=$1
    shift
    (cd "$work" && ulimit -c 0 && env -u WAYLAND_DISPLAY "$@" QT_QPA_PLATFORM=xcb \
        timeout 20 "$program" >"$work/out" 2>"$work/err")
    local status=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [ "$status" -ne 1 ]; then
        echo "FAIL $name: status $status: $(cat "$work/err")"
        failed=1
    elif [ "$lines" -ne 1 ] || ! grep -q 'braucht eine grafische Arbeitsfläche (X11 oder Wayland)' "$work/err"; then
        echo "FAIL $name: the message is not the one German line: $(cat "$work/err")"
        failed=1
    elif [ -s "$work/out" ]; then
        echo "FAIL $name: wrote to standard output: $(cat "$work/out")"
        failed=1
    else
        echo "PASS $name: $(cat "$work/err")"
    fi
}

check "no DISPLAY" -u DISPLAY
check "a display that does not exist" DISPLAY=:4711
exit "$failed"
