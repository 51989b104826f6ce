#!/usr/bin/env python3
"""check_chips_popups.py PLAYER DATA_FOLDER SETUP TOOLS

The chips popups of the built start scene in the real player, against the local peers of
tools/GameRun. The social network's stand-in holds a login from its start, so the title links
the account (to a login id that has played before, as the web API answers) and the lobby, once entered, opens one of the popup controller's two daily
invitation popups (each with a chance of one half): the invitation notice or the select-friends
popup. A tap where the notice's invite button is opens the select-friends popup from the notice
(on the other draw the popup is open already and the tap falls on its empty list), which is then
drawn (its buttons' blue faces and its frame, read back with Pillow). With no friend list asked
for, the list is empty and its invite button sends nothing; the back key closes the popup.

Touch places are the layout of Content/Game/Screens/make_chips.py, scaled by 0.75 as
Content/Game/Start/make_chips_popups.py holds it, on the 320 x 480 touch screen."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(sys.argv[4], "GameRun"))
from game_run import GameRun  # noqa: E402
from stage_game import scrambled, setup_value  # noqa: E402

SERVICES = ('pluginCallLog = plugin-calls.log\n'
            'plazaPlugin = answer iosInit 1 OnInitComplete {"user_id":"42","access_token":"t"}\n')
SCALE = 0.75
# A player who has played before: the social account's login id, which request 9 names.
OTHER = "K000050"


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-20000:] if output else ""))


def screen(x, y):
    """The touch screen's point of a layout point of the chips popups (y up, around the centre)."""
    return int(round(160 + x * SCALE)), int(round(240 - y * SCALE))


def tap(frame, place):
    x, y = screen(*place)
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, x, y, frame + 1, x, y)


NOTICE_INVITE = (70, -50)
SELECT_INVITE = (80, 185)
# Beside the buttons' captions, inside their faces.
INVITE_FACE = (118, 185)
SELECT_BACK = "popups: PanelPopupSelectFriends closes on the back key"
ALL_FACE = (-113, 185)


def serve_set(run, setup):
    """The address table alone, naming an empty notice list, so that the title reaches the lobby."""
    run.start_download_server()
    run.serve("tables/address_table.txt", scrambled(
        "<Row><language>English</language><address>%s</address></Row>" % run.url("notices/list.json"),
        setup_value(setup, "tableKey")))
    run.serve("notices/list.json", '{"version": 1, "notices": []}')


def check_drawn(path):
    from PIL import Image
    image = Image.open(path).convert("RGB")
    scale = image.width / 320.0

    def at(place):
        x, y = screen(*place)
        return image.getpixel((int(x * scale), int(y * scale)))

    for name, place in (("invite", INVITE_FACE), ("select-all", ALL_FACE)):
        r, g, b = at(place)
        if not (b > 110 and b > r + 60):
            fail("the select-friends popup's %s button is not drawn at %s: %s" % (name, screen(*place), (r, g, b)))
    # Inside the frame, below the rows, against the screen's edge beside it.
    inside, outside = at((0, -240)), at((-200, -240))
    if sum(abs(a - b) for a, b in zip(inside, outside)) < 20:
        fail("the select-friends popup's frame is not drawn: %s inside, %s outside" % (inside, outside))


def main():
    player, data, setup, tools = sys.argv[1:5]
    try:
        with tempfile.TemporaryDirectory() as work:
            with GameRun(tools, player, data, setup, os.path.join(work, "run")) as run:
                serve_set(run, setup)
                login_key = setup_value(setup, "webApiKeys").replace(",", " ").split()[0]
                accounts = {OTHER: {"nickname": "Linked", "level": 3, "balance0": 0, "balance1": 500, "userid": 50}}
                run.start(tables=["tables/address_table.txt"], table_version=7, accounts=accounts, services=SERVICES,
                          web_scenario={"9": [{"reply": {login_key: OTHER}}, {}]})
                shot = os.path.join(work, "select-friends.png")
                # The back key, once the invite has sent nothing, closes the popup.
                script = ("1 wait phase LobbyPhase entered\n" + tap(40, NOTICE_INVITE) +
                          "100 screenshot %s\n" % shot + tap(110, SELECT_INVITE) +
                          "140 key Escape\n140 wait %s\n170 quit\n" % SELECT_BACK)
                status, output = run.play(script, frames=20000)
                if status != 0:
                    fail("the player ended with status %d" % status, output)
                opened = [line for line in output.splitlines() if line.startswith("popups: the daily")]
                if opened not in (["popups: the daily check popup opens", "popups: the daily popup opens"],
                                  ["popups: the daily popup opens"]):
                    fail("the lobby opens the notice, whose invite opens the select-friends popup, or that popup "
                         "itself: %s" % opened, output)
                if "popups: the daily popup is not set" in output or "PopupController: the daily" in output:
                    fail("the daily popups are set in the start scene", output)
                try:
                    check_drawn(shot)
                except Failure:
                    shutil.copy(shot, os.path.abspath("select-friends-actual.png"))
                    raise
                if output.splitlines().count(SELECT_BACK) != 1:
                    fail("the back key closes the select-friends popup once", output)
                log = os.path.join(run.copy, "plugin-calls.log")
                calls = open(log).read().splitlines() if os.path.exists(log) else []
                if [call for call in calls if call.startswith("iosAppRequest(")]:
                    fail("no friend listed: the invite button sends nothing: %s" % calls)
    except Failure as failure:
        print(failure)
        sys.exit(1)
    print("chips popups in the start scene: the lobby's daily invitation popups as expected")


if __name__ == "__main__":
    main()
