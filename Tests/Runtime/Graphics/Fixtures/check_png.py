#!/usr/bin/python3
"""check_png.py FILE MODE W H HEX: exits 0 when Pillow reads FILE as a PNG of that mode and size
whose pixels, top row first, are the given hex bytes."""
import sys

from PIL import Image

path, mode, width, height, pixels = sys.argv[1:6]
image = Image.open(path)
ok = image.format == 'PNG' and image.mode == mode and image.size == (int(width), int(height)) and \
    image.tobytes().hex() == pixels
if not ok:
    print(image.format, image.mode, image.size, image.tobytes().hex())
sys.exit(0 if ok else 1)
