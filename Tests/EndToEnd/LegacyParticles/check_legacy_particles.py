#!/usr/bin/env python3
"""check_legacy_particles.py PLAYER DATA TOUCHES WORK: runs the player on the legacy fire level
twice and checks what LegacyProbe prints and the last frame the player wrote.

An ellipsoid emitter at (0, 0, 8) drops 10 particles a second (size 0.3, life 3 s) with a force
of 3 downwards onto a physics box whose top is at y -2; its world collider bounces them and both
objects are told. The animator's colours are recomputed from the printed energies with Python's
integer arithmetic; the screenshot is read through a pinhole projection of the printed positions
(the camera at the origin looking along +z, 60 degrees of vertical field of view)."""
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image

FLOOR_TOP = -2.0
# The scene's colour keys, birth to death.
KEYS = [(255, 0, 0, 255), (255, 0, 0, 255), (255, 120, 0, 255), (255, 120, 0, 255), (255, 120, 0, 255)]


def fail(message):
    print("check_legacy_particles: " + message)
    sys.exit(1)


def run(player, data, touches, screenshot):
    completed = subprocess.run([player, "--data", data, "--frames", "200", "--touches", touches, "--screenshot", screenshot],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = completed.stdout.decode("utf-8", "replace")
    if completed.returncode != 0:
        print(output)
        fail("the player exited with %d" % completed.returncode)
    lines = [line[len("Legacy: "):] for line in output.splitlines() if line.startswith("Legacy: ")]
    if not lines or lines[-1] != "quit":
        print(output)
        fail("the probe did not reach its quit frame")
    return lines


def expected_colour(energy):
    """The animator's blend: keys taken from death to birth, a fraction of 255 steps, rounded down."""
    f32 = np.float32
    t = min(f32(f32(f32(energy) * f32(4)) / f32(3)), f32(3.99999))
    k = int(t)
    frac = int(f32(f32(t - f32(k)) * f32(255) + f32(0.5)))
    keys = KEYS[::-1]
    a, b = keys[k], keys[k + 1]
    return [a[c] + ((b[c] - a[c]) * frac) // 256 for c in range(3)]


def main():
    player, data, touches, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    shots = [os.path.join(work, "first.png"), os.path.join(work, "second.png")]
    first = run(player, data, touches, shots[0])
    second = run(player, data, touches, shots[1])
    if first != second:
        for a, b in zip(first, second):
            if a != b:
                fail("the two runs differ: '%s' against '%s'" % (a, b))
        fail("the two runs print different numbers of lines")

    frames = [dict(zip(line.split()[2::2], line.split()[3::2])) for line in first if line.startswith("frame ")]
    for number, f in enumerate(frames, 1):
        if f["fireMessages"] != f["floorMessages"]:
            fail("frame %d: the fire got %s messages, the floor %s" % (number, f["fireMessages"], f["floorMessages"]))
    told = [int(f["fireMessages"]) for f in frames]
    if any(told[:15]) or told[-1] < 10:
        fail("messages too early or too few: %s" % told)
    if [line for line in first if line.startswith("others ")] != ["others Floor Fire"]:
        fail("the messages named %s" % [line for line in first if line.startswith("others ")])

    particles = []
    for line in first:
        words = line.split()
        if words[0] == "particle":
            particles.append((float(words[1]), float(words[2]), float(words[3]), float(words[5]), float(words[7]),
                              [float(w) for w in words[9:12]]))
    # 10 a second for 2 s, none old enough to die.
    if not 18 <= len(particles) <= 22:
        fail("%d particles after 2 s at 10 a second" % len(particles))
    positions = np.array([p[:3] for p in particles])
    if positions[:, 1].min() < FLOOR_TOP - 1e-3:
        fail("a particle went through the floor: lowest %.4f" % positions[:, 1].min())
    # Thrown down and pushed down: only a bounce makes a particle rise.
    if sum(p[3] > 0 for p in particles) < 3:
        fail("too few particles bounced: %s" % [p[3] for p in particles])
    if np.abs(positions[:, 0]).max() > 3 or np.abs(positions[:, 2] - 8).max() > 3:
        fail("particles strayed: %s" % positions.tolist())
    for p in particles:
        colour = [int(round(c * 255)) for c in p[5]]
        if colour != expected_colour(p[4]):
            fail("energy %r shows %s, Python says %s" % (p[4], colour, expected_colour(p[4])))

    with Image.open(shots[0]) as image:
        rgb = np.asarray(image.convert("RGB"), dtype=np.int32)
    with Image.open(shots[1]) as image:
        if not np.array_equal(rgb, np.asarray(image.convert("RGB"), dtype=np.int32)):
            fail("the two runs' last frames differ")
    height, width = rgb.shape[:2]
    tangent = math.tan(math.radians(30.0))
    aspect = width / height

    def pixel(point):
        x = (0.5 + 0.5 * point[0] / (point[2] * tangent * aspect)) * width
        y = (0.5 - 0.5 * point[1] / (point[2] * tangent)) * height
        return int(x), int(y)

    seen = []
    for point in positions:
        x, y = pixel(point)
        if 0 <= x < width and 0 <= y < height:
            seen.append(rgb[y, x])
    seen = np.array(seen).reshape(-1, 3)
    if len(seen) < len(positions) * 0.9:
        fail("particles outside the frame")
    lit = seen.max(axis=1) > 40
    if lit.mean() < 0.9 or (seen[:, 0] > seen[:, 2] + 40).mean() < 0.9:
        fail("the fire is not lit red and orange where its particles are: %s" % seen[:5].tolist())
    for x, y in [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1), pixel((0.0, 2.0, 8.0))]:
        if rgb[y, x].max() > 8:
            fail("pixel (%d, %d) is lit: %s" % (x, y, rgb[y, x].tolist()))
    print("check_legacy_particles: %d frames, %d messages, %d particles, %dx%d frame checked" %
          (len(frames), told[-1], len(particles), width, height))


if __name__ == "__main__":
    main()
