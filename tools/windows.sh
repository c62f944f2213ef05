#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Windows release on Debian: installs what is missing, cross-builds Qt and the
# libraries from Debian's source packages into a cache outside the checkout (once; later
# runs take them from there), builds ruvo.exe, ruvo-setzen.exe and ruvo-giessen.exe in
# build-windows/ (or BUILD-DIR), and writes the zip and the installer there.
#
#   --build-only  builds the programs, writes neither zip nor installer
#   --tests       builds the tests for Windows as well (for the test command)
#
# The cache is ${XDG_CACHE_HOME:-$HOME/.cache}/ruvo-windows/<key>/prefix, the key a hash of
# the source packages' versions and the recipe that builds them. The machine's apt set-up
# stays untouched: the source packages come through a private sources list in the cache.
#
# RUVO_WINDOWS_JOBS says how many compilers run at once (default: one per core).
#
# Usage: windows.sh [--build-only] [--tests] [BUILD-DIR]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() {
    cat <<'TEXT'
Aufruf: tools/windows.sh [--build-only] [--tests] [BUILD-ORDNER]

Baut Ruvo für Windows 10 und 11 (64 Bit): ruvo.exe, ruvo-setzen.exe und
ruvo-giessen.exe in build-windows/ (oder BUILD-ORDNER), dazu das Zip
ruvo-VERSION-windows-x64.zip. Qt und die Bibliotheken baut der erste Aufruf aus
Debians Quellpaketen in den Zwischenspeicher ~/.cache/ruvo-windows/; jeder
weitere nimmt sie von dort.

  --build-only   nur die Programme bauen, kein Zip
  --tests        die Tests für Windows mitbauen
  -h, --help     diese Hilfe

RUVO_WINDOWS_JOBS=N lässt N Compiler zugleich laufen (vorgegeben: einer je Kern).

Beispiele:
  tools/windows.sh
  RUVO_WINDOWS_JOBS=2 tools/windows.sh --build-only /tmp/ruvo-windows
TEXT
}

build_only=false
tests=OFF
build=
while [ $# -gt 0 ]; do
    case $1 in
    --build-only) build_only=true ;;
    --tests) tests=ON ;;
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        usage >&2
        exit 2
        ;;
    *) build=$1 ;;
    esac
    shift
done
build=${build:-$top/build-windows}
case $build in /*) ;; *) build=$PWD/$build ;; esac

cache=${XDG_CACHE_HOME:-$HOME/.cache}/ruvo-windows
jobs=${RUVO_WINDOWS_JOBS:-$(nproc)}
toolchain=$top/cmake/windows-x64.cmake
recipe=$top/tools/windows/libraries.sh
# shellcheck source=tools/windows/libraries.sh source-path=SCRIPTDIR/..
source "$recipe"

# say TEXT...: a step, for the user.
say() { printf '== %s\n' "$*"; }

# fail TEXT...: says why it stops, and stops.
fail() {
    printf 'windows.sh: %s\n' "$*" >&2
    exit 1
}

# apt_private ARG...: apt-get with the private sources list and state in the cache, never
# the machine's own.
apt_private() {
    local options=(-o Dir::Etc::SourceParts="$cache/apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
        -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache"
        -o Debug::NoLocking=true -qq)
    # As root apt-get would hand the download to its own user, who cannot write the cache.
    [ "$(id -u)" -ne 0 ] || options+=(-o APT::Sandbox::User=root)
    apt-get "${options[@]}" "$@"
}

# Writes the private sources list: the machine's Debian entries, for source packages.
write_sources_list() {
    mkdir -p "$cache/apt/sources.list.d" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
    local list=$cache/apt/sources.list.d/debian.sources file
    : >"$list.new"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$file" >>"$list.new"
        echo >>"$list.new"
    done
    # The one-line form: each deb line also as deb-src.
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$cache/apt/sources.list.d/debian.list.new"
        mv "$cache/apt/sources.list.d/debian.list.new" "$cache/apt/sources.list.d/debian.list"
    fi
    mv "$list.new" "$list"
}

update_index() {
    say "Lese die Liste der Debian-Quellpakete"
    write_sources_list
    # Another repository of the machine may offer no source packages; what counts is that
    # Debian's list has every one asked for, which ensure_prefix checks.
    apt_private update || echo "windows.sh: apt-get hat nicht jede Liste der Quellpakete geladen." >&2
}

# The source packages' .dsc names, one a line (name_version.dsc), as the index has them
# now; empty where the index lacks one.
source_versions() {
    local package
    for package in "${windows_libraries[@]}"; do
        apt_private source --print-uris "$package" 2>/dev/null | sed -n "s/^'[^']*' \([^ ]*\.dsc\) .*/\1/p"
    done
}

# The cache's key: the source versions, the recipe, the toolchain and the compiler.
cache_key() {
    {
        echo "$1"
        cat "$recipe" "$toolchain"
        "$host-g++-posix" --version | head -n 1
    } | sha256sum | cut -c 1-16
}

# fetch_and_unpack FOLDER: fetches the source packages (their checksums from the signed
# index) and unpacks them, Debian's patches applied, into FOLDER.
fetch_and_unpack() {
    mkdir -p "$cache/sources"
    (cd "$cache/sources" && apt_private source --download-only "${windows_libraries[@]}") ||
        fail "apt-get konnte die Quellpakete nicht laden."
    local dsc
    for dsc in $(source_versions); do
        # The index's checksums were checked on download; dpkg-source has no keyring here.
        (cd "$1" && dpkg-source --no-check -x "$cache/sources/$dsc" >"$1/$dsc.log" 2>&1) ||
            fail "Das Quellpaket $dsc ließ sich nicht auspacken: $1/$dsc.log"
    done
}

# relocate FROM TO: the prefix's text files (pkg-config, CMake, qmake) name the folder it
# was built in; they name its place in the cache instead.
relocate() {
    grep -rlI --null -F "$1" "$1" | xargs -0 -r sed -i "s|$1|$2|g"
}

# build_prefix FOLDER: builds every library into FOLDER/prefix.
build_prefix() {
    local folder=$1
    sources=$folder/sources prefix=$folder/prefix work=$folder/work
    mkdir -p "$sources" "$prefix" "$work"
    # The libraries' builds take the toolchain from the cache's folder, whose name has no
    # blank where the checkout's may (Qt's configure would split it).
    local toolchain=$folder/toolchain.cmake
    cp "$top/cmake/windows-x64.cmake" "$toolchain"
    fetch_and_unpack "$sources"
    local start
    # Called plainly, so that errexit stops a recipe at its first failing step; the trap
    # then names the library and shows the end of its log.
    trap 'building_failed $?' EXIT
    for building in "${windows_libraries[@]}"; do
        say "Baue $building für Windows"
        start=$SECONDS
        "build_$building"
        echo "   $((SECONDS - start)) s"
    done
    building=
    trap - EXIT
}

building=
building_failed() {
    [ "$1" -ne 0 ] && [ -n "$building" ] || return 0
    tail -n 40 "$work/$building.log" >&2
    echo "windows.sh: $building ließ sich nicht bauen; das ganze Protokoll: $work/$building.log" >&2
}

# Makes sure the cache holds the prefix; sets prefix to it.
ensure_prefix() {
    # pkg-config's files and the libraries' own build scripts split a path at a blank.
    case $cache in
    *[[:space:]]*)
        fail "Der Zwischenspeicher $cache liegt in einem Ordner mit Leerzeichen im Namen, den die Bauskripte der Bibliotheken nicht vertragen. Nennen Sie mit XDG_CACHE_HOME einen Ordner ohne, zum Beispiel: XDG_CACHE_HOME=/var/tmp/ruvo-$(id -un) tools/windows.sh"
        ;;
    esac
    mkdir -p "$cache"
    exec 9>"$cache/lock"
    # Another run may be building it: wait for it rather than building it twice.
    flock 9
    # A build that holds no lock is over; what it left half-done goes.
    rm -rf "$cache"/*.build
    local versions key
    [ -d "$cache/apt/lists" ] || update_index
    versions=$(source_versions)
    key=$(cache_key "$versions")
    if [ ! -d "$cache/$key/prefix" ]; then
        update_index
        versions=$(source_versions)
        [ "$(echo "$versions" | grep -c .)" -eq "${#windows_libraries[@]}" ] ||
            fail "Nicht jedes Quellpaket steht in der Liste: ${windows_libraries[*]}"
        key=$(cache_key "$versions")
    fi
    if [ ! -d "$cache/$key/prefix" ]; then
        say "Baue Qt und die Bibliotheken für Windows in $cache/$key (einmal)"
        # The folder's name goes into the programs (Qt's and fontconfig's compiled-in
        # folders), so it is the same at every build: the lock keeps it to one run.
        local start=$SECONDS folder=$cache/$key.build
        mkdir "$folder"
        build_prefix "$folder"
        mkdir -p "$cache/$key"
        relocate "$folder/prefix" "$cache/$key/prefix"
        echo "$versions" >"$folder/prefix/versions.txt"
        # Complete: only now does it take the name later runs look for.
        mv "$folder/prefix" "$cache/$key/prefix"
        rm -rf "$folder"
        echo "   Qt und die Bibliotheken: $((SECONDS - start)) s"
    fi
    exec 9>&-
    prefix=$cache/$key/prefix
}

build_programs() {
    say "Baue Ruvo für Windows in $build"
    local cached=$build/CMakeCache.txt
    if [ -f "$cached" ] && ! grep -q '^RUVO_WINDOWS_PREFIX:' "$cached"; then
        fail "$build ist kein Ordner für den Windows-Build; nennen Sie einen anderen."
    fi
    # A folder configured with another prefix keeps that one's Qt and libraries in its
    # cache: it is configured afresh.
    if [ -f "$cached" ] && ! grep -qxF "RUVO_WINDOWS_PREFIX:PATH=$prefix" "$cached"; then
        rm -rf "$cached" "$build/CMakeFiles"
    fi
    if [ ! -f "$cached" ]; then
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DRUVO_WINDOWS_PREFIX:PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DRUVO_TESTS="$tests"
    else
        cmake "$build" -DRUVO_TESTS="$tests" >/dev/null
    fi
    cmake --build "$build" -j "$jobs"
}

# The release's version, as the build has it (1.1.0).
release_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$build/CMakeCache.txt"
}

# The time the build gives its products: SOURCE_DATE_EPOCH's, or the release date's.
build_epoch() {
    sed -n 's/^RUVO_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt"
}

# windows_text FILE TARGET: a text file as Windows' editors expect it, with CR LF.
windows_text() {
    sed 's/\r*$/\r/' "$1" >"$2"
}

# stage FOLDER: puts together what the zip and the installer hold: the three programs,
# stripped, the guide, the licence, and the licences of the libraries built into them
# (each source package's Debian copyright file).
stage() {
    local folder=$1 program dsc package
    rm -rf "$folder"
    mkdir -p "$folder/lizenzen"
    # Qt's project setup puts a Windows build's programs at the top of the build folder.
    # strip writes a time into the header it rewrites: the build's, not the clock's.
    for program in ruvo ruvo-setzen ruvo-giessen; do
        SOURCE_DATE_EPOCH=$(build_epoch) "$host-strip" -o "$folder/$program.exe" "$build/$program.exe"
    done
    windows_text "$build/LIESMICH.txt" "$folder/LIESMICH.txt"
    windows_text "$top/LICENSES/GPL-3.0-or-later.txt" "$folder/GPL-3.0-or-later.txt"
    while read -r dsc; do
        package=${dsc%%_*}
        tar -xOf "$cache/sources/${dsc%.dsc}.debian.tar.xz" debian/copyright >"$folder/lizenzen/$package.txt.lf" ||
            fail "Die Lizenz von $package fehlt im Quellpaket."
        windows_text "$folder/lizenzen/$package.txt.lf" "$folder/lizenzen/$package.txt"
        rm "$folder/lizenzen/$package.txt.lf"
    done <"$prefix/versions.txt"
    # Debian's copyright files name the common licences by their place on a Debian system;
    # their texts go beside them, under the same names.
    local licence
    grep -ho '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+-]' "$folder"/lizenzen/*.txt | sort -u |
        while read -r licence; do
            windows_text "$licence" "$folder/lizenzen/$(basename "$licence").txt"
        done
}

# write_zip FOLDER ZIP: the folder as a zip, in one folder of the same name, the same bytes
# from every build of the same sources: the files in name order, all with the build's time,
# without the owner's or the system's attributes.
write_zip() {
    local folder=$1 zip=$2
    find "$folder" -exec touch -h -d "@$(build_epoch)" {} +
    rm -f "$zip"
    (cd "$(dirname "$folder")" && find "$(basename "$folder")" | LC_ALL=C sort |
        TZ=UTC zip -q -X -9 -@ "$zip")
}

# The installer is built from the same folder, where its script is in the checkout.
write_installer() {
    local folder=$1 version=$2 script=$top/tools/windows/installer.nsi
    if [ ! -f "$script" ]; then
        echo "   (kein Installationsprogramm: $script fehlt)"
        return
    fi
    say "Schreibe das Installationsprogramm"
    makensis -V2 -INPUTCHARSET UTF8 -DRUVO_VERSION="$version" -DRUVO_FILES="$folder" \
        -DRUVO_OUTFILE="$build/ruvo-$version-windows-x64-setup.exe" "$script"
}

main() {
    [ -n "${RUVO_SKIP_INSTALL:-}" ] || "$top/tools/install-packages.sh" windows
    ensure_prefix
    build_programs
    "$build_only" && return
    local version folder
    version=$(release_version)
    folder=$build/release/ruvo-$version-windows-x64
    say "Schreibe ruvo-$version-windows-x64.zip"
    stage "$folder"
    write_zip "$folder" "$build/ruvo-$version-windows-x64.zip"
    write_installer "$folder" "$version"
    echo "Fertig:"
    ls -1 "$build"/ruvo-"$version"-windows-x64*
}

main
