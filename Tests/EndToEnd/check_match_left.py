#!/usr/bin/env python3
"""check_match_left.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

One player of a live match killed (SIGKILL) in frame 3 (check_match_pair.py's two players): the
peer sees its connection drop and tells the other that its opponent left (4008), then ends the
game for it (its chips 4018, then 4017 with end reason 1, not completed, the one who stayed the
winner with both stakes). The other's game takes the path of an opponent who left: the result
phase entered with the match state back at idle (no rematch offered), the win and the chips shown;
a tap on the result's wait popup leaves it (3005 to the peer) and the lobby is entered again.
The killed player, started again on the same device, finds its saved preferences intact (every
key it had before the match, its login id, language and sound setting unchanged), the match it
died in saved as its game in progress and now counted as a lost game among its recent ones, and
logs in as the returning player (web-API types 0, 2, 4, then 3001 with its login)."""
import json
import os
import re
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_match import Failure, fail, FEE, MENU_SHOWN  # noqa: E402
from check_match_pair import PLAYERS, TURNS, script, sign_up_two, start_match  # noqa: E402

KILLED_FRAME = 3
# A player's wait spans the other's turns (a frame of two rolls, 600 frames of the player's clock):
# a loaded machine draws them far below 60 a second, and a player that gave up its wait would leave
# the match early.
WAIT_LIMIT = "300"
PREFS = os.path.join("Korva", "korva-player", "PlayerPrefs.txt")
# The result wait popup's leave button on the 320 x 480 screen (make_result_screens.py).
WAIT_LEAVE = (264, 218)


def text_of(pref):
    """A saved text preference's value: the file writes an empty text as \\e and escapes
    backslashes, spaces, tabs and line ends."""
    kind, value = pref
    if kind != "s":
        return None
    if value == "\\e":
        return ""
    escapes = {"\\": "\\", "s": " ", "t": "\t", "n": "\n", "r": "\r"}
    return re.sub(r"\\(.)", lambda m: escapes[m.group(1)], value)


def read_prefs(home):
    with open(os.path.join(home, PREFS), encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines or lines[0] != "KorvaPlayerPrefs 1":
        fail("the saved preferences have lost their header: %r" % lines[:1])
    prefs = {}
    for line in lines[1:]:
        kind, _, rest = line.partition(" ")
        key, _, value = rest.partition(" ")
        prefs[key] = (kind, value)
    return prefs


def leaving_script(user, plan, strokes, turns):
    """The match script up to the result phase, then the wait popup's reply tapped once the outcome
    has closed and the result menu opened; quits once the lobby is entered again."""
    def leave(frame):
        # The result menu, whose wait popup's leave button takes the tap, opens after the outcome
        # banner.
        tap = "%d 0 began %d %d\n%d 0 ended %d %d" % ((frame + 1,) + WAIT_LEAVE + (frame + 2,) + WAIT_LEAVE)
        return ["%d wait %s" % (frame, MENU_SHOWN), tap,
                "%d wait phase LobbyPhase entered (2)" % (frame + 3), "%d quit" % (frame + 33)]
    return script(user, plan, strokes, turns, after=leave)


def wait_for(launched, line, limit, other):
    """Polls a running player's log for a line, up to limit seconds (a time-out, not an assertion);
    a failure shows the other player's log after this one's."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if line in launched.output().splitlines():
            return
        if launched.process.poll() is not None:
            break
        time.sleep(0.2)
    ended = launched.process.poll()
    fail("%s %r" % ("no line" if ended is None else "the player ended (status %d) before" % ended, line),
         launched.output() + "\n---- the other player's log ----\n" + other.output())


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from game_run import GameRun
    (stayer, (stay_login, stay_user, stay_plan)), (killed, (kill_login, kill_user, kill_plan)) = PLAYERS.items()
    with tempfile.TemporaryDirectory() as work:
        signed, accounts, money = sign_up_two(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        run = GameRun(tools, player, data, setup, os.path.join(work, "match"))
        with run:
            start_match(run, signed, accounts, money, setup, table_set)
            home = run.device(killed)[1]
            before = read_prefs(home)
            # The one who stays throws first: its frames up to the killed one's, then the lobby.
            played = [turn for turn in TURNS if turn[0] <= KILLED_FRAME]
            stays = run.launch(leaving_script(stay_user, stay_plan, stage_game.STROKES, played),
                               frames=200000, extra=("--wait-limit", WAIT_LIMIT), device=stayer)
            # The one who stays asks for the match first, so it throws first.
            deadline = time.monotonic() + 300
            while not any(c.get("rmi") == 3003 for c in run.game_calls()):
                if time.monotonic() > deadline or stays.process.poll() is not None:
                    fail("the first player asked for no match", stays.output())
                time.sleep(0.2)
            goes = run.launch(script(kill_user, kill_plan, stage_game.STROKES), frames=200000,
                              extra=("--wait-limit", WAIT_LIMIT), device=killed)
            wait_for(stays, "Game session: turn player %d frame %d roll 1" % (kill_user, KILLED_FRAME), 600, goes)
            goes.process.send_signal(signal.SIGKILL)
            goes.process.wait()
            status, output = stays.finish(300)
            calls = run.game_calls()
            web_before = len(run.web_posts())

            after = read_prefs(home)
            again = run.launch("0 wait phase LobbyPhase entered (1)\n1 quit\n", frames=100000,
                               extra=("--wait-limit", WAIT_LIMIT), device=killed)
            again_status, again_output = again.finish(300)
            restarted = read_prefs(home)
            again_types = [p["type"] for p in run.web_posts()[web_before:]]
            again_calls = run.game_calls()[len(calls):]

        if status != 0:
            fail("the player who stayed ended with status %d" % status, output)
        lines = [l for l in output.splitlines() if l.startswith(("phase ", "MatchResultPhase: ", "Game session: "))]
        hosts = {c["args"][0]: c["host"] for c in calls if c.get("rmi") == 3001}
        to_stayer = [c for c in calls if c.get("host") == hosts[stay_login] and "sent" in c]
        numbers = [c["sent"] for c in to_stayer]
        if 4008 not in numbers or numbers[numbers.index(4008):][:3] != [4008, 4018, 4017]:
            fail("after the drop the peer sent %s, not 4008, 4018, 4017" % numbers[-6:])
        end = to_stayer[numbers.index(4017)]["args"]
        chips = to_stayer[numbers.index(4018)]["args"][0]
        if end[:2] != [1, stay_user] or chips != money[stay_login] + FEE:
            fail("the end %s and chips %d: want [1, %d, ..] and %d" % (end, chips, stay_user, money[stay_login] + FEE))
        ledger = [c for c in calls if "left" in c and c["running"]]
        want = {str(stay_user): money[stay_login] + FEE, str(kill_user): money[kill_login] - FEE}
        if len(ledger) != 1 or ledger[0]["left"] != kill_user or \
                {str(k): v for k, v in ledger[0]["chips"].items()} != want:
            fail("the peer's ledger %s, want the killed %d leaving and chips %s" % (ledger, kill_user, want))
        reported = [c["args"][0] for c in calls if c.get("rmi") == 3011]
        # Killed on its turn in frame 3: its first ball there may have gone out just before.
        if reported.count(kill_user) not in (2 * KILLED_FRAME - 2, 2 * KILLED_FRAME - 1) or \
                reported.count(stay_user) != 2 * KILLED_FRAME:
            fail("the throws before the kill %s" % reported)
        for line in ("phase MatchResultPhase entered (1)", "phase LobbyPhase entered (2)"):
            if line not in lines:
                fail("the player who stayed: missing %r" % line, output)
        if lines.index("phase LobbyPhase entered (2)") < lines.index("phase MatchResultPhase entered (1)"):
            fail("the player who stayed entered the lobby before its result", output)
        # Leaving the result: the peer hears 3005 with the player's id.
        left = [c["args"] for c in calls if c.get("rmi") == 3005 and c.get("host") == hosts[stay_login]]
        if left != [[stay_user]]:
            fail("leaving the result, the player who stayed sent 3005 as %s, not once as %d" % (left, stay_user), output)
        result = [l for l in lines if l.startswith("MatchResultPhase: ")]
        if not result or not re.fullmatch(r"MatchResultPhase: won, winner %d, score \d+ to \d+, chips %d" %
                                          (stay_user, chips), result[0]):
            fail("the result phase shows %s, not a win with %d chips" % (result, chips), output)
        # Entered with the match state idle: the opponent gone, no rematch offered.
        if any(l.startswith("MatchResultPhase: match state") for l in output.splitlines()):
            fail("the result phase saw the match state change after the opponent left", output)

        # The killed player's device: its preferences kept, and it logs in again.
        for key, value in before.items():
            if key not in after:
                fail("the killed player's preference %s is gone" % key)
        for key in ("SavedLoginId", "Language", "SettingSound", "SaveDeviceKey"):
            if after.get(key) != before.get(key):
                fail("the killed player's %s changed: %s -> %s" % (key, before.get(key), after.get(key)))
        # The match in progress was on disk when the player died (its opponent the one who stayed,
        # by the name the game server gives it: its login id), and the next start counts it as a
        # lost game among the recent ones.
        pending = text_of(after.get("PlayRecordPending", ("", "")))
        if not pending or json.loads(pending).get("b") != stay_login:
            fail("the killed player's game in progress was not saved: %r" % (pending,))
        recent = text_of(restarted.get("PlayRecordRecent", ("", ""))) or "[]"
        lost = [g for g in json.loads(recent) if g.get("b") == stay_login]
        if [g.get("result") for g in lost] != [-1] or text_of(restarted.get("PlayRecordPending", ("", ""))) != "":
            fail("started again, the killed player's recent games %s and game in progress %s: want the match "
                 "abandoned as a loss (-1)" % (recent, restarted.get("PlayRecordPending")))
        if again_status != 0:
            fail("the killed player, started again, ended with status %d" % again_status, again_output)
        if [t for t in again_types if t in (0, 2, 3, 4)] != [0, 2, 4]:
            fail("the killed player's second start sent the web-API types %s, not 0, 2, 4" % again_types)
        logins = [c["args"][0] for c in again_calls if c.get("rmi") == 3001]
        if logins != [kill_login]:
            fail("the killed player's second start logged in to the game server as %s" % logins)
    print("match left: %s stayed and won with %d chips; %s came back" % (stayer, chips, killed))
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("check_match_left: stopped by SIGTERM"))
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
