#!/usr/bin/env python3
"""Runs the player on the kit debug log's level twice, without and with a tap, and checks that the
tap's two refused file names reach the log as the toolbox's refusals and that the last frame
shows them (Pillow): nothing drawn without the tap; with it, text in the label colour of the
built-in skin in the top-left corner, in two paragraphs (one laid-out label per line, each
wrapped to the screen's width).

Usage: check_kit_debug_log.py <player> <data folder> <touch script>"""
import os
import sys

from PIL import Image

from level_run import LevelRun

WIDTH, HEIGHT = 320, 480
FRAMES = 30
LABEL_GREY = 230  # the built-in skin's label text colour, 0.9 as 8 bits
REFUSALS = ["Refused the file name '../escape.sav'", "Refused the file name 'nested/inside.sav'"]


def run(player, data, touches, name):
    with LevelRun(data, "korva-kit-log-%s-" % name) as level:
        level.shell(width=WIDTH, height=HEIGHT, frame_rate=None)
        shot = level.path("frame.png")
        status, log = level.play(player, None, frames=FRAMES,
                                 extra=["--screenshot", shot] + (["--touches", touches] if touches else []))
        problems = [] if status == 0 else ["the player exited with %d" % status]
        if not os.path.exists(shot):
            return log, problems + ["no screenshot"], None
        return log, problems, Image.open(shot).convert("RGB")


def text_rows(frame):
    """The rows holding a lit pixel, and the brightest channel and leftmost column seen."""
    rows, brightest, leftmost = [], 0, WIDTH
    for y in range(frame.size[1]):
        lit = [x for x in range(frame.size[0]) if max(frame.getpixel((x, y))) > 40]
        if lit:
            rows.append(y)
            leftmost = min(leftmost, lit[0])
            brightest = max(brightest, max(max(frame.getpixel((x, y))) for x in lit))
    return rows, brightest, leftmost


def paragraphs(rows):
    """Runs of lit rows are text lines; a gap clearly wider than the narrowest gap between lines
    separates two labels."""
    lines = []
    for y in rows:
        if lines and y == lines[-1][1] + 1:
            lines[-1][1] = y
        else:
            lines.append([y, y])
    gaps = [b[0] - a[1] for a, b in zip(lines, lines[1:])]
    if not gaps:
        return len(lines), lines
    narrowest = min(gaps)
    return 1 + sum(1 for g in gaps if g > narrowest + 3), lines


def main():
    player, data, touches = sys.argv[1:4]
    problems = []
    log, failed, frame = run(player, data, None, "quiet")
    problems += ["without a tap: " + p for p in failed]
    if frame is not None and frame.getbbox() is not None:
        problems.append("without a tap something is drawn at %s" % (frame.getbbox(),))

    log, failed, frame = run(player, data, touches, "tapped")
    problems += failed
    for refusal in REFUSALS:
        if refusal not in log:
            problems.append("the log lacks %r" % refusal)
    if "DebugLogProbe: tap frame" not in log or "saved False loaded False lines 2" not in log:
        problems.append("the probe did not see both calls refused with two kit lines")
    if frame is not None:
        rows, brightest, leftmost = text_rows(frame)
        if not rows:
            problems.append("the kit's lines are not drawn")
        else:
            count, lines = paragraphs(rows)
            if rows[0] > 20 or leftmost > 10:
                problems.append("the text starts at row %d, column %d, not in the top-left corner" % (rows[0], leftmost))
            if abs(brightest - LABEL_GREY) > 2:
                problems.append("the text's brightest channel is %d, not the label colour %d" % (brightest, LABEL_GREY))
            if count != 2:
                problems.append("%d paragraphs drawn, expected one per kit line (2): text lines at %s" % (count, lines))
    if problems:
        print(log)
        print("\n".join(problems))
        return 1
    print("kit debug log: two refusals logged and drawn as two labels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
