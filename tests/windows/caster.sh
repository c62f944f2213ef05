#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# ruvo-giessen.exe under Wine, where its Windows forms matter: a font file named by a path
# beyond the ANSI code page, with its styles; a family installed for a user whose folder
# is named beyond ASCII; a cast interrupted by Ctrl+C at its console;
# a second cast into a folder another one is casting into; a cast ended by taskkill /F.
# However a cast ends, it leaves no temporary file, no half-written picture and no lock,
# its metrics say whether the folder is done, and the same cast then finishes the folder.
#
# Usage: caster.sh RUVO-GIESSEN.EXE RUVO-SETZEN.EXE
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"
source "$here/wine.sh"
start_windows_session

mkdir "$work/alone"
cp "$1" "$2" "$work/alone/"
giessen="$work/alone/${1##*/}"
setzen="$work/alone/${2##*/}"

windows_path() {
    wine winepath -w "$1" | tr -d '\r'
}

dejavu=$(windows_path /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# Large pictures in two densities, so that a cast is still at work when it is ended.
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz
long_cast=(--schrift "$dejavu" --groesse 2048 --dichten "1,2" --zeichen "$letters")

# cast FOLDER NAME OPTION...: ruvo-giessen.exe into FOLDER, its report in NAME.err and its
# status in $status.
cast() {
    local folder=$1 name=$2
    shift 2
    status=0
    (cd "$work" && wine "$giessen" --ordner "$(windows_path "$folder")" "$@") \
        >"$work/$name.out" 2>"$work/$name.err" || status=$?
}

# left_as_it_should_be FOLDER: no temporary file or lock in the folder or its densities,
# every picture whole, and the metrics either complete or marked as not finished.
left_as_it_should_be() {
    local folder=$1 dir name
    for dir in "$folder" "$folder/2x"; do
        [ -d "$dir" ] || continue
        name=$(find "$dir" -mindepth 1 -maxdepth 1 -name '.*' -printf '%f\n' | head -n 1)
        [ -z "$name" ] || fail "${dir#"$work/"} holds \"$name\": $(ls -a "$dir")"
        for name in "$dir"/*.gif; do
            [ -e "$name" ] || continue
            # A GIF begins with its signature and ends with its trailer, ";".
            case $(head -c 6 "$name")$(tail -c 1 "$name") in
            GIF87a\; | GIF89a\;) ;;
            *) fail "${name#"$work/"} is not a whole picture" ;;
            esac
        done
    done
}

# finished FOLDER: every picture of the long cast in every density, the metrics complete,
# and ruvo-setzen.exe finds each picture the line needs.
finished() {
    local folder=$1
    [ "$(find "$folder" -name '*.gif' | wc -l)" -eq $((2 * ${#letters})) ] ||
        fail "${folder#"$work/"} lacks pictures: $(find "$folder" -name '*.gif' | wc -l)"
    ! grep -qx unfertig "$folder/satzdaten.txt" ||
        fail "${folder#"$work/"}'s metrics still say it is not finished"
    left_as_it_should_be "$folder"
    # Named as a line names it: relative, with slashes.
    status=0
    (cd "$work" && wine "$setzen" --pruefen --ordner "${folder#"$work/"}" "$letters") \
        >"$work/check.out" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "ruvo-setzen.exe --pruefen: $status, $(cat "$work/check.out")"
}

# A variable font's file beyond code page 1252, the ANSI code page of a German Windows: its
# named instance is cast, and a style it lacks is answered with the ones it has.
mkdir "$work/Ωmega łódź"
font="$work/Ωmega łódź/schrift 中.ttf"
cp /usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf "$font"
cast "$work/schwarz" instance --schrift "$(windows_path "$font")" --stil Black --zeichen Ab
[ "$status" -eq 0 ] || fail "casting the instance Black ended with $status: $(cat "$work/instance.err")"
grep -q '^guss instanz [1-9]' "$work/schwarz/satzdaten.txt" ||
    fail "not cast from the named instance: $(grep '^guss' "$work/schwarz/satzdaten.txt")"
cast "$work/fett" style --schrift "$(windows_path "$font")" --stil Fett --zeichen Ab
if [ "$status" -ne 2 ] || ! grep -q '„Black“ (--stil)' "$work/style.err"; then
    fail "a style the file lacks: $status, $(cat "$work/style.err")"
fi
pass "ruvo-giessen.exe casts a named instance of a font file beyond the ANSI code page, and names its styles"

# A family installed for a user whose folder is named beyond ASCII: within the ANSI code
# page, and beyond it, where fontconfig cannot ask for the folder by its name.
for user in Jürgen Łukasz; do
    local_data="C:\\users\\$user\\AppData\\Local"
    mkdir -p "$WINEPREFIX/drive_c/users/$user/AppData/Local/Microsoft/Windows/Fonts"
    cp /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
        "$WINEPREFIX/drive_c/users/$user/AppData/Local/Microsoft/Windows/Fonts/"
    for key in 'User Shell Folders' 'Shell Folders'; do
        wine reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\$key" \
            /v 'Local AppData' /t REG_SZ /d "$local_data" /f >/dev/null 2>&1 ||
            fail "could not move the local application data to $local_data"
    done
    cast "$work/serif-$user" family --schrift "DejaVu Serif" --zeichen Ab
    [ "$status" -eq 0 ] || fail "the family installed for $user: $status, $(cat "$work/family.err")"
done
pass "ruvo-giessen.exe finds a family installed for a user named within the ANSI code page and beyond it"

# Ctrl+C at the console, once the first picture is there.
folder="$work/unterbrochen"
status=0
(cd "$work" && python3 "$here/console.py" "$folder/acap.gif" "$wine_loader" "$giessen" \
    --ordner "$(windows_path "$folder")" "${long_cast[@]}") >"$work/console.out" 2>&1 || status=$?
# 58: the low byte of STATUS_CONTROL_C_EXIT, as Windows ends a program at Ctrl+C.
[ "$status" -eq 58 ] || fail "interrupted, ruvo-giessen.exe ended with $status: $(cat "$work/console.out")"
left_as_it_should_be "$folder"
grep -qx unfertig "$folder/satzdaten.txt" || fail "the interrupted cast's metrics say it finished"
cast "$folder" resumed "${long_cast[@]}"
[ "$status" -eq 0 ] || fail "the cast after Ctrl+C ended with $status: $(cat "$work/resumed.err")"
finished "$folder"
pass "Ctrl+C ends a cast with status 58, leaving whole pictures and no lock; the same cast finishes it"

# A second cast while one casts, and then the first ended from outside, as Windows' task
# manager ends a program.
folder="$work/beendet"
(cd "$work" && wine "$giessen" --ordner "$(windows_path "$folder")" "${long_cast[@]}") \
    >"$work/first.out" 2>"$work/first.err" &
first=$!
pids+=("$first")
wait_until 60 test -e "$folder/acap.gif" || fail "the first cast wrote no picture: $(cat "$work/first.err")"
cast "$folder" second "${long_cast[@]}"
if [ "$status" -ne 4 ] || ! grep -q 'gießt gerade ein anderer Lauf' "$work/second.err"; then
    fail "a second cast into the folder: $status, $(cat "$work/second.err")"
fi
wine taskkill /F /IM "${giessen##*/}" >"$work/taskkill.out" 2>&1 ||
    fail "taskkill could not end the first cast: $(cat "$work/taskkill.out")"
wait "$first" 2>/dev/null || true
[ ! -e "$folder/.ruvo-sperre" ] || fail "the ended cast left its lock behind"
cast "$folder" after "${long_cast[@]}"
[ "$status" -eq 0 ] || fail "the cast after taskkill ended with $status: $(cat "$work/after.err")"
finished "$folder"
pass "a second cast is refused with status 4; one ended by taskkill /F leaves no lock, and the same cast finishes it"
