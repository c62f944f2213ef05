#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The three programs under Wine as a Windows user starts them, each alone in a folder:
# the window opens with its caption and closes with exit status 0; ruvo-giessen casts a
# folder from a font file named by a Windows path, into a folder whose path is beyond the
# ANSI code page; ruvo-setzen checks it from there, and sets lines from arguments and from standard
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

# A font named by its Windows path, cast into a folder within one named beyond code page
# 1252, the ANSI code page of a German Windows.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mkdir "$work/Ωmega"
folder="$work/Ωmega/Zeichen für Köln"
status=0
(cd "$work" && wine "$giessen" --schrift "$(windows_path "$font")" --groesse 24 \
    --ordner "$(windows_path "$folder")" --zeichen "Grüße aus Köln €") \
    >"$work/giessen.out" 2>"$work/giessen.err" || status=$?
[ "$status" -eq 0 ] || fail "ruvo-giessen.exe ended with $status: $(cat "$work/giessen.err")"
for picture in gcap.gif uuml.gif ouml.gif ß.gif €.gif space.gif satzdaten.txt; do
    [ -f "$folder/$picture" ] || fail "ruvo-giessen.exe cast no $picture: $(ls "$folder")"
done
pass "ruvo-giessen.exe casts from a font file into a folder named beyond the ANSI code page"

status=0
# From that folder, as the line names its folder: within code page 1252.
(cd "$work/Ωmega" && wine "$setzen" --pruefen --ordner "Zeichen für Köln" "Grüße aus Köln €") \
    >"$work/check.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "ruvo-setzen.exe --pruefen ended with $status: $(cat "$work/check.out")"
pass "ruvo-setzen.exe --pruefen finds every picture of the cast folder"

# run_setzen NAME [ARGUMENT...]: ruvo-setzen.exe with standard input from NAME.in, its
# output in NAME.out and NAME.err, its status in NAME.status.
run_setzen() {
    local name=$1 status=0
    shift
    (cd "$work" && wine "$setzen" "$@") <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err" ||
        status=$?
    echo "$status" >"$work/$name.status"
}
# The same with the Linux build's, where RUVO_REFERENCE_SETZEN names one.
run_reference() {
    local name=$1 status=0
    shift
    (cd "$work" && "$RUVO_REFERENCE_SETZEN" "$@") <"$work/$name.in" >"$work/$name.out" \
        2>"$work/$name.err" || status=$?
    echo "$status" >"$work/$name.status"
}

# Lines from arguments and from standard input beyond ASCII, and a character code page
# 1252 lacks, which an argument in the ANSI code page would have turned into another.
texts=("Grüße aus Köln" "Œuvre & Äpfel <Öl> für 5 €" "Ωmega")
for text in "${texts[@]}"; do
    for form in argument input; do
        if [ "$form" = argument ]; then
            : >"$work/$form.in"
            arguments=(--ordner zeichen "$text")
        else
            printf '%s\n' "$text" >"$work/$form.in"
            arguments=(--ordner zeichen)
        fi
        run_setzen "$form" "${arguments[@]}"
        ! grep -q $'\r' "$work/$form.out" "$work/$form.err" ||
            fail "a carriage return in what ruvo-setzen.exe wrote for \"$text\" ($form)"
        if [ -n "${RUVO_REFERENCE_SETZEN:-}" ]; then
            cp "$work/$form.in" "$work/linux.in"
            run_reference linux "${arguments[@]}"
            for part in status out err; do
                cmp -s "$work/linux.$part" "$work/$form.$part" ||
                    fail "\"$text\" ($form): $part differs from the Linux build's: $(cat "$work/$form.$part") against $(cat "$work/linux.$part")"
            done
        fi
    done
    pass "ruvo-setzen.exe takes \"$text\" from an argument and from standard input${RUVO_REFERENCE_SETZEN:+ as the Linux build does}, status $(cat "$work/argument.status")"
done
