#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a folder of its own and composes a software catalogue from it, as
# a distribution does for its software centre: the entry must come out with no error or
# warning, with the icon at the sizes software centres show, and with the screenshot.
#
# Usage: compose.sh BUILD-DIR DESKTOP-ID SCREENSHOT-URL SCREENSHOT-FILE
set -euo pipefail

build=$1
desktop_id=$2
screenshot_url=$3
screenshot=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One component, so that the build's install_manifest.txt, which a person's uninstall
# reads, stays as their own install left it.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr --component Unspecified \
    >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"

# No network: the screenshot stays at its address and is not fetched.
appstreamcli compose --no-net --no-color --prefix=/usr --origin=ruvo \
    --result-root="$work/catalogue" --hints-dir="$work/hints" "$work/root" >"$work/compose.log" 2>&1 ||
    fail "appstreamcli compose failed: $(cat "$work/compose.log")"
pass "appstreamcli compose ran on the installed tree"

# The hints file holds the severity of every tag first, then the tags the entry got.
hints="$work/hints/ruvo.hints.yaml"
[ -f "$hints" ] || fail "compose wrote no hints: $(cat "$work/compose.log")"
serious=$(awk '
    /^---/ { ++part; next }
    part == 1 && /^- Tag: / { tag = $3 }
    part == 1 && /^  Severity: / { severity[tag] = $2 }
    part == 2 && /^ *- tag: / { if (severity[$3] == "error" || severity[$3] == "warning") print $3, severity[$3] }
' "$hints")
[ -z "$serious" ] || fail "compose found: $serious"
pass "no error and no warning in compose's hints"

catalogue="$work/catalogue/usr/share/swcatalog/xml/ruvo.xml.gz"
[ -f "$catalogue" ] || fail "compose wrote no catalogue"
entry=$(zcat "$catalogue")
grep -qF "<id>$desktop_id</id>" <<<"$entry" || fail "the catalogue holds no entry $desktop_id: $entry"
for size in 64 128; do
    grep -qF "<icon type=\"cached\" width=\"$size\" height=\"$size\">$desktop_id.png</icon>" <<<"$entry" ||
        fail "the entry has no cached $size x $size icon: $entry"
    icon="$work/catalogue/usr/share/swcatalog/icons/ruvo/${size}x${size}/$desktop_id.png"
    [ "$(identify -format '%w x %h' "$icon")" = "$size x $size" ] || fail "the cached icon $icon is not $size x $size"
done
pass "the entry carries the icon at 64 and 128 pixels"

size=$(identify -format 'width="%w" height="%h"' "$screenshot")
grep -qF "$size>$screenshot_url</image>" <<<"$entry" ||
    fail "the entry has no screenshot $screenshot_url of the committed picture's size ($size): $entry"
grep -qF "<project_license>" <<<"$entry" || fail "the entry names no licence"
grep -qF "<release " <<<"$entry" || fail "the entry names no release"
pass "the entry carries the screenshot, the licence and the release"
