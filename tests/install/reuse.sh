#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Has the REUSE checker read the sources, and only them: the files git knows, copied into
# a folder of their own, so that no build folder, whatever its name and wherever it is,
# and nothing a run left in the tree counts. Outside a git checkout (an unpacked release)
# the tree is the sources.
#
# Usage: reuse.sh SOURCE-DIR
set -euo pipefail

source=$1
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    exec reuse --root "$source" lint
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Files staged or committed, as they are in the working tree; a deleted one is left out.
mkdir "$work/tree"
(cd "$source" && git ls-files -z --cached |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$work/tree"
exec reuse --root "$work/tree" lint
