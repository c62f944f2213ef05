# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's tutorial as a newcomer pastes it: the commands of its ```sh anleitung
blocks, taken from the README itself, run one after another in one bash, in a clone
whose build/ holds the built tools, with HOME in a folder of its own. Then each step's
result is checked: every command succeeded, what it made is there, no command changed or
removed a file an earlier one made, the checks found every picture, and the pages that
xdg-open was given show every picture in headless Chromium.

    tst_tutorial.py README RUVO_SETZEN RUVO_GIESSEN
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SECTION = "## Anleitung: Vom Font zur Webseite"
TEXT = "Grüße aus Ruvo!"


def tutorial_steps(readme):
    """[(step, [command, ...])] of the tutorial's marked blocks, in order; a command is
    one line, or several joined by a backslash at the end, as the shell reads them."""
    text = readme.read_text(encoding="utf-8")
    start = text.index(SECTION)
    end = text.find("\n## ", start + len(SECTION))
    lines = text[start:end if end >= 0 else len(text)].splitlines()
    steps = []
    step = None
    block = None
    for line in lines:
        number = re.match(r"^(\d+)\. \*\*", line)
        if number:
            step = int(number.group(1))
        stripped = line.strip()
        if block is None:
            if stripped == "```sh anleitung":
                block = []
        elif stripped == "```":
            steps.append((step, block))
            block = None
        else:
            block.append(line[3:] if line.startswith("   ") else line)
    commands = []
    for step, block in steps:
        joined = []
        for line in block:
            if joined and joined[-1].endswith("\\"):
                joined[-1] += "\n" + line
            elif line.strip() and not line.lstrip().startswith("#"):
                joined.append(line)
        commands.append((step, joined))
    return commands


def script_for(steps):
    """A bash script that runs every command in the one shell, so that cd and export
    carry on, notes each one's status, output and the files under HOME after it."""
    lines = ['exec 3>"$RUVO_TUTORIAL/status"']
    number = 0
    for step, commands in steps:
        for command in commands:
            number += 1
            lines += [
                "{",
                command,
                f'}} >"$RUVO_TUTORIAL/{number}.out" 2>"$RUVO_TUTORIAL/{number}.err" </dev/null',
                f'echo "{number} {step} $?" >&3',
                f'find "$HOME" -path "$HOME/.cache" -prune -o -type f -printf "%P\\t%T@\\t%s\\n" '
                f'| sort >"$RUVO_TUTORIAL/{number}.files"',
            ]
    return "\n".join(lines) + "\n"


def main():
    readme, setzen, giessen = map(pathlib.Path, sys.argv[1:4])
    failures = []
    steps = tutorial_steps(readme)
    if [step for step, _ in steps][:1] != [0] or not any(commands for _, commands in steps):
        print(f"FAIL: no marked blocks from step 0 on in {SECTION!r}")
        return 1

    with tempfile.TemporaryDirectory(prefix="ruvo-tutorial-") as top:
        root = pathlib.Path(top)
        notes = root / "notes"
        home = root / "home"
        clone = root / "klon"
        fakes = root / "bin"
        for folder in (notes, home, fakes, clone / "build" / "cli", clone / "build" / "giessen"):
            folder.mkdir(parents=True)
        (clone / "build" / "cli" / "ruvo-setzen").symlink_to(setzen.resolve())
        (clone / "build" / "giessen" / "ruvo-giessen").symlink_to(giessen.resolve())
        # The browser the tutorial opens is headless Chromium, below: xdg-open notes the page.
        opener = fakes / "xdg-open"
        opener.write_text('#!/bin/sh\nrealpath -- "$1" >>"$RUVO_TUTORIAL/opened"\n')
        opener.chmod(0o755)

        environment = dict(os.environ, HOME=str(home), RUVO_TUTORIAL=str(notes),
                           PATH=f"{fakes}:{os.environ['PATH']}")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "OLDPWD", "CDPATH"):
            environment.pop(name, None)
        run = subprocess.run(["bash", "--noprofile", "--norc", "-c", script_for(steps)],
                             cwd=clone, env=environment, timeout=240)
        if run.returncode != 0:
            failures.append(f"the tutorial's shell ended with status {run.returncode}")

        statuses = [line.split() for line in (notes / "status").read_text().splitlines()]
        commands = [command for _, block in steps for command in block]
        if len(statuses) != len(commands):
            failures.append(f"{len(statuses)} of {len(commands)} commands ran")
        for (number, step, status), command in zip(statuses, commands):
            error = (notes / f"{number}.err").read_text(errors="replace").strip()
            if status != "0":
                failures.append(f"step {step}: `{command}` ended with status {status}: {error}")
            else:
                print(f"PASS: step {step}: `{command.splitlines()[0]}`")

        # Nothing a command made is changed or lost by a later one.
        seen = {}
        for number, step, _ in statuses:
            files = dict(line.split("\t", 1)
                         for line in (notes / f"{number}.files").read_text().splitlines())
            for name, (made_in, stamp) in seen.items():
                if files.get(name) != stamp:
                    what = "removed" if name not in files else "changed"
                    failures.append(f"step {step} {what} {name}, which step {made_in} made")
                    seen[name] = (step, files.get(name))
            for name, stamp in files.items():
                seen.setdefault(name, (step, stamp))
        if [name for name in os.listdir(clone) if name != "build"]:
            failures.append(f"the tutorial wrote into the clone: {os.listdir(clone)}")

        def outputs(step):
            return [(notes / f"{number}.out").read_text(errors="replace")
                    for number, s, _ in statuses if int(s) == step]

        def errors(step):
            return [(notes / f"{number}.err").read_text(errors="replace")
                    for number, s, _ in statuses if int(s) == step]

        work = home / "ruvo-beispiel"
        page = work / "seite"
        checks = [
            ("step 1 lists font families", all(outputs(1)) and outputs(1) != []),
            ("step 2 casts the folder with its 2x and offset folders and metrics",
             all((page / "zeichen" / sub / name).is_file()
                 for sub in ("", "2x", "v1", "v2", "v3", "v3/2x")
                 for name in ("gcap.gif", "uuml.gif", "ß.gif", "satzdaten.txt"))),
            ("step 2 reports the cast with nothing kept",
             any(re.search(r"ruvo-giessen: \d+ Bilder in „seite/zeichen“ gegossen, 0 behalten",
                           error) for error in errors(2))),
            ("step 3 writes the line with its text alternative",
             (page / "zeile.html").read_text(encoding="utf-8").startswith(
                 f'<p><img src="zeichen/gcap.gif" border ="0" alt="{TEXT}">')
             if (page / "zeile.html").is_file() else False),
            ("step 3 writes the line set as type beside it",
             'srcset="zeichen/' in (page / "zeile-satz.html").read_text(encoding="utf-8")
             if (page / "zeile-satz.html").is_file() else False),
            ("step 4 finds every picture, and says so",
             len(errors(4)) == 2 and all(out == "" for out in outputs(4))
             and all(re.fullmatch(r"ruvo-setzen: (\d+) Bilder gefragt, \1 gefunden\.\n", error)
                     for error in errors(4))),
            ("step 5 writes the pages in their colours",
             (page / "index.html").is_file() and (page / "creme.html").is_file()
             and "#fff8e7" in (page / "creme.html").read_text(encoding="utf-8")),
        ]
        for name, passed in checks:
            if passed:
                print(f"PASS: {name}")
            else:
                failures.append(name)

        opened = (notes / "opened").read_text().splitlines() if (notes / "opened").exists() else []
        if opened != [str(page / "index.html"), str(page / "creme.html")]:
            failures.append(f"xdg-open was given {opened}")
        with browser.Chromium() as chromium:
            for shown in opened:
                pictures = chromium.pictures(pathlib.Path(shown).as_uri())
                broken = [p["src"] for p in pictures if not p["complete"] or p["naturalWidth"] == 0]
                if len(pictures) != len(TEXT) or broken:
                    failures.append(f"{shown}: {len(pictures)} pictures, not shown: {broken}")
                else:
                    print(f"PASS: {pathlib.Path(shown).name} shows all {len(pictures)} pictures")

    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
