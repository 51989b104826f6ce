#!/usr/bin/env python3
"""check_progress.py GAME_RUN_FOLDER

What a game run prints as its player's log grows (tools/GameRun/progress.py), from a written log:
the title's steps, the lobby and each roll named by what it made of the rack (a strike, a spare, a
gutter ball, a tenth frame's strikes each on a fresh rack) with the total the following sheet gives,
another player's rolls left out; and a line saying what the run waits on once nothing came for the
quiet time, none while lines keep coming."""
import io
import os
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
            "play: frame 3, ball 1: 0 pins, a gutter ball (total 30)",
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


def main():
    failures = []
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
