#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages of tools/debian-packages.txt that this machine lacks: with
# "run", those of its [run] section, which building and running the programs need; with
# "windows", those and its [windows] section, which the Windows release needs; with
# "test" (the default), those of every section. Where it cannot (not root, and no sudo
# that may run apt-get), it names them, says how to install them, and fails.
#
# Usage: install-packages.sh [run|windows|test]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case ${1:-test} in
run) sections='run' ;;
windows) sections='run windows' ;;
test) sections='run test windows' ;;
*)
    echo "Aufruf: install-packages.sh [run|windows|test]" >&2
    exit 2
    ;;
esac

# The names of the sections asked for, one a line.
listed_packages() {
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/debian-packages.txt" | grep -v '^$' |
        awk -v sections=" $sections " '
            /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
            index(sections, " " section " ") { print }'
}

missing=()
while read -r package; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done < <(listed_packages)

[ ${#missing[@]} -eq 0 ] && exit 0

# cannot_install REASON: says what is missing and how to install it, and stops.
cannot_install() {
    {
        echo "Ruvo braucht diese Debian-Pakete, die auf diesem Rechner fehlen:"
        printf '  %s\n' "${missing[@]}"
        echo "$1"
        echo "Installieren Sie sie als root, und rufen Sie diesen Befehl dann noch einmal auf:"
        echo "  apt-get install ${missing[*]}"
    } >&2
    exit 1
}

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    cannot_install "Dieser Rechner hat kein apt-get; installieren Sie sie (oder was ihnen entspricht) von Hand."
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 ||
        cannot_install "Das Installieren braucht root-Rechte, und sudo gibt es hier nicht."
    # Without a terminal sudo cannot ask for a password.
    if ! sudo -n true 2>/dev/null && ! [ -t 0 ]; then
        cannot_install "Das Installieren braucht root-Rechte, und sudo kann hier nicht nach dem Passwort fragen."
    fi
    sudo=(sudo)
fi

echo "Installiere die fehlenden Pakete: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The web servers the tests start on ports of their own are not to start as services on
# port 80 when they are installed: a policy that refuses every service start, for this
# install only, where the machine has none of its own.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
    "${sudo[@]}" sh -c "printf '#!/bin/sh\nexit 101\n' > '$policy' && chmod 755 '$policy'"
    trap '"${sudo[@]}" rm -f "$policy"' EXIT
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    cannot_install "apt-get konnte sie nicht installieren."
