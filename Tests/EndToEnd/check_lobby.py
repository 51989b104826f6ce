#!/usr/bin/env python3
"""Runs the player headless on the screens test level (Content/Game/Screens) with a fixture for
the lobby's counters and the mission track, then checks the harness's log and a screenshot: a
mission table of one row draws the bar full with its one marker at the track's end, and the
popup's close button, tapped by touch script, closes it; on the status bar a rise of the chips
counts up along a straight line over 1.616 s with the increase clip and a fall counts down with
the decrease clip, each followed by the idle clip; the wait countdown redraws once a second, as
hours, minutes and seconds; the level popup names the next bonus level, how far it is and its
note, and its reward text of eight characters takes the short label, nine the long. The button's place comes from a first run without touches.

Usage: check_lobby.py <player> <data folder>"""
import os
import re
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import changes, harness_lines, run_level  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 520
COUNT_SECONDS = 1.616
TIMER = 3725
RISE = (2000, 5000, 100)
FALL = (5000, 1500, 260)

FIXTURE = """# The mission track of one row, then the lobby's status bar.
player.money = 2000
player.level = 7
player.displayName = Tester
clip = PanelLobbyStatus/SecondBalance
at 5 mission 1 3
at 6 open PanelPopupMissionProgress
at 60 open PanelLobbyStatus
at 61 timer {timer}
at {rise_frame} chips {rise}
at {fall_frame} chips {fall}
# The level popup: level 5 a bonus level paying 123456789 (nine characters), level 7 one paying
# 12345678 (eight), opened at levels 3, 4, 5 and 7.
watch = PanelPopupLevelInfo/FarBonus
watch = PanelPopupLevelInfo/Reward/FirstRewardBox/ShortFrame
watch = PanelPopupLevelInfo/Reward/FirstRewardBox/LongFrame
at 380 levelrow 4 500 0 0 1
at 380 levelrow 5 123456789 0 0 2
at 380 levelrow 6 0 50 0 1
at 380 levelrow 7 12345678 0 0 3
at 381 level 3
at 382 open PanelPopupLevelInfo
at 400 close PanelPopupLevelInfo
at 401 level 4
at 402 open PanelPopupLevelInfo
at 420 close PanelPopupLevelInfo
at 421 level 5
at 422 open PanelPopupLevelInfo
at 440 close PanelPopupLevelInfo
at 441 level 7
at 442 open PanelPopupLevelInfo
"""
# Per opening: its frame, then the distance, bonus level, note and reward texts and which frame
# shows (far-bonus object, short frame, long frame), as the popup's rules give them.
LEVEL_OPENINGS = [
    (382, "2 levels to the bonus level", "5", "At level 5: x2", ("", "123456789"), (True, False, True)),
    (402, "The next level is a bonus level!", "5", "Level 5 pays x2!", ("", "123456789"), (False, False, True)),
    (422, "2 levels to the bonus level", "7", "At level 7: x3", ("12345678", ""), (True, True, False)),
    (442, "The next level is a bonus level!", "0", "", None, None),
]
SHOT_FRAME = 30
CLOSE_FRAME = 40

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, touches):
    fixture = FIXTURE.format(timer=TIMER, rise_frame=RISE[2], rise=RISE[1], fall_frame=FALL[2], fall=FALL[1])
    return run_level(player, data, work, name, fixture, touches, FRAMES, (WIDTH, HEIGHT))


def check_count(values, start, end, first_frame, what):
    """values: (frame, number) from the frame the change was seen; a straight line from start to
    end over COUNT_SECONDS at 60 frames a second, within two frames' step."""
    step = abs(end - start) / (COUNT_SECONDS * 60)
    seen = [(f, v) for f, v in values if f >= first_frame]
    check(seen and seen[-1][1] == end, "%s ends on %d: %s" % (what, end, seen[-3:]))
    check(len([v for _, v in seen if v not in (start, end)]) > 80, "%s counts frame by frame: %d values" % (what, len(seen)))
    for f, v in seen:
        elapsed = (f - first_frame) / 60.0
        expected = start + (end - start) * min(1.0, max(0.0, elapsed / COUNT_SECONDS))
        if abs(v - expected) > 2 * step + 1:
            check(False, "%s shows %d at frame %d, a straight count gives %.0f" % (what, v, f, expected))
            break
    done = [f for f, v in seen if v == end]
    check(done and done[0] - first_frame <= COUNT_SECONDS * 60 + 3, "%s reaches %d by %.3f s: %s" % (what, end, COUNT_SECONDS, done[:1]))


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-lobby-")
    try:
        first = harness_lines(run(player, data, work, "discover", None))
        places = {}
        for line in first:
            m = re.match(r"harness frame \d+ button (\S+) (-?\d+) (-?\d+)$", line)
            if m:
                places[m.group(1)] = (int(m.group(2)), int(m.group(3)))
        close = places.get("PanelPopupMissionProgress/CloseButton")
        if close is None:
            print("\n".join(first)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for the mission popup's close button")
        shot = os.path.join(work, "mission.png")
        script = "%d screenshot %s\n%d 0 began %d %d\n%d 0 ended %d %d\n" % (
            SHOT_FRAME, shot, CLOSE_FRAME, close[0], close[1], CLOSE_FRAME + 1, close[0], close[1])
        log = run(player, data, work, "touch", script)
        lines = harness_lines(log)

        # The mission track: the fill bar (240 wide at the popup's centre, 40 up; its sprite's
        # filtered edge fades over its last 15 pixels) is green to its right end; the one marker's current mark (gold, 24 wide) sits at the track's end, x +120.
        image = Image.open(shot).convert("RGB")
        cx, cy = WIDTH // 2, HEIGHT // 2

        def green(p):
            return p[1] > 120 and p[1] > p[0] + 50 and p[1] > p[2] + 50

        def gold(p):
            return p[0] > 200 and p[1] > 150 and p[2] < 100

        bar_y = cy - 40
        check(all(green(image.getpixel((x, bar_y))) for x in range(cx - 100, cx + 101, 10)),
              "the one-row bar is full: %s" % [image.getpixel((x, bar_y)) for x in range(cx - 110, cx + 111, 44)])
        mark_y = cy - 70
        check(gold(image.getpixel((cx + 120 + 10, mark_y))) and not gold(image.getpixel((cx - 120 + 10, mark_y))),
              "the marker sits at the track's end: %s, %s" % (image.getpixel((cx + 130, mark_y)), image.getpixel((cx - 110, mark_y))))
        reward = [t for _, t in changes(lines, "label", "PanelPopupMissionProgress/Reward/Kind3/Amount")]
        check(reward == ["x100"], "the current reward reads %s" % reward)
        states = changes(lines, "panel", "PanelPopupMissionProgress")
        check(any(s == "hidden" and CLOSE_FRAME < f < CLOSE_FRAME + 30 for f, s in states), "the close button closed it: %s" % states)

        # The chips: a rise and a fall.
        balance = [(f, int(t)) for f, t in changes(lines, "label", "PanelLobbyStatus/SecondBalance/SecondBalanceLabel")]
        clips = changes(lines, "clip", "PanelLobbyStatus/SecondBalance")
        check(balance and balance[0][1] == RISE[0], "the bar opens on the record's chips: %s" % balance[:2])
        rise_seen = min([f for f, v in balance if RISE[0] < v <= RISE[1]] or [0])
        fall_seen = min([f for f, v in balance if f > FALL[2] and v < FALL[0]] or [0])
        check_count([x for x in balance if x[0] < FALL[2]], RISE[0], RISE[1], rise_seen - 1, "the rise")
        check_count(balance, FALL[0], FALL[1], fall_seen - 1, "the fall")

        def clip_at(frame):
            playing = "none"
            for f, c in clips:
                if f <= frame:
                    playing = c
            return playing

        check(clip_at(RISE[2] + 2).startswith("BalanceIncrease"), "the rise plays %s: %s" % (clip_at(RISE[2] + 2), clips))
        check(clip_at(RISE[2] + 60).startswith("BalanceIdle"), "then the idle clip: %s" % clips)
        check(clip_at(FALL[2] + 2).startswith("BalanceDecrease"), "the fall plays %s: %s" % (clip_at(FALL[2] + 2), clips))
        check(not any(c.startswith("BalanceDecrease") for f, c in clips if f < FALL[2]), "no decrease clip before the fall: %s" % clips)

        # The countdown: once a second, one second less each time.
        # (Until the level popup takes the status bar's place at frame 382.)
        countdown = [(f, t) for f, t in changes(lines, "label", "PanelLobbyStatus/WaitLabel") if 61 < f < 380]
        check(len(countdown) >= 5, "the countdown redrew %d times" % len(countdown))
        for (f0, t0), (f1, t1) in zip(countdown, countdown[1:]):
            check(59 <= f1 - f0 <= 61, "the countdown redrew after %d frames (%s to %s)" % (f1 - f0, t0, t1))
        if countdown:
            s = TIMER - 1
            expected = ["%02d:%02d:%02d" % ((s - i) // 3600, (s - i) % 3600 // 60, (s - i) % 60) for i in range(len(countdown))]
            check([t for _, t in countdown] == expected, "the countdown read %s, expected %s" % ([t for _, t in countdown][:4], expected[:4]))

        # The level popup at each opening, from what the log says by the opening's end.
        def state_at(kind, path, frame):
            value = None
            for f, t in changes(lines, kind, path):
                if f <= frame:
                    value = t
            return value

        level = "PanelPopupLevelInfo/"
        for frame, distance, bonus, note, texts, shown in LEVEL_OPENINGS:
            at = frame + 10
            got = (state_at("label", level + "DistanceLabel", at), state_at("label", level + "BonusLevelLabel", at),
                   state_at("label", level + "BonusNoteLabel", at) or "")
            check(got == (distance, bonus, note), "the level popup opened at frame %d reads %s, expected %s" % (frame, got, (distance, bonus, note)))
            if texts is not None:
                # A label is logged only while shown: the shown frame's label holds the text.
                short_text = state_at("label", level + "Reward/FirstRewardBox/ShortFrame/ShortRewardLabel", at) or ""
                long_text = state_at("label", level + "Reward/FirstRewardBox/LongFrame/LongRewardLabel", at) or ""
                reward = (short_text if shown[1] else "", long_text if shown[2] else "")
                check(reward == texts, "the reward at frame %d reads %s, expected %s (eight characters short, nine long)" % (frame, reward, texts))
                frames = tuple(state_at("active", level + p, at) == "true" for p in
                               ("FarBonus", "Reward/FirstRewardBox/ShortFrame", "Reward/FirstRewardBox/LongFrame"))
                check(frames == shown, "far bonus, short and long frames at frame %d: %s, expected %s" % (frame, frames, shown))

        errors = [l for l in log.splitlines() if "harness" in l and ("cannot read" in l or "failed" in l or "unknown" in l or "no panel" in l)]
        check(not errors, "harness errors: %s" % errors)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join("FAILED: " + f for f in failures))
        return 1
    print("lobby: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
