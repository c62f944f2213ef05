#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives every file of the repository that has no REUSE header yet its copyright and licence
# lines, in the comment style of its kind, so that `reuse lint` passes. Files that cannot
# carry a header (pictures, the fuzzer's seeds, the Debian files) are covered by
# .reuse/dep5 instead. Run it from anywhere; it changes the working tree only.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

annotate() {
    reuse annotate --copyright="Ruvo Schriftwerkstatt" --year=2026 --template=compact "$@"
}

# The kinds reuse does not know by name, and the metainfo, whose data is CC0 as
# software centres want it; every other file gets the program's licence.
hash=() slashes=() xml=() metainfo=() rest=()
while IFS= read -r file; do
    grep -q 'SPDX-License-Identifier:' "$file" && continue
    case $file in
        LICENSES/* | .reuse/* | resources/debian/* | tests/fuzz/corpus/* | \
            resources/icons/* | resources/screenshots/* | \
            resources/*.bmp | resources/*.jpg | resources/*.ico | resources/*.png | resources/*.svg)
            ;;
        resources/desktop/*.metainfo.xml.in) metainfo+=("$file") ;;
        *.ui | *.xml.in) xml+=("$file") ;;
        *.rc.in | *.h.in) slashes+=("$file") ;;
        .clang-format | .gitignore | .ci/* | *.supp | *.txt | *.desktop.in | *.bash) hash+=("$file") ;;
        *) rest+=("$file") ;;
    esac
done < <(git ls-files)

[ ${#hash[@]} -eq 0 ] || annotate --license=GPL-3.0-or-later --style=python "${hash[@]}"
[ ${#slashes[@]} -eq 0 ] || annotate --license=GPL-3.0-or-later --style=c --single-line "${slashes[@]}"
[ ${#xml[@]} -eq 0 ] || annotate --license=GPL-3.0-or-later --style=html "${xml[@]}"
[ ${#metainfo[@]} -eq 0 ] || annotate --license=CC0-1.0 --style=html "${metainfo[@]}"
[ ${#rest[@]} -eq 0 ] || annotate --license=GPL-3.0-or-later "${rest[@]}"
