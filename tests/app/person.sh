#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# A person's path through the real program: types a line, pastes more, presses the main
# switch, copies the HTML line from the pane with the keyboard and closes the window. The
# program runs with its home and every XDG folder in an empty folder, which stays empty.
#
# Usage: person.sh PATH-TO-RUVO

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1

start_desktop
# A person's desktop has a session bus; without one, Qt would have one started that keeps
# its address in the home folder.
start_session_bus
empty="$work/empty-home"
mkdir -m 700 "$empty"
start_program "$program" HOME="$empty" XDG_CONFIG_HOME="$empty" XDG_CACHE_HOME="$empty" \
    XDG_DATA_HOME="$empty" XDG_STATE_HOME="$empty" XDG_RUNTIME_DIR="$empty"

# Window-relative points inside the controls: Edit1 at (16, 32) 713 x 26, BitBtn1 at
# (744, 24) 113 x 161.
readonly edit1='200 45' main_switch='800 100'

# Typed text, then characters beyond the keyboard pasted in: the one outside code page
# 1252 turns into "?".
xdotool mousemove --window "$window" $edit1 click 1
xdotool key ctrl+a
xdotool type --delay 20 'Hallo Welt'
printf ' T\xc3\xbcr \xe4\xb8\xad' | xclip -selection clipboard -t UTF8_STRING -i
xdotool key ctrl+v

# The main switch composes; Tab from it reaches the pane, whose text is copied.
xdotool mousemove --window "$window" $main_switch click 1
xdotool key Tab ctrl+a ctrl+c

image() {
    printf '<img src="http://www.ruvo.example/sig/fr-sw20/%s.gif" border ="0">' "$@"
}
expected="<p><a href=http://www.ruvo.example>$(image hcap a l l o space wcap e l t space tcap uuml r space quest)</a>"

clipboard_holds_line() {
    [ "$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null)" = "$expected" ]
}
wait_until 20 clipboard_holds_line ||
    fail "the clipboard holds \"$(xclip -selection clipboard -t UTF8_STRING -o 2>&1)\", not \"$expected\""
pass "the pane's HTML line, copied with the keyboard, is exactly the composed line"

# Selected, the line is the X11 selection too, and stays it when typing replaces it.
xdotool key x
primary_holds_line() {
    [ "$(xclip -selection primary -t UTF8_STRING -o 2>/dev/null)" = "$expected" ]
}
wait_until 20 primary_holds_line ||
    fail "the X11 selection holds \"$(xclip -selection primary -t UTF8_STRING -o 2>&1)\", not \"$expected\""
pass "the selected line is the X11 selection, also after it was typed over"

# A double click on "Hallo" selects the word and offers it as the X11 selection; a middle
# click at the end of the link pastes it there, which the next line composed shows.
readonly hallo='30 45' end_of_edit2='700 117'
xdotool mousemove --window "$window" $hallo click --repeat 2 --delay 80 1
primary_holds_word() {
    [ "$(xclip -selection primary -o 2>/dev/null)" = "Hallo" ]
}
wait_until 20 primary_holds_word ||
    fail "the X11 selection holds \"$(xclip -selection primary -o 2>&1)\", not \"Hallo\""
pass "a double click selects a word and offers it as the X11 selection"

xdotool mousemove --window "$window" $end_of_edit2 click 2
xdotool mousemove --window "$window" $main_switch click 1
xdotool key Tab ctrl+a ctrl+c
expected="<p><a href=http://www.ruvo.exampleHallo>$(image hcap a l l o space wcap e l t space tcap uuml r space quest)</a>"
wait_until 20 clipboard_holds_line ||
    fail "after the middle click the clipboard holds \"$(xclip -selection clipboard -t UTF8_STRING -o 2>&1)\", not \"$expected\""
pass "a middle click pastes the X11 selection where it points"

close_and_check_exit

leftovers=$(find "$empty" -mindepth 1)
[ -z "$leftovers" ] || fail "the program left files behind: $leftovers"
pass "no file, folder or setting of its own was created"
