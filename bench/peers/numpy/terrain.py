# The terrain benchmark's peer: a 1024 x 1024 base map baked from 8 splats (256 x 256 textures,
# 512 x 512 weights) in the same 16.16 fixed-point stepping, and 10^6 heights interpolated on a
# 513 x 513 height map's cell triangles, as numpy computes them. Prints the best seconds of each.
import sys
import time

import numpy as np

RUNS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
B, R, T, SPLATS, N, W = 1024, 512, 256, 8, 513, 1000000
rng = np.random.default_rng(5)
textures = rng.integers(0, 256, (SPLATS, T, T, 4), dtype=np.uint8)
weights = rng.integers(0, 40, (R, R, SPLATS)).astype(np.int64)
heights = rng.integers(0, 32767, (N, N)).astype(np.float32) / np.float32(32766)
size_x, size_z, height = 1000.0, 1000.0, 200.0
points = rng.random((W, 2)).astype(np.float32)


def bake():
    out = np.zeros((B, B, 3), np.int64)
    astep = (R * 65536) // B
    arows = (np.arange(B) * astep) >> 16
    for k in range(SPLATS):
        tile = 10.0 + 5.0 * k
        nx = nz = size_x / tile
        xstep = int(nx * T / B * 65536)
        period = T * 65536
        cols = ((xstep // 2 + np.arange(B, dtype=np.int64) * xstep) % period) >> 16
        rows = ((xstep // 2 + np.arange(B, dtype=np.int64) * xstep) % period) >> 16
        colour = textures[k][rows][:, cols, :3].astype(np.int64)
        w = weights[arows][:, arows, k][..., None]
        out += (colour * w) >> 8
    return np.minimum(out, 255).astype(np.uint8)


def sample():
    x = points[:, 0] * (N - 1)
    z = points[:, 1] * (N - 1)
    ix = np.minimum(x.astype(np.int64), N - 2)
    iz = np.minimum(z.astype(np.int64), N - 2)
    fx, fz = x - ix, z - iz
    h00, h10 = heights[ix, iz], heights[ix + 1, iz]
    h01, h11 = heights[ix, iz + 1], heights[ix + 1, iz + 1]
    lower = fx > fz
    value = np.where(lower, h00 + (h10 - h00) * fx + (h11 - h10) * fz, h00 + (h11 - h01) * fx + (h01 - h00) * fz)
    return value * height


def best(fn):
    result = float("inf")
    for _ in range(RUNS):
        start = time.perf_counter()
        fn()
        result = min(result, time.perf_counter() - start)
    return result


print(f"{best(bake):.6f} {best(sample):.6f}")
