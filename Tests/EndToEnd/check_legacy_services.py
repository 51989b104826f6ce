#!/usr/bin/python3
"""The legacy networking layer against its outside services on 127.0.0.1.

  check_legacy_services.py PLAYER DATA CONNECTION_TESTER RELAY_PROXY NAT_FACILITATOR MASTER_SERVER

Starts the connection tester, relay proxy, facilitator or master servers (port 0, each prints
its port), then headless players against them; reads the players' "NetProbe: " lines and the
peers' own lines. A Python client (kit_wire) also watches a host's state and relayed calls, and a
Python forwarder reads the datagrams of an encrypted pair. Prints one "ok ..."
or "FAIL ..." line per check and exits 1 when any failed.
"""
import os
import re
import select
import socket
import struct
import subprocess
import time
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "LegacyNetwork"))
import kit_wire  # noqa: E402
import check_legacy_network  # noqa: E402

failures = 0


def check(condition, text):
    global failures
    print(("ok " if condition else "FAIL ") + text)
    if not condition:
        failures += 1


def start_service(command):
    """A peer that prints "PORT n" first; its process, port and the lines it prints later."""
    server = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    found = re.match(r"PORT (\d+)", server.stdout.readline())
    check(found is not None, "%s bound a port" % os.path.basename(command[0]))
    lines = []
    reader = threading.Thread(target=lambda: [lines.append(line.strip()) for line in server.stdout], daemon=True)
    reader.start()
    return server, int(found.group(1)) if found else 0, lines, reader


def stop_service(service):
    service[0].terminate()
    service[0].wait()
    service[3].join(5)


def run_player(player, data, env):
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([player, "--data", data, "--frames", "1000000000"], cwd=data,
                             env=dict(os.environ, XDG_DATA_HOME=folder, **env),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    text = run.stdout.decode("utf-8", "replace")
    lines = [line.split("NetProbe: ", 1)[1].strip() for line in text.splitlines() if "NetProbe: " in line]
    return run.returncode, lines, text


class Host:
    """A headless host player in the background, its log read while it runs and once it quit."""

    def __init__(self, player, data, folder, **env):
        self.log = open(os.path.join(folder, "host.log"), "w+")
        self.process = subprocess.Popen([player, "--data", data, "--frames", "1000000000"], cwd=data,
                                        env=dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "host"), **env),
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def text(self):
        with open(self.log.name) as reading:
            return reading.read()

    def port(self):
        """The port the host printed; None when it quit first."""
        while self.process.poll() is None:
            found = re.search(r"NetProbe: PORT (\d+)", self.text())
            if found:
                return int(found.group(1))
            time.sleep(0.05)
        return None

    def finish(self):
        """Waits for the host to quit (killed after a minute); its whole log."""
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return self.text()

    def lines(self):
        return [line.split("NetProbe: ", 1)[1].strip() for line in self.text().splitlines() if "NetProbe: " in line]


# The tester's NAT type code -> what the script reads (the engine's mapping of the codes).
NAT_CASES = [
    (None, "2 PublicAddressConnectable"),  # nothing forced: loopback has no translation, code 0
    (1, "7 NATType1"),
    (2, "8 NATType2"),
    (3, "5 NATType3"),
    (4, "6 NATType4"),
    (9, "-2 Error"),
]


def nat_tests(player, data, tester_tool):
    for forced, expected in NAT_CASES:
        command = [tester_tool] + ([] if forced is None else ["--reply-nat-type", str(forced)])
        tester = start_service(command)
        try:
            status, lines, text = run_player(player, data, {"LEGACYNET_ROLE": "nattest", "LEGACYNET_TESTER": str(tester[1])})
        finally:
            stop_service(tester)
        print("nat test, code %s:" % forced, lines, tester[2])
        check(status == 0, "nat test %s: player exit status %d" % (forced, status))
        check("tester before 0.0.0.0:10737" in lines and "tester at 127.0.0.1:%d" % tester[1] in lines,
              "nat test %s: the tester's address unset (port 10737), then set" % forced)
        check("first -1 Undetermined" in lines, "nat test %s: a running test is undetermined" % forced)
        check("result " + expected in lines and "again " + expected in lines,
              "nat test %s: the result %s, and the same again without a new test" % (forced, expected))
        answers = [l for l in tester[2] if l.startswith("nat ")]
        check(len(answers) == 1 and answers[0].startswith("nat %d for 127.0.0.1:" % (0 if forced is None else forced)),
              "nat test %s: the tester answered once: %s" % (forced, answers))
        if forced == 9:
            check("Connection Tester returned invalid NAT type." in text, "nat test 9: the invalid type logged")


def probe_tests(tester_tool):
    """The tester's own detection, from a requester whose bound address differs from the one it is
    seen from: a pong to the probe from another port gives 2, silence 3."""
    for answer, code in ((True, 2), (False, 3)):
        tester = start_service([tester_tool])
        try:
            peer = kit_wire.Client(tester[1])
            check(peer.connect() == 14, "probe %s: connected to the tester" % answer)
            peer.answer_pings = answer
            # Claims it bound 10.1.2.3:4000: behind a translation.
            peer.send(kit_wire.Bits().uint(107, 8).address("10.1.2.3", 4000).data())
            got = peer.pump(2.5)
            peer.close()
        finally:
            stop_service(tester)
        results = [m for m in got if m[:1] == bytes([108])]
        check(results == [bytes([108, code])], "probe answered %s: NAT type %d: %s" % (answer, code, results))


def reachability_tests(tester_tool):
    """The tester's side of the public-address test: asked (253) to reach the requester's address
    at a port, it connects there; a port that accepts gets the connection (closed again), a silent
    one ends, after the connect tries, with 254 to the requester."""
    for answering in (True, False):
        target = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        target.bind(("127.0.0.1", 0))
        target.settimeout(0.1)
        stop = threading.Event()
        seen = []

        def listen():
            while not stop.is_set():
                try:
                    datagram, sender = target.recvfrom(65536)
                except socket.timeout:
                    continue
                seen.append(datagram[0])
                if answering and datagram[0] == 1:
                    # Open reply: accepted (14), a GUID, the requester as seen (complemented octets).
                    octets = bytes(255 - int(o) for o in sender[0].split("."))
                    target.sendto(bytes([2, 14]) + struct.pack(">Q", 0x0102030405060708) + octets + struct.pack(">H", sender[1]),
                                  sender)

        listener = threading.Thread(target=listen, daemon=True)
        listener.start()
        tester = start_service([tester_tool])
        try:
            peer = kit_wire.Client(tester[1])
            check(peer.connect() == 14, "reachability %s: connected to the tester" % answering)
            peer.send(kit_wire.Bits().uint(253, 8).uint(target.getsockname()[1], 32).data())
            got = []
            for _ in range(120):
                got = peer.pump(0.1)
                if bytes([254]) in got or (answering and any(l.startswith("reachable ") for l in tester[2]) and 9 in seen):
                    break
            peer.close()
        finally:
            stop_service(tester)
            stop.set()
            listener.join(5)
            target.close()
        print("reachability %s:" % answering, tester[2], sorted(set(seen)))
        if answering:
            check(any(l.startswith("reachable 127.0.0.1:") for l in tester[2]) and 1 in seen and 9 in seen and bytes([254]) not in got,
                  "reachability: the tester connected to the answering port, closed it again and sent no 254")
        else:
            check(got.count(bytes([254])) == 1 and any(l.startswith("unreachable 127.0.0.1:") for l in tester[2]) and
                  seen.count(1) >= 2, "reachability: a silent port tried again and again, then 254 to the requester")


def relay_tests(player, data, proxy_tool):
    """A server behind the proxy: "OnServerInitialized" waits for the proxy's relay port; player -2
    then names the proxy, that port and the proxy's GUID. A proxy without a free port gives -1."""
    for relays in (1, 0):
        proxy = start_service([proxy_tool, "--relay-ports", str(relays)])
        try:
            status, lines, text = run_player(player, data, {"LEGACYNET_ROLE": "relayhost", "LEGACYNET_PROXY": str(proxy[1])})
        finally:
            stop_service(proxy)
        print("relay ports %d:" % relays, lines, proxy[2])
        check(status == 0, "relay %d: player exit status %d" % (relays, status))
        check("proxy before 0.0.0.0:10746" in lines and "relay init 0" in lines,
              "relay %d: the proxy unset (port 10746); the server starts with 0" % relays)
        given = [int(l.split()[1]) for l in proxy[2] if l.startswith("relay ")]
        initialized = [l for l in lines if l.startswith("relay OnServerInitialized")]
        if relays:
            check(len(given) == 1 and initialized == ["relay OnServerInitialized(-2) at 127.0.0.1:%d" % given[0]],
                  "relay 1: OnServerInitialized(-2), player -2 at the proxy and its relay port %s: %s" % (given, initialized))
            check(any(l.startswith("released %d" % given[0]) for l in proxy[2]), "relay 1: the port released when the server left")
            proxy_guids = [l.split()[2] for l in proxy[2] if l.startswith("proxy guid ")]
            guids = [l.split()[2] for l in lines if l.startswith("relay guid ")]
            check(len(proxy_guids) == 1 and guids == proxy_guids,
                  "relay 1: player -2's GUID is the proxy's own %s: %s" % (proxy_guids, guids))
        else:
            check(not given and any(l.startswith("no relay for 127.0.0.1:") for l in proxy[2]) and
                  len(initialized) == 1 and initialized[0].startswith("relay OnServerInitialized(-1)"),
                  "relay 0: no port, OnServerInitialized(-1): %s" % initialized)


def punch_tests(player, data, facilitator_tool):
    """A server connected to the facilitator; a client that knows only its GUID joins through the
    punch-through, and one naming a GUID nobody has fails with 69."""
    facilitator = start_service([facilitator_tool])
    try:
        status, lines, text = run_player(player, data, {"LEGACYNET_ROLE": "natclient", "LEGACYNET_FACILITATOR": str(facilitator[1]),
                                                        "LEGACYNET_GUID": "12345"})
        print("unknown guid:", lines)
        check(status == 0 and "nat connect 0" in lines and "natclient OnFailedToConnect(69)" in lines and
              "NAT target 12345 not connected to NAT facilitator" in text and "not connected 12345" in facilitator[2],
              "an unknown GUID: connect 0, then OnFailedToConnect(69)")
        with tempfile.TemporaryDirectory() as folder:
            host = Host(player, data, folder, LEGACYNET_ROLE="nathost", LEGACYNET_FACILITATOR=str(facilitator[1]))
            guid = None
            # The host prints its GUID and, once the facilitator accepted it, that connection.
            while host.process.poll() is None:
                host_text = host.text()
                found = re.search(r"NetProbe: nathost guid (\d+)", host_text)
                if found and "Connected to facilitator at 127.0.0.1:%d" % facilitator[1] in host_text:
                    guid = found.group(1)
                    break
                time.sleep(0.05)
            check(guid is not None, "nat host: a GUID and the facilitator's connection")
            if guid is not None:
                status, lines, text = run_player(player, data, {"LEGACYNET_ROLE": "natclient", "LEGACYNET_FACILITATOR": str(facilitator[1]),
                                                                "LEGACYNET_GUID": guid})
                print("nat client:", lines)
                check(status == 0, "nat client exit status %d" % status)
                check("facilitator before 0.0.0.0:50005" in lines and "facilitator at 127.0.0.1:%d" % facilitator[1] in lines,
                      "nat client: the facilitator unset (port 50005), then set")
                check("nat connect 0" in lines and "natclient OnConnectedToServer" in lines and
                      "Successfully performed NAT punchthrough to 127.0.0.1:" in text,
                      "nat client: connected through the punch-through")
            host_text = host.finish()
            host_lines = host.lines()
        print("nat host:", host_lines)
        check(host.process.returncode == 0, "nat host exit status %s" % host.process.returncode)
        check("nat init 0 useNat True" in host_lines and "nathost OnPlayerConnected(1)" in host_lines and
              "Successfully accepted NAT punchthrough connection from 127.0.0.1:" in host_text,
              "nat host: the punched client joined as player 1")
        check(any(l.startswith("punch ") and l.endswith(" -> %s 127.0.0.1:%s" % (guid, l.split(":")[-1])) for l in facilitator[2]),
              "facilitator: put the client and the host in touch: %s" % facilitator[2])
    finally:
        stop_service(facilitator)


def redirect_tests(player, data, master_tool, facilitator_tool):
    """A master server that redirects everyone to a second one and to a second facilitator: the
    host registers there, and a client that asked the first finds the host in the second's list
    and joins. The host, connected to the first facilitator, moves to the second; the client, who
    never was connected to a facilitator, connects to neither."""
    old_facilitator = start_service([facilitator_tool])
    new_facilitator = start_service([facilitator_tool])
    second = start_service([master_tool, "0"])
    first = start_service([master_tool, "0", "--redirect", str(second[1]), str(new_facilitator[1])])
    try:
        with tempfile.TemporaryDirectory() as folder:
            host = Host(player, data, folder, LEGACYNET_ROLE="host", LEGACYNET_PLAYERS="1", LEGACYNET_MASTER=str(first[1]),
                        LEGACYNET_FACILITATOR=str(old_facilitator[1]))
            # The client asks only once the host's row is at the second master server.
            for _ in range(1200):
                if any(l.startswith("row ") for l in second[2]) or host.process.poll() is not None:
                    break
                time.sleep(0.05)
            status, lines, _ = run_player(player, data, {"LEGACYNET_ROLE": "client", "LEGACYNET_MASTER": str(first[1])})
            host_text = host.finish()
    finally:
        stop_service(first)
        stop_service(second)
        stop_service(old_facilitator)
        stop_service(new_facilitator)
    print("redirect: first", first[2], "second", second[2], "facilitators", old_facilitator[2], new_facilitator[2])
    old_connected = [l.split()[1] for l in old_facilitator[2] if l.startswith("connected ")]
    new_connected = [l.split()[1] for l in new_facilitator[2] if l.startswith("connected ")]
    check(len(old_connected) == 1 and "left " + old_connected[0] in old_facilitator[2],
          "redirect: the host was connected to the first facilitator and closed that connection")
    check(new_connected == old_connected, "redirect: the host, and only it, connected to the new facilitator: %s" % new_connected)
    print("redirected client:", [l for l in lines if not l.startswith("seen")][:8])
    check(host.process.returncode == 0 and status == 0, "redirect: exit statuses %s, %s" % (host.process.returncode, status))
    check(len([l for l in first[2] if l.startswith("redirected ")]) >= 2, "redirect: the first master server redirected both")
    # The host runs with NAT punch-through (it keeps its facilitator): its row says so, and so do its
    # log line and the client's list.
    check(any(l.startswith("row 1 KorvaLegacyTest NAT=1 Game name=Arena ") for l in second[2]),
          "redirect: the host registered at the second master server as using NAT: %s" % second[2])
    check('registering a NAT assisted game as\n "Arena", 1, 5, not password protected, "two players"' in host_text,
          "redirect: the host's registration log line names a NAT assisted game")
    check(any(l.startswith("host listed KorvaLegacyTest 'Arena' ") and l.endswith(" nat True") for l in lines) and
          "OnConnectedToServer" in lines, "redirect: the client found the NAT host in the second list and joined")
    # Only the second master server hands out row identifiers.
    check("NetProbe: OnMasterServerEvent(RegistrationSucceeded)" in host_text, "redirect: the host's registration succeeded there")


def message_body(message):
    """The identifier and the rest of an engine message, past a leading time stamp."""
    if message[:1] == bytes([27]) and len(message) > 9:
        return message[9], message[10:]
    return (message[0], message[1:]) if message else (None, b"")


def bits_of(data):
    return "".join(format(byte, "08b") for byte in data)


def mover_x(body):
    """Position x of a Transform state for scene view 1, or None for another view or no x."""
    bits = bits_of(body)
    if bits[:16] != "00" + "0000" + format(1, "010b"):
        return None
    if bits[16] != "1":
        return None
    return struct.unpack(">f", int(bits[17:49], 2).to_bytes(4, "big"))[0]


def carries_text(message, text):
    """The text's bytes anywhere in the message, at any bit offset (call arguments are not byte aligned)."""
    return bits_of(text.encode("utf-8")) in bits_of(message)


def proxied_pair_tests(player, data, proxy_tool):
    """Host and client both behind the relay proxy, which has a password: the whole two-player run
    (handshake, buffered, targeted and relayed calls, instantiation, state, leaving) crosses it in
    envelopes, the client naming the host by its relay port. Then the refusals: a wrong proxy
    password, and a wrong server password, which the proxy cannot check and the host does."""
    proxy = start_service([proxy_tool, "--password", "relaypass"])
    try:
        env = {"LEGACYNET_PROXY": str(proxy[1]), "LEGACYNET_PROXY_PASSWORD": "relaypass", "LEGACYNET_PASSWORD": "sesame"}
        client_text = []
        host_lines, client_lines, host_text = check_legacy_network.run_pair(player, data, extra=dict(env, LEGACYNET_FULL="1"),
                                                                            client_extra=dict(env, LEGACYNET_FULL="1"),
                                                                            client_text=client_text)
        check_legacy_network.check_pair(host_lines, client_lines, 1, server_player=-2)
        # Full detail names each call that goes by way of the proxy to one player.
        client_text = "".join(client_text)
        check(any(l.startswith("Say 'to the server alone' from 1 ") for l in host_lines) and
              any(l.startswith("Say 'relayed back to 1' from ") for l in client_lines),
              "proxied pair: the client's calls to the server alone and, relayed by it, to itself")
        for who, text, needed in (("host", host_text, "Server sending specific target RPC 'Say' to 127.0.0.1:"),
                                  ("host", host_text, "Server sending proxied relay specific target RPC 'Say' to 127.0.0.1:"),
                                  ("client", client_text, "Client sending specific target RPC 'Say' to 127.0.0.1:%d" % proxy[1]),
                                  ("client", client_text, "Performing proxied RPC 'Reply' to server 127.0.0.1:")):
            check(needed in text, "proxied pair, full detail: the %s logs '%s'" % (who, needed))
        relay_ports = [int(l.split()[1]) for l in proxy[2] if l.startswith("relay ")]
        hosts = re.findall(r"PORT (\d+)", " ".join(host_lines))
        check(len(relay_ports) == 1 and hosts == [str(relay_ports[0])], "proxied pair: the host's port is its relay port %s: %s" %
              (relay_ports, hosts))
        bound = [l for l in proxy[2] if l.startswith("client ")]
        check(len(bound) == 1, "proxied pair: the proxy bound one client to the host: %s" % bound)
        relayed = set(l.rsplit(" ", 1)[0] for l in proxy[2] if l.startswith("relayed "))
        for needed in ("relayed 129 to client", "relayed 11 to client", "relayed 127 to client", "relayed 128 to client",
                       "relayed 11 to server"):
            check(needed in relayed, "proxied pair: the proxy carried '%s'" % needed)
        check(any(l.startswith("left ") for l in proxy[2]) and not any(l.startswith("refused") for l in proxy[2]),
              "proxied pair: the client left through the proxy, nothing refused: %s" % [l for l in proxy[2] if not l.startswith("relayed")])
        with tempfile.TemporaryDirectory() as folder:
            host = Host(player, data, folder, LEGACYNET_ROLE="host", **env)
            port = host.port()
            check(port is not None, "refusals: the host has a relay port")
            cases = [
                ("wrong proxy password", {"LEGACYNET_PROXY_PASSWORD": "nope"},
                 "The proxy server is using a password and has refused our connection because we did not set it correctly."),
                ("wrong server password", {"LEGACYNET_PASSWORD": "nope"},
                 "The remote system is using a password and has refused our connection because we did not set the correct password."),
            ]
            for name, change, text_expected in cases:
                status, lines, text = run_player(player, data, dict(env, LEGACYNET_ROLE="client", LEGACYNET_PORT=str(port or 1), **change))
                print(name, lines)
                check(status == 0 and "OnFailedToConnect(23)" in lines and "OnConnectedToServer" not in lines and text_expected in text,
                      "%s: OnFailedToConnect(23) and the error" % name)
            host.process.terminate()
            host_text = host.finish()
        check(host_text.count("refused: it did not give this server's password") == 1 and "OnPlayerConnected" not in host_text,
              "refusals: the host refused the one proxied client with the wrong password, and accepted nobody")
    finally:
        stop_service(proxy)


def relayed_call_tests(player, data):
    """A Python client joins the host first and watches: once the host's object reached its last
    position, its reliable delta compressed state sends nothing more; then a player joins and
    calls with modes All and Others, which the server relays to the Python client but not back."""
    with tempfile.TemporaryDirectory() as folder:
        host = Host(player, data, folder, LEGACYNET_ROLE="host", LEGACYNET_PLAYERS="2")
        port = host.port()
        check(port is not None, "relay run: the host bound a port")
        peer = kit_wire.Client(port or 1)
        check(peer.connect() == 14, "relay run: the Python client connected")
        peer.send(kit_wire.Bits().uint(131, 8).uint(1, 32).data())
        # The host moves its object 200 steps of 0.25 once someone is connected: wait for x = 50.
        final_at = None
        for _ in range(600):
            got = peer.pump(0.1)
            states = [mover_x(message_body(m)[1]) for m in got if message_body(m)[0] == 127]
            if 50.0 in states:
                final_at = len(got)
                break
        check(final_at is not None, "relay run: the host's object reached x = 50 on the Python client")
        got = peer.pump(2.0)
        after = [m for m in got[final_at or 0:] if message_body(m)[0] == 127 and mover_x(message_body(m)[1]) is not None]
        check(final_at is not None and not after,
              "relay run: after its last change the reliable delta state sent nothing in 2 s (%d messages)" % len(after))
        status, lines, _ = run_player(player, data, {"LEGACYNET_ROLE": "client", "LEGACYNET_PORT": str(port or 1), "LEGACYNET_RELAY": "1"})
        # The host relays the calls in its next frames, which a loaded machine draws late: the
        # Python client listens until both have come, up to a limit only a lost relay reaches.
        got = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            got += peer.pump(0.2)
            texts = [m for m in got if message_body(m)[0] == 11]
            if any(carries_text(m, "all from 2") for m in texts) and any(carries_text(m, "others from 2") for m in texts):
                break
        peer.close()
        host.finish()
        host_lines = host.lines()
    print("relay run client:", [l for l in lines if l.startswith("Say")], "host:", [l for l in host_lines if l.startswith("Say")])
    check(status == 0 and host.process.returncode == 0, "relay run: exit statuses %s, %s" % (status, host.process.returncode))
    calls = [m for m in got if message_body(m)[0] == 11]
    check(any(carries_text(m, "all from 2") for m in calls) and any(carries_text(m, "others from 2") for m in calls),
          "relay run: both of player 2's calls relayed to the other client")
    check("Say 'all from 2' from 2 view SceneID: 1 Level Prefix: 0" in host_lines and
          "Say 'others from 2' from 2 view SceneID: 1 Level Prefix: 0" in host_lines, "relay run: the server ran both calls")
    check(lines.count("Say 'all from 2' from 2 view SceneID: 1 Level Prefix: 0") == 1 and
          not any(l.startswith("Say 'others from") for l in lines),
          "relay run: the caller ran its All call once (locally) and its Others call never: nothing came back")


class Tap:
    """A UDP forwarder between one client and the host that keeps every datagram it passes."""

    def __init__(self, host_port):
        self.down = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.down.bind(("127.0.0.1", 0))
        self.up = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.up.bind(("127.0.0.1", 0))
        self.host = ("127.0.0.1", host_port)
        self.client = None
        self.datagrams = []
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def port(self):
        return self.down.getsockname()[1]

    def run(self):
        while not self.stopping.is_set():
            ready, _, _ = select.select([self.down, self.up], [], [], 0.1)
            for sock in ready:
                data, sender = sock.recvfrom(65536)
                self.datagrams.append(data)
                if sock is self.down:
                    self.client = sender
                    self.up.sendto(data, self.host)
                elif self.client is not None:
                    self.down.sendto(data, self.client)

    def stop(self):
        self.stopping.set()
        self.thread.join(5)
        self.down.close()
        self.up.close()


def security_tests(player, data):
    """The pair through a forwarder that sees every datagram: with the host's security on, the
    buffered call's text never crosses in the clear and every datagram after the handshake is
    sealed (12); without it, the same text is on the wire."""
    for secure in (True, False):
        with tempfile.TemporaryDirectory() as folder:
            host_log = open(os.path.join(folder, "host.log"), "w+")
            host = subprocess.Popen([player, "--data", data, "--frames", "1000000000"], cwd=data,
                                    env=dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "host"), LEGACYNET_ROLE="host",
                                             LEGACYNET_SECURE="1" if secure else "0"),
                                    stdout=host_log, stderr=subprocess.STDOUT)
            port = None
            while port is None and host.poll() is None:
                with open(host_log.name) as reading:
                    found = re.search(r"NetProbe: PORT (\d+)", reading.read())
                port = int(found.group(1)) if found else None
                time.sleep(0.05)
            tap = Tap(port or 1)
            status, lines, _ = run_player(player, data, {"LEGACYNET_ROLE": "client", "LEGACYNET_PORT": str(tap.port())})
            try:
                host.wait(timeout=60)
            except subprocess.TimeoutExpired:
                host.kill()
                host.wait()
            tap.stop()
        name = "security on" if secure else "security off"
        check(status == 0 and host.returncode == 0 and "OnConnectedToServer" in lines and
              any(l.startswith("Say 'buffered hello from the host'") for l in lines) and "leaving" in lines,
              "%s: the pair joined, called and synchronized through the forwarder" % name)
        clear = [d for d in tap.datagrams if carries_text(d, "buffered hello from the host")]
        kinds = sorted(set(d[0] for d in tap.datagrams))
        print(name, "datagram kinds:", kinds, "count", len(tap.datagrams))
        if secure:
            check(not clear and set(kinds) <= {1, 2, 3, 4, 10, 12} and 12 in kinds and 10 in kinds,
                  "security on: nothing in the clear, every connection frame sealed: kinds %s" % kinds)
        else:
            check(clear and 12 not in kinds, "security off: the call's text on the wire (the check can see it)")


def cut_list_tests(player, data, master_tool):
    """A master server whose list breaks off (it announces one row more than it sends): the query
    is still answered, with no host listed and the error logged."""
    master = start_service([master_tool, "0", "--cut-lists"])
    try:
        status, lines, text = run_player(player, data, {"LEGACYNET_ROLE": "hostlist", "LEGACYNET_MASTER": str(master[1])})
    finally:
        stop_service(master)
    print("cut list:", lines)
    check(status == 0 and "hostlist HostListReceived 0 hosts" in lines and
          "Received malformed data in the host list from the master server" in text,
          "cut list: OnMasterServerEvent(HostListReceived) with no host, and the error")


def main():
    player, data, tester_tool, proxy_tool, facilitator_tool, master_tool = [os.path.abspath(a) for a in sys.argv[1:7]]
    security_tests(player, data)
    relayed_call_tests(player, data)
    redirect_tests(player, data, master_tool, facilitator_tool)
    cut_list_tests(player, data, master_tool)
    punch_tests(player, data, facilitator_tool)
    relay_tests(player, data, proxy_tool)
    proxied_pair_tests(player, data, proxy_tool)
    nat_tests(player, data, tester_tool)
    probe_tests(tester_tool)
    reachability_tests(tester_tool)
    return 1 if failures or check_legacy_network.failures else 0


if __name__ == "__main__":
    sys.exit(main())
