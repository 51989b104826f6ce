#!/usr/bin/env python3
"""check_stage_server.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

A stage game in the real player (tools/GameRun/stage_game.py) against a game server whose
messages the game cannot take as they come, each from a copy of one signed-up device, at once:

- "long": the early end (4017 after the first roll) with 51 bytes after its arguments: reported
  as read short of its end, and the game goes on to its result and back to the lobby;
- "chips": the end's chip balance (4018) is -5,000: refused with a line naming it, the end taken
  and the lobby's chips unchanged;
- "unanswered": the stage request is never answered: after the keeper's reconnect time (the
  tables' ServerReconnectSeconds) the game says which answer it waited for, closes the connection
  and shows the lost-connection popup."""
import os
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_stage import Failure, fail  # noqa: E402


def expect(lines, output, name, wanted):
    for line in wanted:
        if not any(text.endswith(line) for text in lines):
            fail("%s: no line ending %r" % (name, line), output)


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    plan = stage_game.PLAN
    ended = ["stage play: the game ended, total %d, not completed" % 10, "phase LobbyPhase entered (2)"]
    with tempfile.TemporaryDirectory() as work:
        device = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        money = device[2]["K000001"]["balance1"]
        early = {"frames": 10, "endAfterRolls": 1}
        # The answer's wait is timed from the stage request. The player's clock runs 1/60 s a frame
        # (GameRun's frame rate), so its 30 s time-out is 1,800 frames with the lane drawn, which
        # a loaded machine draws in well over the default minute of a touch script's wait.
        unanswered = "\n".join(stage_game.lobby_taps()) + (
            "\n%d wait stage ready: stage 3 asked for\n%d wait connection to the game server lost\n%d quit\n" %
            (stage_game.PLAY_FRAME, stage_game.PLAY_FRAME + 1, stage_game.PLAY_FRAME + 30))
        limits = {"unanswered": ("--wait-limit", "600")}
        runs = {
            "long": (stage_game.stage_script(plan[:1]), dict(early, endExtra=51),
                     ["left 51 bytes unread"] + ended),
            "chips": (stage_game.stage_script(plan[:1]), dict(early, chips=-5000),
                      ["game server: message 4018: its chips -5000 is outside 0 to 1000000000000 and is refused"] + ended),
            "unanswered": (unanswered, {"stage": {"noAnswer": True}},
                           ["game server: no answer to the game request (4003) within 30 s: the connection is closed",
                            "connection to the game server lost"]),
        }
        played = {}

        def play(name):
            script, stage, _ = runs[name]
            scenario = stage if "stage" in stage else {"stage": stage}
            played[name] = stage_game.play_stage(tools, player, data, setup, table_set, os.path.join(work, name),
                                                 device, device[2], script, game_scenario=scenario,
                                                 extra=limits.get(name, ()))
        threads = [threading.Thread(target=play, args=(name,)) for name in runs]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for name, (_, _, wanted) in runs.items():
            if name not in played:
                fail("run %s did not finish" % name)
            status, output, _ = played[name]
            if status != 0:
                fail("%s: the player ended with status %d" % (name, status), output)
            expect(output.splitlines(), output, name, wanted)
        chips_output = played["chips"][1]
        if any(line.endswith("lobby: chips -5000") for line in chips_output.splitlines()):
            fail("chips: the refused balance reached the lobby", chips_output)
        print("stage server faults: every run ended in its error path or went on (device chips %d)" % money)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
