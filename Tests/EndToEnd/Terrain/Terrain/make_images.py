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

# The landscape level: a 513 x 513 height map over 512 x 30 x 512 m (landscape.png), three splats
# in cells of 96 m (landscape_alpha.png, 128 x 128: cell (i, j) takes splat (i + j) % 3), two
# uniform splats and a blue and white checker (2 x 2 texels, one 16 m tile), a grass blade
# (blade.png), a meadow of grass (meadow.png, 256 x 256 counts) and Landscape.asset with its 200
# trees: one before the camera's first stop, whose shadow the check measures, and 199 spread
# (seeded) outside the ground the camera looks at from near.
import json

from landscape import (ALPHA_RESOLUTION, CELL, CLEAR_ZONE, DETAIL_RESOLUTION, MEADOW, SHADOW_TREE, SIZE, SPLAT_TEXELS,
                       TREE_SCALE, ground, landscape_heights, stored)

Image.fromarray(np.round(landscape_heights() * 65535).astype(np.uint16)).save(os.path.join(here, "landscape.png"))

iz, ix = np.mgrid[0:ALPHA_RESOLUTION, 0:ALPHA_RESOLUTION]
metres = SIZE[0] / ALPHA_RESOLUTION
cell = ((np.floor((ix + 0.5) * metres / CELL) + np.floor((iz + 0.5) * metres / CELL)) % 3).astype(int)
weights = np.zeros((ALPHA_RESOLUTION, ALPHA_RESOLUTION, 4), np.uint8)
for k in range(3):
    weights[..., k] = np.where(cell == k, 255, 0)
# Picture row r holds alphamap z = resolution - 1 - r.
Image.fromarray(weights[::-1], mode="RGBA").save(os.path.join(here, "landscape_alpha.png"))

for k, texels in enumerate(SPLAT_TEXELS):
    t = np.zeros((2, 2, 4), np.uint8)
    t[..., :3] = np.array(texels, np.uint8)
    t[..., 3] = 255
    # Texture row r is picture row 1 - r.
    Image.fromarray(t[::-1], mode="RGBA").save(os.path.join(here, "splat%d.png" % k))

blade = np.zeros((16, 16, 4), np.uint8)
blade[..., 0], blade[..., 1], blade[..., 2] = 90, 170, 60
for row in range(16):
    half = (row + 1) * 7 // 16
    blade[row, 8 - half:8 + half, 3] = 255
Image.fromarray(blade, mode="RGBA").save(os.path.join(here, "blade.png"))

dz, dx = np.mgrid[0:DETAIL_RESOLUTION, 0:DETAIL_RESOLUTION]
step = SIZE[0] / DETAIL_RESOLUTION
inside = ((dx + 0.5) * step >= MEADOW[0]) & ((dx + 0.5) * step <= MEADOW[1]) & ((dz + 0.5) * step >= MEADOW[2]) & ((dz + 0.5) * step <= MEADOW[3])
Image.fromarray(np.where(inside, 3, 0).astype(np.uint8), mode="L").save(os.path.join(here, "meadow.png"))

random = np.random.RandomState(7)
trees = [SHADOW_TREE]
while len(trees) < 200:
    x, z = random.uniform(8, SIZE[0] - 8, 2)
    if CLEAR_ZONE[0] <= x <= CLEAR_ZONE[1] and z <= CLEAR_ZONE[2]:
        continue
    trees.append((float(x), float(z)))
white = {"rgba": 4294967295}
# A tree stands where its position says: its height is the ground's under it, over the terrain's height.
kept = stored(landscape_heights())
landscape = {
    "class": "TerrainData",
    "name": "Landscape",
    "import": {"heightmap": "landscape.png", "size": list(SIZE), "detailResolution": DETAIL_RESOLUTION,
               "detailResolutionPerPatch": 16, "details": ["meadow.png"]},
    "fields": {
        "m_SplatDatabase": {
            "m_Splats": [{"texture": {"asset": "Terrain/Splat%d.asset" % k}, "normalMap": None, "tileSize": [16, 16],
                          "tileOffset": [0, 0]} for k in range(3)],
            "m_AlphaTextures": [{"asset": "Terrain/LandscapeAlpha.asset"}],
            "m_AlphamapResolution": ALPHA_RESOLUTION,
            "m_BaseMapResolution": 32,
        },
        "m_DetailDatabase": {
            "m_DetailPrototypes": [{"prototype": None, "prototypeTexture": {"asset": "Terrain/Blade.asset"}, "minWidth": 0.6,
                                    "maxWidth": 1.0, "minHeight": 0.6, "maxHeight": 1.0, "noiseSpread": 0.1, "bendFactor": 0.1,
                                    "healthyColor": [0.5, 1, 0.4, 1], "dryColor": [0.8, 0.74, 0.3, 1], "lightmapFactor": 1,
                                    "renderMode": 2, "usePrototypeMesh": 0}],
            "m_TreePrototypes": [{"prefab": {"asset": "Prefabs/Pine.prefab"}, "bendFactor": 1}],
            "m_TreeInstances": [{"position": [round(x / SIZE[0], 6), round(float(ground(kept, x, z)) / SIZE[1], 6), round(z / SIZE[2], 6)], "widthScale": TREE_SCALE[0],
                                 "heightScale": TREE_SCALE[1], "color": white, "lightmapColor": white, "index": 0}
                                for x, z in trees],
        },
    },
}
with open(os.path.join(here, "Landscape.asset"), "w") as stream:
    json.dump(landscape, stream, indent=1)
    stream.write("\n")
