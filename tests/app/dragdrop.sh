#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Drag and drop in the real program, with a real pointer: a word dragged from the pane
# into the link line moves there; a word dragged within the pane moves to where it is
# dropped, and one undo brings the text back as it was; with Ctrl it is copied.
#
# Usage: dragdrop.sh PATH-TO-RUVO

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1

start_desktop
start_program "$program"

# Window-relative points: the first word of the pane, which is at (16, 216) 713 x 241 and
# shows its initial text; the end of Edit2, at (16, 104) 713 x 26; below the pane's last
# line, where its text ends.
readonly first_word='24 226' second_word='40 226' end_of_edit2='700 117' below_the_text='400 440'

# select_word X Y: a double click selects the word there; the press that follows waits out
# the time in which it would be a triple click.
select_word() {
    xdotool mousemove --window "$window" "$1" "$2" click --repeat 2 --delay 80 1
    sleep 1
}

clipboard() {
    xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null
}

# copy_from X Y: sets `copied` to the whole text of the control at that point, through the
# clipboard, with the line breaks it ends in.
copy_from() {
    printf 'leer' | xclip -selection clipboard -i
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool key ctrl+a ctrl+c
    wait_until 10 bash -c '[ "$(xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null)" != leer ]'
    copied=$(
        clipboard
        printf .
    )
    copied=${copied%.}
}

readonly pane_point='400 300'
copy_from $pane_point
pane_before=$copied
case "$pane_before" in
Sie\ finden*) ;;
*) fail "the pane begins \"${pane_before:0:30}\", not with its initial text" ;;
esac

select_word $first_word
drag $first_word $end_of_edit2
copy_from $end_of_edit2
link=$copied
[ "$link" = "http://www.ruvo.exampleSie" ] || fail "Edit2 holds \"$link\" after the drop"
copy_from $pane_point
pane=$copied
[ "$pane" = "${pane_before#Sie}" ] || fail "the pane begins \"${pane:0:30}\" after the word left it"
pass "a word dragged from the pane into Edit2 moves there"

# The pane now begins with " finden"; that word goes to the text's end.
select_word $second_word
drag $second_word $below_the_text
copy_from $pane_point
moved=$copied
[ "$moved" = "${pane/finden/}finden" ] || fail "after the move within the pane it begins \"${moved:0:30}\" and ends \"${moved: -30}\""
pass "a word dragged within the pane moves to where it is dropped"

xdotool key ctrl+z
copy_from $pane_point
undone=$copied
[ "$undone" = "$pane" ] || fail "one undo leaves \"${undone:0:30}\""
pass "one undo takes the move back"

# With Ctrl held, the word is copied there and stays where it was.
select_word $second_word
xdotool keydown ctrl
drag $second_word $below_the_text
xdotool keyup ctrl
copy_from $pane_point
[ "$copied" = "${pane}finden" ] || fail "after the copy within the pane it ends \"${copied: -30}\""
pass "a word dragged with Ctrl within the pane is copied"

close_and_check_exit
