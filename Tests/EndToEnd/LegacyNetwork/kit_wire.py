"""The transport kit's datagrams and the legacy layer's messages, written from their documented
layouts (Platform/TransportKit/TransportPeer.h, BitStream.h, StringCoder.h), independently of the
engine's code: a client that connects, sends reliable ordered messages and calls by name, and
reads what comes back."""
import socket
import struct
import time

OPEN_REQUEST, OPEN_REPLY, PING, PONG, DATA, ACK, CONNECTED_PING, CONNECTED_PONG, DISCONNECT = range(1, 10)


class Bits:
    """A most-significant-bit-first bit writer."""

    def __init__(self):
        self.bits = []

    def bit(self, value):
        self.bits.append(1 if value else 0)
        return self

    def uint(self, value, count):
        for shift in range(count - 1, -1, -1):
            self.bits.append((value >> shift) & 1)
        return self

    def align(self):
        while len(self.bits) % 8:
            self.bits.append(0)
        return self

    def raw(self, data):
        self.align()
        for byte in data:
            self.uint(byte, 8)
        return self

    def text(self, value):
        data = value.encode("utf-8")
        self.uint(len(data), 16)
        for byte in data:
            self.uint(byte, 8)
        return self

    def view_id(self, number, scene=False, prefix=0):
        if scene:
            return self.uint(0, 2).uint(prefix, 4).uint(number, 10)
        return self.uint(1, 2).uint(number, 14)

    def address(self, ip, port):
        """The wire form of a system address: each octet complemented, then the port."""
        for octet in ip.split("."):
            self.uint(~int(octet) & 0xFF, 8)
        return self.uint(port, 16)

    def data(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def rpc_packet(name, body_bits, timestamp=None):
    """[27 time] 11, name, bit count, the bits byte aligned."""
    out = Bits()
    if timestamp is not None:
        out.uint(27, 8).uint(timestamp, 64)
    out.uint(11, 8).text(name).uint(len(body_bits.bits), 32).align()
    out.bits += body_bits.bits
    return out.data()


class Client:
    def __init__(self, port, password=b""):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.2)
        self.server = ("127.0.0.1", port)
        self.sequence = 0
        self.order = 0
        self.received = []
        self.password = password
        self.reliable_seen = set()
        self.answer_pings = False  # pump answers unconnected pings from any address when set

    def connect(self, seconds=10):
        request = struct.pack(">BQB", OPEN_REQUEST, 0x1234567890ABCDEF, len(self.password)) + self.password
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.sock.sendto(request, self.server)
            try:
                data, _ = self.sock.recvfrom(65536)
            except socket.timeout:
                continue
            if data[0] == OPEN_REPLY:
                return data[1]
        return None

    def send(self, payload):
        """One reliable ordered message on channel 0 (no fragments: callers stay below 1200 bytes)."""
        header = struct.pack(">BIBBIHHHH", DATA, self.sequence, 3, 0, self.order, 1, 0, 0, len(payload))
        self.sequence += 1
        self.order += 1
        self.sock.sendto(header + payload, self.server)

    def pump(self, seconds):
        """Acknowledges and collects the messages that arrive for the given time."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                data, sender = self.sock.recvfrom(65536)
            except socket.timeout:
                continue
            if data[0] == PING and len(data) >= 17:
                if self.answer_pings:
                    self.sock.sendto(struct.pack(">B", PONG) + data[1:9] + struct.pack(">Q", 0x1234567890ABCDEF), sender)
            elif data[0] == DATA and len(data) >= 19:
                sequence, reliability = struct.unpack(">IB", data[1:6])
                if reliability in (2, 3, 4):
                    self.sock.sendto(struct.pack(">BI", ACK, sequence), self.server)
                    # A resend of a message already taken (its ack was late or lost).
                    if sequence in self.reliable_seen:
                        continue
                    self.reliable_seen.add(sequence)
                length = struct.unpack(">H", data[17:19])[0]
                self.received.append(data[19:19 + length])
            elif data[0] == CONNECTED_PING:
                self.sock.sendto(struct.pack(">BQQ", CONNECTED_PONG, struct.unpack(">Q", data[1:9])[0], 0), self.server)
        return self.received

    def close(self):
        self.sock.sendto(bytes([DISCONNECT]), self.server)
        self.sock.close()
