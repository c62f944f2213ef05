#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows program under Wine, alone in a folder, as Windows itself reports its window
# (windowprobe.exe) and as the screen shows it: the tool-window frame, the client area and
# its place, the task bar button under the application title, the button activated again
# after minimising, the system's scroll bars and the background picture between them;
# then a line typed on a German keyboard, dead keys included, set by the main switch and
# copied from the pane, and the close that ends the program.
#
# Usage: window.sh PATH-TO-RUVO.EXE PATH-TO-WINDOWPROBE.EXE PATH-TO-RESOURCES

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1
probe=$2
resources=$3

# Window styles (winuser.h).
readonly ws_thickframe=0x00040000 ws_minimizebox=0x00020000 ws_maximizebox=0x00010000
readonly ws_sysmenu=0x00080000 ws_caption=0x00C00000 ws_ex_toolwindow=0x00000080

# Wine in a prefix of the test's own, stopped whatever happens.
stop_wine() {
    [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
    cleanup
}
trap stop_wine EXIT

start_desktop
setxkbmap -display "$DISPLAY" de || fail "no German keyboard layout on the display"
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
wineboot -i >"$work/wineboot.log" 2>&1 || fail "Wine's prefix was not made: $(tail -n 5 "$work/wineboot.log")"

mkdir "$work/alone"
cp "$program" "$work/alone/ruvo.exe"
cp "$probe" "$work/windowprobe.exe"
(cd "$work/alone" && exec wine ruvo.exe) >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_until 60 has_window || fail "no window captioned \"$caption\": $(cat "$work/program.log")"
wait_until 20 is_viewable || fail "the window was not shown: $(cat "$work/program.log")"

probe() {
    wine "$work/windowprobe.exe" "$1" "$caption" 2>/dev/null | tr -d '\r'
}
value() {
    sed -n "s/^$1=//p" <<<"$report"
}

report=$(probe frame)
bar=$(value scrollbar)
style=$(value style)
extended=$(value exstyle)
((style & ws_caption)) && ((style & ws_sysmenu)) || fail "no caption with a close button: style $style"
((!(style & (ws_thickframe | ws_minimizebox | ws_maximizebox)))) ||
    fail "the frame can be resized, minimised or maximised: style $style"
((extended & ws_ex_toolwindow)) || fail "no tool window: extended style $extended"
pass "a tool window's frame with the close button only, not resizable (style $style, $extended)"

[ "$(value outer)" = "240,42" ] || fail "outer top-left corner at $(value outer)"
client=$(value client)
[ "${client%% *}" = 874x571 ] || fail "client area $client"
pass "outer top-left corner at (240, 42), client area 874 x 571 (at ${client#*at })"

# Wine shows the window as an X window of its own: the whole window where Wine draws the
# frame itself, as it does a tool window's, or the client area in a frame of the window
# manager's.
geometry=$(xwininfo -id "$window")
x_window="$(sed -n 's/^ *Width: *//p' <<<"$geometry")x$(sed -n 's/^ *Height: *//p' <<<"$geometry")"
x_window+=" at $(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry"),$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")"
[ "$x_window" = "$(value window)" ] || [ "$x_window" = "$client" ] ||
    fail "the X window is $x_window; the window $(value window), its client area $client"
pass "the X window is $x_window, where Windows has the window"

[ "$(value owner)" = "$RUVO_APPLICATION_TITLE" ] || fail "owned by \"$(value owner)\""
[ "$(value taskbar)" = "$RUVO_APPLICATION_TITLE" ] || fail "the task bar lists \"$(value taskbar)\""
pass "one task bar button, named \"$RUVO_APPLICATION_TITLE\", for the window it owns"

# Dragging the frame bigger changes nothing.
xdotool windowsize "$window" 1000 700
sleep 1
report=$(probe frame)
[ "$(value client)" = "$client" ] || fail "resized to $(value client)"
pass "asking for another size changes nothing"

report=$(probe restore)
[ "$(value hidden)$(value shown)$(value active)" = 111 ] || fail "minimise and activate: $report"
pass "minimised with its task bar button, the window goes, and activated again comes back"

# The same from the desktop's side: the X window a task bar lists is the application
# window's, under the title; the form's is kept off it.
title_pattern="^$RUVO_APPLICATION_TITLE\$"
button=$(xdotool search --name "$title_pattern" | head -n 1)
[ -n "$button" ] || fail "no X window named \"$RUVO_APPLICATION_TITLE\""
! xprop -id "$button" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the title's window is kept off the task bar"
xprop -id "$window" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the form is not kept off the task bar"
icon_is_file "$button" "$resources/ruvo.ico" || fail "the title's window does not show the icon of ruvo.ico"
xdotool windowminimize "$button"
wait_until 20 bash -c "xwininfo -id $window | grep -q IsUnMapped" || fail "the form stays when its button is minimised"
wmctrl -i -a "$button"
form_active() {
    xwininfo -id "$window" | grep -q IsViewable &&
        [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')" = "$(printf '0x%x' "$window")" ]
}
wait_until 20 form_active || fail "activating the button does not bring the form back active"
pass "the desktop lists \"$RUVO_APPLICATION_TITLE\" alone, with the icon; minimised there the form goes, activated it comes back active"

# The system's scroll bars, and the background picture 1:1 in the view between them.
view="$((874 - bar))x$((571 - bar))"
# Where the client area lies in the X window's picture.
IFS=, read -r client_x client_y <<<"${client##* at }"
IFS=, read -r x_x x_y <<<"${x_window##* at }"
inside="+$((client_x - x_x))+$((client_y - x_y))"
convert "$resources/hintergrund.jpg" -crop "$view+16+0" +repage \
    -fill black -draw 'rectangle 16,32 728,57' -draw 'rectangle 16,104 728,129' \
    -draw 'rectangle 16,168 728,193' -draw 'rectangle 16,216 728,456' \
    -draw 'rectangle 744,24 856,184' -draw 'rectangle 760,216 848,336' \
    -draw 'rectangle 752,376 856,456' "$work/picture.png"
background_shows() {
    import -window "$window" "$work/screen.png" &&
        convert "$work/screen.png" -crop "$view$inside" +repage \
            -fill black -draw 'rectangle 16,32 728,57' -draw 'rectangle 16,104 728,129' \
            -draw 'rectangle 16,168 728,193' -draw 'rectangle 16,216 728,456' \
            -draw 'rectangle 744,24 856,184' -draw 'rectangle 760,216 848,336' \
            -draw 'rectangle 752,376 856,456' "$work/view.png" &&
        [ "$(compare -metric AE "$work/view.png" "$work/picture.png" null: 2>&1)" = 0 ]
}
wait_until 20 background_shows ||
    { cp "$work/screen.png" "$work/view.png" /tmp/ww/ 2>/dev/null; fail "the view of ${view} is not the background picture around the controls: $(compare -metric AE "$work/view.png" "$work/picture.png" null: 2>&1) pixels differ"; }
pass "the background picture 1:1 in the view of $view between ${bar}-pixel scroll bars"

image() {
    printf '<img src="http://www.ruvo.example/sig/fr-sw20/%s.gif" border ="0">' "$@"
}
# set_line KEYS...: replaces Edit1's text by typing, presses the main switch and copies
# the pane; `line` is then what the clipboard holds.
# click X Y: a click at a point of the client area.
click() {
    xdotool mousemove --window "$window" $(($1 + client_x - x_x)) $(($2 + client_y - x_y)) click 1
}
set_line() {
    click 200 45 # Edit1
    xdotool key ctrl+a
    "$@"
    click 800 100 # the main switch
    xdotool key Tab ctrl+a ctrl+c
}
clipboard_holds() {
    line=$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null)
    [ "$line" = "$1" ]
}

expected="<p><a href=http://www.ruvo.example>$(image gcap r uuml ß e space a u s space kcap ouml l n komma space aumlcap p f e l space \& space oumlcap l)</a>"
set_line xdotool type --delay 40 'Grüße aus Köln, Äpfel & Öl'
wait_until 20 clipboard_holds "$expected" || fail "the pane gave \"$line\", not \"$expected\""
pass "a line typed on a German keyboard, set and copied, is the line of the Linux build ($(printf %s "$line" | wc -c) bytes)"

# Each dead key composes with the letter after it, as Windows' own editors compose.
expected="<p><a href=http://www.ruvo.example>$(image é space é space à space ô)</a>"
set_line xdotool key --delay 80 dead_acute e space dead_acute e space dead_grave a space dead_circumflex o
wait_until 20 clipboard_holds "$expected" || fail "dead keys gave \"$line\", not \"$expected\""
pass "dead keys compose: ´e ´e \`a ^o give é é à ô"

close_and_check_exit
