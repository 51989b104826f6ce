#!/usr/bin/env python3
"""check_atlas_icons.py ATLAS_FOLDER ATLAS_MAKER

The screens' atlas (Content/Game/Screens/Atlas) is what the atlas maker draws of its description,
and every mark the screens put beside a number (the currencies, grades, league ranks, reward
kinds, the ranking's moves, the chip piles) and each of the slot machine's symbols is an icon
there, not a flat square: read back from the committed PNG with Pillow, its corners are clear,
its inside holds at least three distinct colours and no one colour covers most of it. The sparks' texture is a glint: opaque at its
centre, clear at its corners."""
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

# The names the game's code and layouts give the marks (grade_icon_N, league rank names, the
# shop's and reward kinds' pictures, the marks beside the screens' numbers, the tutorial's lane and
# ball).
RANKS = ["Champion", "Grand Master", "Master", "Diamond I", "Diamond II", "Platinum I", "Platinum II", "Platinum III",
         "Gold I", "Gold II", "Gold III", "Silver I", "Silver II", "Silver III", "Bronze I", "Bronze II", "Bronze III",
         "Iron I", "Iron II", "Rookie"]
MARKS = (["grade_icon_%d" % i for i in range(7)] + RANKS +
         ["shop_%s_%d" % (kind, i) for kind in ("gold", "chips", "ticket", "pack") for i in (1, 2)] +
         ["reward_kind0", "reward_kind2", "reward_kind_other", "icon_gold", "icon_chips", "icon_ticket", "icon_item",
          "icon_xp", "icon_record", "icon_up", "icon_down", "icon_same", "icon_new", "icon_turn", "icon_ball", "icon_check", "icon_friend",
          "mark_current", "status_light", "tutorial_lane",
          "chips_pile_win", "chips_pile_lose", "chips_pile_gold", "chips_pile_silver", "chips_pile_bronze"] +
         ["slot_%s" % symbol for symbol in ("cherry", "bell", "bar", "seven", "pin", "ball", "any")])

problems = []


def check(ok, message):
    if not ok:
        problems.append(message)


def flat_square(image):
    """What makes the image no icon, or None."""
    width, height = image.size
    corners = [image.getpixel((x, y))[3] for x in (0, width - 1) for y in (0, height - 1)]
    if max(corners) > 40:
        return "its corners are opaque (alpha %s)" % corners
    opaque = [p[:3] for p in image.getdata() if p[3] > 200]
    if len(opaque) < width * height // 8:
        return "only %d of its %d pixels are opaque" % (len(opaque), width * height)
    counts = {}
    for p in opaque:
        key = tuple(c // 16 for c in p)
        counts[key] = counts.get(key, 0) + 1
    if len(counts) < 3:
        return "it holds %d colours" % len(counts)
    if max(counts.values()) > 0.8 * len(opaque):
        return "one colour covers %d of its %d opaque pixels" % (max(counts.values()), len(opaque))
    return None


def main():
    folder, maker = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "atlas.json"), encoding="utf-8") as f:
        description = json.load(f)
    with open(os.path.join(folder, "Screens.prefab"), encoding="utf-8") as f:
        sprites = {s["name"]: s for s in json.load(f)["components"][0]["fields"]["mSprites"]}
    atlas = Image.open(os.path.join(folder, "Screens.png")).convert("RGBA")

    # The committed files are the maker's drawing of the description.
    with tempfile.TemporaryDirectory() as made:
        subprocess.run([sys.executable, maker, os.path.join(folder, "atlas.json"), made, "Atlas", "--plain"], check=True,
                       capture_output=True)
        for name in ["Screens.png"] + [t["name"] + ".png" for t in description.get("textures", [])]:
            fresh = Image.open(os.path.join(made, name)).convert("RGBA")
            kept = Image.open(os.path.join(folder, name)).convert("RGBA")
            check(fresh.size == kept.size and fresh.tobytes() == kept.tobytes(),
                  "%s is not what the atlas maker draws of atlas.json" % name)
        with open(os.path.join(made, "Screens.prefab"), encoding="utf-8") as f:
            check(json.load(f)["components"][0]["fields"]["mSprites"] == list(sprites.values()),
                  "Screens.prefab's records are not the maker's")

    for name in MARKS:
        if name not in sprites:
            problems.append("the atlas has no %s" % name)
            continue
        x, y, w, h = sprites[name]["outer"]
        check(w >= 16 and h >= 16, "%s is %d x %d pixels: too small to draw" % (name, w, h))
        why = flat_square(atlas.crop((x, y, x + w, y + h)))
        check(why is None, "%s is a flat square: %s" % (name, why))

    spark = Image.open(os.path.join(folder, "Spark.png")).convert("RGBA")
    width, height = spark.size
    centre = spark.getpixel((width // 2, height // 2))[3]
    corners = max(spark.getpixel((x, y))[3] for x in (0, width - 1) for y in (0, height - 1))
    check(centre > 200 and corners < 10, "the spark's alpha is %d at its centre and %d at its corners" % (centre, corners))

    for problem in problems:
        print("atlas icons: " + problem)
    if problems:
        return 1
    print("atlas icons: %d marks drawn as icons, the committed atlas the maker's" % len(MARKS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
