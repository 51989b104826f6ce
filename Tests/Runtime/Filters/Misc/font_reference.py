#!/usr/bin/env python3
"""Expected values for the font tests, made without the engine.

glyphs PATH SIZE CODE...   FreeType itself (python3-freetype) renders each code unhinted at SIZE
                           pixels: prints "code advance left top width rows coverage" per code,
                           the tightly packed coverage rows (top row first) in hex, "-" when empty.
match PATTERN              fc-match's file and face index for a fontconfig pattern.
static-font                the serialized bytes of a small static font, packed with struct, as hex.
"""
import struct
import subprocess
import sys


def glyphs(path, size, codes):
    import freetype
    face = freetype.Face(path)
    face.set_char_size(0, int(size * 64), 72, 72)
    for code in codes:
        face.load_char(chr(code), freetype.FT_LOAD_NO_HINTING | freetype.FT_LOAD_RENDER)
        slot = face.glyph
        bitmap = slot.bitmap
        rows = bytearray()
        for row in range(bitmap.rows):
            start = row * bitmap.pitch
            rows += bytes(bitmap.buffer[start:start + bitmap.width])
        advance = int(slot.metrics.horiAdvance / 64.0 + 0.5)
        print(code, advance, slot.bitmap_left, slot.bitmap_top, bitmap.width, bitmap.rows,
              bytes(rows).hex() or "-")


def match(pattern):
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}\n", pattern],
                         check=True, capture_output=True, text=True).stdout.split("\n")
    print(out[0])
    print(out[1])


def align(data):
    return data + b"\0" * (-len(data) % 4)


def string(text):
    raw = text.encode()
    return align(struct.pack("<i", len(raw)) + raw)


def static_font():
    # Name "Digits", offset 48 ('0'), kerning 1.5, line spacing 12, spacing 1, padding 0, no case
    # conversion, no material, two characters, no texture, one kerning pair, pixel scale
    # 0.25, no data, size 16, ascent 11, style 0, names ["Mono"], no fallbacks, rendering mode 1.
    out = string("Digits")
    out += struct.pack("<iffiii", 48, 1.5, 12.0, 1, 0, 0)
    out += struct.pack("<ii", 0, 0)
    characters = [
        # index, uv (x, y, w, h), vert (x, y, w, h), width, flipped
        (0, (0.0, 0.5, 0.25, -0.5), (1.0, -2.0, 6.0, -10.0), 8.0, False),
        (2, (0.25, 1.0, 0.25, -0.5), (0.0, -1.0, 7.0, -11.0), 9.0, True),
    ]
    out += struct.pack("<i", len(characters))
    for index, uv, vert, width, flipped in characters:
        out += struct.pack("<I4f4ff?", index, *uv, *vert, width, flipped) + b"\0" * 3
    out += struct.pack("<ii", 0, 0)
    out += struct.pack("<iHHf", 1, ord("0"), ord("2"), -0.5)
    out += struct.pack("<f", 0.25)
    out += struct.pack("<i", 0)
    out += struct.pack("<ffI", 16.0, 11.0, 0)
    out += struct.pack("<i", 1) + string("Mono")
    out += struct.pack("<i", 0)
    out += struct.pack("<i", 1)
    print(out.hex())


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "glyphs":
        glyphs(sys.argv[2], float(sys.argv[3]), [int(c) for c in sys.argv[4:]])
    elif command == "match":
        match(sys.argv[2])
    elif command == "static-font":
        static_font()
