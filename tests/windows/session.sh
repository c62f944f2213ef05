#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs COMMAND in a Windows session of its own: a Wine prefix in a temporary folder, owned
# by whoever runs it (Wine refuses a prefix of another user), on a private X display with
# a window manager. Wine, the display and the folder go when COMMAND ends, however it ends.
# Programs under Wine find the session through WINEPREFIX and RUVO_WINE_SESSION.
#
# Usage: session.sh BUILD-FOLDER COMMAND...
#   BUILD-FOLDER: the Windows build, whose generated/product.sh names the product.
set -euo pipefail

build=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${RUVO_APPLICATION_TITLE:-}" ]; then
    [ -f "$build/generated/product.sh" ] || {
        echo "session.sh: $build/generated/product.sh is missing; build for Windows first" >&2
        exit 1
    }
    source "$build/generated/product.sh"
fi
source "$here/../support/desktop.sh"
source "$here/wine.sh"

# What the prefix's wineserver must do before the desktop's own clean-up takes the folder.
trap 'stop_wine; cleanup' EXIT
# An interrupted run ends here too, so that the trap above stops Wine.
trap 'exit 130' INT
trap 'exit 143' TERM

start_desktop
start_wine_prefix "$work/prefix"
export RUVO_WINE_SESSION=1
"$@"
