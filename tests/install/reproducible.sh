#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the release package twice, as tools/package.sh builds it, from two copies of the
# sources in different paths (one with blanks) whose files carry different times: one without
# SOURCE_DATE_EPOCH (the release date serves), one with it set to the release date. The two
# packages must be the same bytes. Then lintian must find none of its hardening tags.
#
# Usage: reproducible.sh SOURCE-DIR RELEASE-EPOCH
set -euo pipefail

source=$(cd "$1" && pwd)
epoch=$2
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

first=$work/eins/ruvo
second="$work/der zweite Ort/Quelltext von ruvo"
bash "$source/tests/support/copysources.sh" "$source" "$first"
bash "$source/tests/support/copysources.sh" "$source" "$second"
find "$second" -exec touch -h -d '2001-02-03 04:05:06' {} +

# Both at once, each with half the machine.
jobs=$(( ($(nproc) + 1) / 2 ))
(cd "$first" && env -u SOURCE_DATE_EPOCH RUVO_SKIP_INSTALL=1 RUVO_PACKAGE_JOBS=$jobs \
    bash tools/package.sh >"$work/first.log" 2>&1) &
pids+=($!)
(cd "$second" && SOURCE_DATE_EPOCH=$epoch RUVO_SKIP_INSTALL=1 RUVO_PACKAGE_JOBS=$jobs \
    bash tools/package.sh >"$work/second.log" 2>&1) &
pids+=($!)
wait "${pids[0]}" || fail "the first package build failed: $(tail -n 30 "$work/first.log")"
wait "${pids[1]}" || fail "the second package build failed: $(tail -n 30 "$work/second.log")"
pids=()
first_deb=$(ls "$first"/build-package/ruvo_*.deb)
second_deb=$(ls "$second"/build-package/ruvo_*.deb)
pass "two packages built, in $first and $second"

if ! cmp -s "$first_deb" "$second_deb"; then
    dpkg-deb -R "$first_deb" "$work/first-root"
    dpkg-deb -R "$second_deb" "$work/second-root"
    differing=$(diff -rq "$work/first-root" "$work/second-root" || true)
    ids=$(for binary in ruvo ruvo-setzen ruvo-giessen; do
        for root in first-root second-root; do
            echo "$root/usr/bin/$binary: $(readelf -n "$work/$root/usr/bin/$binary" | sed -n 's/.*Build ID: //p')"
        done
    done)
    fail "the two packages differ; the files that differ: ${differing:-none, only the archive}
$ids"
fi
pass "the two packages are the same bytes: $(sha256sum <"$first_deb" | cut -c1-16)"

lintian -I --tag-display-limit 0 "$first_deb" >"$work/lintian.log" 2>&1 || true
dpkg-deb -x "$first_deb" "$work/root"
# lintian counts only some fortified functions: one whose only such call is read() into a
# buffer of unknown size imports no __read_chk, though fortified; __*_chk of others prove it.
while read -r tag binary; do
    binary=${binary#[}
    binary=${binary%]}
    if [ "$tag" = hardening-no-fortify-functions ]; then
        readelf --dyn-syms -W "$work/root/$binary" | grep -E '__[a-z0-9_]+_chk@' >/dev/null && continue
    fi
    fail "lintian finds $tag in $binary: $(cat "$work/lintian.log")"
done < <(sed -n 's/^.: ruvo: \(hardening-[^ ]*\) \(.*\)$/\1 \2/p' "$work/lintian.log")
for binary in ruvo ruvo-setzen ruvo-giessen; do
    readelf -d "$work/root/usr/bin/$binary" | grep 'BIND_NOW' >/dev/null || fail "$binary is not bound now"
    readelf --dyn-syms -W "$work/root/usr/bin/$binary" | grep '__stack_chk_fail' >/dev/null ||
        fail "$binary has no stack protector"
    readelf -h "$work/root/usr/bin/$binary" | grep 'DYN (Position-Independent Executable' >/dev/null ||
        fail "$binary is no position-independent executable"
done
pass "lintian finds no hardening tag; the binaries are bound now, stack-protected and PIE"
