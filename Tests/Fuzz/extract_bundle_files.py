#!/usr/bin/env python3
"""Writes the files a bundle holds into a folder, with files.txt naming them in the bundle's
order, for the player load fuzzer's bundle and cache-entry cases; read with Python's struct and
lzma, not with the engine's reader.

    extract_bundle_files.py BUNDLE FOLDER
"""
import lzma
import os
import struct
import sys


def c_string(data, start):
    end = data.index(b"\0", start)
    return data[start:end], end + 1


def bundle_files(data):
    signature, at = c_string(data, 0)
    if signature not in (b"KorvaWeb", b"KorvaRaw"):
        raise ValueError("not a bundle: %r" % signature[:16])
    at += 4  # format version
    _, at = c_string(data, at)  # the two version texts
    _, at = c_string(data, at)
    _, header_size = struct.unpack_from(">II", data, at)
    payload = data[header_size:]
    if signature == b"KorvaWeb":
        payload = lzma.decompress(payload, format=lzma.FORMAT_ALONE)
    count, = struct.unpack_from(">I", payload, 0)
    at = 4
    files = []
    for _ in range(count):
        name, at = c_string(payload, at)
        offset, size = struct.unpack_from(">II", payload, at)
        at += 8
        if offset + size > len(payload):
            raise ValueError("%s lies past the payload" % name.decode())
        files.append((name.decode(), payload[offset:offset + size]))
    return files


def main(bundle, folder):
    with open(bundle, "rb") as f:
        files = bundle_files(f.read())
    os.makedirs(folder, exist_ok=True)
    for name, data in files:
        if "/" in name or name in ("", ".", "..", "files.txt"):
            raise ValueError("unexpected file name %r" % name)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with open(os.path.join(folder, "files.txt"), "w") as f:
        f.write("".join(name + "\n" for name, _ in files))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
