#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
#
# ruvo-setzen --pruefen of a folder on a web server, whole runs, against the baseline a
# user would otherwise reach for, measured in the same run on the same server:
#   check      ruvo-setzen --pruefen asking for every picture a check can ask for
#   baseline   curl --parallel --head over the same addresses, and the same with at most
#              6 connections, as many as the check keeps to one server
# The server is the tests' Python server on 127.0.0.1, serving a folder cast by
# ruvo-giessen; then nginx, started with a configuration of the tests, over plain HTTP/1.1
# and over TLS with HTTP/2, both sides trusting the test CA it is given. Nothing leaves
# the machine.
# Usage: bench/bench_webcheck.sh [build folder]   (default: build)
#        RUNS sets hyperfine's runs (default 30).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$top/build"}
setzen="$build/cli/ruvo-setzen"
giessen="$build/giessen/ruvo-giessen"
runs=${RUNS:-30}
for program in "$setzen" "$giessen"; do
    [ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }
done
for tool in hyperfine curl python3; do
    command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 1; }
done
# Both sides go straight to the server.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY no_proxy NO_PROXY

work=$(mktemp -d)
server_pids=()
stop() {
    # The starter stops its server when its input ends; killed, it would leave the server
    # running. Only one that does not end within ten seconds is killed.
    [ -n "${nginx_input:-}" ] && exec {nginx_input}>&-
    for pid in "${server_pids[@]}"; do
        for _ in $(seq 100); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
        kill "$pid" 2> /dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT

# Every character whose picture a check asks for. The caster casts what the font has; the
# rest get a copy of one of its pictures.
python3 "$top/bench/everycharacter.py" "$work/text.txt"
"$giessen" --schrift "DejaVu Sans" --groesse 24 --ordner "$work/root/zeichen" 2> /dev/null
"$setzen" --pruefen --ordner "$work/root/zeichen" < "$work/text.txt" > "$work/uncast.txt" || true
while IFS= read -r line; do
    case "$line" in
    "$work"/*) cp "$work/root/zeichen/a.gif" "$line" ;;
    esac
done < "$work/uncast.txt"

# A server runs until its standard input ends, at the latest with this script.
# "serve NAME [OPTIONS]" starts one and sets NAME_port.
serve() {
    local name=$1
    shift
    mkfifo "$work/$name-ports" "$work/$name-input"
    python3 "$top/tests/web/pictureserver.py" "$work/root" "$@" \
        < "$work/$name-input" > "$work/$name-ports" &
    server_pids+=("$!")
    exec {input}> "$work/$name-input"
    local port
    read -r port _ < "$work/$name-ports"
    printf -v "${name}_port" '%s' "$port"
}

# The addresses as ruvo-setzen asks for them, from a server that notes every request,
# for curl to ask for the same. The timed runs go to a server that notes nothing.
serve asked --protokoll "$work/asked.txt"
"$setzen" --pruefen --ordner "http://127.0.0.1:$asked_port/zeichen" < "$work/text.txt" \
    > "$work/report.txt" || true
if grep -qv '^Warnung' "$work/report.txt"; then
    echo "the check finds pictures missing:" >&2
    cat "$work/report.txt" >&2
    exit 1
fi
serve timed
ordner="http://127.0.0.1:$timed_port/zeichen"
awk -v base="http://127.0.0.1:$timed_port" '{ print "url = \"" base $2 "\"" }' "$work/asked.txt" \
    > "$work/curl.cfg"
pictures=$(wc -l < "$work/curl.cfg")

hyperfine --warmup 3 --runs "$runs" --export-json "$work/times.json" \
    --command-name "ruvo-setzen --pruefen, $pictures pictures" \
    "'$setzen' --pruefen --ordner '$ordner' < '$work/text.txt'" \
    --command-name "curl --parallel --head, the same $pictures addresses" \
    "curl -s -g --parallel --head -K '$work/curl.cfg' > /dev/null" \
    --command-name "  the same, at most 6 connections at once" \
    "curl -s -g --parallel --parallel-max 6 --head -K '$work/curl.cfg' > /dev/null"

report() {
    python3 - "$1" << 'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
check = results[0]
print(f"\n{'run':<60} {'mean ms':>9} {'min ms':>9} {'check/it':>9}")
for result in results:
    print(f"{result['command']:<60} {result['mean'] * 1000:9.1f} {result['min'] * 1000:9.1f} "
          f"{check['mean'] / result['mean']:9.2f}")
EOF
}
report "$work/times.json"

# nginx: the same addresses over plain HTTP/1.1 and over TLS with HTTP/2. nginx refuses
# the percent sign's address with 400, for the check and curl alike; their status does
# not matter here.
if ! command -v nginx > /dev/null && [ ! -x /usr/sbin/nginx ]; then
    echo "nginx is not installed: its runs are skipped" >&2
    exit 0
fi
mkdir "$work/nginx"
chmod 755 "$work" "$work/nginx"
chmod -R a+rX "$work/root"
mkfifo "$work/nginx-ports" "$work/nginx-input"
python3 "$top/tests/web/realservers.py" "$work/root" "$work/nginx" nginx \
    < "$work/nginx-input" > "$work/nginx-ports" &
server_pids+=("$!")
exec {nginx_input}> "$work/nginx-input"
read -r http_port https_port ca < "$work/nginx-ports"
for scheme in http https; do
    port_variable=${scheme}_port
    base="$scheme://127.0.0.1:${!port_variable}"
    awk -v base="$base" '{ print "url = \"" base $2 "\"" }' "$work/asked.txt" > "$work/$scheme.cfg"
    [ "$scheme" = https ] && protocol="TLS, HTTP/2" || protocol="HTTP/1.1"
    # Only the percent sign's 400 may be reported, or the runs time something else.
    CURL_CA_BUNDLE=$ca "$setzen" --pruefen --ordner "$base/zeichen" < "$work/text.txt" \
        > "$work/$scheme-report.txt" || true
    if grep -v -e '^Warnung' -e '/%\.gif	vom Server verweigert: 400' "$work/$scheme-report.txt"; then
        echo "the check over $protocol finds more than the percent sign's 400" >&2
        exit 1
    fi
    CURL_CA_BUNDLE=$ca hyperfine --warmup 3 --runs "$runs" --export-json "$work/$scheme.json" \
        --command-name "nginx, $protocol: ruvo-setzen --pruefen" \
        "'$setzen' --pruefen --ordner '$base/zeichen' < '$work/text.txt' > /dev/null || true" \
        --command-name "nginx, $protocol: curl --parallel --head" \
        "curl -s -g --cacert '$ca' --parallel --head -K '$work/$scheme.cfg' > /dev/null" \
        --command-name "  the same, at most 6 connections at once" \
        "curl -s -g --cacert '$ca' --parallel --parallel-max 6 --head -K '$work/$scheme.cfg' > /dev/null"
    report "$work/$scheme.json"
done
