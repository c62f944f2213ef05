#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Copies the sources of a git checkout, as they are in its working tree, into a new
# folder: the files git knows (staged or committed; a deleted one is left out), and nothing
# a build or a run left in the tree. Outside a git checkout, the whole tree.
#
# Usage: copysources.sh SOURCE-DIR DESTINATION
set -euo pipefail

source=$1
destination=$2
mkdir -p "$destination"
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    cp -a "$source/." "$destination"
    exit 0
fi
(cd "$source" && git ls-files -z --cached |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$destination"
