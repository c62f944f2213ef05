# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later
"""nginx, Apache and lighttpd on free ports of 127.0.0.1, each with a configuration of its
own in a temporary folder, never the system's instance: plain HTTP/1.1 on one port, TLS
with HTTP/2 on another, with a certificate of a test CA made here. Every server serves
ROOT, and answers /moved/REST with 301 to /zeichen/REST.

    with RealServers(root, work) as servers:
        servers.start("nginx")  # -> (http_port, https_port), or None when not installed
        servers.ca_file         # the CA to trust for the check, and only for it
"""

import os
import shutil
import socket
import subprocess
import time

APACHE_MODULES = "/usr/lib/apache2/modules"


def free_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def wait_for_port(port, process, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def make_certificates(work):
    """A test CA and a certificate for 127.0.0.1 signed by it; returns (ca, cert, key)."""
    ca_key, ca = os.path.join(work, "ca.key"), os.path.join(work, "ca.pem")
    key, request, cert = (os.path.join(work, name) for name in ("server.key", "server.csr", "server.pem"))
    extensions = os.path.join(work, "server.ext")
    with open(extensions, "w", encoding="ascii") as file:
        file.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                   "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                   "extendedKeyUsage=serverAuth\n")
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-keyout", ca_key, "-out", ca, "-subj", "/CN=Ruvo Test CA"], **quiet)
    subprocess.run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", request, "-subj", "/CN=127.0.0.1"], **quiet)
    subprocess.run(["openssl", "x509", "-req", "-in", request, "-CA", ca, "-CAkey", ca_key,
                    "-CAcreateserial", "-days", "2", "-out", cert, "-extfile", extensions], **quiet)
    for path in (key, cert):
        os.chmod(path, 0o644)  # Apache's children read them as another user under root
    return ca, cert, key


def nginx_config(work, root, http, https, cert, key):
    temp = os.path.join(work, "nginx-temp")
    os.makedirs(temp, exist_ok=True)
    temps = "".join(f"    {kind}_temp_path {temp}/{kind};\n"
                    for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
    user = "user root;\n" if os.geteuid() == 0 else ""
    return f"""{user}daemon off;
worker_processes 1;
pid {work}/nginx.pid;
error_log {work}/nginx-error.log;
events {{ worker_connections 512; }}
http {{
    access_log off;
{temps}    types {{ image/gif gif; text/html html; }}
    default_type application/octet-stream;
    # The rest of the address as the client sent it, escapes and all.
    map $request_uri $moved {{ ~^/moved/(?<rest>.*)$ /zeichen/$rest; }}
    server {{
        listen 127.0.0.1:{http};
        listen 127.0.0.1:{https} ssl http2;
        ssl_certificate {cert};
        ssl_certificate_key {key};
        root {root};
        location /moved/ {{ return 301 $moved; }}
    }}
}}
"""


def apache_config(work, root, http, https, cert, key):
    modules = ["mpm_event", "authz_core", "mime", "alias", "ssl", "http2", "dir"]
    loads = "".join(f"LoadModule {name}_module {APACHE_MODULES}/mod_{name}.so\n" for name in modules)
    user = "User www-data\nGroup www-data\n" if os.geteuid() == 0 else ""
    return f"""ServerRoot {work}
ServerName 127.0.0.1
{loads}{user}PidFile {work}/apache.pid
DefaultRuntimeDir {work}
Mutex file:{work} default
ErrorLog {work}/apache-error.log
LogLevel warn
Listen 127.0.0.1:{http}
Listen 127.0.0.1:{https}
TypesConfig /dev/null
AddType image/gif .gif
DocumentRoot {root}
<Directory {root}>
    Require all granted
</Directory>
RedirectMatch 301 ^/moved/(.*)$ /zeichen/$1
<VirtualHost 127.0.0.1:{https}>
    Protocols h2 http/1.1
    SSLEngine on
    SSLCertificateFile {cert}
    SSLCertificateKeyFile {key}
</VirtualHost>
"""


def lighttpd_config(work, root, http, https, cert, key):
    return f"""server.document-root = "{root}"
server.bind = "127.0.0.1"
server.port = {http}
server.errorlog = "{work}/lighttpd-error.log"
server.modules = ("mod_redirect", "mod_openssl")
server.feature-flags += ("server.h2proto" => "enable")
mimetype.assign = (".gif" => "image/gif", ".html" => "text/html")
url.redirect = ("^/moved/(.*)$" => "/zeichen/$1")
url.redirect-code = 301
$SERVER["socket"] == "127.0.0.1:{https}" {{
    ssl.engine = "enable"
    ssl.pemfile = "{cert}"
    ssl.privkey = "{key}"
}}
"""


SERVERS = {
    "nginx": ("nginx", nginx_config, lambda conf, work: ["nginx", "-c", conf, "-p", work]),
    "apache": ("apache2", apache_config, lambda conf, work: ["apache2", "-f", conf, "-DFOREGROUND"]),
    "lighttpd": ("lighttpd", lighttpd_config, lambda conf, work: ["lighttpd", "-D", "-f", conf]),
}


def program(name):
    return shutil.which(SERVERS[name][0]) or shutil.which(SERVERS[name][0], path="/usr/sbin:/sbin")


class RealServers:
    def __init__(self, root, work):
        self.root = root
        self.work = work
        self.processes = []
        self.ca_file, self.cert, self.key = make_certificates(work)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def start(self, name):
        binary = program(name)
        if not binary:
            return None
        _, config, command = SERVERS[name]
        work = os.path.join(self.work, name)
        os.makedirs(work, exist_ok=True)
        os.chmod(work, 0o755)
        http, https = free_port(), free_port()
        conf = os.path.join(work, name + ".conf")
        with open(conf, "w", encoding="utf-8") as file:
            file.write(config(work, self.root, http, https, self.cert, self.key))
        call = command(conf, work)
        call[0] = binary
        log = open(os.path.join(work, "output.log"), "wb")
        process = subprocess.Popen(call, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   start_new_session=True)
        self.processes.append(process)
        if not (wait_for_port(http, process) and wait_for_port(https, process)):
            with open(os.path.join(work, "output.log"), encoding="utf-8", errors="replace") as out:
                raise RuntimeError(f"{name} did not start: {out.read()}")
        return http, https

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, 15)
                except ProcessLookupError:
                    pass
        for process in self.processes:
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                process.wait()
        self.processes = []


def main():
    """realservers.py ROOT WORK NAME: starts NAME, prints "HTTP_PORT HTTPS_PORT CA_FILE",
    and serves until standard input ends."""
    import sys
    root, work, name = sys.argv[1:4]
    with RealServers(root, work) as servers:
        ports = servers.start(name)
        if not ports:
            print(f"{name} is not installed", file=sys.stderr)
            return 1
        print(ports[0], ports[1], servers.ca_file, flush=True)
        sys.stdin.read()
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
