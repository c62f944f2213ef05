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
    endlos      405 for HEAD; for GET, ignoring Range, a GIF body without end
    langsam     ROOT/zeichen/REST, its status line and headers a byte at a time
    kopfzeilen  a header line every 50 ms, without end
    kopfflut    header lines as fast as they go, without end
    grosskopf   ROOT/zeichen/REST with a header of 1 MB
    kette15     302 to /kette15/1/REST ... fifteen times, then to /zeichen/REST
    nachdatei   301 to file:///zeichen/REST    nachftp   301 to ftp://127.0.0.1/zeichen/REST
    nachdata    301 to a data: address         leer      301 with an empty Location
    nachzu      301 to /zeichen/REST on CLOSED_PORT
    voll        429 with Retry-After: 120      pause     503 with Retry-After: 30
    streng      400 for a "%" without two hex digits, as nginx and Apache; else as zeichen
    abgebrochen half a header, then the connection closed
Every other path is a file under ROOT. A request for an absolute address (as a client
asks a proxy) is answered for its path: the server is its own proxy.
"""

import http.server
import os
import re
import socket
import sys
import threading
import time
import urllib.parse

STATUS_FOLDERS = {"verweigert": 403, "geschuetzt": 401, "weg": 410, "kaputt": 500}
LIFETIME_SECONDS = 900  # a last stop, should standard input never end
CLOSED_PORT = 0
REDIRECTS = {
    "nachdatei": "file:///zeichen/{rest}",
    "nachftp": "ftp://127.0.0.1/zeichen/{rest}",
    "nachdata": "data:image/gif;base64,R0lGODlhAQABAAAAACw=",
    "leer": "",
}
WAIT = {"voll": (429, "120"), "pause": (503, "30")}
# Terminal escapes a hostile server sends: a window title, a colour, a cleared screen.
ESCAPES = "\x1b]0;gekapert\x07\x1b[31mrot\x1b[2J"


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
        if self.path.startswith("http://"):
            self.path = urllib.parse.urlsplit(self.path)._replace(scheme="", netloc="").geturl()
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
        if first in REDIRECTS:
            return self.redirect(301, REDIRECTS[first].format(rest=rest))
        if first == "nachzu":
            return self.redirect(301, f"http://127.0.0.1:{CLOSED_PORT}/zeichen/{rest}")
        if first == "kette15":
            hops = rest.count("1/")
            if hops < 15:
                return self.redirect(302, "/kette15/1/" + rest)
            return self.redirect(302, "/zeichen/" + rest.replace("1/", ""))
        if first in WAIT:
            status, seconds = WAIT[first]
            self.send_response(status)
            self.send_header("Retry-After", seconds)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if first == "escgrund":
            self.send_response(403, "Verboten " + ESCAPES)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if first == "escwarten":
            self.send_response(429)
            self.send_header("Retry-After", "120" + ESCAPES)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if first == "escziel":
            return self.redirect(301, "ftp://127.0.0.1/" + ESCAPES)
        if first == "esctyp":
            self.path = "/zeichen/" + rest
            self.escaped_type = True
        if first == "streng":
            if re.search(r"%(?![0-9A-Fa-f]{2})", self.path):
                self.send_error(400)
                return None
            self.path = "/zeichen/" + rest
        if first == "endlos":
            if self.command == "HEAD":
                return self.refuse_head()
            return self.endless_body()
        if first in ("kopfzeilen", "kopfflut"):
            return self.endless_headers(0.05 if first == "kopfzeilen" else 0)
        if first == "abgebrochen":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Ty")
            self.close_connection = True
            return None
        if first == "langsam":
            return self.slowly("/zeichen/" + rest)
        if first == "grosskopf":
            self.path = "/zeichen/" + rest
            self.big_header = True
        if first == "kopflos":
            if self.command == "HEAD":
                return self.refuse_head()
            self.path = "/zeichen/" + rest
        if first == "falsch":
            self.path = "/zeichen/" + rest
            self.wrong_type = True
        return super().send_head()

    def refuse_head(self):
        """Answers HEAD as servers do that take only GET."""
        self.send_response(405)
        self.send_header("Allow", "GET")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def endless_body(self):
        self.send_response(200)
        self.send_header("Content-Type", "image/gif")
        self.end_headers()
        try:
            while True:
                self.wfile.write(b"GIF89a" + b"\0" * 65536)
        except OSError:
            pass
        self.close_connection = True
        return None

    def endless_headers(self, pause):
        try:
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            while True:
                self.wfile.write(b"X-Zeile: " + b"z" * 100 + b"\r\n")
                if pause:
                    self.wfile.flush()
                    time.sleep(pause)
        except OSError:
            pass
        self.close_connection = True
        return None

    def slowly(self, path):
        answer = (b"HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 0\r\n\r\n"
                  if os.path.exists(self.translate_path(path))
                  else b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
        try:
            for byte in answer:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(0.002)
        except OSError:
            pass
        return None

    def end_headers(self):
        if getattr(self, "big_header", False):
            self.send_header("X-Gross", "g" * (1024 * 1024))
        super().end_headers()

    def guess_type(self, path):
        if getattr(self, "wrong_type", False):
            return "text/html"
        if getattr(self, "escaped_type", False):
            return "text/html" + ESCAPES
        return super().guess_type(path)

    def send_head(self):
        return self.answer()


class Server(http.server.ThreadingHTTPServer):
    # Room for the connections a client opens at once (a browser 6, curl up to 50);
    # the default of 5 drops some of them.
    request_queue_size = 64
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that stops reading an endless answer is what those folders are for.
        pass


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
    global CLOSED_PORT
    root = sys.argv[1]
    if "--protokoll" in sys.argv:
        Handler.protocol_file = sys.argv[sys.argv.index("--protokoll") + 1]
    CLOSED_PORT = closed_port()
    print(start(root), CLOSED_PORT, flush=True)
    deadline = threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0))
    deadline.daemon = True
    deadline.start()
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
