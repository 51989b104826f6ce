"""The landscape level's layout, shared by make_images.py (which writes its pictures and trees) and
check_terrain.py (which projects them into the screenshots)."""
import numpy as np

SIZE = (512.0, 30.0, 512.0)
HEIGHTMAP_RESOLUTION = 513
ALPHA_RESOLUTION = 128
DETAIL_RESOLUTION = 256
CELL = 96.0
# Texels of each splat's 2 x 2 texture, [row][column] in texture space (row 0 at v = 0).
SPLAT_TEXELS = [
    [[(150, 45, 45), (150, 45, 45)], [(150, 45, 45), (150, 45, 45)]],
    [[(45, 150, 45), (45, 150, 45)], [(45, 150, 45), (45, 150, 45)]],
    [[(45, 45, 150), (150, 150, 150)], [(150, 150, 150), (45, 45, 150)]],
]
MEADOW = (160.0, 190.0, 40.0, 60.0)  # x from, x to, z from, z to
CLEAR_ZONE = (100.0, 380.0, 100.0)  # x from, x to, z below: no spread trees
SHADOW_TREE = (152.0, 30.0)
TREE_SCALE = (3.0, 12.0)  # width and height scale of the 1 m cube centred at each tree's foot


def landscape_heights():
    """Normalised heights, row z, column x (one sample a metre)."""
    z, x = np.mgrid[0:HEIGHTMAP_RESOLUTION, 0:HEIGHTMAP_RESOLUTION].astype(np.float64)
    metres = 4.5 + 2.0 * np.sin(x / 37.0) * np.cos(z / 29.0) + 1.0 * np.sin((x + z) / 23.0)
    return metres / SIZE[1]


def stored(heights01):
    """The heights as the terrain keeps them: 16-bit samples stored as floor(h x 32766 + 0.5)."""
    return np.floor(np.round(heights01 * 65535) / 65535.0 * 32766.0 + 0.5) / 32766.0


def ground(heights, x, z):
    """Heights in metres at world (x, z) (arrays): the triangle of the cell that holds each point
    (the split runs from the low corner to the high), of heights from stored()."""
    n = heights.shape[0] - 1
    gx = np.clip(np.asarray(x, np.float64) / SIZE[0] * n, 0, n)
    gz = np.clip(np.asarray(z, np.float64) / SIZE[2] * n, 0, n)
    ix = np.minimum(gx.astype(int), n - 1)
    iz = np.minimum(gz.astype(int), n - 1)
    fx, fz = gx - ix, gz - iz
    h00, h10, h01, h11 = heights[iz, ix], heights[iz, ix + 1], heights[iz + 1, ix], heights[iz + 1, ix + 1]
    value = np.where(fx > fz, h00 + (h10 - h00) * fx + (h11 - h10) * fz, h00 + (h01 - h00) * fz + (h11 - h01) * fx)
    return value * SIZE[1]
