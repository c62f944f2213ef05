#!/usr/bin/env bash
# Whole runs of ruvo-setzen, each against a baseline measured in the same run:
#   batch      many lines through ruvo-setzen  vs  cat moving its output bytes
#   per line   the same characters as many short lines  vs  as one long line
#   memory     peak memory for one long line  vs  the size of its HTML line
# Usage: bench/bench_cli.sh [path to ruvo-setzen]   (default: build/cli/ruvo-setzen)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-"$top/build/cli/ruvo-setzen"}
[ -x "$program" ] || { echo "ruvo-setzen is not built: $program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ordner=http://www.ruvo.example/sig/fr-sw20
sample='Guten Tag, Ärger über Öl! 0123456789 ABC xyz ß?'
lines=200000
rounds=3

awk -v n="$lines" -v s="$sample" 'BEGIN { for (i = 0; i < n; i++) print s }' > "$work/lines.txt"
tr -d '\n' < "$work/lines.txt" > "$work/one-line.txt"

# Best of a few rounds: "seconds peak-kilobytes".
measure() {
    local best=""
    for _ in $(seq "$rounds"); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@"
        local now
        now=$(cat "$work/time")
        if [ -z "$best" ] || awk -v a="${now%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best=$now
        fi
    done
    echo "$best"
}
seconds() { echo "${1%% *}"; }
kilobytes() { echo "${1##* }"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

# Both sides write to /dev/null, so that the disk does not blur the comparison.
"$program" --ordner "$ordner" < "$work/lines.txt" > "$work/out.html"
batch=$(measure sh -c '"$0" --ordner "$1" < "$2" > /dev/null' "$program" "$ordner" "$work/lines.txt")
copy=$(measure sh -c 'cat "$0" > /dev/null' "$work/out.html")
long=$(measure sh -c '"$0" --ordner "$1" < "$2" > /dev/null' "$program" "$ordner" "$work/one-line.txt")
quiet=$(measure "$program" --version)

out_bytes=$(stat -c %s "$work/out.html")
line_kilobytes=$(( out_bytes / 1024 ))

printf '%-44s %10s %10s %8s\n' "run" "seconds" "peak KiB" "ratio"
printf '%-44s %10s %10s %8s\n' "batch: $lines lines, $((out_bytes / 1000000)) MB of HTML" \
    "$(seconds "$batch")" "$(kilobytes "$batch")" "$(ratio "$(seconds "$batch")" "$(seconds "$copy")")"
printf '%-44s %10s %10s %8s\n' "  baseline: cat of the same bytes" "$(seconds "$copy")" "$(kilobytes "$copy")" ""
printf '%-44s %10s %10s %8s\n' "per line: many lines / one long line" "" "" \
    "$(ratio "$(seconds "$batch")" "$(seconds "$long")")"
printf '%-44s %10s %10s %8s\n' "memory: one long line, peak / its HTML" "$(seconds "$long")" \
    "$(kilobytes "$long")" "$(ratio "$(kilobytes "$long")" "$line_kilobytes")"
printf '%-44s %10s %10s %8s\n' "memory: batch peak / a run that sets nothing" "" "" \
    "$(ratio "$(kilobytes "$batch")" "$(kilobytes "$quiet")")"
