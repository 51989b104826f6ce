#!/usr/bin/env python3
"""check_effects_collision.py PLAYER DATA TOUCHES WORK: runs the player on the collision level
twice and checks what CollisionProbe prints and the last frame the player wrote.

Sparks fall onto two physics boxes side by side whose tops are at y -1.9 and tell each,
and are told, by OnParticleCollision (one pair per box and frame); a fountain bounces on a plane at y -2.2; a line set by script runs at
y 2.5 and a trail is drawn along y 1. Above the line a legacy fire (an ellipsoid emitter at
(0, 4.25, 8) dropping 10 particles a second, size 0.3, life 3 s, pushed down by 3) bounces on a
third physics box whose top is at y 3.05 through its world collider, and both objects are told. The expected values come from
the level's layout, the fire's colours from its printed energies by Python's integer arithmetic;
the screenshot is read through a pinhole projection of the printed positions (the camera at the
origin looking along +z, 60 degrees of vertical field of view)."""
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image

FLOOR_TOP = -1.9
PLANE = -2.2
FIRE = (0.0, 4.25, 8.0)
FIRE_FLOOR_TOP = 3.05
# The fire's colour keys, birth to death.
FIRE_KEYS = [(255, 0, 0, 255), (255, 0, 0, 255), (255, 120, 0, 255), (255, 120, 0, 255), (255, 120, 0, 255)]


def fail(message):
    print("check_effects_collision: " + message)
    sys.exit(1)


def run(player, data, touches, screenshot):
    completed = subprocess.run([player, "--data", data, "--frames", "200", "--touches", touches, "--screenshot", screenshot],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = completed.stdout.decode("utf-8", "replace")
    if completed.returncode != 0:
        print(output)
        fail("the player exited with %d" % completed.returncode)
    lines = [line[len("Collision: "):] for line in output.splitlines() if line.startswith("Collision: ")]
    if not lines or lines[-1] != "quit":
        print(output)
        fail("the probe did not reach its quit frame")
    return lines, output


def expected_fire_colour(energy):
    """The animator's blend: keys taken from death to birth, a fraction of 255 steps, rounded down."""
    f32 = np.float32
    t = min(f32(f32(f32(energy) * f32(4)) / f32(3)), f32(3.99999))
    k = int(t)
    frac = int(f32(f32(t - f32(k)) * f32(255) + f32(0.5)))
    keys = FIRE_KEYS[::-1]
    a, b = keys[k], keys[k + 1]
    return [a[c] + ((b[c] - a[c]) * frac) // 256 for c in range(3)]


def check_fire(lines, frames):
    """The legacy fire's messages and particles; returns the particles' positions."""
    for number, f in enumerate(frames, 1):
        if f["fireMessages"] != f["fireFloorMessages"]:
            fail("frame %d: the fire got %s messages, its box %s" % (number, f["fireMessages"], f["fireFloorMessages"]))
    told = [int(f["fireMessages"]) for f in frames]
    if any(told[:15]) or told[-1] < 10:
        fail("fire messages too early or too few: %s" % told)
    if [line for line in lines if line.startswith("fireOthers ")] != ["fireOthers FireFloor Fire"]:
        fail("the fire's messages named %s" % [line for line in lines if line.startswith("fireOthers ")])
    particles = []
    for line in lines:
        words = line.split()
        if words[0] == "fire":
            particles.append((float(words[1]), float(words[2]), float(words[3]), float(words[5]), float(words[7]),
                              [float(w) for w in words[9:12]]))
    # 10 a second for 2.5 s (and the level load's step), none old enough to die.
    if not 23 <= len(particles) <= 27 or int(frames[-1]["fire"]) != len(particles):
        fail("%d fire particles after 2.5 s at 10 a second (count %s)" % (len(particles), frames[-1]["fire"]))
    positions = np.array([p[:3] for p in particles])
    if positions[:, 1].min() < FIRE_FLOOR_TOP - 1e-3:
        fail("a fire particle went through its box: lowest %.4f" % positions[:, 1].min())
    # Thrown down and pushed down: only a bounce makes a particle rise.
    if sum(p[3] > 0 for p in particles) < 3:
        fail("too few fire particles bounced: %s" % [p[3] for p in particles])
    if np.abs(positions[:, 0] - FIRE[0]).max() > 1.5 or np.abs(positions[:, 2] - FIRE[2]).max() > 1.5:
        fail("fire particles strayed: %s" % positions.tolist())
    for p in particles:
        colour = [int(round(c * 255)) for c in p[5]]
        if colour != expected_fire_colour(p[4]):
            fail("fire energy %r shows %s, Python says %s" % (p[4], colour, expected_fire_colour(p[4])))
    return positions


def main():
    player, data, touches, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    shots = [os.path.join(work, "first.png"), os.path.join(work, "second.png")]
    first, output = run(player, data, touches, shots[0])
    second, _ = run(player, data, touches, shots[1])
    if first != second:
        for a, b in zip(first, second):
            if a != b:
                fail("the two runs differ: '%s' against '%s'" % (a, b))
        fail("the two runs print different numbers of lines")

    # The line's script calls: a negative count and an index past the end are logged.
    for text in ("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!",
                 "LineRenderer.SetPosition index out of bounds!"):
        if output.count(text) != 1:
            fail("'%s' logged %d times" % (text, output.count(text)))

    frames = []
    for line in first:
        words = line.split()
        if words[0] == "frame":
            values = dict(zip(words[2::2], words[3::2]))
            frames.append(values)
    fire = check_fire(first, frames)
    total_events = 0
    pairs = 0
    for number, f in enumerate(frames, 1):
        events, floor_events, floor_b_events = int(f["events"]), int(f["floorEvents"]), int(f["floorBEvents"])
        if floor_events + floor_b_events != events:
            fail("frame %d: %d events, %d and %d of them the two boxes'" % (number, events, floor_events, floor_b_events))
        # One message pair per receiver: the sparks told once per box hit, each box once.
        told = (floor_events > 0) + (floor_b_events > 0)
        if (int(f["sparksMessages"]) != told or int(f["floorMessages"]) != (floor_events > 0) or
                int(f["floorBMessages"]) != (floor_b_events > 0)):
            fail("frame %d: %d + %d events gave %s, %s and %s messages" % (number, floor_events, floor_b_events,
                 f["sparksMessages"], f["floorMessages"], f["floorBMessages"]))
        pairs += told == 2
        if floor_events:
            if abs(float(f["lowest"]) - FLOOR_TOP) > 1e-3 or abs(float(f["highest"]) - FLOOR_TOP) > 1e-3:
                fail("frame %d: contacts at %s to %s, not on the box top" % (number, f["lowest"], f["highest"]))
            if float(f["normalY"]) < 0.9999 or f["collider"] != "Floor":
                fail("frame %d: normal y %s, collider %s" % (number, f["normalY"], f["collider"]))
        total_events += events
    # The first sparks need about 0.5 s to fall 1.9 at 3 a second: no events before frame 10.
    if any(int(f["events"]) for f in frames[:10]) or total_events < 20 or pairs < 3:
        fail("events in the first frames, too few (%d) or too few frames with both boxes hit (%d)" % (total_events, pairs))
    others = [line for line in first if line.startswith("others ")]
    if others != ["others Sparks Sparks"]:
        fail("the messages named %s" % others)

    def positions(name):
        rows = [line.split() for line in first if line.startswith("position " + name + " ")]
        return np.array([[float(w[2]), float(w[3]), float(w[4])] for w in rows]).reshape(-1, 3)

    sparks, fountain, debris = positions("sparks"), positions("fountain"), positions("debris")
    # The debris, local to (0, -1, 8): 5 a second, drawn as cubes.
    debris += np.array([0.0, -1.0, 8.0])
    if not 10 <= len(debris) <= 14:
        fail("%d debris particles after 2.5 s at 5 a second" % len(debris))
    over = (np.abs(sparks[:, 0] + 2) < 1.5) & (np.abs(sparks[:, 2] - 8) < 1.5)
    if len(sparks) < 20 or over.mean() < 0.99 or sparks[over, 1].min() < FLOOR_TOP - 0.02:
        fail("sparks went through the box: lowest %.4f" % sparks[:, 1].min())
    if len(fountain) < 20 or fountain[:, 1].min() < PLANE - 0.02:
        fail("the fountain went through its plane: lowest %.4f" % fountain[:, 1].min())
    if fountain[:, 1].max() > -2 + 4 * 4 / (2 * 9.81) + 0.1:
        fail("the fountain rose to %.4f" % fountain[:, 1].max())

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

    def sample(points):
        found = []
        for point in points:
            x, y = pixel(point)
            if 0 <= x < width and 0 <= y < height:
                found.append(rgb[y, x])
        return np.array(found).reshape(-1, 3)

    lit = lambda c: c.max(axis=1) > 40
    spark_colours, fountain_colours = sample(sparks), sample(fountain)
    if lit(spark_colours).mean() < 0.95 or (spark_colours[:, 0] > spark_colours[:, 2]).mean() < 0.9:
        fail("the sparks are not lit red: %s" % spark_colours[:5].tolist())
    if lit(fountain_colours).mean() < 0.95 or (fountain_colours[:, 2] > fountain_colours[:, 0]).mean() < 0.9:
        fail("the fountain is not lit blue: %s" % fountain_colours[:5].tolist())
    debris_colours = sample(debris)
    if lit(debris_colours).mean() < 0.95 or (debris_colours[:, 2] >= debris_colours[:, :2].min(axis=1)).mean() > 0.1:
        fail("the debris cubes are not lit yellow: %s" % debris_colours[:5].tolist())
    line = sample([(x, 2.5, 8.0) for x in np.linspace(-2.8, 2.8, 15)])
    if not lit(line).all() or (line[:, 1] <= line[:, [0, 2]].max(axis=1)).any():
        fail("the line is not drawn green along y 2.5: %s" % line.tolist())
    above, below = sample([(0.0, 2.5 + 0.3, 8.0)]), sample([(0.0, 2.5 - 0.3, 8.0)])
    if lit(above).any() or lit(below).any():
        fail("the line is wider than 0.2")
    trail = sample([(x, 1.0, 8.0) for x in np.linspace(-1.8, 1.8, 13)])
    if not lit(trail).all():
        fail("the trail is not drawn along y 1: %s" % trail.tolist())
    fire_colours = sample(fire)
    if len(fire_colours) < len(fire) * 0.9:
        fail("fire particles outside the frame")
    if lit(fire_colours).mean() < 0.9 or (fire_colours[:, 0] > fire_colours[:, 2] + 40).mean() < 0.9:
        fail("the fire is not lit red and orange where its particles are: %s" % fire_colours[:5].tolist())
    dark = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1), pixel((-2.0, -2.7, 8.0)),
            pixel((0.0, 1.6, 8.0)), pixel((-2.6, 1.0, 8.0)), pixel((2.6, 4.0, 8.0))]
    for x, y in dark:
        if rgb[y, x].max() > 8:
            fail("pixel (%d, %d) is lit: %s" % (x, y, rgb[y, x].tolist()))
    print("check_effects_collision: %d frames, %d events, %d sparks, %d fountain, %d fire particles, %dx%d frame checked" %
          (len(frames), total_events, len(sparks), len(fountain), len(fire), width, height))


if __name__ == "__main__":
    main()
