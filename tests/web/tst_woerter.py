# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""A heading on a phone and on a desktop, in headless Chromium and Firefox, at 390 and
1280 pixels wide and device scale factors 1 and 3: a line set with --satz --woerter and
with --satz --einpassen keeps every word whole, breaks where the browser's own text of
the same font in the same box breaks, leaves no picture beyond its box, and has the ink
width of that text; the fitted line keeps every picture at its cast size where the line
fits and draws each from a file of at least as many pixels as it covers; a line with
--woerter alone breaks at blanks only. Prints the figures of the plain --satz line
beside them, which breaks inside words on a phone.

    tst_woerter.py RUVO_SETZEN RUVO_GIESSEN
"""

import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import firefox  # noqa: E402
import pictureserver  # noqa: E402
import satzmeasure  # noqa: E402
import tst_satz  # noqa: E402

TEXT = "Willkommen in Jakobs Tüftelwerkstatt"
FACES = {
    "Dancing Script": tst_satz.FACES["Dancing Script"][0],
    "DejaVu Serif": "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
}
SIZE = 64
WIDTHS = (390, 1280)
SCALES = (1, 3)
HEIGHT = 1200
# The line as the tests set it: the options, and whether it is set as type.
LINES = {
    "satz": ["--satz", "--alt"],
    "woerter": ["--satz", "--woerter", "--alt"],
    "einpassen": ["--satz", "--einpassen", "--alt"],
    "nur-woerter": ["--woerter", "--alt"],
}
WIDTH_TOLERANCE = 0.01

PAGE = """<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
@font-face {{ font-family: "Probe"; src: url("{font}"); }}
body {{ margin: 8px; background: white; }}
#text {{ font-family: "Probe"; font-size: {size}px; color: black; margin: 0;
         font-kerning: normal; font-variant-ligatures: none; }}
</style></head><body>
<div id="row">{row}</div>
<p id="text">{text}</p>
</body></html>
"""

# Sets the text at the row's scale, then reads where each picture and each letter of the
# text stands. Run with `document` and `window` those of the page.
MEASURE = """(function (document, window) {
    const row = document.getElementById("row"), text = document.getElementById("text");
    const fitted = row.querySelector("span[style*='font-size:min']");
    const scale = fitted ? parseFloat(window.getComputedStyle(fitted).fontSize) / 100 : 1;
    text.style.fontSize = (SIZE * scale) + "px";
    const range = document.createRange();
    const letters = [];
    for (let i = 0; i < text.firstChild.length; ++i) {
        range.setStart(text.firstChild, i);
        range.setEnd(text.firstChild, i + 1);
        letters.push(range.getBoundingClientRect().top);
    }
    const paragraph = row.querySelector("p").getBoundingClientRect();
    return JSON.stringify({
        scale: scale, ratio: window.devicePixelRatio,
        viewport: window.innerWidth, scrollWidth: document.documentElement.scrollWidth,
        box: {left: paragraph.left, right: paragraph.right},
        row: row.getBoundingClientRect().toJSON(), text: text.getBoundingClientRect().toJSON(),
        letters: letters,
        pictures: Array.from(row.querySelectorAll("img"), image => {
            const box = image.getBoundingClientRect();
            return {top: box.top, left: box.left, right: box.right, width: box.width,
                    attributeWidth: Number(image.getAttribute("width")),
                    naturalWidth: image.naturalWidth, complete: image.complete,
                    currentSrc: image.currentSrc};
        }),
    });
})""".replace("SIZE", str(SIZE))


def line_starts(tops, text):
    """Where a new line begins: the first letter that is no blank and stands lower than
    the last one that is none."""
    starts, last = [], None
    for i, top in enumerate(tops):
        if text[i] == " ":
            continue
        if last is not None and top > last + 1:
            starts.append(i)
        last = top
    return starts


class ChromiumView:
    def __init__(self, chromium, width, scale):
        self.tab = satzmeasure.Tab(chromium, scale, width, HEIGHT, mobile=width < 800)
        self.scale = scale

    def open(self, url):
        self.tab.open(url)

    def measure(self):
        return json.loads(self.tab.evaluate(f"{MEASURE}(document, window)"))

    def grey(self, box):
        return self.tab.grey(box)

    def close(self):
        pass


class FirefoxView:
    """The page in a frame of the width asked for at the window's top left: a window of
    Firefox is no narrower than its toolbar."""

    def __init__(self, browser_window, root, width):
        self.firefox, self.root, self.width = browser_window, root, width
        self.scale = browser_window.scale

    def open(self, url):
        name = url.rsplit("/", 1)[1]
        frame = f"rahmen-{self.width}-{name}"
        (self.root / frame).write_text(
            f'<!DOCTYPE html><html><body style="margin:0"><iframe src="{name}" '
            f'style="border:0;display:block;width:{self.width}px;height:{HEIGHT}px">'
            f'</iframe></body></html>')
        self.firefox.open(url.rsplit("/", 1)[0] + "/" + frame)
        self.firefox.evaluate("new Promise(done => { const frame = frames[0]; "
                              "const wait = () => frame.document.readyState === 'complete' ? "
                              "frame.document.fonts.ready.then(() => done(1)) : "
                              "setTimeout(wait, 10); wait(); })")

    def measure(self):
        return json.loads(self.firefox.evaluate(f"{MEASURE}(frames[0].document, frames[0])"))

    def grey(self, box):
        if not hasattr(self, "shot"):
            self.shot = numpy.asarray(Image.open(io.BytesIO(self.firefox.screenshot()))
                                      .convert("L"), dtype=numpy.int32)
        left, top = round(box["x"] * self.scale), round(box["y"] * self.scale)
        return self.shot[top:top + round(box["height"] * self.scale),
                         left:left + round(box["width"] * self.scale)]

    def close(self):
        self.__dict__.pop("shot", None)


def judge(what, line, figures, faults):
    """Checks the figures of one page; returns the row's and the text's line starts."""
    pictures = figures["pictures"]
    row_starts = line_starts([picture["top"] for picture in pictures], TEXT)
    text_starts = line_starts(figures["letters"], TEXT)
    broken = [i for i in row_starts if TEXT[i - 1] != " "]
    if line == "satz":
        return row_starts, text_starts, broken
    if broken:
        faults.append(f"{what}: words broken before {[TEXT[i:i + 3] for i in broken]}")
    if not all(picture["complete"] and picture["naturalWidth"] > 0 for picture in pictures):
        faults.append(f"{what}: a picture did not load")
    if line == "nur-woerter":
        return row_starts, text_starts, broken
    if row_starts != text_starts:
        faults.append(f"{what}: lines begin at {row_starts}, the text's at {text_starts}")
    if line == "einpassen":
        # A word wider than the screen stands out of it, as the text's does, unless fitted.
        if figures["scrollWidth"] > figures["viewport"]:
            faults.append(f"{what}: the page is {figures['scrollWidth']} px wide, the screen "
                          f"{figures['viewport']}")
        right = max(picture["right"] for picture in pictures)
        if right > figures["box"]["right"] + 0.5:
            faults.append(f"{what}: a picture reaches {right:.2f}, its box "
                          f"{figures['box']['right']}")
        kept = figures["scale"] == 1
        widest_fits = figures["viewport"] > 1000
        if widest_fits and not kept:
            faults.append(f"{what}: scaled by {figures['scale']} where the line fits")
        if figures["scale"] > 1:
            faults.append(f"{what}: scaled up by {figures['scale']}")
        for picture in pictures:
            if kept and abs(picture["width"] - picture["attributeWidth"]) > 0.01:
                faults.append(f"{what}: a picture {picture['width']} px wide, cast "
                              f"{picture['attributeWidth']}")
                break
            # The browser gives a denser picture's width in CSS pixels.
            density = next((d for d in (2, 3) if f"/{d}x/" in picture["currentSrc"]), 1)
            pixels = picture["naturalWidth"] * density
            if pixels < picture["width"] * figures["ratio"] - 0.01:
                faults.append(f"{what}: {picture['currentSrc']} has {pixels} pixels for "
                              f"{picture['width'] * figures['ratio']:.1f}")
                break
    return row_starts, text_starts, broken


def main():
    setzen, giessen = sys.argv[1], sys.argv[2]
    faults = []
    with tempfile.TemporaryDirectory(prefix="ruvo-woerter-") as top:
        root = pathlib.Path(top)
        (root / "fonts.conf").write_text(tst_satz.FONTCONFIG)
        os.environ["FONTCONFIG_FILE"] = str(root / "fonts.conf")
        pages = []
        for index, (face, path) in enumerate(FACES.items()):
            font = f"schrift{index}{pathlib.Path(path).suffix}"
            shutil.copy(path, root / font)
            folder = f"zeichen{index}"
            subprocess.run([giessen, "--schrift", path, "--groesse", str(SIZE), "--ordner",
                            str(root / folder), "--zeichen", TEXT, "--dichten", "1,2,3",
                            "--versatz"], check=True, stderr=subprocess.DEVNULL)
            for line, options in LINES.items():
                row = subprocess.run([setzen, "--ordner", folder, *options, TEXT], cwd=root,
                                     check=True, capture_output=True, text=True).stdout
                name = f"{folder}-{line}.html"
                (root / name).write_text(PAGE.format(font=font, size=SIZE, text=TEXT, row=row))
                pages.append((face, line, name))

        # The preview page of the fitted line, as ruvo-setzen writes it.
        (root / "seite.html").write_text(subprocess.run(
            [setzen, "--seite", "--satz", "--einpassen", "--alt", "--ordner", "zeichen1", TEXT],
            cwd=root, check=True, capture_output=True, text=True).stdout)
        port = pictureserver.start(str(root))
        print(f"{'browser':8} {'face':15} {'line':11} {'px':>4} {'dpr':>3} {'scale':>6} "
              f"{'row breaks':14} {'text breaks':14} {'in words':8} {'ink':>7}")

        def run(browser_name, view, width):
            for face, line, name in pages:
                view.open(f"http://127.0.0.1:{port}/{name}")
                figures = view.measure()
                what = f"{browser_name}, {face}, {line}, {width} px, device scale {view.scale}"
                row_starts, text_starts, broken = judge(what, line, figures, faults)
                ink = ""
                if line != "nur-woerter":
                    ratio = (satzmeasure.ink_width(view.grey(figures["row"])) /
                             satzmeasure.ink_width(view.grey(figures["text"])))
                    ink = f"{ratio - 1:+7.2%}"
                    if line != "satz" and abs(ratio - 1) > WIDTH_TOLERANCE:
                        faults.append(f"{what}: ink {ratio - 1:+.2%} against the text")
                view.close()
                print(f"{browser_name:8} {face:15} {line:11} {width:4} {view.scale:3} "
                      f"{figures['scale']:6.3f} {str(row_starts):14} {str(text_starts):14} "
                      f"{len(broken):8} {ink:>7}", flush=True)

        with browser.Chromium() as chromium:
            # A phone lays the preview page out at its own width, and the line fits it.
            phone = ChromiumView(chromium, 390, 3)
            try:
                phone.open(f"http://127.0.0.1:{port}/seite.html")
                laid = json.loads(phone.tab.evaluate(
                    "JSON.stringify([innerWidth, document.documentElement.scrollWidth, "
                    "Math.max(...Array.from(document.images, i => i.getBoundingClientRect()"
                    ".right))])"))
            finally:
                phone.tab.close()
            print(f"--seite on a phone: viewport {laid[0]}, page {laid[1]}, "
                  f"pictures up to {laid[2]:.1f}")
            if laid[0] != 390 or laid[1] > 390 or laid[2] > 390:
                faults.append(f"--seite on a phone: viewport {laid[0]}, page {laid[1]} wide, "
                              f"pictures up to {laid[2]}")
            for width in WIDTHS:
                for scale in SCALES:
                    view = ChromiumView(chromium, width, scale)
                    try:
                        run("Chromium", view, width)
                    finally:
                        view.tab.close()
        for width in WIDTHS:
            for scale in SCALES:
                with firefox.Firefox(max(width, 800), HEIGHT, scale) as window:
                    run("Firefox", FirefoxView(window, root, width), width)

    for fault in faults:
        print(f"FAIL: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
