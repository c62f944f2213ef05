#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the tools and the manual pages as a packager may: with CMake's default generator
# (Unix Makefiles), from a checkout in a path with a blank and an umlaut, into a build
# folder inside it named as debhelper names its own. Then the manual pages must read as
# they do from the suite's build, and reuse must still see the sources alone.
#
# Usage: otherbuild.sh SOURCE-DIR
set -euo pipefail

source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

tree="$work/Mein Ordner ä/ruvo"
build="$tree/obj-x86_64-linux-gnu"
bash "$source/tests/support/copysources.sh" "$source" "$tree"
# A checkout of its own, for reuse.
git -C "$tree" init -q
git -C "$tree" add -A
git -C "$tree" -c user.name=Ruvo -c user.email=info@ruvo.example -c commit.gpgsign=false \
    commit -q --no-verify -m copy

cmake -S "$tree" -B "$build" -G "Unix Makefiles" -DRUVO_TESTS=OFF >"$work/cmake.log" 2>&1 ||
    fail "cmake failed: $(cat "$work/cmake.log")"
cmake --build "$build" -j "$(nproc)" --target ruvo-setzen_manpage ruvo-giessen_manpage ruvo_manpage \
    >"$work/build.log" 2>&1 || fail "the build failed: $(tail -n 40 "$work/build.log")"
pass "the tools and the manual pages build with Unix Makefiles in \"$tree\""

bash "$source/tests/install/manpages.sh" "$build/manpages" "$build/cli/ruvo-setzen" \
    "$build/giessen/ruvo-giessen" >"$work/manpages.log" 2>&1 ||
    fail "the manual pages of that build: $(cat "$work/manpages.log")"
pass "the manual pages of that build read right"

bash "$source/tests/install/reuse.sh" "$tree" >"$work/reuse.log" 2>&1 ||
    fail "reuse lint with a build folder $(basename "$build") in the tree: $(tail -n 20 "$work/reuse.log")"
pass "reuse lint reads the sources alone, with the build folder $(basename "$build") in the tree"
