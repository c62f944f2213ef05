#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program's window as the window manager sees it: caption, class, position,
# fixed size, its kind and the frame its hints ask for, its icon; and closing it ends the
# program.
#
# Usage: window.sh PATH-TO-RUVO

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1

start_desktop
start_program "$program"

[ "$(property WM_NAME)" = "\"$caption\"" ] || fail "WM_NAME is $(property WM_NAME)"
[ "$(property _NET_WM_NAME)" = "\"$caption\"" ] || fail "_NET_WM_NAME is $(property _NET_WM_NAME)"
pass "caption, with its trailing blank, in WM_NAME and _NET_WM_NAME"

[ "$(property WM_CLASS)" = "\"ruvo\", \"$RUVO_APPLICATION_TITLE\"" ] || fail "WM_CLASS is $(property WM_CLASS)"
pass "the application title names the window class"

place_and_size=$(outer_place_and_size)
[ "$place_and_size" = "240,42 874x571" ] || fail "outer top-left corner and client area: $place_and_size"
pass "outer top-left corner at (240, 42), client area 874 x 571"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 874 by 571' <<<"$hints" || fail "minimum size: $hints"
grep -q 'maximum size: 874 by 571' <<<"$hints" || fail "maximum size: $hints"
pass "minimum and maximum size are the window's size"

# An ordinary window, owned by no other: desktops give such a one its task bar entry.
[ "$(property _NET_WM_WINDOW_TYPE)" = "_NET_WM_WINDOW_TYPE_NORMAL" ] ||
    fail "window type $(property _NET_WM_WINDOW_TYPE)"
! xprop -id "$window" WM_TRANSIENT_FOR | grep -q 'window id' ||
    fail "transient for another window: $(xprop -id "$window" WM_TRANSIENT_FOR)"
# Motif hints: flags, functions, decorations.
IFS=', ' read -r _ functions decorations _ <<<"$(property _MOTIF_WM_HINTS)"
readonly mwm_func_minimize=0x08 mwm_func_maximize=0x10 mwm_func_close=0x20
readonly mwm_decor_minimize=0x20 mwm_decor_maximize=0x40
((functions & mwm_func_close)) || fail "no close function in Motif hints $functions"
((!(functions & (mwm_func_minimize | mwm_func_maximize)))) || fail "Motif functions $functions"
((!(decorations & (mwm_decor_minimize | mwm_decor_maximize)))) || fail "Motif decorations $decorations"
pass "an ordinary window of its own that asks for a close button only"

allowed=$(property _NET_WM_ALLOWED_ACTIONS)
grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed" || fail "cannot be closed: $allowed"
! grep -qE '_NET_WM_ACTION_(RESIZE|MAXIMIZE)' <<<"$allowed" || fail "can be resized or maximised: $allowed"
pass "the window manager offers neither resizing nor maximising"

# Asking to resize and to maximise changes nothing. Openbox handles requests in order, so
# once the last one shows, the earlier ones have been dealt with.
xdotool windowsize "$window" 1000 700
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wmctrl -i -r "$window" -b add,above
wait_until 20 bash -c "xprop -id $window _NET_WM_STATE | grep -q ABOVE" || fail "no answer from the window manager"
geometry=$(xwininfo -id "$window")
[ "$(sed -n 's/^ *Width: *//p' <<<"$geometry")x$(sed -n 's/^ *Height: *//p' <<<"$geometry")" = "874x571" ] ||
    fail "size changed: $geometry"
! grep -q MAXIMIZED <<<"$(property _NET_WM_STATE)" || fail "maximised: $(property _NET_WM_STATE)"
pass "neither resized nor maximised on request"

grep -q 'Icon (32 x 32)' <<<"$(xprop -id "$window" _NET_WM_ICON)" || fail "no 32 x 32 window icon"
pass "the window carries the program's icon"

close_and_check_exit
