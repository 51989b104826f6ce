#!/usr/bin/env python3
"""Runs the player headless on the kit's example level at a fixed 60 frames per second with a touch
script and checks its log: a dragged item released over nothing goes back to its parent, over
the shelf into the shelf, over the floor surface it becomes the drop prefab at the finger; the
typewriter reveals its text a character at a time, holding four times as long after the full
stop; the language list, filled from the localization's files, switches the language to the item
pressed; the shaders' level of detail follows each change of the quality level, 100 a level, and
is left alone while the quality stays; a button loads the inventory level, whose hero starts equipped by full item ids from two
databases with the items' models on their attachment points; a tap takes the shield out of its
slot onto the cursor (its icon, pixel-perfect), another puts it in a bag cell (a copy of a
prefab, showing the item's icon), the trinket slot refuses it, the shield slot takes it back; a tap on the chat line and the keyboard's
text and Done put the line, without its colour codes, into the chat list and empty the line.

Usage: check_kit_examples.py <player> <data folder> <Tests/EndToEnd/KitExamples>"""
import sys

from level_run import LevelRun

WIDTH, HEIGHT = 320, 480
FRAMES = 230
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


def tap(frame, point):
    return ["%d 0 began %s" % (frame, screen(*point)), "%d 0 ended %s" % (frame + 2, screen(*point))]


# The next-level button at (120, 210); on the inventory level (make_scene.py) the shield slot at
# (-60, 130), the trinket slot at (60, 130), the bag's second cell at (-30, 30), the chat line at
# (0, -150).
SHIELD_SLOT, TRINKET_SLOT, CELL, CHAT = (-60, 130), (60, 130), (-30, 30), (0, -150)
TOUCHES += tap(120, (120, 210)) + tap(140, SHIELD_SLOT) + tap(150, CELL) + tap(160, CELL) + tap(170, TRINKET_SLOT) + \
    tap(180, SHIELD_SLOT) + tap(190, CHAT) + ["196 keyboard text Strike [FF0000]now[-]", "200 keyboard done"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def main():
    player, data = sys.argv[1:3]
    with LevelRun(data, "korva-kitexamples-") as run:
        run.shell(width=WIDTH, height=HEIGHT)
        status, log = run.play(player, "\n".join(TOUCHES) + "\n", frames=FRAMES)
        if status != 0:
            print(log[-4000:])
            raise SystemExit("FAILED: the player exited with %d" % status)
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

        # The level of detail: the quality's at start, then 300 and 100 (with something else's 123
        # between, which the unchanged quality leaves).
        details = [(int(l[3]), int(l[4]), int(l[6])) for l in lines if l[1] == "detail"]
        check([(d, q) for f, d, q in details][1:] == [(300, 2), (123, 2), (100, 0)], "the level of detail went %s" % details)
        check(bool(details) and details[0][1] == (details[0][2] + 1) * 100 and details[0][2] != 2,
              "the first level of detail %s" % (details[:1],))

        # The inventory level: each state as the probe logged it when it changed.
        def states(kind):
            return [" ".join(l[2:-2]) for l in lines if l[1] == kind]

        equipped = [l[2:-2] for l in lines if l[1] == "equipped"]
        # shield, its full id, trinket, its id, and the models on the hand and the neck.
        # (A model taken off goes at the end of its frame: states where slot and model disagree pass.)
        # (Names carry the item's random quality first: "Legendary_Grin_Shield".)
        worn = [(e[1].endswith("Grin_Shield") or e[1], e[2], e[4].endswith("Smile_Charm"), e[5],
                 e[7].startswith("Shield_Model"), e[9].startswith("Charm_Model"))
                for e in equipped if (e[1] == "none") == (e[7] == "none")]
        worn = [w for i, w in enumerate(worn) if i == 0 or worn[i - 1] != w]
        expected = [(True, str(1 << 16 | 2), True, "1", True, True),
                    ("none", "0", True, "1", False, True),
                    (True, str(1 << 16 | 2), True, "1", True, True)]
        check(worn == expected, "the equipment went %s" % equipped)
        bags = states("bag")
        # Each cell's item and icon: the prefab's own until an item has been in it, then the item's,
        # then none.
        check(len(bags) == 3 and bags[0] == "none:white none:white none:white none:white" and
              bags[1].split()[0] == "none:white" and bags[1].split()[1].endswith("Grin_Shield:grin") and
              bags[1].split()[2:] == ["none:white", "none:white"] and bags[2] == "none:white none:hidden none:white none:white",
              "the bag went %s" % bags)
        cursors = states("cursor")
        check(cursors == ["white 2x2", "grin 24x16", "white 2x2", "grin 24x16", "white 2x2"], "the cursor went %s" % cursors)
        chats = states("chat")
        check(chats[-1:] == ["list [Strike now] input [] selected False"], "the chat went %s" % chats)
        check(any(c.startswith("list [] input [Strike [FF0000]now[-]") for c in chats), "the chat line was not typed: %s" % chats)
    if failures:
        print("\n".join(failures))
        raise SystemExit("FAILED: %d" % len(failures))
    print("kit examples: all checks passed")


if __name__ == "__main__":
    main()
