#!/usr/bin/env python3
"""Runs the player headless on the screens test level with the ball shop's page open over a
fixture of five ball offers, against tools/WebApiServer, and checks: the slots' prices (the early
500 below the unlock level, 9,999,999 in the short label, 10,000,000 in the long one), the
owned-only offer listed only for the owned ball, which shows the equip button, the roulette offer
without a price; a tap on the early-buy button posts web-API request 5 (product, early flag) as
the server's log shows, the reply's balances become the player's and the slot turns to equip; and
a screenshot of the page before the purchase matches the golden image within a tolerance; the
frame's close button then closes the shop, which reports the changed sections (request 3016 with 1, 0).
Button places come from a first run without touches.

Usage: check_ball_shop.py <player> <data folder> [--update-golden]"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import harness_lines, centres, label_texts, run_level  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 400
SHOT_FRAME = 40
BUY_FRAME = 60
# Well after the purchase's reply has closed the waiting panel (the web-API peer answers within a
# few frames; the margin is for a loaded machine).
CLOSE_FRAME = 320
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Golden", "ball-shop.png")
# Per channel, and the share of pixels allowed beyond it (font edges may differ by a shade).
TOLERANCE = 24
MAX_OFF_SHARE = 0.005

# The web API's vocabulary and keys, as the game's setup names them.
SETUP = """stringCryptoKey = Test key A 16 ch
stringCryptoEncryptIV = 000102030405060708090A0B0C0D0E0F
stringCryptoDecryptIV = 000102030405060708090A0B0C0D0E0F
versionCheckKey = Other key B 16ch
versionCheckEncryptIV = F0E1D2C3B4A5968778695A4B3C2D1E0F
versionCheckDecryptIV = F0E1D2C3B4A5968778695A4B3C2D1E0F
cipherTextReplace = 0020 002B
webApiPaths = api/version, api/notice, api/info, api/join, api/login, api/ball_buy, api/ball_equip, api/pin_buy, api/pin_equip, api/social_login, api/social_register, api/social_friends, api/profile, iap/purchase_start, iap/purchase_grant
webApiKeys = uid, build, clientversion, tableversionnum, loginflag, sid, mail, nam, pwd, cli, productid, ear, iid, socialuids, querykind, value, result, err, baseurl, tablever, update, tables
webApiFormField = dat
webApiQuery = ?reqnumber=
webApiClientCode = LX
"""
SCENARIO = {"5": [{"reply": {"currency0": 40, "money": 123456}}]}

FIXTURE = """# The ball shop's page over five offers; the player is at level 3 and owns ball 15.
player.loginId = K000007
player.level = 3
player.currency0 = 1000
player.money = 20000000
at 2 ball 11 Red
at 2 ball 12 Blue
at 2 ball 13 Gold
at 2 ball 14 Star
at 2 ball 15 Jade
at 3 offer ball.red 1 11 5 0 500 1 9999999 1 1 0
at 3 offer ball.blue 2 12 1 1 10 1 10000000 2 1 20
at 3 offer ball.gold 3 13 1 1 10 1 10 3 0 0
at 3 offer ball.star 4 14 1 1 10 1 10 4 2 0
at 3 offer ball.jade 5 15 1 1 10 1 10 5 0 0
at 4 own 15
at 10 shop 1
"""
SLOT = "PanelShopBall/BallList/Grid/ball-%06d/"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def start_api(work):
    setup = os.path.join(work, "api-setup.txt")
    with open(setup, "w") as out:
        out.write(SETUP)
    scenario = os.path.join(work, "scenario.json")
    with open(scenario, "w") as out:
        json.dump(SCENARIO, out)
    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "WebApiServer", "web_api_server.py")
    server = subprocess.Popen([sys.executable, tool, "--setup", setup, "--scenario", scenario,
                               "--log", os.path.join(work, "posts.log")], stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline()
    if not first.startswith("PORT "):
        server.kill()
        raise SystemExit("FAILED: the web-API server printed %r" % first)
    return server, int(first.split()[1])


def run(player, data, work, name, port, touches):
    return run_level(player, data, work, name, FIXTURE, touches, FRAMES, (WIDTH, HEIGHT),
                     files={"GameSetup.txt": SETUP + "webApiAddress = http://127.0.0.1:%d/\n" % port},
                     env={"XDG_CACHE_HOME": os.path.join(work, name + "-cache")})


def last_text(lines, path, before=None):
    texts = [t for f, t in label_texts(lines, path) if before is None or f < before]
    return texts[-1] if texts else None


def compare_golden(shot, update):
    image = Image.open(shot).convert("RGB")
    if update or not os.path.exists(GOLDEN):
        image.save(GOLDEN)
        check(update, "no golden image at %s: written from this run, check it by eye" % GOLDEN)
        return
    golden = Image.open(GOLDEN).convert("RGB")
    check(golden.size == image.size, "the screenshot is %s, the golden image %s" % (image.size, golden.size))
    if golden.size != image.size:
        return
    difference = ImageChops.difference(image, golden)
    off = sum(1 for p in difference.getdata() if max(p) > TOLERANCE)
    share = off / float(WIDTH * HEIGHT)
    check(share <= MAX_OFF_SHARE, "%d pixels (%.2f%%) differ from the golden image by more than %d" % (off, 100 * share, TOLERANCE))


def main():
    player, data = sys.argv[1:3]
    update = "--update-golden" in sys.argv[3:]
    work = tempfile.mkdtemp(prefix="korva-ballshop-")
    server, port = start_api(work)
    try:
        first = harness_lines(run(player, data, work, "discover", port, None))
        places = centres(first)
        early = SLOT % 1 + "EarlyBuyButton"
        if early not in places:
            print("\n".join(first)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for %s" % early)
        close = places.get("PanelShopNoticePopup/CloseButton")
        if close is None:
            raise SystemExit("FAILED: the harness logged no place for the shop frame's close button")
        shot = os.path.join(work, "ball-shop.png")
        x, y = places[early]
        script = "%d screenshot %s\n%d 0 began %d %d\n%d 0 ended %d %d\n%d 0 began %d %d\n%d 0 ended %d %d\n" % (
            SHOT_FRAME, shot, BUY_FRAME, x, y, BUY_FRAME + 1, x, y, CLOSE_FRAME, close[0], close[1], CLOSE_FRAME + 1, close[0], close[1])
        log = run(player, data, work, "touch", port, script)
        lines = harness_lines(log)

        slots = sorted(set(m.group(1) for line in lines
                           for m in [re.match(r"harness frame \d+ \S+ PanelShopBall/BallList/Grid/(ball-\d+)/", line)] if m))
        check(slots == ["ball-000001", "ball-000002", "ball-000004", "ball-000005"],
              "the listed slots %s: the owned-only gold ball (not owned) is left out, the owned jade listed" % slots)
        prices = [(last_text(lines, SLOT % n + "PriceBox/ShortPriceLabel", BUY_FRAME),
                   last_text(lines, SLOT % n + "PriceBox/LongPriceLabel", BUY_FRAME))
                  for n in (1, 2)]
        check(prices[0] == ("500", ""), "below the unlock level the early 500, short: %s" % (prices[0],))
        check(prices[1] == ("", "10000000"), "10,000,000 takes the long label: %s" % (prices[1],))
        shown = set(path for path in places)
        check(SLOT % 2 + "BuyButton" in shown and SLOT % 2 + "EarlyBuyButton" not in shown, "the blue ball is bought at its price")
        check(SLOT % 4 + "RouletteButton" in shown and SLOT % 4 + "BuyButton" not in shown, "the star ball is won in the roulette")
        check(SLOT % 5 + "EquipButton" in shown and SLOT % 5 + "BuyButton" not in shown, "the owned jade ball is equipped, not bought")

        posts = [json.loads(line) for line in open(os.path.join(work, "posts.log"))]
        buys = [p for p in posts if p.get("type") == 5]
        check(len(buys) == 1, "one request 5 after the tap: %s" % [p.get("type") for p in posts])
        if buys:
            body = json.loads(buys[0]["json"])
            check(body == {"uid": "K000007", "productid": "ball.red", "ear": 1}, "request 5 reads %s" % body)
        after = [line for line in lines if re.match(r"harness frame (\d+) button %sEquipButton \d+ \d+$" % re.escape(SLOT % 1), line)]
        check(after, "the bought red ball offers its equip button")
        balances = [line.split(" balances ")[1] for line in lines if " balances " in line]
        check(balances[-1:] == ["40 123456"], "the reply's balances became the player's: %s" % balances[-2:])
        # Back from the only state closes the shop and reports the sections the purchase changed
        # (balls, then general) with request 3016; there is no game server, so it says it was not sent.
        waiting = [(int(m.group(1)), m.group(2)) for line in lines
                   for m in [re.match(r"harness frame (\d+) panel PanelShopWaiting (shown|hidden)$", line)] if m]
        check(waiting and waiting[-1][1] == "hidden" and waiting[-1][0] < CLOSE_FRAME,
              "the purchase's waiting panel closed before the close tap: %s" % waiting)
        reports = re.findall(r"Game-server request 3016 \(([^)]*)\)", log)
        check(reports == ["1,0"], "closing the shop reports notices 1, 0 once: %s" % reports)
        states = [(int(m.group(1)), m.group(2)) for line in lines
                  for m in [re.match(r"harness frame (\d+) panel PanelShopBall (shown|hidden)$", line)] if m]
        check(states[-1:] and states[-1][1] == "hidden" and states[-1][0] > CLOSE_FRAME, "the frame's close closes the page: %s" % states)
        compare_golden(shot, update)
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("ball shop: prices, listing, request 5 and the golden image as expected")


if __name__ == "__main__":
    main()
