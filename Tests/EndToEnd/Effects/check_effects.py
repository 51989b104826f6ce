#!/usr/bin/env python3
"""check_effects.py PLAYER DATA TOUCHES WORK: runs the player on the effects level twice with
the touch script and checks what EffectsProbe prints and the last frame the player wrote.

The expected values come from the level's settings: rates times lifetimes for the counts, the
shapes' radii plus speed times age for where particles can be, and a pinhole projection of
the printed positions (the camera at the origin looking along +z, 60 degrees of vertical field
of view) for where the screenshot must be lit and in which colour."""
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image

FRAME = 1.0 / 30.0


def fail(message):
    print("check_effects: " + message)
    sys.exit(1)


def run(player, data, touches, screenshot):
    completed = subprocess.run([player, "--data", data, "--frames", "200", "--touches", touches, "--screenshot", screenshot],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = completed.stdout.decode("utf-8", "replace")
    if completed.returncode != 0:
        print(output)
        fail("the player exited with %d" % completed.returncode)
    lines = [line[len("Effects: "):] for line in output.splitlines() if line.startswith("Effects: ")]
    if not lines or lines[-1] != "quit":
        print(output)
        fail("the probe did not reach its quit frame")
    return lines


def parse_frames(lines):
    frames = {}
    for line in lines:
        words = line.split()
        if words[0] != "frame":
            continue
        values = dict(zip(words[2::2], words[3::2]))
        frames[int(words[1])] = {name: (value == "True" if value in ("True", "False") else
                                        float(value) if "." in value else int(value))
                                 for name, value in values.items()}
    return frames


def touch_frame(lines, text):
    for line in lines:
        if line.startswith(text):
            return int(line.split()[-1])
    fail("no line '%s'" % text)


def positions(lines, name):
    points = []
    for line in lines:
        words = line.split()
        if words[0] == "position" and words[1] == name:
            points.append([float(words[2]), float(words[3]), float(words[4]), float(words[6]),
                           float(words[8]), float(words[9]), float(words[10])])
    return np.array(points).reshape(-1, 7)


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

    if first[0] != "start smoke True burst False sparks True":
        fail("unexpected start: " + first[0])
    frames = parse_frames(first)
    play = touch_frame(first, "touch play burst at frame")
    stop = touch_frame(first, "touch stop sparks at frame")
    clear = touch_frame(first, "touch clear sparks at frame")
    if not play < stop < clear:
        fail("touches out of order: %d %d %d" % (play, stop, clear))
    last = max(frames)
    # A touch line names the last frame the probe counted: what it does shows from the next.

    # The burst: nothing until played, its 12 at once, all gone after their 0.5 s; each death
    # gives the sparkle 5 of its 3 s particles.
    for frame in range(1, play + 1):
        if frames[frame]["burst"] != 0 or frames[frame]["sparkle"] != 0:
            fail("burst or sparkle particles before the touch, frame %d" % frame)
    if frames[play + 1]["burst"] != 12:
        fail("the burst holds %d particles the frame after it was played" % frames[play + 1]["burst"])
    dead = play + 1 + int(math.ceil(0.5 / FRAME)) + 1
    for frame in range(dead, last + 1):
        if frames[frame]["burst"] != 0:
            fail("burst particles outlive their lifetime, frame %d" % frame)
        if frames[frame]["sparkle"] != 60:
            fail("the sparkle holds %d particles at frame %d, not 12 x 5" % (frames[frame]["sparkle"], frame))
    sparkle_counts = [frames[f]["sparkle"] for f in range(play + 1, dead)]
    if sorted(sparkle_counts) != sparkle_counts or any(c % 5 for c in sparkle_counts):
        fail("the sparkle grows other than by fives: %s" % sparkle_counts)

    # Every frame but the first is 1 / 30 s long (the probe sets the capture frame rate).
    for frame in range(2, last + 1):
        if np.float32(frames[frame]["dt"]) != np.float32(FRAME):
            fail("frame %d lasts %r s" % (frame, frames[frame]["dt"]))

    # The smoke: 20 a second for 2 s each, once 2 s have passed.
    for frame in range(int(2.2 / FRAME), last + 1):
        if abs(frames[frame]["smoke"] - 40) > 1:
            fail("the smoke holds %d particles at frame %d, not 20 x 2" % (frames[frame]["smoke"], frame))

    # The wisp (the smoke's child without a renderer): 10 a second for 1 s each, once 1 s has passed.
    for frame in range(int(1.2 / FRAME), last + 1):
        if abs(frames[frame]["wisp"] - 10) > 1:
            fail("the wisp holds %d particles at frame %d, not 10 x 1" % (frames[frame]["wisp"], frame))

    # The sparks: about 30 a second until stopped, none added after.
    at_stop = frames[stop]["sparks"]
    expected = 30.0 * sum(frames[f]["dt"] for f in range(1, stop + 1))
    if abs(at_stop - expected) > 2:
        fail("the sparks hold %d particles when stopped, not about %.1f" % (at_stop, expected))
    for frame in range(stop + 2, clear + 1):
        if frames[frame]["sparks"] > frames[frame - 1]["sparks"]:
            fail("the stopped sparks grew at frame %d" % frame)
    # Cleared and played again: only what they emitted since.
    for frame in range(clear + 1, last + 1):
        expected = 30.0 * (frame - clear) * FRAME
        if abs(frames[frame]["sparks"] - expected) > 2:
            fail("the replayed sparks hold %d particles at frame %d, not about %.1f" % (frames[frame]["sparks"], frame, expected))

    # Where the particles are: the smoke's (local to (-1.5, 0, 8)) within its sphere's radius
    # plus speed times lifetime; the sparkle's (world) within the burst's reach plus its own.
    smoke = positions(first, "smoke")
    sparkle = positions(first, "sparkle")
    if len(smoke) != frames[last]["smoke"] or len(sparkle) != 60:
        fail("printed %d smoke and %d sparkle positions" % (len(smoke), len(sparkle)))
    wisp = positions(first, "wisp")
    if len(wisp) != frames[last]["wisp"]:
        fail("printed %d wisp positions" % len(wisp))
    wisp[:, :3] += np.array([-1.5, 2.5, 8.0])
    reach = np.linalg.norm(wisp[:, :3] - np.array([-1.5, 2.5, 8.0]), axis=1)
    if reach.max() > 0.2 + 0.3 * 1.0 + 1e-4:
        fail("a wisp particle is %.4f from its emitter" % reach.max())
    smoke[:, :3] += np.array([-1.5, 0.0, 8.0])
    reach = np.linalg.norm(smoke[:, :3] - np.array([-1.5, 0.0, 8.0]), axis=1)
    if reach.max() > 0.3 + 0.5 * 2.0 + 1e-4:
        fail("a smoke particle is %.4f from its emitter" % reach.max())
    # The burst's particles die 2 x 0.5 from their start (0.1 or less from the emitter, a step
    # either way); the sparkle's start 0.05 or less from there and move 0.4 a second since.
    first_sparkle = min(f for f in frames if frames[f]["sparkle"] > 0)
    sparkle_age = (last - first_sparkle + 1) * FRAME
    near = 2.0 * 0.5 - 0.1 - 2.0 * FRAME - 0.05 - 0.4 * sparkle_age
    far = 2.0 * 0.5 + 0.1 + 2.0 * FRAME + 0.05 + 0.4 * sparkle_age
    reach = np.linalg.norm(sparkle[:, :3] - np.array([1.5, 0.5, 8.0]), axis=1)
    if reach.max() > far or reach.min() < near:
        fail("sparkle particles lie %.4f to %.4f from the burst, not within %.4f to %.4f" % (reach.min(), reach.max(), near, far))
    # The sparks, local to (0, -1.5, 8) turned -90 degrees about x: (x, y, z) is (x, z, -y) there.
    sparks = positions(first, "sparks")
    if len(sparks) != frames[last]["sparks"]:
        fail("printed %d sparks positions" % len(sparks))
    turn = np.array([[1.0, 0.0, 0.0], [0.0, 0.0, 1.0], [0.0, -1.0, 0.0]])
    sparks[:, :3] = sparks[:, :3] @ turn.T + np.array([0.0, -1.5, 8.0])
    sparks[:, 4:7] = sparks[:, 4:7] @ turn.T
    spark_age = (last - clear) * FRAME
    if (sparks[:, 1] < -1.5 - 1e-4).any() or (sparks[:, 1] > -1.5 + 1.2 * spark_age + 1e-3).any():
        fail("sparks at heights %.4f to %.4f" % (sparks[:, 1].min(), sparks[:, 1].max()))
    # The size over lifetime of the smoke: 0.6 times 0.5 + age / 2.
    if smoke[:, 3].min() < 0.6 * 0.5 - 1e-4 or smoke[:, 3].max() > 0.6 * 1.5 + 1e-4:
        fail("smoke sizes %.4f to %.4f" % (smoke[:, 3].min(), smoke[:, 3].max()))

    # The frame: projected particle centres lit, the smoke bluish, the sparkle reddish, the wisp
    # green, the corners and the space below the effects black.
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

    def colours(points, keep):
        found = []
        for point in points:
            if keep(point):
                x, y = pixel(point)
                if 0 <= x < width and 0 <= y < height:
                    found.append(rgb[y, x])
        return np.array(found).reshape(-1, 3)

    smoke_colours = colours(smoke, lambda p: p[0] < -0.9)
    sparkle_colours = colours(sparkle, lambda p: p[0] > 0.3)
    wisp_colours = colours(wisp, lambda p: True)
    if len(wisp_colours) < 5 or (wisp_colours[:, 1] <= wisp_colours[:, [0, 2]].max(axis=1)).any():
        fail("the wisp, drawn by the smoke's renderer, is not green: %s" % wisp_colours[:5].tolist())
    if len(smoke_colours) < 20 or len(sparkle_colours) < 20:
        fail("too few particles to look at: %d smoke, %d sparkle" % (len(smoke_colours), len(sparkle_colours)))
    lit = lambda c: c.max(axis=1) > 40
    if lit(smoke_colours).mean() < 0.95 or lit(sparkle_colours).mean() < 0.95:
        fail("particle centres are dark: %.2f smoke, %.2f sparkle lit" % (lit(smoke_colours).mean(), lit(sparkle_colours).mean()))
    if (smoke_colours[:, 2] > smoke_colours[:, 0]).mean() < 0.9:
        fail("the smoke is not bluish: %s" % smoke_colours[:5].tolist())
    if (sparkle_colours[:, 0] > sparkle_colours[:, 2]).mean() < 0.9:
        fail("the sparkle is not reddish: %s" % sparkle_colours[:5].tolist())
    # A spark is drawn stretched back along its velocity by 0.2 of it plus twice its size (0.48
    # here): 0.3 behind it is lit, where its unstretched quad (half size 0.06) would not reach.
    behind = []
    for spark in sparks:
        point = spark[:3] - 0.3 * spark[4:7] / np.linalg.norm(spark[4:7])
        if np.linalg.norm(sparkle[:, :3] - point, axis=1).min() > 0.3:
            x, y = pixel(point)
            behind.append(rgb[y, x])
    behind = np.array(behind).reshape(-1, 3)
    if len(behind) < 10 or (behind.max(axis=1) > 40).mean() < 0.9 or (behind[:, 0] >= behind[:, 2]).mean() < 0.9:
        fail("the sparks are not drawn stretched: %d looked at, %.2f lit, %.2f reddish" % (len(behind), (behind.max(axis=1) > 40).mean(), (behind[:, 0] >= behind[:, 2]).mean()))
    dark = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1), pixel((0.0, -2.5, 8.0)), pixel((-1.0, -2.2, 8.0))]
    for x, y in dark:
        if rgb[y, x].max() > 8:
            fail("pixel (%d, %d) is lit: %s" % (x, y, rgb[y, x].tolist()))
    print("check_effects: %d frames, %d smoke, %d sparkle, %d wisp and %d sparks particles, %dx%d frame checked" %
          (last, len(smoke), len(sparkle), len(wisp), len(sparks), width, height))


if __name__ == "__main__":
    main()
