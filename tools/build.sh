#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures (once) and builds the project in build/, incrementally: everything, or with
# --programs the three programs alone (ruvo, ruvo-setzen, ruvo-giessen), which need only
# the [run] packages of tools/debian-packages.txt. A folder configured for the programs
# alone gets the tests, benchmarks and picture generator when everything is built.
#
# Usage: build.sh [--programs]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

programs=false
case ${1:-} in
'') ;;
--programs) programs=true ;;
*)
    echo "Usage: build.sh [--programs]" >&2
    exit 2
    ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    tests=ON
    "$programs" && tests=OFF
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVO_TESTS="$tests"
elif ! "$programs" && grep -qx 'RUVO_TESTS:BOOL=OFF' "$build/CMakeCache.txt"; then
    cmake "$build" -DRUVO_TESTS=ON
fi
if "$programs"; then
    cmake --build "$build" --target ruvo ruvo-setzen ruvo-giessen
else
    cmake --build "$build"
fi
