#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, then builds the release's Debian package in build-package/
# (or BUILD-DIR) from scratch: the product alone, with Debian's hardening flags as
# dpkg-buildflags gives them. The package is the same bytes from every clone in every
# path: times are SOURCE_DATE_EPOCH's, or the release date's where it is not set, and the
# source folder's name stays out of the binaries.
#
# Usage: package.sh [BUILD-DIR]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build-package}
[ -n "${RUVO_SKIP_INSTALL:-}" ] || "$top/tools/install-packages.sh"

# Debian's hardening, bindnow and PIE included, as its packages ask for it. dpkg-buildflags
# maps the folder it runs in to "."; CMake does that itself (RUVO_MAP_SOURCE_PREFIX), as
# the flags cannot carry a folder with a blank in its name. C++ has no CPPFLAGS in CMake.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
cd "$top"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags=${cxxflags//"-ffile-prefix-map=$top=."/}
ldflags=$(dpkg-buildflags --get LDFLAGS)

# From scratch, so that nothing of an earlier build gets in; but never another build.
if [ -e "$build" ] && ! grep -qx 'RUVO_TESTS:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "$build is not a package build folder; give another one." >&2
    exit 1
fi
rm -rf "$build"
CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S "$top" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=None -DRUVO_TESTS=OFF -DRUVO_MAP_SOURCE_PREFIX=ON >"$build.log" 2>&1 ||
    { cat "$build.log" >&2; exit 1; }
rm -f "$build.log"
cmake --build "$build" ${RUVO_PACKAGE_JOBS:+-j "$RUVO_PACKAGE_JOBS"}

# CPack takes the package's times from SOURCE_DATE_EPOCH; the release date serves where
# it is not set, as in the build.
epoch=$(sed -n 's/^RUVO_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt")
(cd "$build" && SOURCE_DATE_EPOCH=$epoch cpack -G DEB >cpack.log 2>&1) ||
    { cat "$build/cpack.log" >&2; exit 1; }
ls -1 "$build"/ruvo_*.deb
