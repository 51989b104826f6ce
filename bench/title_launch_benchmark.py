#!/usr/bin/env python3
"""title_launch_benchmark.py PLAYER GAME_DATA [RUNS]

The game's launch to its first phase after the title, headless against the local peers that
tools/GameRun starts (a new player: boot, start, the title's sixteen steps with web requests 0, 2,
3 and 4, the game server's login, the first-play panel tapped away, phase 4), against the same web
requests posted by a curl loop: the bodies the game sent, as the web-API server logged them, sent
again in order to the same server. Prints each side's best of RUNS (default 3), the launch's time
per title step and the ratio."""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "GameRun"))
from game_run import GameRun  # noqa: E402

SCRIPT = ("1 wait title screen: step 16 Finish\n2 0 began 160 240\n3 0 ended 160 240\n"
          "3 wait phase MatchReadyPhase entered\n4 quit\n")


def launch(player, data, work):
    setup = os.path.join(ROOT, "Content", "Game", "GameSetup.txt")
    with GameRun(os.path.join(ROOT, "tools"), player, data, setup, work) as run:
        run.start()
        began = time.monotonic()
        status, output = run.play(SCRIPT)
        seconds = time.monotonic() - began
        if status != 0 or "phase MatchReadyPhase entered" not in output:
            sys.exit("the launch did not reach phase 4 (status %d)" % status)
        steps = sum(1 for line in output.splitlines() if line.startswith("title screen: step "))
        posts = [post for post in run.web_posts() if post["type"] in (0, 2, 3, 4)]
        base = "http://127.0.0.1:%d/" % run.ports["web"]
        began = time.monotonic()
        for post in posts:
            url = base + post["path"] + ("?" + post["query"] if post["query"] else "")
            subprocess.run(["curl", "-s", "-o", os.devnull, "-H", "Content-Type: application/x-www-form-urlencoded",
                            "--data-binary", post["body"], url], check=True)
        curl_seconds = time.monotonic() - began
    return seconds, steps, curl_seconds, len(posts)


def main():
    player, data = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    best = None
    for index in range(runs):
        with tempfile.TemporaryDirectory() as work:
            result = launch(player, data, work)
        best = result if best is None else (min(best[0], result[0]), result[1], min(best[2], result[2]), result[3])
    seconds, steps, curl_seconds, posts = best
    print("launch to phase 4: %.3f s, %.1f ms per title step (%d steps)" % (seconds, 1000.0 * seconds / steps, steps))
    print("the same %d web requests by curl: %.3f s" % (posts, curl_seconds))
    print("ratio launch / curl loop: %.1f" % (seconds / curl_seconds))


main()
