#!/usr/bin/env python3
"""Ten-pin scoring from the rules, for the score sheet's tests and the lane's end-to-end check.

score_oracle.py score       games on stdin, one a line
score_oracle.py random S N  N games drawn with seed S

A game is "F P1,P2,...,PF R" with F frames, frame i's rack of Pi pins and R its rolls, frames
separated by "/" and a frame's rolls by "," (an unplayed tail may be left out). For each game the
oracle prints the game line as "g F P R" and then, after each roll, the sheet:
"e N C T S K scores finals": N the number of the frame rolled in, C 1 when that frame takes no
more rolls, T the total, S the strikes in a row, K the roll's kind (X strike, / spare, - other),
the frame scores so far comma-separated and a 1/0 per frame whose score is final.

Rules: a strike (a full rack down by one roll) scores its pins and the next two rolls', a spare
(the rack's rest down by the second roll) its pins and the next roll's, wherever those rolls
fall. The last frame scores its own pins only; a strike or spare in its first two rolls gives a
third roll, each strike or spare there setting up a full rack again.
"""
import random
import sys


def roll_kinds(frame_count, pins_of, frame_rolls):
    """The kind of each roll of each frame: 'X', '/' or '-'."""
    kinds = []
    for index, rolls in enumerate(frame_rolls):
        full = pins_of[index]
        last = index == frame_count - 1
        frame_kinds = []
        down, fresh = 0, True
        for number, pins in enumerate(rolls):
            down += pins
            if fresh and pins == full:
                frame_kinds.append("X")
                down, fresh = 0, last
            elif not fresh and down == full:
                frame_kinds.append("/")
                down, fresh = 0, last
            else:
                frame_kinds.append("-")
                fresh = False
        kinds.append(frame_kinds)
    return kinds


def frame_done(frame_count, index, full, rolls):
    if index < frame_count - 1:
        return len(rolls) == 2 or (len(rolls) == 1 and rolls[0] == full)
    if len(rolls) < 2:
        return False
    extra = rolls[0] == full or rolls[0] + rolls[1] == full
    return len(rolls) == 3 or not extra


def sheet(frame_count, pins_of, frame_rolls):
    """Scores and final flags of the started frames, the total and the strike streak."""
    kinds = roll_kinds(frame_count, pins_of, frame_rolls)
    flat = [pins for rolls in frame_rolls for pins in rolls]
    scores, finals = [], []
    position = 0
    for index, rolls in enumerate(frame_rolls):
        position += len(rolls)
        done = frame_done(frame_count, index, pins_of[index], rolls)
        own = sum(rolls)
        if index == frame_count - 1:
            scores.append(own)
            finals.append(done)
            continue
        needed = 2 if "X" in kinds[index] else 1 if "/" in kinds[index] else 0
        bonus = flat[position:position + needed]
        scores.append(own + sum(bonus))
        finals.append(done and len(bonus) == needed)
    streak = 0
    for kind in reversed([kind for frame_kinds in kinds for kind in frame_kinds]):
        if kind != "X":
            break
        streak += 1
    return scores, finals, sum(scores), streak, kinds


def game_text(frame_count, pins_of, frame_rolls):
    return "g %d %s %s" % (frame_count, ",".join(map(str, pins_of)),
                           "/".join(",".join(map(str, rolls)) for rolls in frame_rolls))


def report(frame_count, pins_of, frame_rolls):
    lines = [game_text(frame_count, pins_of, frame_rolls)]
    played = []
    for index, rolls in enumerate(frame_rolls):
        played.append([])
        for pins in rolls:
            played[-1].append(pins)
            scores, finals, total, streak, kinds = sheet(frame_count, pins_of, played)
            lines.append("e %d %d %d %d %s %s %s" % (
                index + 1, 1 if frame_done(frame_count, index, pins_of[index], played[-1]) else 0, total, streak,
                kinds[index][-1], ",".join(map(str, scores)), "".join("1" if final else "0" for final in finals)))
    return lines


def parse(line):
    parts = line.split()
    frame_count = int(parts[0])
    pins_of = [int(value) for value in parts[1].split(",")]
    frame_rolls = [[int(value) for value in frame.split(",")] for frame in parts[2].split("/")] if len(parts) > 2 else []
    return frame_count, pins_of, frame_rolls


def draw_game(rng):
    frame_count = rng.choice([1, 2, 3, 5, 7, 10, 10, 10, 12])
    pins_of = [rng.choice([10] * 6 + [1, 3, 6, 9]) for _ in range(frame_count)]
    frame_rolls = []
    for index in range(frame_count):
        full = pins_of[index]
        rolls, standing = [], full
        while not frame_done(frame_count, index, full, rolls):
            draw = rng.random()
            pins = standing if draw < 0.3 else 0 if draw < 0.45 else rng.randint(0, standing)
            rolls.append(pins)
            standing -= pins
            if standing == 0:
                standing = full
        frame_rolls.append(rolls)
    return frame_count, pins_of, frame_rolls


def main():
    out = []
    if sys.argv[1] == "score":
        for line in sys.stdin:
            if line.strip():
                out.extend(report(*parse(line)))
    elif sys.argv[1] == "random":
        rng = random.Random(int(sys.argv[2]))
        for _ in range(int(sys.argv[3])):
            out.extend(report(*draw_game(rng)))
    else:
        sys.exit("unknown mode " + sys.argv[1])
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
