#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# ruvo-setzen --pruefen of a long line (every character whose picture a check asks for,
# but "%", which nginx refuses) against nginx on 127.0.0.1 over TLS, with HTTP/2 and with
# HTTP/1.1 only (a second nginx of the same configuration without http2), in the same run:
# the Linux build, and the Windows build under Wine with the test CA in its prefix's root
# store. Whole processes in turn, wall time, the median of RUNS runs of each, and the ratio
# HTTP/2 / HTTP/1.1 of each build. With DELAY_MS, each server is asked through a relay on
# 127.0.0.1 that holds every byte that long each way, as the distance to a real server
# does. Nothing leaves the machine.
# Usage: bench/bench_webcheck_http2.sh [Windows build dir] [Linux build dir]
#        (defaults: build-windows/ and build/; RUNS, default 15; DELAY_MS, default 0)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows=${1:-"$top/build-windows"}
linux=${2:-"$top/build"}
runs=${RUNS:-15}
delay_ms=${DELAY_MS:-0}
exe=$windows/ruvo-setzen.exe
program=$linux/cli/ruvo-setzen
for built in "$exe" "$program"; do
    [ -f "$built" ] || { echo "not built: $built" >&2; exit 1; }
done
wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine() { "$wine_loader" "$@"; }
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY no_proxy NO_PROXY
unset CURL_CA_BUNDLE SSL_CERT_FILE SSL_CERT_DIR

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;mshtml='
cleanup() {
    # Wine's server holds the servers' input open too: it goes first.
    "$wineserver" -k 2>/dev/null || true
    [ -z "${to_server:-}" ] || exec {to_server}>&-
    [ -z "${server_pid:-}" ] || wait "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$top/bench/wholeruns.sh"
source "$top/tests/support/windowsroot.sh"

python3 "$top/bench/everycharacter.py" "$work/text.txt" "%"
# Every picture the check asks for, as the local check names those missing.
mkdir -p "$work/root/zeichen" "$work/servers"
chmod 755 "$work" "$work/root" "$work/root/zeichen"
"$program" --pruefen --ordner "$work/root/zeichen" <"$work/text.txt" >"$work/missing.txt" || true
while IFS= read -r path; do
    case "$path" in
    "$work"/*) printf 'GIF89a\1\0\1\0\0\0\0;' >"$path" ;;
    esac
done <"$work/missing.txt"
pictures=$(ls "$work/root/zeichen" | wc -l)

# nginx twice, from the tests' configuration: with HTTP/2 over TLS, and without it.
cat >"$work/servers.py" <<'EOF'
import asyncio
import sys
import threading
sys.path.insert(0, sys.argv[1])
import realservers

delay = int(sys.argv[4]) / 1000


async def carry(reader, writer, loop):
    # Each byte leaves as long after it came as the delay says, in order.
    queue = asyncio.Queue()

    async def send():
        while (item := await queue.get())[1]:
            await asyncio.sleep(max(0, item[0] - loop.time()))
            writer.write(item[1])
            await writer.drain()
        writer.close()

    sender = asyncio.ensure_future(send())
    try:
        while data := await reader.read(65536):
            queue.put_nowait((loop.time() + delay, data))
    except ConnectionError:
        pass
    queue.put_nowait((0, b""))
    await sender


def relay(port, loop):
    async def connected(reader, writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", port)
        except OSError:
            writer.close()
            return
        await asyncio.gather(carry(reader, server_writer, loop), carry(server_reader, writer, loop),
                             return_exceptions=True)

    server = asyncio.run_coroutine_threadsafe(
        asyncio.start_server(connected, "127.0.0.1", 0), loop).result()
    return server.sockets[0].getsockname()[1]


nginx = realservers.SERVERS["nginx"]
realservers.SERVERS["nginx-http1"] = (
    nginx[0], lambda *a: realservers.nginx_config(*a).replace(" ssl http2;", " ssl;"), nginx[2])
with realservers.RealServers(sys.argv[2], sys.argv[3]) as servers:
    http2 = servers.start("nginx")[1]
    http1 = servers.start("nginx-http1")[1]
    if delay:
        loop = asyncio.new_event_loop()
        threading.Thread(target=loop.run_forever, daemon=True).start()
        http2, http1 = relay(http2, loop), relay(http1, loop)
    print(http2, http1, servers.ca_file, flush=True)
    sys.stdin.read()  # until the script ends
EOF
exec {to_server}> >(exec python3 "$work/servers.py" "$top/tests/web" "$work/root" "$work/servers" \
    "$delay_ms" >"$work/ports" 2>"$work/servers.log")
server_pid=$!
for _ in $(seq 300); do
    [ -s "$work/ports" ] && break
    sleep 0.1
done
read -r http2 http1 ca <"$work/ports" || { echo "nginx did not start: $(cat "$work/servers.log")" >&2; exit 1; }

mkdir -p "$WINEPREFIX"
"$wineserver" -p
wine wineboot -i >/dev/null 2>&1
trust_in_wine_prefix "$ca"

# Both builds find every picture over both, and the servers speak what they are meant to.
for port in "$http2" "$http1"; do
    CURL_CA_BUNDLE=$ca "$program" --pruefen --ordner "https://localhost:$port/zeichen" \
        <"$work/text.txt" >"$work/check.out" 2>&1 || { echo "the Linux check fails on $port: $(cat "$work/check.out")" >&2; exit 1; }
    wine "$exe" --pruefen --ordner "https://localhost:$port/zeichen" <"$work/text.txt" \
        >/dev/null 2>&1 || { echo "the check under Wine fails on $port" >&2; exit 1; }
done
[ "$(curl -s -o /dev/null --cacert "$ca" -w '%{http_version}' "https://localhost:$http2/zeichen/a.gif")" = 2 ] &&
    [ "$(curl -s -o /dev/null --cacert "$ca" -w '%{http_version}' "https://localhost:$http1/zeichen/a.gif")" = 1.1 ] ||
    { echo "the servers do not speak HTTP/2 and HTTP/1.1 as meant" >&2; exit 1; }

check='folder=$1; shift; exec "$@" --pruefen --ordner "$folder" <"$0"'
for _ in $(seq "$runs"); do
    for version in 2 1; do
        port_variable=http$version
        folder=https://localhost:${!port_variable}/zeichen
        CURL_CA_BUNDLE=$ca run "linux-$version" sh -c "$check" "$work/text.txt" "$folder" "$program"
        run "wine-$version" sh -c "$check" "$work/text.txt" "$folder" "$wine_loader" "$exe"
    done
done

row() { printf '%-40s %12s %12s %8s\n' "$@"; }
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }
row "wall ms, median of $runs, $pictures pictures, ${delay_ms} ms each way" "HTTP/2" "HTTP/1.1" "ratio"
for build in linux wine; do
    two=$(column "$build-2" 1)
    one=$(column "$build-1" 1)
    [ "$build" = linux ] && label="  Linux" || label="  Windows build under Wine"
    row "$label" "$(ms "$two")" "$(ms "$one")" "$(ratio "$two" "$one")"
done
