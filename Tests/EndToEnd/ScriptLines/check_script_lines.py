#!/usr/bin/python3
"""check_script_lines.py PLAYER DATA SCRIPT: runs the player on the key probe's level with the touch
script (its @SHOT@ replaced by a file in a temporary folder) and a frame limit far beyond the
script's quit, then checks the probe's log (the keys as the input manager and the GUI see them,
one frame apart as the script has them), the exit status and the screenshot (Pillow: the
camera's clear colour). Exits 0 when everything holds, else prints what differs."""
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

CLEAR = (0, 128, 255)


def main(player, data, script_path):
    folder = tempfile.mkdtemp()
    try:
        shot = folder + "/shot.png"
        with open(script_path) as source, open(folder + "/keys.txt", "w") as script:
            script.write(source.read().replace("@SHOT@", shot))
        run = subprocess.run([player, "--data", data, "--frames", "300", "--touches", folder + "/keys.txt"],
                             capture_output=True, text=True, timeout=240)
        problems = check(run, shot)
    finally:
        shutil.rmtree(folder)
    if problems:
        print("\n".join(problems))
        print(run.stdout[-4000:])
        return 1
    return 0


def check(run, shot):
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d, expected 0 from the quit line" % run.returncode)
    events = []
    for line in run.stdout.splitlines():
        match = re.match(r"KeyProbe: frame (\d+) (.*)$", line)
        if match:
            events.append((int(match.group(1)), match.group(2)))
    if "Touch script line" in run.stdout:
        problems.append("a line of the script was refused")
    downs = [number for number, name in events if name == "down Escape"]
    if not downs:
        problems.append("the probe saw no Escape")
        return problems
    first = downs[0]
    # Script frames 3 (Escape, up the next), 6 to 8 (A), 8 (LeftArrow), 10 (Back), the quit after 14;
    # within a frame the GUI's events and the scripts' Update come in either order.
    expected = sorted([(0, "down Escape"), (0, "gui KeyDown Escape"), (1, "up Escape"), (1, "gui KeyUp Escape"),
                       (3, "down A"), (3, "gui KeyDown A"), (3, "held A"), (4, "held A"),
                       (5, "up A"), (5, "gui KeyUp A"), (5, "down LeftArrow"), (5, "gui KeyDown LeftArrow"),
                       (7, "down Escape"), (7, "gui KeyDown Escape"), (8, "up Escape"), (8, "gui KeyUp Escape"),
                       (11, "OnApplicationQuit")])
    got = sorted((number - first, name) for number, name in events)
    if got != expected:
        problems.append("the probe saw (frames after the first Escape) %s, expected %s" % (got, expected))
    try:
        image = Image.open(shot).convert("RGB")
    except OSError as error:
        problems.append("the screenshot cannot be read: %s" % error)
        return problems
    centre = image.getpixel((image.size[0] // 2, image.size[1] // 2))
    if any(abs(a - b) > 2 for a, b in zip(centre, CLEAR)):
        problems.append("the screenshot's centre is %s, expected the clear colour %s" % (centre, CLEAR))
    return problems


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
