#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The peak memory of one long line through ruvo-setzen with --alt, --satz and both,
# each against the plain line of the same run: lines of 1, 20 and 200 million
# characters (LENGTHS, in millions), from standard input, to /dev/null. A line is
# written as it is made, so each option needs little more than the line itself (and its
# text alternative, as long again); the ratio says how far an option is from the plain
# line, and peak/line how far any of them is from the line's own size.
# Usage: bench/bench_linememory.sh [path to ruvo-setzen]   (default: build/cli/ruvo-setzen;
#        ruvo-giessen beside it, in ../giessen/, or GIESSEN)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-"$top/build/cli/ruvo-setzen"}
[ -x "$program" ] || { echo "ruvo-setzen is not built: $program" >&2; exit 1; }
giessen=${GIESSEN:-"$(dirname "$program")/../giessen/ruvo-giessen"}
[ -x "$giessen" ] || { echo "ruvo-giessen is not built: $giessen" >&2; exit 1; }
lengths=${LENGTHS:-"1 20 200"}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$giessen" --schrift "DejaVu Sans" --ordner "$work/zeichen" --zeichen "Jagd Tyf" 2> /dev/null

# Peak memory in KiB of one run.
peak() { /usr/bin/time -f '%M' -o "$work/peak" "$@" > /dev/null; tail -n 1 "$work/peak"; }

printf '%-22s %14s %14s %8s %10s\n' "line, option" "peak KiB" "plain KiB" "ratio" "peak/line"
for millions in $lengths; do
    characters=$((millions * 1000000))
    # "Jagd Tyff " again and again: kerned pairs, capitals, blanks.
    python3 -c 'import sys
n = int(sys.argv[1])
with open(sys.argv[2], "w") as out:
    block = "Jagd Tyff " * 100000
    for _ in range(n // len(block)):
        out.write(block)
    out.write(block[: n % len(block)] + "\n")' "$characters" "$work/line.txt"
    line_kb=$(((characters + 1023) / 1024))
    plain=$(peak sh -c '"$0" --ordner "$1" < "$2"' "$program" "$work/zeichen" "$work/line.txt")
    for option in "" --alt --satz "--alt --satz"; do
        # shellcheck disable=SC2086 # the options are words of their own
        kb=$(peak sh -c '"$0" '"$option"' --ordner "$1" < "$2"' "$program" "$work/zeichen" \
            "$work/line.txt")
        printf '%-22s %14s %14s %8s %10s\n' "${millions}M ${option:-plain}" "$kb" "$plain" \
            "$(awk -v a="$kb" -v b="$plain" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v a="$kb" -v b="$line_kb" 'BEGIN { printf "%.2f", a / b }')"
    done
    rm -f "$work/line.txt"
done
