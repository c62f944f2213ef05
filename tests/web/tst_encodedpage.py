# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""A --seite --alt --kodieren page of every character of code page 1252 that a picture
can stand for: headless Chromium loads every picture, from a file and from a web server
on 127.0.0.1, in UTF-8 and in code page 1252; and the W3C's Nu HTML checker finds no
error in the UTF-8 page (HTML takes no other encoding as valid). The same page without
--kodieren shows that the checker tells.

    tst_encodedpage.py RUVO_SETZEN RUVO_GIESSEN CHECKER_DIR

The checker (vnu-jar, at VNU_VERSION) is installed into CHECKER_DIR by npm when it is
not there yet; where it cannot be, tidy checks the page instead.
"""

import glob
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import pictureserver  # noqa: E402

VNU_VERSION = "26.10.12"
# Every byte but the C0 controls, DEL and the five that code page 1252 leaves unassigned;
# and the slash, which no file name holds.
EVERY_CHARACTER = bytes(b for b in range(0x20, 0x100)
                        if b not in (0x2F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D)).decode("cp1252")
TEXTS = [EVERY_CHARACTER, "# und \\ und 100 %"]


def html_checker(folder):
    """The command that checks a page, or None for tidy."""
    java = shutil.which("java")
    jars = glob.glob(os.path.join(folder, "node_modules", "vnu-jar", "build", "dist", "vnu.jar"))
    if not jars and java and shutil.which("npm"):
        subprocess.run(["npm", "install", "--prefix", folder, "--no-audit", "--no-fund",
                        "--ignore-scripts", f"vnu-jar@{VNU_VERSION}"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        jars = glob.glob(os.path.join(folder, "node_modules", "vnu-jar", "build", "dist",
                                      "vnu.jar"))
    if jars and java:
        return [java, "-jar", jars[0], "--errors-only"]
    return None


def checker_errors(checker, page, encoding):
    if checker:
        result = subprocess.run([*checker, str(page)], capture_output=True, text=True)
        return [line for line in result.stderr.splitlines() if "error" in line]
    # tidy's status is 2 for errors; its warnings are of the line's own format.
    result = subprocess.run(["tidy", "-q", "-e", "-win1252" if encoding == "cp1252" else "-utf8",
                             str(page)], capture_output=True, text=True)
    return result.stderr.splitlines() if result.returncode >= 2 else []


def main():
    setzen, giessen, checker_folder = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []

    with tempfile.TemporaryDirectory(prefix="ruvo-encoded-") as top:
        root = pathlib.Path(top)
        folder = str(root / "zeichen")
        for extra in ([], ["--zeichen", "#\\"]):
            subprocess.run([giessen, "--schrift", "DejaVu Sans", "--groesse", "16", "--ordner",
                            folder, *extra], stderr=subprocess.DEVNULL)
        pages = {}
        for encoding, options in (("utf8", []), ("cp1252", ["--cp1252"])):
            for kind, extra in (("kodiert", ["--kodieren"]), ("zeile", [])):
                name = f"{kind}-{encoding}.html"
                with open(root / name, "wb") as page:
                    subprocess.run([setzen, "--seite", "--alt", *extra, *options, "--ordner",
                                    "zeichen", "--", *TEXTS], check=True, stdout=page)
                pages[(kind, encoding)] = root / name

        checker = html_checker(checker_folder)
        print("HTML checker:", " ".join(checker) if checker else "tidy (vnu-jar not installed)")
        errors = checker_errors(checker, pages[("kodiert", "utf8")], "utf8")
        if errors:
            failures.append(f"the page with --kodieren has {len(errors)} errors:\n  "
                            + "\n  ".join(errors[:10]))
        if checker and not checker_errors(checker, pages[("zeile", "utf8")], "utf8"):
            failures.append("the checker finds no error in the page without --kodieren: it "
                            "does not tell")

        port = pictureserver.start(str(root))
        expected = sum(len(text) for text in TEXTS)
        with browser.Chromium() as chromium:
            for encoding in ("utf8", "cp1252"):
                name = pages[("kodiert", encoding)].name
                for url in (f"file://{root / name}", f"http://127.0.0.1:{port}/{name}"):
                    pictures = chromium.pictures(url)
                    if len(pictures) != expected:
                        failures.append(f"{url}: {len(pictures)} pictures, not {expected}")
                    lost = [p["src"] for p in pictures
                            if not (p["complete"] and p["naturalWidth"] > 0)]
                    if lost:
                        failures.append(f"{url}: did not load: {' '.join(lost)}")
                    print(f"{url}: {len(pictures) - len(lost)} of {len(pictures)} pictures loaded")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
