#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program's look, from screenshots of its window: the background picture 1:1
# around the controls at start and through the empty left column in automatic mode, each
# button's picture at its place, the lit lamp while the main switch is held down, the
# knob turned while the mode switch is held down; and the window's icon. Every expectation
# is cut from the picture files the program is built from.
#
# Usage: look.sh PATH-TO-RUVO PATH-TO-RESOURCES

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1
resources=$2

# Rectangles x,y,w,h in the client area, at scroll position (0, 0).
readonly view=0,0,858,555 # the client area less both 16-pixel scroll bars
readonly edit1=16,32,713,26 edit2=16,104,713,26 edit3=16,168,713,26 memo3=16,216,713,241
readonly bitbtn1=744,24,113,161 bitbtn2=760,216,89,121 bitbtn3=752,378,105,85
readonly bitbtn4=752,376,105,81

# Cells of the strips, and the cell each state shows.
readonly cell1_width=119 cell2_width=97 cell34_width=106
readonly resting=0 held_down=2

# The form's colour, the desktop colour, which the picture covers wherever it can be seen.
readonly form_colour='#3A6EA5'

start_desktop
start_program "$program"

geometry() {
    local x y w h
    IFS=, read -r x y w h <<<"$1"
    echo "${w}x${h}+${x}+${y}"
}

# The view as the background picture alone shows it: picture column x + 16 at client x.
convert "$resources/hintergrund.jpg" -crop 858x555+16+0 +repage "$work/picture.png"

# part_of_cell NAME STRIP CELL-WIDTH CELL X,Y,W,H: a rectangle of one cell of a strip,
# kept as NAME.
part_of_cell() {
    local x y w h
    IFS=, read -r x y w h <<<"$5"
    convert "$resources/$2" -crop "${w}x${h}+$(($4 * $3 + x))+${y}" +repage "$work/$1.png"
}

# masked IMAGE X,Y,W,H...: the image with the rectangles painted over in black.
masked() {
    local image=$1 x y w h
    shift
    local draw=(-fill black)
    for rect in "$@"; do
        IFS=, read -r x y w h <<<"$rect"
        draw+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    done
    convert "$image" "${draw[@]}" png:-
}

# The window's client area as the screen shows it.
screenshot() {
    import -window "$window" "$work/screen.png"
}

# Number of pixels that differ between two pictures of one size.
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# shows_part X,Y,W,H NAME: the screen's rectangle is exactly the picture kept as NAME.
shows_part() {
    convert "$work/screen.png" -crop "$(geometry "$1")" +repage "$work/part.png"
    result=$(differing "$work/part.png" "$work/$2.png")
    [ "$result" = 0 ]
}

# shows_background RECT...: the view is the picture but for the rectangles given.
shows_background() {
    convert "$work/screen.png" -crop "$(geometry "$view")" +repage "$work/view.png"
    masked "$work/view.png" "$@" >"$work/view-masked.png"
    masked "$work/picture.png" "$@" >"$work/picture-masked.png"
    result=$(differing "$work/view-masked.png" "$work/picture-masked.png")
    [ "$result" = 0 ]
}

# shows_nowhere COLOUR: no pixel of the client area has the colour (#RRGGBB).
shows_nowhere() {
    result=$(convert "$work/screen.png" -format %c histogram:info:- |
        awk -v colour="$1" 'toupper($0) ~ toupper(colour) { n += $1 } END { print n + 0 }')
    [ "$result" = 0 ]
}

# expect SECONDS DESCRIPTION COMMAND...: takes screenshots until the check holds.
expect() {
    local seconds=$1 description=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until screenshot && "$@"; do
        ((SECONDS < deadline)) || fail "$description: $result pixels are wrong"
        sleep 0.2
    done
    pass "$description"
}

# The parts of the cells that must show, at the offsets each button lays its cell out at.
# At rest each picture covers its button but for frame strips: the bottom row of BitBtn1,
# whose lower-left corner also holds two transparent pixels; the two bottom rows of BitBtn2;
# the two top rows of BitBtn4. With the focus, the part inside the dotted focus rectangle
# (4 pixels in), where held down the picture lies 1 pixel right and down of its place at
# rest.
part_of_cell main-switch bitbtn1.bmp $cell1_width $resting 2,15,113,159
part_of_cell stop bitbtn2.bmp $cell2_width $resting 3,14,89,119
part_of_cell hand-switch bitbtn4.bmp $cell34_width $resting 0,0,105,79
part_of_cell main-switch-held bitbtn1.bmp $cell1_width $held_down 6,19,103,151
part_of_cell main-switch-focused bitbtn1.bmp $cell1_width $resting 7,20,103,151
part_of_cell automatic-switch-held bitbtn3.bmp $cell34_width $held_down 4,3,95,75
part_of_cell automatic-switch-focused bitbtn3.bmp $cell34_width $resting 5,4,95,75

# The focus starts in Edit2, so no button has it.
expect 20 "the background around the controls at start" \
    shows_background "$edit1" "$edit2" "$edit3" "$memo3" "$bitbtn1" "$bitbtn2" "$bitbtn4"
expect 5 "the form's colour nowhere, not in the fields' frames either" shows_nowhere "$form_colour"
expect 5 "the main switch at rest, lamp unlit" shows_part 744,24,113,159 main-switch
expect 5 "the STOP button at rest" shows_part 760,216,89,119 stop
expect 5 "the mode switch at rest, turned to Hand" shows_part 752,378,105,79 hand-switch

xdotool mousemove --window "$window" 800 100 mousedown 1
expect 5 "the lamp lit while the main switch is held down" \
    shows_part 749,29,103,151 main-switch-held
xdotool mouseup 1
expect 5 "the lamp unlit again after letting go" shows_part 749,29,103,151 main-switch-focused

xdotool mousemove --window "$window" 804 416 click 1
expect 10 "the background through the empty left column in automatic mode" \
    shows_background "$bitbtn1" "$bitbtn2" "$bitbtn3"

# Let go outside, the mode switch does not switch back, and it keeps the focus.
xdotool mousemove --window "$window" 804 420 mousedown 1
expect 5 "the knob turned to Hand while the automatic mode switch is held down" \
    shows_part 757,383,95,75 automatic-switch-held
xdotool mousemove --window "$window" 400 300 mouseup 1
expect 5 "the knob upright again after letting go outside" \
    shows_part 757,383,95,75 automatic-switch-focused
expect 5 "the left column still empty" shows_background "$bitbtn1" "$bitbtn2" "$bitbtn3"

icon_is_file "$window" "$resources/ruvo.ico" || fail "the window's icon is not the 32 x 32 picture of ruvo.ico"
pass "the window's icon is the picture of ruvo.ico"

close_and_check_exit
