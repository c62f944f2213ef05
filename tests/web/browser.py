# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium, kept off the network, driven over its debugging pipe: opens a page
and reads, once it has loaded, what became of every picture on it."""

import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

# Every picture: loaded or not, and its width in the file and on the page.
PICTURES_SCRIPT = """JSON.stringify(Array.from(document.images, image => ({
    src: image.getAttribute("src"),
    alt: image.getAttribute("alt"),
    complete: image.complete,
    naturalWidth: image.naturalWidth,
    width: image.width,
})))"""


class BrowserError(Exception):
    pass


def chromium_arguments(user_data_dir):
    arguments = [
        "--headless",
        "--disable-gpu",
        # Nothing but 127.0.0.1: no name resolves, and every other request goes to a
        # proxy on a port where nothing listens.
        "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
        "--proxy-server=http://127.0.0.1:9",
        "--proxy-bypass-list=127.0.0.1",
        "--disable-background-networking",
        "--disable-component-update",
        "--no-first-run",
        f"--user-data-dir={user_data_dir}",
        "--remote-debugging-pipe",
    ]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    return arguments


def moved_above(fd, lowest):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, lowest)
    os.close(fd)
    return moved


class Chromium:
    """One browser for a test's pages; stopped on leaving the with-block, whatever
    happened in it."""

    def __init__(self, program="/usr/bin/chromium", timeout=60):
        self.program = program
        self.timeout = timeout

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="ruvo-chromium-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        # The pipe is fd 3 (commands) and fd 4 (answers) in the browser; the browser's
        # ends are moved above both first, so that no redirection overwrites the other.
        to_browser_read = moved_above(to_browser_read, 10)
        from_browser_write = moved_above(from_browser_write, 10)
        self.process = subprocess.Popen(
            ["/bin/bash", "-c",
             f'exec "$0" "$@" 3<&{to_browser_read} 4>&{from_browser_write} '
             f"{to_browser_read}<&- {from_browser_write}>&-",
             self.program, *chromium_arguments(self.profile), "about:blank"],
            pass_fds=(to_browser_read, from_browser_write),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        return self

    def __exit__(self, *exception):
        try:
            self.process.kill()
            self.process.wait(timeout=30)
        finally:
            os.close(self.to_browser)
            os.close(self.from_browser)
            shutil.rmtree(self.profile, ignore_errors=True)
        return False

    def read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise BrowserError("Chromium answers nothing in time")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise BrowserError("Chromium ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        while True:
            answer = self.read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def wait_for_event(self, method, session, deadline):
        while True:
            for event in self.events:
                if event.get("method") == method and event.get("sessionId") == session:
                    self.events.remove(event)
                    return event
            self.events.append(self.read_message(deadline))

    def pictures(self, url):
        """Opens URL in a new tab and returns, after its load event, every picture's
        state (see PICTURES_SCRIPT)."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        try:
            self.call("Page.enable", session)
            self.call("Page.navigate", session, url=url)
            # The load event waits for every picture, loaded or failed; the blank page's
            # own may come first.
            deadline = time.monotonic() + self.timeout
            while True:
                self.wait_for_event("Page.loadEventFired", session, deadline)
                if self.evaluate(session, "location.href") == url:
                    break
            return json.loads(self.evaluate(session, PICTURES_SCRIPT))
        finally:
            self.call("Target.closeTarget", targetId=target)

    def evaluate(self, session, expression):
        result = self.call("Runtime.evaluate", session, expression=expression,
                           returnByValue=True)
        return result["result"].get("value")
