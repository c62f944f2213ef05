# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Wine for the tests: a Windows session of the test's own, as tests/support/desktop.sh
# gives each Linux test a desktop of its own. Source desktop.sh, then this, then call
# start_windows_session: a private X display with a window manager, and a Wine prefix in
# the test's temporary folder, owned by whoever runs the test (Wine refuses a prefix of
# another user). Wine stops when the script exits, however it exits.
#
# A prefix takes Wine seconds to make; where RUVO_WINE_TEMPLATE names one that
# template.sh made, the test's prefix is a copy of it instead.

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

wine() {
    "$wine_loader" "$@"
}

# The families the suites cast from by name, installed as a user installs fonts for
# themself, where ruvo-giessen looks for them on Windows beside the system's.
readonly wine_user_fonts=(/usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf)

# make_wine_prefix FOLDER: a new prefix.
make_wine_prefix() {
    export WINEPREFIX=$1
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >"$WINEPREFIX.log" 2>&1 ||
        fail "wineboot could not make the prefix: $(tail -n 20 "$WINEPREFIX.log")"
    local fonts="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Microsoft/Windows/Fonts"
    mkdir -p "$fonts"
    cp "${wine_user_fonts[@]}" "$fonts/"
}

# Wine hands no QT_* variable to a program: the ones this script has (the suite's pinned
# environment, tests/CMakeLists.txt) go into the prefix's own environment instead, where
# Windows keeps a user's, and reach every program started after.
forward_qt_environment() {
    local name
    while IFS= read -r name; do
        wine reg add 'HKCU\Environment' /v "$name" /t REG_SZ /d "${!name}" /f >/dev/null 2>&1 ||
            fail "could not set $name in the prefix"
    done < <(compgen -e | grep '^QT_' || true)
}

# copy_wine_prefix TEMPLATE FOLDER: the template's programs and libraries, which Wine only
# reads, linked; everything it writes to (the registry, the prefix's own files) copied.
copy_wine_prefix() {
    cp -al "$1" "$2"
    local file
    while IFS= read -r -d '' file; do
        cp --remove-destination "$1/${file#"$2/"}" "$file"
    done < <(find "$2" -maxdepth 1 -type f -print0)
    export WINEPREFIX=$2
}

start_windows_session() {
    start_desktop
    wine_started=1
    if [ -n "${RUVO_WINE_TEMPLATE:-}" ]; then
        copy_wine_prefix "$RUVO_WINE_TEMPLATE" "$work/prefix"
    else
        make_wine_prefix "$work/prefix"
    fi
}

# Ends every process of the prefix, and its server.
stop_wine() {
    [ -n "${wine_started:-}" ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

trap 'stop_wine; cleanup' EXIT
# An interrupted test ends through the trap above too.
trap 'exit 130' INT
trap 'exit 143' TERM
