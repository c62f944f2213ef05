#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Whole runs of the window, each against a baseline measured in the same run:
#   start-up   from process start to the first painted window, then quit: the program's
#              start-up  vs  a bare Qt Widgets window in the same style with as many
#              controls; wall time and peak memory, the median of RUNS runs of each,
#              taken in turn
#   long line  peak memory of a press of the main switch with a text of 100,000
#              characters (a line of 6.6 MB)  vs  a bare QPlainTextEdit, set up as the
#              pane, taking the same line
#   presses    resident memory after PRESSES presses of the main switch  vs  after the
#              first and after the second, with glibc's adaptive allocation threshold
#              and with a fixed one
# The programs run on a private Xvfb display; with --offscreen on Qt's offscreen platform.
# Usage: bench/bench_window_runs.sh [--offscreen] [build dir]    (default: build/)
#        RUNS (default 30) and PRESSES (default 10) set the counts.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
platform=xcb
if [ "${1:-}" = --offscreen ]; then
    platform=offscreen
    shift
fi
build=${1:-"$top/build"}
runs=${RUNS:-30}
presses=${PRESSES:-10}
for program in bench_startup_ruvo bench_startup_bare bench_largeline; do
    [ -x "$build/bench/$program" ] || { echo "not built: $build/bench/$program" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ "$platform" = xcb ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
fi
export QT_QPA_PLATFORM=$platform

source "$top/bench/wholeruns.sh"

# Once each first, so that both find the font and library caches warm.
run warmup "$build/bench/bench_startup_ruvo"
run warmup "$build/bench/bench_startup_bare"
for _ in $(seq "$runs"); do
    run ruvo "$build/bench/bench_startup_ruvo"
    run bare "$build/bench/bench_startup_bare"
done
ruvo_us=$(column ruvo 1) bare_us=$(column bare 1)
ruvo_kb=$(column ruvo 2) bare_kb=$(column bare 2)

run line "$build/bench/bench_largeline" window
read -r _ _ line_characters <"$work/out"
run linebare "$build/bench/bench_largeline" bare
read -r _ _ bare_characters <"$work/out"
[ "$line_characters" = "$bare_characters" ] ||
    { echo "the pane holds $line_characters characters, the bare edit $bare_characters" >&2; exit 1; }
line_kb=$(column line 2) linebare_kb=$(column linebare 2)

"$build/bench/bench_largeline" window "$presses" 2>/dev/null >"$work/presses"
read -r first last _ <"$work/presses"
"$build/bench/bench_largeline" window 2 2>/dev/null >"$work/second"
read -r _ second _ <"$work/second"
MALLOC_MMAP_THRESHOLD_=131072 "$build/bench/bench_largeline" window "$presses" 2>/dev/null >"$work/fixed"
read -r fixed_first fixed_last _ <"$work/fixed"

printf '%-52s %12s %12s %7s\n' "on $platform" "program" "baseline" "ratio"
printf '%-52s %9.1f ms %9.1f ms %7s\n' "start-up to first paint, median of $runs" \
    "$(awk -v v="$ruvo_us" 'BEGIN { print v / 1000 }')" "$(awk -v v="$bare_us" 'BEGIN { print v / 1000 }')" \
    "$(ratio "$ruvo_us" "$bare_us")"
printf '%-52s %9d KB %9d KB %7s\n' "  peak memory, median" "$ruvo_kb" "$bare_kb" "$(ratio "$ruvo_kb" "$bare_kb")"
printf '%-52s %9d KB %9d KB %7s\n' "press with 100,000 characters ($line_characters in the pane)" \
    "$line_kb" "$linebare_kb" "$(ratio "$line_kb" "$linebare_kb")"
printf '%-52s %9d KB %9d KB %7s\n' "resident after $presses presses / after the first" "$last" "$first" \
    "$(ratio "$last" "$first")"
printf '%-52s %9d KB %9d KB %7s\n' "  / after the second" "$last" "$second" "$(ratio "$last" "$second")"
printf '%-52s %9d KB %9d KB %7s\n' "  with a fixed malloc threshold, / after the first" "$fixed_last" \
    "$fixed_first" "$(ratio "$fixed_last" "$fixed_first")"
