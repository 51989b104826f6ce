#!/usr/bin/env python3
"""check_video_offers.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

The start scene's two rewarded-video offers in the real player against the local peers of
tools/GameRun (the game's table set TABLE_SET) and the rewarded-video stand-in, which has
campaigns, shows a video and reports it watched. Run 1 signs a new player up; run 2, from its
device, whose login reply names a timed product (its end time stored, logged): the match
screen's top bar opens the free-chips screen, whose first video row's button shows a video;
watched, the screen asks the game server for its reward once (3039, answered by the reward
4031 of type 11, whose popup shows). The popup and the screen closed, the status bar's shop
button opens the shop, whose chips tab shows the chips page; its video offer shows a video;
watched, it asks for the reward once more (3039). The game server's calls log holds exactly
those two requests, one per video watched, and the video stand-in showed two videos: no video
credits twice, nor is the shop's taken for the free-chips screen's (closed by then). Run 3:
the game server raises the player to level 5 as it logs in (4021), which the attribution
stand-in receives as the game's custom event, once.

Touch places are the prefabs' layouts on the 320 x 480 touch screen: x = 160 + layout x,
y = 240 - layout y (make_chips.py's free-chips screen and the shop's pages at 0.75)."""
import os
import sys
import tempfile

PLAYER, DATA, SETUP, TOOLS, TABLE_SET = sys.argv[1:6]
sys.path.insert(0, os.path.join(TOOLS, "GameRun"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stage_game  # noqa: E402
from service_runs import ServiceRuns, calls, play, tap  # noqa: E402

VIDEO_SERVICES = """pluginCallLog = plugin-calls.log
reelImpactPlugin = answer init 1 onCampaignsAvailable
reelImpactPlugin = result canShowImpact yes
reelImpactPlugin = result canShowCampaigns yes
reelImpactPlugin = result showImpact yes
reelImpactPlugin = answer showImpact 2 onVideoCompleted chips;false
reelImpactPlugin = answer showImpact 1 onImpactClose
"""
# The first video reward (type 11) of 50 chips, as the server grants it.
VIDEO_REWARD = [True, 0, 11, 1, 0, 50]
# A timed product of the login reply: its id and the seconds its sale has left.
TIMED = (3, 7200)
RANDOM_MATCH = (0, 80)
FREE_CHIPS, FREE_CHIPS_CLOSE = (10, 150), (100, -215)
# The reward popup the server's 4031 opens: its OK.
REWARD_OK = (0, -70)
# The free-chips screen's first video row, second in its offers grid below the gift's row.
VIDEO_A = (67, 100)
CHIPS_SHOP = (-138, 196)  # the status bar's first shop button
# The shop's tab bar along its bottom edge: the chips page's tab.
CHIPS_TAB = (0, -224)
# The chips page's video offer button (make_content.product_page's VideoOffer at 0.75).
SHOP_VIDEO = (67, 177)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        runs = ServiceRuns(TOOLS, PLAYER, DATA, SETUP, TABLE_SET, work)
        _, _, accounts = runs.sign_up()
        login = list(accounts)[0]
        with runs.device("r2", accounts=accounts, services=VIDEO_SERVICES,
                         game_scenario={"accounts": {login: {"userId": stage_game.USER, "name": login}},
                                        "replies": {"3039": [[4031, VIDEO_REWARD]]}},
                         web_scenario={"4": [{"reply": {"timed": [{"productid": TIMED[0], "seconds": TIMED[1]}]}}, {}]}) as run:
            # Each popup is tapped well after its open tween (touches wait for its end).
            # A new account is offered no hot deal: the lobby's home screen, then its match screen.
            script = ("1 wait hot deals: 0 of 1 queued at location 0\n" + tap(90, RANDOM_MATCH) +
                      "91 wait lobby: screen 1\n" + tap(120, FREE_CHIPS) +
                      "121 wait popups: PanelFreeChips opened by FreeChipsButton\n" + tap(180, VIDEO_A) +
                      "181 wait popups: the reward popup shows kind 1 amount 50 id 0\n" + tap(240, REWARD_OK) +
                      tap(300, FREE_CHIPS_CLOSE) + tap(360, CHIPS_SHOP) + tap(420, CHIPS_TAB) +
                      tap(480, SHOP_VIDEO) + "481 wait shop: the video offer's video was watched\n520 quit\n")
            output = play(run, script)
            shown = [c for c in calls(run) if c.startswith("showImpact(")]
            rewards = [c for c in run.game_calls() if c.get("rmi") in (3039, 3052)]
        # Run 3: the game server raises the player to level 5 as it logs in (4021), which the
        # attribution client reports as the game's custom event, once.
        with runs.device("r3", accounts=accounts, services=VIDEO_SERVICES,
                         game_scenario={"accounts": {login: {"userId": stage_game.USER, "name": login}},
                                        "pushes": [{"message": 4021, "args": [5]}]}) as run:
            play(run, "1 wait phase LobbyPhase entered\n300 quit\n")
            custom = [c for c in calls(run) if c.startswith("UploadCustomEvent_")]
        if custom != ["UploadCustomEvent_()"]:
            failures.append("level 5 reported to the attribution client as its custom event once: %s" % custom)
        lines = output.splitlines()
        if len(shown) != 2:
            failures.append("two videos shown, one per offer: %s" % shown)
        if [c["rmi"] for c in rewards] != [3039, 3039]:
            failures.append("one reward request (3039) per video watched: %s" % rewards)
        if "title: product %d on sale for %d s more" % TIMED not in lines:
            failures.append("the login's timed product's end time is stored: %s" % [l for l in lines if l.startswith("title: product")])
        watched = [line for line in lines if line.startswith(("free chips: video", "shop: the video offer"))]
        if watched != ["free chips: video A watched", "shop: the video offer's video was watched"]:
            failures.append("each offer hears its own video once: %s" % watched)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print(output[-20000:])
        return 1
    print("video offers: the free-chips screen's and the shop's video each credited once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
