#!/usr/bin/env python3
"""Runs the player headless on the screens test level (Content/Game/Screens), whose harness enters
and leaves the level's lobby phase (on the start scene's lobby screens) as the phase manager does,
and checks from the harness's log that every entry reopens the screen shown when the lobby was
left, with the status bar and the top bar opened again: the first entry of the run shows the home
screen, the match screen asked for before leaving is shown on the next entry, a screen asked for
while the lobby is away wins over the remembered one and is itself remembered after.

Usage: check_lobby_reentry.py <player> <data folder>"""
import re
import sys

from level_run import LevelRun

FIXTURE = """# The lobby entered, left and entered again.
at 5 lobby enter
at 20 lobby screen 1
at 40 lobby leave
at 50 lobby enter
at 70 lobby leave
at 75 lobby screen 2
at 80 lobby enter
at 100 lobby leave
at 110 lobby enter
"""
FRAMES = 130
BARS = ["Status Bar", "Top Bar"]
# Per entry: the screen and the panels open right after it.
EXPECTED = [(0, BARS + ["Play Menu", "Shortcuts"]), (1, BARS + ["Match Screen"]),
            (2, BARS + ["Stage Screen"]), (2, BARS + ["Stage Screen"])]


def main():
    player, data = sys.argv[1:3]
    with LevelRun(data, "korva-lobby-reentry-") as run:
        run.shell(width=320, height=640)
        run.write("ScreenFixture.txt", FIXTURE)
        status, log = run.play(player, None, frames=FRAMES)
        if status != 0:
            print(log[-4000:])
            raise SystemExit("FAILED: the player exited with %d" % status)
        entries = []
        leaves = []
        for line in log.splitlines():
            m = re.search(r"harness frame \d+ lobby (enter|leave) screen (-?\d+) open: (.*)$", line)
            if m:
                opened = [name for name in m.group(3).split(", ") if name]
                (entries if m.group(1) == "enter" else leaves).append((int(m.group(2)), opened))
        if entries != EXPECTED:
            print("\n".join(line for line in log.splitlines() if "harness" in line or "lobby" in line)[-4000:])
            raise SystemExit("FAILED: the entries' screens and panels %s, expected %s" % (entries, EXPECTED))
        if [opened for _, opened in leaves] != [[]] * 3:
            raise SystemExit("FAILED: leaving closes every lobby panel: %s" % leaves)
        if [screen for screen, _ in leaves] != [1, 1, 2]:
            raise SystemExit("FAILED: the screen shown is kept when the lobby is left: %s" % leaves)
        print("lobby re-entry: OK")


if __name__ == "__main__":
    main()
