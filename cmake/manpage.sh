#!/bin/sh

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the manual page of a command-line tool from its --help and --version with help2man,
# at build time. help2man fills indented lines into paragraphs and reads only the usage's
# first line, so the usage's lines are joined here, and the examples and exit statuses are
# taken out of the help and given to help2man as sections of their own: the examples each
# one block, line for line as in --help, and the exit statuses as RÜCKGABEWERT. The footer
# and the date are the same in every page, and option names are never hyphenated.
#
# Usage: manpage.sh TOOL NAME DESCRIPTION INCLUDE FOLDER DATE FOOTER [OTHER-PAGE...]
#   TOOL      the tool's executable
#   NAME      the page's name (the tool's name)
#   INCLUDE   help2man's include file with the sections all pages share
#   FOLDER    where NAME.1.gz is written, and the files help2man reads
#   DATE      the date of the footer, YYYY-MM-DD
#   FOOTER    the footer's text
#   OTHER-PAGE  the pages SIEHE AUCH names
# The environment gives help2man's locale (LOCPATH, which holds de_DE.UTF-8).
set -eu

tool=$1 name=$2 description=$3 include=$4 folder=$5 date=$6 footer=$7
shift 7

mkdir -p "$folder"
cd "$folder"
"$tool" --help >"$name.help"
# The version's first line alone: help2man would add the copyright and licence lines after
# it to the page's own COPYRIGHT section, which says the same.
"$tool" --version | sed -n 1p >"$name.version"

# roff for a line of text: backslashes and minus signs escaped, no control character at
# the start of a line.
roff='function roff(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); if (s ~ /^[.'"'"']/) s = "\\&" s; return s }'

{
    cat "$include"
    echo
    echo "[BEISPIELE]"
    awk "$roff"'
        /^[^ \t]/ { examples = /^Beispiele:/; next }
        examples && /^[ \t]+[^ \t]/ { sub(/^  /, ""); lines = lines roff($0) "\n" }
        END { if (lines != "") printf ".PP\n.nf\n.RS 2\n%s.RE\n.fi\n", lines }' "$name.help"
    echo
    echo "[RÜCKGABEWERT]"
    awk "$roff"'
        /^[^ \t]/ { statuses = /^Rückgabewerte:/; next }
        statuses && /^  [0-9]+  / {
            match($0, /[0-9]+/)
            status = substr($0, RSTART, RLENGTH)
            sub(/^  [0-9]+ +/, "")
            printf ".TP\n.B %s\n%s\n", status, roff($0)
            next
        }
        statuses && /^[ \t]+[^ \t]/ { sub(/^[ \t]+/, ""); print roff($0) }' "$name.help"
    echo
    echo "[SIEHE AUCH]"
    count=0
    for page in "$@"; do
        count=$((count + 1))
        comma=,
        [ "$count" -lt $# ] || comma=
        printf '.BR %s (1)%s\n' "$(echo "$page" | sed 's/-/\\-/g')" "$comma"
    done
    echo ".PP"
    echo "Das Handbuch mit der Anleitung \\(BqVom Font zur Webseite\\(lq ist die README,"
    echo "im Debian\\-Paket /usr/share/doc/ruvo/README.md."
} >"$name.h2m"

# What help2man reads: the help without the sections above, the usage in one line.
awk '
    usage && /^[ \t]+[^ \t]/ { sub(/^[ \t]+/, " "); line = line $0; next }
    usage { print line; usage = 0 }
    /^Aufruf:/ { usage = 1; line = $0; next }
    /^[^ \t]/ { apart = /^(Beispiele|Rückgabewerte):/ }
    !apart { print }
    END { if (usage) print line }' "$name.help" >"$name.help-for-help2man"
cat >"$name-for-help2man" <<'WRAPPER'
#!/bin/sh
# The tool's help and version, as help2man is to read them.
case $1 in
--help) cat "$0.help" ;;
--version) cat "$0.version" ;;
esac
WRAPPER
mv "$name.help-for-help2man" "$name-for-help2man.help"
cp "$name.version" "$name-for-help2man.version"
chmod +x "$name-for-help2man"

# help2man runs the program through the shell without quoting it: a relative path, from
# here, holds no blank.
help2man --locale=de_DE.UTF-8 --no-info --section=1 --name="$description" \
    --include="$name.h2m" \
    --output="$name.1.help2man" "./$name-for-help2man"

# One date format for every page, and no hyphenation: an option's name must stay whole.
awk -v date="$date" -v footer="$footer" '
    /^\.TH / && !done {
        printf ".TH %s \"1\" \"%s\" \"%s\" \"%s\"\n.nh\n", toupper(name), date, footer, manual
        done = 1; next
    }
    { print }' name="$name" manual="Dienstprogramme für Benutzer" "$name.1.help2man" >"$name.1"
gzip -9nf "$name.1"
