#!/usr/bin/env python3
"""popups_open_benchmark.py PLAYER SCREENS_DATA [RUNS]

The frame that opens a screen against an idle frame, both headless on the screens test level
(build/ScreensData): the ball shop's page with 50 ball offers, then the friend screen with 200
friends (100 who play, 100 to invite). The harness logs each frame's wall time; the idle frame is
the median of the 40 frames before the first opening, an opening's the longest of the three
frames from its step (the list's slots are made on the first of them). Prints each side's best of
RUNS (default 3) and the ratios opening / idle."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

FIXTURE = """timing = on
at 5 offers 50
at 5 friends 100 100
at 120 open PanelShopBall
at 200 close PanelShopBall
at 240 open PanelFriendInvitations
"""
OPENINGS = {"ball shop (50 offers)": 120, "friend screen (200 friends)": 240}
FRAMES = 300


def run(player, data, folder):
    copy = os.path.join(folder, "Data")
    shutil.copytree(data, copy)
    with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
        settings.write("screenWidth = 320\nscreenHeight = 640\nscreenScale = 1\nframeRate = 60\n")
    with open(os.path.join(copy, "ScreenFixture.txt"), "w") as fixture:
        fixture.write(FIXTURE)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "home"))
    out = subprocess.run([player, "--data", copy, "--frames", str(FRAMES)], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, env=env, timeout=400, check=True).stdout.decode("utf-8", "replace")
    times = {}
    for line in out.splitlines():
        m = re.search(r"harness frametime (\d+) (\d+)$", line)
        if m:
            times[int(m.group(1))] = int(m.group(2))
    first = min(OPENINGS.values())
    idle = statistics.median(times[f] for f in range(first - 40, first) if f in times)
    opened = {what: max(times.get(f, 0) for f in range(frame, frame + 3)) for what, frame in OPENINGS.items()}
    return idle, opened


def main():
    player, data = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    best_idle = None
    best = {}
    for _ in range(runs):
        folder = tempfile.mkdtemp(prefix="korva-popups-bench-")
        try:
            idle, opened = run(player, data, folder)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        best_idle = idle if best_idle is None else min(best_idle, idle)
        for what, value in opened.items():
            best[what] = value if what not in best else min(best[what], value)
    print("idle frame: %.0f us (median, best of %d)" % (best_idle, runs))
    for what, value in best.items():
        print("%s: opening frame %d us, %.1f x the idle frame" % (what, value, value / max(best_idle, 1)))


if __name__ == "__main__":
    main()
