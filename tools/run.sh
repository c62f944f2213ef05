#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what building and running need and is missing, builds the three programs, and
# starts Ruvo. The tests' packages and targets are the test command's (tools/test.sh).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh" run
"$top/tools/build.sh" --programs

program="$top/build/app/ruvo"
if [ ! -x "$program" ]; then
    echo "Der Build hat das Programm ruvo nicht erzeugt; Näheres steht in den Meldungen darüber." >&2
    exit 1
fi
exec "$program"
