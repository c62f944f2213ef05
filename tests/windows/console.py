# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs a program at a terminal of its own and presses Ctrl+C there once a file appears,
as a person at a console interrupts a program; Wine hands the key to the program's
console as Windows does. Prints what the terminal showed, and exits with the program's
status (124 when it did not end within the time).

Usage: console.py FILE COMMAND [ARGUMENT...]
"""

import os
import pty
import select
import signal
import sys
import time

LIMIT = 120  # seconds for the whole run
AFTER_KEY = 30  # seconds for the program to end once interrupted


def main():
    watched, command = sys.argv[1], sys.argv[2:]
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    shown = bytearray()

    def read(seconds):
        """Reads what the terminal shows; False once it is closed."""
        ready, _, _ = select.select([terminal], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(terminal, 65536)
        except OSError:
            return False
        shown.extend(data)
        return bool(data)

    def ended():
        done, status = os.waitpid(pid, os.WNOHANG)
        return os.waitstatus_to_exitcode(status) if done else None

    start = time.monotonic()
    status = None
    while status is None and not os.path.exists(watched):
        if time.monotonic() - start > LIMIT:
            break
        read(0.05)
        status = ended()
    if status is None:
        os.write(terminal, b"\x03")
        pressed = time.monotonic()
        while status is None and time.monotonic() - pressed < AFTER_KEY:
            read(0.1)
            status = ended()
        if status is None:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            status = 124
    sys.stdout.write(shown.decode("utf-8", "replace"))
    sys.exit(status)


main()
