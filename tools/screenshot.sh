#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Ruvo, starts the real program on a private virtual display, sets a line and takes
# the window as software centres show it: resources/screenshots/ruvo.png. Run it after
# changing the window's look, and commit the picture.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"
source "$top/build/generated/product.sh"
source "$top/tests/support/desktop.sh"

start_desktop
start_program "$top/build/app/ruvo" LC_ALL=C.UTF-8 QT_SCALE_FACTOR=1

capture() {
    import -window "$window" -strip -define png:exclude-chunks=date,time "$1"
}

# Window-relative points inside Edit1 and the main switch BitBtn1.
xdotool mousemove --window "$window" 200 45 click 1
xdotool key ctrl+a
xdotool type --delay 20 'Willkommen!'
capture "$work/before.png"
xdotool mousemove --window "$window" 800 100 click 1
xdotool mousemove --window "$window" 0 0

composed() {
    capture "$work/after.png"
    ! cmp -s "$work/before.png" "$work/after.png"
}
wait_until 20 composed || fail "the window did not change after the main switch"
sleep 1 # the lamp and the pane settle before the picture that is kept
mkdir -p "$top/resources/screenshots"
capture "$top/resources/screenshots/ruvo.png"
identify "$top/resources/screenshots/ruvo.png"
close_and_check_exit
