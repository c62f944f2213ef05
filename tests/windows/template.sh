#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs COMMAND (the Windows build's ctest) with a Wine prefix made once, which each test
# under Wine copies rather than make its own (wine.sh). The prefix is in a temporary
# folder, and goes with its Wine when COMMAND ends, however it ends.
#
# Usage: template.sh COMMAND...
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cleanup() {
    rm -rf "$work"
}
source "$here/wine.sh"
wine_started=1

make_wine_prefix "$work/prefix"
# The copies are made from a prefix at rest, its registry written out.
wineserver -w
export RUVO_WINE_TEMPLATE=$WINEPREFIX
unset WINEPREFIX
"$@"
