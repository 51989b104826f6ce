#!/usr/bin/env python3
"""check_slot_spin.py TOOLS

The game server peer's answer to a slot-machine spin (3017, the ticket option as a byte): the
result message 4029 (bool, int, byte, int, int, byte). A scenario's "replies" give the result
and are the only answer; without them the spin is refused (false, the option echoed), so that the
game's machine re-arms instead of waiting for a result that never comes."""
import json
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(sys.argv[1], "GameServer"))
import game_mode  # noqa: E402
import game_protocol as gp  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Client:
    def __init__(self, host):
        self.host, self.alive, self.session, self.got = host, True, None, []

        class Sock:
            @staticmethod
            def getsockname():
                return ("127.0.0.1", 40000 + host)
        self.sock = Sock()

    def send_call(self, number, data, mode):
        decoded, values, rest = gp.decode_call(struct.pack("<H", number) + data)
        self.got.append((decoded, values))


def spin(scenario, option):
    with tempfile.TemporaryDirectory(prefix="korva-slot-spin-") as work:
        path = os.path.join(work, "scenario.json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(scenario, out)
        game = game_mode.Game(path, None)
        client = Client(1)
        game.on_request(client, gp.encode_call(3001, ["ann", 0]))
        client.got = []
        game.on_request(client, gp.encode_call(3017, [option]))
        return client.got


def main():
    accounts = {"ann": {"userId": 11}}
    cases = [
        ({"accounts": accounts}, 2, [(4029, [False, 0, 2, 0, 0, 0])]),
        ({"accounts": accounts, "replies": {"3017": [[4029, [True, 0, 1, 4, 20, 3]]]}}, 1,
         [(4029, [True, 0, 1, 4, 20, 3])]),
    ]
    for scenario, option, expected in cases:
        got = spin(scenario, option)
        if got != expected:
            fail("a spin of option %d under %s was answered %s, not %s" % (option, scenario, got, expected))
    print("slot spins answered")


main()
