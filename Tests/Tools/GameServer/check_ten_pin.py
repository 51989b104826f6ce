#!/usr/bin/env python3
"""check_ten_pin.py TOOLS

The game server's scorer (tools/GameServer/ten_pin.py) against the rules as the score sheet's
tests write them (Tests/Managed/Bowling/score_oracle.py): 2000 random games of 1 to 12 frames
of ten-pin racks, after each roll the frame scores known so far, the total and the end of each
frame and game; rolls the sheet must refuse (more pins than stand, a negative count, a roll after
the game)."""
import os
import random
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(sys.argv[1], "GameServer"))
sys.path.insert(0, os.path.join(here, "..", "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402
import ten_pin  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def draw_game(rng):
    frame_count = rng.choice([1, 2, 3, 5, 7, 10, 10, 10, 12])
    frame_rolls = []
    for index in range(frame_count):
        rolls, standing = [], 10
        while not score_oracle.frame_done(frame_count, index, 10, rolls):
            draw = rng.random()
            pins = standing if draw < 0.3 else 0 if draw < 0.45 else rng.randint(0, standing)
            rolls.append(pins)
            standing -= pins
            if standing == 0:
                standing = 10
        frame_rolls.append(rolls)
    return frame_count, frame_rolls


def main():
    rng = random.Random(76)
    games = 0
    for _ in range(2000):
        frame_count, frame_rolls = draw_game(rng)
        racks = [10] * frame_count
        sheet = ten_pin.Sheet(frame_count)
        played = []
        for index, rolls in enumerate(frame_rolls):
            played.append([])
            for pins in rolls:
                if sheet.standing() < pins:
                    fail("game %s: %d pins rolled, the sheet has %d standing" % (frame_rolls, pins, sheet.standing()))
                sheet.add(pins)
                played[-1].append(pins)
                scores, finals, total, streak, kinds = score_oracle.sheet(frame_count, racks, played)
                expected = [score if final else None for score, final in zip(scores, finals)]
                if sheet.scores() != expected or sheet.total() != sum(s for s in expected if s is not None):
                    fail("game %s after %s: %s, the rules give %s" % (frame_rolls, played, sheet.scores(), expected))
                done = score_oracle.frame_done(frame_count, index, 10, played[-1])
                if sheet.frame_complete(len(sheet.frames) - 1) != done or len(sheet.frames) != index + 1:
                    fail("game %s after %s: frame %d complete %s, the rules say %s" % (
                        frame_rolls, played, len(sheet.frames), sheet.frame_complete(len(sheet.frames) - 1), done))
        if not sheet.finished():
            fail("game %s: not over after its last roll" % frame_rolls)
        try:
            sheet.add(0)
            fail("a roll after the game %s was taken" % frame_rolls)
        except ValueError:
            pass
        games += 1
    refused = [(10, [7, 4]), (10, [-1]), (10, [3, 8]), (1, [10, 10, 10, 1]), (1, [10, 3, 8])]
    for frames, rolls in refused:
        sheet = ten_pin.Sheet(frames)
        try:
            for pins in rolls:
                sheet.add(pins)
            fail("rolls %s of a %d-frame game taken" % (rolls, frames))
        except ValueError:
            pass
    print("ok: %d games scored as the rules give, %d bad rolls refused" % (games, len(refused)))


main()
