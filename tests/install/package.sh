#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from a finished build, has Debian's checker lintian pass it,
# unpacks it into a folder of its own, and checks what lands where, what it depends on, and
# that the packaged program starts and names itself to the desktop as its menu entry says.
#
# Usage: package.sh BUILD-DIR

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
build=$(cd "$1" && pwd)

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack wrote no .deb: $(cat "$work/cpack.log")"
pass "cpack built $(basename "$deb")"

# No error and no warning; the lesser tags are advice (hardening flags the build does not
# set, and the checker's English spelling list, which reads German "Programm" as a typo).
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian rejects the package: $(cat "$work/lintian.log")"
pass "lintian passes the package with no error or warning"

root="$work/root"
dpkg-deb -x "$deb" "$root"
icons=()
for size in 16 24 32 48 64 128 256; do
    icons+=("usr/share/icons/hicolor/${size}x${size}/apps/$RUVO_DESKTOP_ID.png")
done
for file in \
    usr/bin/ruvo \
    usr/bin/ruvo-setzen \
    usr/bin/ruvo-giessen \
    usr/share/applications/$RUVO_DESKTOP_ID.desktop \
    usr/share/metainfo/$RUVO_DESKTOP_ID.metainfo.xml \
    "${icons[@]}" \
    usr/share/icons/hicolor/scalable/apps/$RUVO_DESKTOP_ID.svg \
    usr/share/man/man1/ruvo.1.gz \
    usr/share/man/man1/ruvo-setzen.1.gz \
    usr/share/man/man1/ruvo-giessen.1.gz \
    usr/share/bash-completion/completions/ruvo-setzen \
    usr/share/bash-completion/completions/ruvo-giessen \
    usr/share/doc/ruvo/copyright \
    usr/share/doc/ruvo/changelog.gz \
    usr/share/doc/ruvo/README.md; do
    [ -f "$root/$file" ] || fail "the package lacks /$file; it holds: $(dpkg-deb -c "$deb")"
done
unexpected=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' |
    grep -vE '^\./usr/(bin|share/(applications|metainfo|icons/hicolor/([0-9]+x[0-9]+|scalable)/apps|man/man1|bash-completion/completions|doc/ruvo))/[^/]+$' || true)
[ -z "$unexpected" ] || fail "the package holds more than the program: $unexpected"
pass "executables, menu entry, metainfo, icons, manual pages, completion and documents land where they belong"

for size in 16 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$RUVO_DESKTOP_ID.png"
    [ "$(file -b --mime-type "$icon")" = image/png ] || fail "the ${size} x ${size} icon is no PNG"
    [ "$(identify -format '%w x %h' "$icon")" = "$size x $size" ] ||
        fail "the icon for ${size} x ${size} is $(identify -format '%w x %h' "$icon")"
done
[ "$(file -b --mime-type "$root/usr/share/icons/hicolor/scalable/apps/$RUVO_DESKTOP_ID.svg")" = image/svg+xml ] ||
    fail "the scalable icon is no SVG"
pass "the icons are PNGs of their theme folders' sizes, and an SVG"

# The pages are German and read without complaint by man, as lintian reads them too.
for page in ruvo ruvo-setzen ruvo-giessen; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man.log")
    [ ! -s "$work/man.log" ] || fail "man warns about $page.1: $(cat "$work/man.log")"
    for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG COPYRIGHT; do
        grep -qx "$heading" <<<"$text" || fail "$page.1 has no section $heading: $text"
    done
done
pass "the manual pages have their German sections"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libgif7 libc6 qt6-qpa-plugins libcurl4; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
pass "dependencies worked out from the shared libraries, and those opened at run time: $depends"

[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] ||
    fail "Recommends is \"$(dpkg-deb -f "$deb" Recommends)\", not Qt's Wayland platform"
pass "recommends Qt's Wayland platform"

"$root/usr/bin/ruvo-setzen" --version | grep -qxF "ruvo-setzen ($RUVO_NAME) $RUVO_RELEASE_VERSION" || fail "the packaged ruvo-setzen does not run"
pass "the packaged ruvo-setzen runs"

"$root/usr/bin/ruvo-giessen" --schrift "DejaVu Sans" --ordner "$work/zeichen" --zeichen Ab 2>/dev/null ||
    fail "the packaged ruvo-giessen does not cast"
[ -f "$work/zeichen/acap.gif" ] && [ -f "$work/zeichen/b.gif" ] ||
    fail "the packaged ruvo-giessen cast $(ls "$work/zeichen")"
pass "the packaged ruvo-giessen casts"

entry="$root/usr/share/applications/$RUVO_DESKTOP_ID.desktop"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
name=$(sed -n 's/^Name=//p' "$entry")

start_desktop
start_program "$root/usr/bin/ruvo"
[ "$(property WM_CLASS)" = "\"ruvo\", \"$wm_class\"" ] ||
    fail "the window's class $(property WM_CLASS) is not the entry's StartupWMClass \"$wm_class\""
[ "$(property _NET_WM_ICON_NAME)" = "\"$name\"" ] ||
    fail "the window's icon name $(property _NET_WM_ICON_NAME) is not the entry's Name \"$name\""
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' ||
    fail "the window carries no 32 x 32 icon"
pass "the packaged program's window carries the entry's class, name and the icon"
close_and_check_exit
