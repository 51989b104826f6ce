#!/usr/bin/python3
"""Runs the player on the terrain level and judges its probe's lines, independently of the engine.

  check_terrain.py PLAYER DATA CONTENT

The expected values come from the level's own pictures (CONTENT/Terrain/*.png, read with
Pillow): the heights under the ball by the cell-triangle rule, the detail counts, and the
alphamap weights. A screenshot shows the terrain component drawing the height map: down the
middle column, above the far edge's outline (projected here from the camera's pose and the
heights) only the clear colour, below it ground. Prints one "ok ..." or "FAIL ..." line per check
and exits 1 when any failed.
"""
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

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


def main():
    player, data, content = [os.path.abspath(a) for a in sys.argv[1:4]]
    pictures = os.path.join(content, "Terrain")
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "terrain.png")
        touches = os.path.join(folder, "touches.txt")
        with open(touches, "w") as script:
            # Frame 30: the level is up and the probe's edits of frame 240 are still ahead.
            script.write("30 screenshot %s\n" % shot)
        run = subprocess.run([player, "--data", data, "--frames", "600", "--touches", touches], cwd=data,
                             env=dict(os.environ, XDG_DATA_HOME=folder), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        picture = np.asarray(Image.open(shot).convert("RGB")).astype(int) if os.path.exists(shot) else None
    log = run.stdout.decode("utf-8", "replace")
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

    check(changes == [16, 2, 8], "the edits' flags %s (details 16, a tree 2, prototypes 8)" % changes)
    check(probe.get("edited") == ["3"], "trees after the edit: %s" % probe.get("edited"))

    check(picture is not None, "a screenshot of the terrain")
    if picture is not None:
        check_outline(picture, hill)
        check("NullReferenceException" not in log, "no null reference while the terrain draws")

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
