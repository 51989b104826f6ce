#!/usr/bin/env python3
"""check_play.py STAGE_GAME PLAYER DATA_FOLDER SETUP TABLE_SET

What scripts/play.sh runs after its build: tools/GameRun/stage_game.py plays the game headless
against the local peers. Checked from its output and files: the score sheet, ten frames each with
its rolls and running total (the running totals the rules give for those rolls,
Tests/Managed/Bowling/score_oracle.py), ending in "score: N"; the result screen's PNG is not one
flat colour (Pillow) and the WAV is not silent; the log it names holds the game's last sheet."""
import array
import os
import re
import subprocess
import sys
import tempfile
import wave

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def main():
    stage_game, player, data, setup, table_set = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([sys.executable, stage_game, "--player", player, "--data", data, "--setup", setup,
                              "--tables", table_set, "--output", folder],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=840)
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("stage_game.py ended with status %d" % run.returncode, output)
        lines = output.splitlines()
        frames = [re.fullmatch(r"frame +(\d+): rolls ([\d, ]+?) +total (\d+)", line) for line in lines]
        frames = [m for m in frames if m]
        if [int(m.group(1)) for m in frames] != list(range(1, 11)):
            fail("the sheet does not list ten frames", output)
        rolls = [[int(p) for p in m.group(2).split(", ")] for m in frames]
        scores = score_oracle.sheet(10, [10] * 10, rolls)[0]
        running = [sum(scores[:n + 1]) for n in range(10)]
        if [int(m.group(3)) for m in frames] != running:
            fail("the running totals %s are not the rules' %s" % ([m.group(3) for m in frames], running), output)
        score = [line for line in lines if line.startswith("score: ")]
        if score != ["score: %d" % running[-1]] or lines.index(score[0]) != lines.index(frames[-1].group(0)) + 1:
            fail("the sheet does not end in score: %d" % running[-1], output)
        image = Image.open(os.path.join(folder, "result.png")).convert("RGB")
        if len(set(image.getdata())) < 2:
            fail("the result screen is one flat colour")
        with wave.open(os.path.join(folder, "game.wav")) as sound:
            samples = array.array("h", sound.readframes(sound.getnframes()))
        if not samples or max(abs(s) for s in samples) < 1000:
            fail("the game's sound is silent")
        with open(os.path.join(folder, "game.log"), encoding="utf-8", errors="replace") as log:
            if "Game session: sheet player 7 total %d " % running[-1] not in log.read():
                fail("the game's log does not hold its last sheet")
        for name in ("result.png", "game.wav", "game.log"):
            if os.path.join(folder, name) not in output:
                fail("the output does not say where %s went" % name, output)
    print("play: %s" % score[0])


if __name__ == "__main__":
    main()
