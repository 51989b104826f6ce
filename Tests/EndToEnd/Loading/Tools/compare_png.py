#!/usr/bin/env python3
"""compare_png.py SHOT FRAME FACTOR: reads two PNG files with nothing but struct and zlib, prints
the first one's IHDR ("<width> <height> <depth> <colour type>"), the second one's size
("frame <width> <height>"), then "match" when every pixel
(x, y) of SHOT has the colour of pixel (x // FACTOR, y // FACTOR) of FRAME, else the first pixel
that differs. Written from the PNG format (RFC 2083), apart from the engine's encoder."""
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    offset, idat, header = 8, b"", None
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset:offset + 4])
        kind = data[offset + 4:offset + 8]
        body = data[offset + 8:offset + 8 + length]
        (crc,) = struct.unpack(">I", data[offset + 8 + length:offset + 12 + length])
        assert zlib.crc32(kind + body) == crc, "bad CRC in " + kind.decode()
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and interlace == 0
    step = CHANNELS[colour]
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) & 0xFF
        rows.append(line)
        previous = line
    return header, rows, step


def main():
    shot_header, shot, shot_step = read(sys.argv[1])
    frame_header, frame, frame_step = read(sys.argv[2])
    factor = int(sys.argv[3])
    print("%d %d %d %d" % shot_header[:4])
    print("frame %d %d" % frame_header[:2])
    for y, row in enumerate(shot):
        for x in range(shot_header[0]):
            mine = tuple(row[x * shot_step:x * shot_step + 3])
            source = frame[y // factor]
            theirs = tuple(source[(x // factor) * frame_step:(x // factor) * frame_step + 3])
            if mine != theirs:
                print("pixel %d %d is %s, the frame has %s" % (x, y, mine, theirs))
                return
    print("match")


if __name__ == "__main__":
    main()
