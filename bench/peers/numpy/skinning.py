# The skinning benchmark's peer: 10,000 vertices (position and normal) blended by four of 32
# bone matrices each, as numpy computes it. Prints nanoseconds per vertex, best of the runs.
import sys
import time

import numpy as np

VERTICES = 10000
BONES = 32
RUNS = int(sys.argv[1]) if len(sys.argv) > 1 else 50

rng = np.random.default_rng(31)
positions = rng.standard_normal((VERTICES, 3)).astype(np.float32)
normals = rng.standard_normal((VERTICES, 3)).astype(np.float32)
bone_index = rng.integers(0, BONES, (VERTICES, 4))
weights = rng.random((VERTICES, 4)).astype(np.float32)
weights /= weights.sum(axis=1, keepdims=True)
matrices = rng.standard_normal((BONES, 3, 4)).astype(np.float32)


def skin():
    # The weighted sum of each vertex's four 3 x 4 matrices (rows of 12), then the point and
    # direction transforms, column by column.
    flat = matrices.reshape(BONES, 12)
    blended = flat[bone_index[:, 0]] * weights[:, 0:1]
    for k in range(1, 4):
        blended += flat[bone_index[:, k]] * weights[:, k:k + 1]
    b = blended.reshape(-1, 3, 4)
    skinned_positions = (b[:, :, 0] * positions[:, 0:1] + b[:, :, 1] * positions[:, 1:2]
                         + b[:, :, 2] * positions[:, 2:3] + b[:, :, 3])
    skinned_normals = b[:, :, 0] * normals[:, 0:1] + b[:, :, 1] * normals[:, 1:2] + b[:, :, 2] * normals[:, 2:3]
    return skinned_positions, skinned_normals


best = float("inf")
for _ in range(RUNS):
    start = time.perf_counter()
    skin()
    best = min(best, time.perf_counter() - start)
print(f"{best * 1e9 / VERTICES:.3f}")
