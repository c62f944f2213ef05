# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""A row of pictures against the browser's own setting of the same font: both on one page
in headless Chromium, the text from an @font-face of the font file the pictures were cast
from, at the same pixel size; screenshots of both, and what their ink tells."""

import base64
import io
import json
import time

import numpy
from PIL import Image

# Darker than this (of 255) counts as ink in the masks: half covered.
INK = 128
# Where the ink begins and ends: any pixel it touches visibly, so that a letter's edge
# is found whichever way the antialiasing rounds it.
INK_EDGE = 224
# The mid-grey ink pixels: neither paper nor full ink.
MID_GREY = (40, 215)

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
@font-face {{ font-family: "Probe"; src: url("{font}");{weights} }}
body {{ margin: 0; background: white; }}
div {{ padding: 24px; white-space: nowrap; }}
#text {{ font-family: "Probe"; font-size: {size}px; color: black;{weight}
         font-kerning: normal; font-variant-ligatures: none; }}
p {{ margin: 0; }}
.mark {{ display: inline-block; width: 0; height: 0; }}
</style></head><body>
<div id="text">{text}<span class="mark" id="textmark"></span></div>
<div id="row">{row}</div>
</body></html>
"""

GEOMETRY_SCRIPT = """JSON.stringify({
    text: document.getElementById("text").getBoundingClientRect().toJSON(),
    row: document.getElementById("row").getBoundingClientRect().toJSON(),
    textBaseline: document.getElementById("textmark").getBoundingClientRect().top,
    boxes: Array.from(document.images, image => {
        const box = image.getBoundingClientRect();
        return {src: image.getAttribute("src"), top: box.top, bottom: box.bottom, width: box.width, height: box.height,
                attributeWidth: Number(image.getAttribute("width")),
                attributeHeight: Number(image.getAttribute("height")),
                currentSrc: image.currentSrc, complete: image.complete,
                naturalWidth: image.naturalWidth};
    }),
})"""


def page(font_url, size, text, row, weight=None):
    """With `weight`, the text is set at that weight of a variable font's file."""
    if weight is None:
        return PAGE.format(font=font_url, size=size, text=text, row=row, weights="", weight="")
    return PAGE.format(font=font_url, size=size, text=text, row=row,
                       weights=" font-weight: 1 1000;", weight=f" font-weight: {weight};")


class Tab:
    """A tab of `chromium` (browser.Chromium) at a device scale factor."""

    def __init__(self, chromium, scale=1, width=1600, height=600, mobile=False):
        self.chromium = chromium
        self.scale = scale
        self.target = chromium.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = chromium.call("Target.attachToTarget", targetId=self.target,
                                     flatten=True)["sessionId"]
        chromium.call("Page.enable", self.session)
        chromium.call("Emulation.setDeviceMetricsOverride", self.session, width=width,
                      height=height, deviceScaleFactor=scale, mobile=mobile)

    def close(self):
        self.chromium.call("Target.closeTarget", targetId=self.target)

    def evaluate(self, expression, wait=False):
        result = self.chromium.call("Runtime.evaluate", self.session, expression=expression,
                                    returnByValue=True, awaitPromise=wait)
        return result["result"].get("value")

    def open(self, url, hold_pictures=False):
        """Opens URL and waits for its load event, its fonts and its pictures. With
        hold_pictures, the pictures' requests are held first, and the geometry while
        they are held is returned too (else None)."""
        held_geometry = None
        if hold_pictures:
            self.chromium.call("Fetch.enable", self.session,
                               patterns=[{"urlPattern": "*.gif", "requestStage": "Request"}])
        self.chromium.call("Page.navigate", self.session, url=url)
        deadline = time.monotonic() + self.chromium.timeout
        if hold_pictures:
            # The page is laid out with every picture still on its way.
            self.chromium.wait_for_event("Fetch.requestPaused", self.session, deadline)
            self.evaluate("new Promise(done => { const wait = () => "
                          "document.readyState !== 'loading' ? done(1) : "
                          "setTimeout(wait, 10); wait(); })", wait=True)
            self.evaluate("document.fonts.ready.then(() => 1)", wait=True)
            held_geometry = json.loads(self.evaluate(GEOMETRY_SCRIPT))
            self.chromium.call("Fetch.disable", self.session)
            for event in [e for e in self.chromium.events
                          if e.get("method") == "Fetch.requestPaused"]:
                self.chromium.events.remove(event)
        while True:
            self.chromium.wait_for_event("Page.loadEventFired", self.session, deadline)
            if self.evaluate("location.href") == url:
                break
        self.evaluate("document.fonts.ready.then(() => 1)", wait=True)
        return held_geometry

    def geometry(self):
        return json.loads(self.evaluate(GEOMETRY_SCRIPT))

    def grey(self, box):
        """The box of the page, in device pixels, as grey levels (0 black, 255 white)."""
        shot = self.chromium.call(
            "Page.captureScreenshot", self.session, format="png", captureBeyondViewport=False,
            clip={"x": box["x"], "y": box["y"], "width": box["width"],
                  "height": box["height"], "scale": 1})
        picture = Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("L")
        return numpy.asarray(picture, dtype=numpy.int32)


def ink_columns(grey):
    columns = numpy.nonzero((grey < INK_EDGE).any(axis=0))[0]
    return (int(columns[0]), int(columns[-1]) + 1) if columns.size else (0, 0)


def ink_width(grey):
    first, end = ink_columns(grey)
    return end - first


def aligned_mask(grey, baseline, above, below, width):
    """The ink mask from the first ink column, `above` rows over the baseline and
    `below` under it, `width` columns wide."""
    first, _ = ink_columns(grey)
    padded = numpy.full((above + below, width), 255, dtype=numpy.int32)
    top = baseline - above
    for row in range(above + below):
        source = top + row
        if 0 <= source < grey.shape[0]:
            piece = grey[source, first:first + width]
            padded[row, :piece.size] = piece
    return padded < INK


def overlap(mask_a, mask_b):
    union = numpy.logical_or(mask_a, mask_b).sum()
    return float(numpy.logical_and(mask_a, mask_b).sum() / union) if union else 1.0


def mid_grey_share(grey):
    ink = grey <= MID_GREY[1]
    mid = numpy.logical_and(grey >= MID_GREY[0], ink)
    return float(mid.sum() / ink.sum()) if ink.sum() else 0.0


def compare(tab, picture_baseline):
    """Measures the page open in `tab`: the row's ink width against the text's, the
    overlap of their ink masks, and the mid-grey share of each. The pictures' letters
    stand on the row `picture_baseline` of each picture (CSS pixels from its top)."""
    geometry = tab.geometry()
    scale = tab.scale
    text = tab.grey(geometry["text"])
    row = tab.grey(geometry["row"])
    text_baseline = round((geometry["textBaseline"] - geometry["text"]["y"]) * scale)
    row_baseline = round((geometry["boxes"][0]["top"] + picture_baseline - geometry["row"]["y"])
                         * scale)
    above = max(text_baseline, row_baseline)
    below = max(text.shape[0] - text_baseline, row.shape[0] - row_baseline)
    width = max(ink_width(text), ink_width(row)) + 2
    return {
        "text_width": ink_width(text) / scale,
        "row_width": ink_width(row) / scale,
        "width_ratio": ink_width(row) / ink_width(text),
        "iou": overlap(aligned_mask(text, text_baseline, above, below, width),
                       aligned_mask(row, row_baseline, above, below, width)),
        "text_mid_grey": mid_grey_share(text),
        "row_mid_grey": mid_grey_share(row),
        "geometry": geometry,
    }
