#!/usr/bin/python3
"""Runs the player on the terrain level and judges its probe's lines, independently of the engine.

  check_terrain.py PLAYER DATA CONTENT [--update-golden]

The expected values come from the level's own pictures (CONTENT/Terrain/*.png, read with
Pillow): the heights under the ball by the cell-triangle rule, the detail counts, and the
alphamap weights. A screenshot shows the terrain component drawing the height map: down the
middle column, above the far edge's outline (projected here from the camera's pose and the
heights) only the clear colour, below it ground.

Then the probe loads the landscape level (Terrain/landscape.py describes it: 513 x 513 heights,
three splats, a meadow of grass, 200 trees, wind, a shadow-casting sun), whose camera holds at
three stops. A screenshot at each stop matches its golden image, and, with the hit points of the
screen's rays on the height map computed here: the ground nearer than the base-map distance shows
the splat texel the alphamap and the tiling put there (chromaticity, which the white lights keep),
the ground well beyond it the base map's colour (the checker splat's base-map texel alone), and
the ground in the first tree's shadow is as much darker as the shadow strength makes it.

Prints one "ok ..." or "FAIL ..." line per check and exits 1 when any failed.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402

failures = 0


def check(condition, text):
    global failures
    print(("ok " if condition else "FAIL ") + text)
    if not condition:
        failures += 1


def stored_height(picture, u, v, height):
    """The height at normalised (u, v): 16-bit samples stored as floor(h × 32766 + 0.5), then the
    triangle of the cell that holds the point (the split runs from the low corner to the high)."""
    h = np.floor(picture.astype(np.float64) / 65535.0 * 32766.0 + 0.5) / 32766.0
    n = h.shape[0] - 1
    x, z = u * n, v * n
    ix, iz = min(int(x), n - 1), min(int(z), n - 1)
    fx, fz = x - ix, z - iz
    h00, h10, h01, h11 = h[iz, ix], h[iz, ix + 1], h[iz + 1, ix], h[iz + 1, ix + 1]
    if fx > fz:
        value = h00 + (h10 - h00) * fx + (h11 - h10) * fz
    else:
        value = h00 + (h01 - h00) * fz + (h11 - h01) * fx
    return value * height


def check_outline(picture, hill):
    """The camera at (32, 20, -20) looks along +z with a 60 degree vertical view. Down the middle
    column (x = 32) rows above the ground's outline (and its grass) show the clear colour; every
    pixel of the rows below it shows ground."""
    rows, columns, _ = picture.shape
    tangent = math.tan(math.radians(30.0))
    def outline(lift):
        top = -1.0
        for z in np.linspace(0.0, 64.0, 257):
            h = stored_height(hill, 0.5, z / 64.0, 10.0) + lift
            top = max(top, (h - 20.0) / (z + 20.0) / tangent)  # normalised screen height
        return int(round((1.0 - top) / 2.0 * rows))  # rows from the top
    # Grass stands at most 2.5 m above the ground.
    horizon, grass = outline(0.0), outline(2.5)
    column = picture[:, columns // 2]
    background = column[0]
    sky = column[: grass - 2]
    # The height map fills the view's width below the outline, where scattered grass alone could not.
    ground = picture[horizon + 8:].reshape(-1, 3)
    check(bool(np.all(np.abs(sky - background).max(axis=1) <= 2)), "above the terrain's outline (row %d) only the clear colour" % horizon)
    differs = np.abs(ground - background).max(axis=1) > 8
    check(bool(np.all(differs)), "below the outline the ground is drawn (%d of %d pixels)" % (int(differs.sum()), len(differs)))


# The landscape's camera (LandscapeProbe.cs): its stops, its pitch, and the touch-script frames in
# the middle of each 16-frame hold; the level's terrain settings (Landscape.scene).
STOPS = [(150.0, 18.0, 10.0), (230.0, 18.0, 10.0), (330.0, 18.0, 10.0)]
SHOT_FRAMES = [245, 281, 317]
PITCH = 20.0
BASE_MAP_DISTANCE = 50.0
BASE_MAP_RESOLUTION = 32
TILE = 16.0
AMBIENT = 0.2
SUN = np.array([0.64278761, 0.76604444, 0.0])  # towards the light, from its rotation (50, -90, 0)
SUN_INTENSITY = 0.5
SHADOW_STRENGTH = 0.8
# The farthest a drawn patch reaches beyond its nearest point: far checks keep this clear of the
# base-map distance.
PATCH_REACH = 200.0


def camera_rays(stop, width, height, step):
    """Sample pixels (every step-th, centred) and their world rays for the camera at stop."""
    pitch = math.radians(PITCH)
    forward = np.array([0.0, -math.sin(pitch), math.cos(pitch)])
    up = np.array([0.0, math.cos(pitch), math.sin(pitch)])
    right = np.array([1.0, 0.0, 0.0])
    tangent = math.tan(math.radians(30.0))
    py, px = np.mgrid[step // 2:height:step, step // 2:width:step]
    x = ((px + 0.5) / width * 2 - 1) * tangent * width / height
    y = (1 - (py + 0.5) / height * 2) * tangent
    rays = forward[None, None] + x[..., None] * right + y[..., None] * up
    rays /= np.linalg.norm(rays, axis=2, keepdims=True)
    return px.ravel(), py.ravel(), rays.reshape(-1, 3)


def hit_ground(origin, rays, heights):
    """Distance along each ray to the height map (inf where it stays above it within 800 m)."""
    from landscape import ground
    o = np.asarray(origin)
    low = np.zeros(len(rays))
    high = np.full(len(rays), np.inf)
    for t in np.arange(0.5, 800.0, 0.5):
        open_rays = np.isinf(high)
        if not open_rays.any():
            break
        p = o + rays[open_rays] * t
        below = p[:, 1] < ground(heights, p[:, 0], p[:, 2])
        index = np.nonzero(open_rays)[0]
        high[index[below]] = t
        low[index[~below]] = t
    found = np.isfinite(high)
    lo, hi = low[found], high[found]
    for _ in range(20):
        mid = (lo + hi) / 2
        p = o + rays[found] * mid[:, None]
        below = p[:, 1] < ground(heights, p[:, 0], p[:, 2])
        hi = np.where(below, mid, hi)
        lo = np.where(below, lo, mid)
    result = np.full(len(rays), np.inf)
    result[found] = (lo + hi) / 2
    return result


def project(stop, points, width, height):
    """Screen pixels (x right, y down) of world points for the camera at stop."""
    pitch = math.radians(PITCH)
    forward = np.array([0.0, -math.sin(pitch), math.cos(pitch)])
    up = np.array([0.0, math.cos(pitch), math.sin(pitch)])
    tangent = math.tan(math.radians(30.0))
    d = np.asarray(points, np.float64) - np.asarray(stop)
    z = d @ forward
    x = d[..., 0] / z / (tangent * width / height)
    y = (d @ up) / z / tangent
    return (x + 1) / 2 * width, (1 - y) / 2 * height, z


def blocked(origin, rays, reach, boxes):
    """Whether each ray meets one of the boxes (min, max) before it reaches the ground."""
    o = np.asarray(origin, np.float64)
    inverse = 1.0 / np.where(np.abs(rays) < 1e-12, 1e-12, rays)
    hit = np.zeros(len(rays), bool)
    for low, high in boxes:
        t0 = (np.asarray(low) - o) * inverse
        t1 = (np.asarray(high) - o) * inverse
        enter = np.minimum(t0, t1).max(axis=1)
        leave = np.maximum(t0, t1).min(axis=1)
        hit |= (enter <= leave) & (leave > 0) & (enter < reach)
    return hit


def chroma(rgb):
    rgb = np.asarray(rgb, np.float64)
    return rgb / np.maximum(rgb.sum(axis=-1, keepdims=True), 1e-6)


def base_map_texel(texels):
    """The texel of a 2 x 2 splat texture that the base map takes: it steps through the tiled
    texture from half a step, a step being (terrain size / tile) x texture size / resolution."""
    step = (512.0 / TILE) * 2 / BASE_MAP_RESOLUTION
    picked = {(int(((i + 0.5) * step) % 2), int(((j + 0.5) * step) % 2)) for i in range(BASE_MAP_RESOLUTION) for j in range(BASE_MAP_RESOLUTION)}
    return [texels[row][column] for column, row in picked]


def check_landscape(shots, content, update):
    from landscape import CELL, MEADOW, SPLAT_TEXELS, TREE_SCALE, stored
    pictures = os.path.join(content, "Terrain")
    heights = stored(np.asarray(Image.open(os.path.join(pictures, "landscape.png"))).astype(np.float64) / 65535.0)
    with open(os.path.join(pictures, "Landscape.asset")) as stream:
        trees = [(t["position"][0] * 512.0, t["position"][1] * 30.0, t["position"][2] * 512.0)
                 for t in json.load(stream)["fields"]["m_DetailDatabase"]["m_TreeInstances"]]
    base = [base_map_texel(texels) for texels in SPLAT_TEXELS]
    check(len(base[2]) == 1 and base[2][0] != (150, 150, 150), "the checker splat's base map takes one texel: %s" % base[2])
    near_total = {0: 0, 1: 0, 2: 0}
    far_total = {0: 0, 1: 0, 2: 0}
    checker_near = {}
    for index, (stop, shot) in enumerate(zip(STOPS, shots)):
        name = "terrain-landscape-%d.png" % index
        if shot is None:
            check(False, "a screenshot at stop %d" % index)
            continue
        fault = golden.compare(shot, name, share=0.01, update=update)
        check(fault is None, "stop %d matches %s%s" % (index, name, "" if fault is None else ": " + fault))
        picture = np.asarray(Image.open(shot).convert("RGB")).astype(np.float64)
        height, width, _ = picture.shape
        # Each tree (a 3 m wide cube scaled to 12 m, its billboard as large) and the meadow's grass
        # hide what lies behind them.
        half = TREE_SCALE[0] / 2 + 0.5
        boxes = [((x - half, y - 1, z - half), (x + half, y + TREE_SCALE[1] / 2 + 1, z + half)) for x, y, z in trees]
        boxes.append(((MEADOW[0] - 2, 0, MEADOW[2] - 2), (MEADOW[1] + 2, 12, MEADOW[3] + 2)))
        px, py, rays = camera_rays(stop, width, height, 4)
        t = hit_ground(stop, rays, heights)
        keep = np.isfinite(t)
        # The far hills' outline follows the drawn patches' heights, not the full map's: rows within
        # 12 pixels of a column's topmost ground stay unjudged.
        top = np.full(width, height)
        np.minimum.at(top, px[keep], py[keep])
        keep &= py >= top[px] + 12
        keep[keep] = ~blocked(stop, rays[keep], t[keep], boxes)
        px, py, rays, t = px[keep], py[keep], rays[keep], t[keep]
        hits = np.asarray(stop) + rays * t[:, None]
        colour = chroma(picture[py, px])
        cx, cz = hits[:, 0] / CELL, hits[:, 2] / CELL
        splat = ((np.floor(cx) + np.floor(cz)) % 3).astype(int)
        edge = np.minimum(np.abs(cx - np.round(cx)), np.abs(cz - np.round(cz))) * CELL
        # Near: the splat texel under the point (point-filtered, 8 m texels), clear of texel edges.
        u, v = hits[:, 0] / TILE * 2, hits[:, 2] / TILE * 2
        texel_edge = np.minimum(np.abs(u - np.round(u)), np.abs(v - np.round(v))) * TILE / 2
        near = (t < BASE_MAP_DISTANCE - 2) & (edge > 3) & (texel_edge > 0.4)
        want = np.array([SPLAT_TEXELS[k][int(b) % 2][int(a) % 2] for k, a, b in zip(splat, u, v)], np.float64).reshape(-1, 3)
        close = np.abs(colour - chroma(want)).max(axis=1) < 0.05
        for k in range(3):
            n = near & (splat == k)
            near_total[k] += int(n.sum())
            if n.sum():
                check(close[n].mean() > 0.97, "stop %d: %d of %d near ground samples of splat %d show its texel" %
                      (index, int(close[n].sum()), int(n.sum()), k))
        n2 = near & (splat == 2)
        if n2.sum():
            white = np.all(want[n2] == 150, axis=1)
            checker_near[index] = (int(white.sum()), int((~white).sum()))
        # Far: the base map's colour (its texels are 16 m: clear of the cells' edges by 20 m).
        far = (t > BASE_MAP_DISTANCE + PATCH_REACH) & (edge > 20)
        for k in range(3):
            f = far & (splat == k)
            far_total[k] += int(f.sum())
            if f.sum():
                matches = np.abs(colour[f] - chroma(base[k][0])).max(axis=1) < 0.05
                check(matches.mean() > 0.9, "stop %d: %d of %d far ground samples of splat %d show the base map's colour %s" %
                      (index, int(matches.sum()), int(f.sum()), k, base[k][0]))
        if index == 0:
            check_shadow(stop, picture, heights)
    check(all(near_total[k] >= 100 for k in range(3)), "near ground samples per splat: %s" % near_total)
    check(far_total[2] >= 30, "far ground samples of the checker splat: %d" % far_total[2])
    check(any(a > 20 and b > 20 for a, b in checker_near.values()), "both checker texels near: %s" % checker_near)


def check_shadow(stop, picture, heights):
    """The first tree (3 x 12 m, half below its foot) throws its shadow towards -x: the ground at
    (148, 30) lies in it, (148, 22) beside it in the sun."""
    from landscape import ground
    height, width, _ = picture.shape

    def patch(x, z):
        y = float(ground(heights, np.array([x]), np.array([z]))[0])
        sx, sy, _ = project(stop, np.array([[x, y, z]]), width, height)
        sx, sy = int(sx[0]), int(sy[0])
        return picture[sy - 2:sy + 3, sx - 2:sx + 3].reshape(-1, 3).mean(axis=0)

    def normal(x, z):
        e = 0.5
        dx = float(ground(heights, np.array([x + e]), np.array([z]))[0] - ground(heights, np.array([x - e]), np.array([z]))[0]) / (2 * e)
        dz = float(ground(heights, np.array([x]), np.array([z + e]))[0] - ground(heights, np.array([x]), np.array([z - e]))[0]) / (2 * e)
        n = np.array([-dx, 1.0, -dz])
        return n / np.linalg.norm(n)

    shade, sun = patch(148.0, 30.0), patch(148.0, 22.0)
    direct = [2 * SUN_INTENSITY * max(0.0, float(normal(x, z) @ SUN)) for x, z in ((148.0, 30.0), (148.0, 22.0))]
    want = (AMBIENT + (1 - SHADOW_STRENGTH) * direct[0]) / (AMBIENT + direct[1])
    got = shade.sum() / max(sun.sum(), 1e-6)
    check(abs(got - want) < 0.1, "the tree's shadow darkens the ground to %.2f of the sunlit ground beside it (%.2f expected)" % (got, want))
    check(np.abs(chroma(shade) - chroma(sun)).max() < 0.05, "the shadowed ground keeps its colour: %s, %s" % (shade, sun))


def main():
    update = "--update-golden" in sys.argv
    player, data, content = [os.path.abspath(a) for a in sys.argv[1:4]]
    sys.path.insert(0, os.path.join(content, "Terrain"))
    pictures = os.path.join(content, "Terrain")
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "terrain.png")
        touches = os.path.join(folder, "touches.txt")
        with open(touches, "w") as script:
            # Frame 30: the level is up and the probe's edits of frame 240 are still ahead.
            script.write("30 screenshot %s\n" % shot)
            for index, frame in enumerate(SHOT_FRAMES):
                script.write("%d screenshot %s\n" % (frame, os.path.join(folder, "landscape-%d.png" % index)))
        run = subprocess.run([player, "--data", data, "--frames", "600", "--touches", touches], cwd=data,
                             env=dict(os.environ, XDG_DATA_HOME=folder), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        picture = np.asarray(Image.open(shot).convert("RGB")).astype(int) if os.path.exists(shot) else None
        # The display shows no alpha: a screenshot is opaque, though the hill's default background
        # and the far ground's base map leave next to none in the colour buffer.
        shots = [shot] + [os.path.join(folder, "landscape-%d.png" % i) for i in range(len(SHOT_FRAMES))]
        clear = [int(np.count_nonzero(np.asarray(Image.open(p).convert("RGBA"))[..., 3] != 255)) for p in shots if os.path.exists(p)]
        check(len(clear) == len(shots) and not any(clear), "the screenshots are opaque (pixels not: %s)" % clear)
        log = run.stdout.decode("utf-8", "replace")
        if run.returncode == 0:
            landscape_shots = [os.path.join(folder, "landscape-%d.png" % i) for i in range(len(SHOT_FRAMES))]
            check_landscape([p if os.path.exists(p) else None for p in landscape_shots], content, update)
    lines = [line.split("TerrainProbe: ", 1)[1].split() for line in log.splitlines() if "TerrainProbe: " in line]
    probe = {}
    changes = []
    for words in lines:
        if words[0] == "changed":
            changes.append(int(words[1]))
        else:
            probe[words[0]] = words[1:]
    check(run.returncode == 0, "player exit status %d" % run.returncode)
    if run.returncode != 0 or not lines:
        print(log[-4000:])

    check(probe.get("loaded") == ["33", "4", "1", "32", "1", "2", "1", "64", "10", "64"], "loaded: %s" % probe.get("loaded"))
    grass = np.asarray(Image.open(os.path.join(pictures, "grass.png")))
    expected = [str(int(grass[0, 0])), str(int(grass[5, 7])), str(int(grass[31, 30]))]
    check(probe.get("grass") == expected, "grass counts %s (the picture's %s)" % (probe.get("grass"), expected))

    hill = np.asarray(Image.open(os.path.join(pictures, "hill.png")))
    ball = [float(w) for w in probe.get("ball", [])]
    if len(ball) == 4:
        x, y, z, h = ball
        reference = stored_height(hill, x / 64.0, z / 64.0, 10.0)
        check(abs(h - reference) < 1e-4, "GetInterpolatedHeight %.5f under the ball, the picture's %.5f" % (h, reference))
        check(abs((y - 0.5) - h) < 0.02, "the ball rests on the ground: bottom %.4f, height %.4f" % (y - 0.5, h))
        # The plateau of the picture: samples within 3 of (10, 19), two units apart.
        check(math.hypot(x / 2.0 - 10.0, z / 2.0 - 19.0) <= 3.0, "the ball rests on the plateau: %.3f %.3f" % (x, z))
    else:
        check(False, "ball line: %s" % probe.get("ball"))

    poses = [line.split("LandscapeProbe: frame ", 1)[1].split() for line in log.splitlines() if "LandscapeProbe: frame " in line]
    held = [tuple(float(w) for w in words[2:5]) for words in poses]
    check(len(poses) >= 88 and all(stop in held for stop in STOPS), "the landscape's camera went through its stops (%d frames)" % len(poses))
    check(changes == [16, 2, 8], "the edits' flags %s (details 16, a tree 2, prototypes 8)" % changes)
    check(probe.get("edited") == ["3"], "trees after the edit: %s" % probe.get("edited"))

    check(picture is not None, "a screenshot of the terrain")
    if picture is not None:
        check_outline(picture, hill)
        check("NullReferenceException" not in log, "no null reference while the terrain draws")
    check("Unable to find shaders used for the terrain engine" not in log, "the terrain renderers find their shaders")

    alpha = np.asarray(Image.open(os.path.join(pictures, "alpha0.png")).convert("RGBA"))
    words = probe.get("alphamap", [])
    check(words[:2] == ["32", "0"], "alphamap texture pixels equal the weights read: %s" % words[:2])
    if len(words) == 7:
        got = [float(w) for w in words[2:]]
        # The picture's top row is the texture's last.
        row = 31 - 7
        want = [alpha[row, 5, c] / 255.0 for c in range(4)] + [alpha[0, 31, 3] / 255.0]
        check(all(abs(a - b) < 1e-6 for a, b in zip(got, want)), "weights at (5, 7) and (31, 31): %s, the picture's %s" % (got, want))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
