#!/usr/bin/env python3
"""Runs the player headless on the in-game screens' level (the screens project's second level) with
a fixture that plays a two-player game as the play phases drive the overlay and the score board,
then checks the harness's log and screenshots:

- the cards: status values 100, 400, 700 and 1000 colour the light as Python's lerp from the good
  to the bad colour gives; the timer bar is empty with a tenth of the turn left, the warning clip
  plays once on crossing 0.25 and not again while below, the normal clip when back above;
- the item slots: a count of 99 in the short label, 100 in the long one; items 4 and 5 play the
  item sound, 100 the special one, 7 none, and a used item's button gives way to its cover;
- the overlay: the back key opens the menu only while no popup is stacked, the menu's button the
  quit confirmation; a touch during the local turn never shows the touch marker, one during the
  other player's turn does;
- the score board: every roll's popup as a ten-pin scorer written from the rules classifies it
  (the twelfth strike the perfect game, a spare with mark A the spare, mark B before a strike),
  no second-roll popup for the opponent or in the last frame, Replay shows the last roll and the
  turn once more; the strips show frames from max(n, 5) - 5 with frame 10 in the last cell, and
  both totals and cards end on the scorer's totals;
- the result screen of a draw at a threshold's stake: draw markers on both cards, both pictures
  of that threshold only, no invite or post button, the match amount counted down to 0; its
  level bar filled from its left end as far as the fraction its last log line gives;
- the first-game hint on the tutorial stage (a run of its own): with a 3 s turn the opponent's card
  says its line 1 s after the turn passes to the local player, for 4 s; with a 2 s turn nothing;
- the overlay, the score card and the result screen against their golden PNGs
  (Tests/EndToEnd/Golden, within a tolerance).

The button places come from a first run without touches. With --update the goldens are written.

Usage: check_ingame.py <player> <data folder> [--update]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import changes, harness_lines, state_at  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402  the ten-pin scorer written from the rules

WIDTH, HEIGHT = 320, 640
LOCAL, REMOTE = 41, 42
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Golden")
GOOD, BAD = (0.0, 1.0, 0.0, 1.0), (1.0, 0.0, 0.0, 1.0)
SPACING = 70

# The opponent's frames: (pins, first mark, second mark) per roll.
REMOTE_FRAMES = [
    [(7, False, False), (3, True, False)],   # a spare with mark A: the spare popup
    [(10, False, True)],                     # a strike with mark B: mark B
    [(4, False, False), (5, False, False)],  # pin counts, no second-roll popup
    [(2, True, False), (6, False, False)],   # mark A on an open roll
    [(10, False, False)],
    [(9, False, False), (1, False, False)],
    [(0, False, False), (0, False, False)],
    [(10, False, False)],
    [(10, False, False)],
    [(8, False, False), (2, False, False), (5, False, False)],
]
REPLAY_BEFORE_LOCAL_FRAME = 4
RESULT_STAKE = 5000
RESULT_WATCHED = ["PanelResult/LocalCard/Draw0", "PanelResult/OpponentCard/Draw0", "PanelResult/LocalCard/Win0",
                  "PanelResult/OpponentCard/Win0", "PanelResult/Chip/Win5000", "PanelResult/Chip/Lose5000",
                  "PanelResult/Chip/Win1000", "PanelResult/Chip/Lose20000"]
# After the count (2.1 s) and the level bar (3.65 s).
RESULT_SHOT_AFTER = 240

OVERLAY_STEPS = """level = 1
player.userId = {local}
player.displayName = Tester
player.loginId = tester
player.currency0 = 0
clip = PanelInGameTurn/LocalCard
fill = PanelInGameTurn/LocalCard/TimerBar
colour = PanelInGameTurn/LocalCard/StatusLight
watch = PanelInGameTurn/Slot4/DisabledCover
watch = PanelInGameTurn/Slot4/UseButton
watch = PanelTouchMarker
at 2 config TurnTimeSeconds 100000
at 2 config ScreenFlagB 1
at 2 count 4 99
at 2 count 5 100
at 3 game {remote} Rival 1
at 4 hud.open
at 4 board.open
at 10 turn local
at 20 turnleft 0.5
at 40 turnleft 0.3
at 60 turnleft 0.32
at 120 turnleft 0.2
at 140 turnleft 0.1
at 30 status {local} 100
at 50 status {local} 400
at 70 status {local} 700
at 90 status {local} 1000
at 100 item 4
at 110 item 5
at 120 item 100
at 130 item 7
at 300 turnleft 0.9
at 320 close PanelQuitConfirm
at 325 close PanelMenu
"""
# The first-game hint on the tutorial stage: with a 3 s turn the opponent's card says its line 1 s
# after the turn passes to the local player, for 4 s; with a 2 s turn it says nothing.
HINT_STEPS = """level = 1
player.userId = {local}
player.displayName = Tester
player.loginId = tester
watch = PanelInGameTurn/OpponentCard/SpeechBubble
watch = PanelInGameTurn/LocalCard/SpeechBubble
at 2 config FirstStageId 0
at 2 config TurnTimeSeconds 3000
at 3 game {remote} Rival 0
at 4 hud.open
at 10 turn remote
at {first} turn local
at 400 config TurnTimeSeconds 2000
at 410 turn remote
at {second} turn local
"""
HINT_TURNS = (20, 420)
HINT_FRAMES = 720
STATUS = [(30, 100), (50, 400), (70, 700), (90, 1000)]
OVERLAY_SHOT = 170
BACK_KEYS = (180, 200)
MENU_TAP = 220
LOCAL_TOUCH = 260
GAME_START = 340


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def status_colour(value):
    return lerp(GOOD, BAD, min(1.0, max(0.0, max(0, value - 100) / 600.0)))


def kinds(frames):
    """Per roll of each frame, its kind as the scorer gives it: X strike, / spare, - other."""
    return score_oracle.sheet(10, [10] * 10, frames)[4]


def total(frames):
    return score_oracle.sheet(10, [10] * 10, frames)[2]


def schedule():
    """The game's steps from GAME_START, and per roll its frame, thrower, frame number and the
    popup the rules expect; and the frames of the turn steps."""
    local_frames = [[10] for _ in range(9)] + [[10, 10, 10]]
    remote_pins = [[p for p, _, _ in rolls] for rolls in REMOTE_FRAMES]
    local_kinds, remote_kinds = kinds(local_frames), kinds(remote_pins)
    steps, rolls, turns = [], [], []
    frame, streak = GAME_START, 0
    for n in range(10):
        for r, pins in enumerate(local_frames[n]):
            steps.append("at %d turn local" % frame)
            turns.append((frame, "local", n + 1, r))
            if n + 1 == REPLAY_BEFORE_LOCAL_FRAME and r == 0:
                # The local player's new frame has no roll: the previous frame's strike and the
                # frame start again.
                # (after the turn's own popup has closed, and before the roll, whose popup the
                # replayed one would hide).
                steps.append("at %d board.replay" % (frame + SPACING - 5))
                replay_frame = frame + SPACING - 5
                frame += 2 * SPACING
            streak += 1
            popup = "PanelPerfectPopup" if streak == 12 else "PanelStrikePopup"
            steps.append("at %d roll %d" % (frame + 5, pins))
            rolls.append((frame + 5, "local", n + 1, popup, pins))
            frame += SPACING
        for r, (pins, mark_a, mark_b) in enumerate(REMOTE_FRAMES[n]):
            steps.append("at %d turn remote" % frame)
            turns.append((frame, "remote", n + 1, r))
            kind = remote_kinds[n][r]
            if mark_b:
                popup = "PanelMarkBPopup"
            elif kind == "X":
                popup = "PanelStrikePopup"
            elif kind == "/":
                popup = "PanelSparePopup"
            elif mark_a:
                popup = "PanelMarkAPopup"
            else:
                popup = "PanelPinCountPopup"
            steps.append("at %d roll %d%s%s" % (frame + 5, pins, " g" if mark_a else "", " f" if mark_b else ""))
            rolls.append((frame + 5, "remote", n + 1, popup, pins))
            frame += SPACING
    return steps, rolls, turns, replay_frame, frame, local_frames, remote_pins


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, fixture, touches, frames):
    run_data = os.path.join(work, name)
    shutil.copytree(data, run_data)
    with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
        settings.write("screenWidth = %d\nscreenHeight = %d\nscreenScale = 1\nframeRate = 60\n" % (WIDTH, HEIGHT))
    with open(os.path.join(run_data, "ScreenFixture.txt"), "w", encoding="utf-8") as out:
        out.write(fixture)
    script_path = os.path.join(work, name + "-touches.txt")
    with open(script_path, "w") as script:
        script.write(touches)
    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, name + "-home"),
                       XDG_CACHE_HOME=os.path.join(work, name + "-cache"))
    command = [player, "--data", run_data, "--frames", str(frames), "--touches", script_path]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=280, env=environment)
    log = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        print(log[-4000:])
        raise SystemExit("FAILED: the player exited with %d" % result.returncode)
    return log


def shown_between(lines, panel, first, last):
    return [f for f, s in changes(lines, "panel", panel) if s == "shown" and first <= f <= last]


# The result screen's level bar (make_ingame.py: its level box at (0, -110), the bar 180 wide),
# on the 320 x 640 screen.
LEVEL_BAR = (WIDTH // 2 - 90, HEIGHT // 2 + 110, 180)


def check_level_bar(shot, log):
    """The bar's green runs from its left end over the share of its width the log's fraction gives."""
    fractions = re.findall(r"result level: bar at (\d+\.\d+)", log)
    check(fractions, "the level bar logs where it stopped")
    if not fractions:
        return
    left, y, width = LEVEL_BAR
    image = Image.open(shot).convert("RGB")
    green = [x for x in range(left - 10, left + width + 10)
             if (lambda p: p[1] > 150 and p[0] < 130 and p[2] < 130)(image.getpixel((x, y)))]
    expected = float(fractions[-1]) * width
    filled = green[-1] - green[0] + 1 if green else 0
    check(abs(filled - expected) <= 2 and (not green or abs(green[0] - left) <= 1),
          "the level bar filled %d of %d from x %s, the log's fraction %s gives %.1f" % (
              filled, width, green[:1], fractions[-1], expected))


def check_menu_face(shot, place):
    """The menu button's face, its blue and its dark rim, lies wholly inside the screen: in the
    button's rows the blue is there and the screen's right-most columns show the background."""
    check(place is not None, "the overlay shows its menu button")
    if place is None:
        return
    image = Image.open(shot).convert("RGB")
    background = image.getpixel((2, 2))
    _, y = place
    rows = range(max(0, y - 10), min(HEIGHT, y + 11))
    blue = [x for x in range(WIDTH) for row in rows
            if (lambda p: p[2] > 150 and p[0] < 120)(image.getpixel((x, row)))]
    edge = [(x, row) for x in range(WIDTH - 3, WIDTH) for row in rows
            if max(abs(a - b) for a, b in zip(image.getpixel((x, row)), background)) > 3]
    check(blue and not edge, "the menu button's face reaches the screen's right edge: blue in columns %s..%s, "
          "%d of the last three columns' pixels are not the background %s" % (
              min(blue) if blue else None, max(blue) if blue else None, len(edge), background))


def compare(shot, golden_name, update, what):
    golden = os.path.join(GOLDEN, golden_name)
    if update:
        shutil.copy(shot, golden)
        return
    actual = Image.open(shot).convert("RGB")
    expected = Image.open(golden).convert("RGB")
    check(actual.size == expected.size, "%s: size %s, golden %s" % (what, actual.size, expected.size))
    if actual.size != expected.size:
        return
    difference = ImageChops.difference(actual, expected).convert("L").point(lambda v: 255 if v > 40 else 0)
    differing = sum(1 for v in difference.getdata() if v)
    limit = WIDTH * HEIGHT // 200
    check(differing <= limit, "%s differs from %s in %d pixels (at most %d)" % (what, golden_name, differing, limit))


def check_hint(player, data, work):
    first, second = HINT_TURNS
    fixture = HINT_STEPS.format(local=LOCAL, remote=REMOTE, first=first, second=second)
    lines = harness_lines(run(player, data, work, "hint", fixture, "", HINT_FRAMES))
    bubble = "PanelInGameTurn/OpponentCard/SpeechBubble"
    shown = [f for f, s in changes(lines, "active", bubble) if s == "true"]
    hidden = [f for f, s in changes(lines, "active", bubble) if s == "false" and f > first]
    # 60 frames a second: shown 60 frames after the turn change, gone 240 frames later.
    check(len(shown) == 1 and first + 58 <= shown[0] <= first + 63,
          "the hint of a 3 s turn shows once, 1 s after the turn passes: %s" % changes(lines, "active", bubble))
    check(shown and hidden and shown[0] + 238 <= hidden[0] <= shown[0] + 243,
          "the hint shows for 4 s: shown %s, hidden %s" % (shown, hidden))
    check(not [f for f in shown if f >= second], "a 2 s turn shows no hint: %s" % shown)
    text = state_at(lines, "label", bubble + "/Text", shown[0] + 2) if shown else None
    check(text == "Take your time, aim for the head pin!", "the hint's line: %s" % text)
    check(not [s for f, s in changes(lines, "active", "PanelInGameTurn/LocalCard/SpeechBubble") if s == "true"],
          "the local card says nothing")


def main():
    player, data = sys.argv[1:3]
    update = "--update" in sys.argv[3:]
    steps, rolls, turns, replay_frame, end, local_frames, remote_pins = schedule()
    fixture = OVERLAY_STEPS.format(local=LOCAL, remote=REMOTE) + "\n".join(steps) + "\n"
    for cell in ("000", "001", "002", "003", "004", "999"):
        fixture += "watch = PanelScoreCard/LocalStrip/Grid/%s\n" % cell
    # The game ends in a draw at a stake of a threshold: the result screen.
    result_frame = end + 30
    fixture += "at %d result 0 %d 700 300\n" % (result_frame, RESULT_STAKE)
    for path in RESULT_WATCHED:
        fixture += "watch = %s\n" % path
    frames = result_frame + RESULT_SHOT_AFTER + 20
    keys = "".join("%d key Back\n" % f for f in BACK_KEYS)
    work = tempfile.mkdtemp(prefix="korva-ingame-")
    try:
        first = harness_lines(run(player, data, work, "discover", fixture, keys, frames))
        places = {}
        for line in first:
            m = re.match(r"harness frame \d+ button (\S+) (-?\d+) (-?\d+)$", line)
            if m:
                places[m.group(1)] = (int(m.group(2)), int(m.group(3)))
        menu_button = places.get("PanelMenu/ActionButton")
        if menu_button is None:
            print("\n".join(first)[-4000:])
            raise SystemExit("FAILED: the back key opened no menu (no place for its button)")
        overlay_shot = os.path.join(work, "overlay.png")
        card_shot = os.path.join(work, "card.png")
        remote_turn = [f for f, who, n, r in turns if who == "remote"][0]
        result_shot = os.path.join(work, "result.png")
        touches = keys + "%d screenshot %s\n%d screenshot %s\n%d screenshot %s\n" % (
            OVERLAY_SHOT, overlay_shot, end + 20, card_shot, result_frame + RESULT_SHOT_AFTER, result_shot)
        for frame, (x, y) in ((MENU_TAP, menu_button), (LOCAL_TOUCH, (160, 120)), (remote_turn + 20, (160, 120))):
            touches += "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, x, y, frame + 1, x, y)
        log = run(player, data, work, "play", fixture, touches, frames)
        lines = harness_lines(log)

        # Status colours against the lerp.
        for frame, value in STATUS:
            got = state_at(lines, "colour", "PanelInGameTurn/LocalCard/StatusLight", frame + 2)
            want = status_colour(value)
            got_values = tuple(float(v) for v in got.split()) if got else None
            check(got_values is not None and all(abs(a - b) < 1e-3 for a, b in zip(got_values, want)),
                  "status %d gives %s, the lerp %s" % (value, got, want))

        # The timer bar and its clips.
        fill = "PanelInGameTurn/LocalCard/TimerBar"
        check(abs(float(state_at(lines, "fill", fill, 30)) - 0.4) < 0.01, "half the turn left fills 0.4: %s" % state_at(lines, "fill", fill, 30))
        check(state_at(lines, "fill", fill, 150) == "0.000", "a tenth left empties the bar: %s" % state_at(lines, "fill", fill, 150))
        clips = changes(lines, "clip", "PanelInGameTurn/LocalCard")
        warnings = [f for f, c in clips if c == "CardWarning"]
        # The turn passing to the other player empties the bar without a warning.
        check(not [f for f in warnings if f > GAME_START], "a warning clip at a turn's end: %s" % clips)
        warnings = [f for f in warnings if f < GAME_START]
        check(warnings == [40], "the warning clip started once, on crossing 0.25 at frame 40: %s" % clips[:8])
        check(any(c == "CardNormal" and 300 <= f <= 302 for f, c in clips), "back above 0.25 the normal clip: %s" % clips[:8])

        # Item counts, sounds and the used slot.
        check(state_at(lines, "label", "PanelInGameTurn/Slot4/Count/ShortCount", 20) == "99" and
              state_at(lines, "label", "PanelInGameTurn/Slot4/Count/LongCount", 20) == "",
              "99 goes to the short label: %s" % changes(lines, "label", "PanelInGameTurn/Slot4/Count/ShortCount"))
        check(state_at(lines, "label", "PanelInGameTurn/Slot5/Count/LongCount", 20) == "100" and
              state_at(lines, "label", "PanelInGameTurn/Slot5/Count/ShortCount", 20) == "",
              "100 goes to the long label: %s" % changes(lines, "label", "PanelInGameTurn/Slot5/Count/LongCount"))
        sounds = [(int(m.group(1)), m.group(2)) for m in (re.match(r"harness frame (\d+) sound (\S+)$", l) for l in lines) if m]
        item_sounds = [(f, s) for f, s in sounds if 100 <= f <= 140]
        check(item_sounds == [(100, "ItemSound"), (110, "ItemSound"), (120, "BonusItemSound")],
              "items 4, 5, 100 and 7 sounded %s" % item_sounds)
        check(state_at(lines, "active", "PanelInGameTurn/Slot4/DisabledCover", 102) == "true" and
              state_at(lines, "active", "PanelInGameTurn/Slot4/UseButton", 102) == "false", "item 4's use reached its slot")

        # Back key, menu, quit confirmation; the touch marker.
        menu = changes(lines, "panel", "PanelMenu")
        # Touch-script frames run a few frames ahead of the engine's frame count.
        check([f for f, s in menu if s == "shown" and f < MENU_TAP] and
              [f for f, s in menu if s == "shown"][0] in range(BACK_KEYS[0], BACK_KEYS[0] + 6) and
              not shown_between(lines, "PanelMenu", BACK_KEYS[1], MENU_TAP), "the back key opened the menu once: %s" % menu)
        quit_shown = shown_between(lines, "PanelQuitConfirm", MENU_TAP, MENU_TAP + 6)
        check(quit_shown, "the menu's button opened the quit confirmation: %s" % changes(lines, "panel", "PanelQuitConfirm"))
        marker = changes(lines, "active", "PanelTouchMarker")
        check(not any(s == "true" for f, s in marker if f < remote_turn), "a touch in the local turn showed the marker: %s" % marker)
        check(any(s == "true" and remote_turn + 20 <= f <= remote_turn + 26 for f, s in marker),
              "a touch in the other player's turn showed the marker: %s" % marker)

        # The popups of every roll and turn.
        popups = ["PanelStrikePopup", "PanelSparePopup", "PanelPerfectPopup", "PanelMarkAPopup", "PanelMarkBPopup",
                  "PanelPinCountPopup"]
        for frame, who, n, expected, pins in rolls:
            opened = [p for p in popups if shown_between(lines, p, frame, frame + 1)]
            check(opened == [expected], "%s's roll of %d in frame %d at %d opened %s, the rules give %s" % (who, pins, n, frame, opened, expected))
            if expected == "PanelPinCountPopup":
                text = state_at(lines, "label", "PanelPinCountPopup/Count%d/Text" % pins, frame + 1)
                check(text == "%d pin%s" % (pins, "" if pins == 1 else "s"), "the pin count popup read %s" % text)
        second = changes(lines, "panel", "PanelSecondRollPopup")
        check(not any(s == "shown" for f, s in second), "no second-roll popup for the opponent or in the last frame: %s" % second)
        for frame, who, n, r in turns:
            shown = shown_between(lines, "PanelFrameStartPopup", frame, frame + 1)
            check(bool(shown) == (r == 0), "%s's turn %d of frame %d at %d: frame-start popup %s" % (who, r + 1, n, frame, shown))
        replayed = [p for p in popups if shown_between(lines, p, replay_frame, replay_frame + 1)]
        check(replayed == ["PanelStrikePopup"], "Replay showed the last roll again: %s" % replayed)
        # The turn's popup opens where the roll's shows: it waits until that has closed.
        closed = [f for f, st in changes(lines, "panel", "PanelStrikePopup") if st == "hidden" and f > replay_frame]
        banner = shown_between(lines, "PanelFrameStartPopup", replay_frame, replay_frame + SPACING)
        check(closed and banner and closed[0] <= banner[0] <= closed[0] + 1,
              "Replay showed the turn again once the strike's popup had closed (at %s): %s" % (closed[:1], banner))
        check(not any(shown_between(lines, p, replay_frame + 2, replay_frame + SPACING) for p in popups) and len(banner) == 1,
              "Replay showed them once only")

        # The strips: cells from max(n, 5) - 5, frame 10 in the last cell.
        grid = "PanelScoreCard/LocalStrip/Grid/"
        for frame, who, n, expected, pins in rolls:
            if who != "local":
                continue
            first_frame = max(n, 5) - 5
            at = frame + 1
            for index, cell in enumerate(("000", "001", "002", "003", "004")):
                number = first_frame + index + 1
                active = state_at(lines, "active", grid + cell, at) == "true"
                if number == 10:
                    check(not active, "at frame %d cell %s is unused: frame 10 is in the last cell" % (n, cell))
                    continue
                check(active and state_at(lines, "label", grid + cell + "/Number", at) == str(number),
                      "at frame %d cell %s shows frame %s (active %s), expected %d" % (
                          n, cell, state_at(lines, "label", grid + cell + "/Number", at), active, number))
            last_active = state_at(lines, "active", grid + "999", at) == "true"
            check(last_active == (n == 10) and (n < 10 or state_at(lines, "label", grid + "999/Number", at) == "10"),
                  "at frame %d the last cell is %s" % (n, "shown with 10" if n == 10 else "hidden"))

        # Totals against the scorer.
        local_total, remote_total = total(local_frames), total(remote_pins)
        check(local_total == 300, "the scorer gives the perfect game 300: %d" % local_total)
        got = (state_at(lines, "label", "PanelScoreCard/LocalStrip/Total/Label", end), state_at(lines, "label", "PanelScoreCard/OpponentStrip/Total/Label", end))
        check(got == (str(local_total), str(remote_total)), "the strips' totals %s, the scorer's %s" % (got, (local_total, remote_total)))
        cards = (state_at(lines, "label", "PanelInGameTurn/LocalCard/ScoreLabel", end), state_at(lines, "label", "PanelInGameTurn/OpponentCard/ScoreLabel", end))
        check(cards == (str(local_total), str(remote_total)), "the cards' scores %s, the scorer's %s" % (cards, (local_total, remote_total)))

        # The result screen of a draw: draw markers on both cards, both pictures of the stake's
        # threshold and no other, no invite or post button; the match amount counted down to 0.
        at = result_frame + RESULT_SHOT_AFTER
        shown = [p for p in RESULT_WATCHED if state_at(lines, "active", p, at) == "true"]
        check(shown == RESULT_WATCHED[:2] + RESULT_WATCHED[4:6], "the draw's result screen shows %s" % shown)
        for button in ("PanelResult/InviteButton", "PanelResult/PostButton"):
            check(state_at(lines, "button", button, at) == "hidden", "a draw hides %s: %s" % (button, state_at(lines, "button", button, at)))
        check(state_at(lines, "label", "PanelResult/MatchAmount", at) == "0", "the match amount counts to 0: %s" %
              changes(lines, "label", "PanelResult/MatchAmount")[-3:])
        check(state_at(lines, "label", "PanelResult/ResultAmount", at) == "300", "the result amount")
        check_level_bar(result_shot, log)
        check_menu_face(overlay_shot, places.get("PanelMenuButton/ActionButton"))
        check_hint(player, data, work)
        compare(result_shot, "ingame-result.png", update, "the result screen")
        compare(overlay_shot, "ingame-overlay.png", update, "the overlay")
        compare(card_shot, "ingame-scorecard.png", update, "the score card")
        errors = [l for l in log.splitlines() if "harness" in l and ("cannot read" in l or "failed" in l or "unknown" in l or "no panel" in l)]
        errors += [l for l in log.splitlines() if "Exception" in l]
        check(not errors, "errors: %s" % errors[:5])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join("FAILED: " + f for f in failures))
        return 1
    print("ingame: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
