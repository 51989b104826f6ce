#!/usr/bin/python3
"""check_windows_run.py PLAYER DATA SCRIPT SKIN FONT: runs the player on the windows level with the
touch script: the window dragged by its title bar, then the thumb of the laid-out slider inside
it, then taps on the laid-out text and password entries above the slider, typing on the keyboard
they open and its Done button. Checks the places and values the probe logs (the column's rectangles worked out
from the skin file's window padding and margins; the entry's height is the font's), the typed
text cut to the entry's 12 characters and reported changed only on the repaint after Done, the
password entry taking the keyboard over and returning its text only after Done, the keyboard
opened once per tap (the host's log), secure for the password entry, and,
in the last frame, the window drawn where the drag left it, focused, with the slider's thumb where
its drag left it, the entry's text drawn, and nothing left at the window's first place (Pillow:
the built-in skin's images as point-sampled nine-slices over the black screen). Then the R key
asks for the microphone: the permission dialog alone is drawn, centred, in the built-in window
image; three more runs tap its buttons (found on that frame by the button image's colour): the
first denies, the second and third grant, and the dialog goes; on a 360 x 200 screen (the level is landscape) the
dialog logs that it does not fit and denies the request, yet is drawn in that
frame. The F key adds a text editor's field with a selection, one with its cursor and a style's
composition underline: their pixels are where the built-in font (FONT, measured by Pillow) puts
the characters' edges. Exits 0 when everything holds."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "IMGUI"))
from check_gui_run import nine_slice, over_black, run_player  # noqa: E402

START = (20, 20, 200, 120)
DRAG = (150, 100)  # the title bar's drag
THUMB_DRAG = 86    # the thumb's, in two steps of 43
# "Bowling Lane 7" typed into an entry of at most 12 characters: unchanged while typing, changed
# after Done; then typing into it again, the password entry taking the keyboard over (the entry
# keeps its text and reports no change) and the password coming back only after Done.
ENTRIES = [
    "entry 'Bowling Lane' changed False on Repaint",
    "entry 'Bowling Lane' changed True on Repaint",
    "entry 'Changed' changed False on Repaint",
    "password 'secret' changed True on Repaint",
]

# The keyboard's openings the host logs: the entry's two taps, then the password entry's.
OPENINGS = ["type 0, one line, plain", "type 0, one line, plain", "type 0, one line, secure"]


def column_in_window(skin, entry_height):
    """The laid-out entries' and slider's rectangles in the window: the column fills the window
    inside its padding and takes the smaller side margins of its children (the slider's, 0), so
    the entries keep their own; the first child starts at the padding's top, each next one after
    the larger of the bottom margin before it and its own top margin; the slider has the skin's
    fixed height."""
    fields = json.load(open(os.path.join(skin, "GameSkin.json")))["fields"]
    padding = fields["m_window"]["m_Padding"]
    margin = fields["m_textField"].get("m_Margin", {})
    slider_style = fields["m_horizontalSlider"]
    width = START[2] - padding["m_Left"] - padding["m_Right"]
    entry = (padding["m_Left"] + margin.get("m_Left", 0), padding["m_Top"],
             width - margin.get("m_Left", 0) - margin.get("m_Right", 0), entry_height)
    between = max(margin.get("m_Bottom", 0), margin.get("m_Top", 0))
    password = (entry[0], entry[1] + entry_height + between, entry[2], entry_height)
    gap = max(margin.get("m_Bottom", 0), slider_style.get("m_Margin", {}).get("m_Top", 0))
    slider = (padding["m_Left"], password[1] + entry_height + gap, width, slider_style["m_FixedHeight"])
    return entry, password, slider, fields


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


DIALOG = (480 // 2 - 192, 320 // 2 - 77, 385, 155)
BUTTON_INSIDE = (70, 90, 140)  # the button image's interior, under a white tint


def run(player, data, lines, frames, folder, settings="screenWidth = 480\nscreenHeight = 320\nscreenScale = 1\n"):
    """The player on a copy of data with the touch script's lines and the screen settings: its
    log and last frame."""
    os.makedirs(folder)
    run_data = os.path.join(folder, "data")
    shutil.copytree(data, run_data)
    with open(os.path.join(run_data, "ShellSettings.txt"), "w") as out:
        out.write(settings)
    script = os.path.join(folder, "touches.txt")
    with open(script, "w") as out:
        out.write(lines)
    shot = os.path.join(folder, "frame.png")
    result = subprocess.run([player, "--data", run_data, "--frames", str(frames), "--touches", script, "--screenshot", shot],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = result.stdout.decode("utf-8", "replace")
    frame = Image.open(shot).convert("RGB") if os.path.exists(shot) else None
    return output, frame


def probe_lines(output):
    return [line[len("WindowProbe: "):] for line in output.splitlines() if line.startswith("WindowProbe: ")]


def check_dialog(player, data, skin, folder):
    problems = []
    output, frame = run(player, data, "5 key R down\n", 40, os.path.join(folder, "asked"))
    if frame is None:
        return ["the dialog run wrote no screenshot"]
    fields = json.load(open(os.path.join(skin, "GameSkin.json")))["fields"]
    window = nine_slice(Image.open(os.path.join(skin, "window.png")).convert("RGBA"), DIALOG[2:], 8, 8, 18, 8)
    expected = over_black(window)
    # Its frame's left, right and bottom edges (the title and the contents are left out).
    frame_only = ((8, 18, DIALOG[2] - 8, DIALOG[3] - 8), (0, 0, DIALOG[2], 18))
    problem = compare_outside(frame, expected, DIALOG[:2], frame_only)
    if problem:
        problems.append("dialog " + problem)
    if frame.crop((START[0], START[1], START[0] + START[2], DIALOG[1])).getbbox() is not None:
        problems.append("the scripts' window is drawn beside the dialog")
    # The three buttons along the dialog's bottom: runs of the button image's interior colour.
    row = DIALOG[1] + DIALOG[3] - 26
    columns = [x for x in range(DIALOG[0], DIALOG[0] + DIALOG[2]) if frame.getpixel((x, row)) == BUTTON_INSIDE]
    buttons = []
    for x in columns:
        if buttons and x - buttons[-1][1] <= 12:  # a caption's letters interrupt the colour
            buttons[-1][1] = x
        else:
            buttons.append([x, x])
    if len(buttons) != 3:
        return problems + ["the dialog shows %d buttons along row %d: %s" % (len(buttons), row, buttons)]
    # Deny, allow and remember, allow once: each answers the request and the dialog goes.
    for index, granted in ((0, False), (1, True), (2, True)):
        at = ((buttons[index][0] + buttons[index][1]) // 2, row)
        tap = "5 key R down\n15 0 began %d %d\n17 0 ended %d %d\n" % (at * 2)
        output, frame = run(player, data, tap, 40, os.path.join(folder, "answer%d" % index))
        lines = probe_lines(output)
        if lines[-2:] != ["requested the microphone", "request done, granted %s" % granted]:
            problems.append("button %d did not answer %s: %s" % (index + 1, granted, lines))
        if frame is not None and frame.getpixel((DIALOG[0] + 2, DIALOG[1] + DIALOG[3] - 2)) != (0, 0, 0):
            problems.append("the dialog is still drawn after button %d" % (index + 1))
    output, frame = run(player, data, "5 key R down\n", 40, os.path.join(folder, "narrow"),
                        "screenWidth = 360\nscreenHeight = 200\nscreenScale = 1\n")
    if "too small for the permission dialog" not in output or "request done, granted False" not in probe_lines(output):
        problems.append("on a 360 x 200 screen the dialog did not log and deny: %s" % probe_lines(output))
    # Yet it is drawn in the frame of the request (its frame's bottom edge, 3 pixels up).
    output, frame = run(player, data, "5 key R down\n", 6, os.path.join(folder, "narrow shown"),
                        "screenWidth = 360\nscreenHeight = 200\nscreenScale = 1\n")
    edge = Image.open(os.path.join(skin, "window.png")).convert("RGB").getpixel((0, 0))
    bottom = 200 // 2 - 77 + DIALOG[3] - 3
    if frame is None or frame.getpixel((100, bottom)) != edge:
        problems.append("on a 360 x 200 screen the dialog is not drawn in the frame of the request")
    return problems


FIELD_TEXT = "Lane 7"
FIELD_LEFT, FIELD_PADDING = 20, 3   # the probe's fields and the entry style's padding
BLUE, RED, GREEN = (0, 0, 255), (255, 0, 0), (0, 255, 0)


def check_fields(player, data, font_file, folder):
    """The three fields' selection, cursor and underline against the character edges Pillow finds
    in the built-in font at its size (16): a bar from x covers the pixels whose centres it
    reaches; the line is the font's ascent and descent high."""
    output, frame = run(player, data, "5 key F down\n", 20, os.path.join(folder, "fields"))
    if frame is None:
        return ["the fields' run wrote no screenshot"]
    font = ImageFont.truetype(font_file, 16)
    ascent, descent = font.getmetrics()
    line = ascent + descent

    def edge(index):
        return FIELD_LEFT + FIELD_PADDING + font.getlength(FIELD_TEXT[:index])

    def first_pixel(x):
        return int(x + 0.5)

    def pixels(top, colour):
        return [(x, y) for y in range(top, top + 26) for x in range(frame.size[0]) if frame.getpixel((x, y)) == colour]

    def near(got, want):
        return abs(got - want) <= 1

    problems = []
    # Selected from 2 to 5: one bar from the edge before "n" to one past the edge after the space.
    top = 170 + FIELD_PADDING
    blue = pixels(170, BLUE)
    expected = (first_pixel(edge(2)), first_pixel(edge(5) + 1) - 1, top, top + line - 1)
    got = (min(x for x, _ in blue), max(x for x, _ in blue), min(y for _, y in blue), max(y for _, y in blue)) if blue else None
    if got is None or not all(near(a, b) for a, b in zip(got, expected)):
        problems.append("the selection spans %s (x0, x1, y0, y1), expected %s" % (got, expected))
    # The cursor at 3: one red column at the edge after "Lan", a line high.
    top = 210 + FIELD_PADDING
    red = pixels(210, RED)
    columns = sorted({x for x, _ in red})
    expected = (first_pixel(edge(3)), top, top + line - 1)
    got = (columns[0], min(y for _, y in red), max(y for _, y in red)) if len(columns) == 1 else columns
    if len(columns) != 1 or not all(near(a, b) for a, b in zip(got, expected)):
        problems.append("the cursor is at %s (x, y0, y1), expected one column at %s" % (got, expected))
    if pixels(210, BLUE):
        problems.append("the cursor's field shows a selection")
    # A composition over 1 to 4: the text's colour underlines "ane" one pixel thick at 0.95 of the
    # line, the cursor at its end, no selection.
    top = 250 + FIELD_PADDING
    underline = top + int(line * 0.95 - 1)
    start, end = first_pixel(edge(1)), first_pixel(edge(4))
    run_row = None
    for y in range(underline - 1, underline + 2):
        row = [frame.getpixel((x, y)) for x in range(start - 2, end + 2)]
        if all(colour in (GREEN, RED) for colour in row[3:-3]) and row[0] != GREEN:
            run_row = y
    if run_row is None:
        problems.append("no underline from %d to %d near row %d" % (start, end, underline))
    red = sorted({x for x, _ in pixels(250, RED)})
    if len(red) != 1 or not near(red[0], end):
        problems.append("the composition's cursor is at columns %s, expected %d" % (red, end))
    if pixels(250, BLUE):
        problems.append("the composition shows a selection")
    return problems


def main():
    player, data, script, skin, font_file = sys.argv[1:6]
    folder = tempfile.mkdtemp(prefix="korva-windows-")
    try:
        output, problems, shot = run_player(player, data, script, 80, folder)
        lines = [line[len("WindowProbe: "):] for line in output.splitlines() if line.startswith("WindowProbe: ")]
        placed = [line.split() for line in lines if line.startswith("entry at ")]
        entry_height = int(float(placed[0][5])) if placed and len(placed[0]) > 5 else 0
        entry, password, slider, fields = column_in_window(skin, entry_height)
        moved = (START[0] + DRAG[0], START[1] + DRAG[1]) + START[2:]
        thumb_width = fields["m_horizontalSliderThumb"]["m_FixedWidth"]
        # Units per pixel of thumb travel: 100 over the track less the thumb.
        step = 100.0 / (slider[2] - thumb_width)
        values = ["slider %g on Used" % round(43 * step * n, 3) for n in (1, 2)]
        windows = [line for line in lines if line.startswith("window at")]
        if not windows or windows[0] != "window at " + place(START) or windows[-1] != "window at " + place(moved):
            problems.append("window places %s, expected from %s to %s" % (windows, place(START), place(moved)))
        column = "entry at %s password at %s slider at %s in window 1" % (place(entry), place(password), place(slider))
        if entry_height < 10 or column not in lines:
            problems.append("the column is not %s: %s" % (column, lines))
        logged = [line for line in lines if line.startswith("slider ") and " on " in line]
        if logged != values:
            problems.append("slider values %s, expected %s" % (logged, values))
        typed = [line for line in lines if line.startswith("entry '") or line.startswith("password '")]
        if typed != ENTRIES:
            problems.append("the entries report %s, expected %s" % (typed, ENTRIES))
        # Each of the three taps opens the keyboard once, the password entry's secure.
        opened = [line.split("On-screen keyboard shown: ", 1)[1] for line in output.splitlines()
                  if "On-screen keyboard shown: " in line]
        if opened != OPENINGS:
            problems.append("the keyboard opened as %s, expected %s" % (opened, OPENINGS))
        if os.path.exists(shot):
            frame = Image.open(shot).convert("RGB")
            expected = expected_window(skin, fields, slider, THUMB_DRAG)
            # The title's text (its descenders reach row 19) and the entry are left out.
            boxes = [(r[0], r[1], r[0] + r[2], r[1] + r[3]) for r in (entry, password)]
            problem = compare_outside(frame, expected, moved[:2], [(40, 0, 160, 20)] + boxes)
            if problem:
                problems.append(problem)
            for name, box in zip(("entry", "password entry"), boxes):
                text = frame.crop((moved[0] + box[0] + 4, moved[1] + box[1] + 4, moved[0] + box[2] - 4, moved[1] + box[3] - 4))
                if max(max(p) for p in text.getdata()) < 200:
                    problems.append("the %s shows no text" % name)
            empty = frame.crop((START[0], START[1], moved[0], moved[1]))
            if empty.getbbox() is not None:
                problems.append("something is left at the window's first place: %s" % (empty.getbbox(),))
        else:
            problems.append("no screenshot written")
        problems += check_dialog(player, data, skin, folder)
        problems += check_fields(player, data, font_file, folder)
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
