#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Whole runs of ruvo-giessen, each against a baseline measured in the same run:
#   default set   casting every castable character of DejaVu Sans at 48 pixels  vs
#                 ImageMagick's convert, called once per character with label:, as
#                 whole runs and per picture (less a run that casts nothing); and with
#                 EARLIER=path/to/ruvo-giessen, vs that build's cast (one from before the
#                 metrics file, say)
#   metrics       the kerning of every pair, shaped in one process  vs  drawing and
#                 encoding the pictures
#   densities     a cast with --dichten 1,2  vs  a 1x cast, and vs the sum of a 1x cast
#                 and a 1x cast at twice the size
#   offsets       a cast with --versatz  vs  one without, at 1x and with --dichten 1,2
#   PNG           a cast with --png  vs  the same cast as GIF, in time and in bytes, at
#                 1x and with --dichten 1,2,3 --versatz
#   per picture   the time per picture at 16, 32, 64 and 128 pixels  vs  the GIF
#                 encoding alone (bench_gifencode), and how it grows with the area
# Usage: bench/bench_giessen.sh [build folder]   (default: build)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$top/build"}
program="$build/giessen/ruvo-giessen"
stages="$build/bench/bench_gifencode"
for needed in "$program" "$stages"; do
    [ -x "$needed" ] || { echo "not built: $needed" >&2; exit 1; }
done

# ImageMagick itself, not a wrapper of the same name earlier in PATH.
convert=${CONVERT:-/usr/bin/convert}
if ! head -c 4 "$(readlink -f "$convert")" | grep -q ELF ||
    ! "$convert" -version | head -1 | grep -q ImageMagick; then
    echo "no ImageMagick convert at $convert (set CONVERT)" >&2
    exit 1
fi

family="DejaVu Sans"
font_file=$(fc-match -f '%{file}' "$family")
size=48
rounds=${ROUNDS:-5}
convert_rounds=${CONVERT_ROUNDS:-1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The castable characters, one a line: code page 1252 without the controls, the five
# undefined bytes (iconv refuses them) and "#", "\" and "/".
for byte in $(seq 32 255); do
    [ "$byte" -eq 127 ] && continue
    character=$(printf "\\x$(printf %02x "$byte")" | iconv -f CP1252 -t UTF-8 2>/dev/null) || continue
    case "$character" in '#' | '\' | '/') continue ;; esac
    printf '%s\n' "$character"
done > "$work/characters.txt"
pictures=$(wc -l < "$work/characters.txt")

now() { date +%s%N; }
# Best of $1 rounds of the rest of the line, in seconds; a fresh target folder each time.
best_of() {
    local rounds=$1 best=""
    shift
    for _ in $(seq "$rounds"); do
        rm -rf "$work/out"
        mkdir -p "$work/out"
        local start end
        start=$(now)
        "$@" > /dev/null 2>&1
        end=$(now)
        local took=$(( end - start ))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

giessen_run() { "$program" --schrift "$family" --ordner "$work/out/zeichen" "$@"; }

# label: reads "%" escapes and a leading "@" as a file name; both are escaped.
convert_loop() {
    local i=0
    while IFS= read -r character; do
        local text=${character//\\/\\\\}
        text=${text//%/%%}
        [ "${text:0:1}" = "@" ] && text="\\$text"
        "$convert" -background none -fill black -font "$font_file" -density 72 \
            -pointsize "$1" "label:$text" "$work/out/$i.gif"
        i=$((i + 1))
    done < "$work/characters.txt"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "n/a" }'; }

echo "default set: $pictures pictures of $family at $size pixels"
caster=$(best_of "$rounds" giessen_run --groesse "$size")
loop=$(best_of "$convert_rounds" convert_loop "$size")
printf '  %-44s %9s s\n' "ruvo-giessen, one run" "$caster"
printf '  %-44s %9s s\n' "baseline: convert label:, once per character" "$loop"
nothing=$(best_of "$rounds" giessen_run --groesse "$size" --zeichen "")
printf '  %-44s %9s\n' "convert loop / ruvo-giessen" "$(ratio "$loop" "$caster")"
printf '  %-44s %9s\n' "the same per picture (less an empty cast)" \
    "$(awk -v l="$loop" -v c="$caster" -v e="$nothing" 'BEGIN { printf "%.0f", l / (c - e) }')"
if [ -n "${EARLIER:-}" ]; then
    earlier=$(best_of "$rounds" "$EARLIER" --schrift "$family" --ordner "$work/out/zeichen" \
        --groesse "$size")
    printf '  %-44s %9s s\n' "earlier build ($EARLIER)" "$earlier"
    printf '  %-44s %9s\n' "ruvo-giessen / earlier build" \
        "$(awk -v a="$caster" -v b="$earlier" 'BEGIN { printf "%.2f", a / b }')"
fi

echo
echo "densities: the default set at $size pixels"
single=$(best_of "$rounds" giessen_run --groesse "$size")
double=$(best_of "$rounds" giessen_run --groesse "$((size * 2))")
both=$(best_of "$rounds" giessen_run --groesse "$size" --dichten 1,2)
printf '  %-44s %9s s\n' "1x cast" "$single"
printf '  %-44s %9s s\n' "1x cast at $((size * 2)) pixels" "$double"
printf '  %-44s %9s s\n' "--dichten 1,2" "$both"
printf '  %-44s %9s\n' "--dichten 1,2 / 1x cast" "$(ratio "$both" "$single")"
printf '  %-44s %9s\n' "--dichten 1,2 / (1x + 1x at twice the size)" \
    "$(awk -v a="$both" -v b="$single" -v c="$double" 'BEGIN { printf "%.2f", a / (b + c) }')"

echo
echo "offsets: the default set at $size pixels, each picture also at three offsets"
offsets=$(best_of "$rounds" giessen_run --groesse "$size" --versatz)
offsets_both=$(best_of "$rounds" giessen_run --groesse "$size" --dichten 1,2 --versatz)
printf '  %-44s %9s s\n' "--versatz" "$offsets"
printf '  %-44s %9s\n' "--versatz / 1x cast" "$(ratio "$offsets" "$single")"
printf '  %-44s %9s s\n' "--dichten 1,2 --versatz" "$offsets_both"
printf '  %-44s %9s\n' "--dichten 1,2 --versatz / --dichten 1,2" "$(ratio "$offsets_both" "$both")"

echo
echo "PNG: the default set at $size pixels, as PNG with an alpha channel against GIF"
folder_bytes() { du -sb --apparent-size "$work/out/zeichen" | cut -f1; }
for options in "" "--dichten 1,2,3 --versatz"; do
    # shellcheck disable=SC2086 # the options are words of their own
    gif_time=$(best_of "$rounds" giessen_run --groesse "$size" $options)
    gif_bytes=$(folder_bytes)
    # shellcheck disable=SC2086
    png_time=$(best_of "$rounds" giessen_run --groesse "$size" $options --png)
    png_bytes=$(folder_bytes)
    label=${options:-1x}
    printf '  %-44s %9s s %10s bytes\n' "GIF, $label" "$gif_time" "$gif_bytes"
    printf '  %-44s %9s s %10s bytes\n' "--png, $label" "$png_time" "$png_bytes"
    printf '  %-44s %9s %12s\n' "--png / GIF: time, bytes" "$(ratio "$png_time" "$gif_time")" \
        "$(awk -v a="$png_bytes" -v b="$gif_bytes" 'BEGIN { printf "%.2f", a / b }')"
done

echo
echo "time per picture by size (whole runs less a run that casts nothing)"
"$stages" "$family" 16 32 64 128 2>/dev/null > "$work/stages.txt"
printf '  %5s %12s %12s %12s %16s\n' size "ms/picture" "encode ms" "rest ms" "rest per 2x area"
previous=""
for pixels in 16 32 64 128; do
    full=$(best_of "$rounds" giessen_run --groesse "$pixels")
    empty=$(best_of "$rounds" giessen_run --groesse "$pixels" --zeichen "")
    encode=$(awk -v s="$pixels" '$1 == s { printf "%.4f", $4 / 1000 }' "$work/stages.txt")
    per=$(awk -v f="$full" -v e="$empty" -v n="$pictures" 'BEGIN { printf "%.4f", (f - e) * 1000 / n }')
    rest=$(awk -v p="$per" -v e="$encode" 'BEGIN { printf "%.4f", p - e }')
    # Doubling the size is two doublings of the area.
    growth=$( [ -n "$previous" ] && awk -v r="$rest" -v q="$previous" \
        'BEGIN { if (q > 0 && r > 0) printf "%.2f", sqrt(r / q); else print "n/a" }' || echo "")
    printf '  %5s %12s %12s %12s %16s\n' "$pixels" "$per" "$encode" "$rest" "$growth"
    previous=$rest
done
echo
echo "stages in one process (bench_gifencode):"
sed 's/^/  /' "$work/stages.txt"
echo
echo "metrics: the kerning of every pair against drawing and encoding, per picture"
awk '$1 ~ /^[0-9]+$/ { printf "  %5s pixels: (draw + encode + kern) / (draw + encode) %6.2f\n", $1, ($3 + $4 + $6) / ($3 + $4) }' "$work/stages.txt"
