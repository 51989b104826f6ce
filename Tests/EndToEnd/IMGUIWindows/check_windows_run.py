#!/usr/bin/python3
"""check_windows_run.py PLAYER DATA SCRIPT SKIN: runs the player on the windows level with the
touch script: the window dragged by its title bar, then the thumb of the laid-out slider inside
it, then a tap on the laid-out text entry above the slider, typing on the keyboard it opens and
its Done button. Checks the places and values the probe logs (the column's rectangles worked out
from the skin file's window padding and margins; the entry's height is the font's), the typed
text cut to the entry's 12 characters and reported changed only on the repaint after Done, and,
in the last frame, the window drawn where the drag left it, focused, with the slider's thumb where
its drag left it, the entry's text drawn, and nothing left at the window's first place (Pillow:
the built-in skin's images as point-sampled nine-slices over the black screen). Exits 0 when
everything holds."""
import json
import os
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "IMGUI"))
from check_gui_run import nine_slice, over_black, run_player  # noqa: E402

START = (20, 20, 200, 120)
DRAG = (150, 100)  # the title bar's drag
THUMB_DRAG = 86    # the thumb's, in two steps of 43
# "Bowling Lane 7" typed into an entry of at most 12 characters.
ENTRY_TEXT = "entry 'Bowling Lane' changed %s on Repaint"


def column_in_window(skin, entry_height):
    """The laid-out entry's and slider's rectangles in the window: the column fills the window
    inside its padding and takes the smaller side margins of its children (the slider's, 0), so
    the entry keeps its own; the first child starts at the padding's top, the slider follows
    after the larger of the entry's bottom and its own top margin, at the skin's fixed height."""
    fields = json.load(open(os.path.join(skin, "GameSkin.json")))["fields"]
    padding = fields["m_window"]["m_Padding"]
    margin = fields["m_textField"].get("m_Margin", {})
    slider_style = fields["m_horizontalSlider"]
    width = START[2] - padding["m_Left"] - padding["m_Right"]
    entry = (padding["m_Left"] + margin.get("m_Left", 0), padding["m_Top"],
             width - margin.get("m_Left", 0) - margin.get("m_Right", 0), entry_height)
    gap = max(margin.get("m_Bottom", 0), slider_style.get("m_Margin", {}).get("m_Top", 0))
    slider = (padding["m_Left"], padding["m_Top"] + entry_height + gap, width, slider_style["m_FixedHeight"])
    return entry, slider, fields


def place(rect):
    return " ".join("%g" % value for value in rect)


def expected_window(skin, fields, slider, thumb_x):
    window = fields["m_window"]["m_Border"]
    frame = nine_slice(Image.open(os.path.join(skin, "window on.png")).convert("RGBA"), START[2:],
                       window["m_Left"], window["m_Right"], window["m_Top"], window["m_Bottom"])
    image = over_black(frame).convert("RGBA")
    track = nine_slice(Image.open(os.path.join(skin, "horizontalslider.png")).convert("RGBA"), slider[2:], 3, 3, 3, 3)
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    layer.paste(track, slider[:2])
    image = Image.alpha_composite(image, layer)
    thumb = Image.open(os.path.join(skin, "slider thumb.png")).convert("RGBA")
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    layer.paste(thumb, (slider[0] + thumb_x, slider[1]))
    return Image.alpha_composite(image, layer).convert("RGB")


def compare_outside(frame, expected, origin, skips, tolerance=2):
    """The frame against the expected image at origin, outside the skipped boxes (x0, y0, x1, y1)."""
    ox, oy = origin
    for y in range(expected.size[1]):
        for x in range(expected.size[0]):
            if any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in skips):
                continue
            want = expected.getpixel((x, y))
            got = frame.getpixel((ox + x, oy + y))[:3]
            if any(abs(a - b) > tolerance for a, b in zip(want, got)):
                return "window: pixel (%d, %d) is %s, expected %s" % (ox + x, oy + y, got, want)
    return None


def main():
    player, data, script, skin = sys.argv[1:5]
    folder = tempfile.mkdtemp(prefix="korva-windows-")
    try:
        output, problems, shot = run_player(player, data, script, 80, folder)
        lines = [line[len("WindowProbe: "):] for line in output.splitlines() if line.startswith("WindowProbe: ")]
        placed = [line.split() for line in lines if line.startswith("entry at ")]
        entry_height = int(float(placed[0][5])) if placed and len(placed[0]) > 5 else 0
        entry, slider, fields = column_in_window(skin, entry_height)
        moved = (START[0] + DRAG[0], START[1] + DRAG[1]) + START[2:]
        thumb_width = fields["m_horizontalSliderThumb"]["m_FixedWidth"]
        # Units per pixel of thumb travel: 100 over the track less the thumb.
        step = 100.0 / (slider[2] - thumb_width)
        values = ["slider %g on Used" % round(43 * step * n, 3) for n in (1, 2)]
        windows = [line for line in lines if line.startswith("window at")]
        if not windows or windows[0] != "window at " + place(START) or windows[-1] != "window at " + place(moved):
            problems.append("window places %s, expected from %s to %s" % (windows, place(START), place(moved)))
        if entry_height < 10 or "entry at %s slider at %s in window 1" % (place(entry), place(slider)) not in lines:
            problems.append("the column is not at %s and %s in the window: %s" % (place(entry), place(slider), lines))
        logged = [line for line in lines if line.startswith("slider ") and " on " in line]
        if logged != values:
            problems.append("slider values %s, expected %s" % (logged, values))
        typed = [line for line in lines if line.startswith("entry '")]
        if typed != [ENTRY_TEXT % "False", ENTRY_TEXT % "True"]:
            problems.append("entry reports %s, expected the 12 characters unchanged while typing, then changed" % typed)
        if os.path.exists(shot):
            frame = Image.open(shot).convert("RGB")
            expected = expected_window(skin, fields, slider, THUMB_DRAG)
            # The title's text (its descenders reach row 19) and the entry are left out.
            entry_box = (entry[0], entry[1], entry[0] + entry[2], entry[1] + entry[3])
            problem = compare_outside(frame, expected, moved[:2], ((40, 0, 160, 20), entry_box))
            if problem:
                problems.append(problem)
            text = frame.crop((moved[0] + entry[0] + 4, moved[1] + entry[1] + 4,
                               moved[0] + entry[0] + entry[2] - 4, moved[1] + entry[1] + entry[3] - 4))
            if max(max(p) for p in text.getdata()) < 200:
                problems.append("the entry shows no text")
            empty = frame.crop((START[0], START[1], moved[0], moved[1]))
            if empty.getbbox() is not None:
                problems.append("something is left at the window's first place: %s" % (empty.getbbox(),))
        else:
            problems.append("no screenshot written")
        if problems:
            print(output[-6000:])
            print("\n".join(problems))
            return 1
        print("window run as expected")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
