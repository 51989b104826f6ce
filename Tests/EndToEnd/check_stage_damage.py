#!/usr/bin/env python3
"""check_stage_damage.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET TIMEOUT

The real player (tools/GameRun/stage_game.py) against a game server whose line damages what it
carries, and one that ends the stage while the ball rolls, each from a copy of one signed-up
device, at once:

- "server-bits": one bit flipped in each of the server's first six writes (its handshakes'): each
  handshake that fails is logged, the keeper gives up after its reconnect time with the title's
  retry popup, whose OK connects again, and the stage is played to the end;
- "client-bits": one bit flipped in 5 % of the chunks and datagrams the server reads from the
  game: the server closes the connection on a frame it cannot read, and the game resumes and
  plays its stage to the end or ends it in the lost-connection path, never waiting for good;
- "end-rolling": the stage's end (4017) arrives while the first ball rolls: the game ends there,
  shows its result and goes back to the lobby, and the server gets no roll after its end.

TIMEOUT is the test runner's limit for the whole test, in seconds. A player's wait limit counts its
stepped clock, so a slowed player (a few frames a second on a loaded machine) may wait far longer
than the runner allows while drawing frames: every player still running at the test's own
deadline, which leaves time for its stacks before the runner's kill, is killed with where it
stood told."""
import os
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_stage import Failure, fail  # noqa: E402

LOBBY = "phase LobbyPhase entered (2)"
# The retry popup's lone OK (check_title.py), well after its opening tween.
RETRY_TAP = "62 0 began 160 330\n63 0 ended 160 330\n"
LOST = "connection to the game server lost"
ROLLING = "stage play: the ball reached the lane"


def ends_with(lines, wanted):
    return any(line.endswith(wanted) for line in lines)


# What the test keeps after its players' deadline, besides their stacks: the kills, the peers'
# stops and the report.
MARGIN = 60


def end_while_rolling(run, launched, deadline):
    """Ends the stage on the server once the player logs its ball on the lane."""
    while ROLLING not in launched.output():
        if launched.process.poll() is not None or time.monotonic() > deadline:
            return
        time.sleep(0.05)
    peer = run.peer("game")
    peer.stdin.write("stageend\n")
    peer.stdin.flush()
    answer = peer.stdout.readline().strip()
    if answer != "OK 1":
        raise Failure("end-rolling: the server ended %r stage games, not one" % answer)


def shifted(script, frames):
    """The touch script with every line's frame moved on by frames."""
    lines = []
    for line in script.splitlines():
        frame, _, rest = line.partition(" ")
        lines.append("%d %s" % (int(frame) + frames, rest))
    return "\n".join(lines) + "\n"


def main():
    started = time.monotonic()
    player, data, setup, tools, table_set, timeout = sys.argv[1:7]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import game_run
    import stage_game
    deadline = started + float(timeout) - game_run.Launched.STACK_WAIT - MARGIN
    plan = stage_game.PLAN
    with tempfile.TemporaryDirectory() as work:
        device = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"),
                                    deadline=deadline)
        # The whole plan; once the connection is lost the touch script's next wait ends the run.
        whole = stage_game.stage_script(plan)
        # The first throw without the wait for its ball's run, which the early end cuts off.
        rolling = "\n".join(line for line in stage_game.stage_script(plan[:1]).splitlines()
                            if not line.endswith("wait stage play: the ball's run is over")) + "\n"
        runs = {
            # The title's retry popup once the keeper gives up, whose OK starts the title again.
            "server-bits": ("1 wait title: retry popup\n" + RETRY_TAP + shifted(whole, 70),
                            {"damage": {"serverChunks": 6, "seed": 3}}, None),
            "client-bits": (whole, {"damage": {"clientPercent": 5, "seed": 5}}, None),
            "end-rolling": (rolling, {}, lambda run, launched: end_while_rolling(run, launched, deadline)),
        }
        played, errors = {}, []

        def play(name):
            script, scenario, watch = runs[name]
            try:
                played[name] = stage_game.play_stage(tools, player, data, setup, table_set, os.path.join(work, name),
                                                     device, device[2], script, game_scenario=scenario, watch=watch,
                                                     extra=("--wait-limit", "120"), deadline=deadline)
            except Exception as error:  # reported below, after the other runs
                errors.append("%s: %s" % (name, error))
        threads = [threading.Thread(target=play, args=(name,)) for name in runs]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if errors:
            fail("; ".join(errors))
        for name in runs:
            if name not in played:
                fail("run %s did not finish" % name)

        status, output, run = played["server-bits"]
        lines = output.splitlines()
        failed_joins = [line for line in lines if line.startswith("game server: join failed: ")]
        if not failed_joins or "title: retry popup" not in lines:
            fail("server-bits: the damaged handshakes were not each reported before the retry popup", output)
        if status != 0 or not ends_with(lines, LOBBY):
            fail("server-bits: the game did not play its stage through to the lobby (status %d)" % status, output)
        print("server-bits: %d handshakes failed, each logged, before the retry popup" % len(failed_joins))

        status, output, run = played["client-bits"]
        lines = output.splitlines()
        calls = run.game_calls()
        reads = [call for call in calls if "damaged read" in call]
        closed = [call["damaged"] for call in calls if "damaged" in call]
        if not reads:
            fail("client-bits: the server read nothing damaged", output)
        completed = ends_with(lines, LOBBY)
        if not completed and not ends_with(lines, LOST):
            fail("client-bits: neither played through nor lost (status %d); the server closed on %s"
                 % (status, closed), output)
        print("client-bits: %d damaged reads, the server closed on %s; the game %s" % (
            len(reads), closed, "played through" if completed else "lost the connection"))

        status, output, run = played["end-rolling"]
        lines = output.splitlines()
        for wanted in ["stage play: the game ended, total 0, not completed", stage_game.RESULT_SHOWN, LOBBY]:
            if not any(wanted in line for line in lines):
                fail("end-rolling: no line %r (status %d)" % (wanted, status), output)
        if status != 0:
            fail("end-rolling: the player ended with status %d" % status, output)
        # The ball cut off by the end is never counted nor reported.
        rolls = [call for call in run.game_calls() if call.get("rmi") == 3011]
        if rolls:
            fail("end-rolling: the game reported rolls %s after its end" % rolls, output)
        print("stage damage: every run played through or ended in its error path")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
