#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a folder of its own, and
# checks what lands where, what it depends on, and that the packaged program starts and
# names itself to the desktop as its menu entry says.
#
# Usage: package.sh BUILD-DIR

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
build=$(cd "$1" && pwd)

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack wrote no .deb: $(cat "$work/cpack.log")"
pass "cpack built $(basename "$deb")"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in \
    usr/bin/ruvo \
    usr/bin/ruvo-setzen \
    usr/bin/ruvo-giessen \
    usr/share/applications/$RUVO_DESKTOP_ID.desktop \
    usr/share/metainfo/$RUVO_DESKTOP_ID.metainfo.xml \
    usr/share/icons/hicolor/32x32/apps/$RUVO_DESKTOP_ID.png; do
    [ -f "$root/$file" ] || fail "the package lacks /$file; it holds: $(dpkg-deb -c "$deb")"
done
unexpected=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' |
    grep -vE '^\./usr/(bin|share/(applications|metainfo|icons/hicolor/32x32/apps))/[^/]+$' || true)
[ -z "$unexpected" ] || fail "the package holds more than the program: $unexpected"
pass "executables, menu entry, metainfo and icon land where a desktop looks for them"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libgif7 libc6 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
pass "dependencies worked out from the shared libraries: $depends"

[ "$(file -b --mime-type "$root/usr/share/icons/hicolor/32x32/apps/$RUVO_DESKTOP_ID.png")" = image/png ] ||
    fail "the icon is no PNG"
read -r icon_width icon_height <<<"$(identify -format '%w %h' "$root/usr/share/icons/hicolor/32x32/apps/$RUVO_DESKTOP_ID.png")"
[ "${icon_width}x${icon_height}" = 32x32 ] || fail "the icon is ${icon_width}x${icon_height}"
pass "the icon is a 32 x 32 PNG"

"$root/usr/bin/ruvo-setzen" --version | grep -qF "$RUVO_PRODUCT_VERSION" || fail "the packaged ruvo-setzen does not run"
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
