#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and runs every test.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"

cd "$top/build"
ctest --output-on-failure --timeout 900 -j "$(nproc)"

# The same tests again with AddressSanitizer, LeakSanitizer and UBSan, and a bounded
# run of the composer's fuzzer.
"$top/tools/build-sanitized.sh"
cd "$top/build-asan"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
