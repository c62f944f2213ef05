# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""ruvo-setzen --pruefen against nginx, Apache and lighttpd, started here on free ports
of 127.0.0.1 with configurations of our own: plain HTTP/1.1 and TLS with HTTP/2, a folder
moved with 301, pictures deleted, and "%" that some servers refuse. Each check runs
several times and must give the same answer every time.

    tst_realservers.py RUVO_SETZEN RUVO_GIESSEN

A server that is not installed is skipped; with none installed, the test fails.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from realservers import RealServers, program  # noqa: E402

RUNS = 5
CAST = "abcAÄß€é%"
DELETED = ["b.gif"]  # cast, then deleted: missing as any picture never cast
TEXT = "abcqAÄß€é"
# The pictures of TEXT in order, as the line names them, and whether the folder has them.
PICTURES = [("a.gif", True), ("b.gif", False), ("c.gif", True), ("q.gif", False),
            ("acap.gif", True), ("aumlcap.gif", True), ("ß.gif", True), ("€.gif", True),
            ("é.gif", True)]
PERCENT_WARNING = ("Warnung zu „%“ (U+0025): strenge Webserver lehnen ein „%“ ohne zwei "
                   "Hexziffern ab\n")
# What each server makes of /zeichen/%.gif, which a browser asks for as it stands.
REFUSES_PERCENT = {"nginx": True, "apache": True, "lighttpd": False}
SLASH_LINE = "„/“ (U+002F) kann kein Browser zeigen: kein Dateiname kann „/“ enthalten\n"

failures = []


# The line a check run to its end closes with, on standard error after the report.
CLOSING_LINE = re.compile(r"(?:^|(?<=\n))ruvo-setzen: \d+ Bild(?:er)? gefragt, \d+ gefunden[^\n]*\.\n\Z")


def check(setzen, environment, arguments, stdin=None):
    """The check's status, output and standard error without its closing line, which a
    check that ran to its end must have."""
    result = subprocess.run([setzen, "--pruefen", *arguments], input=stdin, capture_output=True,
                            encoding="utf-8", env=environment, timeout=120)
    errors = result.stderr
    closed = CLOSING_LINE.search(errors)
    if closed:
        errors = errors[:closed.start()]
    elif result.returncode in (0, 3):
        errors += "(no closing line)"
    return result.returncode, result.stdout, errors


def expect_every_time(name, setzen, environment, arguments, status, out, stdin=None):
    for run in range(RUNS):
        got = check(setzen, environment, arguments, stdin)
        if got != (status, out, ""):
            failures.append(f"{name}, run {run + 1}: got {got!r}, expected {(status, out, '')!r}")
            return


def every_character():
    codes = [b for b in range(0x20, 0x100) if b not in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D)]
    return bytes(codes).decode("cp1252")


def main():
    setzen, giessen = sys.argv[1], sys.argv[2]
    names = [name for name in ("nginx", "apache", "lighttpd") if program(name)]
    if not names:
        print("none of nginx, apache2 and lighttpd is installed", file=sys.stderr)
        return 1
    skipped = sorted({"nginx", "apache", "lighttpd"} - set(names))
    if skipped:
        print("not installed, skipped: " + ", ".join(skipped))

    with tempfile.TemporaryDirectory() as top:
        # The servers' own users read the folders under root.
        os.chmod(top, 0o755)
        root = os.path.join(top, "root")
        work = os.path.join(top, "work")
        os.makedirs(work)
        os.umask(0o022)
        for folder, extra in (("zeichen", ["--zeichen", CAST]), ("alle", []),
                              ("alle", ["--zeichen", "#\\"])):
            subprocess.run([giessen, "--schrift", "DejaVu Sans", "--groesse", "16", "--ordner",
                            os.path.join(root, folder), *extra], check=True,
                           stderr=subprocess.DEVNULL)
        for deleted in DELETED:
            os.remove(os.path.join(root, "zeichen", deleted))

        with RealServers(root, work) as servers:
            # The test's CA, trusted by the check alone, as the curl tool takes it.
            environment = dict(os.environ, CURL_CA_BUNDLE=servers.ca_file)
            for proxy in ("http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"):
                environment.pop(proxy, None)
            for name in names:
                http, https = servers.start(name)
                for base in (f"http://127.0.0.1:{http}", f"https://127.0.0.1:{https}"):
                    label = f"{name} {base.split(':')[0]}"
                    missing = "".join(f"{base}/zeichen/{picture}\n"
                                      for picture, present in PICTURES if not present)
                    expect_every_time(f"{label}, pictures deleted", setzen, environment,
                                      ["--ordner", f"{base}/zeichen", TEXT], 3, missing)
                    moved = "".join(
                        f"{base}/moved/{picture}\t"
                        + ("" if present else "fehlt (")
                        + f"umgeleitet nach „{base}/zeichen/{picture}“"
                        + ("" if present else ")") + "\n"
                        for picture, present in PICTURES)
                    expect_every_time(f"{label}, folder moved with 301", setzen, environment,
                                      ["--ordner", f"{base}/moved", TEXT], 3, moved)
                    refused = (f"{base}/zeichen/%.gif\tvom Server verweigert: 400 Bad Request\n"
                               if REFUSES_PERCENT[name] else "")
                    expect_every_time(f"{label}, percent sign", setzen, environment,
                                      ["--ordner", f"{base}/zeichen", "a%"],
                                      3 if refused else 0, PERCENT_WARNING + refused)
                    # Encoded, every character's picture loads, but the slash's.
                    expect_every_time(f"{label}, every character encoded", setzen, environment,
                                      ["--kodieren", "--ordner", f"{base}/alle"], 3, SLASH_LINE,
                                      stdin=every_character())

    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print(f"PASS: {', '.join(names)}, {RUNS} runs of each check")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
