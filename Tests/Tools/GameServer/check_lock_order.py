#!/usr/bin/env python3
"""check_lock_order.py TOOLS

The game server peer's locks (tools/GameServer/game_server.py) are taken in one order: a
session's lock, held while a call is relayed to the session's connection, before the server's
lock, which the relay's send takes to queue its bytes. A keeper's Ack must therefore not wait
for the session's lock while it holds the server's: with a relay to that session under way, the
two threads would wait for each other for good, and every player of the peer would hear nothing
more (a loaded machine widens the window: the relay holds its lock while it encrypts). Here a
relay is under way (the test holds the session's lock) while the session's Ack arrives: the
server's lock must stay free, and the Ack is taken once the relay is done."""
import os
import struct
import sys
import threading
import types

sys.path.insert(0, os.path.join(sys.argv[1], "GameServer"))
import game_server  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    server = types.SimpleNamespace(lock=threading.Lock(), sessions={}, acks=[], keeper_messages=[])
    session = game_server.Session("token")
    session.outbox = [(1, 4054, b"", 1), (2, 4054, b"", 1), (3, 4055, b"", 1)]
    client = object.__new__(game_server.Client)
    client.server, client.session, client.host = server, session, 2
    ack = struct.pack("<ii", game_server.K_ACK, 2) + game_server.text("") + game_server.text("") + struct.pack("<i", 2)

    session.lock.acquire()
    reader = threading.Thread(target=client.on_user, args=(game_server.Reader(ack, 0),), daemon=True)
    reader.start()
    reader.join(0.5)
    # The relay's send now asks for the server's lock.
    free = server.lock.acquire(timeout=5)
    if free:
        server.lock.release()
    session.lock.release()
    reader.join(5)
    if not free:
        fail("the Ack holds the server's lock while it waits for the session's: a relay to the session waits for good")
    if reader.is_alive():
        fail("the Ack was not taken once the relay was done")
    if [entry[0] for entry in session.outbox] != [3] or server.acks != [[2, 2]]:
        fail("the Ack of 2 calls left %s in the outbox, acks %s" % (session.outbox, server.acks))
    print("lock order: a keeper's Ack waits for a relay to its session without the server's lock")
    return 0


if __name__ == "__main__":
    sys.exit(main())
