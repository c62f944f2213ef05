#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# ruvo-setzen's one-line call, as a script that sets its headings one call at a time makes
# it, against a bare Qt Core program that prints a line (bench_startup_core), whole
# processes in turn: wall time and peak memory, the median of RUNS runs of each, and the
# shared libraries each loads.
# Usage: bench/bench_cli_startup.sh [build dir]    (default: build/; RUNS, default 30)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$top/build"}
runs=${RUNS:-30}
program=$build/cli/ruvo-setzen
bare=$build/bench/bench_startup_core
for built in "$program" "$bare"; do
    [ -x "$built" ] || { echo "not built: $built" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$top/bench/wholeruns.sh"
libraries() { ldd "$1" | wc -l; }

# Once each first, so that both find the library caches warm.
run warmup "$program" --ordner zeichen Kontakt
run warmup "$bare"
for _ in $(seq "$runs"); do
    run setzen "$program" --ordner zeichen Kontakt
    run bare "$bare"
done

row() { printf '%-46s %12s %12s %8s\n' "$@"; }
row "ruvo-setzen --ordner zeichen Kontakt" "ruvo-setzen" "Qt Core" "ratio"
row "  wall ms, median of $runs" "$(awk -v u="$(column setzen 1)" 'BEGIN { printf "%.1f", u / 1000 }')" \
    "$(awk -v u="$(column bare 1)" 'BEGIN { printf "%.1f", u / 1000 }')" \
    "$(ratio "$(column setzen 1)" "$(column bare 1)")"
row "  peak KiB, median of $runs" "$(column setzen 2)" "$(column bare 2)" \
    "$(ratio "$(column setzen 2)" "$(column bare 2)")"
row "  shared libraries (ldd)" "$(libraries "$program")" "$(libraries "$bare")" \
    "$(ratio "$(libraries "$program")" "$(libraries "$bare")")"
