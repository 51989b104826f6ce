#!/usr/bin/env python3
# Expected normals and bounds of the mesh-rules test: area-weighted vertex normals (the sum of
# the unnormalised face normals of the triangles using a vertex, normalised) and the centre and
# extent of the positions, in double precision.
import math

positions = [(0, 0, 0), (2, 0, 0), (0, 3, 0), (0, 0, 1), (5, 5, 5)]
triangles = [(0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3)]

def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def cross(a, b): return (a[1]*b[2]-a[2]*b[1], a[2]*b[0]-a[0]*b[2], a[0]*b[1]-a[1]*b[0])

normals = [[0.0, 0.0, 0.0] for _ in positions]
for i0, i1, i2 in triangles:
    face = cross(sub(positions[i1], positions[i0]), sub(positions[i2], positions[i0]))
    for i in (i0, i1, i2):
        for k in range(3):
            normals[i][k] += face[k]
for n in normals:
    length = math.sqrt(sum(c * c for c in n))
    print(['%.7f' % (c / length if length else 0.0) for c in n])
lo = [min(p[k] for p in positions) for k in range(3)]
hi = [max(p[k] for p in positions) for k in range(3)]
print('centre', [(a + b) / 2 for a, b in zip(lo, hi)], 'extent', [(b - a) / 2 for a, b in zip(lo, hi)])
