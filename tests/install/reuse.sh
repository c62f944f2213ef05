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
bash "$(dirname "${BASH_SOURCE[0]}")/../support/copysources.sh" "$source" "$work/tree"
# The copy is no checkout: reuse says so, and reads all of it.
reuse --root "$work/tree" lint 2> >(grep -v 'could not find supported VCS' >&2)
