#!/usr/bin/env python3
"""Reference values of the GUI tests, computed from the layout rules alone in 32-bit floats.

Usage:
  gui_reference.py grid X Y W H TW TH L R T B        nine-slice grid of a GUI texture, rows bottom up
  gui_reference.py draw X Y W H TW TH SU SV SW SH L R T B   vertices of an immediate GUI texture draw
  gui_reference.py rect CW CH PX PY SX SY IX IY IW IH       pixel bounds x0 y0 x1 y1 of a GUI texture
  gui_reference.py halo X Y Z S R G B A     a halo's 21-vertex strip in camera space, "x y z u v r g b a"
Each vertex line is "x y u v".
"""
import math
import sys

import numpy as np

f32 = np.float32


def edge(value):
    return int(math.floor(f32(value) + f32(0.5)))


def grid_rows(xs, us, ys, vs):
    for row in range(4):
        for column in range(4):
            print(f"{float(xs[column])!r} {float(ys[row])!r} {float(us[column])!r} {float(vs[row])!r}")


def grid(x, y, w, h, tw, th, l, r, t, b):
    x0, x1 = edge(x), edge(f32(x) + f32(w))
    y0, y1 = edge(y), edge(f32(y) + f32(h))
    tw, th = f32(tw), f32(th)
    xs = [f32(x0), f32(x0 + l), f32(x1 - r), f32(x1)]
    us = [f32(0), f32(l) / tw, f32(1) - f32(r) / tw, f32(1)]
    ys = [f32(y0), f32(y0 + b), f32(y1 - t), f32(y1)]
    vs = [f32(0), f32(b) / th, f32(1) - f32(t) / th, f32(1)]
    grid_rows(xs, us, ys, vs)


def draw(x, y, w, h, tw, th, su, sv, sw, sh, l, r, t, b):
    x0, x1 = edge(x), edge(f32(x) + f32(w))
    y0, y1 = edge(y), edge(f32(y) + f32(h))
    su, sv, sw, sh, tw, th = (f32(v) for v in (su, sv, sw, sh, tw, th))
    if l == r == t == b == 0:
        for vx, vy, u, v in ((x0, y1, su, sv), (x1, y1, su + sw, sv), (x0, y0, su, sv + sh), (x1, y0, su + sw, sv + sh)):
            print(f"{float(vx)!r} {float(vy)!r} {float(u)!r} {float(v)!r}")
        return
    xs = [f32(x0), f32(x0 + l), f32(x1 - r), f32(x1)]
    us = [su, su + f32(l) / tw, su + sw - f32(r) / tw, su + sw]
    ys = [f32(y1), f32(y1 - b), f32(y0 + t), f32(y0)]
    vs = [sv, sv + f32(b) / th, sv + sh - f32(t) / th, sv + sh]
    grid_rows(xs, us, ys, vs)


def rect(cw, ch, px, py, sx, sy, ix, iy, iw, ih):
    cw, ch, px, py, sx, sy, ix, iy, iw, ih = (f32(v) for v in (cw, ch, px, py, sx, sy, ix, iy, iw, ih))
    half = f32(0.5)
    x = cw * (px - sx * half) + ix
    width = cw * (px + sx * half) + ix + iw - x
    y = ch * (py - sy * half) + iy
    height = ch * (py + sy * half) + iy + ih - y
    print(edge(x), edge(y), edge(x + width), edge(y + height))


def halo(x, y, z, s, r, g, b, a):
    x, y, z, s = (f32(v) for v in (x, y, z, s))
    colour = [int(r), int(g), int(b), int(a)]
    if z > -s:
        return
    if z > f32(-2) * s:
        f = int(math.floor(f32(255) * (-z / s - f32(1)) + f32(0.5)))
        colour = [(c * (f + 1)) >> 8 for c in colour]
    centre = (x, y, z + f32(0.333) * s, f32(0.5), f32(0.5))
    rim = [(-1, 0, 0, 0.5), (-1, -1, 0, 0), (0, -1, 0.5, 0), (1, -1, 1, 0), (1, 0, 1, 0.5),
           (1, 1, 1, 1), (0, 1, 0.5, 1), (-1, 1, 0, 1), (-1, 0, 0, 0.5)]
    strip = [centre, centre]
    for dx, dy, u, v in rim:
        strip.append((x + f32(dx) * s, y + f32(dy) * s, z, f32(u), f32(v)))
        strip.append(centre)
    strip.append(centre)
    for vx, vy, vz, u, v in strip:
        print(f"{float(vx)!r} {float(vy)!r} {float(vz)!r} {u!r} {v!r} " + " ".join(str(c) for c in colour))


def main():
    command, values = sys.argv[1], [float(v) for v in sys.argv[2:]]
    if command == "grid":
        grid(*values[:6], *(int(v) for v in values[6:]))
    elif command == "draw":
        draw(*values[:10], *(int(v) for v in values[10:]))
    elif command == "rect":
        rect(*values)
    elif command == "halo":
        halo(*values)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
