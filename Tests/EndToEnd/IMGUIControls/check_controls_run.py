#!/usr/bin/python3
"""check_controls_run.py PLAYER DATA SCRIPT SKIN: runs the player on the controls level with the
touch script: the slider's thumb dragged, then its track pressed at the right end, and a press on
the choice grid released outside it; a tap on the laid-out column's button and its slider's thumb
dragged. Checks the values the probe logs, the column's rectangles worked out from the skin file,
and, in the last frame, both sliders drawn with their thumbs where the drags left them (Pillow:
the built-in skin's track and thumb images, point-sampled nine-slices over the black screen).
Exits 0 when everything holds."""
import json
import os
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "IMGUI"))
from check_gui_run import compare, nine_slice, run_player  # noqa: E402

# The fixed area of the laid-out column and where its slider's thumb ends (value 50 of 0..100
# over 112 - 12 pixels).
AREA = (320, 40, 112, 200)
LAID_OUT_THUMB = 50


def margins(style):
    offset = style.get("m_Margin", {})
    return [offset.get("m_" + side, 0) for side in ("Left", "Right", "Top", "Bottom")]


def laid_out_column(skin):
    """The button's and the slider's rectangles inside the area, from the skin file: the column
    takes the smaller of its children's side margins as its own, which the area lays out from 0,
    so each child keeps its own side margins less that; the first child's top margin is the
    column's own (not added), then the button's fixed 30, the 10-point gap and the larger of the
    button's bottom and the slider's top margin; the slider is the skin's fixed height. Both
    stretch (the skin leaves stretch-width at its default, on)."""
    fields = json.load(open(os.path.join(skin, "GameSkin.json")))["fields"]
    button, slider = fields["m_button"], fields["m_horizontalSlider"]
    bl, br, bt, bb = margins(button)
    sl, sr, st, sb = margins(slider)
    column_left, column_right = min(bl, sl), min(br, sr)
    full = AREA[2] + column_left + column_right
    button_rect = (bl - column_left, 0, full - bl - br, 30)
    slider_rect = (sl - column_left, 30 + 10 + max(bb, st), full - sl - sr, slider["m_FixedHeight"])
    return button_rect, slider_rect


def place(rect):
    return ",".join("%g" % value for value in rect)


EXPECTED = [
    # Two pixels per unit: 50 points of drag are 25.
    "slider 25 on Used",
    "slider 50 on Used",
    # The press beside the thumb puts its centre there: (251 - 40 - 6) / 2 = 102.5, at most 100.
    "slider 100 on Used",
    # Released at (200, 300), below the grid: the nearest button is the last (162, 192, 118, 28).
    "grid 3 on Used",
    # The laid-out button's release, then 25 and 50 points of drag at a pixel per unit.
    "layout button on Used",
    "layout slider 25 on Used",
    "layout slider 50 on Used",
    "quit at slider 100 grid 3 layout slider 50",
]


def expected_slider(skin, width=212, thumb_x=200):
    """The slider's track of the width with its thumb thumb_x pixels along (by default the fixed
    slider at 100 of 0..100)."""
    track = nine_slice(Image.open(os.path.join(skin, "horizontalslider.png")).convert("RGBA"), (width, 12), 3, 3, 3, 3)
    thumb = Image.open(os.path.join(skin, "slider thumb.png")).convert("RGBA")
    image = Image.new("RGBA", (width, 12), (0, 0, 0, 255))
    image = Image.alpha_composite(image, track)
    layer = Image.new("RGBA", (width, 12), (0, 0, 0, 0))
    layer.paste(thumb, (thumb_x, 0))
    return Image.alpha_composite(image, layer).convert("RGB")


def main():
    player, data, script, skin = sys.argv[1:5]
    folder = tempfile.mkdtemp(prefix="korva-controls-")
    try:
        output, problems, shot = run_player(player, data, script, 100, folder)
        lines = [line[len("ControlsProbe: "):] for line in output.splitlines() if line.startswith("ControlsProbe: ")]
        button_rect, slider_rect = laid_out_column(skin)
        expected = ["layout button at %s slider at %s" % (place(button_rect), place(slider_rect))] + EXPECTED
        if lines != expected:
            problems.append("the probe logged %s, expected %s" % (lines, expected))
        if os.path.exists(shot):
            frame = Image.open(shot).convert("RGB")
            problem = compare(frame, expected_slider(skin), (40, 100), "slider")
            if problem:
                problems.append(problem)
            laid_out = expected_slider(skin, slider_rect[2], LAID_OUT_THUMB)
            problem = compare(frame, laid_out, (AREA[0] + slider_rect[0], AREA[1] + slider_rect[1]), "laid-out slider")
            if problem:
                problems.append(problem)
        else:
            problems.append("no screenshot written")
        if problems:
            print(output[-6000:])
            print("\n".join(problems))
            return 1
        print("controls run as expected")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
