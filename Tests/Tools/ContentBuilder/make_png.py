#!/usr/bin/env python3
"""Writes a small RGBA PNG with nothing but zlib and struct, as a fixture made apart from the
engine's image code: make_png.py <output> <width> <height> <r,g,b,a> ... (one per pixel, rows
from the top)."""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    pixels = [bytes(int(value) for value in pixel.split(",")) for pixel in sys.argv[4:]]
    assert len(pixels) == width * height and all(len(pixel) == 4 for pixel in pixels)
    rows = b"".join(b"\0" + b"".join(pixels[y * width:(y + 1) * width]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


if __name__ == "__main__":
    main()
