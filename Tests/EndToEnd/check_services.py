#!/usr/bin/env python3
"""check_services.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

The start scene's service objects in the real player against the local peers of tools/GameRun
(the game's table set TABLE_SET) and the plugins' stand-ins, whose call log (pluginCallLog)
records each entry point with its arguments:

  run 1 (a new player): the boot initialises the micro-blogging client with the setup's consumer
        key (the secret masked) and the rewarded-video client with the setup's game id, the
        attribution stand-in receives the new account's registration and its client id.
  The stand-ins answer the micro-blogging client's initialisation with a login and the
  interstitial's showing with its shown message: the scene's event loggers log both.
  run 2 (the account at level 5): the lobby shows the second network's interstitial; the lobby's entry offers the
        table's lobby hot deal (product 4) in its popup (its title drawn), whose buy button buys
        it through the store stand-in: the web API's ledger credits it once and the attribution
        stand-in receives the purchase event; the player goes to the background, where the push manager schedules its
        reminders with the notification stand-in (one a day, three days ... on), and on its return
        they are all cancelled.
  run 3 (the same account): the hot deal closed by the back key, the lobby's stage button opens the stage-select
        screen, whose centred slot offers its video (the stand-in has campaigns); its video
        button shows the stand-in's video, and once it reports the video watched the stage is
        entered at once, without the entry popup's fee: the stage request (3003) carries the free
        entry. The stage is bowled to its result, after which the table's result hot deal
        (product 3) is offered.
  run 4 (the same account): the hot deal bought again, the grant's reply held back by the web API
        while the player is killed; the server credits the order meanwhile. The next start's
        title finds the kept purchase, the server answers it credited, and the deal is granted
        into the player's record once; a third start has nothing to complete, and the ledger
        holds the one credit."""
import json
import os
import re
import sys
import tempfile
import time

from PIL import Image

PLAYER, DATA, SETUP, TOOLS, TABLE_SET = sys.argv[1:6]
sys.path.insert(0, os.path.join(TOOLS, "GameRun"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402
import stage_game  # noqa: E402
from service_runs import ServiceRuns, calls, play, tap  # noqa: E402

# The rewarded-video stand-in has campaigns once started, shows a video and reports it watched.
VIDEO_SERVICES = """pluginCallLog = plugin-calls.log
reelImpactPlugin = answer init 1 onCampaignsAvailable
reelImpactPlugin = result canShowImpact yes
reelImpactPlugin = result canShowCampaigns yes
reelImpactPlugin = result showImpact yes
reelImpactPlugin = answer showImpact 2 onVideoCompleted stage;false
reelImpactPlugin = answer showImpact 1 onImpactClose
"""
# The centred stage slot's video button, shown while a video can be shown (make_stage_select.py:
# a layout place around the screen's centre).
VIDEO = (45, -121)
TRANSACTION = '{"productIdentifier":"com.korva.weekend","transactionIdentifier":"T-110","base64EncodedReceipt":"UkVDRUlQVC0xMTA="}'
SERVICES = """pluginCallLog = plugin-calls.log
promoBoardPlugin = answer _promoBoardShowInterstitial 2 didShowInterstitial
murmurPlugin = answer _murmurInit 2 loginSucceeded korva_bowler
storeKitPlugin = answer _storeKitPurchaseProduct 2 productPurchaseAwaitingConfirmation %s
""" % TRANSACTION
BUY_DEAL = (0, -80)
SLOW_GRANT = 4
DAY = 86400

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def setup_value(name):
    return stage_game.setup_value(SETUP, name)


def ledger_of(run):
    if not os.path.exists(run.ledger):
        return []
    with open(run.ledger, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def main():
    with tempfile.TemporaryDirectory() as work:
        runs = ServiceRuns(TOOLS, PLAYER, DATA, SETUP, TABLE_SET, work)
        output, first, accounts = runs.sign_up(SERVICES)
        login = list(accounts)[0]
        key = setup_value("microBloggingConsumerKey")
        check('_murmurInit("%s", "***")' % key in first, "the boot initialises the micro-blogging client: %s" % first)
        inits = [c for c in first if c.startswith("init(")]
        check(len(inits) == 1 and inits[0].startswith('init("%s", ' % setup_value("rewardedVideoGameId")),
              "the rewarded-video client starts once with the setup's game id: %s" % inits)
        check('UploadRegistrationEvent_("%s")' % login in first, "the new account's registration: %s" % first)
        check('SetTrackletClientID_("%s")' % login in first, "the attribution's client id: %s" % first)
        check(not [c for c in first if c.startswith("UploadCustomEvent_")], "no custom event below level 5: %s" % first)
        # The micro-blogging plugin's answer reaches its receiver, which the scene's logger hears.
        check("micro-blogging: login succeeded: korva_bowler" in output.splitlines(), "the micro-blogging receiver's event")

        accounts[login]["level"] = 5
        shot = os.path.join(work, "deal.png")
        with runs.device("r2", accounts=accounts, services=SERVICES) as run:
            output = play(run, "1 wait hot deals: deal 1 offers product 4 (location 0)\n30 screenshot %s\n" % shot + tap(40, BUY_DEAL) +
                          "42 wait store: awaiting confirmation\n250 background 30\n290 quit\n")
            second = calls(run)
            ledger = ledger_of(run)
            purchase_posts = [(p["type"], p.get("json")) for p in run.web_posts() if p["type"] in (100, 101)]
        lines = output.splitlines()
        check('_promoBoardShowInterstitial(null)' in second and any(line.rstrip() == "interstitial: shown at" for line in lines),
              "the lobby shows an interstitial at the default location and the plugin's answer reaches its receiver: %s" % second)
        # The deal bought through the store stand-in: credited once, reported to the attribution.
        check([entry.get("product") for entry in ledger] == ["com.korva.weekend"],
              "the deal's purchase credited once: %s (purchase posts %s)" % (ledger, purchase_posts))
        check([c for c in second if c.startswith("UploadPurchaseEvent_(")] == ['UploadPurchaseEvent_("%s", 2.99, "USD")' % login],
              "the attribution's purchase event: %s" % second)
        deals = [line for line in lines if line.startswith("hot deals: deal")]
        check(deals == ["hot deals: deal 1 offers product 4 (location 0)"], "the lobby's one hot deal: %s" % deals)
        image = Image.open(shot).convert("RGB")
        # The popup's frame (260 x 230 around the centre) over the lobby: its title's white text.
        white = sum(1 for x in range(100, 220) for y in range(135, 155) if min(image.getpixel(golden.screen_point(image, x - 160, 240 - y))) > 200)
        check(white > 20, "the hot-deal popup is drawn: %d white pixels at its title" % white)

        scheduled = [i for i, line in enumerate(lines) if line.startswith("Local notification: scheduled")]
        cancelled = [(i, line) for i, line in enumerate(lines) if line.startswith("Local notification: cancelled all")]
        check(len(scheduled) >= 5, "the pause schedules the reminders: %s" % [lines[i] for i in scheduled])
        check(len(cancelled) == 1 and scheduled and cancelled[0][0] > scheduled[-1] and
              cancelled[0][1] == "Local notification: cancelled all (%d scheduled)" % len(scheduled),
              "the return cancels them all: %s" % cancelled)
        # Fire dates (seconds since 2001) of the reminders after one, three, seven, fourteen and
        # twenty-eight days: each of those gaps to the first lies between two of them.
        dates = [float(re.match(r"Local notification: scheduled at (\d+)", lines[i]).group(1)) for i in scheduled]
        gaps = {round(b - a) for a in dates for b in dates}
        for days in (2, 6, 13, 27):
            check(any(abs(gap - days * DAY) <= 2 for gap in gaps), "reminders %d days apart: %s" % (days, sorted(dates)))

        # ---- a stage entered by a rewarded video ----
        with runs.device("r3", accounts=accounts, services=VIDEO_SERVICES,
                         game_scenario={"accounts": {login: {"userId": stage_game.USER, "name": login}}}) as run:
            # The hot deal's popup closed, then "Stage", the centred slot's video; the stage played
            # through (the stage runs' plan) to its result, after which the result's hot deal shows.
            # The deal closed by the back key (its close button's tap is the result screens run's).
            script = ("1 wait hot deals: deal 1 offers\n20 key Escape\n20 wait popups: PanelHotDealPopup closes on the back key\n" +
                      tap(50, (0, 30)) +
                      "52 wait stage select: open\n" + tap(80, VIDEO) +
                      "82 wait stage select: the video of stage 3 was watched, free entry\n")
            played = stage_game.stage_script(stage_game.PLAN).splitlines()
            played = played[len(stage_game.lobby_taps()):]
            result = next(i for i, line in enumerate(played) if line.endswith("wait stage result: total"))
            frame = int(played[result].split()[0])
            script += "\n".join(played[:result + 1]) + "\n%d wait hot deals: deal 2 offers product 3 (location 1)\n%d quit\n" % (
                frame + 1, frame + 30)
            output = play(run, script, frames=200000)
            third = calls(run)
            game_calls = [call for call in run.game_calls() if call.get("rmi") == 3003]
        lines = output.splitlines()
        check([c for c in third if c.startswith("showImpact(")] == ['showImpact("rewardedVideoZone", "", "")'],
              "one video shown in the game's zone: %s" % third)
        check([line for line in lines if line.startswith("hot deals: deal")] ==
              ["hot deals: deal 1 offers product 4 (location 0)", "hot deals: deal 2 offers product 3 (location 1)"],
              "the lobby's hot deal, then the result's: %s" % [line for line in lines if line.startswith("hot deals:")])
        check("stage select: stage 3, mode 2, to phase 7" in lines and "stage ready: stage 3 asked for" in lines and "stage entry: the fee is paid, to phase 7" not in lines,
              "the watched video enters the stage at once, no fee paid: %s" % [l for l in lines if l.startswith("stage")])
        check(len(game_calls) == 1 and game_calls[0].get("args", [None])[-1] is True,
              "the stage request (3003) carries the video's free entry: %s" % game_calls)

        # ---- a purchase interrupted by a kill after the store charged it ----
        # The grant is answered late: the player is killed while it waits, the server credits it.
        with runs.device("r4", accounts=accounts, services=SERVICES,
                         web_scenario={"101": [{"fail": "slow", "seconds": SLOW_GRANT}, {}]}) as run:
            launched = run.launch("1 wait hot deals: deal 1 offers product 4 (location 0)\n" + tap(30, BUY_DEAL) +
                                  "32 wait store: awaiting confirmation\n100000 quit\n", frames=200000)
            # The kill waits for the web API's log of the grant request (101): the player's line
            # that the store charged comes before the request is sent, and under load well before
            # it arrives.
            deadline = time.monotonic() + 120
            while (not any(p["type"] == 101 for p in run.web_posts()) and time.monotonic() < deadline and
                   launched.process.poll() is None):
                time.sleep(0.2)
            launched.kill()
            killed = launched.output()
            # The server credits the order once its held-back reply is due.
            deadline = time.monotonic() + SLOW_GRANT + 60
            while not ledger_of(run) and time.monotonic() < deadline:
                time.sleep(0.2)
            credited_while_dead = ledger_of(run)
            resumed = play(run, "1 wait phase LobbyPhase entered\n10 quit\n")
            again = play(run, "1 wait phase LobbyPhase entered\n10 quit\n")
            credits = ledger_of(run)
        check("store: awaiting confirmation" in killed, "the store charged the deal before the kill")
        check([entry.get("product") for entry in credited_while_dead] == ["com.korva.weekend"],
              "the server credited the order the killed run waited for: %s" % credited_while_dead)
        resumed_lines = resumed.splitlines()
        check("title: the pending purchase (product 4) is credited" in resumed_lines and
              resumed_lines.count("shop: product 4 granted") == 1,
              "the next start confirms the kept purchase and grants it once: %s" %
              [l for l in resumed_lines if l.startswith(("title: ", "shop: "))])
        check(not [l for l in again.splitlines() if l.startswith(("title: completing", "shop: product"))],
              "a third start has nothing left to complete")
        check([entry.get("product") for entry in credits] == ["com.korva.weekend"], "one credit in the ledger: %s" % credits)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("services: boot initialisation, attribution, plugin answers, hot deals in the lobby and after a result, reminders, "
          "a video stage entry and an interrupted purchase as expected")


if __name__ == "__main__":
    main()
