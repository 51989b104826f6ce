#!/usr/bin/env python3
"""check_stage_select.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update-golden]

The single-player road through the stage-select screen in the real player on the built start
scene, against the local peers (tools/GameRun/stage_game.py): a new player signs up; from a copy
of that device, with the device's clock on a Sunday and the game server's date a Monday, the title
leads to the lobby, whose "Stage" opens the stage-select screen; its centred slot (the ten-frame
stage 3, the only single-player stage of the table set, 1,200 players as the peer answers 3013)
is shot and compared with Tests/EndToEnd/Golden/stage-select.png (Pillow, within a tolerance);
the slot's enter button opens the stage entry popup, whose play button pays the fee (500 of the
player's 1,000 chips); the stage-ready phase (7) is logged and asks the server for stage 3, the first throw is bowled and the peer ends the
game with its 4017; back in the lobby.

Checked from the log and the peer's calls: the screen opened in mode 2 on the server's Monday
(weekday 1; Python's date.toordinal() % 7) although the device says Sunday; one 3013 sent; the
entry popup opened and changed to phase 7 once; the 3003 for stage 3; the peer's 4017."""
import datetime
import os
import shutil
import sys
import tempfile

from PIL import Image, ImageChops

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "Golden", "stage-select.png")
TOLERANCE = 48
MAX_OFF_SHARE = 0.01
# The peer's date and the device's: a Monday and the Sunday before it.
SERVER_TIME = "2026-12-21T12:00:00"
DEVICE_CLOCK = "2026-12-20 12:00:00"


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-20000:] if output else ""))


def compare_golden(shot, update):
    image = Image.open(shot).convert("RGB")
    if update or not os.path.exists(GOLDEN):
        image.save(GOLDEN)
        if not update:
            fail("no golden image at %s: written from this run, check it by eye" % GOLDEN)
        return
    golden = Image.open(GOLDEN).convert("RGB")
    if golden.size != image.size:
        fail("the screenshot is %s, the golden image %s" % (image.size, golden.size))
    difference = ImageChops.difference(image, golden)
    off = sum(1 for p in difference.getdata() if max(p) > TOLERANCE)
    share = off / float(image.size[0] * image.size[1])
    if share > MAX_OFF_SHARE:
        fail("%d pixels (%.2f%%) of the stage-select screen differ from the golden image by more than %d" %
             (off, 100 * share, TOLERANCE))


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    update = "--update-golden" in sys.argv[6:]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from game_run import GameRun
    monday = datetime.date.fromisoformat(SERVER_TIME[:10])
    sunday = datetime.date.fromisoformat(DEVICE_CLOCK[:10])
    if monday.toordinal() % 7 != 1 or sunday.toordinal() % 7 != 0:
        fail("the dates are not a Monday and a Sunday")
    with tempfile.TemporaryDirectory() as work:
        home, caches, accounts = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        shot = os.path.join(work, "stage-select.png")
        enter = "%d %d" % stage_game.ENTER
        # The lobby's "Stage"; the screen shot once the peer's counts (4025) have come and the
        # Stage tap's sparks (0.4 s, 24 frames) have died out, however long the wait held; the
        # centred slot's enter; then the stage script's hint tap and one throw.
        head = ["0 wait phase LobbyPhase entered (1)", "20 0 began 160 210", "21 0 ended 160 210",
                "21 wait server: the player counts of 1 stages", "47 screenshot %s" % shot,
                "50 0 began " + enter, "51 0 ended " + enter] + stage_game.entry_taps()
        rest = stage_game.stage_script(["gutter"], end_wait="phase LobbyPhase entered (2)").split("\n")
        script = "\n".join(head + rest[len(stage_game.lobby_taps()):])
        scenario = {"serverTime": SERVER_TIME, "replies": {"3013": [[4025, [[[3, 1200]]]]]},
                    "stage": {"frames": 10, "endAfterRolls": 1, "chips": 500}}
        scenario["accounts"] = {login: {"userId": stage_game.USER, "name": login} for login in accounts}
        run = GameRun(tools, player, data, setup, os.path.join(work, "run"))
        shutil.copytree(home, run.home)
        shutil.copytree(caches, run.caches)
        with run:
            tables = stage_game.serve_tables(run, setup, table_set)
            stage_game.own_notices(run, setup, run.caches)
            run.start(tables=tables, table_version=stage_game.TABLE_VERSION, accounts=accounts, game_scenario=scenario)
            status, output = run.play(script, frames=60000, extra=("--wait-limit", "60"), clock=DEVICE_CLOCK)
            calls = run.game_calls()
        if os.environ.get("KORVA_DUMP_LOG"):
            open(os.environ["KORVA_DUMP_LOG"], "w").write(output)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        log = output.splitlines()
        for want in ("stage select: open, mode 2, weekday 1, 1 slots", "stage select: stage 3 chosen",
                     "stage select: stage 3, mode 2, to the entry popup", "stage entry: open, stage 3",
                     "stage entry: the fee is paid, to phase 7", "stage ready: stage 3 asked for",
                     "phase LobbyPhase entered (2)"):
            if want not in log:
                fail("missing line: " + want, output)
        if any(line.startswith("stage select: stage 3, mode 2, to phase") for line in log):
            fail("a single-player stage goes through its entry popup", output)
        if sum(1 for line in log if line.startswith("stage entry: the fee is paid")) != 1:
            fail("the entry popup changes the phase once", output)
        numbers = [c.get("rmi") for c in calls]
        if numbers.count(3013) != 1:
            fail("one player-count request 3013: %s" % numbers)
        asked = [c["args"] for c in calls if c.get("rmi") == 3003]
        if len(asked) != 1 or asked[0][:2] != [1, 3]:
            fail("one stage request 3003 for stage 3 (kind 1 on the wire): %s" % asked)
        if 4017 not in [c.get("sent") for c in calls]:
            fail("the peer never ended the game (4017)", output)
        if not os.path.exists(shot):
            fail("no screenshot of the stage-select screen", output)
        compare_golden(shot, update)
    print("stage select: Monday on the server, Sunday on the device; stage 3 entered and played to 4017")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
