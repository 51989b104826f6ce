#!/usr/bin/env python3
"""check_purchase_receipts.py TOOLS SETUP

The purchase server stand-in (tools/WebApiServer) credits each store receipt once: a receipt
granted under its order is credited; the same receipt granted again under a second order (what
the game asks for when a paid transaction arrives with its order lost) is answered as credited
before (result false, code 2) and not credited; a repeated order is refused the same way; another
receipt is credited. The requests are enciphered here from the setup's key and vectors
(AES-CBC, PKCS#7, Base64), the ledger read back."""
import base64
import json
import os
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

TOOLS, SETUP = sys.argv[1:3]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def setup_values():
    values = {}
    with open(SETUP, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.lstrip().startswith("#"):
                name, value = line.split("=", 1)
                values[name.strip()] = value.strip()
    return values


SET = setup_values()
KEY = SET["stringCryptoKey"].encode("utf-8")
PATHS = [p.strip() for p in SET["webApiPaths"].split(",")]
KEYS = [k.strip() for k in SET["webApiKeys"].split(",")]
LOGIN, PRODUCT, RESULT, CODE = KEYS[0], KEYS[10], KEYS[16], KEYS[17]


def encipher(text):
    padder = padding.PKCS7(128).padder()
    data = padder.update(text.encode("utf-8")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(KEY), modes.CBC(bytes.fromhex(SET["stringCryptoEncryptIV"]))).encryptor()
    return base64.b64encode(encryptor.update(data) + encryptor.finalize()).decode("ascii")


def decipher(text):
    decryptor = Cipher(algorithms.AES(KEY), modes.CBC(bytes.fromhex(SET["stringCryptoDecryptIV"]))).decryptor()
    data = decryptor.update(base64.b64decode(text)) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return json.loads((unpadder.update(data) + unpadder.finalize()).decode("utf-8"))


def post(port, path, request):
    body = urllib.parse.urlencode({SET["webApiFormField"]: encipher(json.dumps(request))}).encode("ascii")
    with urllib.request.urlopen("http://127.0.0.1:%d/%s" % (port, path), body, timeout=30) as reply:
        return decipher(reply.read().decode("ascii"))


def main():
    with tempfile.TemporaryDirectory() as work:
        ledger = os.path.join(work, "ledger.log")
        server = subprocess.Popen([sys.executable, os.path.join(TOOLS, "WebApiServer", "web_api_server.py"),
                                   "--setup", SETUP, "--ledger", ledger], stdout=subprocess.PIPE, text=True)
        try:
            port = int(server.stdout.readline().split()[1])
            start, grant = PATHS[13], PATHS[14]

            def order(login):
                reply = post(port, start, {"user": login, PRODUCT: "com.korva.gems.large", LOGIN: login})
                if reply.get(RESULT) is not True or not reply.get("order"):
                    fail("the start gives an order: %s" % reply)
                return reply["order"]

            def granted(order_id, receipt, login="K000001"):
                reply = post(port, grant, {"kind": 1, "order": order_id, LOGIN: login, "user": login, "value": 0,
                                           "data": {"receipt": receipt, PRODUCT: "com.korva.gems.large"}})
                return reply.get(RESULT), reply.get(CODE)

            first = order("K000001")
            cases = [
                ("a receipt under its order", first, "UkVDRUlQVC0x", (True, 0)),
                ("the same receipt under a new order", order("K000001"), "UkVDRUlQVC0x", (False, 2)),
                ("the same order again with another receipt", first, "UkVDRUlQVC0y", (False, 2)),
                ("another receipt under a new order", order("K000001"), "UkVDRUlQVC0y", (True, 0)),
            ]
            for name, order_id, receipt, expected in cases:
                got = granted(order_id, receipt)
                if got != expected:
                    fail("%s: answered %s, want %s" % (name, got, expected))
        finally:
            server.terminate()
            server.wait(30)
        with open(ledger, encoding="utf-8") as f:
            credits = [json.loads(line) for line in f if line.strip()]
        if [c.get("receipt") for c in credits] != ["UkVDRUlQVC0x", "UkVDRUlQVC0y"]:
            fail("each receipt credited once: %s" % credits)
    print("purchase receipts: each receipt credited once, a repeat answered as credited before")
    return 0


if __name__ == "__main__":
    sys.exit(main())
