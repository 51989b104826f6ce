#!/usr/bin/env python3
"""Writes streamed web files with Python's struct and lzma, independently of the engine's
writer, for the web-stream tests: python_korvaweb.bin, python_korvaraw.bin and expected_crc.txt
(zlib's CRC-32 of the members in order) into the folder given as the only argument.

Member k of a file has size SIZES[k] and byte i equal to (i * (k + 3) + k) & 0xFF.
"""
import lzma
import os
import sys
import struct
import zlib

NAMES = ["CAB-level0", "CAB-sharedassets0.assets", "CAB-resources"]
SIZES = [5000, 150000, 70000]


def member(k):
    return bytes(((i * (k + 3) + k) & 0xFF) for i in range(SIZES[k]))


def payload():
    directory_size = 4 + sum(len(n) + 1 + 8 for n in NAMES)
    directory = struct.pack(">I", len(NAMES))
    offset = directory_size
    ends = []
    for k, name in enumerate(NAMES):
        directory += name.encode() + b"\0" + struct.pack(">II", offset, SIZES[k])
        offset += SIZES[k]
        ends.append(offset)
    return directory + b"".join(member(k) for k in range(len(NAMES))), ends


def header(signature, version, levels_before, levels, stored_size):
    def body(header_size, complete):
        out = signature + b"\0" + struct.pack(">I", version) + b"3.x.x\0" + b"4.2.1f4\0"
        out += struct.pack(">II", 0, header_size)
        out += struct.pack(">II", levels_before, len(levels))
        for payload_end, decompressed_end in levels:
            out += struct.pack(">II", payload_end, decompressed_end)
        if version >= 2:
            out += struct.pack(">I", complete)
        if version >= 3:
            out += struct.pack(">I", 0)
        return out
    size = len(body(0, 0))
    return body(size, size + stored_size)


def main(out):
    data, ends = payload()
    compressed = bytearray(lzma.compress(data, format=lzma.FORMAT_ALONE))
    # xz writes an unknown size (0xFF x 8): the reader takes the real size from the low bytes.
    compressed[5:13] = struct.pack("<Q", len(data))
    compressed = bytes(compressed)
    web = header(b"KorvaWeb", 3, 1, [(len(compressed), ends[0]), (len(compressed), ends[2])], len(compressed))
    with open(os.path.join(out, "python_korvaweb.bin"), "wb") as f:
        f.write(web + compressed)
    raw = header(b"KorvaRaw", 2, 1, [(ends[0], ends[0]), (ends[1], ends[1]), (ends[2], ends[2])], len(data))
    with open(os.path.join(out, "python_korvaraw.bin"), "wb") as f:
        f.write(raw + data)
    crc = zlib.crc32(b"".join(member(k) for k in range(len(NAMES))))
    with open(os.path.join(out, "expected_crc.txt"), "w") as f:
        f.write("%08x\n" % crc)


if __name__ == "__main__":
    main(sys.argv[1])
