#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The page of --seite --alt in an HTML checker: no picture lacks a text alternative, and
# the checker finds no error. The same page without --alt shows that the checker tells:
# there it names every picture. A link with the characters that break an unquoted href,
# written by --kodieren, leaves the checker nothing to say; as it stands, it does not.
#
#     tidy.sh RUVO_SETZEN
set -euo pipefail

setzen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

texts=("Grüße aus Köln" 'Tag & "Nacht" <3>' "   " "")
pictures=0
for text in "${texts[@]}"; do
    pictures=$((pictures + ${#text}))
done

# tidy's status is 1 for warnings (the pictures' names are not escaped, on purpose) and
# 2 for errors.
check() {
    local page=$1
    shift
    local status=0
    tidy -q -e "$@" "$page" > "$page.report" 2>&1 || status=$?
    if [ "$status" -ge 2 ]; then
        echo "FAIL: tidy finds errors in $(basename "$page"):"
        cat "$page.report"
        exit 1
    fi
}

failed=0
for encoding in utf8 cp1252; do
    options=(--ordner zeichen --link index.html)
    tidy_options=(-utf8)
    if [ "$encoding" = cp1252 ]; then
        options+=(--cp1252)
        tidy_options=(-win1252)
    fi

    page="$work/alt-$encoding.html"
    "$setzen" --seite --alt "${options[@]}" -- "${texts[@]}" > "$page"
    check "$page" "${tidy_options[@]}"
    if grep -i 'alt' "$page.report"; then
        echo "FAIL: the $encoding page with --alt has pictures without a text alternative"
        failed=1
    fi

    page="$work/ohne-$encoding.html"
    "$setzen" --seite "${options[@]}" -- "${texts[@]}" > "$page"
    check "$page" "${tidy_options[@]}"
    lacking=$(grep -c 'lacks "alt" attribute' "$page.report" || true)
    if [ "$lacking" -ne "$pictures" ]; then
        echo "FAIL: the $encoding page without --alt: tidy names $lacking pictures without alt, not $pictures"
        failed=1
    fi
done

link="meine seite.html?a=1&b=\"x\"<y>'z'\`q\`$(printf '\t')t"
page="$work/link-kodiert.html"
"$setzen" --seite --alt --kodieren --ordner zeichen --link "$link" "Hallo Welt" > "$page"
status=0
tidy -q -e -utf8 "$page" > "$page.report" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: tidy has this to say of the --kodieren page with the link $link:"
    cat "$page.report"
    failed=1
fi
page="$work/link.html"
"$setzen" --seite --alt --ordner zeichen --link "$link" "Hallo Welt" > "$page" 2>/dev/null
status=0
tidy -q -e -utf8 "$page" > "$page.report" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL: tidy has nothing to say of the page with the link $link as it stands"
    failed=1
fi
exit "$failed"
