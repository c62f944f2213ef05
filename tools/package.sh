#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and makes the Debian package in build/.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"

cd "$top/build"
cpack -G DEB
ls -1 "$top"/build/ruvo_*.deb
