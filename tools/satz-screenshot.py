# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders one line in headless Chromium three ways, one under the other: as ruvo-setzen
sets it without --satz, with --satz, and as the browser sets the font itself; and keeps
the picture for the README.

    satz-screenshot.py RUVO_SETZEN RUVO_GIESSEN OUTPUT.png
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

TEXT = "Jagd Tyff AVATAR Wolke"
FONT = tst_satz.FACES["Dancing Script"][0]
SIZE = 48

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
@font-face {{ font-family: "Probe"; src: url("schrift.otf"); }}
body {{ margin: 0; padding: 16px 24px; background: white; font: 15px "DejaVu Sans"; }}
h2 {{ font-size: 15px; font-weight: normal; color: #555; margin: 10px 0 0; }}
p {{ margin: 0; }}
.text {{ font-family: "Probe"; font-size: {size}px; font-variant-ligatures: none; }}
</style></head><body>
<h2>ruvo-setzen, ohne --satz</h2>{plain}
<h2>ruvo-setzen --satz, Zeichen gegossen mit --dichten 1,2 --versatz</h2>{satz}
<h2>Text im Browser, dieselbe Schrift</h2><p class="text">{text}</p>
</body></html>
"""


def main():
    setzen, giessen, output = (os.path.abspath(argument) for argument in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="ruvo-satzbild-") as work:
        root = pathlib.Path(work)
        (root / "fonts.conf").write_text(tst_satz.FONTCONFIG)
        os.environ["FONTCONFIG_FILE"] = str(root / "fonts.conf")
        shutil.copy(FONT, root / "schrift.otf")
        subprocess.run([giessen, "--schrift", FONT, "--groesse", str(SIZE), "--ordner",
                        str(root / "zeichen"), "--zeichen", TEXT, "--dichten", "1,2",
                        "--versatz"],
                       check=True, stderr=subprocess.DEVNULL)
        lines = {}
        for name, options in (("plain", []), ("satz", ["--satz"])):
            lines[name] = subprocess.run([setzen, "--ordner", "zeichen", *options, TEXT],
                                         cwd=root, check=True, capture_output=True,
                                         text=True).stdout
        (root / "index.html").write_text(PAGE.format(size=SIZE, text=TEXT, **lines))
        port = pictureserver.start(str(root))
        with browser.Chromium() as chromium:
            tab = satzmeasure.Tab(chromium, scale=1, width=640, height=330)
            try:
                tab.open(f"http://127.0.0.1:{port}/index.html")
                shot = chromium.call("Page.captureScreenshot", tab.session, format="png")
            finally:
                tab.close()
        pathlib.Path(output).write_bytes(base64.b64decode(shot["data"]))


if __name__ == "__main__":
    main()
