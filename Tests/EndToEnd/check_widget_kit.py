#!/usr/bin/env python3
"""Runs the player headless on the widget kit's level at a fixed 60 frames per second with a tap,
then checks its screenshot (Pillow) and log: each texture widget's interior is its texture times
its tint, the higher depth wins within a material and across materials, nothing shows outside
the alpha-clipped panel, the soft-clipped widget follows its ramp, the half-transparent panel's
widget is halfway, the sprung widget is where the spring's formula (numpy) puts it, and the
probe's draw calls add up to the player's frame totals.

Usage: check_widget_kit.py <player> <data folder>
The numbers are those of Tests/EndToEnd/WidgetKit/Levels/WidgetKit.scene."""
import os
import sys

import numpy as np
from PIL import Image

from level_run import LevelRun

WIDTH, HEIGHT = 320, 480
FRAMES = 40
TAP_FRAME = 10
TAP = (260, 400)  # view points from the top left; 1 point is 1 pixel
SPRING_START = (-100.0, -200.0)
SPRING_STRENGTH = 4.0
GREY = 200  # the grey texture

failures = []
checked = [0]


def check(condition, message):
    checked[0] += 1
    if not condition:
        failures.append(message)


def pixel(image, x, y):
    """The pixel whose centre is nearest the level's point (x, y): the camera shows one unit
    per pixel with the origin at the screen's centre."""
    return image[int(HEIGHT / 2 - y), int(x + WIDTH / 2)][:3].astype(int)


def near(actual, expected, tolerance):
    return all(abs(int(a) - e) <= tolerance for a, e in zip(actual, expected))


def spring_steps(tap_frame, times):
    """The spring's clock (whole milliseconds, the fractions carried) at the given real times,
    from its start in the tap's frame, in single precision as the engine keeps it."""
    f32 = np.float32
    last = f32(tap_frame) / f32(60)
    carry = f32(0)
    deltas = []
    for now in times:
        now = f32(now)
        carry = f32(carry + max(f32(0), f32(now - last)))
        delta = f32(np.round(np.float64(carry) * 1000.0) * 0.001)
        carry = f32(carry - delta)
        deltas.append(min(delta, f32(1)))
        last = now
    return deltas


def spring_position(start, target, strength, deltas):
    """The position after each step: per millisecond a lerp by strength / 1000 (15.127)."""
    f32 = np.float32
    p = np.array(start, dtype=f32)
    t = np.array(target, dtype=f32)
    step = f32(strength) * f32(0.001)
    for delta in deltas:
        for _ in range(int(np.round(np.float64(delta) * 1000.0))):
            p = (p + (t - p) * step).astype(f32)
    return p


def main():
    player, data = sys.argv[1], sys.argv[2]
    with LevelRun(data, "korva-widgetkit-") as run:
        run.shell(width=WIDTH, height=HEIGHT)
        screenshot = run.path("kit.png")
        stats = run.path("stats.txt")
        status, log = run.play(player, "%d 0 began %d %d\n%d 0 ended %d %d\n" % (TAP_FRAME, TAP[0], TAP[1], TAP_FRAME + 2, TAP[0], TAP[1]),
                               frames=FRAMES, extra=["--screenshot", screenshot, "--frame-stats", stats])
        check(status == 0, "the player exited with %d" % status)
        if status != 0 or not os.path.exists(screenshot):
            print(log[-4000:])
            raise SystemExit("FAILED: no run")
        check("are not drawn" not in log, "the kit refused a batch")
        image = np.asarray(Image.open(screenshot).convert("RGBA"))
        check(image.shape[:2] == (HEIGHT, WIDTH), "the screenshot is %s" % (image.shape,))

        # Texture times tint, and the higher depth on top within one material and across two.
        cases = [
            ((-120, 190), (GREY, GREY * 0.5, GREY * 0.25), "orange alone"),
            ((-70, 160), (GREY * 0.2, GREY * 0.4, GREY), "blue (depth 1) over orange (depth 0)"),
            ((-30, 130), (GREY * 0.2, GREY * 0.4, GREY), "blue alone"),
            ((70, 160), (0, 255, 0), "green (depth 5, its own material) over yellow (depth 2)"),
            ((110, 130), (GREY, GREY, 0), "yellow alone"),
            ((25, 40), (GREY, GREY, GREY), "the alpha-clipped widget inside the clip"),
            ((0, -130), (127.5, 127.5, 127.5), "the widget of the panel at alpha 0.5"),
            ((-100, 0), (0, 0, 0), "the background"),
        ]
        for (x, y), expected, what in cases:
            actual = pixel(image, x, y)
            check(near(actual, [round(e) for e in expected], 1), "%s at (%d, %d): %s, not %s" % (what, x, y, list(actual), expected))

        # Nothing outside the alpha clip (x -50..50, y 10..70), where the widget goes on to x 80
        # and another lies wholly outside.
        for x in range(51, 90):
            for y in range(12, 69):
                if not near(pixel(image, x + 0.5, y + 0.5), (0, 0, 0), 0):
                    check(False, "drawn outside the alpha clip at (%s, %s)" % (x + 0.5, y + 0.5))
                    break
        check(near(pixel(image, -120, 40), (0, 0, 0), 0), "the widget wholly outside the clip is drawn")

        # The soft clip: alpha fades from full at |x| = 40 to none at 80 (sharpness 80 / 40 = 2).
        for column in range(60, 260):
            x = column + 0.5 - WIDTH / 2
            alpha = np.clip((1.0 - abs(x) / 80.0) * 2.0, 0.0, 1.0)
            actual = pixel(image, x, -60)
            check(near(actual, [GREY * alpha] * 3, 2), "the soft clip at x %.1f: %s, not %.1f" % (x, list(actual), GREY * alpha))

        # The spring: its steps and place from the log, against the formula.
        taps = [line.split() for line in log.splitlines() if line.startswith("probe tap frame ")]
        steps = [line.split() for line in log.splitlines() if line.startswith("probe spring frame ")]
        check(len(taps) == 1, "%d taps logged" % len(taps))
        if taps and steps:
            tap_frame = int(taps[0][3])
            start = (float(taps[0][5]), float(taps[0][6]))
            target = (float(taps[0][8]), float(taps[0][9]))
            check(start == SPRING_START, "the spring starts at %s" % (start,))
            check(abs(target[0] - (TAP[0] - WIDTH / 2)) < 1e-3 and abs(target[1] - (HEIGHT / 2 - TAP[1])) < 1e-3,
                  "the spring aims at %s" % (target,))
            moving = [s for s in steps if float(s[5]) > 0 or int(s[3]) > tap_frame]
            times = [float(s[5]) for s in moving]
            deltas = spring_steps(tap_frame, times)
            for s, delta in zip(moving, deltas):
                check(abs(float(s[7]) - float(delta)) < 1e-6, "frame %s: a delta of %s, not %s" % (s[3], s[7], delta))
            expected = spring_position(start, target, SPRING_STRENGTH, deltas)
            logged = (float(steps[-1][9]), float(steps[-1][10]))
            check(abs(logged[0] - expected[0]) < 0.01 and abs(logged[1] - expected[1]) < 0.01,
                  "the spring is at %s, the formula says %s" % (logged, expected))
            check(int(steps[-1][3]) == FRAMES + 2, "the last spring step is in frame %s" % steps[-1][3])
            # Where the screenshot shows it: the magenta pixels' box around its centre.
            r, g, b = image[:, :, 0].astype(int), image[:, :, 1].astype(int), image[:, :, 2].astype(int)
            rows, columns = np.nonzero((r > 150) & (g < 50) & (b > 150))
            check(len(rows) > 0, "the sprung widget is not on the screen")
            if len(rows):
                centre_x = (columns.min() + columns.max() + 1) / 2.0 - WIDTH / 2
                centre_y = HEIGHT / 2 - (rows.min() + rows.max() + 1) / 2.0
                check(abs(centre_x - expected[0]) <= 1.0 and abs(centre_y - expected[1]) <= 1.0,
                      "the sprung widget shows at (%.1f, %.1f), the formula says %s" % (centre_x, centre_y, expected))
        else:
            check(False, "no spring steps logged")

        # The kit's draw calls, as the probe counts them after each rendering, against the totals.
        counted = sum(int(line.split()[4]) for line in log.splitlines() if line.startswith("probe drawcalls frame "))
        totals = dict(line.split() for line in open(stats) if line.strip())
        check(counted > 0 and counted == int(totals["drawCalls"]) + int(totals["batches"]),
              "the probe counted %d draw calls, the frame totals %s + %s batched" % (counted, totals["drawCalls"], totals["batches"]))
    for failure in failures:
        print("FAILED: " + failure)
    print("%d checks, %d failed" % (checked[0], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
