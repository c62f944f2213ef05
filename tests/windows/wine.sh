# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Wine for the tests: the loader, a private prefix, and its end. Source it.

# Debian installs the 64-bit loader outside PATH, behind the wine wrapper.
if command -v wine64 >/dev/null 2>&1; then
    wine_loader=$(command -v wine64)
elif [ -x /usr/lib/wine/wine64 ]; then
    wine_loader=/usr/lib/wine/wine64
else
    wine_loader=$(command -v wine)
fi
export WINELOADER=$wine_loader
export WINEDEBUG=-all
# No Mono or Gecko: nothing the tests run needs them, and their installers would ask.
export WINEDLLOVERRIDES='mscoree=;mshtml='

# The QtTest environment the suite pins (tests/CMakeLists.txt). Wine hands no QT_*
# variable to a program, so they go into the prefix's own environment.
readonly wine_qt_environment=(
    QT_SCALE_FACTOR=1
    QT_ENABLE_HIGHDPI_SCALING=0
)

wine() {
    "$wine_loader" "$@"
}

# start_wine_prefix FOLDER: makes a new prefix there and sets it up for the tests.
start_wine_prefix() {
    export WINEPREFIX=$1
    wine_started=1
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >"$WINEPREFIX.log" 2>&1 ||
        fail "wineboot could not make the prefix: $(tail -n 20 "$WINEPREFIX.log")"
    local setting
    for setting in "${wine_qt_environment[@]}"; do
        wine reg add 'HKCU\Environment' /v "${setting%%=*}" /t REG_SZ /d "${setting#*=}" /f \
            >>"$WINEPREFIX.log" 2>&1 || fail "could not set ${setting%%=*} in the prefix"
    done
}

# Ends every process of the prefix, and its server.
stop_wine() {
    [ -n "${wine_started:-}" ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
