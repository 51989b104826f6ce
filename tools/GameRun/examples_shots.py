#!/usr/bin/env python3
"""examples_shots.py TOUCH_SCRIPT FOLDER | --check TOUCH_SCRIPT

The closing lines of scripts/play.sh --examples: each screenshot the examples' touch script took,
what it shows and where it is, in the script's order. --check fails when the script takes a
screenshot this table does not describe, so that a new shot gets its line."""
import os
import sys

SHOTS = {
    "colour.png": "the hint's colour picked from its drop-down list",
    "dragged.png": "the crate dragged from its tray onto the shelf",
    "volume-full.png": "the volume slider at full, before its drag",
    "volume.png": "the volume slider dragged to a third",
    "tween-a.png": "the tween examples' cubes moving, first shot",
    "tween-b.png": "the tween examples' cubes moving, second shot",
    "store.png": "the store plugin's test screen",
    "inventory-start.png": "the inventory as it opens",
    "inventory-stored.png": "the sword dragged from its slot into the bag",
    "inventory-equipped.png": "a random item equipped",
    "chat.png": "a line said in the chat, a pin dropped on the floor",
    "helpers-a.png": "the helpers page: a tile hidden, sparks after a click",
    "snap-saved.png": "the helpers page: a bar's angle saved",
    "helpers-b.png": "the helpers page: a group's clip replayed, a ring under a held finger",
    "snap-restored.png": "the helpers page: the bar's angle restored",
    "development.png": "the development panel, its request column's second button pressed",
    "development-font.png": "the development panel, its screen picture cycled on to the font's texture",
    "hurdles.png": "the hurdle picker, hurdle 5 picked",
    "idle.png": "the ad panel's idle button pressed",
    "restart.png": "the ad panel's restart",
    "attribution.png": "the attribution panel's custom event",
    "promoboard.png": "the promoboard panel's cache",
    "video.png": "the video zone panel",
    "social.png": "the social console's init",
    "recording.png": "the recorder panel, the face cam's permission asked",
    "controls.png": "the controls level as it opens",
    "spin-a.png": "the controls' list dragged up, the tile turning, first shot",
    "spin-b.png": "the controls' tile turning, second shot",
    "still-a.png": "the controls' tile standing after the tap on it, first shot",
    "still-b.png": "the controls' tile standing, second shot",
    "controls-end.png": "the controls level at its end, the list back at its top",
    "opening.png": "the controls' second page opening",
    "more.png": "the controls' second page",
    "pressed.png": "the second page's image button held",
    "released.png": "the second page's image button released",
    "icon.png": "the second page's reward icon",
    "poster.png": "the poster turned towards the finger",
    "dragging.png": "the card dragged sideways",
    "map.png": "the map dragged left",
    "more-end.png": "the second page at its end",
    "back.png": "back on the first level after the back key",
}


def shots(script):
    """The screenshot files of a touch script, in its order."""
    with open(script, encoding="utf-8") as f:
        words = [line.split() for line in f if not line.lstrip().startswith("#")]
    return [w[2] for w in words if len(w) >= 3 and w[1] == "screenshot"]


def main():
    if sys.argv[1] == "--check":
        missing = [name for name in shots(sys.argv[2]) if name not in SHOTS]
        for name in missing:
            print("examples_shots: the touch script's %s has no line saying what it shows" % name)
        return 1 if missing else 0
    script, folder = sys.argv[1:3]
    for name in shots(script):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            print("play: %s was not written (see the examples' log)" % path)
            continue
        print("play: %s: %s" % (SHOTS.get(name, "a moment of the touch script"), path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
