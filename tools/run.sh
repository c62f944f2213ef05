#!/usr/bin/env bash
# Installs what is missing, builds, and starts Ruvo.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"

program="$top/build/app/ruvo"
if [ ! -x "$program" ]; then
    echo "The program ruvo is not built yet: so far the project holds only the line composer." >&2
    exit 1
fi
exec "$program"
