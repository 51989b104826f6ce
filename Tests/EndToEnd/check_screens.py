#!/usr/bin/env python3
"""Runs the player headless on the screens test level (Content/Game/Screens) with a fixture that
opens the shared popups one after another and a touch script that answers them, then checks the
harness's log: the confirm layout's confirm button calls its confirm callback, the question's
cancel only closes, code 1806 and another code show their own texts (in English, then French),
a colour code in a player's name prints as typed (no red in the screenshot), the period notice
shows its Unix times as Python's datetime prints them in the pinned zone and its
link opens the notice address twice while the popup stays open, a server notice whose name the
bitmap font cannot print shows the fallback name and takes the pending handler once only, three
reward messages show one after another in order, and the reply popup answers its button and the
back key. The button positions come from a first run of the same fixture without touches, as the
harness logs them.

Usage: check_screens.py <player> <data folder>"""
import datetime
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

from PIL import Image

WIDTH, HEIGHT = 320, 640
FRAMES = 520
ZONE = "Asia/Kolkata"  # a half-hour offset from UTC
PERIOD = (0, 1700000000)
HANGUL = "\ud55c\uae00"

FIXTURE = """# The shared popups one after another; the touch script answers them.
player.loginId = tester
player.socialId = social-1
at 10 message.confirm [ff0000]Bob
at 40 message.question
at 70 message.code 1806
at 100 message.period {start} {end} Autumn sale
at 150 language French
at 151 message.code 1805
at 180 language English
at 181 pending
at 182 message.server 3 {hangul}
at 220 message.server 3 Carl
at 260 reward 1 500 0
at 261 reward 4 1 7
at 262 reward 0 20 0
at 360 reply
"""

# Frames of taps (began, ended a frame later) on the buttons the harness logged.
TAPS = [
    (25, "PanelPopupMessage/MessageButton7"),
    (55, "PanelPopupMessage/MessageButton9"),
    (85, "PanelPopupMessage/MessageButton0"),
    (115, "PanelPopupMessage/MessageButton11"),
    (125, "PanelPopupMessage/MessageButton11"),
    (135, "PanelPopupMessage/MessageButton10"),
    (165, "PanelPopupMessage/MessageButton0"),
    (200, "PanelServerNotice/MessageButton0"),
    (240, "PanelServerNotice/MessageButton0"),
    (290, "PanelRewardReceived/CloseButton"),
    (320, "PanelRewardReceived/CloseButton"),
    (350, "PanelRewardReceived/CloseButton"),
    (380, "PanelReplyPopup/ReplyButton"),
]
BACK_KEY_FRAME = 400

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, touches):
    # A stand-in for the desktop's URL opener that notes what it was given.
    tools = os.path.join(work, "bin")
    os.makedirs(tools, exist_ok=True)
    opened = os.path.join(work, name + "-opened.txt")
    opener = os.path.join(tools, "xdg-open")
    with open(opener, "w") as script:
        script.write("#!/bin/sh\necho \"$1\" >> \"%s\"\n" % opened)
    os.chmod(opener, stat.S_IRWXU)
    log = run_level(player, data, work, name, FIXTURE.format(start=PERIOD[0], end=PERIOD[1], hangul=HANGUL), touches, FRAMES,
                    env={"TZ": ZONE, "PATH": tools + ":" + os.environ.get("PATH", "/usr/bin:/bin")})
    # The opener runs detached: give it a moment to write.
    for _ in range(50):
        if touches is None or os.path.exists(opened):
            break
        time.sleep(0.1)
    opens = open(opened).read().split() if os.path.exists(opened) else []
    return log, opens


def run_level(player, data, work, name, fixture, touches, frames, size=(WIDTH, HEIGHT), files=None, env=None):
    """One headless run of the screens level on a copy of the data folder with the fixture (and
    any further files by name), the touch script (or none); the player's log."""
    run_data = os.path.join(work, name)
    shutil.copytree(data, run_data)
    written = dict(files or {})
    written["ShellSettings.txt"] = "screenWidth = %d\nscreenHeight = %d\nscreenScale = 1\nframeRate = 60\n" % size
    written["ScreenFixture.txt"] = fixture
    for file_name, text in written.items():
        with open(os.path.join(run_data, file_name), "w", encoding="utf-8") as out:
            out.write(text)
    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, name + "-home"), **(env or {}))
    command = [player, "--data", run_data, "--frames", str(frames)]
    if touches is not None:
        script_path = os.path.join(work, name + "-touches.txt")
        with open(script_path, "w") as script:
            script.write(touches)
        command += ["--touches", script_path]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240, env=environment)
    log = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        print(log[-4000:])
        raise SystemExit("FAILED: the player exited with %d" % result.returncode)
    return log


def harness_lines(log):
    return [line[line.index("harness "):] for line in log.splitlines() if "harness " in line]


def changes(lines, kind, path):
    """(frame, state) of each logged change of kind ("label", "panel", "active" ...) at path."""
    out = []
    for line in lines:
        m = re.match(r"harness frame (\d+) %s (\S+) ?(.*)$" % kind, line)
        if m and m.group(2) == path:
            out.append((int(m.group(1)), m.group(3)))
    return out


def state_at(lines, kind, path, frame):
    """The last logged state of kind at path by the frame, None when none was logged yet."""
    value = None
    for f, t in changes(lines, kind, path):
        if f <= frame:
            value = t
    return value


def centres(lines):
    """The last screen centre each button had while shown."""
    found = {}
    for line in lines:
        m = re.match(r"harness frame \d+ button (\S+) (-?\d+) (-?\d+)$", line)
        if m:
            found[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    return found


def label_texts(lines, path):
    """(frame, text) of each logged change of a label."""
    out = []
    for line in lines:
        m = re.match(r"harness frame (\d+) label (\S+) (.*)$", line)
        if m and m.group(2) == path:
            out.append((int(m.group(1)), m.group(3)))
    return out


def callbacks(lines):
    return [" ".join(line.split()[2:4]) for line in lines if line.startswith("harness callback ")]


def panel_states(lines, panel):
    out = []
    for line in lines:
        m = re.match(r"harness frame (\d+) panel (\S+) (shown|hidden)$", line)
        if m and m.group(2) == panel:
            out.append((int(m.group(1)), m.group(3)))
    return out


def local_time(seconds):
    os.environ["TZ"] = ZONE
    time.tzset()
    return datetime.datetime.fromtimestamp(seconds).strftime("%Y-%m-%d %H:%M")


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-screens-")
    try:
        first, _ = run(player, data, work, "discover", None)
        places = centres(harness_lines(first))
        missing = [path for _, path in TAPS if path not in places]
        if missing:
            print("\n".join(harness_lines(first))[-4000:])
            raise SystemExit("FAILED: the harness logged no centre for %s" % sorted(set(missing)))
        script = []
        for frame, path in TAPS:
            x, y = places[path]
            script.append("%d 0 began %d %d" % (frame, x, y))
            script.append("%d 0 ended %d %d" % (frame + 1, x, y))
        script.append("%d key Escape" % BACK_KEY_FRAME)
        shot_path = os.path.join(work, "confirm.png")
        script.append("20 screenshot %s" % shot_path)
        script.sort(key=lambda line: int(line.split()[0]))
        log, opens = run(player, data, work, "touch", "\n".join(script) + "\n")
        lines = harness_lines(log)

        said = callbacks(lines)
        # Steps: 1 confirm, 2 question, 3 code, 4 period, 6 code in French, 8 pending, 14 reply.
        check(said == ["1 confirm", "3 confirm", "4 confirm", "6 confirm", "8 pending", "14 reply", "14 reply"],
              "callbacks %s: the confirm layout's confirm, none for the question's cancel, the codes' and period's "
              "confirm, the pending handler once and the reply twice (button, back key)" % said)
        check(opens == ["https://notice.korva-bowling.invalid/"] * 2, "the link opened %s" % opens)

        codes = [t for _, t in label_texts(lines, "PanelPopupMessage/MessageLayout6/CodeMessageLabel")]
        check(codes == ["Your friend is already in a match.", "Le match n'a pas pu commencer."],
              "the code messages read %s" % codes)
        period = [t for _, t in label_texts(lines, "PanelPopupMessage/MessageLayout3/PeriodNoticeLabel")]
        expected = "Autumn sale\\nFrom %s\\nto %s" % (local_time(PERIOD[0]), local_time(PERIOD[1]))
        check(period == [expected], "the period notice reads %s, expected %s" % (period, expected))
        notices = [t for _, t in label_texts(lines, "PanelServerNotice/MessageLayout4/ServerNoticeLabel")]
        check(notices == ["Bowler3 sent you a friend request.", "Carl sent you a friend request."],
              "the server notices read %s (a Hangul name in a Latin font shows the fallback)" % notices)
        titles = [t for _, t in label_texts(lines, "PanelPopupMessage/MessageLayout5/ConfirmTitleLabel")]
        check(titles == ["Friend request from [ff0000]Bob"], "the confirm title reads %s" % titles)
        # Player names print as typed: a colour code in one neither colours the text nor vanishes.
        shot = Image.open(shot_path).convert("RGB")
        pixels = list(shot.getdata())
        red = sum(1 for r, g, b in pixels if r > 180 and g < 80 and b < 80)
        text = sum(1 for r, g, b in pixels if r > 200 and g > 200 and b > 200)
        print("screens: the coded-name confirmation shows %d red and %d white pixels" % (red, text))
        check(red == 0 and text > 200, "the confirmation with a coded name shows %d red and %d white pixels" % (red, text))

        amounts = [t for _, t in label_texts(lines, "PanelRewardReceived/AmountLabel")]
        check(amounts == ["You received 500.", "You received 1.", "You received 20."], "the reward messages read %s" % amounts)
        rewards = panel_states(lines, "PanelRewardReceived")
        shown = [f for f, s in rewards if s == "shown"]
        check(len(shown) == 3 and shown[0] >= 260 and all(b > 290 + 30 * i for i, b in enumerate(shown[1:])),
              "each reward message shows after the previous closed: %s" % rewards)
        states = panel_states(lines, "PanelPopupMessage")
        check(any(s == "hidden" and 55 < f < 70 for f, s in states), "the question's cancel closed it: %s" % states)
        check(any(s == "shown" and 115 < f < 135 for f, s in states) or not any(s == "hidden" and 115 < f < 135 for f, s in states),
              "the link left the period notice open: %s" % states)
        errors = [l for l in log.splitlines() if "harness" in l and ("cannot read" in l or "failed" in l or "unknown" in l)]
        check(not errors, "harness errors: %s" % errors)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join("FAILED: " + f for f in failures))
        return 1
    print("screens: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
