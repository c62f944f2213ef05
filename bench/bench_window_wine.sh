#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows build's start-up under Wine, against a baseline measured in the same run:
# from process start to the first painted window, then quit, of the program against a
# bare Qt Widgets window in the same style with as many controls, both linked statically
# the same way; wall time, the median of RUNS runs of each, taken in turn. Both run on a
# private Xvfb display with a window manager, in a Wine prefix of their own whose server
# stays up between the runs, so that neither pays for starting it.
# Usage: bench/bench_window_wine.sh [Windows build dir]    (default: build-windows/)
#        RUNS (default 20) sets the count.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$top/build-windows"}
runs=${RUNS:-20}
# The Windows build puts the programs at its top or in bench/.
bench_dir=$build
[ -f "$bench_dir/bench_startup_ruvo.exe" ] || bench_dir=$build/bench
ruvo=$bench_dir/bench_startup_ruvo.exe bare=$bench_dir/bench_startup_bare.exe
for program in "$ruvo" "$bare"; do
    [ -f "$program" ] || { echo "not built: $program" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

source "$top/bench/wholeruns.sh"
start_desktop_display

export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
mkdir "$WINEPREFIX"
wineserver -p
wineboot -i >"$work/wineboot.log" 2>&1

# Once each first, so that both find Wine's files and the font cache warm.
run warmup wine "$ruvo"
run warmup wine "$bare"
for _ in $(seq "$runs"); do
    run ruvo wine "$ruvo"
    run bare wine "$bare"
done
ruvo_us=$(column ruvo 1) bare_us=$(column bare 1)

printf '%-52s %12s %12s %7s\n' "under $(wine --version)" "program" "baseline" "ratio"
printf '%-52s %9.1f ms %9.1f ms %7s\n' "start-up to first paint, median of $runs" \
    "$(awk -v v="$ruvo_us" 'BEGIN { print v / 1000 }')" "$(awk -v v="$bare_us" 'BEGIN { print v / 1000 }')" \
    "$(ratio "$ruvo_us" "$bare_us")"
