#!/usr/bin/python3
"""Runs the player on the terrain level and judges its probe's lines, independently of the engine.

  check_terrain.py PLAYER DATA CONTENT

The expected values come from the level's own pictures (CONTENT/Terrain/*.png, read with
Pillow): the heights under the ball by the cell-triangle rule, the detail counts, and the
alphamap weights. Prints one "ok ..." or "FAIL ..." line per check and exits 1 when any failed.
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


def main():
    player, data, content = [os.path.abspath(a) for a in sys.argv[1:4]]
    pictures = os.path.join(content, "Terrain")
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([player, "--data", data, "--frames", "600"], cwd=data, env=dict(os.environ, XDG_DATA_HOME=folder),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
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
