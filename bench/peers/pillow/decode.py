# The image-decoding benchmark's peer. Writes a 2048 x 2048 RGBA PNG and an RGB JPEG (quality 90)
# of the same picture into the folder given, then times Pillow decoding each file (open and
# load), best of the runs, and prints the two times in seconds: PNG, then JPEG.
import os
import sys
import time

import numpy as np
from PIL import Image

folder = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
side = 2048

# Smooth gradients with rings and some noise: neither trivially compressible nor pure noise.
y, x = np.mgrid[0:side, 0:side].astype(np.float32)
rng = np.random.default_rng(30)
noise = rng.integers(0, 24, (side, side), dtype=np.int32)
red = (x / side * 255).astype(np.int32)
green = (y / side * 255).astype(np.int32)
blue = ((np.sin(np.hypot(x - side / 2, y - side / 2) / 20) * 0.5 + 0.5) * 200).astype(np.int32)
alpha = 255 - (x / side * 128).astype(np.int32)
pixels = np.stack([red, green, blue, alpha], axis=-1) + noise[:, :, None]
pixels = np.clip(pixels, 0, 255).astype(np.uint8)
picture = Image.fromarray(pixels, "RGBA")
png = os.path.join(folder, "picture.png")
jpeg = os.path.join(folder, "picture.jpg")
picture.save(png)
picture.convert("RGB").save(jpeg, quality=90)


def best_decode(path):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        with Image.open(path) as image:
            image.load()
        best = min(best, time.perf_counter() - start)
    return best


print(f"{best_decode(png):.6f} {best_decode(jpeg):.6f}")
