#!/usr/bin/python3
"""Writes the image fixtures of the decoding tests and, beside each, the pixels Pillow decodes
from it (NAME.rgba: RGBA bytes, top row first). The 16-bit grey and the interlaced PNG are
written chunk by chunk here, so the decoder is also checked on files no common writer made."""
import struct
import zlib

from PIL import Image


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, color_type, raw_rows_by_pass, extra=b'', interlace=0):
    header = struct.pack('>IIBBBBB', width, height, bit_depth, color_type, 0, 0, interlace)
    data = b''.join(b'\x00' + row for row in raw_rows_by_pass)  # filter type 0 on every row
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra + chunk(b'IDAT', zlib.compress(data)) +
            chunk(b'IEND', b''))


def save_expected(name):
    image = Image.open(name)
    image.load()
    open(name + '.rgba', 'wb').write(image.convert('RGBA').tobytes())


def gradient(width, height, mode):
    image = Image.new(mode, (width, height))
    for y in range(height):
        for x in range(width):
            r, g, b, a = (x * 50) % 256, (y * 80) % 256, (x * y * 30 + 7) % 256, 255 - x * 20
            image.putpixel((x, y), {'RGB': (r, g, b), 'RGBA': (r, g, b, a), 'L': r}[mode])
    return image


def main():
    gradient(5, 3, 'RGB').save('rgb.png')
    gradient(4, 3, 'RGBA').save('rgba.png')
    palette = Image.new('P', (3, 2))
    palette.putpalette([255, 0, 0, 0, 255, 0, 0, 0, 255] + [0] * (256 * 3 - 9))
    for i, (x, y) in enumerate([(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1)]):
        palette.putpixel((x, y), i % 3)
    palette.save('palette_trns.png', transparency=bytes([255, 0, 128]))

    # 16-bit grey 3 x 2 with a tRNS grey value of 0x1234: those pixels become transparent.
    values = [0x1234, 0xFFFF, 0x0000, 0x8000, 0x1234, 0x00FF]
    rows = [b''.join(struct.pack('>H', v) for v in values[r * 3:(r + 1) * 3]) for r in range(2)]
    open('gray16_trns.png', 'wb').write(png(3, 2, 16, 0, rows, chunk(b'tRNS', struct.pack('>H', 0x1234))))
    # Pillow gives 16-bit grey as 'I' and drops tRNS on convert: the expected pixels are the high
    # bytes with alpha 0 where the value equals the tRNS value.
    expected = b''
    for v in values:
        g = v >> 8
        expected += bytes([g, g, g, 0 if v == 0x1234 else 255])
    open('gray16_trns.png.rgba', 'wb').write(expected)

    # An Adam7-interlaced 9 x 9 RGB picture.
    width = height = 9
    pixel = lambda x, y: bytes([(x * 28) % 256, (y * 28) % 256, (x * y * 3) % 256])
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    rows = []
    for x0, y0, dx, dy in passes:
        for y in range(y0, height, dy):
            row = b''.join(pixel(x, y) for x in range(x0, width, dx))
            if row:
                rows.append(row)
    open('interlaced.png', 'wb').write(png(width, height, 8, 2, rows, interlace=1))

    # A 4 x 1 palette picture whose gAMA chunk says 0.45: the decoder corrects it towards a screen
    # gamma of 2.0, v' = 255 (v / 255) ^ (1 / (0.45 x 2.0)). Pillow ignores gamma, so the expected
    # pixels are worked out here.
    colours = [(0, 0, 0), (64, 128, 192), (255, 255, 255), (10, 100, 200)]
    plte = chunk(b'PLTE', b''.join(bytes(c) for c in colours))
    gama = chunk(b'gAMA', struct.pack('>I', 45000))
    open('gamma_palette.png', 'wb').write(png(4, 1, 8, 3, [bytes([0, 1, 2, 3])], gama + plte))
    corrected = lambda v: int(255 * (v / 255) ** (1 / 0.9) + 0.5)
    open('gamma_palette.png.rgba', 'wb').write(b''.join(bytes([corrected(v) for v in c] + [255]) for c in colours))

    gradient(16, 8, 'RGB').save('color.jpg', quality=95)
    gradient(8, 8, 'L').save('gray.jpg', quality=95)
    for name in ['rgb.png', 'rgba.png', 'palette_trns.png', 'interlaced.png', 'color.jpg', 'gray.jpg']:
        save_expected(name)
    # Cut off in the middle of the scan data.
    data = open('color.jpg', 'rb').read()
    scan = data.index(b'\xff\xda')
    open('truncated.jpg', 'wb').write(data[:scan + (len(data) - scan) // 2])


if __name__ == '__main__':
    main()
