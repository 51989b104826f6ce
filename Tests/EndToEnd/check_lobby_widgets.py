#!/usr/bin/env python3
"""Runs the player headless on the screens test level (Content/Game/Screens) with a fixture for
the lobby's grade panel and its small views, the social-link panel and the level-up popup, then
checks the harness's log and two screenshots:

- the grade panel's marker (a red bar) sits along the six grades' track where the grade table
  puts the player's chips, before and after a change of the chips (Python's reading of the track
  against the marker's pixels);
- the next level that pays a reward shows its kind and amount in short form, then, once the player
  is at the top paying level, the maximum-level text with the badge hidden;
- the friend-request badge counts the confirmed requests of players not yet friends;
- the pin flags show each pin's on or off object and follow a change;
- the social-link panel, social rewards off, shows its no-reward texts; its link button, tapped,
  leaves it open until the link is recorded and closes it then;
- the level-up popup shows the level and its reward text (nine characters in the long label, eight
  in the short); closed by touch at a level where no ball unlocks it opens nothing, at the level
  where two balls unlock (one owned) it opens the new-ball offer with the other one only.

Usage: check_lobby_widgets.py <player> <data folder>"""
import os
import re
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import centres, changes, harness_lines, panel_states, run_level, state_at  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 560
# Seven grades of 1,000 chips each from 0 (the last up to 9,999).
GRADES = [(g, g * 1000, g * 1000 + 999 if g < 6 else 9999) for g in range(7)]
CHIPS = (1500, 3500)
CHIPS_FRAME = 100
SHOTS = (70, 130)
# The marker's track: 240 wide, 40 up from the panel's centre (make_content.py's lobby_grade).
TRACK = (-120, 120, 40)
LINK_FRAME = 240
LINK_TAP = 180

FIXTURE = """# The grade table, three level rows and the lobby's grade panel.
player.level = 3
player.money = {chips0}
{grades}
at 3 levelrow 4 0 0 0 1
at 3 levelrow 5 0 15000 0 1
at 3 levelrow 8 2500000 0 0 1
watch = PanelLobbyGrade/NextLevel/Badge
watch = PanelLobbyGrade/NextLevel/Badge/Kind0
watch = PanelLobbyGrade/NextLevel/Badge/Kind1
watch = PanelLobbyGrade/NextLevel/Badge/Kind2
watch = PanelLobbyGrade/Requests/Badge
watch = PanelLobbyGrade/Flags/On0
watch = PanelLobbyGrade/Flags/Off0
watch = PanelLobbyGrade/Flags/On1
watch = PanelLobbyGrade/Flags/Off1
watch = PanelLobbyGrade/Flags/On2
watch = PanelLobbyGrade/Flags/Off2
at 5 open PanelLobbyGrade
at 10 flags 1 0 1
at 20 friendrequest 7
at 21 friendrequest 9
at 40 befriend 9
at 60 level 5
at 80 level 8
at 90 flags 0 0 1
at {chips_frame} chips {chips1}
at 140 close PanelLobbyGrade
# The social-link panel, social rewards off; the link recorded at frame {link_frame}.
at 145 social
at 150 open PanelSocialLinkReward
at {link_frame} link s-1
# The level-up popup at level 7 (no ball unlocks there), then at 6 (balls 21 and 22, 21 owned).
at 300 levelrow 6 12345678 0 0 1
at 300 levelrow 7 123456789 0 0 1
at 300 ball 21 Red
at 300 ball 22 Blue
at 300 offer ball.red 1 21 6 0 0 1 10 1 1 0
at 300 offer ball.blue 2 22 6 0 0 1 10 2 1 0
at 300 own 21
at 301 level 7
at 302 open PanelPopupLevelUp
at 420 level 6
at 421 open PanelPopupLevelUp
"""
# The level-up popup's closes by touch, after each opening's animation.
CLOSE_TAPS = (360, 480)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def fixture():
    grades = "\n".join("at 2 graderow %d %d %d Grade %d" % (g, low, high, g) for g, low, high in GRADES)
    return FIXTURE.format(chips0=CHIPS[0], chips1=CHIPS[1], grades=grades, chips_frame=CHIPS_FRAME, link_frame=LINK_FRAME)


def run(player, data, work, name, touches):
    return run_level(player, data, work, name, fixture(), touches, FRAMES, (WIDTH, HEIGHT))


def grade_progress(chips, steps=6):
    """The track's share for the chips: one even segment per grade, the grade's range split
    linearly (the grade table above)."""
    for g, low, high in GRADES:
        if low <= chips <= high:
            if g >= steps:
                return 1.0
            next_low = GRADES[g + 1][1]
            return (g + (chips - low) / (next_low - low)) / steps
    return 1.0


# The marker's arrow stands this far above the track (make_content.py's track_marker at size 18).
MARKER_RISE = 11


def marker_x(path):
    """The centre column of the marker's yellow arrow over the track, in touch-screen points."""
    image = Image.open(path).convert("RGB")
    scale = image.width / WIDTH
    y = int((HEIGHT / 2 - TRACK[2] - MARKER_RISE) * scale)
    yellow = [x for x in range(image.width) if (lambda p: p[0] > 200 and p[1] > 150 and p[2] < 120)(image.getpixel((x, y)))]
    return (sum(yellow) / len(yellow)) / scale if yellow else None


def short_number(value):
    """English.txt's short form: the plain number below 10,000, then ShortThousands "{0}K",
    ShortMillions "{0}M", ShortBillions with two decimals at most."""
    if value < 10000:
        return str(value)
    for divisor, suffix in ((1e9, "B"), (1e6, "M"), (1e3, "K")):
        if value >= divisor:
            text = ("%.2f" % (value / divisor)).rstrip("0").rstrip(".")
            return text + suffix
    return str(value)


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-lobby-widgets-")
    try:
        first = harness_lines(run(player, data, work, "discover", None))
        places = centres(first)
        needed = ["PanelSocialLinkReward/Plain/PlainLinkButton", "PanelPopupLevelUp/CloseButton"]
        if any(p not in places for p in needed):
            print("\n".join(first)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for %s" % [p for p in needed if p not in places])
        shots = [os.path.join(work, "grade-%d.png" % i) for i in range(2)]
        link = places["PanelSocialLinkReward/Plain/PlainLinkButton"]
        close = places["PanelPopupLevelUp/CloseButton"]
        script = ["%d screenshot %s" % (SHOTS[0], shots[0]), "%d screenshot %s" % (SHOTS[1], shots[1]),
                  "%d 0 began %d %d" % (LINK_TAP, link[0], link[1]), "%d 0 ended %d %d" % (LINK_TAP + 1, link[0], link[1])]
        for frame in CLOSE_TAPS:
            script += ["%d 0 began %d %d" % (frame, close[0], close[1]), "%d 0 ended %d %d" % (frame + 1, close[0], close[1])]
        lines = harness_lines(run(player, data, work, "touch", "\n".join(script) + "\n"))

        # The grade marker, before and after the chips change.
        for shot, chips in zip(shots, CHIPS):
            expected = WIDTH / 2 + TRACK[0] + (TRACK[1] - TRACK[0]) * grade_progress(chips)
            got = marker_x(shot)
            check(got is not None and abs(got - expected) <= 1.5,
                  "the grade marker for %d chips is at x %s, the track gives %.1f" % (chips, got, expected))
        grade = "PanelLobbyGrade/"
        check(state_at(lines, "label", grade + "GradeLabel", SHOTS[0]) == "Grade 1", "1,500 chips are grade 1: %s"
              % changes(lines, "label", grade + "GradeLabel"))
        check(state_at(lines, "label", grade + "GradePointLabel", SHOTS[1]) == str(CHIPS[1]), "the points follow the chips: %s"
              % changes(lines, "label", grade + "GradePointLabel"))

        # The next level reward: at level 3 level 5's second amount (kind 1), at 5 level 8's first
        # (kind 0), at 8 none.
        nxt = grade + "NextLevel/"
        for frame, level, kind, amount in ((55, 5, 1, 15000), (75, 8, 0, 2500000)):
            kinds = tuple(state_at(lines, "active", nxt + "Badge/Kind%d" % k, frame) == "true" for k in range(3))
            check(kinds == tuple(k == kind for k in range(3)), "at frame %d the kind objects are %s, expected kind %d" % (frame, kinds, kind))
            got = state_at(lines, "label", nxt + "Badge/Kind%d/Amount" % kind, frame)
            check(got == short_number(amount), "at frame %d the amount reads %s, expected %s" % (frame, got, short_number(amount)))
            got = state_at(lines, "label", nxt + "LevelLabel", frame)
            check(got == "Next reward at level %d" % level, "at frame %d the level label reads %s" % (frame, got))
        check(state_at(lines, "active", nxt + "Badge", 95) == "false", "no level above 8 pays: the badge hides: %s"
              % changes(lines, "active", nxt + "Badge"))
        check(state_at(lines, "label", nxt + "LevelLabel", 95) == "Top level reached", "the maximum-level text: %s"
              % changes(lines, "label", nxt + "LevelLabel"))

        # The friend requests: two confirmed, then one of them a friend.
        badge = changes(lines, "active", grade + "Requests/Badge")
        check(state_at(lines, "active", grade + "Requests/Badge", 15) == "false", "no request, no badge: %s" % badge)
        check(state_at(lines, "label", grade + "Requests/Badge/Count", 35) == "2", "two requests: %s"
              % changes(lines, "label", grade + "Requests/Badge/Count"))
        check(state_at(lines, "label", grade + "Requests/Badge/Count", 50) == "1", "one once 9 is a friend: %s"
              % changes(lines, "label", grade + "Requests/Badge/Count"))

        # The pin flags.
        for frame, flags in ((15, (1, 0, 1)), (95, (0, 0, 1))):
            got = tuple((state_at(lines, "active", grade + "Flags/On%d" % i, frame), state_at(lines, "active", grade + "Flags/Off%d" % i, frame))
                        for i in range(3))
            expected = tuple(("true", "false") if f else ("false", "true") for f in flags)
            check(got == expected, "at frame %d the pins show %s, expected %s" % (frame, got, expected))

        # The social-link panel: the no-reward texts; open after the tap until the link.
        link_panel = "PanelSocialLinkReward/"
        check(state_at(lines, "label", link_panel + "Plain/PlainTitle", 170) == "Link your social account" and
              state_at(lines, "label", link_panel + "Reward/RewardTitle", 170) is None, "social rewards off show the plain texts")
        states = panel_states(lines, "PanelSocialLinkReward")
        hidden = [f for f, s in states if s == "hidden" and f > 150]
        check(hidden and LINK_FRAME <= hidden[0] <= LINK_FRAME + 40,
              "the panel closes once the link is recorded at frame %d: %s" % (LINK_FRAME, states))

        # The level-up popup: level 7's nine characters long, level 6's eight short.
        up = "PanelPopupLevelUp/"
        for frame, level, short_text, long_text in ((340, 7, None, "123456789"), (460, 6, "12345678", None)):
            check(state_at(lines, "label", up + "LevelLabel", frame) == str(level), "the popup at frame %d names level %s: %s"
                  % (frame, level, changes(lines, "label", up + "LevelLabel")))
            short_seen = [t for f, t in changes(lines, "label", up + "Reward/FirstRewardBox/ShortFrame/ShortRewardLabel") if f <= frame]
            long_seen = [t for f, t in changes(lines, "label", up + "Reward/FirstRewardBox/LongFrame/LongRewardLabel") if f <= frame]
            text = short_text or long_text
            target = short_seen if short_text else long_seen
            check(target and target[-1] == text, "at frame %d the %s label reads %s, expected %s" % (
                frame, "short" if short_text else "long", target[-1:], text))
        offer = panel_states(lines, "PanelNewBallOffer")
        opened = [f for f, s in offer if s == "shown"]
        check(opened and opened[0] > CLOSE_TAPS[1], "the offer opens only after the second close (level 6): %s" % offer)
        names = [t for f, t in changes(lines, "label", "PanelNewBallOffer/Grid/Slot(Clone)/NameLabel")] + \
                [t for f, t in changes(lines, "label", "PanelNewBallOffer/Grid/Slot/NameLabel")]
        check(names == ["Blue"], "the offer lists the one ball not owned: %s" % names)
        ups = panel_states(lines, "PanelPopupLevelUp")
        check([s for f, s in ups if f > 300] == ["shown", "hidden", "shown", "hidden"], "the popup opens and closes twice: %s" % ups)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join(lines)[-6000:])
        raise SystemExit("FAILED:\n  " + "\n  ".join(failures))
    print("lobby widgets run: grade marker, next level reward, friend requests, pin flags, social link, level-up popup all as expected")


if __name__ == "__main__":
    main()
