#!/usr/bin/env python3
"""make_bundle.py OUT FILENAME NAME=TEXT...: writes an asset bundle as a streamed web file
("KorvaWeb", LZMA stand-alone payload) with nothing but struct and lzma: one serialized file
FILENAME holding the bundle object (local identifier 1) and one text asset per NAME=TEXT (from 2
on, the first the main asset). Written from the file formats alone, apart from the engine's
writers."""
import lzma
import struct
import sys

ENGINE_VERSION = b"4.2.1f4"
BUILD_TARGET = 9
TEXT_ASSET, ASSET_BUNDLE = 49, 142


def string(text):
    data = struct.pack("<i", len(text)) + text
    return data + b"\0" * (-len(data) % 4)


def pptr(local_id):
    return struct.pack("<ii", 0, local_id)


def asset_info(local_id):
    return struct.pack("<ii", 0, 0) + pptr(local_id)


def serialized_file(objects):
    """objects: (local id, class id, data) in identifier order."""
    starts, data = [], b""
    for _, _, body in objects:
        data += b"\0" * (-len(data) % 8)
        starts.append(len(data))
        data += body
    metadata = ENGINE_VERSION + b"\0" + struct.pack("<iiii", BUILD_TARGET, 0, 0, len(objects))
    for (local_id, class_id, body), start in zip(objects, starts):
        metadata += struct.pack("<iIIiHH", local_id, start, len(body), class_id, class_id, 0)
    metadata += struct.pack("<i", 0) + b"\0"  # no external files, empty trailing string
    data_offset = 20 + len(metadata)
    data_offset += -data_offset % 16
    size = data_offset + len(data)
    header = struct.pack(">IIII", len(metadata), size, 9, data_offset) + b"\0" * 4
    body = header + metadata
    return body + b"\0" * (data_offset - len(body)) + data


def bundle(file_name, assets):
    objects = []
    container = b""
    entries = [(name.lower().encode(), 2 + index) for index, (name, _) in enumerate(assets)]
    entries.sort()
    for key, local_id in entries:
        container += string(key) + asset_info(local_id)
    bundle_data = (string(b"") + struct.pack("<i", 0) + struct.pack("<i", len(entries)) + container +
                   asset_info(2) + struct.pack("<iiI", 0, 0, 1))
    objects.append((1, ASSET_BUNDLE, bundle_data))
    for index, (name, text) in enumerate(assets):
        objects.append((2 + index, TEXT_ASSET, string(name.encode()) + string(text.encode()) + string(b"")))
    return serialized_file(objects)


def web_stream(file_name, data):
    directory = struct.pack(">I", 1) + file_name.encode() + b"\0" + struct.pack(">II", 4 + len(file_name) + 1 + 8, len(data))
    payload = directory + data
    compressed = bytearray(lzma.compress(payload, format=lzma.FORMAT_ALONE))
    compressed[5:13] = struct.pack("<Q", len(payload))  # the encoder writes an unknown size
    header = b"KorvaWeb\0" + struct.pack(">I", 3) + b"3.x.x\0" + b"4.2.1f4\0" + struct.pack(">I", 0)
    size_offset = len(header)
    header += struct.pack(">I", 0) + struct.pack(">II", 1, 1) + struct.pack(">II", len(compressed), len(payload))
    complete_offset = len(header)
    header += struct.pack(">II", 0, len(directory))
    header = bytearray(header)
    header[size_offset:size_offset + 4] = struct.pack(">I", len(header))
    header[complete_offset:complete_offset + 4] = struct.pack(">I", len(header) + len(compressed))
    return bytes(header) + bytes(compressed)


def main():
    out, file_name = sys.argv[1], sys.argv[2]
    assets = [argument.split("=", 1) for argument in sys.argv[3:]]
    with open(out, "wb") as stream:
        stream.write(web_stream(file_name, bundle(file_name, assets)))


main()
