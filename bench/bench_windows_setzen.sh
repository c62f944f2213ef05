#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# ruvo-setzen.exe under Wine against the Linux build on the same input, whole processes in
# turn: a short line given as an argument, and a line of a million characters from standard
# input. Wall time, the median of RUNS runs of each, and the ratio; the two outputs are
# checked to be the same bytes first. Wine runs in a private prefix, its server kept
# running between the runs (its start is Wine's, not the program's), and stopped at the end.
# Usage: bench/bench_windows_setzen.sh [Windows build dir] [Linux build dir]
#        (defaults: build-windows/ and build/; RUNS, default 15)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows=${1:-"$top/build-windows"}
linux=${2:-"$top/build"}
runs=${RUNS:-15}
exe=$windows/ruvo-setzen.exe
[ -f "$exe" ] || exe=$windows/cli/ruvo-setzen.exe
program=$linux/cli/ruvo-setzen
for built in "$exe" "$program"; do
    [ -f "$built" ] || { echo "not built: $built" >&2; exit 1; }
done
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$top/bench/wholeruns.sh"

python3 -c "
text = 'Grüße aus Köln, Äpfel & Öl! ' * 40000
open('$work/long.txt', 'w', encoding='utf-8').write(text[:1000000] + '\n')"
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot -i >/dev/null 2>&1

short=(--ordner zeichen "Grüße aus Köln")
[ "$("$wine" "$exe" "${short[@]}" | od -c)" = "$("$program" "${short[@]}" | od -c)" ] ||
    { echo "the short line differs" >&2; exit 1; }
cmp -s <("$wine" "$exe" --ordner zeichen <"$work/long.txt") \
    <("$program" --ordner zeichen <"$work/long.txt") ||
    { echo "the long line differs" >&2; exit 1; }

# The long line from standard input, through the same small shell on both sides.
fromInput='exec "$@" --ordner zeichen <"$0"'
run warmup "$wine" "$exe" "${short[@]}"
run warmup "$program" "${short[@]}"
for _ in $(seq "$runs"); do
    run short-wine "$wine" "$exe" "${short[@]}"
    run short-linux "$program" "${short[@]}"
    run long-wine sh -c "$fromInput" "$work/long.txt" "$wine" "$exe"
    run long-linux sh -c "$fromInput" "$work/long.txt" "$program"
done

row() { printf '%-52s %12s %12s %8s\n' "$@"; }
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }
row "wall ms, median of $runs" "under Wine" "Linux" "ratio"
for line in short long; do
    wine_ms=$(column "$line-wine" 1)
    linux_ms=$(column "$line-linux" 1)
    row "  $line line" "$(ms "$wine_ms")" "$(ms "$linux_ms")" "$(ratio "$wine_ms" "$linux_ms")"
done
