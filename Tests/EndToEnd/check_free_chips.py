#!/usr/bin/env python3
"""Runs the player headless on the screens test level against the game-server peer (its calls
log and a scripted 4030), tools/WebApiServer (its purchase ledger) and the stand-ins of the
social network, the video plugin and the store, and by touch script: claims the free gift (3018
with 0; the server's 4030 shows the reward effect with the gift's amount), watches video A (3039),
opens the invitation tab (its screenshot compared with Golden/free-chips-invite.png), invites
both listed friends (one app request naming both, both then invited and gone from the list), and
buys the chips-needed popup's offer for grade 2 from 300 chips (the single 1000 package: credited
once in the ledger, the chips 1300 and the popup closed). Button places come from a first run
without touches; the invitation tab's buttons sit where the layout puts them from its tab button.

Usage: check_free_chips.py <player> <data folder> [--update-golden]"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402
from check_ball_shop import SETUP  # noqa: E402
from check_screens import centres, harness_lines, label_texts, run_level  # noqa: E402

WIDTH, HEIGHT = 320, 640
# Frames run as fast as the machine allows: the purchase's two posts and the store's answer need
# well under a second; the margin is for a loaded machine.
FRAMES = 1800
OPEN_FRAME = 40
GIFT_FRAME = 80
VIDEO_FRAME = 130
TAB_FRAME = 180
SHOT_FRAME = 210
SEND_FRAME = 230
CHIPS_FRAME = 290
BUY_FRAME = 320
GOLDEN = "free-chips-invite.png"
LOGIN = "chips-player"
TRANSACTION = '{"productIdentifier":"chips.1000","transactionIdentifier":"T-78","base64EncodedReceipt":"UkVDRUlQVC03OA=="}'
# The invitation tab's send button from its tab button, as make_chips.py lays them out.
SEND_FROM_TAB = (80 - 75, 275 - 140)

FIXTURE = """# The free-chips screen and the chips-needed popup against the local peers.
player.loginId = {login}
player.socialId = social-1
at 2 server 127.0.0.1:{port}
at 2 plugins
at 2 webapi
at 2 social
at 3 friends 0 2
at 3 cash 1 chips.100 1 20 1 100 99
at 3 cash 2 chips.500 1 10 1 500 299
at 3 cash 3 chips.1000 1 30 1 1000 499
at 3 graderow 2 1000 4999 Silver
at 3 config VideoRewardsEnabled 1
at 3 config ScreenFlagA 1
at 3 config EventTimerSeconds 600000
at 3 config RewardAmountA 50
at {open} open PanelFreeChips
at {close} close PanelFreeChips
at {close} chips 300
at {chips} chipsneeded 2
"""

SERVICES = """pluginCallLog = plugin-calls.log
plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:{{"request":"78","to":["f0","f1"]}}
reelImpactPlugin = answer init 1 onCampaignsAvailable
reelImpactPlugin = result canShowImpact yes
reelImpactPlugin = result canShowCampaigns yes
reelImpactPlugin = result showImpact yes
reelImpactPlugin = answer showImpact 2 onVideoCompleted chips;false
reelImpactPlugin = answer showImpact 1 onImpactClose
storeKitPlugin = answer _storeKitPurchaseProduct 2 productPurchaseAwaitingConfirmation {transaction}
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def start_api(work):
    """The web API with its purchase ledger."""
    setup = os.path.join(work, "api-setup.txt")
    with open(setup, "w") as out:
        out.write(SETUP)
    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "WebApiServer", "web_api_server.py")
    server = subprocess.Popen([sys.executable, tool, "--setup", setup, "--ledger", os.path.join(work, "ledger.log"),
                               "--log", os.path.join(work, "posts.log")], stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline()
    if not first.startswith("PORT "):
        server.kill()
        raise SystemExit("FAILED: the web-API server printed %r" % first)
    return server, int(first.split()[1])


def start_game_server(work, name):
    scenario = os.path.join(work, name + "-game.json")
    with open(scenario, "w") as out:
        json.dump({"accounts": {LOGIN: {"userId": 78}}, "replies": {"3018": [[4030, [True, 0]]]}}, out)
    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "GameServer", "game_server.py")
    server = subprocess.Popen([sys.executable, tool, "--game", scenario, "--calls-log", os.path.join(work, name + "-calls.log")],
                              stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline()
    if not first.startswith("PORT "):
        server.kill()
        raise SystemExit("FAILED: the game-server peer printed %r" % first)
    return server, int(first.split()[1])


def tap(frame, place):
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, place[0], place[1], frame + 1, place[0], place[1])


def run(player, data, work, name, touches):
    """One run with peers of its own; the log, the game server's calls and the web API's ledger."""
    game, game_port = start_game_server(work, name)
    api_work = os.path.join(work, name + "-api")
    os.makedirs(api_work)
    api, api_port = start_api(api_work)
    try:
        fixture = FIXTURE.format(login=LOGIN, port=game_port, open=OPEN_FRAME, close=CHIPS_FRAME - 10, chips=CHIPS_FRAME)
        log = run_level(player, data, work, name, fixture, touches, FRAMES, (WIDTH, HEIGHT),
                        files={"GameSetup.txt": SETUP + "webApiAddress = http://127.0.0.1:%d/\n" % api_port,
                               "ServiceSettings.txt": SERVICES.format(transaction=TRANSACTION)},
                        env={"XDG_CACHE_HOME": os.path.join(work, name + "-cache")})
    finally:
        for peer in (game, api):
            peer.kill()
            peer.wait()
    calls = [json.loads(line) for line in open(os.path.join(work, name + "-calls.log"))]
    ledger_path = os.path.join(api_work, "ledger.log")
    ledger = [json.loads(line) for line in open(ledger_path)] if os.path.exists(ledger_path) else []
    plugin_log = os.path.join(work, name, "plugin-calls.log")
    plugin_calls = open(plugin_log).read().splitlines() if os.path.exists(plugin_log) else []
    return log, calls, ledger, plugin_calls


def shown_changes(lines, kind, path):
    return [(int(m.group(1)), m.group(2)) for line in lines
            for m in [re.match(r"harness frame (\d+) %s %s (.*)$" % (kind, re.escape(path)), line)] if m]


def main():
    player, data = sys.argv[1:3]
    update = "--update-golden" in sys.argv[3:]
    work = tempfile.mkdtemp(prefix="korva-freechips-")
    try:
        first = harness_lines(run(player, data, work, "discover", None)[0])
        places = centres(first)
        needed = ["PanelFreeChips/Offers/SwitchRow/GiftButton", "PanelFreeChips/Offers/VideoRowA/VideoButtonA", "PanelFreeChips/Tab1Button",
                  "PanelPopupChipsNeeded/Single/BuyButton"]
        missing = [path for path in needed if path not in places]
        if missing:
            print("\n".join(first)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for %s" % missing)
        tab = places["PanelFreeChips/Tab1Button"]
        send = (tab[0] + SEND_FROM_TAB[0], tab[1] + SEND_FROM_TAB[1])
        shot = os.path.join(work, "free-chips-invite.png")
        script = (tap(GIFT_FRAME, places["PanelFreeChips/Offers/SwitchRow/GiftButton"]) +
                  tap(VIDEO_FRAME, places["PanelFreeChips/Offers/VideoRowA/VideoButtonA"]) +
                  tap(TAB_FRAME, tab) + "%d screenshot %s\n" % (SHOT_FRAME, shot) + tap(SEND_FRAME, send) +
                  tap(BUY_FRAME, places["PanelPopupChipsNeeded/Single/BuyButton"]))
        log, calls, ledger, plugin_calls = run(player, data, work, "touch", script)
        lines = harness_lines(log)

        requests = [c for c in calls if "rmi" in c]
        gifts = [c["args"] for c in requests if c["rmi"] == 3018]
        check(gifts == [[0]], "one gift claim 3018 with 0: %s" % gifts)
        effect = shown_changes(lines, "label", "PanelFreeChips/RewardEffect/RewardAmountLabel")
        check(any(text == "+50 chips" for _, text in effect), "4030 showed the gift's amount: %s" % effect)
        videos = [c["rmi"] for c in requests if c["rmi"] in (3039, 3052)]
        check(videos == [3039], "video A watched once: %s" % videos)

        app_requests = [line for line in plugin_calls if line.startswith("iosAppRequest(")]
        check(len(app_requests) == 1, "one app request: %s" % app_requests)
        if app_requests:
            check('["f0","f1"], 2,' in app_requests[0], "the request names both friends: %s" % app_requests[0])
        told = [c["args"] for c in requests if c["rmi"] == 3019]
        check(told == [[["f0", "f1"]]], "both new invitations told to the server (3019): %s" % told)
        rows = [(int(m.group(1)), m.group(2), m.group(3)) for line in lines
                for m in [re.match(r"harness frame (\d+) button PanelFreeChips/Tab1Root/InviteGrid/(f\d)/Row (.*)$", line)] if m]
        listed = sorted(set(name for frame, name, state in rows if frame < SEND_FRAME and state != "hidden"))
        check(listed == ["f0", "f1"], "tab 1 listed both friends: %s" % listed)
        labels = dict((path, texts[-1][1]) for path in ["PanelFreeChips/Tab1Root/InviteGrid/f0/NameLabel"]
                      for texts in [label_texts(lines, path)] if texts)
        check(labels.get("PanelFreeChips/Tab1Root/InviteGrid/f0/NameLabel") == "Friend 0", "the first friend's name: %s" % labels)

        credits = [entry for entry in ledger]
        check(len(credits) == 1, "the offer credited once: %s" % credits)
        balances = [line.split(" balances ")[1] for line in lines if " balances " in line]
        check(balances[-1:] == ["0 1300"], "300 chips and the 1000 package: %s" % balances[-3:])
        popup = shown_changes(lines, "panel", "PanelPopupChipsNeeded")
        check(popup[-1:] and popup[-1][1] == "hidden" and popup[-1][0] > BUY_FRAME, "the purchase closed the popup: %s" % popup)
        offered = sorted(set(path for path in centres(lines) if path.startswith("PanelPopupChipsNeeded/")))
        check(offered == ["PanelPopupChipsNeeded/Single/BuyButton"], "short by 700: the 1000 package alone: %s" % offered)
        difference = golden.compare(shot, GOLDEN, update=update)
        check(difference is None, "the invitation tab: %s" % difference)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("free chips: gift, video, invitation, chips-needed purchase and the golden image as expected")


if __name__ == "__main__":
    main()
