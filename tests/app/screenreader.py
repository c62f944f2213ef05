# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program as a screen reader finds it over AT-SPI: a window named by its
caption, each control named in German by what it does, the keyboard in the link line at
start; then a person's path through it by those names alone: a text set into the text
line, the main switch pressed, the line read from the output pane, the mode switched.

Usage: screenreader.py CAPTION APPLICATION-TITLE
"""

import sys
import time

import pyatspi

caption, application_title = sys.argv[1], sys.argv[2]

BUTTONS = ["Hauptschalter", "STOP", "Betriebsart: Hand", "Betriebsart: Automatik"]
FIELDS = ["Textzeile", "Link", "Zeichenordner", "Ausgabefeld"]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def passed(message):
    print(f"PASS: {message}")


def wait_for(what, check, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"waited in vain for {what}")
        time.sleep(0.1)


def find_application():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == application_title:
            return application
    return None


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def has(accessible, state):
    return accessible.getState().contains(state)


application = wait_for(f'the application "{application_title}"', find_application)
window = wait_for(
    f'its window "{caption}"',
    lambda: next((child for child in application if child is not None and child.name == caption), None),
)
if window.getRole() != pyatspi.ROLE_FRAME:
    fail(f"the window is a {window.getRoleName()}, not a frame")
passed("the window is a frame named by its caption")

controls = {}
for accessible in descendants(window):
    role = accessible.getRole()
    if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT):
        controls[accessible.name] = accessible
names = sorted(controls)
if names != sorted(BUTTONS + FIELDS):
    fail(f"the controls are named {names}")
for name in BUTTONS:
    if controls[name].getRole() != pyatspi.ROLE_PUSH_BUTTON:
        fail(f'"{name}" is a {controls[name].getRoleName()}')
for name in FIELDS:
    if controls[name].getRole() != pyatspi.ROLE_TEXT:
        fail(f'"{name}" is a {controls[name].getRoleName()}')
undescribed = [name for name, control in controls.items() if not control.description]
if undescribed:
    fail(f"no description for {undescribed}")
passed("every button and field is named and described: " + ", ".join(names))

wait_for("the keyboard in the link line", lambda: has(controls["Link"], pyatspi.STATE_FOCUSED))
passed("the link line has the keyboard at start")


def text_of(name):
    text = controls[name].queryText()
    return text.getText(0, text.characterCount)


def press(name):
    action = controls[name].queryAction()
    if action.nActions < 1 or not action.doAction(0):
        fail(f'"{name}" cannot be pressed')


controls["Textzeile"].queryEditableText().setTextContents("Hi")
press("Hauptschalter")
link, folder = text_of("Link"), text_of("Zeichenordner")
line = (
    f'<p><a href={link}><img src="{folder}/hcap.gif" border ="0">'
    f'<img src="{folder}/i.gif" border ="0"></a>'
)
wait_for("the composed line in the output pane", lambda: text_of("Ausgabefeld") == line)
passed("a text set, the main switch pressed and the line read, all by name")


def showing(name):
    return has(controls[name], pyatspi.STATE_SHOWING)


for switch, mode, fields_shown in [
    ("Betriebsart: Hand", "Betriebsart: Automatik", False),
    ("Betriebsart: Automatik", "Betriebsart: Hand", True),
]:
    if not showing(switch) or showing(mode):
        fail(f'"{switch}" is not the mode switch in view')
    press(switch)
    wait_for(f'"{mode}" in view', lambda: showing(mode) and not showing(switch))
    if showing("Textzeile") != fields_shown:
        fail(f'after "{switch}" the text line is {"hidden" if fields_shown else "shown"}')
passed("the mode switch in view is named by the mode, and changes with it")
