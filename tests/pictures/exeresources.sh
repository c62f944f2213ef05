#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# A built Windows program carries exactly the resources of its script, which
# tst_versionrecord reads field by field: the version record and, for the window program,
# the icon MAINICON, each tool a version record of its own. Both are decompiled to a resource script and compared whole; only
# the memory flags, which a program's resource section does not keep, are left out.
#
# Usage: exeresources.sh WINDRES PROGRAM.EXE SCRIPT.RC
set -euo pipefail

windres=$1
program=$2
script=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

decompiled() {
    sed -E 's/ (MOVEABLE|PURE|DISCARDABLE|PRELOAD|LOADONCALL|FIXED|IMPURE|NONDISCARDABLE)//g' "$1"
}

# The script finds its icon by an absolute path, so it compiles from anywhere.
"$windres" --preprocessor=cpp -i "$script" -O rc -o "$work/script.rc"
"$windres" -i "$program" -O rc -o "$work/program.rc"
if ! diff <(decompiled "$work/script.rc") <(decompiled "$work/program.rc") >"$work/diff"; then
    echo "FAIL: $(basename "$program") does not carry the resources of $(basename "$script"):" >&2
    head -n 40 "$work/diff" >&2
    exit 1
fi
echo "PASS: $(basename "$program") carries the resources of $(basename "$script")"
