#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program in a Wayland session, on Qt's Wayland platform, under weston without a
# screen: it shows its window with its caption, the menu entry's name as its application
# id, and its fixed size as the least and the most the compositor may give it. Wayland
# leaves the place to the compositor. What the program asks for is read from the
# protocol as the program sends it.
#
# Usage: wayland.sh PATH-TO-RUVO

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1

runtime="$work/runtime"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
readonly socket=ruvo-test

weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
    --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
pids+=($!)
wait_until 20 test -S "$runtime/$socket" || fail "weston did not start: $(tail -n 20 "$work/weston.log")"

WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

# Shown: the compositor's first configure answered and a picture committed after it.
shown() {
    sed -n '/ack_configure/,$p' "$work/program.log" | grep -q -- '-> wl_surface@[0-9]*\.commit'
}
wait_until 20 shown || fail "no window shown: $(grep -v '^\[' "$work/program.log" | tail -n 20)"
kill -0 "$program_pid" || fail "the program ended: $(grep -v '^\[' "$work/program.log" | tail -n 20)"
pass "the program runs on Qt's Wayland platform and shows its window"

# The last request of each kind before the window was shown counts.
asked() {
    sed -n "s/.*-> xdg_toplevel@[0-9]*\\.$1(\\(.*\\))\$/\\1/p" "$work/program.log" | tail -n 1
}
[ "$(asked set_title)" = "\"$caption\"" ] || fail "title $(asked set_title)"
pass "the caption, with its trailing blank, as the title"
[ "$(asked set_app_id)" = "\"$RUVO_DESKTOP_ID\"" ] || fail "application id $(asked set_app_id)"
pass "the menu entry's name as the application id"
[ "$(asked set_min_size)" = "874, 571" ] || fail "least size $(asked set_min_size)"
[ "$(asked set_max_size)" = "874, 571" ] || fail "largest size $(asked set_max_size)"
pass "874 x 571 as the least and the largest size, so it is neither resized nor maximised"
