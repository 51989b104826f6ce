#!/usr/bin/env python3
"""The player on the mirror level (Mirror/): a red cube 0.5 above a mirror plane (the built-in
plane scaled to 6 x 6), a main camera and a small side camera in the bottom left corner.

- Two screenshots, the plane scaled 0.6, 1, 0.6 and then 0.6 on every axis (the engine draws the
  first from pre-scaled vertices, the second under a scaled world matrix): on the plane, the
  cube's reflection is red where numpy projects the cube mirrored in the plane through the main
  camera, and the plane is the clear colour elsewhere.
- One reflection camera, the main camera's (none for the side camera), hidden (13), disabled.
- Its matrices from the probe's log: the reflection R = inverse(main view) x its view is the
  plane's reflection and R x R = I; its projection puts the clip plane at NDC z = -1.
- framesBetweenRenders 2: the reflection renders on frames 3, 6, 9, 12.
- Disabling the mirror destroys its texture and camera; enabled again it makes them anew.
- A new texture size replaces the texture at the next render, the old one destroyed.
- A reflection camera broken from outside makes the render throw; mended, the mirror reflects
  again (the flag that stops nested reflections was not left set).

  check_mirror.py PLAYER DATA
"""
import math
import os
import re
import sys

import numpy
from PIL import Image

from level_run import Checks, LevelRun

WIDTH, HEIGHT = 320, 480
CLIP_OFFSET = 0.07


def rotation(x, y, z, w):
    return numpy.array([
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


def main_camera():
    """The main camera's view and projection, made here from the scene's numbers."""
    world = numpy.identity(4)
    world[:3, :3] = rotation(0.25881905, 0, 0, 0.96592583)
    world[:3, 3] = [0, 2.5, -4.5]
    view = numpy.diag([1.0, 1.0, -1.0, 1.0]) @ numpy.linalg.inv(world)
    near, far, f = 0.3, 1000.0, 1.0 / math.tan(math.radians(30))
    projection = numpy.zeros((4, 4))
    projection[0, 0] = f / (WIDTH / HEIGHT)
    projection[1, 1] = f
    projection[2, 2] = (far + near) / (near - far)
    projection[2, 3] = 2 * far * near / (near - far)
    projection[3, 2] = -1
    return view, projection


def reflection_matrix(a, b, c, d):
    n = numpy.array([a, b, c])
    m = numpy.identity(4)
    m[:3, :3] -= 2 * numpy.outer(n, n)
    m[:3, 3] = -2 * d * n
    return m


def to_screen(points, view, projection):
    """World points to pixels from the top left."""
    h = numpy.c_[points, numpy.ones(len(points))] @ (projection @ view).T
    ndc = h[:, :3] / h[:, 3:4]
    return numpy.c_[(ndc[:, 0] + 1) / 2 * WIDTH, (1 - ndc[:, 1]) / 2 * HEIGHT]


def hull(points):
    """Convex hull, counter-clockwise in a y-down picture's terms of the cross product."""
    pts = sorted(map(tuple, points))
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def inside(polygon, x, y, margin):
    """True when (x, y) lies inside the convex polygon at least margin pixels from its edges;
    with a negative margin, true when it lies no nearer than -margin outside."""
    distances = []
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        ex, ey = x1 - x0, y1 - y0
        distances.append(((x - x0) * ey - (y - y0) * ex) / math.hypot(ex, ey))
    # Inside, every distance has the sign opposite to the polygon's signed area.
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]))
    sign = -1 if area > 0 else 1
    return min(d * sign for d in distances) >= margin if margin >= 0 else min(d * sign for d in distances) < margin


def cube_corners(centre, half):
    return numpy.array([[centre[0] + sx * half, centre[1] + sy * half, centre[2] + sz * half]
                        for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)])


def floats(text):
    return numpy.array([float(v) for v in text.split()]).reshape(4, 4)


def check_pixels(shot, scale, view, projection, check):
    """On the plane, red where the mirrored cube's image falls, the clear colour beside it."""
    check(os.path.exists(shot), "no screenshot with the plane scaled %s" % scale)
    if not os.path.exists(shot):
        return
    image = numpy.asarray(Image.open(shot).convert("RGB"), dtype=int)
    check(image.shape == (HEIGHT, WIDTH, 3), "the screenshot is %s" % (image.shape,))
    plane = hull(to_screen(numpy.array([[-3, 0, -3], [3, 0, -3], [3, 0, 3], [-3, 0, 3]]), view, projection))
    mirrored = reflection_matrix(0, 1, 0, -CLIP_OFFSET)
    corners = cube_corners((0, 1, 0), 0.5)
    image_of_reflection = hull(to_screen((numpy.c_[corners, numpy.ones(8)] @ mirrored.T)[:, :3], view, projection))
    real = hull(to_screen(corners, view, projection))
    red, blue, counted_red, counted_blue = 0, 0, 0, 0
    for y in range(0, HEIGHT, 3):
        for x in range(0, WIDTH, 3):
            if x < WIDTH // 4 + 4 and y > HEIGHT * 3 // 4 - 4:
                continue  # the side camera's corner
            if not inside(plane, x, y, 4) or not inside(real, x, y, -4):
                continue
            r, g, b = image[y, x]
            if inside(image_of_reflection, x, y, 5):
                counted_red += 1
                red += r > 200 and g < 40 and b < 40
            elif inside(image_of_reflection, x, y, -5):
                counted_blue += 1
                blue += r < 30 and g < 30 and 100 < b < 160
    check(counted_red > 100 and red == counted_red,
          "the reflection's pixels, the plane scaled %s: %d of %d red" % (scale, red, counted_red))
    check(counted_blue > 1000 and blue == counted_blue,
          "the plane beside it, scaled %s: %d of %d the clear colour" % (scale, blue, counted_blue))


def main():
    player, data = sys.argv[1:3]
    check = Checks()
    with LevelRun(data, "korva-mirror-") as run:
        run.shell(width=WIDTH, height=HEIGHT)
        shots = [(run.path("non-uniform.png"), "0.6, 1, 0.6"), (run.path("uniform.png"), "0.6")]
        status, log = run.play(player, "20 screenshot %s\n33 screenshot %s\n70 quit\n" % (shots[0][0], shots[1][0]),
                               frames=200)
        check(status == 0, "the player exited with %d" % status)

        view, projection = main_camera()
        logged = dict(re.findall(r"^Mirror: (main worldToCamera|main projection|reflection worldToCamera|reflection projection) (.*)$", log, re.M))
        check(len(logged) == 4, "the probe's matrices: %s" % sorted(logged))
        if len(logged) == 4:
            check(numpy.allclose(floats(logged["main worldToCamera"]), view, atol=1e-5), "the main camera's view is not numpy's")
            check(numpy.allclose(floats(logged["main projection"]), projection, atol=1e-4), "the main camera's projection is not numpy's")
            reflection = numpy.linalg.inv(floats(logged["main worldToCamera"])) @ floats(logged["reflection worldToCamera"])
            check(numpy.allclose(reflection @ reflection, numpy.identity(4), atol=1e-5), "R x R is not I: %s" % reflection)
            check(numpy.allclose(reflection, reflection_matrix(0, 1, 0, -CLIP_OFFSET), atol=1e-5),
                  "the reflection is not the plane's: %s" % reflection)
            # Points of the clip plane (the surface pushed up by the offset) at NDC z = -1.
            clip = floats(logged["reflection projection"]) @ floats(logged["reflection worldToCamera"])
            for x, z in ((0, 0), (2, 1), (-2.5, 2.5), (1, -2)):
                h = clip @ numpy.array([x, CLIP_OFFSET, z, 1.0])
                check(abs(h[2] / h[3] + 1) < 1e-3, "the clip plane's point (%g, %g) at NDC z %g" % (x, z, h[2] / h[3]))

        cameras = re.findall(r"^Mirror: reflection camera for (\w+) hidden (\d+) enabled (\w+)$", log, re.M)
        check(cameras == [("main", "13", "False")], "the reflection cameras: %s" % cameras)
        check("Mirror: texture 256x256" in log, "the reflection texture is not 256 x 256")
        renders = [int(f) for f in re.findall(r"^Mirror: rendered at (\d+)$", log, re.M)]
        check([f for f in renders if f <= 12] == [3, 6, 9, 12], "renders every third frame: %s" % renders)
        check("Mirror: disabled, reflection cameras 0, texture destroyed True" in log, "disabling the mirror left its camera or texture")
        check("Mirror: enabled again, reflection cameras 1, new texture True" in log, "enabled again it did not reflect anew")
        check("Mirror: resized to 128x128, old texture destroyed True" in log, "a new texture size did not replace the texture")
        broken = log[log.find("Mirror: reflection camera broken"):log.find("Mirror: reflection camera mended")]
        check("NullReferenceException" in broken or "MissingComponentException" in broken,
              "the broken reflection camera threw nothing")
        check([f for f in renders if f > 55][:4] == [56, 57, 58, 59], "after the throwing renders: %s" % renders)

        for shot, scale in shots:
            check_pixels(shot, scale, view, projection, check)
        check.show_log(log, 6000)
    return check.report("mirror run: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
