#!/usr/bin/env python3
"""check_examples.py PLAYER DATA_FOLDER TOUCH_SCRIPT

The examples' levels (build/ExamplesData) as scripts/play.sh --examples plays them, by their own
touch script (Content/Examples/touches.txt) at 60 frames a second: the crate dragged from its
tray onto the shelf, the hint's colour picked from its drop-down list, the volume slider
dragged from full to a third, the "Tweens" button switching the tween examples on, the "Store" button
loading the store plugin's test screen and its first button tapped. Checked from the log (the
drop into the shelf, both tween examples started, the store's answer, in that order) and the
script's screenshots (Pillow): the hint yellow, the crate's green on the shelf and gone from
the tray, the slider's bar full and green, then a third long and orange (its colours by value), the cubes
moved between the two tween shots, the store screen's buttons drawn."""
import os
import subprocess
import sys

from PIL import Image, ImageChops

from level_run import LevelRun

# Places on the 640 x 960 pixel screen: the shelf's and the tray's boxes, the cubes' band.
SHELF = (20, 180, 220, 300)
TRAY = (480, 200, 560, 280)
CUBES = (0, 320, 640, 560)
CRATE = (51, 204, 77)
HINT = (100, 130, 540, 170)
# The volume slider's bar near its left end and near its right end.
BAR_START, BAR_END = (190, 60), (440, 60)


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-8000:])
    sys.exit(1)


def crate_pixels(image, box):
    """Pixels of the crate's colour in the box."""
    return sum(1 for p in image.crop(box).getdata() if all(abs(a - b) <= 12 for a, b in zip(p, CRATE)))


def main():
    player, data, touches = sys.argv[1:4]
    with LevelRun(data, "korva-examples-") as run:
        run.shell()
        status = subprocess.run([os.path.abspath(player), "--data", run.data, "--touches", os.path.abspath(touches), "--frames", "3000",
                                 "--wait-limit", "60"], cwd=run.work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=240)
        output = status.stdout.decode("utf-8", "replace")
        if status.returncode != 0:
            fail("the player ended with status %d" % status.returncode, output)
        lines = output.splitlines()
        expected = ["DragDropItem: Crate dropped into Shelf", "TweenMoveExample: Mover moves, ping-ponging",
                    "TweenRotateExample: Turner turns, ping-ponging", "can make payments: "]
        found = [next((n for n, line in enumerate(lines) if line.startswith(text)), None) for text in expected]
        if None in found:
            fail("the log lacks \"%s\"" % expected[found.index(None)], output)
        if found[0] > min(found[1:3]) or max(found[1:3]) > found[3]:
            fail("the drop, the tweens' start and the store's answer are out of order", output)
        shots = {name: Image.open(run.path(name + ".png")).convert("RGB")
                 for name in ("colour", "dragged", "volume-full", "volume", "tween-a", "tween-b", "store")}
    on_shelf, on_tray = crate_pixels(shots["dragged"], SHELF), crate_pixels(shots["dragged"], TRAY)
    if on_shelf < 1000 or on_tray > 0:
        fail("the crate is not on the shelf: %d of its pixels there, %d on the tray" % (on_shelf, on_tray))
    # The hint's colour picked from its drop-down list: its text yellow.
    yellow = sum(1 for p in shots["colour"].crop(HINT).getdata() if p[0] > 180 and p[1] > 180 and p[2] < 90)
    if yellow < 200:
        fail("the hint's colour list did not make it yellow (%d yellow pixels)" % yellow)
    # The volume slider's bar, full and green at first, dragged to a third: shorter and between red
    # and yellow.
    full_end, low_start, low_end = shots["volume-full"].getpixel(BAR_END), shots["volume"].getpixel(BAR_START), \
        shots["volume"].getpixel(BAR_END)
    if not (full_end[1] > 150 and full_end[0] < 100) or not (low_start[0] > 150 and low_start[0] > low_start[1] > low_start[2]) \
            or max(low_end) > 120:
        fail("the volume slider is not full and green, then a third long and orange: %s, then %s and %s"
             % (full_end, low_start, low_end))
    moved = ImageChops.difference(shots["tween-a"].crop(CUBES), shots["tween-b"].crop(CUBES)).convert("L")
    changed = sum(1 for v in moved.getdata() if v > 24)
    if changed < 2000:
        fail("the cubes did not move between the tween shots (%d pixels changed)" % changed)
    if len(set(shots["store"].getdata())) < 16:
        fail("the store's test screen is not drawn")
    print("examples: the crate on the shelf (%d pixels), %d pixels of the cubes moved, the store answered" % (on_shelf, changed))


if __name__ == "__main__":
    main()
