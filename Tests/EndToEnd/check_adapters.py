#!/usr/bin/env python3
"""check_adapters.py PLAYER DATA_FOLDER

Runs the player headless on a copy of the adapters level's data folder once per screen shape
(ShellSettings.txt, points at scale 2: 320 x 480, 320 x 568, 384 x 512) and reads the probe's
log: growing and shrinking scalers of a (2, 3, 4) object, a 640 x 960 background stretched by
the extra height, a clipped list of height 800 given the extra height with its grid lifted by
half, and two orthographic cameras of size 480 fitted in modes 4 (scaled in place) and 0 (moved
down to keep the top edge). The expected values are worked out here from the screen's height-to-width ratio against
the 2:3 layout."""
import os
import sys

from level_run import LevelRun, probe_lines


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output)
    sys.exit(1)


def text(value):
    return ("%.3f" % value).rstrip("0").rstrip(".")


def scale(factor):
    return " ".join(text(v * factor) for v in (2, 3, 4))


def run_shape(player, data, here, points_width, points_height):
    with LevelRun(data, "korva-adapters-") as run:
        run.shell(width=points_width, height=points_height, scale=2)
        status, output = run.play(player, None, frames=40, extra=["--touches", os.path.join(here, "Adapters", "input.txt")])
    if status != 0:
        fail("the player ended with status %d" % status, output)
    return output, probe_lines(output, "Adapters: ")


def main():
    player, data = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    for points_width, points_height in ((320, 480), (320, 568), (384, 512)):
        width, height = 2 * points_width, 2 * points_height
        q = height / width / 1.5
        extra = 960 * q - 960
        expected = [
            "screen %d %d" % (width, height),
            "grow " + scale(max(q, 1.0)),
            "shrink " + scale(min(q, 1.0)),
            "fixed " + scale(1.0),
            "background 640 %s 1" % text(960 + extra),
            "clip height %s list y 0" % text(800 + extra),
            "grid y %s" % text(100 + extra / 2),
            "fitter mode 4 size %s y 0" % text(480 * max(q, 1.0)),
            "fitter mode 0 size %s y %s" % (text(480 * max(q, 1.0)), text(480 - 480 * max(q, 1.0))),
        ]
        output, lines = run_shape(player, data, here, points_width, points_height)
        for line in expected:
            if line not in lines:
                fail("at %d x %d the probe did not print \"%s\": %s" % (width, height, line, lines), output)
        print("%d x %d: %s" % (width, height, "; ".join(lines)))
    print("PASS")


main()
