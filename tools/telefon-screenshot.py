# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders a heading on a phone's screen, 390 pixels wide at device scale factor 2, in
headless Chromium: set with --satz alone, which breaks inside words, and with --satz
--einpassen from a folder cast with --png, whole and fitted, on a picture; and keeps the
picture for the README.

    telefon-screenshot.py RUVO_SETZEN RUVO_GIESSEN OUTPUT.png
"""

import base64
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

top = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(top / "tests" / "web"))
import browser  # noqa: E402
import pictureserver  # noqa: E402
import satzmeasure  # noqa: E402
import tst_satz  # noqa: E402

TEXT = "Willkommen in Jakobs Tüftelwerkstatt"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
SIZE = 64
WIDTH, HEIGHT, SCALE = 390, 640, 2

PAGE = """<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
body {{ margin: 0; padding: 8px 12px; font: 14px "DejaVu Sans"; color: #333;
        background: white; }}
h2 {{ font-size: 14px; font-weight: normal; margin: 8px 0 0; }}
.bild {{ background: url("hintergrund.jpg") 0 0 / 600px auto; padding: 1px 8px 8px; }}
</style></head><body>
<h2>ruvo-setzen --satz: bricht mitten im Wort um</h2>{satz}
<h2>ruvo-setzen --satz --einpassen, gegossen mit --png</h2>
<div class="bild">{fitted}</div>
</body></html>
"""


def main():
    setzen, giessen, output = (os.path.abspath(argument) for argument in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="ruvo-telefon-") as work:
        root = pathlib.Path(work)
        (root / "fonts.conf").write_text(tst_satz.FONTCONFIG)
        os.environ["FONTCONFIG_FILE"] = str(root / "fonts.conf")
        shutil.copy(top / "resources" / "hintergrund.jpg", root / "hintergrund.jpg")
        for folder, options in (("gif", ["--farbe", "darkred"]),
                                ("png", ["--farbe", "#fff3c4", "--png"])):
            subprocess.run([giessen, "--schrift", FONT, "--groesse", str(SIZE),
                            "--ordner", str(root / folder), "--zeichen", TEXT,
                            "--dichten", "1,2,3", "--versatz", *options],
                           check=True, stderr=subprocess.DEVNULL)
        lines = {}
        for name, options in (("satz", ["--ordner", "gif", "--satz"]),
                              ("fitted", ["--ordner", "png", "--satz", "--einpassen"])):
            lines[name] = subprocess.run([setzen, "--alt", *options, TEXT], cwd=root,
                                         check=True, capture_output=True, text=True).stdout
        (root / "index.html").write_text(PAGE.format(**lines))
        port = pictureserver.start(str(root))
        with browser.Chromium() as chromium:
            tab = satzmeasure.Tab(chromium, scale=SCALE, width=WIDTH, height=HEIGHT, mobile=True)
            try:
                tab.open(f"http://127.0.0.1:{port}/index.html")
                shot = chromium.call("Page.captureScreenshot", tab.session, format="png")
            finally:
                tab.close()
        pathlib.Path(output).write_bytes(base64.b64decode(shot["data"]))


if __name__ == "__main__":
    main()
