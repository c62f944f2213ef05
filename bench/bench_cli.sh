#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Whole runs of ruvo-setzen, each against a baseline measured in the same run:
#   batch        200,000 mixed lines through ruvo-setzen  vs  cat moving its output bytes, to
#                /dev/null and to a file; beside them the floor, plain writes of the same
#                bytes from memory; and a short Python script of the rule (its output is
#                checked to be byte for byte the same first)
#   per line     the same characters as many short lines  vs  as one long line
#   --kodieren   the batch with the pictures' addresses percent-encoded  vs  the batch
#   memory       peak memory for one line of 100 MB with a folder  vs  for a short line
#   --pruefen    the check of a folder of 100,000 pictures  vs  ls -f of the same folder
#   --satz       the batch set as type (metrics of a folder cast by ruvo-giessen with
#                --dichten 1,2)  vs  the same batch without it, to /dev/null and to a file,
#                with the floor of writing its bytes; and --satz --alt  vs  --alt; and
#                the same from a folder cast with --versatz too (every picture at a whole
#                pixel, from the offset folders)
# Times are wall-clock, the best of ROUNDS (default 5) rounds in which the commands take turns.
# Usage: bench/bench_cli.sh [path to ruvo-setzen]   (default: build/cli/ruvo-setzen;
#        ruvo-giessen beside it, in ../giessen/, or GIESSEN)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-"$top/build/cli/ruvo-setzen"}
[ -x "$program" ] || { echo "ruvo-setzen is not built: $program" >&2; exit 1; }
rounds=${ROUNDS:-5}
giessen=${GIESSEN:-"$(dirname "$program")/../giessen/ruvo-giessen"}
[ -x "$giessen" ] || { echo "ruvo-giessen is not built: $giessen" >&2; exit 1; }

work=$(mktemp -d)
# The copies that the floor writes from live in memory, so that no disk read blurs it.
shm=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$shm"' EXIT

ordner=http://www.ruvo.example/sig/fr-sw20
lines=200000

# Mixed German lines of varied length: umlauts, sharp s, capitals, quotes, digits, euro.
awk -v n="$lines" 'BEGIN {
    s[0] = "Guten Tag, Ärger über Öl! 0123456789 ABC xyz ß?"
    s[1] = "Die Straße führt über den Fluß nach Köln; „Grüß Gott“, sagt die Wirtin."
    s[2] = "Preis: 12,50 € je Stück – Lieferung frei Haus."
    s[3] = "Öffnungszeiten Mo.–Fr. 9–18 Uhr | Sa. 10–14 Uhr"
    s[4] = "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."
    s[5] = "\"Willkommen\" auf unserer Seite!"
    s[6] = "Neu im Sortiment: Bücher, Zeitschriften & Kalender für 2026 ..."
    s[7] = "Kontakt"
    for (i = 0; i < n; i++) print s[i % 8]
}' > "$work/lines.txt"
tr -d '\n' < "$work/lines.txt" > "$work/one-line.txt"
printf 'Kontakt\n' > "$work/short-line.txt"
# One line of 100 MB.
: > "$work/huge-line.txt"
while [ "$(stat -c %s "$work/huge-line.txt")" -lt 100000000 ]; do
    cat "$work/one-line.txt" >> "$work/huge-line.txt"
done
truncate -s 100000000 "$work/huge-line.txt"
# Cut at a character's start, so the line stays UTF-8.
while [ "$(tail -c 1 "$work/huge-line.txt" | od -An -tu1 | tr -d ' ')" -ge 128 ]; do
    truncate -s -1 "$work/huge-line.txt"
done

"$program" --ordner "$ordner" < "$work/lines.txt" > "$work/out.html"
cp "$work/out.html" "$shm/out.html"
cc -O2 -o "$work/plainwrite" "$top/bench/plainwrite.c"

PYTHONIOENCODING=utf-8 python3 "$top/bench/setzen_rule.py" "$ordner" < "$work/lines.txt" > "$work/python.html"
cmp -s "$work/out.html" "$work/python.html" ||
    { echo "the Python script's lines differ from ruvo-setzen's" >&2; exit 1; }

# time_run NAME COMMAND...: appends the wall-clock seconds of one run to $work/NAME.
time_run() {
    local name=$1
    shift
    local start=$EPOCHREALTIME
    "$@"
    local end=$EPOCHREALTIME
    echo "$(( ${end/./} - ${start/./} ))" | awk '{ printf "%.4f\n", $1 / 1e6 }' >> "$work/$name"
}
best() { sort -n "$work/$1" | head -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

to_null() { "$program" --ordner "$ordner" < "$work/lines.txt" > /dev/null; }
cat_null() { cat "$work/out.html" > /dev/null; }
to_file() { "$program" --ordner "$ordner" < "$work/lines.txt" > "$work/written.html"; }
cat_file() { cat "$work/out.html" > "$work/written.html"; }
long_null() { "$program" --ordner "$ordner" < "$work/one-line.txt" > /dev/null; }
encoded_null() { "$program" --kodieren --ordner "$ordner" < "$work/lines.txt" > /dev/null; }
floor_null() { "$work/plainwrite" "$shm/out.html" > /dev/null 2>>"$work/floor-null"; }
floor_file() { "$work/plainwrite" "$shm/out.html" > "$work/written.html" 2>>"$work/floor-file"; }

# The metrics of every character, at 1x and 2x, for --satz.
"$giessen" --schrift "DejaVu Sans" --groesse 20 --ordner "$work/satzordner" --dichten 1,2 2>/dev/null
satz_null() { "$program" --ordner "$ordner" --satz --satzdaten "$work/satzordner" "$@" < "$work/lines.txt" > /dev/null; }
satz_file() { "$program" --ordner "$ordner" --satz --satzdaten "$work/satzordner" < "$work/lines.txt" > "$work/written.html"; }
alt_null() { "$program" --ordner "$ordner" --alt < "$work/lines.txt" > /dev/null; }
# Its bytes are held in memory by the floor's program itself, so they may stay on disk.
floor_satz_file() { "$work/plainwrite" "$work/satz.html" > "$work/written.html" 2>>"$work/floor-satz-file"; }
"$program" --ordner "$ordner" --satz --satzdaten "$work/satzordner" < "$work/lines.txt" > "$work/satz.html"
"$giessen" --schrift "DejaVu Sans" --groesse 20 --ordner "$work/versatzordner" --dichten 1,2 \
    --versatz 2>/dev/null
versatz_null() { "$program" --ordner "$ordner" --satz --satzdaten "$work/versatzordner" "$@" < "$work/lines.txt" > /dev/null; }
"$program" --ordner "$ordner" --satz --satzdaten "$work/versatzordner" < "$work/lines.txt" > "$work/versatz.html"

for _ in $(seq "$rounds"); do
    time_run satz satz_null
    time_run satzalt satz_null --alt
    time_run alt alt_null
    time_run null to_null
    time_run catnull cat_null
    time_run file to_file
    time_run catfile cat_file
    time_run long long_null
    time_run encoded encoded_null
    time_run satzfile satz_file
    time_run versatz versatz_null
    time_run versatzalt versatz_null --alt
    floor_null
    floor_file
    floor_satz_file
done
rm -f "$work/written.html"
python_rounds=${PYTHON_ROUNDS:-3}
for _ in $(seq "$python_rounds"); do
    time_run python sh -c 'PYTHONIOENCODING=utf-8 python3 "$0" "$1" < "$2" > /dev/null' \
        "$top/bench/setzen_rule.py" "$ordner" "$work/lines.txt"
    time_run null to_null
done

# Peak memory in KiB of one run.
peak() { /usr/bin/time -f '%M' -o "$work/peak" "$@" > /dev/null; tail -n 1 "$work/peak"; }
huge_kb=$(peak sh -c '"$0" --ordner "$1" < "$2"' "$program" "$ordner" "$work/huge-line.txt")
short_kb=$(peak sh -c '"$0" --ordner "$1" < "$2"' "$program" "$ordner" "$work/short-line.txt")
huge_line_kb=$(( $(stat -c %s "$work/huge-line.txt") / 1024 ))

# A folder of 100,000 pictures, with those of the text among them.
mkdir "$work/folder"
(cd "$work/folder" && seq 0 99999 | sed 's/^/bild/; s/$/.gif/' | xargs touch && touch acap.gif b.gif)
for _ in $(seq "$rounds"); do
    time_run check "$program" --pruefen --ordner "$work/folder" Ab
    time_run ls sh -c 'ls -f "$0" > /dev/null' "$work/folder"
done

out_mb=$(( $(stat -c %s "$work/out.html") / 1000000 ))
satz_mb=$(( $(stat -c %s "$work/satz.html") / 1000000 ))
versatz_mb=$(( $(stat -c %s "$work/versatz.html") / 1000000 ))
row() { printf '%-58s %10s %10s %8s\n' "$@"; }
row "run" "seconds" "baseline" "ratio"
row "batch to /dev/null: $lines lines, $out_mb MB of HTML" "$(best null)" "$(best catnull)" \
    "$(ratio "$(best null)" "$(best catnull)")"
row "  floor: plain writes of the bytes from memory / cat" "$(best floor-null)" "$(best catnull)" \
    "$(ratio "$(best floor-null)" "$(best catnull)")"
row "batch to a file  vs  cat to a file" "$(best file)" "$(best catfile)" \
    "$(ratio "$(best file)" "$(best catfile)")"
row "  floor: plain writes of the bytes from memory / cat" "$(best floor-file)" "$(best catfile)" \
    "$(ratio "$(best floor-file)" "$(best catfile)")"
row "Python script of the rule / batch (times faster)" "$(best python)" "$(best null)" \
    "$(ratio "$(best python)" "$(best null)")"
row "per line: many lines / one long line" "$(best null)" "$(best long)" \
    "$(ratio "$(best null)" "$(best long)")"
row "--kodieren: batch to /dev/null / plain batch" "$(best encoded)" "$(best null)" \
    "$(ratio "$(best encoded)" "$(best null)")"
printf '%-58s %10s %10s %8s\n' "memory: 100 MB line, peak KiB / line KiB + 64 MiB" "$huge_kb" \
    "$(( huge_line_kb + 65536 ))" "$(ratio "$huge_kb" "$(( huge_line_kb + 65536 ))")"
printf '%-58s %10s %10s %8s\n' "  peak KiB of a short line; 100 MB line above it" "$short_kb" \
    "$(( huge_kb - short_kb ))" ""
row "--pruefen, 100,000 files  vs  ls -f" "$(best check)" "$(best ls)" \
    "$(ratio "$(best check)" "$(best ls)")"
row "--satz to /dev/null: $satz_mb MB  vs  without: $out_mb MB" "$(best satz)" "$(best null)" \
    "$(ratio "$(best satz)" "$(best null)")"
row "  per MB written: --satz / without" "" "" \
    "$(awk -v a="$(best satz)" -v b="$(best null)" -v m="$satz_mb" -v n="$out_mb" \
        'BEGIN { if (b > 0) printf "%.2f", (a / m) / (b / n); else print "n/a" }')"
row "--satz to a file  vs  without" "$(best satzfile)" "$(best file)" \
    "$(ratio "$(best satzfile)" "$(best file)")"
row "  floor: plain writes of the bytes, --satz / without" "$(best floor-satz-file)" \
    "$(best floor-file)" "$(ratio "$(best floor-satz-file)" "$(best floor-file)")"
row "--satz --alt  vs  --alt" "$(best satzalt)" "$(best alt)" \
    "$(ratio "$(best satzalt)" "$(best alt)")"
row "--satz with offsets to /dev/null: $versatz_mb MB  vs  without" "$(best versatz)" \
    "$(best null)" "$(ratio "$(best versatz)" "$(best null)")"
row "  per MB written: --satz with offsets / without" "" "" \
    "$(awk -v a="$(best versatz)" -v b="$(best null)" -v m="$versatz_mb" -v n="$out_mb" \
        'BEGIN { if (b > 0) printf "%.2f", (a / m) / (b / n); else print "n/a" }')"
row "--satz --alt with offsets  vs  --alt" "$(best versatzalt)" "$(best alt)" \
    "$(ratio "$(best versatzalt)" "$(best alt)")"
