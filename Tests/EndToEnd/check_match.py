#!/usr/bin/env python3
"""check_match.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

An online match in the real player on the built start scene (build/GameData) against the local
peers (tools/GameRun, tools/GameServer with a recorded opponent): a new player signs up
(tools/GameRun/stage_game.py); then, from a copy of that device, start-up and login (the new
player's web-API types 0, 3 and 4, the returning one's 0, 2 and 4, then the game server's 3001),
the lobby, whose home screen's "Random match" and the match screen's play button (tapped: its
sparks round it just after, none before) ask for
a random match on the five-frame stage 2 (3003 kind 0); the peer pairs it with its recorded opponent and referees the
match with its ten-pin scorer. Each local throw (a touch stroke) is made once the game logs its
turn; the opponent's throws come as 4054/4055 samples and 4015 rolls; the peer's 4018 and 4017
after the last frame lead to the result phase.

Checked: the login's requests in order; every local throw's ball and pin samples (3043, 3044) and
its pins (3011) reach the peer, the pins those the game logged for the roll; rolls reach the
sheets only as the peer relayed them (4015); after each roll the game's sheet of that player is
the one the rules give (Tests/Managed/Bowling/score_oracle.py) and the log ends with both sheets
as the rules give them from the logged pins, equal to the peer's totals; the opponent's rolls are
its recording's, its samples all taken by the throw synchroniser for the replay; the status
request (3050) goes once per answer (4064), never sooner than the answer came; the result phase's
winner (or draw) and chips are the peer's 4017 and 4018; the result screen hides the ad banner
once its opening has ended; shot once its level bar has stopped, it matches
Golden/match-result.png (golden.py's tolerance), and a tap on the opponent's card opens the
opponent's profile, Golden/match-profile.png. With --update the golden is written from the
run."""
import contextlib
import json
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402
sys.path.insert(0, HERE)
import check_play  # noqa: E402
import golden  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "GameRun"))
import match_game  # noqa: E402

USER = 7
OPPONENT = 500
FRAMES = match_game.FRAMES
STAGE = match_game.STAGE
FEE = match_game.FEE

# The local player's throws: a straight ball at a fresh rack (the head pin, 7 pins) and a gutter
# ball in each of the first four frames, two gutter balls in the last: ten turns whatever the
# opponent does.
PLAN = ["straight", "gutter"] * 4 + ["gutter", "gutter"]
TURNS = [(frame, roll) for frame in range(1, FRAMES) for roll in (1, 2)] + [(FRAMES, 1), (FRAMES, 2)]

# The opponent's recorded throws: the pins each knocks down (indices into the rack of ten).
RECORDED_DOWN = [list(range(10)),
                 list(range(7)), [7, 8, 9],
                 list(range(8)), [],
                 list(range(10)),
                 list(range(6)), [6, 7, 8, 9], list(range(10))]
PIN_SPOTS = [(0.0, -18.29), (0.1525, -18.5541), (-0.1525, -18.5541), (0.305, -18.8182), (0.0, -18.8182),
             (-0.305, -18.8182), (0.4575, -19.0823), (0.1525, -19.0823), (-0.1525, -19.0823), (-0.4575, -19.0823)]


class Failure(Exception):
    pass


def fail(message, output=""):
    # The log without the engine's stack lines under each entry.
    shown = [line for line in output.splitlines()
             if line.strip() and " (at " not in line and not line.startswith(("KorvaEngine.", "(Filename: "))]
    raise Failure("FAIL: " + message + ("\n" + "\n".join(shown)[-30000:] if output else ""))


def recorded_throw(down):
    """A throw down the middle of the lane (positions times 100): the ball every 0.2 s from the
    foul line to the pins, then the rack with the knocked-down pins lying."""
    ball = [[round(0.2 * k, 2), 0, 30, -160 * k] for k in range(13)]
    pins = []
    for index, (x, z) in enumerate(PIN_SPOTS):
        if index in down:
            pins.append([int(x * 100) + 12, 8, int(z * 100) - 20, 90, 0, 0])
        else:
            pins.append([int(x * 100), 0, int(z * 100), 0, 0, 0])
    return {"down": down, "gutter": False, "ball": ball, "pins": [[2.6, pins]]}


# The names the cards show: the game names its player by its login id, the opponent as the game
# server names it.
LOCAL_NAME, OPPONENT_NAME = "K000001", "Recorded"


def scenario(money, recorded_down=RECORDED_DOWN):
    return {"accounts": {"K000001": {"userId": USER, "name": "Bowler 1", "money": money}},
            "frames": {str(STAGE): FRAMES}, "start": {"fee": FEE, "value": FEE},
            "opponent": {"login": "recorded", "userId": OPPONENT, "name": OPPONENT_NAME, "money": 1000,
                         "thinkMs": 800, "settleMs": 2500, "throws": [recorded_throw(d) for d in recorded_down]}}


def match_script(strokes, tap, user=USER, plan=PLAN, turns=TURNS, end="phase MatchResultPhase entered (1)", after=None):
    """match_game's script of a match, by default this run's player and plan."""
    return match_game.match_script(strokes, user, plan, turns, end, after)


def result_shot(shot, profile_shot):
    """The script's end after the result phase is entered: the result screen's shot once its level
    bar has stopped (the last of its animations), then a tap on the opponent's card and the shot of
    the profile it opens, then a quit."""
    x, y = OPPONENT_CARD
    return lambda frame: ["%d wait %s" % (frame, BAR_STOPPED), "%d screenshot %s" % (frame + 2, shot),
                          "%d 0 began %d %d" % (frame + 4, 160 + x, 240 - y), "%d 0 ended %d %d" % (frame + 5, 160 + x, 240 - y),
                          "%d screenshot %s" % (frame + 60, profile_shot), "%d quit" % (frame + 62)]


# The match screen's play button (match_game's tap, points from the top left) and the frames of
# the shots before and after its tap (ended on frame 51).
PLAY_BUTTON = (160, 240)
SPARKS_BEFORE_FRAME, SPARKS_FRAME = 45, 56


def with_sparks_shots(script, shots):
    """The script with the match screen shot before its play button's tap and just after it."""
    tap = "50 0 began {0} {1}\n51 0 ended {0} {1}\n".format(*PLAY_BUTTON)
    return script.replace(tap, "%d screenshot %s\n%s%d screenshot %s\n" % (SPARKS_BEFORE_FRAME, shots[0], tap, SPARKS_FRAME, shots[1]), 1)


# The result screen's opponent card (its centre in make_ingame.py's layout), the profile popup's
# frame (make_content.py's, from the top left).
OPPONENT_CARD = (75, 110)
PROFILE_BOX = (10, 80, 310, 400)


BAR_STOPPED = match_game.BAR_STOPPED
MENU_SHOWN = match_game.MENU_SHOWN
# The result screen's frame (Content/Game/Screens/make_ingame.py's layout, in the touch screen's
# units from the top left): the lane around it is not compared. The row of the invite and post
# buttons is left out too: their idle clip pulses them for as long as the screen is open, so they
# are checked by their faces' colour instead, shown to a winner only.
RESULT_BOX = (5, 10, 315, 470)
RESULT_MASKS = [(5, 380, 315, 445)]
RESULT_BUTTON_FACES = {"invite": (-127, -177), "post": (-32, -177)}


# Where each card shows its score (make_ingame.py's card at (-75, 110) and (75, 110), its score
# label 6 below the centre), half the label's box.
SCORE_LABELS = {"local": (-75, 104), "opponent": (75, 104)}
SCORE_BOX = (24, 9)


# The result's marks (make_ingame.py's layout: centre, size) and what each must show: the chips
# the match took beside the result amount, and above the next level's number the kind of its
# rewards, read from the level table (rewards 1, 2, 3: gold, chips, tickets).
RESULT_AMOUNT_ICON = ((-32, -72), 14)
LEVEL_REWARD_ICONS = [((90 + 20 * k, -90), 18) for k in range(3)]


def result_marks(image, next_level):
    """What is wrong with the result's marks in the shot, or None: each is the icon of what its
    number counts, not another kind's or a flat square."""
    with open(os.path.join(HERE, "..", "..", "Content", "Game", "Tables", "tables.json"), encoding="utf-8") as f:
        row = next(r for r in json.load(f)["tables"]["account_level.txt"] if r["level"] == next_level)
    wanted = [(RESULT_AMOUNT_ICON, "icon_chips", "the result amount")]
    wanted += [(place, icon, "level %d's reward %d" % (next_level, k + 1))
               for k, (place, icon) in enumerate(zip(LEVEL_REWARD_ICONS, golden.CURRENCY_ICONS)) if row["reward%d" % (k + 1)] > 0]
    for ((x, y), size), icon, what in wanted:
        # Laid over the backdrop just left of the mark.
        background = image.getpixel(golden.screen_point(image, x - size, y))
        shown, off = golden.nearest_icon(image, x, y, size, background, golden.CURRENCY_ICONS)
        if shown != icon or off > golden.ICON_OFF:
            return "%s is marked by %s (off %.1f) at (%d, %d), not by %s" % (what, shown, off, x, y, icon)
    return None


def check_result_shot(shot, name, won, update, level=1):
    """The result screen's shot against its golden, the digits of a score on each card, its marks
    for a player at `level` before the match (the runs' new accounts are at 1), and its invite and
    post buttons there exactly when the player won."""
    differs = golden.compare(shot, name, update=update, box=RESULT_BOX, masks=RESULT_MASKS)
    if differs:
        return differs
    image = golden.load(shot)
    for card, (x, y) in SCORE_LABELS.items():
        left, top = golden.screen_point(image, x - SCORE_BOX[0], y + SCORE_BOX[1])
        right, bottom = golden.screen_point(image, x + SCORE_BOX[0], y - SCORE_BOX[1])
        text = sum(1 for p in image.crop((left, top, right, bottom)).getdata() if min(p) > 200)
        if text < 20:
            return "the %s card shows no score: %d text pixels round (%d, %d)" % (card, text, x, y)
    marks = result_marks(image, level + 1)
    if marks:
        return marks
    for button, (x, y) in RESULT_BUTTON_FACES.items():
        red, green, blue = image.getpixel(golden.screen_point(image, x, y))
        shown = blue > 110 and blue > red + 60
        if shown != won:
            return "the %s button is %s for a player who %s: %s at (%d, %d)" % (
                button, "shown" if shown else "hidden", "won" if won else "did not win", (red, green, blue), x, y)
    return None


def sheet_text(frame_rolls):
    scores, finals, total, streak, _ = score_oracle.sheet(FRAMES, [10] * FRAMES, frame_rolls)
    frames = " ".join("%s:%d:%s" % (",".join(map(str, rolls)), score, "F" if final else "-")
                      for rolls, score, final in zip(frame_rolls, scores, finals))
    return "total %d streak %d frames %s" % (total, streak, frames)


def check_sheets(lines, user, output):
    """Each roll of the player is followed by the sheet the rules give; returns the frames' rolls."""
    frame_rolls, rolls = [], []
    pattern = re.compile(r"Game session: roll player %d frame (\d+) pins (\d+) gutter (\w+) flagged \w+" % user)
    for index, line in enumerate(lines):
        match = pattern.fullmatch(line)
        if not match:
            continue
        frame, pins = int(match.group(1)), int(match.group(2))
        while len(frame_rolls) < frame:
            frame_rolls.append([])
        frame_rolls[frame - 1].append(pins)
        rolls.append((frame, pins, match.group(3) == "True"))
        want = "Game session: sheet player %d %s" % (user, sheet_text(frame_rolls))
        if index + 1 >= len(lines) or lines[index + 1] != want:
            fail("after %r the sheet %r, the rules give %r" %
                 (line, lines[index + 1] if index + 1 < len(lines) else None, want), output)
    return frame_rolls, rolls


def check_run(status, output, calls, sign_up_types, web_types, money):
    if status != 0:
        fail("the player ended with status %d" % status, output)
    lines = [line for line in output.splitlines()
             if line.startswith(("Game session: ", "lobby: ", "phase ", "MatchResultPhase: ", "MatchPlayPhase: "))]
    for line in ("lobby: screen 1", "lobby: stage %d chosen, mode 0, to phase 4" % STAGE,
                 "phase MatchReadyPhase entered (1)", "phase MatchPlayPhase entered (1)",
                 "phase MatchResultPhase entered (1)"):
        if line not in lines:
            fail("missing line: " + line, output)

    # The login: the new player's web-API types 0, 3 (the new account) and 4, the returning
    # player's 0, 2 (the account found) and 4, then the game server's 3001 first.
    for types, want in ((sign_up_types, [0, 3, 4]), (web_types, [0, 2, 4])):
        if [t for t in types if t in want] != want:
            fail("the web-API requests %s do not log in with %s" % (types, want))
    requests = [c for c in calls if "rmi" in c]
    if not requests or requests[0]["rmi"] != 3001:
        fail("the game server's first request is not the login 3001: %s" % requests[:3])
    asked = [c["args"] for c in requests if c["rmi"] == 3003]
    if len(asked) != 1 or asked[0][:3] != [0, STAGE, True]:
        fail("one random match request 3003 (kind 0, stage %d): %s" % (STAGE, asked))

    # Every local throw: its samples, then its pins, as the game logged the roll.
    local_frames, local_rolls = check_sheets(lines, USER, output)
    opponent_frames, opponent_rolls = check_sheets(lines, OPPONENT, output)
    reports, samples = [], {3043: 0, 3044: 0}
    for call in requests:
        if call["rmi"] in samples:
            samples[call["rmi"]] += 1
        elif call["rmi"] == 3011:
            if samples[3043] == 0 or samples[3044] == 0:
                fail("a throw reported (3011) without its ball and pin samples before it: %s" % samples)
            samples = {3043: 0, 3044: 0}
            reports.append(call["args"])
    if [(r[0], r[2], r[3], r[5]) for r in reports] != [(USER, pins, pins, gutter) for _, pins, gutter in local_rolls]:
        fail("the 3011 reports %s are not the logged rolls %s" % (reports, local_rolls), output)
    if len(local_rolls) != len(PLAN):
        fail("%d local rolls, the plan has %d throws" % (len(local_rolls), len(PLAN)), output)

    # Rolls only from 4015: the game's rolls are the peer's relayed results, in order.
    relayed = [(c["args"][0], c["args"][3]) for c in calls if c.get("sent") == 4015]
    logged = [(int(m.group(1)), int(m.group(2))) for m in
              (re.fullmatch(r"Game session: roll player (\d+) frame \d+ pins (\d+) .*", line) for line in lines) if m]
    if logged != relayed:
        fail("the game's rolls %s are not the peer's 4015 results %s" % (logged, relayed), output)
    recorded = [len(down) for down in RECORDED_DOWN]
    if [pins for _, pins, _ in opponent_rolls] != recorded:
        fail("the opponent's rolls %s are not its recording's %s" % (opponent_rolls, recorded), output)
    if not any(c.get("sent") == 4054 for c in calls) or not any(c.get("sent") == 4055 for c in calls):
        fail("the opponent's throws were not replayed as 4054 and 4055 samples")
    # The throw synchroniser took every sample for the opponent's replay (it reports the ones it
    # drops), and no relayed result came for a player out of turn.
    dropped = [line for line in output.splitlines()
               if line.startswith(("ThrowSynchronizer: ", "MatchPlayPhase: a pin result")) and "dropped" in line]
    if dropped:
        fail("samples or results dropped: %s" % dropped[:5], output)

    # Both sheets at the end as the rules give them, equal to the peer's totals.
    sheets = {}
    for line in lines:
        match = re.fullmatch(r"Game session: sheet player (\d+) (.*)", line)
        if match:
            sheets[int(match.group(1))] = match.group(2)
    for user, frames in ((USER, local_frames), (OPPONENT, opponent_frames)):
        if len(frames) != FRAMES or sheets.get(user) != sheet_text(frames):
            fail("player %d's last sheet %r, the rules give %r" % (user, sheets.get(user), sheet_text(frames)), output)
    result = [c for c in calls if "result" in c]
    if len(result) != 1:
        fail("the peer ended %d games" % len(result))
    totals = {int(k): v for k, v in result[0]["result"].items()}
    want = {USER: score_oracle.sheet(FRAMES, [10] * FRAMES, local_frames)[2],
            OPPONENT: score_oracle.sheet(FRAMES, [10] * FRAMES, opponent_frames)[2]}
    if totals != want:
        fail("the peer's totals %s, the rules give %s" % (totals, want))

    # The status requests: one after each answer, never before it.
    answered = 0
    for call in calls:
        if call.get("sent") == 4064:
            answered += 1
        elif call.get("rmi") == 3050:
            if answered < sum(1 for c in calls[:calls.index(call)] if c.get("rmi") == 3050):
                fail("a status request 3050 went before the previous one was answered")
    if sum(1 for c in requests if c["rmi"] == 3050) < 2:
        fail("the status values were not asked for again after the answer")

    # The result phase's outcome and chips are the peer's.
    end = [c["args"] for c in calls if c.get("sent") == 4017]
    chips = [c["args"][0] for c in calls if c.get("sent") == 4018]
    if len(end) != 1 or len(chips) != 1:
        fail("the peer sent %d ends and %d chip balances" % (len(end), len(chips)))
    winner = end[0][1]
    outcome = "won" if winner == USER else "draw" if winner == 0 else "lost"
    line = "MatchResultPhase: %s, winner %d, score %d to %d, chips %d" % (outcome, winner, want[USER], want[OPPONENT],
                                                                           chips[0])
    if line not in lines:
        fail("the result phase does not show %r: %s" % (line, [l for l in lines if l.startswith("MatchResultPhase")]),
             output)
    # Its cards name both players as the in-game cards do (the local one by its login, the
    # opponent by the game server's name) and show both scores.
    cards = sorted(l for l in output.splitlines() if l.startswith("result card: "))
    wanted_cards = sorted(["result card: %s, score %d" % (LOCAL_NAME, want[USER]),
                           "result card: %s, score %d" % (OPPONENT_NAME, want[OPPONENT])])
    if cards != wanted_cards:
        fail("the result screen's cards show %s, not %s" % (cards, wanted_cards), output)
    stake = FEE if winner == USER else 0 if winner == 0 else -FEE
    if chips[0] != money + stake:
        fail("the chips %d are not %d %+d" % (chips[0], money, stake))
    # The result screen hides the ad banner once its opening has ended, before its level bar stops.
    everything = output.splitlines()
    entered = everything.index("phase MatchResultPhase entered (1)")
    stopped = [i for i, l in enumerate(everything) if l.startswith(BAR_STOPPED)]
    hidden = [i for i, l in enumerate(everything) if l == "AdletPlugin: hideBannerView" and i > entered]
    if not stopped or not hidden or hidden[0] > stopped[0]:
        fail("the result screen did not hide the ad banner before its level bar stopped", output)
    return local_frames, opponent_frames, winner, chips[0]


@contextlib.contextmanager
def recorded_match(tools, player, data, setup, table_set, work, device=None, game_options=(), think_ms=None,
                   player_prefix=(), recorded_down=RECORDED_DOWN, start_options=None, scenario_extra=None):
    """The peers with the recorded opponent, started for a run on a copy of a signed-up device
    (device: stage_game.sign_up's result; by default a new player signs up first); yields
    (run, money, accounts) and stops the peers after. recorded_down: the opponent's throws;
    start_options(run): more of GameRun.start's arguments (services, setup_lines), given the run
    once its download server listens; scenario_extra(scenario) may change the game server's scenario."""
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from game_run import GameRun
    home, caches, accounts = device or stage_game.sign_up(tools, player, data, setup, table_set,
                                                          os.path.join(work, "sign-up"))
    money = accounts["K000001"]["balance1"]
    game_scenario = scenario(money, recorded_down)
    if think_ms is not None:
        game_scenario["opponent"]["thinkMs"] = think_ms
    if scenario_extra:
        scenario_extra(game_scenario)
    run = GameRun(tools, player, data, setup, os.path.join(work, "match"), player_prefix=player_prefix)
    shutil.copytree(home, run.home)
    shutil.copytree(caches, run.caches)
    with run:
        tables = stage_game.serve_tables(run, setup, table_set)
        stage_game.own_notices(run, setup, run.caches)
        run.start(tables=tables, table_version=stage_game.TABLE_VERSION,
                  accounts=accounts, game_scenario=game_scenario, game_options=game_options,
                  **(start_options(run) if start_options else {}))
        yield run, money, accounts


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    with tempfile.TemporaryDirectory() as work:
        with recorded_match(tools, player, data, setup, table_set, work) as (run, money, accounts):
            shot, profile_shot = os.path.join(work, "result.png"), os.path.join(work, "profile.png")
            sparks_shots = [os.path.join(work, name + ".png") for name in ("match-screen", "match-sparks")]
            status, output = run.play(with_sparks_shots(match_script(stage_game.STROKES, None, after=result_shot(shot, profile_shot)),
                                                        sparks_shots),
                                      frames=200000,
                                      extra=("--wait-limit", "90"), timeout=900)
            calls = run.game_calls()
            web_types = [p["type"] for p in run.web_posts()]
        with open(os.path.join(work, "sign-up", "web_posts.log"), encoding="utf-8") as log:
            sign_up_types = [json.loads(line)["type"] for line in log if line.strip()]
        local, opponent, winner, chips = check_run(status, output, calls, sign_up_types, web_types, money)
        sparks = [check_play.spark_pixels(golden.load(name), *PLAY_BUTTON) for name in sparks_shots]
        if sparks[0] > 5 or sparks[1] < 40:
            fail("the match screen's play button's sparks: %d spark pixels round it before the tap, %d after" % tuple(sparks))
        update = "--update" in sys.argv[6:]
        differs = check_result_shot(shot, "match-result.png", winner == USER, update)
        if differs:
            fail("the result screen: " + differs)
        differs = golden.compare(profile_shot, "match-profile.png", update=update, box=PROFILE_BOX)
        if differs:
            fail("the opponent's profile, its card tapped: " + differs)
        print("match: local %s, opponent %s, winner %d, chips %d; the play button's sparks %d pixels (%d before)" % (
            local, opponent, winner, chips, sparks[1], sparks[0]))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
