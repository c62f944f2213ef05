# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lines set with --satz in headless Chromium, against the browser's own setting of the
font file the pictures were cast from (@font-face, same pixel size, unhinted greyscale; a
variable font's named instance at its weight):
the row is as wide as the text and its ink lies on the text's; on a screen of device
scale factor 2 it shows the 2x pictures and is as sharp as the text; every picture's box
is its width and height before its picture has come and after; and --pruefen --satz asks
the web server for the 2x pictures and the offset ones too. Prints the figures of the
plain line beside those of --satz, from a folder without and one with offset pictures
(ruvo-giessen --versatz).

    tst_satz.py RUVO_SETZEN RUVO_GIESSEN
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import pictureserver  # noqa: E402
import satzmeasure  # noqa: E402

TEXT = "Jagd Tyff AVATAR Wolke"
# The face, its file, and for a variable font's named instance its style and the weight a
# page sets it at.
FACES = {
    "Dancing Script": ("/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf",),
    "DejaVu Serif Italic": ("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",),
    "Liberation Serif Italic": (
        "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf",),
    "Inter Bold": (subprocess.run(["fc-match", "-f", "%{file}", "Inter:style=Bold"],
                                  check=True, capture_output=True, text=True).stdout,
                   "Bold", 700),
}
SIZES = (24, 48)

WIDTH_TOLERANCE = 0.01
# The browser draws each picture at a whole pixel but a glyph at a quarter pixel. Without
# offset pictures that costs a sixth to a quarter of the overlap at 24 pixels, where a
# stroke is one or two pixels wide; with them, each letter stands at its quarter pixel.
LEAST_OVERLAP = {"satz": {24: 0.70, 48: 0.80}, "versatz": {24: 0.80, 48: 0.80}}
MID_GREY_LIMIT = 1.2
LINES = ("plain", "satz", "versatz")

# The browser's text drawn as the caster draws: unhinted, greyscale.
FONTCONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
  </match>
</fontconfig>
"""


def baseline_of(folder):
    with open(folder / "satzdaten.txt", encoding="utf-8") as metrics:
        for line in metrics:
            if line.startswith("grundlinie "):
                return int(line.split()[1])
    raise ValueError(f"{folder}: no baseline")


def box_faults(geometry, when):
    faults = []
    for box in geometry["boxes"]:
        if (box["width"], box["height"]) != (box["attributeWidth"], box["attributeHeight"]):
            faults.append(f"{box['src']} {when}: box {box['width']}x{box['height']}, "
                          f"not {box['attributeWidth']}x{box['attributeHeight']}")
    return faults


def main():
    setzen, giessen = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="ruvo-satz-") as top:
        root = pathlib.Path(top)
        (root / "fonts.conf").write_text(FONTCONFIG)
        os.environ["FONTCONFIG_FILE"] = str(root / "fonts.conf")
        pages = []
        for index, (face, (path, *instance)) in enumerate(FACES.items()):
            style = ["--stil", instance[0]] if instance else []
            weight = instance[1] if instance else None
            font = f"schrift{index}{pathlib.Path(path).suffix}"
            shutil.copy(path, root / font)
            for size in SIZES:
                for offsets in (False, True):
                    folder = f"zeichen{index}-{size}{'-v' if offsets else ''}"
                    subprocess.run([giessen, "--schrift", path, *style, "--groesse", str(size),
                                    "--ordner", str(root / folder), "--zeichen", TEXT,
                                    "--dichten", "1,2", *(["--versatz"] if offsets else [])],
                                   check=True, stderr=subprocess.DEVNULL)
                for line in LINES:
                    folder = f"zeichen{index}-{size}{'-v' if line == 'versatz' else ''}"
                    options = [] if line == "plain" else ["--satz"]
                    row = subprocess.run([setzen, "--ordner", folder, *options, TEXT],
                                         cwd=root, check=True, capture_output=True,
                                         text=True).stdout
                    name = f"{folder}-{line}.html"
                    (root / name).write_text(satzmeasure.page(font, size, TEXT, row, weight))
                    pages.append((face, size, line, name, baseline_of(root / folder)))

        # Folders whose 2x pictures lack one, checked on the web server; in the one with
        # offsets, "b" of "Ab" stands a quarter pixel off.
        for checked, options in (("geprueft", []), ("geprueft-v", ["--versatz"])):
            subprocess.run([giessen, "--schrift", FACES["DejaVu Serif Italic"][0], "--ordner",
                            str(root / checked), "--zeichen", "Ab", "--dichten", "1,2",
                            *options], check=True, stderr=subprocess.DEVNULL)
        (root / "geprueft" / "2x" / "b.gif").unlink()

        port = pictureserver.start(str(root))
        for checked, missing in (("geprueft", "2x/b.gif"), ("geprueft-v", None)):
            web = f"http://127.0.0.1:{port}/{checked}"
            if missing is None:
                named = subprocess.run([setzen, "--satz", "--ordner", checked, "Ab"], cwd=root,
                                       check=True, capture_output=True, text=True).stdout
                missing = named.split('srcset="')[-1].split('"')[0].split(" ")[0]
                missing = missing.removeprefix(f"{checked}/")
                (root / checked / missing).unlink()
            check = subprocess.run([setzen, "--pruefen", "--satz", "--ordner", web,
                                    "--satzdaten", str(root / checked), "Ab"],
                                   capture_output=True, text=True)
            if (check.returncode, check.stdout) != (3, f"{web}/{missing}\n"):
                failures.append(f"--pruefen --satz on the web: status {check.returncode}, "
                                f"{check.stdout!r} {check.stderr!r}, not {missing}")
        print(f"{'face':24} {'px':>3} {'line':7} {'dpr':>3} {'text':>6} {'row':>6} "
              f"{'width':>7} {'IoU':>5} {'grey text':>9} {'grey row':>8}")
        with browser.Chromium() as chromium:
            for face, size, line, name, baseline in pages:
                satz = line != "plain"
                for scale in (1, 2):
                    tab = satzmeasure.Tab(chromium, scale)
                    try:
                        url = f"http://127.0.0.1:{port}/{name}"
                        held = tab.open(url, hold_pictures=satz)
                        figures = satzmeasure.compare(tab, baseline)
                    finally:
                        tab.close()
                    print(f"{face:24} {size:3} {line:7} {scale:3} "
                          f"{figures['text_width']:6.1f} {figures['row_width']:6.1f} "
                          f"{figures['width_ratio'] - 1:+7.1%} {figures['iou']:5.2f} "
                          f"{figures['text_mid_grey']:9.2f} {figures['row_mid_grey']:8.2f}",
                          flush=True)
                    if not satz:
                        continue
                    what = f"{face} {size} px, {line}, device scale factor {scale}"
                    if abs(figures["width_ratio"] - 1) > WIDTH_TOLERANCE:
                        failures.append(f"{what}: row {figures['row_width']} px wide, text "
                                        f"{figures['text_width']} px")
                    if scale == 1 and figures["iou"] < LEAST_OVERLAP[line][size]:
                        failures.append(f"{what}: ink overlaps the text's by {figures['iou']:.2f}")
                    if scale == 2:
                        if figures["row_mid_grey"] > MID_GREY_LIMIT * figures["text_mid_grey"]:
                            failures.append(f"{what}: mid-grey share {figures['row_mid_grey']:.2f}"
                                            f", text {figures['text_mid_grey']:.2f}")
                        for box in figures["geometry"]["boxes"]:
                            if "/2x/" not in box["currentSrc"]:
                                failures.append(f"{what}: {box['src']} shows {box['currentSrc']}")
                    failures += box_faults(held, f"{what}, before loading")
                    failures += box_faults(figures["geometry"], f"{what}, loaded")
                    if not all(box["complete"] and box["naturalWidth"] == box["attributeWidth"]
                               for box in figures["geometry"]["boxes"]):
                        failures.append(f"{what}: a picture did not load at its size")

    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
