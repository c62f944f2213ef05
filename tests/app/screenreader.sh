#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program with a screen reader's bus: the accessibility bus of AT-SPI on a
# private session bus, switched on as a screen reader switches it on, and the program
# asked over it (screenreader.py).
#
# Usage: screenreader.sh PATH-TO-RUVO

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
program=$1
here=$(dirname "${BASH_SOURCE[0]}")

start_desktop
start_session_bus

readonly bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || fail "no $bus_launcher: at-spi2-core is missing"
"$bus_launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
a11y_bus() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}
wait_until 20 a11y_bus || fail "the accessibility bus did not start: $(cat "$work/at-spi.log")"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null || fail "the screen reader could not be switched on"

start_program "$program"
# The system's own Python, for which python3-pyatspi is installed.
/usr/bin/python3 "$here/screenreader.py" "$caption" "$RUVO_APPLICATION_TITLE" ||
    fail "as a screen reader finds it (see above)"

close_and_check_exit
