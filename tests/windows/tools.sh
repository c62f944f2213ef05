#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The three programs under Wine as a Windows user starts them, each alone in a folder:
# the window opens with its caption and closes with exit status 0; ruvo-giessen casts a
# folder from a font file named by a Windows path, into a folder whose name is beyond the
# ANSI code page; ruvo-setzen checks it, and sets lines from arguments and from standard
# input beyond ASCII, with the bytes of the Linux build where RUVO_REFERENCE_SETZEN names
# one, and without a carriage return.
#
# Usage: tools.sh RUVO.EXE RUVO-SETZEN.EXE RUVO-GIESSEN.EXE
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"
source "$here/wine.sh"
start_windows_session

# Each program alone in a folder, as the zip unpacks them.
for program in "$1" "$2" "$3"; do
    mkdir -p "$work/alone/${program##*/}"
    cp "$program" "$work/alone/${program##*/}/"
done
ruvo="$work/alone/ruvo.exe/ruvo.exe"
setzen="$work/alone/ruvo-setzen.exe/ruvo-setzen.exe"
giessen="$work/alone/ruvo-giessen.exe/ruvo-giessen.exe"

windows_path() {
    wine winepath -w "$1" | tr -d '\r'
}

# The window.
wine "$ruvo" >"$work/ruvo.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_until 60 has_window || fail "no window captioned \"$caption\": $(cat "$work/ruvo.log")"
wait_until 20 is_viewable || fail "the window was not shown"
pass "ruvo.exe opens its window, captioned \"$caption\""
close_and_check_exit

# A font named by its Windows path, cast into a folder named beyond code page 1252.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
folder="$work/Zeichen Ωmega"
status=0
(cd "$work" && wine "$giessen" --schrift "$(windows_path "$font")" --groesse 24 \
    --ordner "$(windows_path "$folder")" --zeichen "AGHKOaeilnorsuüßΩ!, ") \
    >"$work/giessen.out" 2>"$work/giessen.err" || status=$?
[ "$status" -eq 0 ] || fail "ruvo-giessen.exe ended with $status: $(cat "$work/giessen.err")"
for picture in A.gif ü.gif ß.gif Ω.gif satzdaten.txt; do
    [ -f "$folder/$picture" ] || fail "ruvo-giessen.exe cast no $picture: $(ls "$folder")"
done
pass "ruvo-giessen.exe casts from a font file into a folder named beyond the ANSI code page"

status=0
(cd "$work" && wine "$setzen" --pruefen --ordner "$(windows_path "$folder")" "Grüße aus Köln") \
    >"$work/check.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "ruvo-setzen.exe --pruefen ended with $status: $(cat "$work/check.out")"
pass "ruvo-setzen.exe --pruefen finds every picture of the cast folder"

# Lines from arguments and from standard input: "Ωmega" is beyond the ANSI code page.
texts=("Grüße aus Köln" "Ωmega & Äpfel <Öl>")
for text in "${texts[@]}"; do
    (cd "$work" && wine "$setzen" --ordner zeichen "$text") >"$work/argument.html" ||
        fail "ruvo-setzen.exe \"$text\" failed"
    (cd "$work" && printf '%s\n' "$text" | wine "$setzen" --ordner zeichen) >"$work/input.html" ||
        fail "ruvo-setzen.exe with \"$text\" on standard input failed"
    ! grep -q $'\r' "$work/argument.html" "$work/input.html" || fail "a carriage return in the line of \"$text\""
    cmp -s "$work/argument.html" "$work/input.html" ||
        fail "the line of \"$text\" differs between argument and standard input"
    if [ -n "${RUVO_REFERENCE_SETZEN:-}" ]; then
        "$RUVO_REFERENCE_SETZEN" --ordner zeichen "$text" >"$work/linux.html"
        cmp "$work/linux.html" "$work/argument.html" ||
            fail "the line of \"$text\" differs from the Linux build's"
    fi
    pass "ruvo-setzen.exe sets \"$text\" from an argument and from standard input alike${RUVO_REFERENCE_SETZEN:+, as the Linux build does}"
done
