# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""A web server on 127.0.0.1 for the tests: it serves a folder, and a few folder names
answer as servers in the wild do.

    pictureserver.py ROOT [--protokoll FILE]

prints "PORT CLOSED_PORT" on its first line (CLOSED_PORT: a port on 127.0.0.1 that
nothing listens on), then serves until standard input ends, so that it stops with the
test that started it, however that ends.

Under /NAME/REST, where REST is the rest of the path:
    verweigert  403            geschuetzt  401            weg     410
    kaputt      500            falsch      ROOT/zeichen/REST as text/html
    kopflos     405 for HEAD, ROOT/zeichen/REST for GET (ignoring Range)
    umgeleitet  301 to /zeichen/REST
    kreis       302 to /kreis2/REST, which leads back to /kreis/REST
    kette       302 to /kette/1/REST: a chain of redirects without end, and without loop
    schweigt    never answers
Every other path is a file under ROOT.
"""

import http.server
import os
import socket
import sys
import threading
import time
import urllib.parse

STATUS_FOLDERS = {"verweigert": 403, "geschuetzt": 401, "weg": 410, "kaputt": 500}
LIFETIME_SECONDS = 900  # a last stop, should standard input never end


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive connections, as real servers keep them.
    protocol_version = "HTTP/1.1"
    protocol_file = None

    def log_message(self, format, *args):
        pass

    def note(self):
        if Handler.protocol_file:
            with open(Handler.protocol_file, "a", encoding="utf-8") as log:
                log.write(f"{self.command} {self.path} {self.headers.get('Range', '-')}\n")

    def split(self):
        path = urllib.parse.urlsplit(self.path).path
        first, _, rest = path.lstrip("/").partition("/")
        return first, rest

    def redirect(self, status, location):
        self.send_response(status)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def answer(self):
        self.note()
        first, rest = self.split()
        if first in STATUS_FOLDERS:
            status = STATUS_FOLDERS[first]
            self.send_response(status)
            if status == 401:
                self.send_header("WWW-Authenticate", 'Basic realm="zeichen"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if first == "umgeleitet":
            return self.redirect(301, "/zeichen/" + rest)
        if first == "kreis":
            return self.redirect(302, "/kreis2/" + rest)
        if first == "kreis2":
            return self.redirect(302, "/kreis/" + rest)
        if first == "kette":
            return self.redirect(302, "/kette/1/" + rest)
        if first == "schweigt":
            time.sleep(LIFETIME_SECONDS)
            return None
        if first == "kopflos":
            if self.command == "HEAD":
                self.send_response(405)
                self.send_header("Allow", "GET")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            self.path = "/zeichen/" + rest
        if first == "falsch":
            self.path = "/zeichen/" + rest
            self.wrong_type = True
        return super().send_head()

    def guess_type(self, path):
        if getattr(self, "wrong_type", False):
            return "text/html"
        return super().guess_type(path)

    def send_head(self):
        return self.answer()


class Server(http.server.ThreadingHTTPServer):
    # Room for the connections a client opens at once (a browser 6, curl up to 50);
    # the default of 5 drops some of them.
    request_queue_size = 64
    daemon_threads = True


def start(root):
    """Serves ROOT on a free port of 127.0.0.1 from a thread of its own; returns the port."""
    handler = lambda *args: Handler(*args, directory=root)
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def closed_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def main():
    root = sys.argv[1]
    if "--protokoll" in sys.argv:
        Handler.protocol_file = sys.argv[sys.argv.index("--protokoll") + 1]
    print(start(root), closed_port(), flush=True)
    deadline = threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0))
    deadline.daemon = True
    deadline.start()
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
