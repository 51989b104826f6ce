#!/usr/bin/env python3
"""check_match_silent.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

A game server that goes silent in the middle of a match (check_match.py's, against the peer's
recorded opponent): once the opponent's turn in frame 1 is logged the game-server peer is
stopped (SIGSTOP), its connections left open but nothing more sent or answered, as a server that
hangs or a link that dies without a word. The peer tells the player to allow it 8 s of silence
(--timeout-ms).

Checked: the player does not wait for ever on the match: its connection times out (the server's
silence), the keeper tries to reconnect, whose join to the silent server times out as well, then
gives up within its limit and the game takes the connection-lost path ("connection to the game
server lost"), each step a log line. The server then resumes; the back key leaves the popup
waiting for its answer, and its answer (a tap) logs
the player out to the title, which logs in again (3001) and enters the lobby. Every wait, the
script's and this driver's, has its time-out."""
import os
import re
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_match  # noqa: E402
from check_match import Failure, fail, OPPONENT  # noqa: E402

SILENCE_MS = 8000
STEPS = ["game server: left the server: ServerTimeout",
         "game server: state Connected -> Disconnected",
         "game server: retrying",
         "game server: join failed: The server did not answer in time",
         "game server: giving up reconnecting",
         "connection to the game server lost"]


def silent_script(strokes):
    """Key M, the local player's two throws of frame 1, the opponent's turn, then the lost connection."""
    lines = check_match.match_script(strokes, None, turns=check_match.TURNS[:2], plan=check_match.PLAN[:2],
                                     end="Game session: turn player %d frame 1 roll 1" % OPPONENT).splitlines()[:-1]
    frame = int(lines[-1].split()[0])
    # The connection-lost popup answered by a tap on its OK button (the message popup's lone
    # button, (0, -90) in Content/Game/Screens/make_content.py's layout): the player is logged out
    # to the title, which logs in again and enters the lobby. The back key before it does nothing:
    # the popup waits for its answer.
    lines += ["%d wait %s" % (frame + 1, STEPS[-1]), "%d key Escape" % (frame + 40), "%d 0 began 160 330" % (frame + 60),
              "%d 0 ended 160 330" % (frame + 61), "%d wait phase LobbyPhase entered (2)" % (frame + 62),
              "%d quit" % (frame + 90)]
    return "\n".join(lines) + "\n"


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    with tempfile.TemporaryDirectory() as work:
        with check_match.recorded_match(tools, player, data, setup, table_set, work,
                                        game_options=("--timeout-ms", str(SILENCE_MS))) as (run, _, _):
            # The keeper's reconnect limit (30 s) and the join's own time-out (60 s) bound the wait.
            launched = run.launch(silent_script(stage_game.STROKES), frames=200000, extra=("--wait-limit", "300"))
            game = run.peer("game")
            turn = "Game session: turn player %d frame 1 roll 1" % OPPONENT
            deadline = time.monotonic() + 600
            while turn not in launched.output():
                if launched.process.poll() is not None or time.monotonic() > deadline:
                    fail("the opponent's turn never came", launched.output())
                time.sleep(0.1)
            game.send_signal(signal.SIGSTOP)
            try:
                deadline = time.monotonic() + 400
                while STEPS[-1] not in launched.output():
                    if launched.process.poll() is not None or time.monotonic() > deadline:
                        fail("the player never took the connection-lost path", launched.output())
                    time.sleep(0.2)
            finally:
                # The server comes back for the player's second login.
                game.send_signal(signal.SIGCONT)
            status, output = launched.finish(600)
            calls = run.game_calls()
    if status != 0:
        fail("the player ended with status %d" % status, output)
    lines = output.splitlines()
    after = lines[next(i for i, line in enumerate(lines) if line.startswith(turn)):]
    position = 0
    for step in STEPS:
        found = next((i for i in range(position, len(after)) if after[i].startswith(step)), None)
        if found is None:
            fail("after the server went silent, no %r (in order)" % step, output)
        position = found + 1
    if any(re.match(r"Game session: roll player %d " % OPPONENT, line) for line in after):
        fail("a roll of the opponent arrived from the stopped server", output)
    if "popups: PanelPopupMessage closes on the back key" in output:
        fail("the back key closed the connection-lost popup, which waits for its answer", output)
    for line in ("title screen: step 0 OpenTitle", "phase LobbyPhase entered (2)"):
        if not any(l.startswith(line) for l in after):
            fail("after the connection-lost popup's answer, no %r" % line, output)
    if [c["rmi"] for c in calls if c.get("rmi") == 3001] != [3001, 3001]:
        fail("the player did not log in to the game server again: %s" % [c for c in calls if c.get("rmi") == 3001])
    print("match silent: the player left the dead match by its time-outs and came back to the lobby")
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("check_match_silent: stopped by SIGTERM"))
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
