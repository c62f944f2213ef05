#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# ruvo-setzen.exe's web check under Wine against nginx on 127.0.0.1 (tests/web/realservers.py),
# beside the Linux build's (RUVO_REFERENCE_SETZEN): over plain HTTP, a picture missing and
# a folder moved with 301 give the Linux build's status, output and errors byte for byte.
# Over HTTPS with a certificate of a test CA, the check is refused while the CA is not in
# the Windows prefix's certificate store, even with the CA file named in the environment,
# where the Linux build would take it; once the CA is in the user's root store, as Windows
# keeps it, the check gives the Linux build's bytes again.
#
# Usage: webcheck.sh RUVO-SETZEN.EXE
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"
source "$here/wine.sh"
source "$here/../support/windowsroot.sh"
: "${RUVO_REFERENCE_SETZEN:?names the Linux build of ruvo-setzen, whose bytes are expected}"

stop_server() {
    # Its standard input ending stops the servers.
    [ -z "${to_server:-}" ] || exec {to_server}>&-
    [ -z "${server_pid:-}" ] || wait "$server_pid" 2>/dev/null || true
}
trap 'stop_server; stop_wine; cleanup' EXIT
start_windows_session

mkdir -p "$work/alone"
cp "$1" "$work/alone/"
setzen="$work/alone/${1##*/}"

# A folder with a.gif and c.gif: b.gif is missing.
mkdir -p "$work/root/zeichen" "$work/servers"
chmod 755 "$work" "$work/root" "$work/root/zeichen"
for name in a c; do
    printf 'GIF89a\1\0\1\0\0\0\0;' >"$work/root/zeichen/$name.gif"
done
exec {to_server}> >(exec python3 "$here/../web/realservers.py" "$work/root" "$work/servers" nginx \
    >"$work/ports" 2>"$work/servers.log")
server_pid=$!
wait_until 30 test -s "$work/ports" || fail "nginx did not start: $(cat "$work/servers.log")"
read -r http https ca <"$work/ports"

for proxy in http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY no_proxy NO_PROXY; do
    unset "$proxy"
done
unset CURL_CA_BUNDLE SSL_CERT_FILE SSL_CERT_DIR

# run NAME PROGRAM [ARGUMENT...]: NAME.out, NAME.err and NAME.status of one check.
run() {
    local name=$1 status=0
    shift
    (cd "$work" && "$@") </dev/null >"$work/$name.out" 2>"$work/$name.err" || status=$?
    echo "$status" >"$work/$name.status"
}
# same_as_linux NAME [ENVIRONMENT=VALUE...] -- ARGUMENT...: the check under Wine and the
# Linux build's, the Linux one with the environment given.
same_as_linux() {
    local name=$1 part
    shift
    local environment=()
    while [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    shift
    run "$name.windows" wine "$setzen" --pruefen "$@"
    run "$name.linux" env "${environment[@]}" "$RUVO_REFERENCE_SETZEN" --pruefen "$@"
    ! grep -q $'\r' "$work/$name.windows.out" "$work/$name.windows.err" ||
        fail "$name: a carriage return in what ruvo-setzen.exe wrote"
    for part in status out err; do
        cmp -s "$work/$name.linux.$part" "$work/$name.windows.$part" ||
            fail "$name: $part differs from the Linux build's: $(cat "$work/$name.windows.$part") against $(cat "$work/$name.linux.$part")"
    done
    pass "$name: as the Linux build, status $(cat "$work/$name.windows.status")"
}

plain=http://127.0.0.1:$http
# The certificate names localhost and 127.0.0.1; Wine matches the name alone.
secure=https://localhost:$https
same_as_linux "HTTP, a picture missing" -- --ordner "$plain/zeichen" abc
same_as_linux "HTTP, the folder moved with 301" -- --ordner "$plain/moved" abc

# Refused, with the CA's file named as the curl tool takes one: Windows trusts its store.
run refused env CURL_CA_BUNDLE="$(wine winepath -w "$ca" | tr -d '\r')" wine "$setzen" --pruefen \
    --ordner "$secure/zeichen" abc
run refused.linux "$RUVO_REFERENCE_SETZEN" --pruefen --ordner "$secure/zeichen" abc
cmp -s "$work/refused.status" "$work/refused.linux.status" ||
    fail "an unknown CA: status $(cat "$work/refused.status"), the Linux build's $(cat "$work/refused.linux.status")"
[ -s "$work/refused.linux.err" ] || fail "the Linux build trusts the test's CA without being told"
# The German message is the same; libcurl's own words after it come from another TLS.
prefix() {
    sed 's/ (libcurl: .*$//' "$1"
}
[ "$(prefix "$work/refused.err")" = "$(prefix "$work/refused.linux.err")" ] ||
    fail "an unknown CA: $(cat "$work/refused.err") against the Linux build's $(cat "$work/refused.linux.err")"
[ ! -s "$work/refused.out" ] || fail "an unknown CA, yet a report: $(cat "$work/refused.out")"
grep -q 'TLS' "$work/refused.err" || fail "an unknown CA, not refused as such: $(cat "$work/refused.err")"
pass "HTTPS with a CA not in the store: refused as on Linux ($(cat "$work/refused.err"))"

trust_in_wine_prefix "$ca" || fail "could not add the CA to the store"

same_as_linux "HTTPS, the CA in the store, a picture missing" CURL_CA_BUNDLE="$ca" -- \
    --ordner "$secure/zeichen" abc
same_as_linux "HTTPS, the CA in the store, the folder moved with 301" CURL_CA_BUNDLE="$ca" -- \
    --ordner "$secure/moved" abc
