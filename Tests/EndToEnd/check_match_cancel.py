#!/usr/bin/env python3
"""check_match_cancel.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update]

A random match that finds no opponent, given up from its cancel popup, in the real player on the
built start scene against the local peers (check_match.py's, without the recorded opponent, so
that the game-server peer leaves the request waiting): while the rival is searched the ready
screen shows the cancel popup, its message and button drawn (shot against
Golden/match-cancel.png, the button's face in its colour); a tap on its button gives the search up:
the peer gets 3005 after the 3003 and the lobby is entered again. With --update the golden is
written from the run."""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_match  # noqa: E402
import golden  # noqa: E402
import match_game  # noqa: E402  (check_match put tools/GameRun on the path)

# The cancel popup's button (make_result_screens.py's layout, around the centre, y up) and its
# face's colour.
CANCEL_BUTTON = (104, -204)
CANCEL_FACE = (153, 76, 76)
# The band's message, left of the button.
MESSAGE_BOX = (16, 430, 210, 458)


def fail(message, output=""):
    check_match.fail(message, output)


def script(shot):
    x, y = 160 + CANCEL_BUTTON[0], 240 - CANCEL_BUTTON[1]
    # The ready phase is entered within a frame or two of the play tap (frame 51): the shot comes
    # once the popup's opening clip has run.
    lines = match_game.LOBBY_TAPS + ["112 screenshot %s" % shot,
                                     "114 0 began %d %d" % (x, y), "115 0 ended %d %d" % (x, y),
                                     "116 wait phase LobbyPhase entered (2)", "146 quit"]
    return "\n".join(lines) + "\n"


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    update = "--update" in sys.argv[6:]
    with tempfile.TemporaryDirectory() as work:
        with check_match.recorded_match(tools, player, data, setup, table_set, work,
                                        scenario_extra=lambda scenario: scenario.pop("opponent")) as (run, money, accounts):
            shot = os.path.join(work, "cancel.png")
            status, output = run.play(script(shot), frames=100000, extra=("--wait-limit", "90"), timeout=600)
            calls = [call.get("rmi") for call in run.game_calls()]
        if status != 0:
            fail("the player ended with status %d" % status, output)
        if 3003 not in calls or 3005 not in calls[calls.index(3003):]:
            fail("the peer got %s, not a 3003 given up by 3005" % calls, output)
        differs = golden.compare(shot, "match-cancel.png", update=update)
        if differs:
            fail("the ready screen with its cancel popup: " + differs)
        image = golden.load(shot).convert("RGB")
        face = image.getpixel(golden.screen_point(image, CANCEL_BUTTON[0] - 30, CANCEL_BUTTON[1]))
        if any(abs(c - e) > 3 * golden.LEVEL for c, e in zip(face, CANCEL_FACE)):
            fail("the cancel button's face is %s, not its colour %s" % (face, CANCEL_FACE))
        scale = image.size[0] / float(golden.SCREEN_WIDTH)
        text = image.crop(tuple(int(v * scale) for v in MESSAGE_BOX))
        if sum(1 for pixel in text.getdata() if min(pixel) > 200) < 50:
            fail("the cancel popup's message shows no text")
    print("match cancel: the popup shows its message and button, and its tap gives the search up")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except check_match.Failure as error:
        print(error)
        sys.exit(1)
