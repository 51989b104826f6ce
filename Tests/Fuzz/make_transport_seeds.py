"""Seeds for the transport datagram fuzzer: the datagrams of a connection as the documented
layouts give them (kit_wire.py), each behind a 16-bit length."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "EndToEnd", "LegacyNetwork"))
import kit_wire  # noqa: E402


def data_frame(sequence, payload):
    return struct.pack(">BIBBIHHHH", kit_wire.DATA, sequence, 3, 0, sequence, 1, 0, 0, len(payload)) + payload


def seed(datagrams):
    return b"".join(struct.pack(">H", len(d)) + d for d in datagrams)


open_request = struct.pack(">BQB", kit_wire.OPEN_REQUEST, 0x1234, 0)
hello = kit_wire.Bits().uint(131, 8).uint(1, 32).data()
call = kit_wire.rpc_packet("Call", kit_wire.Bits().view_id(1, scene=True).uint(2, 3).bit(1).uint(0x3F800000, 32).text("x"), 5)
state = kit_wire.Bits().uint(27, 8).uint(9, 64).uint(127, 8).view_id(3).bit(1).uint(0x40000000, 32).data()
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
seeds = {
    "connect_hello": [open_request, data_frame(0, hello)],
    "connect_call": [open_request, data_frame(0, hello), data_frame(1, call)],
    "connect_state_ping": [open_request, data_frame(0, state), struct.pack(">BQ", kit_wire.CONNECTED_PING, 1),
                           struct.pack(">BQQ", kit_wire.PING, 1, 2)],
}
for name, datagrams in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(seed(datagrams))
