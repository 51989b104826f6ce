#!/usr/bin/env python3
"""The game's web API on 127.0.0.1 (or --host), for the web-API client's tests and the main job.

Listens at a free port (or --port) and prints "PORT <n>" once it listens. The vocabulary (the
thirteen paths, the form field, the body and reply keys) and the cipher keys and vectors come
from the game's setup file (--setup, "key = value" lines), the same file the game reads.

Every request is a form post of one field holding encrypted JSON (AES-CBC, PKCS#7, Base64; type 0
with the version-check key, the rest and the purchase paths with the string key); the reply is
encrypted JSON with the success and result-code members.

  type 0    the table version, the download URLs (--table, and --table-list's files under
            --table-base) and the base address (--base, default the
            server's own address)
  type 2    the account state: 1 for a login id of --accounts, 0 (a new player) otherwise
  type 3    a new login id, added to --accounts (JSON object login id -> account, shared with
            the game-server peer: the game logs in there with this id)
  type 4    the login data of a known login id (unknown: code 1): every member the title reads,
            at login_defaults() unless the account holds it, and the game server of
            --game-server (host:port)
  others    success with the members the client reads (or what the scenario says)
  purchase start   a new order id;  purchase grant   credits the order once in --ledger (one
            JSON line per credit, with its receipt); a repeated order or receipt answers result
            false, code 2 ("already credited", "receipt already credited")

--scenario names a JSON file: {"<type>": [step, ...]} (the last step repeats), a step being
  {"reply": {...}}        members added to (or replacing) the default reply
  {"code": N}             success false with result code N
  {"fail": "html500"}     HTTP 500 with an HTML page;  {"fail": "noreply"} the connection closes
  {"fail": "undecryptable"} a 200 reply that is no cipher text;  {"fail": "empty"} a 200 reply
                          with an empty body;  {"fail": "slow", "seconds": S}
                          the default reply after S seconds;  {"fail": "lostreply"} the request is
                          carried out (a grant credited) but the connection closes unanswered

Every post is appended to --log: one JSON object per line with "type", "path", "query", the
form-encoded "body" as it came, the field's "field" value as parse_qs gives it and the decrypted
"json" (null when it did not decrypt).

--plain makes it a plain HTTP peer instead (for the social graph, the REST client and the OAuth
signer; no --setup): every request of any method gets the reply --replies names for its method
and path (a JSON file {"GET /me": {"status": 200, "type": "application/json", "body": "..."}}, read
for each request;
anything else: 200, text/plain, "ok"), and is appended whole to --log: one JSON object per line
with "method", "path", "query", "headers" (a list of [name, value] in the order they came) and
"body" (its bytes as latin-1 text).
"""
import argparse
import base64
import http.server
import json
import os
import socketserver
import sys
import threading
import time
import urllib.parse

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def read_setup(path):
    values = {}
    with open(path, encoding="utf-8") as setup:
        for line in setup:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            name, value = line.split("=", 1)
            values[name.strip()] = value.strip()
    return values


def words(value):
    return [word.strip() for word in value.split(",")]


class Cipherer:
    """One text cipher of the game: key text, encryption and decryption vectors (hex)."""

    def __init__(self, key, encrypt_iv, decrypt_iv, replace):
        self.key = key.encode("utf-8")
        self.encrypt_iv = bytes.fromhex(encrypt_iv)
        self.decrypt_iv = bytes.fromhex(decrypt_iv)
        self.replace = replace

    # What the game encrypted with its encryption vector.
    def decrypt(self, text):
        if self.replace:
            text = text.replace(self.replace[0], self.replace[1])
        data = base64.b64decode(text, validate=True)
        decryptor = Cipher(algorithms.AES(self.key), modes.CBC(self.encrypt_iv)).decryptor()
        padded = decryptor.update(data) + decryptor.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return (unpadder.update(padded) + unpadder.finalize()).decode("utf-8")

    # What the game decrypts with its decryption vector.
    def encrypt(self, text):
        padder = padding.PKCS7(128).padder()
        padded = padder.update(text.encode("utf-8")) + padder.finalize()
        encryptor = Cipher(algorithms.AES(self.key), modes.CBC(self.decrypt_iv)).encryptor()
        return base64.b64encode(encryptor.update(padded) + encryptor.finalize()).decode("ascii")


class PlainHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KorvaWebApiServer/1"

    def log_message(self, fmt, *args):
        pass

    def answer(self):
        server = self.server
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        url = urllib.parse.urlsplit(self.path)
        entry = {"method": self.command, "path": url.path, "query": url.query,
                 "headers": [[name, value] for name, value in self.headers.items()],
                 "body": body.decode("latin-1")}
        if server.log_path:
            with server.lock, open(server.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")
        reply = server.replies().get("%s %s" % (self.command, url.path), {})
        text = reply.get("body", "ok").encode("utf-8")
        self.send_response(int(reply.get("status", 200)))
        self.send_header("Content-Type", reply.get("type", "text/plain"))
        self.send_header("Content-Length", str(len(text)))
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        self.wfile.write(text)

    do_GET = do_POST = do_PUT = do_DELETE = answer


class PlainServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def __init__(self, address, log_path, replies_path):
        super().__init__(address, PlainHandler)
        self.lock = threading.Lock()
        self.log_path = log_path
        self.replies_path = replies_path

    # Read for every request, so that a test may write them after the server started.
    def replies(self):
        if not self.replies_path or not os.path.exists(self.replies_path):
            return {}
        with open(self.replies_path, encoding="utf-8") as replies:
            return json.load(replies)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KorvaWebApiServer/1"

    def log_message(self, fmt, *args):
        pass

    def send_text(self, code, text, content_type="text/plain"):
        body = text.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        # One request per connection: a client resends a request whose reused connection closed
        # without a reply, which would take the next scenario step.
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.send_text(404, "not found")

    def do_POST(self):
        server = self.server
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("latin-1")
        url = urllib.parse.urlsplit(self.path)
        path = url.path.lstrip("/")
        kind = server.kind_of(path)
        if kind is None:
            self.send_text(404, "not found")
            return
        fields = urllib.parse.parse_qs(body, keep_blank_values=True)
        field = fields.get(server.form_field, [None])[0]
        cipher = server.boot if kind == 0 else server.string
        request = None
        plain = None
        try:
            plain = cipher.decrypt(field)
            request = json.loads(plain)
        except Exception:
            request = None
        server.log({"type": kind, "path": path, "query": url.query, "body": body, "field": field, "json": plain})
        if not isinstance(request, dict):
            self.send_text(400, "unreadable request")
            return
        step = server.next_step(kind)
        fail = step.get("fail")
        if fail == "html500":
            self.send_text(500, "<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html")
            return
        if fail == "noreply":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if fail == "undecryptable":
            self.send_text(200, "this is no cipher text")
            return
        if fail == "empty":
            self.send_text(200, "")
            return
        if fail == "slow":
            time.sleep(float(step.get("seconds", 2)))
        reply = server.reply_to(kind, request)
        if fail == "lostreply":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if "code" in step:
            reply[server.success_key] = False
            reply[server.code_key] = step["code"]
        reply.update(step.get("reply", {}))
        self.send_text(200, cipher.encrypt(json.dumps(reply, ensure_ascii=True, separators=(",", ":"))))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def setup_from(self, args):
        setup = read_setup(args.setup)
        paths = [path.lstrip("/") for path in words(setup["webApiPaths"])]
        self.paths, self.purchase_paths = paths[:13], paths[13:15]
        self.form_field = setup["webApiFormField"]
        keys = words(setup["webApiKeys"])
        self.body_keys = dict(zip("ABCDEFGHIJKLMNOP", keys[:16]))
        self.success_key, self.code_key, self.base_key, self.version_key, self.flag_key, self.tables_key = keys[16:22]
        # The purchase requests' members: the login, product and result keys are the web API's,
        # the rest the purchase server's own.
        self.purchase_keys = {"result": self.success_key, "order": "order", "data": "data",
                              "product": self.body_keys["K"], "value": "value"}
        points = setup.get("cipherTextReplace", "").split()
        replace = (chr(int(points[0], 16)), chr(int(points[1], 16))) if len(points) == 2 else None
        self.string = Cipherer(setup["stringCryptoKey"], setup["stringCryptoEncryptIV"], setup["stringCryptoDecryptIV"], replace)
        self.boot = Cipherer(setup["versionCheckKey"], setup["versionCheckEncryptIV"], setup["versionCheckDecryptIV"], replace)
        self.scenario = {}
        if args.scenario:
            with open(args.scenario, encoding="utf-8") as scenario:
                self.scenario = {int(kind): steps for kind, steps in json.load(scenario).items()}
        self.accounts_path = args.accounts
        self.ledger_path = args.ledger
        self.log_path = args.log
        self.base = args.base
        self.game_server = args.game_server
        self.table_version = args.table_version
        self.tables = list(args.table or [])
        if args.table_list:
            # A table builder's index: one file name a line, listed under --table-base.
            with open(args.table_list, encoding="utf-8") as index:
                self.tables += [args.table_base + name.strip() for name in index if name.strip()]
        self.lock = threading.Lock()
        self.steps_taken = {}
        self.orders = 0

    def kind_of(self, path):
        if path in self.paths:
            return self.paths.index(path)
        if path in self.purchase_paths:
            return 100 + self.purchase_paths.index(path)
        return None

    def log(self, record):
        if self.log_path:
            with self.lock, open(self.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(record) + "\n")

    def next_step(self, kind):
        with self.lock:
            steps = self.scenario.get(kind)
            if not steps:
                return {}
            taken = self.steps_taken.get(kind, 0)
            self.steps_taken[kind] = taken + 1
            return steps[min(taken, len(steps) - 1)]

    def accounts(self):
        if not self.accounts_path or not os.path.exists(self.accounts_path):
            return {}
        with open(self.accounts_path, encoding="utf-8") as accounts:
            return json.load(accounts)

    def save_accounts(self, accounts):
        if not self.accounts_path:
            return
        partial = self.accounts_path + ".part"
        with open(partial, "w", encoding="utf-8") as out:
            json.dump(accounts, out)
        os.replace(partial, self.accounts_path)

    def reply_to(self, kind, request):
        keys = self.body_keys
        reply = {self.success_key: True, self.code_key: 0}
        if kind == 0:
            reply[self.base_key] = self.base or "http://%s:%d/" % self.server_address[:2]
            reply[self.version_key] = self.table_version
            reply[self.flag_key] = 0
            reply[self.tables_key] = self.tables
        elif kind == 2:
            reply["state"] = 1 if request.get(keys["A"], "") in self.accounts() else 0
        elif kind == 3:
            with self.lock:
                accounts = self.accounts()
                login = "K%06d" % (len(accounts) + 1)
                # Each account its own user id (the first 7, the login reply's default), so two
                # players of one server can meet in a match.
                accounts[login] = {"nickname": "Bowler %d" % (len(accounts) + 1), "level": 1,
                                   "balance0": 0, "balance1": 1000, "userid": 6 + len(accounts) + 1}
                self.save_accounts(accounts)
            reply[keys["A"]] = login
        elif kind == 4:
            account = self.accounts().get(request.get(keys["A"], ""))
            if account is None:
                return {self.success_key: False, self.code_key: 1}
            reply.update(self.login_defaults())
            reply["currency0"] = account.get("balance0", 0)
            reply["money"] = account.get("balance1", 0)
            reply.update(account)
        elif kind in (5, 7):
            account = self.accounts().get(request.get(keys["A"], ""), {"balance0": 0, "balance1": 0})
            reply["balance0"] = account.get("balance0", 0)
            reply["balance1"] = account.get("balance1", 0)
        elif kind in (6, 8):
            reply[keys["M"]] = request.get(keys["M"], 0)
        elif kind in (9, 10):
            reply[keys["A"]] = request.get(keys["A"], "")
        elif kind == 11:
            reply["list"] = []
        elif kind == 100:
            return self.purchase_start(request)
        elif kind == 101:
            return self.purchase_grant(request)
        return reply

    # The login reply's members, as the game's title reads them, for an account that holds none.
    def login_defaults(self):
        host, _, port = (self.game_server or "127.0.0.1:0").rpartition(":")
        reply = {"sessioncode": 1234, "userid": 7, "level": 1, "levelexp": 0, "currency0": 0, "money": 0,
                 "currency2": 0, "aux": 0, "socialuid": "", "freeslot": False, "strikes": 11, "spares": 4,
                 "beststrikes": 0, "playminutes": 0, "countb": 0, "beststreak": 0, "countc": 0, "invites": 0,
                 "timerms": 1500, "noads": False, "totalwon": 0, "accountsecs": 0,
                 "balls": [{"id": 1, "equipped": False}, {"id": 2, "equipped": True}], "pins": [{"id": 1, "equipped": True}],
                 "items": [], "rewardcounts": [], "periodic": [], "achievements": [], "invited": [],
                 "bought": [], "timed": [], "productcounts": [], "serverhost": host, "serverport": int(port),
                 "missionstep": 0, "missionsecs": 3600}
        for group in range(3):
            reply.update({"average%d" % group: 0.0, "wins%d" % group: 0, "games%d" % group: 0, "best%d" % group: 0})
        return reply

    def purchase_start(self, request):
        with self.lock:
            self.orders += 1
            order = "O%d-%d" % (self.server_address[1], self.orders)
        return {self.purchase_keys["result"]: True, self.purchase_keys["order"]: order}

    # Each order is credited once, and so is each store receipt: a receipt granted again under a
    # new order (asked for after the first order was lost) is answered as credited before. The
    # ledger holds one line per credit.
    def purchase_grant(self, request):
        keys = self.purchase_keys
        order = str(request.get(keys["order"], ""))
        data = request.get(keys["data"], {})
        receipt = str(data.get("receipt", "")) if isinstance(data, dict) else ""
        with self.lock:
            credited = []
            if self.ledger_path and os.path.exists(self.ledger_path):
                with open(self.ledger_path, encoding="utf-8") as ledger:
                    credited = [json.loads(line) for line in ledger if line.strip()]
            if not order or order in {entry["order"] for entry in credited}:
                return {keys["result"]: False, self.code_key: 2, "message": "already credited" if order else "no order"}
            if receipt and receipt in {entry.get("receipt") for entry in credited}:
                return {keys["result"]: False, self.code_key: 2, "message": "receipt already credited"}
            entry = {"order": order, "login": request.get(self.body_keys["A"], ""),
                     "product": data.get(keys["product"], "") if isinstance(data, dict) else "",
                     "value": request.get(keys["value"], 0), "receipt": receipt}
            if self.ledger_path:
                with open(self.ledger_path, "a", encoding="utf-8") as ledger:
                    ledger.write(json.dumps(entry) + "\n")
        return {keys["result"]: True, self.code_key: 0}


def main():
    parser = argparse.ArgumentParser(description="Local web-API server (127.0.0.1 or --host only).")
    parser.add_argument("--setup", help="the game's setup file (vocabulary, keys); needed unless --plain")
    parser.add_argument("--plain", action="store_true", help="a plain HTTP peer: replies by method and path")
    parser.add_argument("--replies", help="--plain: JSON file of replies by \"METHOD /path\"")
    parser.add_argument("--port", type=int, default=0, help="port (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address to listen on: loopback, or a test network namespace's own link address")
    parser.add_argument("--scenario", help="JSON file of replies per request type")
    parser.add_argument("--accounts", help="JSON file of accounts, shared with the game-server peer")
    parser.add_argument("--ledger", help="file of credited purchases, one JSON line each")
    parser.add_argument("--log", help="append every post, decrypted, to this file")
    parser.add_argument("--base", help="the base address type 0 gives (default: this server)")
    parser.add_argument("--table-version", type=int, default=1, help="the table version type 0 gives")
    parser.add_argument("--table", action="append", help="a download URL type 0 lists (repeatable)")
    parser.add_argument("--table-list", help="tools/TableBuilder's index.txt: its files are listed after the --table URLs")
    parser.add_argument("--table-base", default="", help="the address the --table-list names are appended to")
    parser.add_argument("--game-server", help="host:port of the game server the login reply names")
    args = parser.parse_args()
    if args.plain:
        server = PlainServer((args.host, args.port), args.log, args.replies)
    else:
        if not args.setup:
            parser.error("--setup is needed unless --plain")
        server = Server((args.host, args.port), Handler)
        server.setup_from(args)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
