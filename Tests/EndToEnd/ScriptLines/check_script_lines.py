#!/usr/bin/python3
"""check_script_lines.py PLAYER DATA SCRIPT: runs the player on the key probe's level with the touch
script (its @SHOT@ replaced by a file in a temporary folder) and a frame limit far beyond the
script's quit, then checks the probe's log (the keys as the input manager and the GUI see them,
one frame apart as the script has them, the GUI's with the lines' characters and modifiers), the exit status and the screenshot (Pillow: the
camera's clear colour); then a wait that nothing ends must fail the run at its limit, counted on the player's clock. Exits 0 when everything holds, else prints what differs."""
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
        # A wait no line ends fails the run once its limit has passed.
        with open(folder + "/never.txt", "w") as script:
            script.write("2 wait a line nobody logs\n3 quit\n")
        held = subprocess.run([player, "--data", data, "--frames", "100000", "--wait-limit", "0.5", "--touches",
                               folder + "/never.txt"], capture_output=True, text=True, timeout=240)
        if held.returncode == 0 or 'no log line contained "a line nobody logs" within the wait limit of 0.5 s' not in held.stdout:
            problems.append("a wait past its limit: exit status %d, log %s" % (held.returncode, held.stdout[-2000:]))
        # On the player's own clock at 1,000 frames a second (paced at 60 while the wait holds,
        # as a machine too busy for its frames would be) the limit is 200 of its frames, however
        # long they take on the wall clock.
        stepped = folder + "/stepped"
        shutil.copytree(data, stepped)
        with open(stepped + "/ShellSettings.txt", "w") as settings:
            settings.write("frameRate = 1000\n")
        held = subprocess.run([player, "--data", stepped, "--frames", "100000", "--wait-limit", "0.2", "--touches",
                               folder + "/never.txt"], capture_output=True, text=True, timeout=240)
        frames = re.search(r'"a line nobody logs" within the wait limit of 0\.2 s \((\d+) frames\)', held.stdout)
        if held.returncode == 0 or not frames or not 200 <= int(frames.group(1)) <= 202:
            problems.append("a wait on the stepped clock: exit status %d, log %s" % (held.returncode, held.stdout[-2000:]))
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
        match = re.match(r"KeyProbe: frame (\d+) ([^(]*?)\s*(\(Filename.*)?$", line)
        if match:
            events.append((int(match.group(1)), match.group(2)))
    if "Touch script line" in run.stdout:
        problems.append("a line of the script was refused")
    starts = {}
    for number, name in events:
        starts.setdefault(name, number)
    if "down Escape" not in starts or "down A" not in starts or "ready for keys" not in starts:
        problems.append("the probe saw no Escape, no A or was never ready")
        return problems
    escape, ready, a = starts["down Escape"], starts["ready for keys"], starts["down A"]
    # Script frame 3: Escape, up the next frame. The wait at 5 holds frame 6's A until the frame
    # after the one that logged the line has replayed the rest of frame 5.
    if ready != 40 or a != ready + 2:
        problems.append("ready at frame %d, A down at %d: expected 40 and 42" % (ready, a))
    # Within a frame the GUI's events and the scripts' Update come in either order; the background
    # at 12 pauses the engine (its frame and the 30 in the background run no player loop).
    expected = sorted([(escape, "down Escape"), (escape, "gui KeyDown Escape"), (escape + 1, "up Escape"),
                       (escape + 1, "gui KeyUp Escape"), (ready, "ready for keys"),
                       (a, "down A"), (a, "gui KeyDown A"), (a, "held A"), (a + 1, "held A"),
                       (a + 2, "up A"), (a + 2, "gui KeyUp A"), (a + 2, "down LeftArrow"), (a + 2, "gui KeyDown LeftArrow"),
                       (a + 4, "down Escape"), (a + 4, "gui KeyDown Escape"), (a + 5, "up Escape"), (a + 5, "gui KeyUp Escape"),
                       (a + 7, "gui KeyDown Tab char 9 modifiers 1"), (a + 7, "gui KeyDown E char 233 modifiers 2"),
                       (a + 5, "OnApplicationPause True"), (a + 5, "OnApplicationPause False"),
                       (a + 8, "OnApplicationQuit")])
    got = sorted(events)
    if got != expected:
        problems.append("the probe saw %s, expected %s" % (got, expected))
    order = [name for _, name in events if name.startswith("OnApplication")]
    if order != ["OnApplicationPause True", "OnApplicationPause False", "OnApplicationQuit"]:
        problems.append("life cycle %s" % order)
    lifecycle = [line for line in run.stdout.splitlines() if line.startswith("-> application")]
    if lifecycle[-7:-3] != ["-> applicationWillResignActive()", "-> applicationDidEnterBackground()",
                            "-> applicationWillEnterForeground()", "-> applicationDidBecomeActive()"]:
        problems.append("the shell's life cycle was %s" % lifecycle)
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
