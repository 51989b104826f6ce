#!/usr/bin/env python3
"""A local push server: takes the game's device registrations.

Listens on 127.0.0.1 (or --host) at a free port (or --port) and prints "PORT <n>" on its first line
of standard output once it listens. A POST to any path whose form field "data" holds a JSON object
is a registration: it is appended to --log as one JSON line ({"path", "members"}, the members as
[key, value] pairs in the order the object wrote them) and answered {"result":"success"}, or
{"result":"refused"} with --refuse. A POST without that field, or whose field is no JSON object,
is answered 400 and logged with "error" in place of "members"."""
import argparse
import http.server
import json
import socketserver
import sys
import threading
import urllib.parse

FIELD = "data"
# Bodies larger than this are refused unread: a registration is a few hundred bytes.
MAX_BODY = 64 * 1024


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def record(self, entry):
        if not self.server.log_path:
            return
        with self.server.log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    def answer(self, code, body):
        data = body.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "application/json" if code == 200 else "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def refuse(self, reason):
        self.record({"path": self.path, "error": reason})
        self.answer(400, reason)

    def do_POST(self):
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            self.refuse("bad body length")
            return
        body = self.rfile.read(length).decode("utf-8", errors="replace")
        fields = urllib.parse.parse_qs(body, keep_blank_values=True)
        if FIELD not in fields:
            self.refuse("no %s field" % FIELD)
            return
        try:
            members = json.loads(fields[FIELD][0], object_pairs_hook=lambda pairs: pairs)
        except ValueError:
            members = None
        if not isinstance(members, list):
            self.refuse("the %s field is no JSON object" % FIELD)
            return
        self.record({"path": self.path, "members": members})
        self.answer(200, json.dumps({"result": "refused" if self.server.refuse else "success"}))


def main():
    parser = argparse.ArgumentParser(description="Local push server (127.0.0.1 or --host only).")
    parser.add_argument("--port", type=int, default=0, help="port (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address to listen on: loopback, or a test network namespace's own link address")
    parser.add_argument("--log", help="append one JSON line per registration to this file")
    parser.add_argument("--refuse", action="store_true", help="answer every registration as refused")
    args = parser.parse_args()
    server = Server((args.host, args.port), Handler)
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.refuse = args.refuse
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
