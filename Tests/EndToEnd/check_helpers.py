#!/usr/bin/env python3
"""The player on the helpers level (Helpers/): a timeline with events a (0-1 s) and b (2-3 s),
ticked every frame with the seconds since the first, starts a, ends a and starts b in that order
and at those times; the sprite cycler shows x, y, z in turn from its second name, wrapping; the
ground marker 4 units above tagged ground shows alpha 0.2, and off that ground 0 in its last place.
The guarded button tapped at 0.5 s and 1.0 s logs one click, tapped again at 2.0 s (past its
0.7 s lock) another. Two more runs take a screenshot of the frame-rate window: yellow at 10 frames per second, green at 30.
Read from the probe's lines in the player's log.

  check_helpers.py PLAYER DATA
"""
import os
import re
import sys

import numpy
from PIL import Image

from level_run import Checks, LevelRun

SHELL = dict(width=320, height=480)


def main():
    player, data = sys.argv[1:3]
    check = Checks()
    with LevelRun(data, "korva-helpers-") as run:
        run.shell(**SHELL)
        # The guarded button in the screen's middle, tapped 0.5 s apart and then after its lock.
        script = "".join("%d 0 began 160 240\n%d 0 ended 160 240\n" % (frame, frame + 1) for frame in (30, 60, 120))
        status, log = run.play(player, script + "%d quit\n" % (60 * 4), frames=400)
        # The frame-rate window at 10 and at 30 frames per second of the player's clock, read
        # from a screenshot after 3 s: its tint yellow (red and green, no blue), then green.
        for rate, tint in ((10, "yellow"), (30, "green")):
            run.shell(frame_rate=rate, **SHELL)
            shot = run.path("fps-%d.png" % rate)
            fps_status, _ = run.play(player, "%d screenshot %s\n%d quit\n" % (3 * rate, shot, 3 * rate + 2), frames=400)
            check(fps_status == 0 and os.path.exists(shot), "the %d fps run gave no screenshot" % rate)
            if not os.path.exists(shot):
                continue
            # The window's middle band, beside its centred text: (12..30, 20..50) from the top left.
            pixels = numpy.asarray(Image.open(shot).convert("RGB"), dtype=numpy.float64)[20:50, 12:30].reshape(-1, 3)
            r, g, b = numpy.median(pixels, axis=0)
            if min(r, g) > 2 * b + 20 and abs(r - g) < 0.25 * max(r, g):
                seen = "yellow"
            elif g > 2 * max(r, b) + 20:
                seen = "green"
            elif r > 2 * max(g, b) + 20:
                seen = "red"
            else:
                seen = "other"
            check(seen == tint, "the window at %d fps: %s (median %d %d %d), not %s" % (rate, seen, r, g, b, tint))
        check(status == 0, "the player exited with %d" % status)
        events = re.findall(r"^Helpers: (start|end) (\w+) at ([0-9.]+)$", log, re.M)
        check([(kind, clip) for kind, clip, _ in events] == [("start", "a"), ("end", "a"), ("start", "b"), ("end", "b")],
              "the timeline's events: %s" % events)
        if len(events) == 4:
            # Each within a frame (1/60 s) of its event's edge.
            for (kind, clip, at), edge in zip(events, [0.0, 1.0, 2.0, 3.0]):
                check(edge <= float(at) < edge + 0.02, "%s %s at %s, not at %.1f" % (kind, clip, at, edge))
        clicks = re.findall(r"^Helpers: click at ([0-9.]+)$", log, re.M)
        check(len(clicks) == 2, "the guarded button's clicks for taps at 0.5, 1.0 and 2.0 s: %s" % clicks)
        if len(clicks) == 2:
            check(float(clicks[0]) < 0.75 and float(clicks[1]) > 1.5, "the clicks' times: %s" % clicks)
        sprites = re.findall(r"^Helpers: sprite (\w+)$", log, re.M)
        check(len(sprites) >= 6 and sprites[:6] == ["y", "z", "x", "y", "z", "x"], "the cycler's names: %s" % sprites)
        # 4 units above the tagged ground of a 5 unit range: 1 - 4 / 5; off it transparent, left in place.
        markers = re.findall(r"^Helpers: marker alpha ([0-9.]+) at (\S+) (\S+) (\S+)$", log, re.M)
        check([m[0] for m in markers][-2:] == ["0.200", "0.000"], "the marker's alphas: %s" % markers)
        check(markers and all(m[1:] == ("1.00", "0.00", "2.00") for m in markers[-2:]), "the marker's places: %s" % markers)
        check.show_log(log)
    return check.report("helpers run: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
