#!/usr/bin/env python3
"""check_slot_machine.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update-golden]

The slot machine in the real player on the built start scene, against the local peers of
tools/GameRun serving the game's table set (TABLE_SET), driven by a touch script:

  run 1 (a new player): the title runs to its last step; the web API keeps the new account.
  run 2 (the account given 150 spin tickets): the title leads to the lobby, whose slot shortcut
        changes to phase 10. A finger drags the lever's handle half its travel and lets go: no
        spin (before it, the keys a and s of a development build spin and stop the reels without
        a result). Then it pulls the lever its full travel twice, each time after the machine is
        armed again: the game server logs 3017 twice with the big ticket's option byte 1 and
        answers each with 4029 (result key 4, whose icons are 2, 0 and 3; prize 20; x3), and
        the phase counts two results. In state 4 of the second spin, once the win display's
        count has ended, the screen is compared with the golden image (Pillow).

The player's clock starts at a fixed moment (faketime), so the engine's Random, seeded from it,
deals the same reels every run. Touch places are the prefab's layout
(Content/Game/Start/make_slot_machine.py) on the 320 x 480 touch screen: x = 160 + layout x,
y = 240 - layout y."""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402

GOLDEN = "slot-machine.png"
CLOCK = "2026-06-01 12:00:00"
# The lever's handle at rest and pulled (make_slot_machine.py), in layout units.
LEVER_X, LEVER_REST_Y, LEVER_PULLED_Y = 125, 40, -60
SLOT_SHORTCUT = (-80, -170)


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-12000:] if output else ""))


def point(x, y):
    return 160 + x, 240 - y


def tap(frame, x, y):
    sx, sy = point(x, y)
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, sx, sy, frame + 1, sx, sy)


def drag(frame, share, steps=12):
    """The handle dragged from its rest point toward its pulled point by that share of the travel
    in steps, one a frame, then lifted; returns (lines, the frame after the lift)."""
    x, y0 = point(LEVER_X, LEVER_REST_Y)
    _, y1 = point(LEVER_X, LEVER_REST_Y + (LEVER_PULLED_Y - LEVER_REST_Y) * share)
    lines = ["%d 0 began %d %d" % (frame, x, y0)]
    for i in range(1, steps + 1):
        lines.append("%d 0 moved %d %d" % (frame + i, x, round(y0 + (y1 - y0) * i / steps)))
    lines.append("%d 0 ended %d %d" % (frame + steps + 1, x, y1))
    return "\n".join(lines) + "\n", frame + steps + 2


def slot_lines(output):
    return [line for line in output.splitlines() if line.startswith(("slot machine:", "phase "))]


def check_runs():
    player, data, setup, tools, table_set = sys.argv[1:6]
    update = "--update-golden" in sys.argv[6:]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun, serve_table_set, table_set_version
    version = table_set_version(table_set)

    with tempfile.TemporaryDirectory() as work:
        with GameRun(tools, player, data, setup, os.path.join(work, "r1")) as run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version)
            status, output = run.play("1 wait title screen: step 16 Finish\n5 quit\n", frames=8000)
            if status != 0:
                fail("the first run ended with status %d" % status, output)
            with open(run.accounts, encoding="utf-8") as f:
                accounts = json.load(f)
        if list(accounts) != ["K000001"]:
            fail("run 1 made one account: %s" % accounts)
        accounts["K000001"].update({"currency2": 150})

        shot = os.path.join(work, "slot.png")
        run = GameRun(tools, player, data, setup, os.path.join(work, "r2"))
        shutil.copytree(os.path.join(work, "r1", "home"), run.home)
        shutil.copytree(os.path.join(work, "r1", "caches"), run.caches)
        with run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version, accounts=accounts, game_scenario={"replies": {
                "3017": [[4029, [True, 0, 1, 4, 20, 3]]]}})
            script = "1 wait phase LobbyPhase entered\n" + tap(20, *SLOT_SHORTCUT)
            script += "21 wait slot machine: armed\n"
            # A development build's keys: a spins the reels, s stops them on result key 0 (2.1 s).
            script += "30 key A\n50 key S\n"
            short, frame = drag(220, 0.5)
            script += short
            first, frame = drag(frame + 60, 1.0)
            script += first + "%d wait slot machine: state 4\n" % frame
            script += "%d wait slot machine: armed\n" % (frame + 1)
            second, frame = drag(frame + 30, 1.0)
            script += second + "%d wait slot machine: state 4\n" % frame
            # The count-up ends 2 s into the win display, which stays 3 s.
            script += "%d screenshot %s\n" % (frame + 150, shot)
            script += "%d wait slot machine: armed\n%d quit\n" % (frame + 151, frame + 160)
            status, output = run.play(script, frames=12000, clock=CLOCK)
            if status != 0:
                fail("the slot run ended with status %d" % status, output)
            calls = [call for call in run.game_calls() if call.get("rmi") == 3017]
        lines = slot_lines(output)
        if [call["args"] for call in calls] != [[1], [1]]:
            fail("two pulls send 3017 twice with option 1: %s" % calls, output)
        results = [line for line in lines if line.startswith("slot machine: result")]
        if results != ["slot machine: result ok, option 1, x3"] * 2:
            fail("two results counted: %s" % results, output)
        keys = [line for line in lines if line.startswith("slot machine: key")]
        if keys != ["slot machine: key a spins the reels", "slot machine: key s stops the reels"]:
            fail("the keys a and s of a development build: %s" % keys, output)
        states = [line for line in lines if line.startswith("slot machine: state")]
        if states != ["slot machine: state 0", "slot machine: state 1", "slot machine: state 2",
                      "slot machine: state 3", "slot machine: state 4"] * 2 + ["slot machine: state 0"]:
            fail("each pull runs states 1 to 4 once, the short drag none: %s" % states, output)
        if not os.path.exists(shot):
            fail("no screenshot in state 4", output)
        problem = golden.compare(shot, GOLDEN, update=update)
        if problem:
            fail(problem)


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        return 1
    print("slot machine run: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
