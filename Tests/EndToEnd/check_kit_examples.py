#!/usr/bin/env python3
"""Runs the player headless on the kit's example level at a fixed 60 frames per second with a touch
script and checks its log: a dragged item released over nothing goes back to its parent, over
the shelf into the shelf, over the floor surface it becomes the drop prefab at the finger; the
typewriter reveals its text a character at a time, holding four times as long after the full
stop; the language list, filled from the localization's files, switches the language to the item
pressed.

Usage: check_kit_examples.py <player> <data folder> <Tests/EndToEnd/KitExamples>"""
import os
import shutil
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 320, 480
FRAMES = 150
FPS = 60.0


def screen(x, y):
    return "%d %d" % (WIDTH / 2 + x, HEIGHT / 2 - y)


def drag(start, source, target):
    steps = ["%d 0 began %s" % (start, screen(*source))]
    for i in range(1, 5):
        point = (source[0] + (target[0] - source[0]) * i / 4.0, source[1] + (target[1] - source[1]) * i / 4.0)
        steps.append("%d 0 moved %s" % (start + 2 * i, screen(*point)))
    steps.append("%d 0 ended %s" % (start + 10, screen(*target)))
    return steps


# Level places (make_scene.py): the crate at (80, 120), the shelf's board centred at (-80, 120),
# the floor at (0, -40), the language list's control at (0, -180), 100 x 20.
NOTHING = (0, 200)
FLOOR = (40, -40)
# The list opens above its control (viewport y 0.125): two 24-unit lines and 4 of padding, so the
# second item's line is centred 52 - 4 - 24 - 10 above the control's top edge.
FRENCH = (-50 + 14, -170 + 52 - 4 - 24 - 10)
# The crate follows the finger from its first drag event on, once the touch is past the drag
# threshold, so each drag leaves it short of the finger: the next one starts where it was left
# (the probe logs those places).
TOUCHES = drag(10, (80, 120), NOTHING) + drag(30, (40, 160), (-80, 120)) + drag(50, (-20, 140), FLOOR) + [
    "80 0 began %s" % screen(0, -180), "82 0 ended %s" % screen(0, -180),
    "100 0 began %s" % screen(*FRENCH), "102 0 ended %s" % screen(*FRENCH)]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-kitexamples-")
    try:
        run_data = os.path.join(work, "Data")
        shutil.copytree(data, run_data)
        with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = %d\nscreenHeight = %d\nscreenScale = 1\nframeRate = 60\n" % (WIDTH, HEIGHT))
        touches = os.path.join(work, "touches.txt")
        with open(touches, "w") as script:
            script.write("\n".join(TOUCHES) + "\n")
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"))
        run = subprocess.run([player, "--data", run_data, "--frames", str(FRAMES), "--touches", touches],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240, env=environment)
        log = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            print(log[-4000:])
            raise SystemExit("FAILED: the player exited with %d" % run.returncode)
        lines = [line.split() for line in log.splitlines() if line.startswith("probe ")]

        parents = [l[4] for l in lines if l[1] == "parent" and l[4] != "Carry"]
        check(parents == ["Tray", "Tray", "Shelf", "gone"], "the crate's parents at start and after each release: %s" % parents)
        placed = [l for l in lines if l[1] == "placed"]
        check(len(placed) == 1, "placed %d objects" % len(placed))
        if placed:
            x, y = float(placed[0][7]), float(placed[0][8])
            check(placed[0][5] == "Floor" and abs(x - FLOOR[0]) <= 1.5 and abs(y - FLOOR[1]) <= 1.5,
                  "the pin is under %s at (%s, %s), the finger was at %s" % (placed[0][5], x, y, FLOOR))

        typed = [(int(l[3]), " ".join(l[4:])) for l in lines if l[1] == "typed"]
        # (The log's words drop the trailing space of "Hi. ".)
        texts = [t for f, t in typed]
        check(texts[-7:] == ["H", "Hi", "Hi.", "Hi.", "Hi. G", "Hi. Go", "Hi. Go!"], "the typewriter showed %s" % texts)
        if len(typed) >= 7:
            frames = [f for f, t in typed[-7:]]
            step = frames[1] - frames[0]
            hold = frames[3] - frames[2]
            check(abs(step - FPS / 20) <= 1, "20 characters a second took %d frames each" % step)
            check(abs(hold - 4 * FPS / 20) <= 1, "after the full stop it held %d frames" % hold)

        languages = [l[4] for l in lines if l[1] == "language"]
        check(languages[-1:] == ["French"] and "English" in languages, "the languages were %s" % languages)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join(failures))
        raise SystemExit("FAILED: %d" % len(failures))
    print("kit examples: all checks passed")


if __name__ == "__main__":
    main()
