# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""The preview pages of ruvo-setzen in headless Chromium, from a file and from a web
server on 127.0.0.1, with a folder cast by ruvo-giessen: every picture loads, as wide as
its file.

    tst_browser.py RUVO_SETZEN RUVO_GIESSEN
"""

import os
import pathlib
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import pictureserver  # noqa: E402

# Plain words, umlauts and sharp s, capitals and blanks.
TEXTS = ["Grüße aus Köln", "Straße, Maß und Öl", "Übermut tut selten gut", "ÄÖÜ äöü ß"]

# (page, options): every page holds the lines of TEXTS.
PAGES = [
    ("seite.html", []),
    ("seite-alt.html", ["--alt"]),
    ("seite-1252.html", ["--cp1252"]),
    ("seite-1252-alt.html", ["--cp1252", "--alt"]),
]


def gif_width(path):
    with open(path, "rb") as picture:
        header = picture.read(10)
    if header[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError(f"{path} is no GIF")
    return struct.unpack("<H", header[6:8])[0]


def main():
    setzen, giessen = sys.argv[1], sys.argv[2]
    failures = []

    with tempfile.TemporaryDirectory(prefix="ruvo-browser-") as top:
        root = pathlib.Path(top)
        characters = "".join(sorted(set("".join(TEXTS))))
        subprocess.run([giessen, "--schrift", "DejaVu Sans", "--groesse", "32",
                        "--ordner", str(root / "zeichen"), "--zeichen", characters],
                       check=True, stderr=subprocess.DEVNULL)
        for name, options in PAGES:
            with open(root / name, "wb") as page:
                subprocess.run([setzen, "--seite", "--ordner", "zeichen", *options, *TEXTS],
                               check=True, stdout=page)
        # A picture the folder lacks, so that the test is seen to tell.
        with open(root / "fehlt.html", "wb") as page:
            subprocess.run([setzen, "--seite", "--ordner", "zeichen", "q"], check=True,
                           stdout=page)

        port = pictureserver.start(str(root))
        expected_count = sum(len(text) for text in TEXTS)

        with browser.Chromium() as chromium:
            for name, options in PAGES:
                for url in (f"file://{root / name}", f"http://127.0.0.1:{port}/{name}"):
                    pictures = chromium.pictures(url)
                    if len(pictures) != expected_count:
                        failures.append(f"{url}: {len(pictures)} pictures, not {expected_count}")
                    for picture in pictures:
                        width = gif_width(root / picture["src"])
                        if not (picture["complete"] and picture["naturalWidth"] > 0):
                            failures.append(f"{url}: {picture['src']} did not load")
                        elif picture["naturalWidth"] != width or picture["width"] != width:
                            failures.append(
                                f"{url}: {picture['src']} is {picture['naturalWidth']} "
                                f"(shown {picture['width']}) pixels wide, its file {width}")
                    if "--alt" in options:
                        alts = [picture["alt"] for picture in pictures]
                        if [alt for alt in alts if alt] != TEXTS:
                            failures.append(f"{url}: text alternatives {alts}")
                    print(f"{url}: {len(pictures)} pictures")

            for url in (f"file://{root / 'fehlt.html'}", f"http://127.0.0.1:{port}/fehlt.html"):
                missing = chromium.pictures(url)
                if len(missing) != 1 or missing[0]["naturalWidth"] != 0:
                    failures.append(f"{url}: the missing picture shows as {missing}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
