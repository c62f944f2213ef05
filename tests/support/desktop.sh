# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the tests of the real program: a private X server with a window manager,
# the program started on it, and a few checks. Source it, then call start_desktop.
#
# Every server takes a free display of its own (Xvfb -displayfd), so tests can run in
# parallel. Everything is cleaned up when the test script exits.

set -euo pipefail

# The product's names come from the build (ctest sets them), never typed here.
: "${RUVO_APPLICATION_TITLE:?run through ctest, which sets the product names}"
: "${RUVO_DESKTOP_ID:?run through ctest, which sets the product names}"
: "${RUVO_PRODUCT_VERSION:?run through ctest, which sets the product names}"

readonly caption='RUVO - virtuelle zeilengussmaschine '
readonly caption_pattern='^RUVO - virtuelle zeilengussmaschine $'

work=$(mktemp -d)
pids=()

# stop PID: asks the process to end, and ends it outright when it has not within 5 s, as
# a window manager busy quitting through its session bus sometimes does not.
stop() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    (
        sleep 5 </dev/null >/dev/null 2>&1
        kill -KILL "$pid" 2>/dev/null && echo "note: process $pid ignored SIGTERM" >&2
    ) &
    local watchdog=$!
    wait "$pid" 2>/dev/null || true
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
}

cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
    done
    # What the session bus started goes with it, and may still be writing its settings.
    local try
    for try in 1 2 3 4 5; do
        rm -rf "$work" 2>/dev/null && break
        sleep 0.2
    done
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, at most SECONDS long.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# A private session bus, as desktops have one; what it starts finds the display.
start_session_bus() {
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
    pids+=($!)
    wait_until 20 test -s "$work/bus" || fail "no session bus: $(cat "$work/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# start_desktop [WINDOW-MANAGER]: a virtual display with openbox, or with the window
# manager of a desktop: xfwm4 (Xfce), mutter (GNOME), kwin (KDE) or icewm. The X server
# and the window manager get a home of their own, apart from the program's.
start_desktop() {
    local wm=${1:-openbox}
    local wm_home="$work/desktop-home"
    mkdir -p "$wm_home"
    export HOME="$wm_home" XDG_CONFIG_HOME="$wm_home/config" XDG_CACHE_HOME="$wm_home/cache"
    export XDG_DATA_HOME="$wm_home/data" XDG_STATE_HOME="$wm_home/state"
    unset WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
    unset DBUS_SESSION_BUS_ADDRESS

    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"
    # The number comes as soon as the server listens; the window manager is started only
    # once a client is taken, and a server that takes none says why.
    wait_until 20 xdpyinfo ||
        fail "Xvfb on $DISPLAY takes no client: $(tail -n 20 "$work/xvfb.log")"

    local command
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4) command=(xfwm4 --compositor=off --sm-client-disable) ;;
    # KWin composites only where it has OpenGL worth the name, which Xvfb has not.
    mutter) command=(mutter --x11 --replace --sm-disable) ;;
    kwin) command=(env KWIN_COMPOSE=N kwin_x11 --replace) ;;
    icewm) command=(icewm) ;;
    *) fail "no such window manager here: $wm" ;;
    esac
    # The desktops' window managers keep their settings and shortcuts behind the session
    # bus, and without one they would have the X server start one of its own.
    if [ "$wm" != openbox ]; then
        start_session_bus
    fi
    # Under load openbox now and then finds no display on a server that has just taken
    # xdpyinfo, and ends at once; it is started again then, at most twice.
    local attempt wm_pid
    for attempt in 1 2 3; do
        "${command[@]}" >"$work/$wm.log" 2>&1 &
        wm_pid=$!
        pids+=("$wm_pid")
        wait_until 20 answers_or_ended "$wm_pid" || break
        kill -0 "$wm_pid" 2>/dev/null && break
        echo "note: $wm ended at once ($(tail -n 1 "$work/$wm.log")), try $attempt" >&2
        sleep 0.5
    done
    wmctrl -m >/dev/null 2>&1 ||
        fail "$wm did not start: $(tail -n 20 "$work/$wm.log"); Xvfb: $(tail -n 20 "$work/xvfb.log")"
    # xfwm4 names itself before it has read its settings and taken over the windows there
    # are; a window mapped in between is taken as one that was there before it, and is not
    # made active. Once it answers a request, it is past that.
    if [ "$wm" = xfwm4 ]; then
        local desktops
        desktops=$(desktop_count)
        wait_until 20 answers_requests "$desktops" ||
            fail "$wm answers no request: $(tail -n 20 "$work/$wm.log")"
    fi
}

# answers_or_ended PID: the window manager answers, or its process has ended.
answers_or_ended() {
    wmctrl -m || ! kill -0 "$1"
}

desktop_count() {
    xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{ print $3 }'
}

has_desktops() {
    [ "$(desktop_count)" = "$1" ]
}

# answers_requests COUNT: asks the window manager for one desktop more than COUNT, then for
# COUNT again, so that a second try ends where the first began.
answers_requests() {
    local count=${1:-$(desktop_count)}
    [ -n "$count" ] || return 1
    wmctrl -n $((count + 1))
    wait_until 5 has_desktops $((count + 1)) || return 1
    wmctrl -n "$count"
    wait_until 5 has_desktops "$count"
}

window_id() {
    xdotool search --name "$caption_pattern" | head -n 1
}

# Sets window. A search fails now and then where a window goes while it is looked at; it
# is then asked again.
has_window() {
    window=$(window_id 2>/dev/null) || true
    [ -n "$window" ]
}

is_viewable() {
    xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}

# start_program PROGRAM [VAR=VALUE...]: starts the program with the given environment and
# waits until its window is on the screen, where clicks and keys reach it; sets program_pid
# and window.
start_program() {
    local program=$1
    shift
    env "$@" QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    wait_until 20 has_window || fail "no window captioned \"$caption\": $(cat "$work/program.log")"
    wait_until 20 is_viewable || fail "the window was not shown: $(cat "$work/program.log")"
}

# drag FROM-X FROM-Y TO-X TO-Y: a press, a move in small steps as a hand makes it, a
# release, in the window.
drag() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 0.2
    local step
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --window "$window" $(($1 + ($3 - $1) * step / 10)) $(($2 + ($4 - $2) * step / 10))
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 0.3
}

# The value of one window property as xprop prints it, after the " = ".
property() {
    xprop -id "$window" "$1" | sed -n 's/^[^=]*= //p'
}

# Prints the window's outer top-left corner and its client area's size, "X,Y WIDTHxHEIGHT":
# the client area's position less the frame the window manager put around it.
outer_place_and_size() {
    local frame_left frame_top geometry
    read -r frame_left _ frame_top _ <<<"$(property _NET_FRAME_EXTENTS | tr -d ,)"
    geometry=$(xwininfo -id "$window")
    printf '%d,%d %dx%d\n' \
        "$(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry") - ${frame_left:-0}))" \
        "$(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry") - ${frame_top:-0}))" \
        "$(sed -n 's/^ *Width: *//p' <<<"$geometry")" "$(sed -n 's/^ *Height: *//p' <<<"$geometry")"
}

# The window the window manager says is active, as a number.
active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    echo $((${id:-0}))
}

is_active() {
    [ "$(active_window)" -eq "$window" ]
}

# Closes the window as a person does, through the window manager, and checks that the
# program then ends with exit code 0.
# The first icon of a window as the window manager reads it (width, height, then ARGB,
# one number a pixel), and an icon file's 32 x 32 picture in the same form; fully
# transparent pixels need only agree in that.
window_icon_numbers() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
        sed 's/^ *_NET_WM_ICON *//' | tr -d ' ' | tr , '\n' |
        awk 'NR == 1 { w = $1 } NR == 2 { h = $1 } NR <= 2 || NR <= 2 + w * h'
}
icon_file_numbers() {
    echo 32
    echo 32
    convert "$1" -depth 8 rgba:- | od -An -tu1 -v |
        awk '{ for (i = 1; i <= NF; i++) print $i }' |
        awk '{ c[NR % 4] = $1 } NR % 4 == 0 { printf "%.0f\n", c[0] * 16777216 + c[1] * 65536 + c[2] * 256 + c[3] }'
}
transparent_alike() {
    awk 'NR <= 2 || $1 >= 16777216 { print; next } { print 0 }'
}
# icon_is_file WINDOW ICON-FILE
icon_is_file() {
    [ "$(window_icon_numbers "$1" | transparent_alike)" = "$(icon_file_numbers "$2" | transparent_alike)" ]
}

close_and_check_exit() {
    wmctrl -i -c "$window"
    wait_until 20 bash -c "! kill -0 $program_pid" || fail "the program did not end after its window was closed"
    local status=0
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after closing the window: $(cat "$work/program.log")"
    pass "closing the window ends the program with exit code 0"
}
