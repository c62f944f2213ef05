# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""everycharacter.py FILE [LEFT-OUT]: writes to FILE, in UTF-8, every character whose picture
a check asks for: each byte of code page 1252 but the control characters, which a text may
not hold, the five bytes without a character of their own, the characters no browser loads,
and those of LEFT-OUT."""

import sys

never = set(range(32)) | {127} | {ord(c) for c in "#/\\" + (sys.argv[2] if len(sys.argv) > 2 else "")}
text = ""
for byte in range(256):
    try:
        if byte not in never:
            text += bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        pass
open(sys.argv[1], "w", encoding="utf-8").write(text)
