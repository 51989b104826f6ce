#!/usr/bin/env python3
# Expected positions of the two-bone bending test: bone 0 at the origin, bone 1 at (1, 0, 0)
# turned a quarter about z; vertices blended by their weights as 4x4 matrices
# (bone-to-world x bind pose), computed in double precision.
import math

def mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]

def translate(x, y, z):
    return [[1, 0, 0, x], [0, 1, 0, y], [0, 0, 1, z], [0, 0, 0, 1]]

def rotate_z(angle):
    c, s = math.cos(angle), math.sin(angle)
    return [[c, -s, 0, 0], [s, c, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]

bones = [translate(0, 0, 0), mul(translate(1, 0, 0), rotate_z(math.pi / 2))]
bindposes = [translate(0, 0, 0), translate(-1, 0, 0)]
vertices = [((0, 0, 0), (1, 0)), ((1.5, 0, 0), (0.25, 0.75)), ((2, 0, 0), (0, 1))]
for p, weights in vertices:
    out = [0.0, 0.0, 0.0]
    for bone, w in enumerate(weights):
        m = mul(bones[bone], bindposes[bone])
        for r in range(3):
            out[r] += w * (m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3])
    print(['%.6f' % v for v in out])
