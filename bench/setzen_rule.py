#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
# The composer's rule, written plainly: the baseline for ruvo-setzen's batch runs.
# Usage: setzen_rule.py ORDNER < lines > html   (UTF-8 in and out, no link)
import sys

NAMED = {"ä": "auml", "Ä": "aumlcap", "ö": "ouml", "Ö": "oumlcap", "ü": "uuml",
         "Ü": "uumlcap", "!": "exclam", "?": "quest", " ": "space", ".": "point",
         '"': "quote", "|": "smid", ",": "komma"}


def name(character):
    if "A" <= character <= "Z":
        return character.lower() + "cap"
    return NAMED.get(character, character)


ordner = sys.argv[1]
head = '<img src="' + (ordner + "/" if ordner else "")
end = '.gif" border ="0">' if ordner else '.gif">'
tags = {}
out = sys.stdout
for line in sys.stdin:
    line = line.rstrip("\n").removesuffix("\r")
    parts = ["<p>"]
    for character in line:
        tag = tags.get(character)
        if tag is None:
            tag = tags[character] = head + name(character) + end
        parts.append(tag)
    parts.append("\n")
    out.write("".join(parts))
