#!/usr/bin/env python3
"""Reference values of the GUI tests, computed from the layout rules alone in 32-bit floats.

Usage:
  gui_reference.py grid X Y W H TW TH L R T B        nine-slice grid of a GUI texture, rows bottom up
  gui_reference.py draw X Y W H TW TH SU SV SW SH L R T B   vertices of an immediate GUI texture draw
  gui_reference.py rect CW CH PX PY SX SY IX IY IW IH       pixel bounds x0 y0 x1 y1 of a GUI texture
  gui_reference.py halo X Y Z S R G B A     a halo's 21-vertex strip in camera space, "x y z u v r g b a"
  gui_reference.py flare X Y Z BRIGHT LAYOUT HX HY LR LG LB LA  then per element
                   IMAGE POS SIZE R G B A USELIGHT ROTATE ZOOM FADE
                   the flare's quads in camera space, four "x y z u v r g b a" lines per element
  gui_reference.py flarepixels W H FOV NEAR FAR X Y Z SIZE POS...
                   per element position, the pixel centre "px py" and half width, half height in
                   pixels of a non-zooming element of the size, for a camera-space flare point
  gui_reference.py projector PX PY PZ QX QY QZ QW FOV ASPECT NEAR FAR ORTHO SIZE
                   "_Projector", "_ProjectorDistance" and "_ProjectorClip" of a projector at the
                   position and rotation, without an object matrix: three lines of 16 numbers, row by row
  gui_reference.py projectorpoints W H FOV NEAR FAR  then the projector's 13 values  then X Y Z...
                   per world point its pixel "px py" for a camera at the origin looking down +z,
                   and its projected texture coordinate "u v" after the perspective divide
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


def image_rect(layout, j, hx, hy):
    """u0 u1 t0 t1 of image j of the layout, as the layout table gives them."""
    half, quarter, eighth = f32(0.5), f32(0.25), f32(0.125)
    if layout == 0:
        if j == 0:
            return hx, f32(1) - hx, hy, half - hy
        c, r = f32((j - 1) % 2), f32((j - 1) // 2)
        return half * c + hx, half * (c + 1) - hx, half + quarter * r + hy, half + quarter * (r + 1) - hy
    if layout == 1:
        if j == 0:
            return f32(0), f32(1) - hx, f32(0), half - hy
        if j == 1:
            return f32(0), half - hx, half, f32(0.75) - hy
        if j == 2:
            return f32(0), half - hx, f32(0.75), f32(1) - hy
        c, r = f32((j - 3) % 2), f32((j - 3) // 2)
        return (half + quarter * c + hx, half + quarter * (c + 1) - hx,
                half + eighth * r + hy, half + eighth * (r + 1) - hy)
    n = layout - 1
    c, r, size = f32(j % n), f32(j // n), f32(1) / f32(n)
    return c * size + hx, (c + 1) * size - hx, r * size + hy, (r + 1) * size - hy


def byte(value):
    value = min(max(float(value), 0.0), 1.0)
    return int(np.float32(value) * np.float32(255) + np.float32(0.5))


def flare(values):
    x, y, z, brightness = (f32(v) for v in values[:4])
    layout = int(values[4])
    hx, hy = f32(values[5]), f32(values[6])
    light = [f32(v) for v in values[7:11]]
    elements = values[11:]
    length_squared = x * x + y * y
    nx, ny = (x / np.sqrt(length_squared), y / np.sqrt(length_squared)) if length_squared > f32(1e-5) else (f32(1), f32(0))
    for e in range(0, len(elements), 11):
        image, position, size = int(elements[e]), f32(elements[e + 1]), f32(elements[e + 2])
        colour = [f32(v) for v in elements[e + 3:e + 7]]
        use_light, rotate, zoom, fade = (bool(v) for v in elements[e + 7:e + 11])
        k = size * z * f32(0.01)
        if zoom:
            k = k * brightness
        cx, cy = x * (f32(1) - position), y * (f32(1) - position)
        a = b = k
        if rotate:
            m = f32(1.4) * k
            a, b = nx * m, ny * m
        u0, u1, t0, t1 = image_rect(layout, image, hx, hy)
        if use_light:
            colour = [c * l for c, l in zip(colour, light)]
            if fade:
                colour = [c * brightness for c in colour]
        else:
            colour = [c * brightness for c in colour]
        rgba = " ".join(str(byte(c)) for c in colour)
        one = f32(1)
        for vx, vy, u, v in ((cx - a, cy - b, u1, one - t0), (cx + b, cy - a, u0, one - t0),
                             (cx + a, cy + b, u0, one - t1), (cx - b, cy + a, u1, one - t1)):
            print(f"{float(vx)!r} {float(vy)!r} {float(z)!r} {float(u)!r} {float(v)!r} {rgba}")


def flarepixels(values):
    w, h, fov, near, far, x, y, z, size = values[:9]
    cot = 1.0 / np.tan(np.radians(fov) / 2.0)
    projection = np.array([[cot / (w / h), 0, 0, 0], [0, cot, 0, 0],
                           [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]])
    for position in values[9:]:
        centre = np.array([x * (1 - position), y * (1 - position), z, 1.0])
        k = size * z * 0.01
        corner = centre + np.array([k, k, 0, 0])
        pixels = []
        for point in (centre, corner):
            clip = projection @ point
            ndc = clip[:3] / clip[3]
            pixels.append(((ndc[0] + 1) * w / 2, (ndc[1] + 1) * h / 2))
        (px, py), (qx, qy) = pixels
        print(f"{px!r} {py!r} {abs(qx - px)!r} {abs(qy - py)!r}")


def projector_matrices(values):
    px, py, pz, qx, qy, qz, qw, fov, aspect, near, far, ortho, size = values
    x, y, z, w = qx, qy, qz, qw
    rotation = np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])
    world = np.eye(4)
    world[:3, :3] = rotation
    world[:3, 3] = (px, py, pz)
    view = np.linalg.inv(world)
    if ortho:
        top, right = size, size * aspect
        projection = np.array([[1 / right, 0, 0, 0], [0, 1 / top, 0, 0],
                               [0, 0, -2 / (far - near), -(far + near) / (far - near)], [0, 0, 0, 1]])
    else:
        f = 1 / np.tan(np.radians(fov) / 2)
        projection = np.array([[f / aspect, 0, 0, 0], [0, f, 0, 0],
                               [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]])
    translate = np.eye(4)
    translate[:2, 3] = 0.5
    texture = translate @ projection @ np.diag([1, 1, -1, 1]) @ np.diag([0.5, 0.5, 1, 1]) @ view
    distance_row = np.array([0, 0, 1, 0])
    distance = np.diag([1 / far, 1 / far, 1 / far, 1]) @ view
    distance[0] = distance_row @ distance
    shift = np.eye(4)
    shift[:3, 3] = -near
    clip = np.diag([1 / (far - near)] * 3 + [1]) @ shift @ view
    clip[0] = distance_row @ clip
    return texture, distance, clip


def projector(values):
    for matrix in projector_matrices(values):
        print(" ".join(repr(float(v)) for v in matrix.reshape(16)))


def projectorpoints(values):
    w, h, fov, near, far = values[:5]
    texture = projector_matrices(values[5:18])[0]
    cot = 1.0 / np.tan(np.radians(fov) / 2.0)
    camera = np.array([[cot / (w / h), 0, 0, 0], [0, cot, 0, 0],
                       [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]])
    points = values[18:]
    for i in range(0, len(points), 3):
        point = np.array([points[i], points[i + 1], points[i + 2], 1.0])
        # The camera at the origin looks down +z: camera space flips z.
        clip = camera @ (np.diag([1, 1, -1, 1]) @ point)
        ndc = clip[:3] / clip[3]
        uvw = texture @ point
        print(f"{(ndc[0] + 1) * w / 2!r} {(ndc[1] + 1) * h / 2!r} {uvw[0] / uvw[3]!r} {uvw[1] / uvw[3]!r}")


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
    elif command == "flare":
        flare(values)
    elif command == "projector":
        projector(values)
    elif command == "projectorpoints":
        projectorpoints(values)
    elif command == "flarepixels":
        flarepixels(values)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
