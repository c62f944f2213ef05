#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a QtTest, as root, without root's right to pass over file permissions (the
# capabilities DAC_OVERRIDE and DAC_READ_SEARCH), as an ordinary user runs: the cases with
# an unwritable or unreadable folder, which root would skip, then run and must not skip.
# For an ordinary user the suite's own run of the test covers them: exit status 77, skipped.
#
# Usage: withoutoverride.sh QTEST [FUNCTION...]
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: not root; the suite's own run of $(basename "$1") covers these cases"
    exit 77
fi

caps=-dac_override,-dac_read_search
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
setpriv --inh-caps="$caps" --bounding-set="$caps" -- "$@" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^SKIP ' "$log"; then
    echo "FAIL: a case skipped although the permissions hold now" >&2
    exit 1
fi
