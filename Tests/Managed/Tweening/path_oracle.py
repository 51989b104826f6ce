#!/usr/bin/env python3
"""Uniform Catmull-Rom splines through a path, in double precision, written from the textbook form
q(u) = 0.5 (2 P1 + (P2 - P0) u + (2 P0 - 5 P1 + 4 P2 - P3) u^2 + (3 P1 - P0 - 3 P2 + P3) u^3),
with a phantom point mirrored before the first and after the last point, and the ends wrapped
when the path is closed.

Usage: path_oracle.py T1,T2,... X,Y,Z X,Y,Z ...   prints the control points on the first line,
the curve point at each fraction on the next lines, and last the length measured with 20 chords
per path point."""
import math
import sys


def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def add(a, b): return tuple(x + y for x, y in zip(a, b))


def controls_of(path):
    n = len(path)
    first = add(path[0], sub(path[0], path[1]))
    last = add(path[-1], sub(path[-1], path[-2]))
    if math.dist(path[0], path[-1]) < 1e-5:
        first, last = path[n - 2], path[1]
    return [first] + list(path) + [last]


def point(controls, t):
    sections = len(controls) - 3
    i = min(int(math.floor(t * sections)), sections - 1)
    u = t * sections - i
    p0, p1, p2, p3 = controls[i:i + 4]
    return tuple(0.5 * (2 * b + (c - a) * u + (2 * a - 5 * b + 4 * c - d) * u * u + (3 * b - a - 3 * c + d) * u ** 3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def main():
    fractions = [float(t) for t in sys.argv[1].split(",")]
    path = [tuple(float(v) for v in arg.split(",")) for arg in sys.argv[2:]]
    controls = controls_of(path)
    print(" ".join("%r %r %r" % c for c in controls))
    for t in fractions:
        print("%r %r %r" % point(controls, t))
    samples = 20 * len(path)
    previous, length = point(controls, 0.0), 0.0
    for i in range(1, samples + 1):
        current = point(controls, i / samples)
        length += math.dist(previous, current)
        previous = current
    print(repr(length))


if __name__ == "__main__":
    main()
