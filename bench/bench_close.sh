#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# How soon the real window answers a close while, and right after, it sets a long line:
# a text of LENGTH characters is pasted into the top input line, the main switch is
# clicked, and DELAY seconds later the window is closed through the window manager, as a
# person closes it. Reported are the times from the close until the window is gone from
# the screen and until the program has ended, for each delay, each against the same close
# of the idle window holding the same text (the baseline), measured in the same run.
#
# Usage: bench/bench_close.sh [build dir] [LENGTH]    (defaults: build/, 10000000)
#        DELAYS (default "0 0.5 1 2 4") sets the delays in seconds.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$top/build"}
length=${2:-10000000}
delays=${DELAYS:-0 0.5 1 2 4}
program="$build/app/ruvo"
[ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

source "$top/bench/wholeruns.sh"
start_desktop_display

# The text is held by a clipboard owner of its own for the whole run.
head -c "$length" /dev/zero | tr '\0' 'a' | sed 's/aaaaaaaaa/Wortlaut /g' | head -c "$length" >"$work/text"
xclip -selection clipboard -i -loops 0 "$work/text" 2>/dev/null &
pids+=($!)

microseconds() { echo "${EPOCHREALTIME/./}"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
# Waits until the program has used no processor time for half a second.
wait_idle() {
    local before after
    before=$(cpu_ticks "$1")
    while sleep 0.5; after=$(cpu_ticks "$1"); [ "$after" != "$before" ]; do before=$after; done
}

# one DELAY: prints the milliseconds from the close to the program's end; DELAY "idle"
# closes without a click.
one() {
    QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local window=""
    for _ in $(seq 200); do
        window=$(xdotool search --pid "$pid" --onlyvisible --name 'RUVO' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "no window: $(cat "$work/program.log")" >&2; exit 1; }
    # Edit1 and the main switch, relative to the window.
    xdotool mousemove --window "$window" 200 45 click 1 key ctrl+a ctrl+v
    wait_idle "$pid"
    if [ "$1" != idle ]; then
        xdotool mousemove --window "$window" 800 100 click 1
        sleep "$1"
    fi
    local start gone
    start=$(microseconds)
    wmctrl -i -c "$window"
    while xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; do :; done
    gone=$(microseconds)
    while kill -0 "$pid" 2>/dev/null && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
        sleep 0.01
    done
    local end
    end=$(microseconds)
    wait "$pid" 2>/dev/null || true
    echo $(((gone - start) / 1000)) $(((end - start) / 1000))
}

read -r baseline_gone baseline_end < <(one idle)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }'; }
printf '%-36s %19s %19s\n' "close with $length characters" "window gone" "program ended"
printf '%-36s %10d ms %7s %10d ms %7s\n' "  idle, no click (baseline)" "$baseline_gone" "" "$baseline_end" ""
for delay in $delays; do
    read -r gone end < <(one "$delay")
    printf '%-36s %10d ms %7s %10d ms %7s\n' "  ${delay} s after the click" "$gone" \
        "$(ratio "$gone" "$baseline_gone")" "$end" "$(ratio "$end" "$baseline_end")"
done
