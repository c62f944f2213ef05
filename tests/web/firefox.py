# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Firefox, kept off the network, driven over its Marionette port on 127.0.0.1:
a private profile whose settings switch off everything that would call out, every other
request sent to a proxy on a port where nothing listens, and a window of the size and
device scale factor a test asks for."""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

PROGRAM = "/usr/bin/firefox-esr"

# The profile's settings: no update, telemetry, safe browsing, captive portal, DNS over
# HTTPS, prefetching or remote settings; all that is not 127.0.0.1 to a dead proxy.
PREFERENCES = {
    "marionette.port": None,  # set per run
    "layout.css.devPixelsPerPx": None,  # set per run
    "network.proxy.type": 1,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1",
    "network.proxy.ssl_port": 9,
    "network.proxy.socks": "127.0.0.1",
    "network.proxy.socks_port": 9,
    "network.proxy.socks_remote_dns": True,
    "network.proxy.no_proxies_on": "127.0.0.1",
    "network.proxy.allow_hijacking_localhost": False,
    "network.trr.mode": 5,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.predictor.enabled": False,
    "network.http.speculative-parallel-limit": 0,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.normandy.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.discovery.enabled": False,
    "browser.search.update": False,
    "browser.region.network.url": "",
    "browser.topsites.contile.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.server": "",
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-gmpopenh264.enabled": False,
    "dom.push.enabled": False,
    "geo.enabled": False,
    "privacy.sanitize.sanitizeOnShutdown": False,
    "security.OCSP.enabled": 0,
    "security.remote_settings.crlite_filters.enabled": False,
    "identity.fxaccounts.enabled": False,
    "browser.tabs.remote.autostart": True,
    # What the test reads is what the page says, unscaled by the user's settings.
    "font.minimum-size.x-western": 0,
    "layout.css.font-visibility.level": 3,
}


class FirefoxError(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Firefox:
    """One browser with one window of `width` x `height` CSS pixels at device scale
    factor `scale`; stopped on leaving the with-block, whatever happened in it."""

    def __init__(self, width, height, scale=1, timeout=60):
        self.width, self.height, self.scale, self.timeout = width, height, scale, timeout

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="ruvo-firefox-")
        port = free_port()
        preferences = dict(PREFERENCES)
        preferences["marionette.port"] = port
        preferences["layout.css.devPixelsPerPx"] = str(float(self.scale))
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as user:
            for name, value in preferences.items():
                user.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        environment = dict(os.environ, MOZ_HEADLESS="1", MOZ_CRASHREPORTER_DISABLE="1",
                           MOZ_DISABLE_AUTO_SAFE_MODE="1", HOME=self.profile)
        self.process = subprocess.Popen(
            [PROGRAM, "--headless", "--marionette", "--no-remote", "--new-instance",
             "--profile", self.profile, f"--window-size={self.width},{self.height}",
             "about:blank"],
            env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        try:
            self.connect(port)
            self.command("WebDriver:NewSession", {"strictFileInteractability": True})
            self.command("WebDriver:SetWindowRect", {"width": self.width, "height": self.height})
            self.fit_viewport()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exception):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
            self.process.kill()
            self.process.wait(timeout=30)
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
        return False

    def connect(self, port):
        deadline = time.monotonic() + self.timeout
        while True:
            if self.process.poll() is not None:
                raise FirefoxError("Firefox ended")
            try:
                self.socket = socket.create_connection(("127.0.0.1", port), timeout=self.timeout)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise FirefoxError("Firefox opens no Marionette port in time")
                time.sleep(0.1)
        self.buffer = b""
        self.next_id = 0
        self.read_message()  # the greeting

    def read_message(self):
        while b":" not in self.buffer:
            self.receive()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            self.buffer = length + b":" + rest
            self.receive()
            length, rest = self.buffer.split(b":", 1)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def receive(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise FirefoxError("Firefox closed its Marionette port")
        self.buffer += chunk

    def command(self, name, parameters=None):
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            answer = self.read_message()
            if answer[0] == 1 and answer[1] == self.next_id:
                if answer[2]:
                    raise FirefoxError(f"{name}: {answer[2]}")
                return answer[3]

    def evaluate(self, expression):
        """The value of a JavaScript expression (a promise is waited for)."""
        result = self.command("WebDriver:ExecuteAsyncScript", {
            "script": f"const done = arguments[arguments.length - 1]; "
                      f"Promise.resolve({expression}).then(done);",
            "args": [], "scriptTimeout": self.timeout * 1000})
        return result.get("value")

    def fit_viewport(self):
        # The window's frame takes some of it: grown until the page is as wide as asked.
        for _ in range(3):
            inner = self.evaluate("[innerWidth, innerHeight]")
            if inner == [self.width, self.height]:
                return
            rect = self.command("WebDriver:GetWindowRect")
            self.command("WebDriver:SetWindowRect", {
                "width": rect["width"] + self.width - inner[0],
                "height": rect["height"] + self.height - inner[1]})

    def open(self, url):
        """Opens URL and waits for its load event and its fonts."""
        self.command("WebDriver:Navigate", {"url": url})
        self.evaluate("document.fonts.ready.then(() => 1)")

    def screenshot(self):
        """The viewport in device pixels, as PNG bytes."""
        shot = self.command("WebDriver:TakeScreenshot", {"full": False, "hash": False})
        return base64.b64decode(shot["value"])
