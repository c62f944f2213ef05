# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Whole runs timed and measured from outside, for the benchmark scripts that source this;
# each run's figures go into a file of the folder $work.

# run NAME PROGRAM...: one run; appends "microseconds peak-kilobytes" to $work/NAME.
run() {
    local name=$1
    shift
    local start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/peak" "$@" >"$work/out" 2>"$work/err" ||
        { echo "failed: $* $(cat "$work/err")" >&2; exit 1; }
    local end=$EPOCHREALTIME
    echo "$(( ${end/./} - ${start/./} )) $(tail -n 1 "$work/peak")" >>"$work/$name"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# column NAME N: the median of the Nth figure of NAME's runs.
column() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# start_desktop_display: a private Xvfb display with openbox, in a home of $work's, for the
# scripts that need a window manager; appends both processes to `pids`.
start_desktop_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_CACHE_HOME="$work/home"
    mkdir -p "$HOME"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
}
