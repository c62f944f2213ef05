#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks or fixes the format of the C and C++ sources with clang-format, by .clang-format. The
# version is pinned to Debian 12's, 14: another version formats some lines otherwise.
#
# Usage: format.sh --check   lists every place that is not formatted, fails if there is one
#        format.sh --fix     formats the sources in place
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly version=14

mode=${1:-}
case $mode in
--check | --fix) ;;
*)
    echo "Usage: $0 --check | --fix" >&2
    exit 2
    ;;
esac

formatter=
for candidate in "clang-format-$version" clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 &&
        "$candidate" --version | grep -qE "version $version\."; then
        formatter=$candidate
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "format.sh needs clang-format $version (Debian package clang-format-$version)." >&2
    exit 2
fi

# The sources git knows, or, outside a checkout, those of the tree without build folders.
cd "$top"
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' file; do
        [ -e "$file" ] && files+=("$file")
    done < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
else
    while IFS= read -r -d '' file; do
        files+=("${file#./}")
    done < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
fi

if [ "$mode" = --fix ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$formatter" --dry-run "${files[@]}" 2>"$log" || true
places=$(grep -c ': warning: code should be clang-formatted' "$log" || true)
if [ "$places" -gt 0 ]; then
    cat "$log" >&2
    echo "$places places in $(grep ': warning: code should be clang-formatted' "$log" | cut -d: -f1 | sort -u | wc -l) of ${#files[@]} files are not formatted; tools/format.sh --fix formats them." >&2
    exit 1
fi
echo "All ${#files[@]} C and C++ files are formatted."
