#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under the window manager of a desktop, as its users meet it: an
# ordinary window with its task bar and pager entry, active at start with the keys going
# into the link line, found again by Alt+Tab from another window, at its place and of its
# fixed size, never maximised nor full screen; and closing it ends the program.
#
# Usage: desktops.sh WINDOW-MANAGER PATH-TO-RUVO (xfwm4, mutter, kwin or icewm)

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
wm=$1
program=$2

start_desktop "$wm"
start_program "$program"

[ "$(property _NET_WM_WINDOW_TYPE)" = "_NET_WM_WINDOW_TYPE_NORMAL" ] ||
    fail "window type $(property _NET_WM_WINDOW_TYPE)"
! xprop -id "$window" WM_TRANSIENT_FOR | grep -q 'window id' ||
    fail "transient for another window: $(xprop -id "$window" WM_TRANSIENT_FOR)"
pass "an ordinary window, owned by no other"

listed() {
    xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$window")\b"
}
wait_until 10 listed || fail "not among the windows a task bar lists: $(xprop -root _NET_CLIENT_LIST)"
state=$(property _NET_WM_STATE)
! grep -qE 'SKIP_TASKBAR|SKIP_PAGER|HIDDEN' <<<"$state" || fail "the window manager keeps it off: $state"
pass "in the task bar's and the pager's list"

# Active at start, and the keys go into Edit2, whose whole text they replace: the line the
# main switch composes then links to what was typed.
wait_until 20 is_active ||
    fail "not active at start; active is $(active_window); $wm said: $(tail -n 20 "$work/$wm.log")"
xdotool type --delay 20 'fokus'
# Window-relative point inside BitBtn1, at (744, 24) 113 x 161.
xdotool mousemove --window "$window" 800 100 click 1
xdotool key Tab ctrl+a ctrl+c
pane_links_to_typed_text() {
    [[ "$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null)" == '<p><a href=fokus><img '* ]]
}
wait_until 10 pane_links_to_typed_text ||
    fail "the composed line is \"$(xclip -selection clipboard -t UTF8_STRING -o 2>&1 | head -c 80)\""
pass "active at start, with the keyboard in the link line; composed and copied"

# Another window comes in front and gets the focus; Alt+Tab brings the window back.
xmessage -name ruvo-other-window -geometry +20+800 'Ein anderes Fenster' >/dev/null 2>&1 &
pids+=($!)
has_other_window() {
    other=$(xdotool search --classname ruvo-other-window 2>/dev/null | head -n 1) || true
    [ -n "$other" ]
}
wait_until 10 has_other_window || fail "the other window did not open"
other_is_active() {
    [ "$(active_window)" -eq "$other" ]
}
# A click on its text, as a hand gives it the focus; a request of a pager's could still be
# on its way when the keys come.
xdotool mousemove --window "$other" 5 5 click 1
wait_until 10 other_is_active || fail "the other window did not become active"
# Alt is held down a moment, as a hand holds it, around the Tab.
xdotool keydown alt sleep 0.2 key Tab sleep 0.2 keyup alt
wait_until 10 is_active || fail "Alt+Tab did not reach the window; active is $(active_window)"
pass "Alt+Tab from another window reaches it"

allowed=$(property _NET_WM_ALLOWED_ACTIONS)
grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed" || fail "cannot be closed: $allowed"
! grep -q '_NET_WM_ACTION_MAXIMIZE' <<<"$allowed" || fail "offered to be maximised: $allowed"
# Asking the window manager to maximise it changes nothing, and full screen, which some
# offer even so (xfwm4, KWin, IceWM), is left at once.
normal_at_its_place() {
    ! grep -qE 'MAXIMIZED|FULLSCREEN' <<<"$(property _NET_WM_STATE)" &&
        [ "$(outer_place_and_size)" = "240,42 874x571" ]
}
for request in maximized_vert,maximized_horz fullscreen; do
    wmctrl -i -r "$window" -b add,$request
    # Requests are handled in order, so once the last one shows, the first is dealt with.
    wmctrl -i -r "$window" -b add,above
    wait_until 10 bash -c "xprop -id $window _NET_WM_STATE | grep -q ABOVE" || fail "no answer from $wm"
    wait_until 10 normal_at_its_place ||
        fail "after asking for $request: $(property _NET_WM_STATE), $(outer_place_and_size)"
    wmctrl -i -r "$window" -b remove,above
    wait_until 10 bash -c "! xprop -id $window _NET_WM_STATE | grep -q ABOVE" || fail "no answer from $wm"
done
pass "at (240, 42) with a client area of 874 x 571, neither maximised nor full screen on request"

close_and_check_exit
