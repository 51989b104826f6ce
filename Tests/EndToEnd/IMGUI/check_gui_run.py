#!/usr/bin/python3
"""check_gui_run.py PLAYER DATA TAPS SKIN: runs the player on the GUI data folder with the touch
script, then checks its log (clicks on MouseUp, control IDs across events, IDs outside OnGUI)
and its last frame against the skin's images as Pillow draws them: nine-slices resized with
nearest sampling, blended over the black clear colour, cut by the clip group, disabled at half
alpha. Exits 0 when everything holds, else prints what differs."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

SCREEN = (480, 320)


def nine_slice(source, size, left, right, top, bottom):
    """The source stretched to size with its four borders kept at their pixel size."""
    w, h = source.size
    tw, th = size
    xs = [(0, left, 0, left), (left, w - right, left, tw - right), (w - right, w, tw - right, tw)]
    ys = [(0, top, 0, top), (top, h - bottom, top, th - bottom), (h - bottom, h, th - bottom, th)]
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if dx1 > dx0 and dy1 > dy0:
                part = source.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.NEAREST)
                out.paste(part, (dx0, dy0))
    return out


def over_black(image, alpha_scale=1.0):
    """Source-alpha blending onto black: each colour times its alpha (times alpha_scale)."""
    result = Image.new("RGB", image.size)
    pixels = [(round(r * a * alpha_scale / 255), round(g * a * alpha_scale / 255), round(b * a * alpha_scale / 255))
              for r, g, b, a in image.getdata()]
    result.putdata(pixels)
    return result


def compare(frame, expected, origin, what, skip=None, tolerance=2):
    ox, oy = origin
    for y in range(expected.size[1]):
        for x in range(expected.size[0]):
            if skip is not None and skip[0] <= x < skip[2] and skip[1] <= y < skip[3]:
                continue
            want = expected.getpixel((x, y))
            got = frame.getpixel((ox + x, oy + y))[:3]
            if any(abs(a - b) > tolerance for a, b in zip(want, got)):
                return "%s: pixel (%d, %d) is %s, expected %s" % (what, ox + x, oy + y, got, want)
    return None


def check_log(output):
    problems = []
    lines = [line[len("GUIProbe: "):] for line in output.splitlines() if line.startswith("GUIProbe: ")]
    if "outside 1 2 3" not in lines:
        problems.append("control IDs outside OnGUI are not 1 2 3")
    clicks = [line for line in lines if line.startswith("clicked")]
    if clicks != ["clicked 1 on MouseUp changed True", "clicked 2 on MouseUp changed True"]:
        problems.append("clicks: %s" % clicks)
    events = [re.match(r"event (\w+) at (\S+) (\S+) ids (\d+) (\d+) hot (\d+)", line) for line in lines]
    events = [m.groups() for m in events if m]
    kinds = {e[0] for e in events}
    for kind in ("Layout", "Repaint", "MouseDown", "MouseUp"):
        if kind not in kinds:
            problems.append("no %s event reached OnGUI" % kind)
    if {(e[3], e[4]) for e in events} != {("4", "5")}:
        problems.append("control IDs changed between events: %s" % sorted({(e[3], e[4]) for e in events}))
    # The button is hot from its MouseDown to its MouseUp; the MouseUp sent far away after it
    # finds the hot control cleared (and is hidden from the script, the pointer being outside).
    far = [e for e in events if e[1] == "3.402823E+38"]
    if not far or any(e[5] != "0" for e in far) or "Ignore" not in {e[0] for e in far}:
        problems.append("the far MouseUp after a tap: %s" % far[:3])
    downs = [i for i, e in enumerate(events) if e[0] == "MouseDown" and e[1] == "100"]
    if len(downs) != 2 or any(events[i + 1][5] == "0" for i in downs):
        problems.append("the button did not become hot on its MouseDown")
    if "quit after 2 clicks" not in lines:
        problems.append("the script did not quit after two clicks")
    return problems


def check_frame(frame, skin):
    problems = []
    if frame.size != SCREEN:
        return ["frame is %s, expected %s" % (frame.size, SCREEN)]
    button = Image.open(os.path.join(skin, "button.png")).convert("RGBA")
    box = Image.open(os.path.join(skin, "box.png")).convert("RGBA")
    # The two buttons in their normal state, 4-pixel borders; their text is left out.
    for name, top in (("button One", 100), ("button Two", 180)):
        expected = over_black(nine_slice(button, (120, 40), 4, 4, 4, 4))
        problem = compare(frame, expected, (40, top), name, skip=(20, 6, 100, 34))
        if problem:
            problems.append(problem)
        text = frame.crop((60, top + 6, 140, top + 34))
        if max(max(p[:3]) for p in text.getdata()) < 230:
            problems.append("%s: no white text inside" % name)
    # The box with overflow 2 at (-20, 10, 80, 80) in the clip group at (250, 40, 100, 60): drawn
    # at (228, 48, 84, 84) and cut at the group's left and bottom edges.
    drawn = over_black(nine_slice(box, (84, 84), 3, 3, 3, 3))
    visible = drawn.crop((250 - 228, 0, 84, 100 - 48))
    problem = compare(frame, visible, (250, 48), "clipped box")
    if problem:
        problems.append(problem)
    for point in ((249, 60), (300, 100), (300, 47), (313, 60)):
        if frame.getpixel(point)[:3] != (0, 0, 0):
            problems.append("clipped box: pixel %s outside it is %s" % (point, frame.getpixel(point)[:3]))
    # The disabled box: the background colour's alpha halved (0.5 as 8 bits: 128).
    expected = over_black(nine_slice(box, (60, 40), 3, 3, 3, 3), 128 / 255)
    problem = compare(frame, expected, (250, 200), "disabled box")
    if problem:
        problems.append(problem)
    # The label: the skin's label text colour (0.9 as 8 bits: 230) on the black screen.
    label = frame.crop((20, 20, 220, 50))
    brightest = max(max(p[:3]) for p in label.getdata())
    if abs(brightest - 230) > 2:
        problems.append("label: brightest pixel %d, expected 230" % brightest)
    return problems


def run_player(player, data, taps, frames, folder):
    """The player on a copy of data in folder on a 480 x 320 screen at scale 1, driven by the touch
    script: its log, a list with the problem of a failed exit, and the last frame's file."""
    run_data = os.path.join(folder, "data")
    shutil.copytree(data, run_data)
    with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
        settings.write("screenWidth = 480\nscreenHeight = 320\nscreenScale = 1\n")
    shot = os.path.join(folder, "frame.png")
    run = subprocess.run([player, "--data", run_data, "--frames", str(frames), "--touches", taps, "--screenshot", shot],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = run.stdout.decode("utf-8", "replace")
    return output, [] if run.returncode == 0 else ["player exited with %d" % run.returncode], shot


def main():
    player, data, taps, skin = sys.argv[1:5]
    folder = tempfile.mkdtemp(prefix="korva-gui-")
    try:
        output, problems, shot = run_player(player, data, taps, 80, folder)
        problems += check_log(output)
        if os.path.exists(shot):
            problems += check_frame(Image.open(shot).convert("RGB"), skin)
        else:
            problems.append("no screenshot written")
        if problems:
            print(output)
            print("\n".join(problems))
            return 1
        print("GUI run as expected")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
