#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and starts Ruvo.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"

program="$top/build/app/ruvo"
if [ ! -x "$program" ]; then
    echo "The build did not make the program ruvo; see the messages above." >&2
    exit 1
fi
exec "$program"
