#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"

cd "$top/build"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
