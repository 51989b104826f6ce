#!/usr/bin/env python3
"""check_language.py PLAYER DATA_FOLDER SETUP TOOLS

The game's language in the real player on the built start scene, chosen from the device's
language (the shell's "language" setting) when nothing is saved, read from the game's log:

  run 1 (device language ko, nothing saved): Korean, font group 10;
  run 2 (same device, now es): the saved Korean holds;
  run 3 (a fresh install, ja): English, font group 0, the default for a language the game lacks."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(sys.argv[4], "GameRun"))
from game_run import GameRun  # noqa: E402


def languages(output):
    return [line for line in output.splitlines() if line.startswith("language: ")]


def play(run, device_language):
    with open(os.path.join(run.copy, "ShellSettings.txt"), "w", encoding="utf-8") as out:
        out.write("frameRate = 60\nlanguage = %s\n" % device_language)
    status, output = run.play("", frames=300)
    if status != 0:
        raise SystemExit("FAIL: the player ended with %d\n%s" % (status, output[-20000:]))
    return languages(output)


def main():
    player, data, setup, tools = sys.argv[1:5]
    failures = []

    def expect(got, wanted, what):
        if got != wanted:
            failures.append("%s: %r, expected %r" % (what, got, wanted))

    with tempfile.TemporaryDirectory(prefix="korva-language-") as work:
        with GameRun(tools, player, data, setup, os.path.join(work, "a")) as run:
            run.start()
            expect(play(run, "ko"), ["language: Korean, font group 10"], "run 1, device ko")
            expect(play(run, "es"), ["language: Korean, font group 10"], "run 2, saved Korean, device es")
        with GameRun(tools, player, data, setup, os.path.join(work, "b")) as run:
            run.start()
            expect(play(run, "ja"), ["language: English, font group 0"], "run 3, fresh install, device ja")
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("check_language: 3 runs passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
