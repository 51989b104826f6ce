#!/usr/bin/env python3
"""check_result_screens.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update]

What a player sees after a game, in the real player on the built start scene against the local
peers, each screen opened by the game's own flow and shot (compared with its golden PNG,
golden.py's tolerance), its numbers read from the log and compared with the peers' values:

  level: a short stage (the game-server peer ends it after three rolls) during which the server
    raises the level to 2 (4021): after the result menu the result's hot deal, closed, over the
    level-up popup with level 2, closed, then the bonus-level popup with the table's next bonus
    level 3 and its multiplier, closed, and the result left; each of those taps sparks where it
    came down (the touch effect's log, and its shot), and the stage hint showed one of the
    tables' tips;
  rewards: a short stage; the game server answers the result's leave (3005) with a 4031 reward
    (chips) and a 4053 reward (tickets): in the lobby the reward popup shows the first, closed,
    then the second, and the player is killed while it shows; started again on the same device,
    the lobby shows the second reward once (the first not again) and, closed, nothing is left in
    the preferences;
  won, lost, drawn: a match against the recorded opponent whose throws give each outcome: the
    outcome banner with both players' names and totals (the rules' totals of the logged rolls);
    the won match's server moves the player's match ranking from tier 3 to tier 2 (4050 at login
    and before the end): the tier popup; the drawn one moves the player up in tier 1 from place 20
    to 12: the rank-up popup; before the won one is accepted the server's pending item value
    (4004) shows the item-choice popup, whose play button accepts it; the lost one, played for a stake the refill table covers, brings the
    offer after a loss with the table's product;
  challenge: a stage game during which the game server sends a friend's challenge (4042) after
    each of the first two strikes: the challenge popup with the sender's name over the lane,
    played on after the first (the challenge answered with 3034 and its values), which the server
    follows with a challenge it withdraws at once (4047): the popup with its sender stays and
    plays on without an answer; the game left for the lobby from the second strike's;
  item: a short stage during which the game server completes the player's item in progress
    (4032): the item notice with the item's name over the lane, closed by its OK as the game goes
    on; at the result the item's share popup with its reward, closed by its close button, and the
    result left;
  entry: the lobby's stage-select screen opens the stage entry popup, the back key closes it, the
    enter button opens it again, its close button closes it (shot), and it opens a third time: a
    closed popup neither pays nor keeps the screen from the next choice.
With --update the goldens are written from the runs."""
import os
import re
import shutil
import signal
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import golden  # noqa: E402
import check_data_faults  # noqa: E402
import check_match  # noqa: E402

USER = 7
ROLLS = 3
TAP = "{f} 0 began {x} {y}\n{g} 0 ended {x} {y}"
# The popups' buttons (Content/Game/Start/make_result_screens.py and make_content.py layouts) on
# the 320 x 480 touch screen.
LEVEL_UP_CLOSE = (160, 365)
# The stage result's hot deal (the tables' deal 2 at location 1) and its close button
# (make_services.py's layout).
RESULT_DEAL = "hot deals: deal 2 offers product 3 (location 1)"
DEAL_CLOSE = (265, 145)
BONUS_OK = (160, 330)
REWARD_OK = (160, 310)
POPUP_BOX = (15, 90, 305, 390)
# The reward popup's frame alone: the lobby's screens around it are other screens' to show.
REWARD_BOX = (32, 97, 288, 343)
# The match result banner alone: the lane behind it is the replay's camera, wherever the replay
# has it when the banner shows.
BANNER_BOX = (12, 140, 308, 256)
CHIPS_REWARD = [True, 0, 1, 1, 0, 250]
TICKETS_REWARD = [True, 0, 2, 2, 0, 5, 1]
NEVER = "this line is never logged"


class Failure(Exception):
    pass


def fail(message, output=""):
    shown = [line for line in output.splitlines()
             if line.strip() and " (at " not in line and not line.startswith(("KorvaEngine.", "(Filename: "))]
    raise Failure("FAIL: " + message + ("\n" + "\n".join(shown)[-20000:] if output else ""))


def tap(frame, point):
    return [(frame, "0 began %d %d" % point), (frame + 1, "0 ended %d %d" % point)]


def shown_reward(reward):
    """The popup controller's line for a reward message's kind, amount and id."""
    return "popups: the reward popup shows kind %d amount %d id %d" % (reward[3], reward[5], reward[4])


def short_stage(extra):
    scenario = {"stage": {"endAfterRolls": ROLLS}}
    scenario.update(extra)
    return scenario


# The touch effect's shot comes the frame after the tap began, well within its sparks' life
# (make_result_screens.py: 0.3 s, gold (255, 217, 76) squares of about 8 points flying 43 points).
SPARK_FRAMES = 1
SPARK_REACH = 50
SPARKS_SHOWN = 40
SPARKS_ABSENT = 4


def spark_pixels(image, centre, scale):
    """The pixels near the sparks' gold within SPARK_REACH points of centre."""
    x0, y0 = centre
    box = [int(v * scale) for v in (x0 - SPARK_REACH, y0 - SPARK_REACH, x0 + SPARK_REACH, y0 + SPARK_REACH)]
    count = 0
    for r, g, b in image.crop(box).getdata():
        if r >= 200 and 150 <= g <= 240 and b <= 130:
            count += 1
    return count


def level_run(stage_game, run_stage, work, shots):
    """The level-up popup, then the bonus-level popup, opened after the stage's result menu, under
    the stage result's hot deal, which opens in the same frame above them and is closed first."""
    levelup, bonus = shots["level-up.png"], shots["bonus-level.png"]
    sparks = os.path.join(work, "touch-effect.png")
    # The popups open once the result menu is idle, a few frames after the result screen's shot.
    # The leave tap once the bonus popup's level has gone.
    # The touch effect sparks at each of those taps: shot as the last one's sparks fly.
    before_leave = (tap(20, DEAL_CLOSE) + [(40, "screenshot " + levelup)] + tap(42, LEVEL_UP_CLOSE) +
                    [(44, "wait level info: level 2, bonus level 3 x2"), (64, "screenshot " + bonus)] + tap(66, BONUS_OK) +
                    [(SPARK_FRAMES + 66, "screenshot " + sparks),
                     (110, "screenshot " + os.path.join(work, "after-popups.png"))])
    script = stage_game.stage_script(stage_game.PLAN[:ROLLS], before_leave=before_leave)
    status, output, run = run_stage(script, short_stage({"replies": {"3011": [[4021, [2]]]}}))
    if status != 0:
        fail("the level run ended with status %d" % status, output)
    sent = [c["args"] for c in run.game_calls() if c.get("sent") == 4021]
    if not sent or sent[0] != [2]:
        fail("the peer raised no level: %s" % sent)
    lines = output.splitlines()
    for line in ("stage result: level 2 (was 1)", "level up: level 2", "level info: level 2, bonus level 3 x2", RESULT_DEAL,
                 "stage result: leaving to the lobby"):
        if line not in lines:
            fail("missing line: " + line, output)
    # Each tap on the result's popups sparked where it came down (the engine's screen pixels: y up),
    # the last one's gold sparks drawn over the closing popup's button, where they were not before.
    shot, before = golden.load(sparks), golden.load(bonus)
    if shot is None or before is None:
        fail("no touch effect or bonus-level shot", output)
    scale = shot.size[0] / float(golden.SCREEN_WIDTH)
    sparked = [line for line in lines if line.startswith("touch effect: at ")]
    want = ["touch effect: at %d %d" % (round(x * scale), round(shot.size[1] - y * scale)) for x, y in (DEAL_CLOSE, LEVEL_UP_CLOSE, BONUS_OK)]
    if sparked[:3] != want:
        fail("the touch effect sparked at %s, not at the taps %s" % (sparked, want), output)
    gold = [spark_pixels(image, BONUS_OK, scale) for image in (before, shot)]
    if gold[0] > SPARKS_ABSENT or gold[1] < SPARKS_SHOWN * scale * scale:
        fail("gold spark pixels around the last tap: %d before it, %d after it" % tuple(gold), output)
    # The stage hint's tip is one of the tables' tips.
    tips = ["random tip: " + row["English"] for row in tables_json()["tables"]["random_text_table.txt"]]
    if len([line for line in lines if line in tips]) != 1:
        fail("the stage hint's tip is not one of %s" % tips, output)
    # The hint's own lines (make_result_screens.py's stage hint) are never drawn again as its tip.
    fixed = [check_data_faults.english(key) for key in ("StageHintTitle", "StageHintSwipe", "StageHintTilt", "StageHintTap")]
    repeated = [tip for tip in tips if tip[len("random tip: "):] in fixed]
    if repeated:
        fail("the stage hint's tips repeat its own lines: %s" % repeated, output)


def tables_json():
    import json
    with open(os.path.join(HERE, "..", "..", "Content", "Game", "Tables", "tables.json"), encoding="utf-8") as f:
        return json.load(f)


# The tables' one item (achievement 1, "First stage"), in progress at login, which the game
# server completes (4032) after each roll (the game takes the first, the item is then done); the
# item notice's OK (make_result_screens.py).
ITEM = [1, 0]
ITEM_SHOWN = "item notice: 1 (First stage)"
ITEM_OK = (160, 315)
# The item share popup's close button (make_chips_popups.py: (135, 147) of the 640-point layout).
SHARE_CLOSE = (261, 130)
# The tables' item rewards 100 chips (reward kind 0).
ITEM_REWARD = "item share: 1 (First stage), reward kind 0 +100"
# The item's picture, which the download store serves at the language files' address for its text
# key: magenta over cyan.
ITEM_PICTURE = "Items/Achievement_1.png"
PICTURE_COLOURS = ((255, 0, 255), (0, 255, 255))
NOTICE_PICTURE = "item notice: picture Achievement_1.png shown"
SHARE_PICTURE = "item share: picture Achievement_1.png shown"


def item_picture():
    import io
    from PIL import Image
    image = Image.new("RGB", (64, 64), PICTURE_COLOURS[1])
    image.paste(PICTURE_COLOURS[0], (0, 0, 64, 32))
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


def picture_pixels(shot):
    """The shot's pixels of each of the served picture's colours, by colour."""
    import io
    from PIL import Image
    served = [colour for _, colour in Image.open(io.BytesIO(item_picture())).convert("RGB").getcolors()]
    pixels = list(Image.open(shot).convert("RGB").getdata())
    return {colour: sum(1 for p in pixels if max(abs(a - b) for a, b in zip(p, colour)) <= 24) for colour in served}


def item_run(run_stage, logins, shots):
    """An item completed during a stage: announced over the lane in the item notice with its name,
    closed by its OK, the game going on; at the result its share popup offers the item's reward
    and closes by its close button, and the result is left."""
    import stage_game
    # The leave tap once the share popup's closing has ended (touches wait for it).
    after_share = os.path.join(os.path.dirname(shots["item-share.png"]), "after-share.png")
    lines = stage_game.stage_script(stage_game.PLAN[:ROLLS], before_leave=[(10, "screenshot " + shots["item-share.png"])] +
                                    tap(12, SHARE_CLOSE) + [(50, "screenshot " + after_share)]).splitlines()
    # Each popup is shot once its picture has come; the share popup opens with the result's popups,
    # frames after the result screen.
    shown = [i for i, line in enumerate(lines) if "wait " + stage_game.RESULT_SHOWN in line][0]
    lines.insert(shown + 1, "%d wait %s" % (int(lines[shown].split()[0]) + 1, SHARE_PICTURE))
    first = [i for i, line in enumerate(lines) if "wait stage play: the ball's run is over" in line][0]
    frame = int(lines[first].split()[0])
    script = (lines[:first + 1] +
              ["%d wait %s" % (frame + 1, ITEM_SHOWN), "%d wait %s" % (frame + 2, NOTICE_PICTURE),
               "%d screenshot %s" % (frame + 21, shots["item-notice.png"])] +
              ["%d 0 %s %d %d" % (f, kind, ITEM_OK[0], ITEM_OK[1]) for f, kind in ((frame + 23, "began"), (frame + 24, "ended"))] +
              ["%d wait item notice: closed" % (frame + 24)] + lines[first + 1:])
    accounts = {login: {"userId": USER, "name": login, "items": [ITEM]} for login in logins}
    each_roll = {"when": [USER], "send": [4032, [ITEM[0]]]}
    status, output, run = run_stage("\n".join(script) + "\n", short_stage({"accounts": accounts, "replies": {"3011": [each_roll]}}),
                                    served={ITEM_PICTURE: item_picture()})
    if status != 0:
        fail("the item run ended with status %d" % status, output)
    # The picture shows in both popups (downloaded for the notice, from the file store for the
    # share popup), and the share popup offers the item's reward.
    lines = output.splitlines()
    for line in (NOTICE_PICTURE, SHARE_PICTURE, ITEM_REWARD):
        if line not in lines:
            fail("missing line: " + line, output)
    # ... and on the screen: each of the served picture's colours covers at least half of its half
    # of the widget (64 points in the notice, 48 in the share popup's scaled layout; two pixels a
    # point).
    for shot, side in (("item-notice.png", 128), ("item-share.png", 96)):
        counts = picture_pixels(shots[shot])
        if min(counts.values()) < side * side // 4:
            fail("%s shows the served picture's colours in %s pixels" % (shot, counts), output)

    if not [c for c in run.game_calls() if c.get("sent") == 4032]:
        fail("the peer completed no item")
    # The notice during the game, closed by its OK before the game's end (the phase change closes
    # every panel once more), then the result left.
    ended = "stage play: the game ended"
    steps = [ended if line.startswith(ended) else line for line in output.splitlines()
             if line in (ITEM_SHOWN, "item notice: closed", "stage result: leaving to the lobby") or line.startswith(ended)]
    if steps[:3] != [ITEM_SHOWN, "item notice: closed", ended] or "stage result: leaving to the lobby" not in steps:
        fail("the item notice during the game, closed, then the result left: %s" % steps, output)


# A friend's challenge (4042) the game server sends after each of the first two strikes' 3011,
# and the challenge popup's buttons (make_result_screens.py's layout) on the touch screen.
CHALLENGER = ["F000042", 42, "Rival Rita", "", "Tier 2", 3, 60, False, 9, "", 0]
CHALLENGE_SHOWN = "challenge arrived: from Rival Rita"
WITHDRAWN = "match invite: the server withdrew the received challenge"
PLAY_ON = (232, 88)
LEAVE_GAME = (88, 88)
CHALLENGE_BOX = (8, 12, 312, 112)


def challenge_run(stage_game, run_stage, shots):
    """A challenge arriving during a stage game: its popup over the lane, played on (answered with
    3034) after the first strike; the server answers with a new challenge and withdraws it at once
    (4047): the popup, still showing its sender, lets the withdrawn one go without an answer; the
    next challenge, after the second strike, leaves the game for the lobby."""
    lines = stage_game.stage_script(stage_game.PLAN[:2]).splitlines()
    over = [i for i, line in enumerate(lines) if "wait stage play: the ball's run is over" in line]
    first, second = (int(lines[i].split()[0]) for i in over)
    play_on = lambda frame: ["%d 0 %s %d %d" % (f, kind, PLAY_ON[0], PLAY_ON[1]) for f, kind in ((frame, "began"), (frame + 1, "ended"))]
    script = (lines[:over[0] + 1] +
              ["%d wait %s" % (first + 1, CHALLENGE_SHOWN), "%d screenshot %s" % (first + 21, shots["challenge.png"])] +
              play_on(first + 23) +
              ["%d wait %s" % (first + 24, WITHDRAWN), "%d screenshot %s" % (first + 44, shots["challenge-withdrawn.png"])] +
              play_on(first + 46) +
              lines[over[0] + 1:over[1] + 1] +
              ["%d wait %s" % (second + 1, CHALLENGE_SHOWN)] +
              ["%d 0 %s %d %d" % (f, kind, LEAVE_GAME[0], LEAVE_GAME[1]) for f, kind in ((second + 21, "began"), (second + 22, "ended"))] +
              ["%d wait phase LobbyPhase entered (2)" % (second + 22), "%d quit" % (second + 40)])
    strike = {"when": [USER, 0, 10], "send": [4042, [CHALLENGER]]}
    again = [[4042, [CHALLENGER]], [4047, [CHALLENGER[0]]]]
    status, output, run = run_stage("\n".join(script) + "\n", short_stage({"replies": {"3011": [strike], "3034": again}}))
    if status != 0:
        fail("the challenge run ended with status %d" % status, output)
    answers = [c["args"] for c in run.game_calls() if c.get("rmi") == 3034]
    if answers != [[CHALLENGER[0], CHALLENGER[8], CHALLENGER[5]]]:
        fail("the game answered the challenge with %s" % answers, output)
    log = output.splitlines()
    if log.count(CHALLENGE_SHOWN) != 3 or "challenge arrived: F000042's challenge answered, the game goes on" not in log or \
            "challenge arrived: the withdrawn challenge is let go, the game goes on" not in log or \
            "challenge arrived: leaving the game for the lobby" not in log:
        fail("the challenge popup's lines: %s" % [line for line in log if line.startswith("challenge arrived")], output)


def reward_run(stage_game, tools, player, data, setup, table_set, work, device, shots):
    """Two rewards granted on leaving the result, the player killed while the second shows, the
    second shown once after the restart."""
    from game_run import GameRun
    home, caches, accounts = device
    first, second, again = shots["reward-chips.png"], shots["reward-tickets.png"], shots["reward-kept.png"]
    scenario = short_stage({"replies": {"3005": [[4031, CHIPS_REWARD], [4053, TICKETS_REWARD]]},
                            "accounts": {login: {"userId": USER, "name": login} for login in accounts}})

    # The first popup opens as the lobby is entered.
    def after(frame):
        return ["%d screenshot %s" % (frame + 60, first),
                TAP.format(f=frame + 62, g=frame + 63, x=REWARD_OK[0], y=REWARD_OK[1]),
                "%d wait %s" % (frame + 64, shown_reward(TICKETS_REWARD)), "%d screenshot %s" % (frame + 94, second),
                "%d wait %s" % (frame + 96, NEVER)]

    run = GameRun(tools, player, data, setup, work)
    shutil.copytree(home, run.home)
    shutil.copytree(caches, run.caches)
    with run:
        tables = stage_game.serve_tables(run, setup, table_set)
        stage_game.own_notices(run, setup, run.caches)
        run.start(tables=tables, table_version=stage_game.TABLE_VERSION, accounts=accounts, game_scenario=scenario)
        launched = run.launch(stage_game.stage_script(stage_game.PLAN[:ROLLS], after=after), frames=200000,
                              extra=("--wait-limit", "90"))
        # The crash: killed once the second popup is on the screen, with no chance to save.
        deadline = time.monotonic() + 600
        while not (golden.load(second) and shown_reward(TICKETS_REWARD) in launched.output()):
            if launched.process.poll() is not None or time.monotonic() > deadline:
                fail("the first run ended before the second reward showed", launched.output())
            time.sleep(0.5)
        launched.process.send_signal(signal.SIGKILL)
        launched.process.wait()
        output = launched.output()
        kept = stage_game_preferences(run.home).get("PopupPendingRewards")
        restart = ("0 wait phase LobbyPhase entered (1)\n60 screenshot %s\n" % again +
                   TAP.format(f=62, g=63, x=REWARD_OK[0], y=REWARD_OK[1]) + "\n120 quit\n")
        status, restarted = run.play(restart, frames=100000, extra=("--wait-limit", "90"))
        calls = run.game_calls()
        left = stage_game_preferences(run.home).get("PopupPendingRewards")
    if status != 0:
        fail("the restarted run ended with status %d" % status, restarted)
    granted = [c["args"] for c in calls if c.get("sent") in (4031, 4053)]
    if granted != [CHIPS_REWARD, TICKETS_REWARD]:
        fail("the peer granted %s" % granted)
    lines = output.splitlines()
    if [line for line in lines if line.startswith("popups: the reward popup shows")] != [
            shown_reward(CHIPS_REWARD), shown_reward(TICKETS_REWARD)]:
        fail("the first run does not show both rewards in order", output)
    # The granted values as the popup shows them: the kind's name and the amount.
    if kept != "%d,%d,%d" % (TICKETS_REWARD[3], TICKETS_REWARD[5], TICKETS_REWARD[4]):
        fail("at the crash the preferences keep %r, not the shown second reward" % kept)
    shown = [line for line in restarted.splitlines() if line.startswith("popups: ")]
    if shown.count(shown_reward(TICKETS_REWARD)) != 1 or shown_reward(CHIPS_REWARD) in shown or \
            "popups: 1 granted rewards the last run did not show" not in shown:
        fail("after the restart the kept reward shows once, the closed one not again: %s" % shown, restarted)
    if left:
        fail("the shown reward is still kept after the restart: %r" % left)


def stage_game_preferences(home):
    path = None
    for folder, _, files in os.walk(home):
        if "PlayerPrefs.txt" in files:
            path = os.path.join(folder, "PlayerPrefs.txt")
    entries = {}
    if path:
        with open(path, encoding="utf-8") as f:
            for line in f.read().splitlines()[1:]:
                parts = line.split(" ", 2)
                if len(parts) == 3:
                    entries[parts[1]] = parts[2]
                elif len(parts) == 2:
                    entries[parts[1]] = ""
    return entries


# The stage entry popup's close and invite buttons (make_stage_select.py's layout: the popup at
# (0, -40), the invitation at (0, 165) in it) on the touch screen, and the plugins' call log.
ENTRY_CLOSE = (48, 110)
ENTRY_INVITE = (160, 115)
ENTRY_SERVICES = "pluginCallLog = plugin-calls.log\n"
INVITE_UNLINKED = "stage entry: invite without a social link, asking for the friends"
TO_ENTRY = "stage select: stage 3, mode 2, to the entry popup"
# The game server's player counts (4025, its answer to the stage select's 3013) for every stage
# id the tables may hold: a stage below 500 players shows a number drawn from the clock-seeded
# random sequence instead, which differs from run to run.
PLAYER_COUNTS = {"replies": {"3013": [[4025, [[[stage, 1200] for stage in range(1, 41)]]]]}}


def entry_run(stage_game, run_stage, shots):
    """The stage entry popup closed without paying, by the back key and by its close button, and
    the stage-select screen's enter button opening it again each time; opened the third time, its
    invite button, tapped by a player without a social link, signs in to the social network for
    the friends (the plugin's login) and sends no app request."""
    enter = stage_game.ENTER
    lines = ["0 wait phase LobbyPhase entered (1)", "20 0 began 160 210", "21 0 ended 160 210"]
    frame = 50
    for close in ("key Escape", "close button", None):
        # The popup opens in the frame of the tap's end: the wait begins in that frame.
        lines += ["%d 0 began %d %d" % ((frame,) + enter), "%d 0 ended %d %d" % ((frame + 1,) + enter),
                  "%d wait stage entry: open, stage 3" % (frame + 1)]
        if close == "key Escape":
            lines.append("%d key Escape" % (frame + 30))
        elif close:
            lines.append("%d screenshot %s" % (frame + 30, shots["stage-entry.png"]))
            lines += ["%d 0 began %d %d" % ((frame + 32,) + ENTRY_CLOSE), "%d 0 ended %d %d" % ((frame + 33,) + ENTRY_CLOSE)]
        else:
            lines += ["%d 0 began %d %d" % ((frame + 30,) + ENTRY_INVITE), "%d 0 ended %d %d" % ((frame + 31,) + ENTRY_INVITE),
                      "%d quit" % (frame + 60)]
        frame += 80
    status, output, run = run_stage("\n".join(lines) + "\n", PLAYER_COUNTS, services=ENTRY_SERVICES)
    if status != 0:
        fail("the entry run ended with status %d" % status, output)
    log = output.splitlines()
    counted = [i for i, line in enumerate(log) if line.startswith("server: the player counts of ")]
    if not counted or TO_ENTRY not in log or counted[0] > log.index(TO_ENTRY):
        fail("the game server's player counts arrive before the entry popup opens", output)
    # Closed twice before its third opening (the quit closes it once more).
    before_third = log[:[i for i, line in enumerate(log) if line == TO_ENTRY][2]] if log.count(TO_ENTRY) == 3 else log
    if log.count(TO_ENTRY) != 3 or before_third.count("stage entry: closed") != 2 or "stage entry: the fee is paid, to phase 7" in log:
        fail("the entry popup opens three times and closes twice without paying: %s" %
             [line for line in log if line.startswith("stage ")], output)
    calls_path = os.path.join(run.copy, "plugin-calls.log")
    calls = open(calls_path, encoding="utf-8").read().splitlines() if os.path.exists(calls_path) else []
    logins, requests = ([c for c in calls if c.startswith(name + "(")] for name in ("iosLogin", "iosAppRequest"))
    if log.count(INVITE_UNLINKED) != 1 or log.index(INVITE_UNLINKED) < [i for i, line in enumerate(log) if line == TO_ENTRY][-1] \
            or len(logins) != 1 or requests:
        fail("the invite button, tapped once by a player without a social link, signs in for the friends (one login, no "
             "app request): %s" % calls, output)


# The recorded opponent's throws for each outcome against check_match's plan (6 pins on the match
# stage's lane, then a gutter ball in frames 1 to 4, two gutter balls in the last: 24).
OUTCOMES = {
    "won": ("Match Won", [[]] * 10),
    "lost": ("Match Lost", check_match.RECORDED_DOWN),
    "drawn": ("Match Drawn", [list(range(6)), []] * 4 + [[], []]),
}
LOGIN_RANKING = {"won": [1, 1, 3, 300, 0, 0, 40, [0, 0, 0], [0, 0, 0]], "drawn": [1, 1, 1, 900, 0, 0, 20, [0, 0, 0], [0, 0, 0]]}
AFTER_RANKING = {"won": {"rank": 2, "score": 400, "position": 35}, "drawn": {"rank": 1, "score": 950, "position": 12}}
# The popup after each outcome's result menu: its line and its shot.
POPUP_AFTER = {"won": ("Match Tier Popup: Tier 3 -> Tier 2", "tier-change.png"),
               "lost": ("popups: the loss offer of refill 1, product 6", "loss-offer.png"),
               "drawn": ("Match Rank Up Popup: #20 -> #12", "rank-up.png")}
# The lost match's stake, within the refill table's range (200 and up) of the offer after a loss.
LOST_STAKE = 300


# The won match's pending item value (4004), offered before the match is accepted; the popup's
# play button (make_result_screens.py's layout).
ITEM_VALUE = 3
ITEM_PLAY = (160, 305)
ITEM_SHIFT = 60
# The match intro announces the match stage's five frames; its band (make_match_intro.py's layout).
INTRO_SHOWN = "match intro: 5 frames"
INTRO_BOX = (0, 168, 320, 272)


def with_item_choice(script, shot, intro_shot):
    """The match script with the item-choice popup shot and its play button tapped after the
    lobby's last tap (the popup comes with the opponent found), then the match intro that follows
    it shot while it rests, the later lines moved on."""
    lines = script.splitlines()
    last_tap = lines.index(check_match.match_game.LOBBY_TAPS[-1])
    frame = int(lines[last_tap].split()[0])
    inserted = ["%d wait item choice: pending value %d" % (frame, ITEM_VALUE), "%d screenshot %s" % (frame + 30, shot),
                "%d 0 began %d %d" % ((frame + 32,) + ITEM_PLAY), "%d 0 ended %d %d" % ((frame + 33,) + ITEM_PLAY),
                "%d wait %s" % (frame + 34, INTRO_SHOWN), "%d screenshot %s" % (frame + 54, intro_shot)]
    later = ["%d %s" % (int(line.split(" ", 1)[0]) + ITEM_SHIFT, line.split(" ", 1)[1]) for line in lines[last_tap + 1:]]
    return "\n".join(lines[:last_tap + 1] + inserted + later) + "\n"


def match_run(tools, player, data, setup, table_set, work, device, outcome, shots):
    import score_oracle
    banner, recorded = OUTCOMES[outcome]
    shot = shots["match-%s.png" % outcome]

    def extra(scenario):
        if outcome == "lost":
            scenario["start"] = {"fee": LOST_STAKE, "value": LOST_STAKE}
        if outcome == "won":
            scenario["accounts"]["K000001"]["itemValue"] = ITEM_VALUE
        if outcome in LOGIN_RANKING:
            scenario["pushes"] = [{"login": "K000001", "afterMs": 0, "message": 4050, "args": [LOGIN_RANKING[outcome]]}]
            scenario["accounts"]["K000001"]["matchRanking"] = AFTER_RANKING[outcome]

    def after(frame):
        lines = ["%d screenshot %s" % (frame + 20, shot)]
        if outcome in POPUP_AFTER:
            line, name = POPUP_AFTER[outcome]
            lines += ["%d wait %s" % (frame + 22, line), "%d screenshot %s" % (frame + 52, shots[name])]
        return lines + ["%d quit" % (frame + 60)]

    with check_match.recorded_match(tools, player, data, setup, table_set, work, device=device, recorded_down=recorded,
                                    scenario_extra=extra) as (run, _, _):
        script = check_match.match_script(check_match_strokes(tools), None, after=after)
        if outcome == "won":
            script = with_item_choice(script, shots["item-choice.png"], shots["match-intro.png"])
        status, output = run.play(script, frames=200000, extra=("--wait-limit", "90"), timeout=900)
    if status != 0:
        fail("the %s match ended with status %d" % (outcome, status), output)
    lines = output.splitlines()
    rolls = {USER: [], check_match.OPPONENT: []}
    for line in lines:
        m = re.fullmatch(r"Game session: roll player (\d+) frame (\d+) pins (\d+) gutter \w+ flagged \w+", line)
        if m and int(m.group(1)) in rolls:
            frames = rolls[int(m.group(1))]
            while len(frames) < int(m.group(2)):
                frames.append([])
            frames[int(m.group(2)) - 1].append(int(m.group(3)))
    totals = {user: score_oracle.sheet(check_match.FRAMES, [10] * check_match.FRAMES, frames)[2] for user, frames in rolls.items()}
    want = "outcome: %s %d total %d against %d total %d" % (banner, USER, totals[USER], check_match.OPPONENT,
                                                              totals[check_match.OPPONENT])
    if want not in lines:
        fail("the %s banner does not show %r: %s" % (outcome, want, [l for l in lines if l.startswith("outcome: ")]), output)
    expected = {"won": totals[USER] > totals[check_match.OPPONENT], "lost": totals[USER] < totals[check_match.OPPONENT],
                "drawn": totals[USER] == totals[check_match.OPPONENT]}
    if not expected[outcome]:
        fail("the %s run's totals are %s" % (outcome, totals), output)
    if outcome in POPUP_AFTER and POPUP_AFTER[outcome][0] not in lines:
        fail("missing line: " + POPUP_AFTER[outcome][0], output)
    if outcome == "won" and "item choice: the match is accepted" not in lines:
        fail("the item-choice popup did not accept the match", output)
    # Every match waits for its intro, which ends once per opening.
    if lines.count("match intro: finished") != 1 or INTRO_SHOWN not in lines:
        fail("the %s match's intro: %s" % (outcome, [l for l in lines if l.startswith("match intro")]), output)


def check_match_strokes(tools):
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    return stage_game.STROKES


# The golden of each shot and the part of the screen compared.
GOLDENS = {"level-up.png": POPUP_BOX, "bonus-level.png": POPUP_BOX, "reward-chips.png": REWARD_BOX,
           "reward-tickets.png": REWARD_BOX, "reward-kept.png": REWARD_BOX, "match-won.png": BANNER_BOX,
           "match-lost.png": BANNER_BOX, "match-drawn.png": BANNER_BOX, "tier-change.png": POPUP_BOX,
           "rank-up.png": POPUP_BOX, "loss-offer.png": POPUP_BOX, "stage-entry.png": (20, 20, 300, 480), "challenge.png": CHALLENGE_BOX,
           "challenge-withdrawn.png": CHALLENGE_BOX, "item-notice.png": POPUP_BOX,
           "item-share.png": (41, 112, 279, 368),
           "match-intro.png": INTRO_BOX,
           "item-choice.png": POPUP_BOX}


def outside(frame, box=POPUP_BOX):
    """The parts of box around frame: the lane a match popup stands over."""
    (left, top, right, bottom), (x0, y0, x1, y1) = frame, box
    return [(x0, y0, x1, top), (x0, bottom, x1, y1), (x0, top, left, bottom), (right, top, x1, bottom)]


# What a shot shows at random: the stage entry's player count (a made-up one below the rules'
# threshold) and the stage-select screen's friend drawn behind it; around the match's popups, the
# lane, whose camera, ball and pins stand wherever the replay has them at that moment.
MASKS = {"stage-entry.png": [(95, 166, 225, 190), (285, 72, 310, 104)],
         "tier-change.png": outside((21, 134, 301, 346)),
         "rank-up.png": outside((21, 134, 301, 346)),
         "loss-offer.png": outside((19, 109, 301, 371))}


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    update = "--update" in sys.argv[6:]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    sys.path.insert(0, os.path.join(HERE, "..", "Managed", "Bowling"))
    import stage_game
    with tempfile.TemporaryDirectory() as work:
        device = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        shots = {name: os.path.join(work, name) for name in GOLDENS}

        def run_stage(name):
            return lambda script, scenario, **more: stage_game.play_stage(tools, player, data, setup, table_set,
                                                                          os.path.join(work, name), device, device[2], script,
                                                                          game_scenario=scenario, **more)
        runs = {
            "level": lambda: level_run(stage_game, run_stage("level"), work, shots),
            "entry": lambda: entry_run(stage_game, run_stage("entry"), shots),
            "challenge": lambda: challenge_run(stage_game, run_stage("challenge"), shots),
            "item": lambda: item_run(run_stage("item"), device[2], shots),
            "rewards": lambda: reward_run(stage_game, tools, player, data, setup, table_set, os.path.join(work, "rewards"),
                                          device, shots),
        }
        for outcome in OUTCOMES:
            runs[outcome] = lambda outcome=outcome: match_run(tools, player, data, setup, table_set,
                                                              os.path.join(work, outcome), device, outcome, shots)
        failures = {}

        def play(name):
            try:
                runs[name]()
            except Failure as error:
                failures[name] = str(error)
        for batch in (("level", "rewards", "entry", "challenge"), ("item", "won", "lost", "drawn")):
            threads = [threading.Thread(target=play, args=(name,)) for name in batch]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
        if failures:
            raise Failure("\n\n".join("%s: %s" % item for item in sorted(failures.items())))
        for name, box in GOLDENS.items():
            differs = golden.compare(shots[name], name, update=update, box=box, masks=MASKS.get(name, ()))
            if differs:
                fail(name + ": " + differs)
    print("result screens: level up, bonus level, two rewards kept over a crash, the entry popup, a challenge, won, lost, drawn, "
          "the match intro, tier, rank, item choice, loss offer, the touch effect's sparks, the stage hint's tip, a completed item, "
          "a withdrawn challenge")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
