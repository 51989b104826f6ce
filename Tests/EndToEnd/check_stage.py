#!/usr/bin/env python3
"""check_stage.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

The whole game in the real player on the built start scene (build/GameData) against the local
peers (tools/GameRun/stage_game.py drives them): a new player signs up; then, twice from a copy of
that device, start-up, title, lobby, where the lobby's stage-select screen's enter button, tapped, starts the ten-frame stage 3;
stage ready asks for it (3003 kind 2), the hint is tapped away, the server's answers (4003, 4004,
4005) reach stage play, which opens the stage's own overlay with the solo player panel; each throw (strokes, tilt) of the plan is made once the turn is logged,
every throw reported (3011) and refereed by the peer's ten-pin scorer; its 4018 and 4017 after the
last frame lead to the result screen, whose reply leaves to the lobby.

Checked: every roll the game logs is the one it reported, and its sheet after each roll the one
the rules give (Tests/Managed/Bowling/score_oracle.py), equal to the peer's running totals; the
play log sent with 3015 opens with zipfile, one frame per frame played, each throw's ball and pin samples; the preferences hold the play
record's day and chip change. The plan's strokes give strikes, spares and open frames, the rolls
the plan foresees (stage_game.PLAN_ROLLS); both runs, and the continued run up to its continue,
log the same game line for line: every ball's arrival on the lane, every count with each pin's
place and tilt, every roll and sheet."""
import base64
import io
import json
import os
import re
import struct
import sys
import tempfile
import threading
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402

USER = 7
CHIPS = 1450
SCENARIO = {"stage": {"frames": 10, "hurdle": 2, "chips": CHIPS}}
CONTINUE_FRAME = 9
EARLY_ROLLS = 5


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-30000:] if output else ""))


def sheet_text(frame_rolls):
    scores, finals, total, streak, _ = score_oracle.sheet(10, [10] * 10, frame_rolls)
    frames = " ".join("%s:%d:%s" % (",".join(map(str, rolls)), score, "F" if final else "-")
                      for rolls, score, final in zip(frame_rolls, scores, finals))
    return "total %d streak %d frames %s" % (total, streak, frames)


def game_lines(output):
    return [line for line in output.splitlines()
            if line.startswith(("Game session: ", "stage ", "phase ", "lobby: "))]


def rolls_of(lines):
    return [(int(m.group(1)), int(m.group(2)), m.group(3) == "True") for m in
            (re.fullmatch(r"Game session: roll player %d frame (\d+) pins (\d+) gutter (\w+) flagged False" % USER, line)
             for line in lines) if m]


def check_sheets(lines, output):
    """Each roll's sheet is the rules' for the rolls so far; returns the frames' rolls."""
    frame_rolls = []
    for index, line in enumerate(lines):
        resumed = re.fullmatch(r"stage play: continue from frame (\d+)", line)
        if resumed:
            del frame_rolls[int(resumed.group(1)) - 1:]
            continue
        match = re.fullmatch(r"Game session: roll player %d frame (\d+) pins (\d+) gutter \w+ flagged False" % USER, line)
        if not match:
            continue
        frame, pins = int(match.group(1)), int(match.group(2))
        while len(frame_rolls) < frame:
            frame_rolls.append([])
        frame_rolls[frame - 1].append(pins)
        want = "Game session: sheet player %d %s" % (USER, sheet_text(frame_rolls))
        if index + 1 >= len(lines) or lines[index + 1] != want:
            fail("after the roll %r the sheet %r, the rules give %r" %
                 (line, lines[index + 1] if index + 1 < len(lines) else None, want), output)
    return frame_rolls


def peer_rolls(calls):
    return [c for c in calls if "stage" in c and "roll" in c]


def check_peer(calls, lines, output):
    """The 3011s carry the logged rolls, and the peer's scorer agrees with the rules."""
    reports = [c["args"] for c in calls if c.get("rmi") == 3011]
    logged = rolls_of(lines)
    if [(r[0], r[2], r[3], r[5]) for r in reports] != [(USER, pins, pins, gutter) for _, pins, gutter in logged]:
        fail("the 3011 reports %s are not the logged rolls %s" % (reports, logged), output)
    scored = peer_rolls(calls)
    if len(scored) != len(reports):
        fail("the peer scored %d of %d reports" % (len(scored), len(reports)))
    for note in scored:
        scores = score_oracle.sheet(10, [10] * 10, note["frames"])[0]
        finals = score_oracle.sheet(10, [10] * 10, note["frames"])[1]
        running, totals = 0, []
        for score, final in zip(scores, finals):
            running += score
            totals.append(running if final and (not totals or totals[-1] is not None) else None)
        if note["totals"] != totals:
            fail("the peer's running totals %s for %s, the rules give %s" % (note["totals"], note["frames"], totals))
    return scored


def check_play_log(calls, frame_count):
    """The 3015 uploads: JSON batches of frames whose throws' streams are one-entry ZIP archives."""
    uploads = [c["args"][0] for c in calls if c.get("rmi") == 3015]
    if not uploads:
        fail("no play log was sent (3015)")
    frames = []
    for text in uploads:
        frames += json.loads(text)["frames"]
    if len(frames) != frame_count:
        fail("the play log holds %d frames, %d were played" % (len(frames), frame_count))
    poses = []
    for frame in frames:
        for throw in frame["throws"]:
            for key, values in (("ballData", 7), ("pinData", 61)):
                archive = zipfile.ZipFile(io.BytesIO(base64.b64decode(throw[key])))
                if archive.testzip() is not None or len(archive.namelist()) != 1:
                    fail("a throw's %s archive fails its CRC or holds more than one entry" % key)
                data = archive.read(archive.namelist()[0])
                count = struct.unpack_from("<i", data)[0]
                if count < 1 or len(data) != 4 + 2 * values * count:
                    fail("a throw's %s: %d samples in %d bytes" % (key, count, len(data)))
                if key == "pinData":
                    poses.append(data)
    return uploads, poses


def preferences(home):
    path = os.path.join(home, "Korva", "korva-player", "PlayerPrefs.txt")
    if not os.path.exists(path):
        for folder, _, files in os.walk(home):
            if "PlayerPrefs.txt" in files:
                path = os.path.join(folder, "PlayerPrefs.txt")
    entries = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines()[1:]:
            kind, key, value = line.split(" ", 2)
            entries[key] = value
    return entries


def check_run(status, output, run, device_money, plan_rolls):
    if status != 0:
        fail("the player ended with status %d" % status, output)
    lines = game_lines(output)
    for line in ("stage select: stage 3, mode 2, to the entry popup", "stage entry: the fee is paid, to phase 7", "Game session: start player %d frames 10" % USER,
                 "phase LobbyPhase entered (2)"):
        if line not in lines:
            fail("missing line: " + line, output)
    if "InGameOverlaySolo: opens its PanelInGameTurnSolo" not in output.splitlines():
        fail("the stage's own overlay did not open its solo panel", output)
    calls = run.game_calls()
    asked = [c["args"] for c in calls if c.get("rmi") == 3003]
    # Play mode 2, a stage game, goes on the wire as kind 1.
    if len(asked) != 1 or asked[0][:3] != [1, 3, True]:
        fail("one stage request 3003 (kind 1, stage 3, true): %s" % asked)
    sent = [c["sent"] for c in calls if "sent" in c]
    for number in (4003, 4004, 4005, 4018, 4017):
        if number not in sent:
            fail("the peer never sent %d: %s" % (number, sent))
    if 3007 not in [c.get("rmi") for c in calls]:
        fail("the game never said it was ready (3007)")
    frame_rolls = check_sheets(lines, output)
    if len(frame_rolls) != 10:
        fail("ten frames played: %s" % frame_rolls, output)
    if frame_rolls != plan_rolls:
        fail("the plan's strokes gave the rolls %s, not %s" % (frame_rolls, plan_rolls), output)
    kinds = score_oracle.sheet(10, [10] * 10, frame_rolls)[4]
    if not ("X" in [k[0] for k in kinds] and any("/" in k for k in kinds) and
            any("X" not in k and "/" not in k for k in kinds)):
        fail("the game holds no strike, no spare or no open frame: %s" % frame_rolls, output)
    scored = check_peer(calls, lines, output)
    total = score_oracle.sheet(10, [10] * 10, frame_rolls)[2]
    if scored[-1]["total"] != total or "stage result: total %d" % total not in lines:
        fail("the result's total is not the rules' %d" % total, output)
    uploads, poses = check_play_log(calls, 10)
    prefs = preferences(run.home)
    change = [value for key, value in prefs.items() if "aily" in key or "hange" in key]
    if str(CHIPS - device_money) not in change:
        fail("the preferences do not hold the play record's chip change %d: %s" % (CHIPS - device_money, prefs))
    return lines, frame_rolls, poses


def played_game(lines):
    """The lines that tell how the game went: each ball's arrival, each count with the pins'
    places and tilts, each roll and sheet."""
    return [line for line in lines if line.startswith(("stage play: the ball reached the lane", "Game session: roll",
                                                       "Game session: sheet")) or
            re.match(r"stage play: \d+ of \d+ down", line)]


def check_own_notices(name, output, run):
    """A run on a copied device asks its own download server for the notice list: the device's
    cached tables came from the sign-up run, whose server is gone."""
    if "GET /notices/list.json" not in run.downloads():
        fail("run %s never asked its own download server for the notice list: %s" % (name, run.downloads()), output)
    if any(line.startswith("title: no notice list from") for line in output.splitlines()):
        fail("run %s got no notice list" % name, output)


def check_refused(status, output, run):
    """A refused stage request (4003 false) sends 3005 and leaves to the lobby."""
    if status != 0:
        fail("the refused run ended with status %d" % status, output)
    calls = run.game_calls()
    answers = [c["args"] for c in calls if c.get("sent") == 4003]
    if answers != [[False, 3]]:
        fail("the peer's one answer 4003 (false, 3): %s" % answers)
    numbers = [c.get("rmi") for c in calls]
    if 3005 not in numbers or 3007 in numbers or 3011 in numbers:
        fail("a refused stage sends 3005 and neither 3007 nor 3011: %s" % numbers)
    lines = game_lines(output)
    if "stage ready: the server refused the stage (code 3)" not in lines or "phase LobbyPhase entered (2)" not in lines:
        fail("the refusal leads back to the lobby", output)
    if any(line.startswith("Game session: start") for line in lines):
        fail("a refused stage starts a game", output)


def check_continued(status, output, run, frame):
    """A 4065 continue after the last frame rewinds the sheet and plays from that frame again."""
    if status != 0:
        fail("the continued run ended with status %d" % status, output)
    lines = game_lines(output)
    calls = run.game_calls()
    if [c["args"] for c in calls if c.get("sent") == 4065] != [[True, frame]]:
        fail("the peer sends one 4065 (true, %d)" % frame)
    mark = "stage play: continue from frame %d" % frame
    if mark not in lines:
        fail("the continue is not logged", output)
    after = lines[lines.index(mark):]
    turn = next((line for line in after if line.startswith("Game session: turn")), None)
    if turn != "Game session: turn player %d frame %d roll 1" % (USER, frame):
        fail("after the continue the next turn is %r" % turn, output)
    frame_rolls = check_sheets(lines, output)
    if len(frame_rolls) != 10:
        fail("the continued game ends with ten frames: %s" % frame_rolls, output)
    scored = check_peer(calls, lines, output)
    total = score_oracle.sheet(10, [10] * 10, frame_rolls)[2]
    if scored[-1]["total"] != total or "stage result: total %d" % total not in lines:
        fail("the continued game's total is not the rules' %d" % total, output)
    # The play log keeps every frame played: the two played again are logged twice.
    check_play_log(calls, 10 + 10 - frame + 1)


def check_ended_early(status, output, run, rolls):
    """A 4017 before the last frame ends the game not completed: its play log is not sent."""
    if status != 0:
        fail("the early-end run ended with status %d" % status, output)
    lines = game_lines(output)
    calls = run.game_calls()
    if len([c for c in calls if c.get("rmi") == 3011]) != rolls:
        fail("%d rolls reported before the early end" % rolls)
    if not any(line.startswith("stage play: the game ended") and line.endswith("not completed") for line in lines):
        fail("the early end is not a completed game", output)
    if any(c.get("rmi") == 3015 for c in calls):
        fail("the play log of a game not completed was sent")
    if "phase LobbyPhase entered (2)" not in lines:
        fail("the early end leads back to the lobby", output)


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    with tempfile.TemporaryDirectory() as work:
        device = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        money = device[2]["K000001"]["balance1"]
        plan = stage_game.PLAN
        # Each run with its own peers and device copy, two or three at once.
        runs = {
            1: (stage_game.stage_script(plan), SCENARIO),
            2: (stage_game.stage_script(plan), SCENARIO),
            # Refused: the one request of the stage the lobby's screens start answered 4003 false;
            # back in the lobby.
            "refused": ("\n".join(stage_game.lobby_taps()) + "\n%d wait phase LobbyPhase entered (2)\n%d quit\n" % (stage_game.PLAY_FRAME + 1, stage_game.PLAY_FRAME + 40),
                        {"stage": dict(SCENARIO["stage"], refuse=1, refuseCode=3)}),
            # Continued: after the tenth frame the server lets the player go on from frame 9,
            # which with frame 10 is played again.
            # Frames 9 and 10 as the plan has them: a strike; a strike and its two bonus balls.
            "continued": (stage_game.stage_script(plan + ["light"] + stage_game.LAST_FRAME),
                          {"stage": dict(SCENARIO["stage"], continueFrom=CONTINUE_FRAME)}),
            # Ended early: the server's 4017 after five rolls.
            "early": (stage_game.stage_script(plan[:EARLY_ROLLS]), {"stage": dict(SCENARIO["stage"], endAfterRolls=EARLY_ROLLS)}),
        }
        played = {}

        def play(name):
            script, scenario = runs[name]
            played[name] = stage_game.play_stage(tools, player, data, setup, table_set, os.path.join(work, str(name)),
                                                 device, device[2], script, game_scenario=scenario)
        for batch in ((1, 2), ("refused", "continued", "early")):
            threads = [threading.Thread(target=play, args=(name,)) for name in batch]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
        for name in runs:
            if name not in played:
                fail("run %s did not finish" % name)
        for name in runs:
            check_own_notices(name, played[name][1], played[name][2])
        results = [check_run(*played[attempt], device_money=money, plan_rolls=stage_game.PLAN_ROLLS) for attempt in (1, 2)]
        check_refused(*played["refused"])
        check_continued(*played["continued"], frame=CONTINUE_FRAME)
        check_ended_early(*played["early"], rolls=EARLY_ROLLS)
        (lines1, rolls1, _), (lines2, rolls2, _) = results
        played_lines = [played_game(lines) for lines in (lines1, lines2)]
        continued = game_lines(played["continued"][1])
        played_lines.append(played_game(continued[:continued.index("stage play: continue from frame %d" % CONTINUE_FRAME)]))
        launches = [line for line in played_lines[0] if line.startswith("stage play: the ball reached the lane")]
        if len(launches) != len(plan):
            fail("%d balls reach the lane, the plan throws %d" % (len(launches), len(plan)))
        for name, other in (("the second run", played_lines[1]), ("the continued run before its continue", played_lines[2])):
            if other != played_lines[0]:
                first = next(i for i, (a, b) in enumerate(zip(played_lines[0] + [None], other + [None])) if a != b)
                fail("%s logs another game than the first: line %d\n  %s\n  %s" %
                     (name, first, (played_lines[0] + [None])[first], (other + [None])[first]))
        for rolls in (rolls1, rolls2):
            print("stage game: rolls %s, total %d" % (rolls, score_oracle.sheet(10, [10] * 10, rolls)[2]))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
