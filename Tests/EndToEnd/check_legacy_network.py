#!/usr/bin/python3
"""Two players on one machine over the legacy networking layer.

  check_legacy_network.py PLAYER DATA

Starts a host player (LEGACYNET_ROLE=host) that binds a port the system picks and prints it,
then a client player connecting to that port; reads both logs' "NetProbe: " lines. Prints one
"ok ..." or "FAIL ..." line per check and exits 1 when any failed.
"""
import os
import struct
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "LegacyNetwork"))
import kit_wire  # noqa: E402

failures = 0


def check(condition, text):
    global failures
    print(("ok " if condition else "FAIL ") + text)
    if not condition:
        failures += 1


def probe_lines(text):
    return [line.split("NetProbe: ", 1)[1].strip() for line in text.splitlines() if "NetProbe: " in line]


def run_pair(player, data, before_client=None, players=1, extra=None, master=None, client_extra=None, client_text=None):
    """The host, then (after before_client(port) when given) the client; both logs' probe lines.
    With a master server (its process and port) the host registers and the client finds it there.
    client_extra: the client's own environment; client_text: a list that takes the client's log."""
    extra = dict(extra or {})
    if master is not None:
        extra["LEGACYNET_MASTER"] = str(master[1])
    with tempfile.TemporaryDirectory() as folder:
        host_log = open(os.path.join(folder, "host.log"), "w+")
        host_env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "host"), LEGACYNET_ROLE="host",
                        LEGACYNET_PLAYERS=str(players), **extra)
        host = subprocess.Popen([player, "--data", data, "--frames", "1000000000"], cwd=data, env=host_env,
                                stdout=host_log, stderr=subprocess.STDOUT)
        port = None
        # The host prints the port it bound; the wait ends on that line or on the host's exit.
        while port is None and host.poll() is None:
            host_log.flush()
            with open(host_log.name) as reading:
                found = re.search(r"NetProbe: PORT (\d+)", reading.read())
            if found:
                port = found.group(1)
            else:
                time.sleep(0.05)
        check(port is not None and port != "0", "host bound port %s" % port)
        client_lines = []
        if port is not None and master is not None:
            # The client looks the host up once the master server has a new row.
            rows = len(registrations(master))
            for _ in range(2000):
                if len(registrations(master)) > rows or host.poll() is not None:
                    break
                time.sleep(0.05)
        if port is not None and before_client is not None:
            before_client(int(port))
        if port is not None:
            client_env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "client"), LEGACYNET_ROLE="client",
                              LEGACYNET_PORT=port, **({"LEGACYNET_MASTER": str(master[1])} if master else {}),
                              **(client_extra or {}))
            client = subprocess.run([player, "--data", data, "--frames", "1000000000"], cwd=data, env=client_env,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            text = client.stdout.decode("utf-8", "replace")
            if client_text is not None:
                client_text.append(text)
            client_lines = probe_lines(text)
            check(client.returncode == 0, "client exit status %d" % client.returncode)
        try:
            host.wait(timeout=60)
        except subprocess.TimeoutExpired:
            host.kill()
            host.wait()
        host_log.seek(0)
        host_text = host_log.read()
        host_lines = probe_lines(host_text)
        check(host.returncode == 0, "host exit status %s" % host.returncode)
    return host_lines, client_lines, host_text


def check_pair(host_lines, client_lines, client_id, buffered=True, server_player=0):
    print("host:", host_lines[:12])
    print("client:", [l for l in client_lines if not l.startswith("seen")][:12])
    check("OnServerInitialized(%d)" % server_player in host_lines, "host: OnServerInitialized(%d)" % server_player)
    check("OnPlayerConnected(%d)" % client_id in host_lines, "host: OnPlayerConnected(%d)" % client_id)
    check("OnConnectedToServer" in client_lines, "client: OnConnectedToServer")
    # The buffered call was made before the client existed: it reaches the late joiner from the server.
    late = any(l.startswith("Say 'buffered hello from the host' from 0 view SceneID: 1 Level Prefix: 0") for l in client_lines)
    if buffered:
        check(late, "client: the buffered call's text, from player 0 on the scene view")
    else:
        check(not late, "client: no buffered call after the host removed its view's calls")
    check(any(l.startswith("Say 'only for %d' from 0" % client_id) for l in client_lines) and
          not any(l.startswith("Say 'only for") for l in host_lines), "the targeted call runs on its target only")
    check(any(l.startswith("Say 'direct hello to %d' from 0" % client_id) for l in client_lines), "client: the direct call")
    check(any(l == "Reply 'thanks' 42 from %d" % client_id for l in host_lines), "host: the client's call to the server with its arguments")
    # The host moved its view's Transform 200 times by 0.25; the client saw it arrive in order.
    seen = [float(l.split()[1]) for l in client_lines if l.startswith("seen ")]
    check(len(seen) >= 3 and seen == sorted(seen) and abs(seen[-1] - 50.0) < 1e-3,
          "client: the synchronized Transform followed the host to x = 50 in order (%d states, last %s)" %
          (len(seen), seen[-1] if seen else None))
    crates = [[l for l in lines if l.startswith("instantiated ")] for lines in (host_lines, client_lines)]
    check(len(crates[0]) == client_id and crates[0] == crates[1] and
          all(c.startswith("instantiated Crate(Clone) view AllocatedID: ") for c in crates[0]),
          "each join instantiated a Crate(Clone), on both peers with equal view IDs: %s" % crates)
    # A script's own state, delta compressed: the counter's values arrive in order, ending at 30.
    states = [l.split() for l in client_lines if l.startswith("state ")]
    counts = [int(w[1]) for w in states]
    check(len(counts) >= 2 and counts == sorted(counts) and counts[-1] == 30 and
          " ".join(states[-1][1:]) == "30 'count 30' True from 0",
          "client: the script-serialized state reached 30 in order: %s" % (states[-1:] if states else None))
    # A rigid body's state: the velocity the host gave it reaches the client only through its view.
    check("body velocity 2.00" in client_lines, "client: the synchronized rigid body's velocity 2")
    check("animation True 1.00 1.50" in client_lines, "client: the synchronized animation state enabled, weight 1, time 1.5: %s" %
          [l for l in client_lines if l.startswith("animation")])
    # Objects destroyed at once by their own scripts inside a network call.
    check("vanish 'here and gone', destroying it" in host_lines and "vanishing gone" in host_lines,
          "host: an RPC run here that destroys its own view at once, the call sent after it")
    check("fragile arrived from 0, destroying it" in host_lines and "fragile made and gone" in host_lines and
          "fragile arrived from 0, destroying it" in client_lines,
          "a network-instantiated object destroyed by its OnNetworkInstantiate on both peers, Network.Instantiate giving null")
    check("OnPlayerDisconnected(%d)" % client_id in host_lines, "host: OnPlayerDisconnected(%d)" % client_id)
    check("OnDisconnectedFromServer(19)" in client_lines, "client: OnDisconnectedFromServer(19)")


def hostile(port):
    """A peer that joins as player 1 and then tries what a player may not do."""
    peer = kit_wire.Client(port)
    check(peer.connect() == 14, "hostile peer: transport connection accepted")
    peer.send(kit_wire.Bits().uint(131, 8).uint(1, 32).data())
    got = peer.pump(1.5)
    setup = [m for m in got if m[:1] == bytes([129])]
    fields = struct.unpack(">iiiiiII", setup[0][1:29]) if len(setup) == 1 and len(setup[0]) == 29 else None
    check(fields is not None and fields[:5] == (1, 0, 1, 50, 2) and fields[5] != fields[6] and 0 not in fields[5:],
          "hostile peer: setup 129 is protocol 1, server 0, player 1, batch size 50, two batches: %s" % (fields,))
    # The call packet: 27, the time, 11, then the name as a 16-bit count and its bytes.
    check(any(m[:1] == b"\x1b" and m[9:15] == b"\x0b\x00\x03Say" for m in got), "hostile peer: the buffered call reached it on joining")
    # Twelve buffered calls on the server's scene view (mode 5, others and buffered): the
    # project keeps at most 8 of one player's calls for late joiners.
    for number in range(12):
        flood = kit_wire.Bits().view_id(1, scene=True).uint(5, 3).text("flood %d" % number)
        peer.send(kit_wire.rpc_packet("Say", flood, timestamp=0))
    # A forged setup, a second hello, a removal of everybody's buffered calls.
    peer.send(kit_wire.Bits().uint(129, 8).uint(1, 32).uint(0, 32).uint(7, 32).uint(50, 32).uint(0, 32).data())
    peer.send(kit_wire.Bits().uint(131, 8).uint(1, 32).data())
    peer.send(kit_wire.Bits().uint(130, 8).uint(0xFFFFFFFF, 32).uint(0, 16).uint(0xFFFFFFFF, 32).data())
    # State for the server's scene view, and a destroy of the server's first crate (batch 0, number 1).
    state = kit_wire.Bits().uint(27, 8).uint(0, 64).uint(127, 8).view_id(1, scene=True)
    for _ in range(10):
        state.bit(1).uint(struct.unpack(">I", struct.pack(">f", -99.0))[0], 32)
    peer.send(state.data())
    peer.send(kit_wire.rpc_packet("__RPCNetworkDestroy", kit_wire.Bits().view_id(1)))
    # A byte array whose count says 2^30 with four bytes behind it, then a proxy envelope.
    blob = kit_wire.Bits().view_id(1, scene=True).uint(0, 3).uint(1 << 30, 32).raw(b"abcd")
    peer.send(kit_wire.rpc_packet("Blob", blob, timestamp=0))
    # A call of the method that takes its string by reference.
    swap = kit_wire.Bits().view_id(1, scene=True).uint(0, 3).text("from afar")
    peer.send(kit_wire.rpc_packet("Swap", swap, timestamp=0))
    peer.send(bytes([135, 1, 2, 3]))
    peer.pump(1.0)
    peer.close()
    time.sleep(0.5)


def start_master(tool):
    # Every list it sends holds two made-up rows after the hosts': one without its port, one whose
    # address cell is 20 bytes.
    server = subprocess.Popen([tool, "0", "--malformed-rows"], stdout=subprocess.PIPE, text=True)
    found = re.match(r"PORT (\d+)", server.stdout.readline())
    check(found is not None, "master server bound a port")
    lines = []
    reader = threading.Thread(target=lambda: [lines.append(line.strip()) for line in server.stdout], daemon=True)
    reader.start()
    return server, int(found.group(1)) if found else 0, lines, reader


def registrations(master):
    """The first line of each row the master server made."""
    first = {}
    for line in list(master[2]):
        words = line.split()
        if len(words) > 1 and words[0] == "row" and words[1] not in first:
            first[words[1]] = line
    return list(first.values())


def main():
    player, data, master_tool = [os.path.abspath(a) for a in sys.argv[1:4]]
    master = start_master(master_tool)
    try:
        run_all(player, data, master)
    finally:
        master[0].terminate()
        master[0].wait()
        master[3].join(5)
    return 1 if failures else 0


def run_all(player, data, master):
    print("-- two players, the client finding the host through the master server")
    client_text = []
    host_lines, client_lines, host_text = run_pair(player, data, master=master, client_text=client_text)
    check_pair(host_lines, client_lines, 1)
    check("Sending RPC failed because 'Swap' parameter 0 (System.String&) is not supported." in host_text and
          not any(l.startswith("Swap") for l in host_lines + client_lines),
          "host: a call of a method with a ref parameter refused before it is sent or run")
    check("Sending RPC failed because 'Wide' parameter 0 didn't match the RPC declaration. Expected 'System.Int64' but got 'System.Int32'"
          in host_text and not any(l.startswith("Wide") for l in host_lines + client_lines),
          "host: an int given for a long parameter refused as a mismatch, before it is sent or run")
    check('registering a non-NAT assisted game as\n "Arena", 1, 5, not password protected, "two players"' in host_text,
          "host: the registration's log line names a non-NAT game, its players, limit, password and comment")
    # Not dedicated: the host counts itself (0 + 1 players, 4 + 1 places).
    rows = registrations(master)
    check(len(rows) == 1 and rows[0].startswith("row 1 KorvaLegacyTest NAT=0 Game name=Arena Connected players=1 Player limit=5 "
                                                       "Password protected=0 IP address=") and " Comment=two players" in rows[0],
          "master server: the host registered as 1/5 with its addresses and comment: %s" % rows)
    check(any(l.startswith("row 1 ") and " Connected players=2 " in l for l in master[2]),
          "master server: a host update counted the joined player")
    check("OnMasterServerEvent(RegistrationSucceeded)" in host_lines, "host: OnMasterServerEvent(RegistrationSucceeded)")
    check(any(l.startswith("host listed KorvaLegacyTest 'Arena' 1/5 port ") and " comment 'two players' addresses " in l
              and l.endswith(" nat False") for l in client_lines), "client: the host listed by the master server, not using NAT")
    # The row without a port is dropped with an error; the one with a 20-byte address cell is
    # listed without addresses.
    listed = [l for l in client_lines if l.startswith("host listed ")]
    text = client_text[0] if client_text else ""
    check("Received malformed data in the host list from the master server" in text and
          not any(" 'Broken' " in l for l in listed), "client: the row without its port refused with the error: %s" % listed)
    check("Malformed data inside IP information packet. Size was 20.000000" in text and
          any(l.startswith("host listed KorvaLegacyTest 'Odd' 1/2 port 1 ") and " addresses 0 " in l for l in listed),
          "client: the row with a 20-byte address cell listed without addresses: %s" % listed)
    print("-- a hostile peer joins first, then the player")
    host_lines, client_lines, host_text = run_pair(player, data, before_client=hostile, players=2,
                                                   extra={"LEGACYNET_REMOVE": "1", "LEGACYNET_DEDICATED": "1"}, master=master)
    # Dedicated: 0 players and 4 places; the second registration within 2 s was ignored.
    rows = registrations(master)
    check(len(rows) == 2 and " Game name=Arena Connected players=0 Player limit=4 " in rows[1],
          "master server: the dedicated host registered as 0/4: %s" % rows[1:])
    check_pair(host_lines, client_lines, 2, buffered=False)
    check(host_lines.count("OnPlayerConnected(1)") == 1 and "OnPlayerConnected(3)" not in host_lines,
          "host: one player for the hostile peer despite its second hello")
    check("Repeated client hello" in host_text and "Client setup from" in host_text, "host: forged setup and repeated hello refused")
    check("narrowed to its own calls" in host_text, "host: the hostile removal narrowed to its own calls")
    check("who does not own it" in host_text, "host: foreign state and destroy refused")
    check(not any(l.startswith("Blob") for l in host_lines) and "Failed to invoke arriving RPC method" in host_text,
          "host: the 2^30 byte array refused without a call")
    check(not any(l.startswith("Swap") for l in host_lines) and
          "the parameters didn't match the function declaration. 'Swap' of 'NetProbe'." in host_text,
          "host: an arriving call of a method with a ref parameter refused without a call")
    refused = re.findall(r"RPC 'Say' from player 1 not buffered: the buffer holds (\d+) calls of this player", host_text)
    check(refused == ["8"] * 4 and sum(l.startswith("Say 'flood ") for l in host_lines) == 12,
          "host: the hostile peer's twelve buffered calls all ran, the last four past its limit of 8 refused from the "
          "buffer with a log line: %s" % refused)
    check("Unhandled message 135" in host_text, "host: a relayed envelope from a non-proxy logged and dropped")
    print("-- an address list nobody answers")
    silent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    silent.bind(("127.0.0.1", 0))
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, XDG_DATA_HOME=folder, LEGACYNET_ROLE="silent", LEGACYNET_PORT=str(silent.getsockname()[1]))
        run = subprocess.run([player, "--data", data, "--frames", "1000000000"], cwd=data, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    silent.close()
    lines = probe_lines(run.stdout.decode("utf-8", "replace"))
    print("silent:", lines)
    check(run.returncode == 0, "silent-list client exit status %d" % run.returncode)
    check("empty list -4" in lines and "list 0" in lines, "an empty list gives -4, a list of two starts with 0")
    check("OnFailedToConnect(-5)" in lines, "no answer: OnFailedToConnect(-5)")
    check(not any("Game name=Second" in line for line in master[2]), "master server: the second registration within 2 s was ignored")


if __name__ == "__main__":
    sys.exit(main())
