#!/usr/bin/env python3
"""A local HTTP server for the engine's web-request tests and the main job.

Serves a folder on 127.0.0.1 (or --host) at a free port (or --port) and prints "PORT <n>" on its first line
of standard output once it listens. Besides plain files it answers these paths:

  /status/<code>              that status, body "status <code>"
  /slow/<file>?delay=S&chunk=N  the file in pieces of N bytes (default 1024), S seconds apart
  /hold/<file>?until=<name>   the file once <name> exists in the served folder (a test's gate;
                              404 after 30 s without it)
  /cut/<file>?after=N         the full Content-Length, then the connection closes after N bytes
  /flaky/<n>/<file>           500 for the first n requests of that path, then the file
  /swap/<n>/<file>            the served <file>.first for the first n requests of that path (a
                              damaged copy, say), then the file
  /lie/<file>?length=N        the file with a Content-Length of N (which is not its size)
  /nolength/<file>            the file without a Content-Length (the connection closes at the end)
  /trickle?gap=S              a chunked body of one byte every S seconds (default 0.5) that
                              never ends (the server gives up after 120 s or when the client goes)
  /endless?length=N           a body as fast as it is read: chunked without an end, or with a
                              Content-Length of N when given (the server stops after 4 GiB, or
                              when the client goes)
  /redirect?to=<path>         302 to that path
  /echo?pace=S                POST: answers the body as it came, with the request's Content-Type
                              in X-Echo-Content-Type and Content-Length in X-Echo-Content-Length;
                              with pace, reads the body in 256 KiB pieces S seconds apart
  /auth/<file>                401 with a Basic challenge unless the credentials of --auth match
  /headers                    a text body with charset in its Content-Type and a repeated header
  /HWStats.cgi                POST: answers "ok" (a hardware statistics service)
  /reply/<file>               POST: answers with that served file (a peer's canned reply)

Every request is appended to --log (one "METHOD PATH" line) when given, and every POST to --posts
(one JSON object per line: "path", "content_type", "body", the body's bytes as Latin-1, and
"headers", a list of [name, value] in the order they came).
"""
import argparse
import base64
import http.server
import json
import os
import socket
import socketserver
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KorvaDownloadServer/1"

    def log_message(self, fmt, *args):
        pass

    def record(self):
        if self.server.log_path:
            with self.server.log_lock, open(self.server.log_path, "a") as log:
                log.write("%s %s\n" % (self.command, self.path))

    def send_body(self, code, body, content_type="application/octet-stream", length=None, extra=()):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    # The path of a name in the served folder; None for one outside it.
    def file_path(self, relative):
        root = os.path.realpath(self.server.root)
        path = os.path.realpath(os.path.join(root, urllib.parse.unquote(relative).lstrip("/")))
        return path if path.startswith(root + os.sep) else None

    def file_bytes(self, relative):
        path = self.file_path(relative)
        if path is None or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        parts = url.path.split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        rest = parts[2] if len(parts) > 2 else ""
        if kind == "status":
            code = int(rest)
            self.send_body(code, ("status %d" % code).encode(), "text/plain")
            return
        if kind == "flaky":
            count, _, name = rest.partition("/")
            with self.server.log_lock:
                seen = self.server.flaky_counts.get(url.path, 0)
                self.server.flaky_counts[url.path] = seen + 1
            if seen < int(count):
                self.send_body(500, b"flaky", "text/plain")
                return
            rest = name
        if kind == "swap":
            count, _, name = rest.partition("/")
            with self.server.log_lock:
                seen = self.server.flaky_counts.get(url.path, 0)
                self.server.flaky_counts[url.path] = seen + 1
            rest = name + ".first" if seen < int(count) else name
        if kind == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            gap = float(query.get("gap", "0.5"))
            deadline = time.monotonic() + 120.0
            try:
                while time.monotonic() < deadline:
                    self.wfile.write(b"1\r\nx\r\n")
                    self.wfile.flush()
                    time.sleep(gap)
            except OSError:
                pass
            self.close_connection = True
            return
        if kind == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            length = query.get("length")
            if length is None:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", length)
            self.end_headers()
            piece = b"x" * 65536
            framed = b"%x\r\n" % len(piece) + piece + b"\r\n" if length is None else piece
            try:
                for _ in range((4 << 30) // len(piece)):
                    self.wfile.write(framed)
            except OSError:
                pass
            self.close_connection = True
            return
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", query.get("to", "/"))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "headers":
            self.send_body(200, "caf\u00e9".encode("utf-8"), "text/html; charset='utf-8'",
                           extra=(("X-Repeated", "one"), ("X-Repeated", "two")))
            return
        if kind == "auth":
            expected = "Basic " + base64.b64encode(self.server.auth.encode()).decode() if self.server.auth else None
            if expected is None or self.headers.get("Authorization") != expected:
                self.send_body(401, b"unauthorized", "text/plain",
                               extra=(("WWW-Authenticate", 'Basic realm="korva"'),))
                return
            rest_path = rest
        else:
            rest_path = rest
        data = self.file_bytes(rest_path if kind in ("slow", "hold", "cut", "lie", "nolength", "auth", "flaky", "swap") else url.path)
        if data is None:
            self.send_body(404, b"not found", "text/plain")
            return
        if kind == "hold":
            gate = self.file_path(query.get("until", ""))
            deadline = time.monotonic() + 30.0
            while gate is None or not os.path.exists(gate):
                if gate is None or time.monotonic() > deadline:
                    self.send_body(404, b"never released", "text/plain")
                    return
                time.sleep(0.01)
            self.send_body(200, data)
            return
        if kind == "slow":
            chunk = int(query.get("chunk", "1024"))
            delay = float(query.get("delay", "0.05"))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            for offset in range(0, len(data), chunk):
                self.wfile.write(data[offset:offset + chunk])
                self.wfile.flush()
                time.sleep(delay)
            return
        if kind == "cut":
            after = int(query.get("after", "0"))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:after])
            self.wfile.flush()
            self.close_connection = True
            return
        if kind == "lie":
            length = int(query.get("length", "0"))
            self.send_body(200, data, length=length)
            self.close_connection = True
            return
        if kind == "nolength":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.close_connection = True
            return
        self.send_body(200, data)

    do_HEAD = do_GET

    def do_POST(self):
        self.record()
        length = int(self.headers.get("Content-Length", "0"))
        pace = float(dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(self.path).query)).get("pace", "0"))
        if pace > 0:
            # A small receive buffer, so that the client's sending follows the slow reads.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
            pieces = []
            while length > 0:
                piece = self.rfile.read(min(length, 256 * 1024))
                if not piece:
                    break
                pieces.append(piece)
                length -= len(piece)
                time.sleep(pace)
            body = b"".join(pieces)
        else:
            body = self.rfile.read(length)
        if self.server.posts_path:
            record = {"path": self.path, "content_type": self.headers.get("Content-Type", ""),
                      "body": body.decode("latin-1"),
                      "headers": [[name, value] for name, value in self.headers.items()]}
            with self.server.log_lock, open(self.server.posts_path, "a") as posts:
                posts.write(json.dumps(record) + "\n")
        if urllib.parse.urlsplit(self.path).path == "/HWStats.cgi":
            self.send_body(200, b"ok", "text/plain")
            return
        post_path = urllib.parse.urlsplit(self.path).path
        if post_path.startswith("/reply/"):
            data = self.file_bytes(post_path[len("/reply/"):])
            if data is None:
                self.send_body(404, b"not found", "text/plain")
            else:
                self.send_body(200, data, "application/json")
            return
        if urllib.parse.urlsplit(self.path).path != "/echo":
            self.send_body(404, b"not found", "text/plain")
            return
        self.send_body(200, body, "application/octet-stream",
                       extra=(("X-Echo-Content-Type", self.headers.get("Content-Type", "")),
                              ("X-Echo-Content-Length", self.headers.get("Content-Length", ""))))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description="Local download server (127.0.0.1 or --host only).")
    parser.add_argument("--root", required=True, help="folder to serve")
    parser.add_argument("--port", type=int, default=0, help="port (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address to listen on: loopback, or a test network namespace's own link address")
    parser.add_argument("--log", help="append one line per request to this file")
    parser.add_argument("--auth", help="user:password that /auth/ accepts")
    parser.add_argument("--posts", help="append every POST (path, content type, body) to this file")
    args = parser.parse_args()
    server = Server((args.host, args.port), Handler)
    server.root = args.root
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.auth = args.auth
    server.posts_path = args.posts
    server.flaky_counts = {}
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
