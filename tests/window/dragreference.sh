#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Real drags under a private X server, each made in the pane and then in Qt's plain text
# edit set up as the pane: moves within the text, a drop onto the selection itself, a copy
# with Ctrl and a move out into a line edit. Text, caret and selection must agree after
# the drop, after an undo and after a redo. The offscreen platform ends a drag at once, so
# only a running drag shows a move within the pane.
#
# Usage: dragreference.sh PATH-TO-DRAGREFERENCE

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
harness=$1

start_desktop
mkfifo "$work/commands"
: >"$work/states"
QT_QPA_PLATFORM=xcb "$harness" <"$work/commands" >"$work/states" 2>"$work/harness.log" &
pids+=($!)
exec 4>"$work/commands"

# Sets window; a search that fails where a window goes while it is looked at is made again.
shown() {
    window=$(xdotool search --onlyvisible --name '^dragreference$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}
wait_until 20 shown || fail "the window did not show: $(cat "$work/harness.log")"

send() {
    echo "$*" >&4
}

# The pane's first line is at y 14; the edit's 100 pixels below; the line edit below both.
readonly edit_offset=100 line_edit_y=215

states_read=0
# agree WHAT: the pane's state and the edit's, as the harness prints them, are the same;
# sets `pane` to the pane's.
agree() {
    send state
    states_read=$((states_read + 2))
    wait_until 10 bash -c "[ \$(wc -l <'$work/states') -ge $states_read ]" ||
        fail "no state after $1: $(cat "$work/harness.log")"
    local edit
    pane=$(sed -n "$((states_read - 1))p" "$work/states")
    edit=$(sed -n "${states_read}p" "$work/states")
    [ "${pane#pane }" = "${edit#edit }" ] || fail "$1: the pane has ${pane#pane }, Qt's edit ${edit#edit }"
}

# check NAME ANCHOR POSITION FROM-X TO-X [TO-Y] [ctrl]
check() {
    local name=$1 to_y=${6:-14} edit_to_y
    send reset "$2" "$3"
    sleep 0.3
    edit_to_y=$((to_y < edit_offset ? to_y + edit_offset : to_y))
    [ "${7:-}" = ctrl ] && xdotool keydown ctrl
    drag "$4" 14 "$5" "$to_y"
    drag "$4" $((14 + edit_offset)) "$5" "$edit_to_y"
    [ "${7:-}" = ctrl ] && xdotool keyup ctrl
    agree "$name, dropped"
    [ "${pane#pane }" != "[eins zwei drei vier fuenf sechs sieben] $2 $3" ] ||
        fail "$name: the drag changed nothing"
    send undo
    agree "$name, undone"
    send redo
    agree "$name, redone"
    pass "$name: as in Qt's plain text edit"
}

# The text is "eins zwei drei vier fuenf sechs sieben"; 5 to 9 selects "zwei".
check "a word moved to the text's end" 5 9 60 560
check "a word moved to the left" 9 5 60 20
check "a word moved to the right within the line" 5 9 60 130
check "a word dropped onto itself" 5 9 50 75
check "a word copied with Ctrl" 5 9 60 130 14 ctrl
check "a word moved out into a line edit" 5 9 60 100 $line_edit_y
