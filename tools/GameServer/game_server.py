#!/usr/bin/env python3
"""A local game server for the networking client's tests and benchmarks.

Listens on 127.0.0.1 (or the address --host names: a test network's own link address) only (TCP,
and UDP on the same port number when free) at a free port and
prints "PORT <n>" once it listens. It speaks the client's wire protocol as a server would: the
handshake (server hello with its RSA public key, the client's keys, the join request, join
accepted or refused), framed messages, the encrypted and compressed envelopes, the UDP link,
the connection keeper's control messages, and it relays the clients' remote calls to each other.

With --game SCENARIO it is the game's server instead of a relay (game_mode.py): it refuses
another protocol version, answers the game's requests and relays a match's throws.

Commands arrive one per line on standard input; every command is answered by one line on
standard output that starts with "OK" (or "ERR"):

  first                  hex of the first bytes the latest connection sent
  keys                   hex of the latest connection's encrypted block-cipher key blob
  frame TYPE             hex of the latest received frame payload of that message type
  calls                  JSON list of the application calls received: [host, session, rmi, first int32]
  acks                   JSON list of the keeper Acks received: [host, count]
  keepers                JSON list of every keeper control message received: [host, kind]
                         (1 Hello, 2 Resume, 5 Ack, 6 Goodbye)
  hosts                  JSON list of the joined hosts
  send HOST RMI MODE HEX an application call to a joined host; MODE 0 plain, 1 block, 2 stream,
                         3 compressed (then plain), 4 compressed then block
  burst HOST N MODE      N calls numbered 0..N-1 (call 3001, one int32) to HOST with MODE
  drop                   close every client connection at once
  dropsome P             close each client connection with probability P percent
  spare H                leave host H's connection alone in drop and dropsome
  hold / release         hold new connections before the server hello / let them go on
  listen on|off          accept TCP connections or refuse them (the port closes)
  delay MS               delay every frame the server sends by MS milliseconds
  corrupt N              flip a byte inside each of the next N frames the server sends
  udp loss P | dup P | reorder P | off   fault injection on the UDP datagrams the server sends
  udpstats               JSON: datagrams received from clients and frames taken from them by type
  udpburst HOST N SIZE MODE [FIRST]   N unreliable calls (3001: the number from FIRST on, then
                         SIZE-4 filler bytes) over the host's UDP link; MODE 0 plain, 1 block cipher;
                         answers the number of datagrams put on the wire (after the fault injection)
  rawudp HOST HEX        one datagram with these bytes to the host's UDP address
  keeper close HOST      send the keeper's Close to the host
  group G H1 H2 ...      put the hosts into group G: every member hears of every member (63001,
                         with a session key pair per pair of members and a shared first frame;
                         with --direct also a local port for the socket to the other member)
  punch A B              start hole punching between hosts A and B (63015 to both); the server
                         echoes their requests (17 -> 18), tells each the other's addresses once
                         both reported them (19 -> 63004) and, when one reports the probe
                         answered (64005), gives both the direct route (63003)
  punchfail A B          the punch between A and B failed (63003 with ok false to both)
  linkfail A B REASON    the direct route of A to B failed (63005 to A)
  count TYPE             how many frames of that message type arrived over TCP
  directcalls            JSON: the library calls of the direct routes received: [host, rmi, peer]
  latencyreports         JSON: the peer latency reports received (64015, sent with --latency-reports):
                         [host, peer, latency, ms from the server's hello to that host until the report]
  leave G H              host H leaves group G (63006 to every member)
  raw HOST HEX           one frame with that payload to the host, as it stands
  rawbytes HOST HEX      bytes to the host's TCP stream without any framing
  mute on|off            send nothing at all (the connections stay open)
  clock                  the server clock in ms (what the time pong reports)
  stageend               with --game: end every stage game now (its 4018 and 4017, as after its last roll)
  quit
"""
import argparse
import json
import os
import random
import socket
import struct
import sys
import threading
import time
import uuid
import zlib

import game_mode
from game_protocol import scalar

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

FRAME = 0x5713
LAST_FRAME = 0x5813
MTU = 1300

# Message types.
RMI, USER, REFUSED, HELLO, KEYS, KEYS_OK, JOIN, JOIN_REFUSED, JOIN_REJECTED, JOIN_OK = 1, 2, 4, 5, 6, 7, 8, 9, 10, 11
UDP_TOKEN, UDP_HELLO, UDP_PROBE, UDP_PROBE_REPLY, UDP_CONFIRMED, UDP_KEEPALIVE = 12, 13, 14, 15, 16, 28
TIME_PING, TIME_PONG = 29, 30
ENV_BLOCK_R, ENV_STREAM_R, ENV_BLOCK_U, ENV_STREAM_U, COMPRESSED = 38, 39, 40, 41, 42
RELIABLE_RELAY, UNRELIABLE_RELAY, GROUP_RELAY, RELAYED_FRAME_OUT, RELAYED_FRAME, RELAYED_MESSAGE = 21, 22, 23, 24, 25, 26
CONNECT_START = 50

# Library calls.
C2S_LINK_PING, C2S_SHUTDOWN, C2S_KEEPALIVE_REPLY, C2S_UDP_REQUEST, C2S_UDP_RESULT = 64001, 64006, 64007, 64016, 64017
S2C_LINK_PONG, S2C_UDP_ADDRESS = 63008, 63018
S2C_MEMBER_JOIN, S2C_MEMBER_LEAVE = 63001, 63006
# Direct routes between clients.
PUNCH_REQUEST, PUNCH_ECHO, PUNCH_REPORT = 17, 18, 19
S2C_DIRECT_RESULT, S2C_PEER_ADDRESSES, S2C_DIRECT_FAILED, S2C_RESTART_DIRECT, S2C_SOCKET_PENDING = 63003, 63004, 63005, 63015, 63016
C2S_DIRECT_LOST, C2S_MEMBER_ACK, C2S_DIRECT_UP, C2S_REQUEST_DIRECT = 64002, 64004, 64005, 64012
C2S_REPORT_LATENCY = 64015

# Keeper control kinds.
K_HELLO, K_RESUME, K_WELCOME, K_CLOSE, K_ACK, K_GOODBYE = 1, 2, 3, 4, 5, 6


class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError("short message")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def scalar(self):
        result, shift = 0, 0
        for _ in range(10):
            b = self.take(1)[0]
            if b & 0x80:
                result |= (b & 0x7F) << shift
                shift += 7
                continue
            result |= (b & 0x3F) << shift
            return ~result if b & 0x40 else result
        raise ValueError("bad scalar")

    def u8(self): return self.take(1)[0]
    def u16(self): return struct.unpack("<H", self.take(2))[0]
    def i32(self): return struct.unpack("<i", self.take(4))[0]
    def i64(self): return struct.unpack("<q", self.take(8))[0]
    def f64(self): return struct.unpack("<d", self.take(8))[0]
    def blob(self): return self.take(self.scalar())
    def text(self): return self.take(2 * self.scalar()).decode("utf-16-le", "surrogatepass")
    def rest(self): return self.take(len(self.data) - self.pos)
    def endpoint(self):
        ip = self.take(4)
        return ("%d.%d.%d.%d" % tuple(ip), self.u16())


def endpoint(address):
    ip, port = address
    return bytes(int(part) for part in ip.split(".")) + struct.pack("<H", port)


def free_udp_port():
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def text(value):
    return scalar(len(value)) + value.encode("utf-16-le")


def blob(value):
    return scalar(len(value)) + value


def frame(payload):
    return struct.pack("<H", FRAME) + scalar(len(payload)) + payload


def rc4_keyed(key):
    n = len(key)
    state = list(range(n))
    j = 0
    for i in range(n):
        j = (j + state[i] + key[i]) % n
        state[i], state[j] = state[j], state[i]
    return state


def rc4_apply(state, data):
    state = list(state)
    n = len(state)
    out = bytearray(data)
    i = j = 0
    for k in range(len(out)):
        i = (i + 1) % n
        j = (j + state[i]) % n
        state[i], state[j] = state[j], state[i]
        out[k] ^= state[(state[i] + state[j]) % n]
    return bytes(out)


def block_encrypt(key, plain):
    pad = (16 - (len(plain) + 5) % 16) % 16
    data = plain + bytes(pad) + struct.pack("<I", zlib.crc32(plain)) + bytes([pad])
    enc = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return enc.update(data) + enc.finalize()


def block_decrypt(key, cipher):
    if not cipher or len(cipher) % 16:
        raise ValueError("not whole blocks")
    dec = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
    data = dec.update(cipher) + dec.finalize()
    pad = data[-1]
    plain = data[:len(data) - 5 - pad]
    if len(data) - 5 - pad < 0 or zlib.crc32(plain) != struct.unpack("<I", data[-5:-1])[0]:
        raise ValueError("checksum")
    return plain


def stream_encrypt(state, plain):
    return rc4_apply(state, plain + struct.pack("<I", zlib.crc32(plain)))


def stream_decrypt(state, cipher):
    data = rc4_apply(state, cipher)
    plain = data[:-4]
    if len(data) < 4 or zlib.crc32(plain) != struct.unpack("<I", data[-4:])[0]:
        raise ValueError("checksum")
    return plain


def sized_code(value):
    if -128 <= value <= 127:
        return 0, struct.pack("<b", value)
    if -32768 <= value <= 32767:
        return 1, struct.pack("<h", value)
    return 3, struct.pack("<i", value)


def datagram_header(kind, tag, total, packet_id, index):
    total_code, total_bytes = sized_code(total)
    id_code, id_bytes = sized_code(packet_id)
    index_code, index_bytes = sized_code(index) if total > MTU else (0, b"")
    word = kind << 14 | total_code << 12 | id_code << 10 | index_code << 8 | ((tag ^ packet_id) & 0xFF)
    return struct.pack("<H", word) + total_bytes + id_bytes + index_bytes


def split_frames(payload):
    frames, r = [], Reader(payload)
    while r.pos < len(payload):
        word = r.u16()
        if word == LAST_FRAME:
            frames.append(r.rest())
        elif word == FRAME:
            frames.append(r.blob())
        else:
            raise ValueError("frame word %04x" % word)
    return frames


class Session:
    """A keeper's logical connection: the calls received from it are counted across its TCP
    connections, and the calls relayed to it are kept until it acknowledges them, so that a
    Resume gets what its last connection lost."""

    def __init__(self, token):
        self.token = token
        self.received = 0
        self.lock = threading.Lock()
        self.client = None
        self.sent = 0
        self.outbox = []        # (number, rmi, args, mode), oldest first

    def relay(self, rmi, args, mode):
        with self.lock:
            self.sent += 1
            self.outbox.append((self.sent, rmi, args, mode))
            if self.client is not None and self.client.alive:
                self.client.send_call(rmi, args, mode)

    def acknowledge(self, count):
        with self.lock:
            self.outbox = [entry for entry in self.outbox if entry[0] > count]

    def attach(self, client, count):
        """The client resumed having received count calls: welcome it and send the rest."""
        with self.lock:
            self.client = client
            client.send_keeper(K_WELCOME, client.host, self.received, self.token)
            for number, rmi, args, mode in self.outbox:
                if number > count:
                    client.send_call(rmi, args, mode)


class Client:
    def __init__(self, server, sock, address):
        self.server, self.sock, self.address = server, sock, address
        self.host = 0
        self.first = b""
        self.buffer = b""
        self.aes = None
        self.stream = None
        self.key_blob = b""
        self.send_serial = 0
        self.receive_serial = 0
        self.session = None
        self.udp_address = None
        self.udp_token = uuid.uuid4().bytes_le
        self.udp_packet_id = 0
        self.alive = True
        self.hello_sent = 0         # server clock when the hello went out
        self.send_lock = threading.Lock()
        self.link_ping = None       # (client clock, server clock) of the latest link ping
        self.chunks_read = 0
        self.outbox = []
        self.out_cv = threading.Condition()
        threading.Thread(target=self.writer, daemon=True).start()

    # ---- sending ----

    def send_raw(self, payload):
        self.send_bytes(None, payload)

    def send_bytes(self, data, payload=None):
        server = self.server
        with server.lock:
            if server.mute:
                return
            due = time.monotonic() + server.delay_ms / 1000.0
            corrupt = server.corrupt > 0 and self.host != 0
            if corrupt:
                server.corrupt -= 1
        if corrupt and len(payload) > 1:
            payload = bytearray(payload)
            payload[len(payload) // 2] ^= 0x5A
            payload = bytes(payload)
        with self.out_cv:
            self.outbox.append((due, frame(payload) if data is None else data))
            self.out_cv.notify()

    def writer(self):
        while True:
            with self.out_cv:
                while self.alive and not self.outbox:
                    self.out_cv.wait()
                if not self.alive:
                    return
                due, data = self.outbox.pop(0)
            wait = due - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            data = self.server.damage_out(data)
            try:
                self.sock.sendall(data)
            except OSError:
                self.close()
                return

    def send_message(self, inner, mode=1):
        """Sends a library message to the client in the given envelope mode."""
        with self.send_lock:
            self.send_message_locked(inner, mode)

    def send_message_locked(self, inner, mode):
        if mode in (3, 4) and len(inner) > 0:
            packed = zlib.compress(inner)
            inner = bytes([COMPRESSED]) + scalar(len(packed)) + scalar(len(inner)) + packed
            mode = 0 if mode == 3 else 1
        if mode == 1:
            plain = struct.pack("<H", self.send_serial) + inner
            self.send_serial = (self.send_serial + 1) & 0xFFFF
            self.send_raw(bytes([ENV_BLOCK_R]) + block_encrypt(self.aes, plain))
        elif mode == 2:
            plain = struct.pack("<H", self.send_serial) + inner
            self.send_serial = (self.send_serial + 1) & 0xFFFF
            self.send_raw(bytes([ENV_STREAM_R]) + stream_encrypt(self.stream, plain))
        else:
            self.send_raw(inner)

    def send_udp(self, payload):
        """One framed message over the client's UDP link, cut into datagrams as needed; returns
        the number of datagrams put on the wire."""
        if not self.udp_address:
            return 0
        if len(payload) + 2 <= MTU:
            group = struct.pack("<H", LAST_FRAME) + payload
        else:
            group = frame(payload)
        self.udp_packet_id = (self.udp_packet_id + 1) & 0x7FFFFFFF
        tag = (1 << 4) | (self.host & 0xF)
        count = (len(group) - 1) // MTU + 1
        sent = 0
        for index in range(count):
            chunk = group[index * MTU:(index + 1) * MTU]
            sent += self.server.send_datagram(datagram_header(1, tag, len(group), self.udp_packet_id, index) + chunk,
                                              self.udp_address)
        return sent

    def send_call(self, rmi, args, mode=0):
        self.send_message(bytes([RMI]) + struct.pack("<H", rmi) + args, mode)

    def send_keeper(self, kind, host, count, text1=""):
        record = struct.pack("<ii", kind, host) + text(text1) + text("") + struct.pack("<i", count)
        self.send_message(bytes([USER]) + record, 1)

    def close(self):
        with self.out_cv:
            if not self.alive:
                return
            self.alive = False
            self.out_cv.notify()
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        self.server.forget(self)

    # ---- receiving ----

    def run(self):
        try:
            self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            while self.alive:
                chunk = self.sock.recv(65536)
                if not chunk:
                    break
                if len(self.first) < 64:
                    self.first += chunk[:64 - len(self.first)]
                self.buffer += self.server.damage_in(self, chunk)
                self.cut_frames()
        except OSError:
            pass
        self.close()

    def cut_frames(self):
        while True:
            if len(self.buffer) < 2:
                return
            word = struct.unpack("<H", self.buffer[:2])[0]
            if word != FRAME:
                self.drop_damaged("bad frame word %04x" % word)
                return
            reader = Reader(self.buffer, 2)
            try:
                length = reader.scalar()
                payload = reader.take(length)
            except ValueError:
                return
            self.buffer = self.buffer[reader.pos:]
            self.handle(payload, 0)
            if not self.alive:
                return

    def drop_damaged(self, what):
        """A frame that cannot be read leaves the stream's framing, ciphers and serials in doubt:
        the connection is closed (the client's keeper resumes on a new one) rather than read on."""
        self.buffer = b""
        line = "host %d: damaged frame (%s): the connection is closed" % (self.host, what)
        sys.stderr.write("game_server: %s\n" % line)
        if self.server.game is not None:
            self.server.game.note({"host": self.host, "damaged": what})
        self.close()

    def handle(self, payload, depth, encrypted=False, via_udp=False):
        if not payload:
            return
        kind = payload[0]
        self.server.note_frame(kind, payload)
        if via_udp:
            self.server.note_udp_frame(kind)
        try:
            if kind == CONNECT_START:
                self.server.on_connect_start(self)
            elif kind == KEYS:
                self.on_keys(Reader(payload, 1))
            elif kind == JOIN:
                self.on_join(Reader(payload, 1))
            elif kind == ENV_BLOCK_U and depth < 2 and via_udp:
                self.handle(block_decrypt(self.aes, payload[1:]), depth + 1, True, via_udp)
            elif kind in (ENV_BLOCK_R, ENV_BLOCK_U, ENV_STREAM_R, ENV_STREAM_U) and depth < 2:
                self.on_envelope(kind, payload[1:], depth)
            elif kind == COMPRESSED and depth < 2:
                r = Reader(payload, 1)
                packed_length = r.scalar()
                plain_length = r.scalar()
                inner = zlib.decompress(r.take(packed_length))
                if len(inner) != plain_length:
                    raise ValueError("compressed length")
                self.handle(inner, depth + 1, encrypted, via_udp)
            elif kind == RMI:
                self.on_rmi(Reader(payload, 1), payload, encrypted)
            elif kind == RELIABLE_RELAY:
                r = Reader(payload, 1)
                targets = [(r.i32(), r.i32()) for _ in range(r.scalar())]
                framed = r.blob()
                for host, number in targets:
                    self.server.relay_to(host, bytes([RELAYED_FRAME]) + struct.pack("<ii", self.host, number) + blob(framed))
            elif kind == UNRELIABLE_RELAY:
                r = Reader(payload, 1)
                r.u8()
                r.scalar()
                targets = [r.i32() for _ in range(r.scalar())]
                inner = r.blob()
                for host in targets:
                    self.server.relay_to(host, bytes([RELAYED_MESSAGE]) + struct.pack("<i", self.host) + blob(inner))
            elif kind == GROUP_RELAY:
                # Single hosts, then groups with the members to leave out (served directly).
                r = Reader(payload, 1)
                r.u8()
                r.scalar()
                targets = [r.i32() for _ in range(r.scalar())]
                for _ in range(r.scalar()):
                    group = r.i32()
                    excluded = {r.i32() for _ in range(r.scalar())}
                    targets += [h for h in self.server.members(group)
                                if h != self.host and h not in excluded and h not in targets]
                inner = r.blob()
                for host in targets:
                    self.server.relay_to(host, bytes([RELAYED_MESSAGE]) + struct.pack("<i", self.host) + blob(inner))
            elif kind == RELAYED_FRAME_OUT:
                r = Reader(payload, 1)
                host, number = r.i32(), r.i32()
                self.server.relay_to(host, bytes([RELAYED_FRAME]) + struct.pack("<ii", self.host, number) + blob(r.blob()))
            elif kind == USER:
                self.on_user(Reader(payload, 1))
            elif kind == TIME_PING:
                self.server.on_time_ping(self)
            elif kind == UDP_PROBE_REPLY:
                r = Reader(payload, 1)
                if r.take(16) == self.udp_token and self.udp_address:
                    self.send_raw(bytes([UDP_CONFIRMED]) + self.udp_token)
            elif kind == UDP_KEEPALIVE:
                pass
            elif kind == PUNCH_REPORT:
                r = Reader(payload, 1)
                local, reported = r.endpoint(), r.endpoint()
                self.server.on_punch_report(self, r.i32(), local, reported)
        except (ValueError, zlib.error) as error:
            if via_udp:
                sys.stderr.write("game_server: host %d: a datagram's message type %d unreadable: %s\n" % (self.host, kind, error))
            else:
                self.drop_damaged("message type %d unreadable: %s" % (kind, error))

    def on_envelope(self, kind, body, depth):
        reliable = kind in (ENV_BLOCK_R, ENV_STREAM_R)
        plain = block_decrypt(self.aes, body) if kind in (ENV_BLOCK_R, ENV_BLOCK_U) else stream_decrypt(self.stream, body)
        if reliable:
            serial = struct.unpack("<H", plain[:2])[0]
            if serial != self.receive_serial:
                raise ValueError("serial %d where %d was expected" % (serial, self.receive_serial))
            self.receive_serial = (serial + 1) & 0xFFFF
            plain = plain[2:]
        self.handle(plain, depth + 1, True)

    def on_keys(self, r):
        server = self.server
        self.key_blob = r.blob()
        stream_blob = r.blob()
        self.aes = server.private_key.decrypt(self.key_blob, padding.OAEP(
            mgf=padding.MGF1(algorithm=hashes.SHA1()), algorithm=hashes.SHA1(), label=None))
        stream_key = block_decrypt(self.aes, stream_blob) if stream_blob else b""
        self.stream = rc4_keyed(stream_key) if stream_key else None
        self.send_raw(bytes([KEYS_OK]))

    def on_join(self, r):
        server = self.server
        user_data = r.blob()
        version = r.take(16)
        r.i32()
        if server.game is not None and not server.game.accepts_version(version):
            server.log("join refused: protocol " + version.hex())
            self.send_raw(bytes([JOIN_REFUSED]))
            return
        if server.mode == "refuse-join":
            self.send_raw(bytes([JOIN_REFUSED]))
            return
        if server.mode == "reject":
            self.send_raw(bytes([JOIN_REJECTED]) + blob(b"rejected:" + user_data))
            return
        with server.lock:
            server.next_host += 1
            self.host = server.next_host
            server.clients[self.host] = self
        ip, port = self.address
        self.send_raw(bytes([JOIN_OK]) + struct.pack("<i", self.host) + server.instance.bytes_le
                      + blob(b"welcome:" + user_data) + text(ip) + struct.pack("<H", port))

    def on_rmi(self, r, payload, encrypted):
        server = self.server
        rmi = r.u16()
        if rmi == C2S_SHUTDOWN:
            self.close()
        elif rmi == C2S_LINK_PING:
            r.f64()
            local_time = r.i32()
            self.link_ping = (local_time, server.clock())
            self.send_call(S2C_LINK_PONG, struct.pack("<i", local_time))
        elif rmi == C2S_UDP_REQUEST:
            server.on_udp_request(self)
        elif rmi in (C2S_DIRECT_UP, C2S_DIRECT_LOST, C2S_REQUEST_DIRECT):
            server.on_direct_call(self, rmi, r)
        elif rmi == C2S_REPORT_LATENCY:
            peer, latency = r.i32(), r.i32()
            with server.lock:
                server.latency_reports.append([self.host, peer, latency, server.clock() - self.hello_sent])
        elif rmi in (C2S_KEEPALIVE_REPLY, C2S_UDP_RESULT) or rmi >= 63000:
            pass
        elif server.game is not None:
            # The keeper journals every request until it is acknowledged.
            if self.session:
                with server.lock:
                    self.session.received += 1
                    count = self.session.received
                every = server.ack_every or 10
                if count % every == 0:
                    self.send_keeper(K_ACK, self.host, count)
            server.game.on_request(self, payload[1:])
        else:
            first = struct.unpack("<i", payload[3:7])[0] if len(payload) >= 7 else None
            with server.lock:
                session = self.session.token if self.session else ""
                server.calls.append([self.host, session, rmi, first])
                if self.session:
                    self.session.received += 1
                    count = self.session.received
                    ack = server.ack_every > 0 and count % server.ack_every == 0
                else:
                    ack = False
                # Plain clients relay to plain clients, keeper sessions to the other sessions
                # (through their journals, so a reconnect neither loses nor repeats a call).
                if self.session is None:
                    others = [c for h, c in server.clients.items() if h != self.host and c.session is None]
                    sessions = []
                else:
                    others = []
                    sessions = [t for t in server.sessions.values() if t is not self.session]
            if ack:
                self.send_keeper(K_ACK, self.host, count)
            mode = 1 if encrypted else 0
            for other in others:
                other.send_call(rmi, payload[3:], mode)
            for target in sessions:
                target.relay(rmi, payload[3:], mode)

    def on_user(self, r):
        server = self.server
        kind, host = r.i32(), r.i32()
        text1, _ = r.text(), r.text()
        count = r.i32()
        with server.lock:
            server.keeper_messages.append([self.host, kind])
            if kind == K_HELLO or (kind == K_RESUME and text1 not in server.sessions):
                token = uuid.uuid4().hex
                self.session = server.sessions[token] = Session(token)
            elif kind == K_RESUME:
                self.session = server.sessions[text1]
            elif kind == K_ACK:
                server.acks.append([self.host, count])
            else:
                return
            session = self.session
        # A session's lock is taken before the server's (a relay holds it while its send queues
        # the bytes), never inside it.
        if kind == K_ACK:
            if session:
                session.acknowledge(count)
            return
        session.attach(self, count if kind == K_RESUME else 0)


class Server:
    def __init__(self, args):
        self.args = args
        self.mode = args.mode
        self.game = game_mode.Game(args.game, args.calls_log) if args.game else None
        self.lock = threading.Lock()
        self.clients = {}
        self.all = set()
        self.next_host = 1000
        self.instance = uuid.uuid4()
        self.calls = []
        self.acks = []
        self.keeper_messages = []   # [host, kind] of every keeper message, in arrival order
        self.sessions = {}
        self.groups = {}            # group id -> member hosts
        self.frame_counts = {}
        self.punch_reports = {}     # (host, peer) -> (local address, reported address) of host's socket for peer
        self.direct_pairs = set()   # sorted (host, host) pairs on a direct route
        self.direct_calls = []      # [host, rmi, peer]
        self.latency_reports = []   # [host, peer, latency, ms since the host's hello]
        self.frames = {}
        self.latest = None
        self.delay_ms = 0
        self.mute = False
        self.corrupt = 0
        self.ack_every = args.ack_every
        self.hold = False
        self.held = []
        self.udp_faults = {"loss": 0, "dup": 0, "reorder": 0}
        self.udp_received = 0
        self.udp_frames = {}
        self.udp_reorder_slot = None
        self.echo_id = 0
        self.spared = set()
        self.random = random.Random(7)
        # The game scenario's "damage": one bit flipped in each of the server's first
        # "serverChunks" writes, and in "clientPercent" of each connection's reads.
        damage = self.game.damage if self.game else {}
        self.damage_random = random.Random(damage.get("seed", 1))
        self.damage_server = damage.get("serverChunks", 0)
        percent = damage.get("clientPercent", 0)
        self.damage_client_every = round(100 / percent) if percent else 0
        self.chunks_read = 0        # datagrams read, for the damage
        if args.key:
            with open(args.key, "rb") as f:
                self.private_key = serialization.load_pem_private_key(f.read(), None)
        else:
            self.private_key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
        self.public_der = self.private_key.public_key().public_bytes(
            serialization.Encoding.DER, serialization.PublicFormat.PKCS1)
        self.listener = None
        self.udp = None
        self.port = 0

    def log(self, line):
        if self.args.verbose:
            sys.stderr.write("game_server: %s\n" % line)

    def open_listener(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((self.args.host, self.port))
        listener.listen(16)
        self.port = listener.getsockname()[1]
        self.listener = listener
        threading.Thread(target=self.accept_loop, args=(listener,), daemon=True).start()

    def open_move_listener(self):
        """A second port of the same server, announced by the scenario's server moves."""
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((self.args.host, 0))
        listener.listen(16)
        self.game.move_port = listener.getsockname()[1]
        self.move_listener = listener
        threading.Thread(target=self.accept_loop, args=(listener,), daemon=True).start()

    def accept_loop(self, listener):
        while True:
            try:
                sock, address = listener.accept()
            except OSError:
                return
            client = Client(self, sock, address)
            with self.lock:
                self.all.add(client)
                self.latest = client
            threading.Thread(target=client.run, daemon=True).start()

    def relay_to(self, host, message):
        with self.lock:
            target = self.clients.get(host)
        if target:
            target.send_raw(message)

    def members(self, group):
        with self.lock:
            return list(self.groups.get(group, []))

    def group(self, group, hosts):
        with self.lock:
            members = [self.clients[h] for h in hosts]
            self.groups[group] = list(hosts)
        pair_keys = {}
        for m in members:
            for other in members:
                pair = tuple(sorted((m.host, other.host)))
                if pair not in pair_keys:
                    pair_keys[pair] = (os.urandom(self.args.aes_bits // 8), os.urandom(self.args.fast_bits // 8),
                                       self.random.randrange(1 << 30), uuid.uuid4().bytes_le)
                block, fast, first, pair_id = pair_keys[pair]
                direct = self.args.direct and other is not m
                port = free_udp_port() if direct else 0
                m.send_call(S2C_MEMBER_JOIN, struct.pack("<ii", group, other.host) + blob(b"member") + struct.pack("<i", 7)
                            + blob(block) + blob(fast) + struct.pack("<i", first) + pair_id
                            + struct.pack("<?i", direct, port))

    def leave(self, group, host, hosts):
        with self.lock:
            if host in self.groups.get(group, []):
                self.groups[group].remove(host)
            members = [self.clients[h] for h in hosts if h in self.clients]
        for m in members:
            m.send_call(S2C_MEMBER_LEAVE, struct.pack("<ii", host, group))

    def forget(self, client):
        with self.lock:
            self.all.discard(client)
            if self.clients.get(client.host) is client:
                del self.clients[client.host]
            session = client.session
        if session:
            with session.lock:
                if session.client is client:
                    session.client = None
        if self.game is not None:
            self.game.on_drop(client)

    def note_frame(self, kind, payload):
        with self.lock:
            self.frames[kind] = payload
            self.frame_counts[kind] = self.frame_counts.get(kind, 0) + 1

    # ---- direct routes ----

    def on_punch_report(self, client, peer, local, reported):
        """A client's socket for peer was seen at reported; once both have reported, each learns
        the other's addresses and starts probing."""
        with self.lock:
            self.punch_reports[(client.host, peer)] = (local, reported)
            mine, theirs = self.punch_reports.get((client.host, peer)), self.punch_reports.get((peer, client.host))
            other = self.clients.get(peer)
        if theirs and other:
            client.send_call(S2C_PEER_ADDRESSES, struct.pack("<i", peer) + endpoint(theirs[0]) + endpoint(theirs[1]))
            other.send_call(S2C_PEER_ADDRESSES, struct.pack("<i", client.host) + endpoint(mine[0]) + endpoint(mine[1]))

    def on_direct_call(self, client, rmi, r):
        if rmi == C2S_DIRECT_UP:
            r.i32()
            peer = r.i32()
            probed, probe_source, answered_at, answer_source = r.endpoint(), r.endpoint(), r.endpoint(), r.endpoint()
        else:
            peer = r.i32()
        pair = tuple(sorted((client.host, peer)))
        with self.lock:
            self.direct_calls.append([client.host, rmi, peer])
            other = self.clients.get(peer)
            known = pair in self.direct_pairs
            if rmi == C2S_DIRECT_UP and not known:
                self.direct_pairs.add(pair)
            if rmi == C2S_DIRECT_LOST:
                self.direct_pairs.discard(pair)
            mine, theirs = self.punch_reports.get((client.host, peer)), self.punch_reports.get((peer, client.host))
        if not other:
            return
        if rmi == C2S_DIRECT_UP and not known and mine and theirs:
            # The client sends to and hears from the address its answer came from; the peer
            # to and from the one the client's probe came from.
            client.send_call(S2C_DIRECT_RESULT, struct.pack("<i?", peer, True) + endpoint(theirs[0]) + endpoint(theirs[1])
                             + endpoint(answer_source) + endpoint(answer_source))
            other.send_call(S2C_DIRECT_RESULT, struct.pack("<i?", client.host, True) + endpoint(mine[0]) + endpoint(mine[1])
                            + endpoint(probe_source) + endpoint(probe_source))
        elif rmi == C2S_DIRECT_LOST:
            reason = r.take(4)
            if struct.unpack("<I", reason)[0] != 29:
                other.send_call(S2C_DIRECT_FAILED, struct.pack("<i", client.host) + reason)
        elif rmi == C2S_REQUEST_DIRECT:
            # A new socket and a new punch on both sides.
            for a, b in ((client, peer), (other, client.host)):
                a.send_call(S2C_SOCKET_PENDING, struct.pack("<i", b))
                a.send_call(S2C_RESTART_DIRECT, struct.pack("<i", b))

    def punch_echo(self, payload, address):
        r = Reader(payload, 1)
        request_id, peer = r.take(16), r.i32()
        echo = bytes([PUNCH_ECHO]) + request_id + endpoint(address) + struct.pack("<i", peer)
        with self.lock:
            self.echo_id = (self.echo_id + 1) & 0x7FFFFFFF
            packet_id = self.echo_id
        group = struct.pack("<H", LAST_FRAME) + echo
        self.send_datagram(datagram_header(1, 1 << 4, len(group), packet_id, 0) + group, address)

    def hello_bytes(self):
        a = self.args
        settings = struct.pack("<BiiiBi?ii???????i", a.udp_usage, 65536, a.max_message, a.timeout_ms, 0, 15360,
                               True, a.aes_bits, a.fast_bits, False, True, True, False, True, a.latency_reports, False, a.log_lines)
        if self.mode == "short-hello":
            settings = settings[:20]
            return bytes([HELLO, 0]) + settings
        hello = bytes([HELLO, 0]) + settings + blob(self.public_der)
        if self.mode == "extra-hello":
            hello += b"\x00"
        return hello

    def on_connect_start(self, client):
        if self.mode == "refuse-connect":
            client.send_raw(bytes([REFUSED]))
            return
        with self.lock:
            if self.hold:
                self.held.append(client)
                return
        client.hello_sent = self.clock()
        client.send_raw(self.hello_bytes())

    @staticmethod
    def clock():
        return int(time.monotonic() * 1000)

    def on_time_ping(self, client):
        # The ping carries no clock of the client's: the echoed value is the client's clock as
        # estimated from its latest link ping and the time passed since it arrived.
        now = self.clock()
        if client.link_ping is None:
            return
        local, arrival = client.link_ping
        client.send_raw(bytes([TIME_PONG]) + struct.pack("<qq", local + (now - arrival), now))

    # ---- UDP ----

    def open_udp(self):
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            udp.bind((self.args.host, self.port))
        except OSError:
            udp.bind((self.args.host, 0))
        self.udp = udp
        threading.Thread(target=self.udp_loop, daemon=True).start()

    def on_udp_request(self, client):
        if self.args.udp_usage > 1:
            return
        port = self.udp.getsockname()[1]
        client.send_call(S2C_UDP_ADDRESS, text(self.args.host) + struct.pack("<H", port))
        client.send_raw(bytes([UDP_TOKEN]) + client.udp_token)

    def note_udp_frame(self, kind):
        with self.lock:
            self.udp_frames[kind] = self.udp_frames.get(kind, 0) + 1

    def udp_loop(self):
        assemblies = {}
        while True:
            try:
                data, address = self.udp.recvfrom(65536)
            except OSError:
                return
            with self.lock:
                self.udp_received += 1
            data = self.damage_in(self, data)
            # A datagram stands alone: a damaged one is dropped and the link goes on.
            try:
                payload = self.reassemble(assemblies, data, address)
                frames = split_frames(payload) if payload is not None else []
            except (ValueError, struct.error) as error:
                sys.stderr.write("game_server: bad datagram from %s: %s\n" % (address, error))
                continue
            for frame_payload in frames:
                self.on_udp_frame(frame_payload, address)

    @staticmethod
    def reassemble(assemblies, data, address):
        word = struct.unpack("<H", data[:2])[0]
        kind, codes = word >> 14, [(word >> 12) & 3, (word >> 10) & 3, (word >> 8) & 3]
        r = Reader(data, 2)
        sized = {0: lambda: struct.unpack("<b", r.take(1))[0], 1: lambda: struct.unpack("<h", r.take(2))[0],
                 3: lambda: struct.unpack("<i", r.take(4))[0]}
        total = sized[codes[0]]()
        packet_id = sized[codes[1]]()
        index = sized[codes[2]]() if total > MTU else 0
        body = r.rest()
        if kind == 2:
            return body
        if kind != 1:
            raise ValueError("kind %d" % kind)
        count = (total - 1) // MTU + 1
        key = (address, packet_id)
        parts = assemblies.setdefault(key, {})
        parts[index] = body
        if len(parts) < count:
            return None
        del assemblies[key]
        return b"".join(parts[i] for i in range(count))

    def on_udp_frame(self, payload, address):
        if payload and payload[0] == PUNCH_REQUEST:
            self.punch_echo(payload, address)
            return
        if payload and payload[0] == UDP_HELLO:
            token = payload[1:17]
            with self.lock:
                owner = [c for c in self.all if c.udp_token == token]
            if owner:
                client = owner[0]
                client.udp_address = address
                ip = bytes(int(part) for part in address[0].split("."))
                client.send_udp(bytes([UDP_PROBE]) + client.udp_token + ip + struct.pack("<H", address[1]))
            return
        with self.lock:
            owner = [c for c in self.all if c.udp_address == address]
        if owner:
            owner[0].handle(payload, 0, via_udp=True)

    def send_datagram(self, data, address):
        """Sends one datagram through the fault injection; returns how many went on the wire
        (a held datagram counts when it is released)."""
        faults = self.udp_faults
        with self.lock:
            if self.random.randrange(100) < faults["loss"]:
                return 0
            copies = 2 if self.random.randrange(100) < faults["dup"] else 1
            if self.random.randrange(100) < faults["reorder"] and self.udp_reorder_slot is None:
                self.udp_reorder_slot = (data, address)
                return 0
            held, self.udp_reorder_slot = self.udp_reorder_slot, None
        for _ in range(copies):
            self.udp.sendto(data, address)
        if held:
            self.udp.sendto(held[0], held[1])
        return copies + (1 if held else 0)

    def flip_bit(self, data):
        data = bytearray(data)
        at = self.damage_random.randrange(len(data) * 8)
        data[at // 8] ^= 1 << (at % 8)
        return bytes(data), at

    def damage_out(self, data):
        with self.lock:
            if self.damage_server <= 0 or not data:
                return data
            self.damage_server -= 1
            data, at = self.flip_bit(data)
        self.log("damaged bit %d of %d bytes sent" % (at, len(data)))
        return data

    def damage_in(self, reader, chunk):
        """reader: the client whose TCP stream the chunk is of, or the server for its datagrams."""
        if not self.damage_client_every:
            return chunk
        with self.lock:
            reader.chunks_read += 1
            if reader.chunks_read % self.damage_client_every != 0:
                return chunk
            chunk, at = self.flip_bit(chunk)
        if self.game is not None:
            self.game.note({"host": getattr(reader, "host", None), "damaged read": reader.chunks_read, "bit": at})
        return chunk

    # ---- commands ----

    def command(self, words):
        name = words[0]
        with self.lock:
            latest = self.latest
        if name == "first":
            return latest.first.hex() if latest else ""
        if name == "keys":
            return latest.key_blob.hex() if latest else ""
        if name == "frame":
            with self.lock:
                return self.frames.get(int(words[1]), b"").hex()
        if name == "calls":
            with self.lock:
                return json.dumps(self.calls)
        if name == "acks":
            with self.lock:
                return json.dumps(self.acks)
        if name == "keepers":
            with self.lock:
                return json.dumps(self.keeper_messages)
        if name == "hosts":
            with self.lock:
                return json.dumps(sorted(self.clients))
        if name == "send":
            client = self.clients[int(words[1])]
            client.send_call(int(words[2]), bytes.fromhex(words[4]) if len(words) > 4 else b"", int(words[3]))
            return ""
        if name == "burst":
            client = self.clients[int(words[1])]
            for i in range(int(words[2])):
                client.send_call(3001, struct.pack("<i", i), int(words[3]))
            return ""
        if name == "drop":
            with self.lock:
                victims = [c for c in self.all if c.host not in self.spared]
            for client in victims:
                client.close()
            return str(len(victims))
        if name == "group":
            self.group(int(words[1]), [int(w) for w in words[2:]])
            return ""
        if name == "leave":
            with self.lock:
                hosts = list(self.clients)
            self.leave(int(words[1]), int(words[2]), hosts)
            return ""
        if name == "dropsome":
            with self.lock:
                victims = [c for c in self.all if c.host not in self.spared and self.random.randrange(100) < int(words[1])]
            for client in victims:
                client.close()
            return str(len(victims))
        if name == "hold":
            with self.lock:
                self.hold = True
            return ""
        if name == "release":
            with self.lock:
                self.hold = False
                held, self.held = self.held, []
            for client in held:
                if client.alive:
                    client.hello_sent = self.clock()
                    client.send_raw(self.hello_bytes())
            return str(len(held))
        if name == "listen":
            if words[1] == "off" and self.listener:
                # shutdown wakes the accepting thread; a bare close would let it accept on.
                try:
                    self.listener.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                self.listener.close()
                self.listener = None
            elif words[1] == "on" and not self.listener:
                self.open_listener()
            return ""
        if name == "delay":
            with self.lock:
                self.delay_ms = int(words[1])
            return ""
        if name == "corrupt":
            with self.lock:
                self.corrupt = int(words[1])
            return ""
        if name == "keeper" and words[1] == "close":
            self.clients[int(words[2])].send_keeper(K_CLOSE, int(words[2]), 0)
            return ""
        if name == "udp":
            with self.lock:
                if words[1] == "off":
                    self.udp_faults = {"loss": 0, "dup": 0, "reorder": 0}
                else:
                    self.udp_faults[words[1]] = int(words[2])
            return ""
        if name == "raw":
            self.clients[int(words[1])].send_raw(bytes.fromhex(words[2]))
            return ""
        if name == "rawbytes":
            self.clients[int(words[1])].send_bytes(bytes.fromhex(words[2]))
            return ""
        if name == "mute":
            with self.lock:
                self.mute = words[1] == "on"
            return ""
        if name == "clock":
            return str(self.clock())
        if name == "stageend" and self.game is not None:
            return str(self.game.end_stages())
        if name in ("punch", "punchfail"):
            a, b = self.clients[int(words[1])], self.clients[int(words[2])]
            for one, other in ((a, b), (b, a)):
                if name == "punch":
                    one.send_call(S2C_RESTART_DIRECT, struct.pack("<i", other.host))
                else:
                    with self.lock:
                        self.direct_pairs.discard(tuple(sorted((a.host, b.host))))
                    none = endpoint(("0.0.0.0", 0))
                    one.send_call(S2C_DIRECT_RESULT, struct.pack("<i?", other.host, False) + none * 4)
            return ""
        if name == "linkfail":
            self.clients[int(words[1])].send_call(S2C_DIRECT_FAILED, struct.pack("<iI", int(words[2]), int(words[3])))
            with self.lock:
                self.direct_pairs.discard(tuple(sorted((int(words[1]), int(words[2])))))
            return ""
        if name == "spare":
            with self.lock:
                self.spared.add(int(words[1]))
            return ""
        if name == "count":
            with self.lock:
                return str(self.frame_counts.get(int(words[1]), 0))
        if name == "directcalls":
            with self.lock:
                return json.dumps(self.direct_calls)
        if name == "latencyreports":
            with self.lock:
                return json.dumps(self.latency_reports)
        if name == "udpstats":
            with self.lock:
                return json.dumps({"received": self.udp_received, "frames": self.udp_frames})
        if name == "udpburst":
            client = self.clients[int(words[1])]
            size, mode = int(words[3]), int(words[4])
            first = int(words[5]) if len(words) > 5 else 0
            sent = 0
            for i in range(first, first + int(words[2])):
                inner = bytes([RMI]) + struct.pack("<Hi", 3001, i) + bytes((i + k) & 0xFF for k in range(size - 4))
                if mode == 1:
                    inner = bytes([ENV_BLOCK_U]) + block_encrypt(client.aes, inner)
                sent += client.send_udp(inner)
            return str(sent)
        if name == "rawudp":
            client = self.clients[int(words[1])]
            self.udp.sendto(bytes.fromhex(words[2]), client.udp_address)
            return ""
        raise ValueError("unknown command " + name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--key", help="PEM file of the server's RSA private key (else one is made)")
    parser.add_argument("--mode", default="accept",
                        choices=["accept", "refuse-connect", "refuse-join", "reject", "short-hello", "extra-hello"])
    parser.add_argument("--aes-bits", type=int, default=128)
    parser.add_argument("--fast-bits", type=int, default=512)
    parser.add_argument("--timeout-ms", type=int, default=60000)
    parser.add_argument("--max-message", type=int, default=65536)
    parser.add_argument("--udp-usage", type=int, default=2)
    parser.add_argument("--ack-every", type=int, default=0, help="send a keeper Ack every N calls of a session")
    parser.add_argument("--direct", action="store_true", help="group members may open direct routes to each other")
    parser.add_argument("--latency-reports", action="store_true",
                        help="the server's settings ask the clients to report their peers' latencies")
    parser.add_argument("--log-lines", type=int, default=0,
                        help="the settings' log line count: the clients keep that many of their log lines")
    parser.add_argument("--game", metavar="SCENARIO",
                        help="answer the game's requests from this JSON scenario (see game_mode.py)")
    parser.add_argument("--calls-log", help="with --game: every request as a JSON line")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address to listen on: loopback, or a test network namespace's own link address")
    args = parser.parse_args()

    server = Server(args)
    server.open_listener()
    server.open_udp()
    if server.game is not None:
        server.open_move_listener()
    print("PORT %d" % server.port, flush=True)
    try:
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            if words[0] == "quit":
                break
            try:
                print("OK " + server.command(words), flush=True)
            except Exception as error:  # a bad command must not end the server
                print("ERR %s" % error, flush=True)
        else:
            # A game server started without commands serves until it is stopped.
            if server.game is not None:
                threading.Event().wait()
    except KeyboardInterrupt:
        # Ctrl-C in the terminal reaches the whole run: the server just ends, as at "quit".
        pass
    os._exit(0)


if __name__ == "__main__":
    main()
