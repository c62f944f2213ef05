#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures (once) and builds the project with the sanitizers in build-asan/, incrementally.
# Clang builds it, since the composer's fuzzer needs libFuzzer; its C too, so that one
# compiler's sanitizers instrument everything.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-asan"

# Configured again where an older build knew no C compiler yet, so that it takes Clang.
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^CMAKE_C_COMPILER:' "$build/CMakeCache.txt"; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRUVO_SANITIZE=ON
fi
cmake --build "$build"
