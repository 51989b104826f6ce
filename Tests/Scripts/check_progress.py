#!/usr/bin/env python3
"""check_progress.py GAME_RUN_FOLDER

What a game run prints as its player's log grows (tools/GameRun/progress.py), from a written log:
the title's steps, the lobby and each roll named by what it made of the rack (a strike, a spare,
ten after a gutter ball being a spare, a gutter ball, a tenth frame's strikes each on a fresh
rack) with the total the following sheet gives, another player's rolls left out; and a line saying what the run waits on once nothing came for the
quiet time, none while lines keep coming. And the command line's followers of the lane demo's log
and of the examples' screenshots."""
import io
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, sys.argv[1])
import progress  # noqa: E402

LOG = """title screen: step 3 LoadTables
KorvaEngine.Debug:Log(Object)
title screen: step 12 Something
phase LobbyPhase entered (1)
Game session: roll player 7 frame 1 pins 10 gutter False flagged False
Game session: sheet player 7 total 10 streak 1 frames 10:10:-
Game session: roll player 8 frame 1 pins 3 gutter False flagged False
Game session: sheet player 8 total 3 streak 0 frames 3:3:-
Game session: roll player 7 frame 2 pins 9 gutter False flagged False
Game session: sheet player 7 total 28 streak 0 frames 10:19:F 9:9:-
Game session: roll player 7 frame 2 pins 1 gutter False flagged False
Game session: sheet player 7 total 30 streak 0 frames 10:20:F 9,1:10:-
Game session: roll player 7 frame 3 pins 0 gutter True flagged False
Game session: sheet player 7 total 30 streak 0 frames x
Game session: roll player 7 frame 3 pins 10 gutter False flagged False
Game session: sheet player 7 total 40 streak 0 frames x
Game session: roll player 7 frame 10 pins 10 gutter False flagged False
Game session: sheet player 7 total 40 streak 1 frames x
Game session: roll player 7 frame 10 pins 10 gutter False flagged False
Game session: sheet player 7 total 50 streak 2 frames x
Game session: roll player 7 frame 10 pins 4 gutter False flagged False
Game session: sheet player 7 total 54 streak 0 frames x
phase LobbyPhase entered (2)
"""

EXPECTED = ["play: the player starts", "play: title: loading the tables", "play: in the lobby",
            "play: frame 1, ball 1: 10 pins, a strike (total 10)", "play: frame 2, ball 1: 9 pins (total 28)",
            "play: frame 2, ball 2: 1 pin, a spare (total 30)",
            "play: frame 3, ball 1: 0 pins, a gutter ball (total 30)", "play: frame 3, ball 2: 10 pins, a spare (total 40)",
            "play: frame 10, ball 1: 10 pins, a strike (total 40)", "play: frame 10, ball 2: 10 pins, a strike (total 50)",
            "play: frame 10, ball 3: 4 pins (total 54)", "play: back in the lobby"]


def follow(text, quiet, hold):
    out = io.StringIO()
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "player.log")
        with open(log, "w") as f:
            f.write(text)
        with progress.Progress(log, progress.stage_steps(7), out=out, quiet=quiet):
            time.sleep(hold)
    return out.getvalue().splitlines()


# The lane demo's log as the player writes it (tools' LaneBowler and the engine's own lines).
LANE_LOG = """Loading the level
LaneBowler: 10 pins, first throw at frame 30
LaneBowler: throw 1 at frame 30, speed 7.5, aim 0.1
LaneBowler: Pin3 down at (0.1, 0.2, 18.3)
pins down: 9 (throw 1, frame 631, waited 10 s)
LaneBowler: frame over, 9 pins down in two throws
"""
LANE_EXPECTED = ["play: 10 pins, first throw at frame 30", "play: throw 1 at frame 30",
                 "play: pins down: 9 (throw 1, frame 631, waited 10 s)", "play: frame over, 9 pins down in two throws"]
PNG_END = b"IEND\xaeB`\x82"


def follow_process(mode, path, lines, gap):
    """progress.py MODE PATH PID's output while a process writes lines (a callable each) gap
    seconds apart, then ends."""
    writer = subprocess.Popen([sys.executable, "-c", "import time\ntime.sleep(%r)" % (gap * (len(lines) + 1))])
    follower = subprocess.Popen([sys.executable, os.path.join(sys.argv[1], "progress.py"), mode, path, str(writer.pid)],
                                stdout=subprocess.PIPE)
    for line in lines:
        time.sleep(gap)
        line()
    writer.wait()
    out, _ = follower.communicate(timeout=30)
    return out.decode().splitlines(), follower.returncode


def check_followers(failures):
    """The command line's followers of scripts/play.sh --lane and --examples: the lane's throws
    from its log as they come; each screenshot once written whole, in the order written, with what
    it shows; both ending with the process they follow."""
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "lane.log")
        open(log, "w").close()

        def append(text):
            return lambda: open(log, "a").write(text)
        said, status = follow_process("lane", log, [append(line + "\n") for line in LANE_LOG.splitlines()], 0.2)
        if said != LANE_EXPECTED or status != 0:
            failures.append("the lane follower said %s (status %d), not %s" % (said, status, LANE_EXPECTED))

    with tempfile.TemporaryDirectory() as folder:
        def shot(name, data):
            return lambda: open(os.path.join(folder, name), "ab").write(data)
        # tween-a.png half written first: named once its end comes, after store.png.
        steps = [shot("tween-a.png", b"\x89PNG...."), shot("store.png", b"\x89PNG" + PNG_END),
                 shot("tween-a.png", PNG_END), shot("unknown.png", b"\x89PNG" + PNG_END)]
        said, status = follow_process("examples", folder, steps, 0.4)
        expected = ["play: store.png: the store plugin's test screen",
                    "play: tween-a.png: the tween examples' cubes moving, first shot",
                    "play: unknown.png: a screenshot of the touch script"]
        if said != expected or status != 0:
            failures.append("the examples follower said %s (status %d), not %s" % (said, status, expected))


def main():
    failures = []
    check_followers(failures)
    said = follow(LOG, None, 1.0)
    if said != EXPECTED:
        failures.append("the steps: %s, not %s" % (said, EXPECTED))
    said = follow("title screen: step 0 OpenTitle\n", 0.5, 1.8)
    waits = [line for line in said if line.startswith('play: still at "the title opens", ')]
    if said[:2] != ["play: the player starts", "play: the title opens"] or not 2 <= len(waits) <= 4 or \
            len(said) != 2 + len(waits):
        failures.append("a quiet run's lines: %s" % said)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
