#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Ruvo and renders one line in headless Chromium without and with ruvo-setzen
# --satz, above the browser's own setting of the same font: resources/screenshots/satz.png;
# and a heading on a phone's screen, with --satz and with --satz --einpassen from a PNG
# folder: resources/screenshots/telefon.png. The README shows both. Run it after changing
# how lines are set, and commit the pictures.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"
mkdir -p "$top/resources/screenshots"
# Debian's own Python, which has the picture library.
/usr/bin/python3 "$top/tools/satz-screenshot.py" "$top/build/cli/ruvo-setzen" \
    "$top/build/giessen/ruvo-giessen" "$top/resources/screenshots/satz.png"
/usr/bin/python3 "$top/tools/telefon-screenshot.py" "$top/build/cli/ruvo-setzen" \
    "$top/build/giessen/ruvo-giessen" "$top/resources/screenshots/telefon.png"
