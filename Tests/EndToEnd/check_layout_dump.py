#!/usr/bin/env python3
"""check_layout_dump.py PLAYER EXAMPLES_DATA TOUCH_SCRIPT

The layout dumps that KORVA_LAYOUT_DUMP asks the player for, on the examples' touch script: each
screenshot gets NAME.widgets.json and NAME.gui.json beside it in the working folder; on the
hurdle picker's page its GUI buttons stand where its 320 x 480 layout places them
on the 640 x 960 screen (its grid of 50 x 30, four columns from y 220) and take clicks; and each
kit label's dumped text extent holds the text's pixels in the shot (Pillow), so that the layout
check (check_layout.py) measures what a player sees. A run without the setting writes no dump."""
import glob
import json
import os
import subprocess
import sys

from PIL import Image

from level_run import LevelRun, Checks

# The hurdle picker's layout (Game/Helpers/HurdlePicker.cs) and its scale to the screen.
COLUMNS, CELL, TOP, SCALE = 4, (50, 30), 220, 2.0
# Text is drawn brighter than the pages' dark ground.
BRIGHT = 150


def ink_box(image, rect, margin=12):
    """The bright pixels' bounds around a rectangle, in screen pixels; None when there are none."""
    box = (max(0, int(rect[0]) - margin), max(0, int(rect[1]) - margin), int(rect[2]) + margin, int(rect[3]) + margin)
    found = image.crop(box).point(lambda v: 255 if v > BRIGHT else 0).getbbox()
    return None if found is None else (found[0] + box[0], found[1] + box[1], found[2] + box[0], found[3] + box[1])


def main():
    player, data, touches = sys.argv[1:4]
    checks = Checks()
    with LevelRun(data, "korva-layout-dump-") as run:
        run.shell()
        env = dict(os.environ, XDG_DATA_HOME=run.path("data-home"), XDG_CACHE_HOME=run.path("cache-home"),
                   KORVA_LAYOUT_DUMP="1")
        done = subprocess.run([os.path.abspath(player), "--data", run.data, "--touches", os.path.abspath(touches),
                               "--frames", "3000", "--wait-limit", "60"], cwd=run.work, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=280)
        log = done.stdout.decode("utf-8", "replace")
        checks(done.returncode == 0, "the examples ended with status %d" % done.returncode)
        shots = sorted(os.path.basename(p)[:-4] for p in glob.glob(run.path("*.png")))
        checks(len(shots) > 30, "the touch script's screenshots were taken (%d)" % len(shots))
        for name in shots:
            for suffix in (".widgets.json", ".gui.json"):
                checks(os.path.exists(run.path(name + suffix)), "%s.png has its %s" % (name, suffix))
        with open(run.path("hurdles.gui.json"), encoding="utf-8") as f:
            controls = {c["text"]: c for c in json.load(f)["controls"]}
        for n in range(24):
            c = controls.get(str(n))
            if not checks(c is not None, "the hurdle picker's button %d is in the dump" % n):
                continue
            x, y = CELL[0] * (n % COLUMNS) * SCALE, (TOP + CELL[1] * (n // COLUMNS)) * SCALE
            checks(c["pressable"], "the hurdle picker's button %d takes clicks" % n)
            checks(abs(c["rect"][0] - x) <= 2 and abs(c["rect"][1] - y) <= 2 and abs(c["rect"][2] - c["rect"][0] - CELL[0] * SCALE) <= 2,
                   "the hurdle picker's button %d at (%g, %g), %g wide: %s" % (n, x, y, CELL[0] * SCALE, c["rect"]))
        checks("Hurdle 5" in controls and not controls["Hurdle 5"]["pressable"], "the picker's title is a label")
        measured = 0
        for name in ("development", "store", "controls"):
            image = Image.open(run.path(name + ".png")).convert("L")
            with open(run.path(name + ".widgets.json"), encoding="utf-8") as f:
                dump = json.load(f)
            checks(dump["screen"] == [640, 960], "%s: the dump's screen is 640 x 960: %s" % (name, dump["screen"]))
            for w in dump["widgets"]:
                if w["kind"] != "UILabel" or not w["printed"].strip() or not w["path"].endswith("Title"):
                    continue
                ink = ink_box(image, w["rect"])
                measured += 1
                checks(ink is not None and all(abs(a - b) <= 3 for a, b in zip(ink, w["rect"])),
                       "%s: label %s: its text drawn at %s, dumped at %s" % (name, w["path"], ink, w["rect"]))
        checks(measured >= 2, "the pages' titles were measured (%d)" % measured)
        # Without the setting: the shots alone.
        os.makedirs(run.path("plain"))
        plain = subprocess.run([os.path.abspath(player), "--data", run.data, "--frames", "40", "--touches",
                                run.touches("20 screenshot plain.png\n30 quit\n", "plain.txt")],
                               cwd=run.path("plain"), env=dict(env, KORVA_LAYOUT_DUMP=""), stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, timeout=120)
        checks(plain.returncode == 0, "the plain run ended with status %d" % plain.returncode)
        checks(sorted(os.listdir(run.path("plain"))) == ["plain.png"],
               "a run without the setting writes its shot alone: %s" % sorted(os.listdir(run.path("plain"))))
        checks.show_log(log)
    sys.exit(checks.report("layout dump: all checks passed"))


if __name__ == "__main__":
    main()
