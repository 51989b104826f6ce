#!/usr/bin/python3
# Writes the terrain level's pictures with Pillow: hill.png (33 x 33, 16-bit grayscale heights: a
# ridge along x with a flat plateau where the ball lands), grass.png (32 x 32 detail counts),
# alpha0.png (32 x 32 weights of the four splats, red to alpha) and the four 8 x 8 splat textures.
#   /usr/bin/python3 make_images.py
import os

import numpy as np
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
z, x = np.mgrid[0:33, 0:33]
hill = 0.2 + 0.15 * np.sin(x / 5.0) * np.cos(z / 7.0)
plateau = (x - 10) ** 2 + (z - 19) ** 2 <= 9
hill[plateau] = 0.4
Image.fromarray(np.round(hill * 65535).astype(np.uint16)).save(os.path.join(here, "hill.png"))

gz, gx = np.mgrid[0:32, 0:32]
Image.fromarray(((gx * 7 + gz * 3) % 9).astype(np.uint8), mode="L").save(os.path.join(here, "grass.png"))

w = np.zeros((32, 32, 4), np.uint8)
w[..., 0] = (gx * 8) % 256
w[..., 1] = 255 - w[..., 0]
w[..., 2] = (gz * 5) % 64
w[..., 3] = (gx + gz) % 17
Image.fromarray(w, mode="RGBA").save(os.path.join(here, "alpha0.png"))

for k, name in enumerate(["rock", "sand", "moss", "snow"]):
    t = np.zeros((8, 8, 4), np.uint8)
    t[..., 0] = 40 + 50 * k
    t[..., 1] = (np.arange(8)[None, :] * 20 + k * 30) % 256
    t[..., 2] = (np.arange(8)[:, None] * 25) % 256
    t[..., 3] = 255
    Image.fromarray(t, mode="RGBA").save(os.path.join(here, name + ".png"))
