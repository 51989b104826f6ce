#!/usr/bin/python3
"""check_windows_run.py PLAYER DATA SCRIPT SKIN: runs the player on the windows level with the
touch script: the window dragged by its title bar, then the thumb of the laid-out slider inside
it. Checks the places and values the probe logs (the slider's rectangle worked out from the skin
file's window padding) and, in the last frame, the window drawn where the drag left it, focused,
with the slider's thumb where its drag left it, and nothing left at its first place (Pillow: the
built-in skin's images as point-sampled nine-slices over the black screen). Exits 0 when
everything holds."""
import json
import os
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "IMGUI"))
from check_gui_run import compare, nine_slice, over_black, run_player  # noqa: E402

START = (20, 20, 200, 120)
DRAG = (150, 100)  # the title bar's drag
THUMB_DRAG = 86    # the thumb's, in two steps of 43


def slider_in_window(skin):
    """The laid-out slider's rectangle in the window: the column fills the window inside its
    padding (the slider has no margins), the slider the skin's fixed height."""
    fields = json.load(open(os.path.join(skin, "GameSkin.json")))["fields"]
    padding = fields["m_window"]["m_Padding"]
    width = START[2] - padding["m_Left"] - padding["m_Right"]
    return (padding["m_Left"], padding["m_Top"], width, fields["m_horizontalSlider"]["m_FixedHeight"]), fields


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


def main():
    player, data, script, skin = sys.argv[1:5]
    folder = tempfile.mkdtemp(prefix="korva-windows-")
    try:
        output, problems, shot = run_player(player, data, script, 80, folder)
        lines = [line[len("WindowProbe: "):] for line in output.splitlines() if line.startswith("WindowProbe: ")]
        slider, fields = slider_in_window(skin)
        moved = (START[0] + DRAG[0], START[1] + DRAG[1]) + START[2:]
        thumb_width = fields["m_horizontalSliderThumb"]["m_FixedWidth"]
        # Units per pixel of thumb travel: 100 over the track less the thumb.
        step = 100.0 / (slider[2] - thumb_width)
        values = ["slider %g on Used" % round(43 * step * n, 3) for n in (1, 2)]
        windows = [line for line in lines if line.startswith("window at")]
        if not windows or windows[0] != "window at " + place(START) or windows[-1] != "window at " + place(moved):
            problems.append("window places %s, expected from %s to %s" % (windows, place(START), place(moved)))
        if "slider at %s in window 1" % place(slider) not in lines:
            problems.append("the slider is not at %s in the window: %s" % (place(slider), lines))
        logged = [line for line in lines if line.startswith("slider ") and " on " in line]
        if logged != values:
            problems.append("slider values %s, expected %s" % (logged, values))
        if os.path.exists(shot):
            frame = Image.open(shot).convert("RGB")
            expected = expected_window(skin, fields, slider, THUMB_DRAG)
            # The title's text (its descenders reach row 19) is left out.
            problem = compare(frame, expected, moved[:2], "window", skip=(40, 0, 160, 20))
            if problem:
                problems.append(problem)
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
