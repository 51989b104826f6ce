#!/usr/bin/python3
"""check_controls_run.py PLAYER DATA SCRIPT SKIN: runs the player on the controls level with the
touch script: the slider's thumb dragged, then its track pressed at the right end, and a press on
the choice grid released outside it. Checks the values the probe logs and, in the last frame,
the slider drawn with its thumb at the right end (Pillow: the built-in skin's track and thumb
images, point-sampled nine-slices over the black screen). Exits 0 when everything holds."""
import os
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "IMGUI"))
from check_gui_run import compare, nine_slice, run_player  # noqa: E402

EXPECTED = [
    # Two pixels per unit: 50 points of drag are 25.
    "slider 25 on Used",
    "slider 50 on Used",
    # The press beside the thumb puts its centre there: (251 - 40 - 6) / 2 = 102.5, at most 100.
    "slider 100 on Used",
    # Released at (200, 300), below the grid: the nearest button is the last (162, 192, 118, 28).
    "grid 3 on Used",
    "quit at slider 100 grid 3",
]


def expected_slider(skin):
    track = nine_slice(Image.open(os.path.join(skin, "horizontalslider.png")).convert("RGBA"), (212, 12), 3, 3, 3, 3)
    thumb = Image.open(os.path.join(skin, "slider thumb.png")).convert("RGBA")
    image = Image.new("RGBA", (212, 12), (0, 0, 0, 255))
    image = Image.alpha_composite(image, track)
    # The thumb at 100 of 0..100: 200 pixels along the track.
    layer = Image.new("RGBA", (212, 12), (0, 0, 0, 0))
    layer.paste(thumb, (200, 0))
    return Image.alpha_composite(image, layer).convert("RGB")


def main():
    player, data, script, skin = sys.argv[1:5]
    folder = tempfile.mkdtemp(prefix="korva-controls-")
    try:
        output, problems, shot = run_player(player, data, script, 100, folder)
        lines = [line[len("ControlsProbe: "):] for line in output.splitlines() if line.startswith("ControlsProbe: ")]
        if lines != EXPECTED:
            problems.append("the probe logged %s, expected %s" % (lines, EXPECTED))
        if os.path.exists(shot):
            problem = compare(Image.open(shot).convert("RGB"), expected_slider(skin), (40, 100), "slider")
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
