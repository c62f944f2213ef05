#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Sources the tools' bash completion as bash-completion does and completes a few command
# lines of the real tools: options read from their --help, folders for a folder, and font
# families for a font; and the help layout of Qt's parser through a stand-in.
#
# Usage: completion.sh COMPLETION-FILE RUVO-SETZEN RUVO-GIESSEN
set -euo pipefail

completion=$1
setzen=$2
giessen=$3
source /usr/share/bash-completion/bash_completion
source "$completion"
# compopt works only while readline completes; here the options it sets do not matter.
compopt() { :; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

# complete_line WORD...: completes the last word of the command line WORD...; the
# candidates are left in COMPREPLY.
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _ruvo_tool "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" || true
}

# expect DESCRIPTION EXPECTED...: the candidates, sorted, are exactly EXPECTED.
expect() {
    local description=$1
    shift
    local got expected
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    expected=$(printf '%s\n' "$@" | sort)
    [ "$got" = "$expected" ] || fail "$description: got [${got//$'\n'/ }], expected [${expected//$'\n'/ }]"
    pass "$description"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/zeichen" "$work/zeilen"
touch "$work/zeilen.txt" "$work/Schrift.ttf"
cd "$work"

complete_line "$setzen" --
expect "every option of the help" --ordner --link --cp1252 --pruefen --seite --seitenfarbe --alt --kodieren \
    --satz --satzdaten --woerter --einpassen --zeitlimit --help --version --
complete_line "$setzen" --o
expect "an option from its start" --ordner
complete_line "$setzen" -h
expect "the short option" -h
complete_line "$setzen" --ordner ze
expect "a folder for --ordner, not a file" zeichen zeilen
complete_line "$setzen" --link ''
expect "nothing for a link"
complete_line "$setzen" -- --
expect "only texts after --"
complete_line "$setzen" Tag --c
expect "options after a text" --cp1252

complete_line "$giessen" --
expect "every option of ruvo-giessen's help" --schrift --stil --ordner --zip --groesse --farbe --hintergrund \
    --seitenfarbe --zeichen --dichten --versatz --png --ueberschreiben --help --version --
# The help's example continues on a line that starts with --ordner: still a folder.
complete_line "$giessen" --ordner ze
expect "a folder for ruvo-giessen's --ordner" zeichen zeilen
# Read to its end: a reader that stopped at the first match would end fc-list by SIGPIPE,
# which pipefail takes for a failure once the machine lists many families.
family=$(fc-list : family | tr ',' '\n' | awk '!found && /^DejaVu Sans/ { print; found = 1 }')
[ -n "$family" ] || fail "fontconfig knows no DejaVu Sans face"
complete_line "$giessen" --schrift 'DejaVu\ S'
# Read to the end too, so that printf is never cut off by SIGPIPE.
printf '%s\n' "${COMPREPLY[@]}" | awk -v want="$family" '$0 == want { found = 1 } END { exit !found }' ||
    fail "the families for --schrift lack \"$family\": ${COMPREPLY[*]}"
pass "a font family with blanks for --schrift"
complete_line "$giessen" --schrift Sch
expect "a font file for --schrift" Schrift.ttf
complete_line "$giessen" --schrift 'DejaVu\ Sans' --stil B
expect "the styles of the family for --stil" Book Bold "Bold Oblique"
dejavu=$(fc-match -f '%{file}' 'DejaVu Sans')
complete_line "$giessen" --ordner zeichen "--schrift=$dejavu" --stil ''
expect "the styles of a font file for --stil" Book
complete_line "$giessen" --hintergrund t
expect "transparent as a background" transparent

# A stand-in in the layout of Qt's own help, "--ordner <ZIEL>".
cat >"$work/qt-layout" <<'STANDIN'
#!/bin/sh
cat <<'HELP'
Aufruf: giessen [Optionen]

Optionen:
  -h, --help                       Zeigt diese Hilfe.
  --schrift <SCHRIFT>              Schrift, eine Familie oder eine Datei
  --ordner <ZIEL>                  Zeichenordner

Beispiele:
  giessen --schrift Serif \
          --ordner serif
HELP
STANDIN
chmod +x "$work/qt-layout"
complete_line "$work/qt-layout" --sch
expect "the options of Qt's help layout" --schrift
complete_line "$work/qt-layout" --ordner ze
expect "a folder for Qt's layout of --ordner" zeichen zeilen
