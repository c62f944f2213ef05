# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""The edges of the letters on white, on a dark and on a blue page and on a picture, in
headless Chromium and Firefox at device scale factors 1 and 3: a line from a folder cast
with --png shows no more edge pixels off the line between the letter's colour and the
page's beneath than the browser's own text of the same font, and about as many edge
pixels; the figures of a GIF folder cast for the blue page stand beside them.

    tst_halo.py RUVO_SETZEN RUVO_GIESSEN
"""

import base64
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
import tst_woerter  # noqa: E402

TEXT = "Willkommen in Jakobs Tüftelwerkstatt"
FACE = tst_satz.FACES["Dancing Script"][0]
SIZE = 64
LETTER = (0xb2, 0x22, 0x22)
CAST_FOR = "#3366cc"
PICTURE = pathlib.Path(__file__).resolve().parents[2] / "resources" / "hintergrund.jpg"
GROUNDS = {
    "weiß": "background: white",
    "#1e1e1e": "background: #1e1e1e",
    "#3366cc": "background: #3366cc",
    "Bild": 'background: url("hintergrund.jpg") 0 0 / 700px auto',
}
# A pixel counts as changed by the letter, as off the line between the letter's colour and
# the page's, this far from them (of 255 per channel, as a distance in RGB).
CHANGED = 6
OFF_LINE = 12
# The PNG line's edge pixels off the line may exceed the text's share by this, and its
# edge pixels lie within this factor of the text's number.
HALO_MARGIN = 0.02
SOFTNESS = (0.5, 2.0)

PAGE = """<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
@font-face {{ font-family: "Probe"; src: url("{font}"); }}
body {{ margin: 0; padding: 16px; {ground}; }}
body.leer #row, body.leer #text {{ visibility: hidden; }}
#row, #text {{ white-space: nowrap; }}
#text {{ font-family: "Probe"; font-size: {size}px; color: rgb{letter}; margin: 0;
         font-kerning: normal; font-variant-ligatures: none; }}
</style></head><body>
<div id="row">{row}</div>
<p id="text">{text}</p>
</body></html>
"""

BOXES = """(function (document) {
    return JSON.stringify({row: document.getElementById("row").getBoundingClientRect().toJSON(),
                           text: document.getElementById("text").getBoundingClientRect().toJSON()});
})"""


def halo(shot, ground):
    """Of the pixels the letters changed, the share neither the letter's colour nor on the
    line from it to the page beneath, and how many there are besides full ink."""
    shot = shot.astype(float)
    ground = ground.astype(float)
    letter = numpy.array(LETTER, dtype=float)
    changed = numpy.linalg.norm(shot - ground, axis=2) > CHANGED
    edge = numpy.logical_and(changed, numpy.linalg.norm(shot - letter, axis=2) > CHANGED)
    towards = ground - letter
    length = numpy.maximum((towards ** 2).sum(axis=2), 1e-9)
    along = numpy.clip(((shot - letter) * towards).sum(axis=2) / length, 0, 1)
    distance = numpy.linalg.norm(shot - (letter + along[..., None] * towards), axis=2)
    off = numpy.logical_and(edge, distance > OFF_LINE)
    edges = int(edge.sum())
    return (float(off.sum() / edges) if edges else 0.0), edges


class Shots:
    """The page's boxes as RGB pictures, with the letters and without."""

    def __init__(self, view):
        self.view = view

    def boxes(self):
        if isinstance(self.view, tst_woerter.ChromiumView):
            return json.loads(self.view.tab.evaluate(f"{BOXES}(document)"))
        return json.loads(self.view.firefox.evaluate(f"{BOXES}(frames[0].document)"))

    def rgb(self, box):
        if isinstance(self.view, tst_woerter.ChromiumView):
            tab = self.view.tab
            shot = tab.chromium.call(
                "Page.captureScreenshot", tab.session, format="png",
                clip={"x": box["x"], "y": box["y"], "width": box["width"],
                      "height": box["height"], "scale": 1})
            return numpy.asarray(Image.open(io.BytesIO(base64.b64decode(shot["data"])))
                                 .convert("RGB"), dtype=numpy.int32)
        whole = numpy.asarray(Image.open(io.BytesIO(self.view.firefox.screenshot()))
                              .convert("RGB"), dtype=numpy.int32)
        scale = self.view.scale
        left, top = round(box["x"] * scale), round(box["y"] * scale)
        return whole[top:top + round(box["height"] * scale),
                     left:left + round(box["width"] * scale)]

    def hide(self, hidden):
        script = f"document.body.classList.toggle('leer', {'true' if hidden else 'false'})"
        if isinstance(self.view, tst_woerter.ChromiumView):
            self.view.tab.evaluate(script)
            self.view.tab.evaluate("new Promise(done => requestAnimationFrame(() => "
                                   "requestAnimationFrame(() => done(1))))", wait=True)
        else:
            self.view.firefox.evaluate(
                f"(function (document) {{ {script}; return 1; }})(frames[0].document)")
            self.view.firefox.evaluate("new Promise(done => requestAnimationFrame(() => "
                                       "requestAnimationFrame(() => done(1))))")


def main():
    setzen, giessen = sys.argv[1], sys.argv[2]
    faults = []
    with tempfile.TemporaryDirectory(prefix="ruvo-halo-") as top:
        root = pathlib.Path(top)
        (root / "fonts.conf").write_text(tst_satz.FONTCONFIG)
        os.environ["FONTCONFIG_FILE"] = str(root / "fonts.conf")
        shutil.copy(FACE, root / "schrift.otf")
        shutil.copy(PICTURE, root / "hintergrund.jpg")
        colour = "#%02x%02x%02x" % LETTER
        folders = {"GIF": ["--seitenfarbe", CAST_FOR], "PNG": ["--png"]}
        pages = []
        for kind, options in folders.items():
            subprocess.run([giessen, "--schrift", FACE, "--groesse", str(SIZE), "--farbe",
                            colour, "--ordner", str(root / kind), "--zeichen", TEXT,
                            "--dichten", "1,2,3", "--versatz", *options],
                           check=True, stderr=subprocess.DEVNULL)
            row = subprocess.run([setzen, "--satz", "--alt", "--ordner", kind, TEXT], cwd=root,
                                 check=True, capture_output=True, text=True).stdout
            for name, ground in GROUNDS.items():
                page = f"{kind}-{len(pages)}.html"
                (root / page).write_text(PAGE.format(font="schrift.otf", ground=ground,
                                                     size=SIZE, letter=LETTER, row=row,
                                                     text=TEXT))
                pages.append((kind, name, page))
        port = pictureserver.start(str(root))
        print(f"{'browser':8} {'dpr':>3} {'folder':6} {'page':8} {'off row':>8} {'off text':>8} "
              f"{'edges row':>9} {'edges text':>10}")

        def run(browser_name, view):
            shots = Shots(view)
            for kind, name, page in pages:
                view.open(f"http://127.0.0.1:{port}/{page}")
                boxes = shots.boxes()
                shots.hide(False)
                inked = {part: shots.rgb(boxes[part]) for part in ("row", "text")}
                shots.hide(True)
                ground = {part: shots.rgb(boxes[part]) for part in ("row", "text")}
                row_off, row_edges = halo(inked["row"], ground["row"])
                text_off, text_edges = halo(inked["text"], ground["text"])
                print(f"{browser_name:8} {view.scale:3} {kind:6} {name:8} {row_off:8.1%} "
                      f"{text_off:8.1%} {row_edges:9} {text_edges:10}", flush=True)
                if kind != "PNG":
                    continue
                what = f"{browser_name}, device scale {view.scale}, page {name}"
                if row_off > text_off + HALO_MARGIN:
                    faults.append(f"{what}: {row_off:.1%} of the edge pixels off the line, "
                                  f"the text {text_off:.1%}")
                if not SOFTNESS[0] * text_edges <= row_edges <= SOFTNESS[1] * text_edges:
                    faults.append(f"{what}: {row_edges} edge pixels, the text {text_edges}")

        with browser.Chromium() as chromium:
            for scale in (1, 3):
                view = tst_woerter.ChromiumView(chromium, 1600, scale)
                try:
                    run("Chromium", view)
                finally:
                    view.tab.close()
        for scale in (1, 3):
            with firefox.Firefox(1600, tst_woerter.HEIGHT, scale) as window:
                run("Firefox", tst_woerter.FirefoxView(window, root, 1600))

    for fault in faults:
        print(f"FAIL: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
