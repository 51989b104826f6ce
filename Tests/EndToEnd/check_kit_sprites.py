#!/usr/bin/env python3
"""Runs the player headless on the kit's sprite level at a fixed 60 frames per second with a touch
script, then checks its log and screenshots against the atlas description and the atlas PNG
(Pillow): the atlas files are what tools/AtlasMaker makes of the description; the records, tints
and references arrive as authored; the managed culture is the configured language; the buttons
get their event messages in order (a 39-pixel move still clicks, 41 pixels drag and drop, two
fingers press twice, no first click counts double, a hit outside its panel's clip is skipped);
every sprite shows where the layout puts it in its image's colours (nine-slice corners whole,
no centre when switched off, a quarter radial fills one quadrant, a half bar, tiles repeated);
one draw call per atlas material and panel; the image button shows its pressed image while held.

Usage: check_kit_sprites.py <player> <data folder> <Tests/EndToEnd/KitSprites> <atlas_maker.py>"""
import filecmp
import importlib.util
import json
import os
import subprocess
import sys

import numpy as np
from PIL import Image

from level_run import LevelRun

WIDTH, HEIGHT = 320, 480
FRAMES = 130
TOUCHES = """5 0 began 110 280
7 0 moved 149 280
9 0 ended 149 280
30 0 began 110 280
32 0 moved 151 280
34 0 ended 151 280
50 0 began 100 280
50 1 began 120 280
52 0 ended 100 280
52 1 ended 120 280
70 0 began 110 280
72 screenshot {pressed}
74 0 ended 110 280
90 0 began 220 380
92 0 ended 220 380
100 0 began 200 380
102 0 ended 200 380
"""
EVENTS = [
    # Press, move 39 pixels onto Right, release: a click of Left (0.15 s after the start).
    "Left OnPress True", "Left OnPress False", "Left OnSelect True", "Left OnClick",
    # 41 pixels: the whole motion as the first drag, then a drop on Right.
    "Left OnPress True", "Left OnDrag 41 0", "Left OnPress False", "Right OnDrop Left",
    # Two fingers: two presses, two releases.
    "Left OnPress True", "Left OnPress True", "Left OnPress False", "Left OnClick", "Left OnPress False", "Left OnClick",
    "Left OnPress True", "Left OnPress False", "Left OnClick",
    # The half of Half outside its panel's clip: nothing is hit, so the selection is cleared.
    "Left OnSelect False",
    "Half OnPress True", "Half OnPress False", "Half OnSelect True", "Half OnClick",
]

failures = []
checked = [0]


def check(condition, message):
    checked[0] += 1
    if not condition:
        failures.append(message)


def load_module(path):
    spec = importlib.util.spec_from_file_location("atlas_maker", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def box(x, y, w, h):
    """Screen pixel bounds (left, top, right, bottom) of a widget centred at level point (x, y):
    one unit per pixel, the origin at the screen's centre."""
    return WIDTH / 2 + x - w / 2, HEIGHT / 2 - y - h / 2, WIDTH / 2 + x + w / 2, HEIGHT / 2 - y + h / 2


def region(image, bounds, inset):
    left, top, right, bottom = bounds
    return image[int(round(top + inset)):int(round(bottom - inset)), int(round(left + inset)):int(round(right - inset)), :3].astype(int)


def uniform(image, bounds, colour, inset=2, tolerance=2):
    pixels = region(image, bounds, inset)
    return pixels.size > 0 and np.abs(pixels - np.array(colour[:3])).max() <= tolerance


def ring_is_background(image, bounds, gap=2):
    """The pixel rows and columns gap pixels beyond the widget's box are background."""
    left, top, right, bottom = (int(np.floor(bounds[0])), int(np.floor(bounds[1])), int(np.ceil(bounds[2])), int(np.ceil(bounds[3])))
    outside = [image[top:bottom, left - gap - 1], image[top:bottom, right + gap], image[top - gap - 1, left:right],
               image[bottom + gap, left:right]]
    return all(not part[:, :3].any() for part in outside)


def main():
    player, data, folder, maker_path = sys.argv[1:5]
    maker = load_module(maker_path)
    with open(os.path.join(folder, "atlas.json")) as source:
        description = json.load(source)
    with open(os.path.join(folder, "Content", "Levels", "KitSprites.scene")) as source:
        scene = json.load(source)
    atlas_png = np.asarray(Image.open(os.path.join(folder, "Content", "Atlas", "Kit.png")).convert("RGBA")).astype(int)
    records = {r["name"]: r for r in maker.records(description)}

    def image_colour(name, dx=0, dy=0):
        x, y = records[name]["outer"][:2]
        return atlas_png[y + dy, x + dx]

    with LevelRun(data, "korva-kitsprites-") as run:
        # The committed atlas files are the tool's output for the description.
        made = run.path("Atlas")
        subprocess.run([sys.executable, maker_path, os.path.join(folder, "atlas.json"), made, "Atlas"], check=True)
        for name in sorted(os.listdir(made)):
            committed = os.path.join(folder, "Content", "Atlas", name)
            if name.endswith(".png"):
                same = np.array_equal(np.asarray(Image.open(os.path.join(made, name))), np.asarray(Image.open(committed)))
            else:
                same = filecmp.cmp(os.path.join(made, name), committed, shallow=False)
            check(same, "Content/Atlas/%s is not what the atlas maker makes of atlas.json" % name)

        run.shell(width=WIDTH, height=HEIGHT, more="language = de-DE\n")
        pressed_png = run.path("pressed.png")
        final_png = run.path("final.png")
        status, log = run.play(player, TOUCHES.format(pressed=pressed_png), frames=FRAMES, extra=["--screenshot", final_png])
        check(status == 0, "the player exited with %d" % status)
        if status != 0 or not os.path.exists(final_png) or not os.path.exists(pressed_png):
            print(log[-4000:])
            raise SystemExit("FAILED: no run")
        lines = [line.split() for line in log.splitlines() if line.startswith("probe ")]

        check(["probe", "culture", "de-DE"] in lines, "the managed culture is not the configured de-DE")

        # What the files gave the kit, read back.
        atlas_lines = [l for l in lines if l[1] == "atlas"]
        check(atlas_lines and atlas_lines[0][-5:] == ["0", "pixelSize", "1", "records", str(len(records))],
              "the atlas arrived as %s" % (atlas_lines[:1],))
        logged = {l[2]: l for l in lines if l[1] == "record"}
        for name, record in records.items():
            l = logged.get(name)
            if l is None:
                check(False, "no record %s" % name)
                continue
            values = [float(v) for v in l[4:8] + l[9:13] + l[14:18]]
            expected = record["outer"] + record["inner"] + [record["paddingLeft"], record["paddingTop"],
                                                            record["paddingRight"], record["paddingBottom"]]
            check(np.allclose(values, expected, atol=1e-6), "record %s arrived as %s, not %s" % (name, values, expected))
        sprites = {o["name"]: o for o in scene["objects"][0]["children"][1]["children"]}
        for l in (l for l in lines if l[1] == "tint"):
            authored = next(c for c in sprites[l[2]]["components"] if c.get("script") == "UISprite")["fields"]["mColor"]
            check(np.allclose([float(v) for v in l[3:7]], authored, atol=1e-6), "the tint of %s arrived as %s" % (l[2], l[3:7]))

        events = [" ".join(l[4:]) for l in lines if l[1] == "event"]
        check(events == EVENTS, "the events were\n  %s\nnot\n  %s" % ("\n  ".join(events), "\n  ".join(EVENTS)))

        panels = {}
        for l in (l for l in lines if l[1] == "panel"):
            panels[l[4]] = l[6:]
        check(panels.get("Sprites") == ["2", "KitMaterial", "KitPremultipliedMaterial"], "the sprite panel drew %s" % panels.get("Sprites"))
        check(panels.get("Buttons") == ["1", "KitMaterial"], "the button panel drew %s" % panels.get("Buttons"))
        check(panels.get("Clipped") == ["1", "KitMaterial"], "the clipped panel drew %s" % panels.get("Clipped"))

        final = np.asarray(Image.open(final_png).convert("RGBA"))
        check(final.shape[:2] == (HEIGHT, WIDTH), "the screenshot is %s" % (final.shape,))

        # Simple sprites: their image's colour times their tint, inside their box only.
        for name, image, (x, y, w, h), tint in [
                ("odd", "odd", (-120, 200, 31, 21), (1, 1, 1)), ("even", "even", (-70, 200, 32, 20), (1, 0.5, 1)),
                ("trimmed", "trimmed", (-25, 200, 20, 10), (1, 1, 1)),
                ("the copy in texture coordinates", "even", (120, 140, 32, 20), (1, 1, 1)),
                ("Left (idle)", "idle", (-50, -40, 40, 24), (1, 1, 1)), ("Right", "hover", (-10, -40, 40, 24), (1, 1, 1))]:
            colour = [round(c * t) for c, t in zip(image_colour(image), tint)]
            b = box(x, y, w, h)
            check(uniform(final, b, colour), "%s is not %s inside %s" % (name, colour, b))
            if name != "Left (idle)" and name != "Right":
                check(ring_is_background(final, b), "%s spills out of %s" % (name, b))

        # Nine-slice: corners keep their 8 x 8 cells at either size; the centre stretches or stays out.
        for x, y, w, h, centre in [(40, 195, 60, 40, True), (120, 200, 40, 24, False)]:
            left, top, right, bottom = box(x, y, w, h)
            for dx, dy, cl, ct in [(0, 0, left, top), (16, 0, right - 8, top), (0, 16, left, bottom - 8), (16, 16, right - 8, bottom - 8)]:
                colour = image_colour("nine", dx + 4, dy + 4)
                check(uniform(final, (cl, ct, cl + 8, ct + 8), colour, inset=1),
                      "the nine-slice corner (%d, %d) of the %dx%d sprite is not %s" % (dx, dy, w, h, list(colour[:3])))
            middle = (left + 8, top + 8, right - 8, bottom - 8)
            # The stretched centre blends with its neighbours over half a texel (up to 3 pixels here).
            check(uniform(final, middle, image_colour("nine", 12, 12) if centre else (0, 0, 0), inset=4 if centre else 1,
                          tolerance=2 if centre else 0),
                  "the centre of the %dx%d nine-slice is %s" % (w, h, "not stretched" if centre else "drawn"))

        # Tiles: the 8-pixel tile again and again, the last one cut.
        left, top, right, bottom = box(-120, 140, 44, 16)
        row = int(top + 8)
        for column in range(int(left), int(right)):
            expected = image_colour("tile", (column - int(left)) % 8, 4)
            actual = final[row, column, :3].astype(int)
            check(np.abs(actual - expected[:3]).max() <= 2, "tile column %d is %s, not %s" % (column, list(actual), list(expected[:3])))

        # A quarter of the radial gauge: its top-left quadrant alone; half a bar: its left half.
        left, top, right, bottom = box(-60, 140, 32, 32)
        check(uniform(final, (left, top, left + 16, top + 16), image_colour("gauge", 4, 4)), "the quarter gauge's quadrant is not drawn")
        for q in [(left + 16, top, right, top + 16), (left, top + 16, left + 16, bottom), (left + 16, top + 16, right, bottom)]:
            check(uniform(final, q, (0, 0, 0), tolerance=0), "the quarter gauge draws beyond its quadrant at %s" % (q,))
        left, top, right, bottom = box(0, 140, 32, 32)
        check(uniform(final, (left, top, left + 16, top + 16), image_colour("gauge", 4, 4)), "the bar's upper half")
        check(uniform(final, (left, top + 16, left + 16, bottom), image_colour("gauge", 4, 20)), "the bar's lower half")
        check(uniform(final, (left + 16, top, right, bottom), (0, 0, 0), tolerance=0), "the bar goes beyond half")

        # The flip-book shows the image the probe saw after the last rendering.
        shown = [l for l in lines if l[1] == "shown"]
        if shown:
            check(uniform(final, box(60, 140, 10, 10), image_colour(shown[-1][4])), "the walker does not show %s" % shown[-1][4])
            check(len(set(l[4] for l in shown)) == 4, "the walker showed %s" % sorted(set(l[4] for l in shown)))

        # Premultiplied white at half alpha over black.
        check(uniform(final, box(-120, 90, 12, 12), (128, 128, 128), tolerance=1), "the premultiplied glass is not half white")

        # Half of Half lies beyond the clip (x 50): only x 30..50 shows.
        left, top, right, bottom = box(50, -140, 40, 24)
        check(uniform(final, (left, top, 50 + WIDTH / 2, bottom), image_colour("even")), "the clipped button's inner half")
        check(uniform(final, (50 + WIDTH / 2 + 1, top, right + 2, bottom), (0, 0, 0), inset=0, tolerance=0),
              "the clipped button shows beyond its clip")

        # Held, the image button shows its pressed image, resized to it.
        pressed = np.asarray(Image.open(pressed_png).convert("RGBA"))
        b = box(-50, -40, 36, 20)
        check(uniform(pressed, b, image_colour("pressed")), "the held button does not show its pressed image")
        check(uniform(pressed, (b[0] - 2, b[1], b[0] - 1, b[3]), (0, 0, 0), inset=0, tolerance=0), "the pressed image keeps the idle size")
    for failure in failures:
        print("FAILED: " + failure)
    print("%d checks, %d failed" % (checked[0], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
