#!/usr/bin/env python3
"""Runs the player headless on the widget kit's list level at a fixed 60 frames per second, once
per touch script (a slow drag with a button tap and a drag of the centring list, a flick, a pull
past the end, a drag of the scroll bar's thumb), and checks the probe's log and a screenshot
(Pillow): the content and the clip centre move oppositely, a drag follows the finger from its
second frame, a flick glides by 0.06 x the integral of the decaying momentum per frame (numpy)
until it drops below 1e-4, past the end the list moves at half speed and springs back, the bar
reads 0 at the top and 1 at the bottom, a reset puts the content inside the soft clip by the
softness, the centring list ends with a child in the centre, the table and the anchors sit where
their rules put them, and the sliced thumb and the stretched frame show.

Usage: check_widget_kit_lists.py <player> <data folder>
The numbers are those of Tests/EndToEnd/WidgetKitLists/Levels/Lists.scene (list A at (-40, 120),
B at (-40, -120), clips 200 x 200, grids of 20 items 50 apart from local y 80, A soft-clipped by
(4, 8), the bar's track 20 x 200 from (80, 220) with 4-pixel sliced borders)."""
import math
import os
import sys

import numpy as np
from PIL import Image

from level_run import LevelRun

WIDTH, HEIGHT = 320, 480
A_Y, B_Y = 120.0, -120.0  # where the lists' objects start; positions below are relative to these
DAMPING = 1 - 9 * 0.001  # the panel's momentum strength 9, per millisecond

failures = []
checked = [0]


def check(condition, message):
    checked[0] += 1
    if not condition:
        failures.append(message)


def view(x, y):
    """World (one unit per pixel, origin at the screen centre) to view points from the top left."""
    return int(WIDTH / 2 + x), int(HEIGHT / 2 - y)


def run(level, player, name, lines, frames):
    status, log = level.play(player, "\n".join(lines) + "\n", frames=frames)
    check(status == 0, "%s: the player exited with %d" % (name, status))
    if status != 0:
        print(log[-4000:])
        raise SystemExit("FAILED: no %s run" % name)
    return parse(log, name)


def parse(log, name):
    frames, finished, reset, table = [], [], None, None
    for line in log.splitlines():
        at = line.find("lists ")
        if at < 0:
            continue
        f = line[at:].split()
        if f[1] == "frame":
            frames.append({"frame": int(f[2]), "ay": float(f[4]) - A_Y, "aclip": float(f[5]), "am": float(f[6]),
                           "adt": float(f[7]), "bar": float(f[9]), "by": float(f[11]) - B_Y, "bclip": float(f[12]),
                           "bm": float(f[13]), "centred": f[15], "popup": f[17], "popupy": float(f[18]),
                           "button": float(f[20])})
        elif f[1] == "finished":
            finished.append(int(f[4]))
        elif f[1] == "reset":
            reset = {"ay": float(f[5]) - A_Y, "clip": float(f[7]), "bar": float(f[9]), "size": float(f[11])}
        elif f[1] == "table":
            table = [(f[i], float(f[i + 1]), float(f[i + 2])) for i in range(2, len(f), 3)]
    check(reset is not None and len(frames) > 50, "%s: the probe logged (%d frames)" % (name, len(frames)))
    if reset is None:
        raise SystemExit("FAILED: no probe lines in the %s run" % name)
    for r in frames:
        check(abs(r["ay"] + r["aclip"]) < 1e-3 and abs(r["by"] + r["bclip"]) < 1e-3,
              "%s frame %d: the content and the clip centre moved oppositely" % (name, r["frame"]))
    return frames, finished, reset, table


def steps(frames, key):
    return [frames[i][key] - frames[i - 1][key] for i in range(1, len(frames))]


def press(x, y, first, path):
    """A touch at world (x, y) at frame first, moved through world points path, one per frame,
    released at the last; script lines in view points."""
    lines = ["%d 0 began %d %d" % ((first,) + view(x, y))]
    for i, (px, py) in enumerate(path):
        lines.append("%d 0 moved %d %d" % ((first + 1 + i,) + view(px, py)))
    lines.append("%d 0 ended %d %d" % ((first + 1 + len(path),) + view(*path[-1])))
    return lines


def check_common(frames, finished, reset, table):
    check(abs(reset["ay"] + 8) < 1e-3 and abs(reset["clip"] - 8) < 1e-3,
          "the reset puts the content top 8 (the softness) inside the clip top: %s" % reset)
    check(abs(reset["bar"]) < 1e-4, "the bar reads 0 at the top: %s" % reset["bar"])
    check(abs(reset["size"] - 200.0 / 1006.0) < 1e-4, "the bar's size is the clip's 200 of 990 + 2 x 8: %s" % reset["size"])
    expected = [("Wide_1", 50, -25), ("Wide_2", 130, -25), ("Wide_3", 210, -25)]
    check(table is not None and all(n == en and abs(x - ex) < 1e-3 and abs(y - ey) < 1e-3
                                    for (n, x, y), (en, ex, ey) in zip(table, expected)),
          "the table's cells: %s" % table)


def check_slow(frames, finished):
    # The finger moves 2 points a frame from 148; the drag starts beyond 40 points, on the 21st.
    held = [s for s in steps(frames[5:], "ay") if abs(s) > 1e-6]
    moving = [s for s in held if abs(s - 2) < 1e-3]
    check(len(moving) == 9, "the drag follows the finger from its second drag frame (9 steps of 2): %s" % held[:14])
    check(len(finished) >= 1, "the release raises the end of the drag")
    # The button's tween runs the popup forward and then switches it off; its scale returns to rest.
    last = frames[-1]
    check(last["popup"] == "off" and abs(last["popupy"] + 200) < 1e-3, "the popup ran forward and went off: %s" % last)
    scales = [r["button"] for r in frames]
    check(max(scales) > 1.04 and abs(scales[-1] - 1) < 1e-4, "the button grew while pressed and rested: %s" % max(scales))
    # The centring list ends with its centred child in the clip's centre.
    centred = last["centred"]
    check(centred.startswith("Item_"), "list B centred a child: %s" % centred)
    if centred.startswith("Item_"):
        i = int(centred[5:])
        check(abs(last["bclip"] - (80 - 50 * i)) < 1e-2, "item %d is in the centre: clip y %s" % (i, last["bclip"]))
        before = frames[5]["centred"]
        check(before.startswith("Item_") and int(before[5:]) < i,
              "the drag up took a later child to the centre: %s, then %s" % (before, centred))


def check_flick(frames, finished):
    check(len(finished) >= 1, "the release raises the end of the drag")
    if not finished:
        return
    # From the second frame after the release: the release frame's own order of steps is open.
    index = {r["frame"]: i for i, r in enumerate(frames)}
    release = index.get(finished[0] + 2)
    check(release is not None and frames[release]["ay"] > frames[release - 1]["ay"], "the flick glides on after the release")
    if release is None:
        return
    glided = 0
    stop = None
    for i in range(release, len(frames)):
        m, ms = frames[i - 1]["am"], int(round(frames[i]["adt"] * 1000))
        if abs(m) <= 1e-4:
            stop = i - 1
            break
        decay = DAMPING ** ms
        expected = 0.06 * m * (decay - 1) / math.log(DAMPING)
        moved = frames[i]["ay"] - frames[i - 1]["ay"]
        check(abs(moved - expected) < 1e-3 + 1e-4 * abs(expected),
              "frame %d glides 0.06 x the momentum's integral: %r, not %r" % (frames[i]["frame"], moved, expected))
        check(abs(frames[i]["am"] - m * decay) < 1e-4 * abs(m) + 1e-6, "frame %d: the momentum decays" % frames[i]["frame"])
        glided += 1
    check(glided > 30, "the glide lasted %d frames" % glided)
    check(stop is not None, "the glide stopped")
    if stop is not None:
        check(len(finished) >= 2 and abs(finished[-1] - frames[stop]["frame"]) <= 1,
              "the end is raised at the release and again at the stop (frame %d): %s" % (frames[stop]["frame"], finished))
        check(all(abs(r["ay"] - frames[stop]["ay"]) < 1e-6 for r in frames[stop:]), "at rest after the stop")


def check_pull(frames):
    moves = [round(s, 3) for s in steps(frames[5:], "ay") if abs(s) > 1e-6]
    check(moves[:3] == [-30.0, -15.0, -15.0], "past the end the drag moves at half speed: %s" % moves[:4])
    check(abs(frames[-1]["ay"] + 8) < 1e-2, "sprung back to the top: %s" % frames[-1]["ay"])


def check_thumb(frames):
    values = [r["bar"] for r in frames[5:]]
    check(all(b >= a - 1e-6 for a, b in zip(values, values[1:])), "the thumb drag moves the value one way")
    check(abs(values[-1] - 1) < 1e-6, "the bar reads 1 at the bottom: %s" % values[-1])
    check(abs(frames[-1]["aclip"] + 798) < 1e-2, "the bottom edges are aligned (softness in): clip y %s" % frames[-1]["aclip"])


def check_screenshot(path):
    image = np.asarray(Image.open(path).convert("RGB")).astype(int)
    check(image.shape[:2] == (HEIGHT, WIDTH), "the screenshot is %s" % (image.shape,))

    def near(point, colour, what, tolerance=3):
        x, y = point
        actual = image[y, x]
        check(all(abs(a - c) <= tolerance for a, c in zip(actual, colour)), "%s at %s: %s, not %s" % (what, point, list(actual), colour))

    magenta = (255, 0, 255)
    for point, side in [((1, 1), "top left"), ((WIDTH // 2, 2), "top"), ((WIDTH - 2, 1), "top right"),
                        ((2, HEIGHT // 2), "left"), ((WIDTH // 2, HEIGHT // 2), "centre"), ((WIDTH - 3, HEIGHT // 2), "right"),
                        ((1, HEIGHT - 2), "bottom left"), ((WIDTH // 2, HEIGHT - 3), "bottom"), ((WIDTH - 2, HEIGHT - 2), "bottom right")]:
        near(point, magenta, "the anchor on the %s" % side)
    frame_colour = (26, 26, 102)
    near(view(-40, 167), frame_colour, "the stretched frame between two items", 2)
    near(view(-138, 167), frame_colour, "the stretched frame inside its left edge", 2)
    near(view(-142, 167), (0, 0, 0), "nothing left of the frame", 0)
    near(view(80, 218), (255, 255, 255), "the thumb's sliced border", 2)
    near(view(80, 200), (200, 200, 255), "the thumb's middle", 2)
    near(view(80, 120), (60, 60, 60), "the track below the thumb", 2)


def main():
    player, data = sys.argv[1], sys.argv[2]
    with LevelRun(data, "korva-widgetkit-lists-") as level:
        level.shell(width=WIDTH, height=HEIGHT)
        shot = level.path("lists.png")

        # Item 2 of list A is at world y 92 after the reset.
        slow = ["8 screenshot %s" % shot]
        slow += press(-40, 92, 10, [(-40, 92 + 2 * k) for k in range(1, 31)])
        slow += press(120, -60, 60, [(120, -60)] * 20)
        slow += press(-40, -140, 90, [(-40, -95), (-40, -75), (-40, -55)])
        frames, finished, reset, table = run(level, player, "slow", slow, 300)
        check_common(frames, finished, reset, table)
        check_slow(frames, finished)
        check(os.path.exists(shot), "the script's screenshot was written")
        if os.path.exists(shot):
            check_screenshot(shot)

        frames, finished, _, _ = run(level, player, "flick",
                                     press(-40, 92, 10, [(-40, 137), (-40, 167), (-40, 197)]), 200)
        check_flick(frames, finished)

        frames, _, _, _ = run(level, player, "pull",
                              press(-40, 92, 10, [(-40, 47), (-40, 17), (-40, -13), (-40, -43)]), 240)
        check_pull(frames)

        frames, _, _, _ = run(level, player, "thumb",
                              press(80, 196, 10, [(80, 146), (80, 86), (80, 26), (80, -54), (80, -154)]), 60)
        check_thumb(frames)
    if failures:
        for failure in failures[:40]:
            print("FAIL", failure)
        raise SystemExit("FAILED: %d of %d checks" % (len(failures), checked[0]))
    print("widget kit lists: %d checks passed" % checked[0])


main()
