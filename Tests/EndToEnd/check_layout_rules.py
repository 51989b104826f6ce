#!/usr/bin/env python3
"""check_layout_rules.py: check_layout.py's rules on small dumps written here by hand, each
laid out so that exactly its fault is there (or none), on a 640 x 960 screen."""
import json
import os
import sys
import tempfile

import check_layout

SCREEN = [640, 960]


IDS = {}


def chain(path, row=0):
    """Instance ids of the path's objects, itself first; row tells list rows of one name apart."""
    parts = path.split("/")
    return [IDS.setdefault(("/".join(parts[:n]), row if n > 2 else 0), len(IDS) + 1) for n in range(len(parts), 0, -1)]


def label(path, rect, printed, text=None, row=0, **more):
    return dict(kind="UILabel", path=path, rect=rect, depth=3, panel="Root", level=more.pop("level", 0),
                text=printed if text is None else text, printed=printed, chain=chain(path, row), **more)


def sprite(path, rect, inner=None, row=0):
    found = dict(kind="UISlicedSprite" if inner else "UISprite", path=path, rect=rect, depth=1, panel="Root", level=0,
                 chain=chain(path, row))
    if inner:
        found["inner"] = inner
    return found


def button(path, rect, level=0, row=0, **more):
    return dict(path=path, rect=rect, widget=True, level=level, chain=chain(path, row), **more)


def gui(text, rect, pressable, text_rect=None, background=True):
    control = dict(style="", text=text, rect=rect, pressable=pressable, background=background)
    if text_rect:
        control["textRect"] = text_rect
    return control


OK = label("Root/Play/Caption", [150, 420, 250, 440], "Play")
PLAY = button("Root/Play", [100, 400, 300, 460])
# (name, widgets, pressables, GUI controls or None, the faults' beginnings after the shot's name)
CASES = [
    ("laid out well", [OK], [PLAY, button("Root/Quit", [100, 480, 300, 540])], None, []),
    ("text past its button", [label("Root/Play/Caption", [90, 420, 250, 440], "Play")], [PLAY], None,
     ['label "Play" Root/Play/Caption: its text (90, 420)-(250, 440) passes its button']),
    ("text on its button's frame", [label("Root/Play/Caption", [150, 420, 250, 457], "Play")], [PLAY], None,
     ['label "Play" Root/Play/Caption: its text (150, 420)-(250, 457) passes its button']),
    ("text at the screen's edge", [label("Root/Note", [1, 20, 80, 40], "+reward")], [], None,
     ['label "+reward" Root/Note: its text (1, 20)-(80, 40) reaches the screen\'s edge']),
    ("text past its line", [label("Root/Note", [100, 20, 300, 40], "Development", lineWidth=120.0)], [], None,
     ['label "Development" Root/Note: its text is 200 wide, its line 120']),
    ("one word a line", [label("Root/Note", [100, 20, 140, 80], "link\nG\nGold", text="link G Gold")], [], None,
     ['label "link / G / Gold" Root/Note: wrapped one word a line']),
    ("lines of its own", [label("Root/Note", [100, 20, 140, 80], "link\nG\nGold", text="link\nG\nGold")], [], None, []),
    ("buttons overlapping", [OK], [PLAY, button("Root/Chips", [250, 440, 400, 500])], None,
     ["buttons Root/Play (100, 400)-(300, 460) and Root/Chips (250, 440)-(400, 500) overlap"]),
    ("a button on a card", [OK], [PLAY, button("Root/Card", [50, 300, 600, 700])], None, []),
    ("overlap below a popup", [OK, label("Root/1/Popup/OK/Caption", [280, 620, 360, 640], "OK", level=1)],
     [PLAY, button("Root/Chips", [250, 440, 400, 500]), button("Root/1/Popup/OK", [240, 600, 400, 660], level=1)],
     None, []),
    ("a backdrop", [OK], [PLAY, button("Root/1/Dim", [0, 0, 640, 960], level=0)], None, []),
    ("a row half clipped", [label("Root/List/Row 9/Caption", [140, 462, 200, 477], "Row 9")],
     [button("Root/List/Row 9", [50, 440, 290, 500], clip=[0, 100, 640, 480])], None, []),
    ("a button off the screen", [label("Root/Post/Caption", [560, 420, 620, 440], "Post")],
     [button("Root/Post", [540, 400, 700, 460])], None,
     ["button Root/Post (540, 400)-(700, 460) is off the screen"]),
    ("a parked panel", [], [button("Root/Post", [-100000, 400, -99800, 460])], None, []),
    ("clipped away", [], [button("Root/List/Row 9", [100, 1000, 300, 1060], clip=[0, 100, 640, 900])], None, []),
    ("a title under the GUI", [label("Root/Title", [200, 30, 440, 55], "Promoboard")], [],
     [gui("Cache", [0, 0, 304, 140], True, [100, 60, 200, 80])],
     ['label "Promoboard" Root/Title: its text (200, 30)-(440, 55) lies under the GUI\'s "Cache"']),
    ("beside a GUI label's text", [label("Root/Title", [200, 30, 440, 55], "Promoboard")], [],
     [gui("Hurdle 5", [0, 0, 600, 600], False, [5, 100, 140, 140])], []),
    ("rows of one name", [label("Root/List/Slot/Invite/Caption", [110, 420, 130, 440], "+", row=1),
                          label("Root/List/Slot/Invite/Caption", [210, 420, 230, 440], "+", row=2)],
     [button("Root/List/Slot/Invite", [100, 410, 140, 450], row=1), button("Root/List/Slot/Invite", [200, 410, 240, 450], row=2)],
     None, []),
    ("a caption under its slot", [label("Root/Slot/Name", [60, 470, 340, 490], "Crafted Bronze Sword")],
     [button("Root/Slot", [150, 400, 250, 460])], None, []),
    ("a badge on its button's corner", [sprite("Root/Shop/Badge", [280, 390, 310, 420]),
                                        label("Root/Shop/Badge/Count", [288, 392, 302, 416], "1"), OK],
     [button("Root/Shop", [100, 400, 300, 460])], None, []),
    ("a badge's dot beside its count", [sprite("Root/Shop/Badge/Dot", [280, 390, 310, 420]),
                                        label("Root/Shop/Badge/Count", [288, 392, 302, 416], "1"), OK],
     [button("Root/Shop", [100, 400, 300, 460])], None, []),
    ("a count past its button, its dot drawn over it", [dict(sprite("Root/Shop/Badge/Dot", [280, 390, 310, 420]), depth=4),
                                                        label("Root/Shop/Badge/Count", [288, 392, 302, 416], "1"), OK],
     [button("Root/Shop", [100, 400, 300, 460])], None,
     ['label "1" Root/Shop/Badge/Count: its text (288, 392)-(302, 416) passes its button',
      'label "1" Root/Shop/Badge/Count (288, 392)-(302, 416) lies under Root/Shop/Badge/Dot']),
    ("a button on its popup's border", [sprite("Root/Popup/Frame", [60, 180, 580, 940], [80, 200, 560, 920]),
                                         sprite("Root/Popup/Post/Face", [250, 874, 410, 934]),
                                         label("Root/Popup/Post/Caption", [292, 892, 372, 922], "Post")],
     [button("Root/Popup/Post", [250, 874, 410, 934])], None,
     ["button Root/Popup/Post (250, 874)-(410, 934) straddles the border of Root/Popup/Frame"]),
    ("a button inside its popup", [sprite("Root/Popup/Frame", [60, 180, 580, 940], [80, 200, 560, 920]),
                                   sprite("Root/Popup/Post/Face", [250, 820, 410, 880]),
                                   label("Root/Popup/Post/Caption", [292, 838, 372, 862], "Post")],
     [button("Root/Popup/Post", [250, 820, 410, 880])], None, []),
    ("a box over the buttons", [OK, sprite("Root/Play/Face", [100, 400, 300, 460]),
                                dict(sprite("Root/Money/Back", [150, 380, 450, 425]), panel="Root/Money", z=-0.1)],
     [PLAY], None, ['label "Play" Root/Play/Caption (150, 420)-(250, 440) lies under Root/Money/Back']),
    ("a box behind the buttons", [OK, sprite("Root/Play/Face", [100, 400, 300, 460]),
                                  dict(sprite("Root/Money/Back", [150, 380, 450, 425]), panel="Root/Money", z=0.1)],
     [PLAY], None, []),
    ("a marker over a caption", [OK, dict(sprite("Root/Finger/Ring", [170, 410, 220, 460]), depth=5)], [PLAY], None,
     ['label "Play" Root/Play/Caption (150, 420)-(250, 440) lies under Root/Finger/Ring']),
    ("a marker under the captions", [OK, dict(sprite("Root/Finger/Ring", [170, 410, 220, 460]), depth=2)], [PLAY], None, []),
    ("beside a GUI area's labels", [label("Root/Title", [200, 30, 440, 55], "Social network")], [],
     [gui("", [0, 0, 640, 960], False, background=False), gui("User id:", [0, 0, 640, 25], False, [0, 2, 60, 22], False)], []),
    ("a GUI field over a title", [label("Root/Title", [200, 30, 440, 55], "Install attribution")], [],
     [gui("", [240, 0, 560, 56], False)], ['label "Install attribution" Root/Title: its text (200, 30)-(440, 55) lies under']),
    ("GUI buttons overlapping", [], [], [gui("0", [0, 440, 100, 580], True, [40, 490, 60, 530]),
                                         gui("4", [0, 500, 100, 640], True, [40, 550, 60, 590])],
     ['buttons GUI "0" (0, 440)-(100, 580) and GUI "4" (0, 500)-(100, 640) overlap']),
    ("a GUI button's text past it", [], [], [gui("Request3026", [0, 0, 100, 70], True, [-2, 26, 103, 45])],
     ['GUI button "Request3026": its text (-2, 26)-(103, 45) passes the button (0, 0)-(100, 70)']),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for number, (name, widgets, pressables, controls, expected) in enumerate(CASES):
            shot = os.path.join(folder, "case%02d" % number)
            with open(shot + ".widgets.json", "w", encoding="utf-8") as out:
                json.dump({"screen": SCREEN, "widgets": widgets, "pressables": pressables}, out)
            if controls is not None:
                with open(shot + ".gui.json", "w", encoding="utf-8") as out:
                    json.dump({"controls": controls}, out)
        found, count = check_layout.faults(folder)
    if count != len(CASES):
        failures.append("%d of the %d dumps were read" % (count, len(CASES)))
    for number, (name, _, _, _, expected) in enumerate(CASES):
        prefix = "case%02d: " % number
        got = [line[len(prefix):] for line in found if line.startswith(prefix)]
        matched = len(got) == len(expected) and all(g.startswith(e) for g, e in zip(got, expected))
        if not matched:
            failures.append("%s: expected %s, found %s" % (name, expected, got))
    for line in failures:
        print("check_layout_rules: " + line)
    print("%d passed, %d failed" % (len(CASES) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
