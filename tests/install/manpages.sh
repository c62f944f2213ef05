#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Reads the three manual pages as man shows them: the tools' exit statuses in a section of
# their own, their examples line for line as in --help, SIEHE AUCH naming the other pages,
# one footer and one date format in all of them, and no option or command name broken
# across lines at any width.
#
# Usage: manpages.sh MANPAGE-FOLDER RUVO-SETZEN RUVO-GIESSEN
set -euo pipefail

folder=$1
declare -A tools=([ruvo-setzen]=$2 [ruvo-giessen]=$3)
pages=(ruvo ruvo-setzen ruvo-giessen)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

# show PAGE [WIDTH]: the page as man shows it.
show() {
    LC_ALL=C.UTF-8 MANWIDTH=${2:-80} man -l "$folder/$1.1.gz" 2>/dev/null
}

# section PAGE HEADING: the lines of one section, without the heading.
section() {
    show "$1" | awk -v heading="$2" '/^[^ ]/ { inside = ($0 == heading); next } inside'
}

for page in ruvo-setzen ruvo-giessen; do
    help=$("${tools[$page]}" --help)
    text=$(show "$page")
    grep -qx 'RÜCKGABEWERT' <<<"$text" ||
        fail "$page.1 has no section RÜCKGABEWERT, only: $(grep -E '^ {0,3}[^ ]' <<<"$text" | tr '\n' '|')"
    ! grep -q 'Rückgabewerte' <<<"$text" || fail "$page.1 still has the help's heading of the exit statuses"
    for status in $(awk '/^[^ ]/ { inside = /^Rückgabewerte:/; next } inside && /^  [0-9]+  / { print $1 }' <<<"$help"); do
        section "$page" RÜCKGABEWERT | grep -qE "^ +$status  " ||
            fail "$page.1 lacks the exit status $status: $(section "$page" RÜCKGABEWERT)"
    done

    # The examples, blank lines and man's indent taken off, are the help's.
    expected=$(awk '/^[^ ]/ { inside = /^Beispiele:/; next } inside && /[^ ]/ { sub(/^  /, ""); print }' <<<"$help")
    got=$(section "$page" BEISPIELE | grep -v '^ *$' |
        awk '{ lines[NR] = $0; match($0, /^ */); if (NR == 1 || RLENGTH < indent) indent = RLENGTH }
            END { for (i = 1; i <= NR; i++) print substr(lines[i], indent + 1) }')
    [ "$got" = "$expected" ] || fail "$page.1's examples are not the help's:
$got
--- expected:
$expected"
    # The copyright once: the page's own, not again from --version's lines.
    copyrights=$(section "$page" COPYRIGHT | grep -c 'Ruvo Schriftwerkstatt' || true)
    [ "$copyrights" -eq 1 ] || fail "$page.1 names its copyright $copyrights times: $(section "$page" COPYRIGHT)"
    # One block: no blank line between the first example and the last.
    section "$page" BEISPIELE | sed -e '/[^ ]/,$!d' | tac | sed -e '/[^ ]/,$!d' | grep -qx ' *' &&
        fail "$page.1's examples are broken into paragraphs: $(section "$page" BEISPIELE)"
done
pass "the tools' pages have RÜCKGABEWERT, and their examples in one block, as in --help"

footers=()
for page in "${pages[@]}"; do
    see_also=$(section "$page" "SIEHE AUCH")
    for other in "${pages[@]}"; do
        if [ "$other" = "$page" ]; then
            ! grep -qF "$other(1)" <<<"$see_also" || fail "SIEHE AUCH of $page.1 names the page itself: $see_also"
        else
            grep -qF "$other(1)" <<<"$see_also" || fail "SIEHE AUCH of $page.1 lacks $other(1): $see_also"
        fi
    done
    footer=$(show "$page" | tail -n 1 | sed -E "s/ +[^ ]+\(1\)\$//; s/   +/|/g")
    [[ $footer =~ ^[^|]+\|[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] ||
        fail "the footer of $page.1 is not text and date YYYY-MM-DD: $(show "$page" | tail -n 1)"
    footers+=("$footer")
done
pass "SIEHE AUCH names the other pages only"
[ "$(printf '%s\n' "${footers[@]}" | sort -u | wc -l)" -eq 1 ] ||
    fail "the pages' footers differ: $(printf '[%s] ' "${footers[@]}")"
pass "one footer and one date in all pages: ${footers[0]}"

# A line that ends inside an option's or a command's name, at any width.
for page in "${pages[@]}"; do
    for width in $(seq 50 3 110); do
        broken=$(show "$page" "$width" | grep -E '(^|[ („])(-|ruvo)[^ ]*[-‐]$' || true)
        [ -z "$broken" ] || fail "$page.1 at $width columns breaks a name across lines: $broken"
    done
done
pass "no option or command name is broken across lines, at 50 to 110 columns"
