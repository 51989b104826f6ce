#!/usr/bin/env python3
"""check_layout.py FOLDER... : the layout of every screen a run shot.

The player run with KORVA_LAYOUT_DUMP set writes, beside each touch-script screenshot NAME.png,
NAME.widgets.json (the widget kit's visible widgets and touch colliders) and NAME.gui.json (the
immediate-mode GUI's controls). This reads every such pair below the folders and reports, per
shot: a label's text past its button, its line width or the screen's edge (a button's text keeps clear of its
frame), or wrapped one word a line; a label under a GUI control (the GUI draws over the widgets); two buttons of the top-most
panel level overlapping; a text under another widget drawn over it (a box, a marker); a button on a frame's border or (partly) off the screen; a GUI button's
text past the button.
Prints one line per fault and exits 1 when there is any, 2 when no dump was found.

As a module: faults(folder) -> ([line], shots read); failure(folder), the end-to-end runs' check
of their own shots."""
import glob
import json
import os
import sys

# Pixels a rectangle may pass another's edge by (rounding of the projection), and the margin a
# text keeps from the screen's edge.
SLACK = 1.5
EDGE = 2.0
# What a button's text keeps clear inside the button: its frame's width.
INSET = 6.0
# A collider over this share of the screen is a backdrop (a popup's tap-to-close), not a button.
BACKDROP = 0.8


def width(r):
    return r[2] - r[0]


def height(r):
    return r[3] - r[1]


def intersection(a, b):
    r = [max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])]
    return r if width(r) > SLACK and height(r) > SLACK else None


def inside(inner, outer, slack=SLACK):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack and inner[2] <= outer[2] + slack and
            inner[3] <= outer[3] + slack)


def show(r):
    return "(%d, %d)-(%d, %d)" % tuple(round(v) for v in r)


def load(path):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def buttons(dump):
    """The kit's touch colliders a finger can reach: drawn (a widget on or below them), inside
    their panel's clip, not a backdrop, on the top-most panel-manager level shown."""
    screen_w, screen_h = dump["screen"]
    found = []
    for p in dump["pressables"]:
        if not p["widget"]:
            continue
        rect = p["rect"]
        if "clip" in p:
            rect = intersection(rect, p["clip"])
            if rect is None:
                continue
        if width(rect) * height(rect) >= BACKDROP * screen_w * screen_h:
            continue
        # Wider or taller than the screen: a surface to drag on (a map, a list's back), not a button.
        if width(p["rect"]) > screen_w + SLACK or height(p["rect"]) > screen_h + SLACK:
            continue
        # A panel parked out of view by the panel manager is not on the screen at all.
        if intersection(rect, [0, 0, screen_w, screen_h]) is None:
            continue
        found.append(dict(p, rect=rect, full=p["rect"]))
    if found:
        top = max(p["level"] for p in found)
        found = [p for p in found if p["level"] == top or p["level"] < 0]
    return found


def owns(outer, inner):
    """outer's object is inner's or one of its ancestors (by the dumps' instance-id chains)."""
    return outer["chain"][0] in inner["chain"]


def plate_beside(plate, text):
    """plate is a child of text's parent in text's panel, drawn before it."""
    return len(plate["chain"]) > 1 and len(text["chain"]) > 1 and plate["chain"][1] == text["chain"][1] and \
        plate["panel"] == text["panel"] and plate["depth"] < text["depth"]


def frame_of(button, widgets):
    """The sliced frame a button stands on: the largest one of its panel around its centre that
    is not the button's own."""
    cx, cy = (button["rect"][0] + button["rect"][2]) / 2, (button["rect"][1] + button["rect"][3]) / 2
    frames = [w for w in widgets if "inner" in w and not owns(button, w) and
              w["rect"][0] <= cx <= w["rect"][2] and w["rect"][1] <= cy <= w["rect"][3] and
              w["panel"] == button.get("panel")]
    return max(frames, key=lambda w: width(w["rect"]) * height(w["rect"])) if frames else None


def shot_faults(name, dump, gui):
    screen_w, screen_h = dump["screen"]
    screen = [0, 0, screen_w, screen_h]
    out = []
    pressed = buttons(dump)
    widgets = dump["widgets"]
    controls = gui["controls"] if gui else []
    gui_buttons = [c for c in controls if c["pressable"]]
    for p in pressed:
        faces = [w for w in widgets if owns(p, w)]
        p["panel"] = faces[0]["panel"] if faces else None
    for w in widgets:
        if w["kind"] != "UILabel" or not w.get("printed", "").strip():
            continue
        text, path, what = w["rect"], w["path"], "label \"%s\"" % w["printed"].replace("\n", " / ")
        if not inside(text, [EDGE, EDGE, screen_w - EDGE, screen_h - EDGE], 0) and intersection(text, screen):
            out.append("%s: %s %s: its text %s reaches the screen's edge" % (name, what, path, show(text)))
        owners = [p for p in pressed if owns(p, w)]
        # The innermost button; a caption wholly beside it (a slot's name under it) is not its text.
        owner = min(owners, key=lambda p: w["chain"].index(p["chain"][0])) if owners else None
        # A list row half scrolled out of its panel's clip keeps its text in its whole rectangle.
        if owner is not None and intersection(text, owner["rect"]):
            r = owner["full"]
            # A badge or a plate of its own on the button holds its text instead: one of the
            # text's objects, or a sibling drawn under it (a badge's dot beside its count).
            plates = [s for s in widgets if s["kind"] != "UILabel" and (owns(s, w) or plate_beside(s, w)) and
                      owner["chain"][0] in s["chain"] and s["chain"][0] != owner["chain"][0] and inside(text, s["rect"])]
            if not plates and not inside(text, [r[0] + INSET, r[1] + INSET, r[2] - INSET, r[3] - INSET], 0):
                out.append("%s: %s %s: its text %s passes its button %s" % (name, what, path, show(text), show(r)))
        if "lineWidth" in w and width(text) > w["lineWidth"] + 2 * SLACK:
            out.append("%s: %s %s: its text is %d wide, its line %d" % (name, what, path, width(text), w["lineWidth"]))
        lines = w["printed"].split("\n")
        if len(lines) > 1 and "\n" not in w["text"] and all(len(line.split()) <= 1 for line in lines):
            out.append("%s: %s %s: wrapped one word a line" % (name, what, path))
        for c in controls:
            # A GUI label covers where its text is; boxes, fields and buttons their whole
            # rectangle; an area drawn without a background its text alone.
            drawn = c.get("background", True) or c["pressable"]
            cover = c["rect"] if drawn and not (not c["pressable"] and c["text"]) else c.get("textRect")
            if cover and intersection(text, cover):
                out.append("%s: %s %s: its text %s lies under the GUI's \"%s\" %s" %
                           (name, what, path, show(text), c["text"], show(c["rect"])))
    # What is drawn over a text of the top level: a panel nearer the camera, or a
    # higher depth in the same panel; not its own parts, not a backdrop.
    top = max([w["level"] for w in widgets] + [-1])
    shown = [w for w in widgets if w["level"] == top or w["level"] < 0]
    covers = [w for w in shown if w["kind"] != "UILabel" and
              width(w["rect"]) * height(w["rect"]) < BACKDROP * screen_w * screen_h]
    targets = [(w, w["rect"], "label \"%s\"" % w["printed"].replace("\n", " / ")) for w in shown
               if w["kind"] == "UILabel" and w.get("printed", "").strip()]
    for target, rect, what in targets:
        for c in covers:
            if owns(c, target) or owns(target, c):
                continue
            same = c["panel"] == target.get("panel")
            above = c["depth"] > target["depth"] if same else c.get("z", 0) < target.get("z", 0) - 1e-4
            if above and intersection(rect, c["rect"]):
                out.append("%s: %s %s %s lies under %s %s" % (name, what, target["path"], show(rect), c["path"], show(c["rect"])))
    for p in pressed:
        frame = frame_of(p, widgets)
        if frame is not None and intersection(p["rect"], frame["rect"]) and not inside(p["rect"], frame["inner"], 0):
            out.append("%s: button %s %s straddles the border of %s %s" %
                       (name, p["path"], show(p["rect"]), frame["path"], show(frame["inner"])))
    both = [(p["path"], p["rect"], p["chain"]) for p in pressed] + \
        [("GUI \"%s\"" % c["text"], c["rect"], [-1 - i]) for i, c in enumerate(gui_buttons)]
    for i, (a, ra, ca) in enumerate(both):
        if not inside(ra, screen):
            out.append("%s: button %s %s is off the screen" % (name, a, show(ra)))
        for b, rb, cb in both[i + 1:]:
            # A button on a larger touch surface (a card's, a row's, a shelf's) is inside it.
            if ca[0] in cb or cb[0] in ca or inside(ra, rb, 0) or inside(rb, ra, 0):
                continue
            if intersection(ra, rb):
                out.append("%s: buttons %s %s and %s %s overlap" % (name, a, show(ra), b, show(rb)))
    for c in gui_buttons:
        if "textRect" in c and not inside(c["textRect"], c["rect"]):
            out.append("%s: GUI button \"%s\": its text %s passes the button %s" %
                       (name, c["text"], show(c["textRect"]), show(c["rect"])))
    return out


def faults(folder):
    """Every fault of the dumps below folder, and how many shots were read."""
    out, count = [], 0
    for path in sorted(glob.glob(os.path.join(folder, "**", "*.widgets.json"), recursive=True)):
        base = path[:-len(".widgets.json")]
        dump = load(path)
        count += 1
        out += shot_faults(os.path.relpath(base, folder), dump, load(base + ".gui.json"))
    return out, count


def failure(folder):
    """What a run whose player wrote the dumps fails with: no dump below folder, or every fault
    found; None when its shots are laid out well."""
    found, count = faults(folder)
    if count == 0:
        return "the layout check: no layout dump below %s" % folder
    if found:
        return "the layout check: %d faults in %d shots:\n%s" % (len(found), count, "\n".join(found))
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    total, count = [], 0
    for folder in sys.argv[1:]:
        found, read = faults(folder)
        total += found
        count += read
    for line in total:
        print(line)
    if count == 0:
        print("check_layout: no layout dump below " + ", ".join(sys.argv[1:]))
        return 2
    print("check_layout: %d shots, %d faults" % (count, len(total)))
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
