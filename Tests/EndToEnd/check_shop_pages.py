#!/usr/bin/env python3
"""Runs the player headless on the screens test level with the shop open on its chips page (state
4) over a fixture of products, pin-set offers and a timed package, against tools/WebApiServer, and
checks by touch: the chips page lists its two products (the plain and the struck-through amount
layouts, the store's fallback prices) and its screenshot matches Golden/shop-chips.png; the tab bar's
pin-set tab opens state 2, where the buy button of the set priced at the player's whole balance
posts web-API request 7 (the server's log) and the reply's chips (100 to 250) count up in the
header over about 1.616 s under the gain clip, after which the slot offers its equip button; the
deals tab (state 7) shows the package's time left (1 day 1 hour: the day format); the frame's close,
Back, returns through the pin-set and chips pages and then closes the shop, which reports the pin-set
and general sections (3016 with 3, 0).
Button places come from a first run without touches that opens the same states by fixture steps.

Usage: check_shop_pages.py <player> <data folder> [--update-golden]"""
import json
import os
import re
import shutil
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import harness_lines, centres, label_texts, run_level  # noqa: E402
import check_ball_shop as ball  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 600
SHOT_FRAME = 40
PIN_TAB_FRAME = 60
BUY_FRAME = 90
DEALS_FRAME = 330
CLOSE_FRAME = 380
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Golden", "shop-chips.png")
SCENARIO = {"7": [{"reply": {"currency0": 0, "money": 250}}]}
HEADER = "PanelShopResult/Currency1Button/SecondBalance/SecondBalanceLabel"
PIN = "PanelShopBall/PinList/Grid/pin-000001/"
CHIPS = "PanelShopChips/Table/"

FIXTURE = """# The shop's chips page over two products; pin sets 21 (300 of currency 0, the whole balance) and
# 23 (10,000,000 chips); a package whose sale ends in a day and an hour.
player.loginId = K000007
player.level = 3
player.currency0 = 300
player.money = 100
clip = PanelShopResult/Currency1Button/SecondBalance
at 2 pinset 21 Classic
at 2 pinset 23 Gilded
at 3 pinoffer pin.classic 31 21 0 300 1 1 15
at 3 pinoffer pin.gilded 33 23 1 10000000 1 2 0
at 3 product 1 1 chips.small 199 1 0 0 500 0 Chip stack
at 3 product 2 1 chips.big 999 2 20 0 123456789 1000 Chip tower
at 3 product 4 4 pack.weekend 999 1 30 1 10 0 Weekend
at 3 saleend 4 90030
at 10 shop 4
"""
# The discovery run also shows the pin-set and deals pages, for their buttons' places.
DISCOVER = FIXTURE + "at 60 shop 2\n"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, port, fixture, touches):
    return run_level(player, data, work, name, fixture, touches, FRAMES, (WIDTH, HEIGHT),
                     files={"GameSetup.txt": ball.SETUP + "webApiAddress = http://127.0.0.1:%d/\n" % port},
                     env={"XDG_CACHE_HOME": os.path.join(work, name + "-cache")})


def tap(frame, place):
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, place[0], place[1], frame + 1, place[0], place[1])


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
    off = sum(1 for p in ImageChops.difference(image, golden).getdata() if max(p) > ball.TOLERANCE)
    share = off / float(WIDTH * HEIGHT)
    check(share <= ball.MAX_OFF_SHARE, "%d pixels (%.2f%%) differ from the golden image by more than %d" %
          (off, 100 * share, ball.TOLERANCE))


def main():
    player, data = sys.argv[1:3]
    update = "--update-golden" in sys.argv[3:]
    work = tempfile.mkdtemp(prefix="korva-shoppages-")
    ball.SCENARIO = SCENARIO
    server, port = ball.start_api(work)
    try:
        places = centres(harness_lines(run(player, data, work, "discover", port, DISCOVER, None)))
        needed = ["PanelShopTabs/Tab2", "PanelShopTabs/Tab7", PIN + "BuyButton", "PanelShopNoticePopup/CloseButton"]
        missing = [path for path in needed if path not in places]
        if missing:
            raise SystemExit("FAILED: the harness logged no place for %s" % missing)
        shot = os.path.join(work, "shop-chips.png")
        script = ("%d screenshot %s\n" % (SHOT_FRAME, shot) + tap(PIN_TAB_FRAME, places["PanelShopTabs/Tab2"]) +
                  tap(BUY_FRAME, places[PIN + "BuyButton"]) + tap(DEALS_FRAME, places["PanelShopTabs/Tab7"]) +
                  # The frame's close is Back: from the deals page to the pin sets, the chips, closed.
                  tap(CLOSE_FRAME, places["PanelShopNoticePopup/CloseButton"]) +
                  tap(CLOSE_FRAME + 20, places["PanelShopNoticePopup/CloseButton"]) +
                  tap(CLOSE_FRAME + 40, places["PanelShopNoticePopup/CloseButton"]))
        log = run(player, data, work, "touch", port, FIXTURE, script)
        if os.environ.get("KORVA_DUMP_LOG"):
            with open(os.environ["KORVA_DUMP_LOG"], "w") as out:
                out.write(log)
        lines = harness_lines(log)

        def last(path, before=None):
            texts = [t for f, t in label_texts(lines, path) if before is None or f < before]
            return texts[-1] if texts else None

        # The chips page: the small product's plain amount, the big one's amount over its normal one.
        check(last(CHIPS + "product-000001/Layout4/First/AmountLabel", PIN_TAB_FRAME) == "500",
              "the small product shows 500 in the short plain layout")
        check(last(CHIPS + "product-000002/Layout7/Second/AmountLabel", PIN_TAB_FRAME) == "123.46M" and
              last(CHIPS + "product-000002/Layout7/Second/NormalLabel", PIN_TAB_FRAME) == "1000",
              "the big product shows 123.46M over its normal 1000 in the last layout")
        check(last(CHIPS + "product-000001/BuyButton/PriceLabel", PIN_TAB_FRAME) == "$1.99", "the fallback price $1.99")
        check(last(CHIPS + "product-000002/DiscountBadge/DiscountLabel", PIN_TAB_FRAME) == "-20%", "the discount badge")

        posts = [json.loads(line) for line in open(os.path.join(work, "posts.log"))]
        buys = [p for p in posts if p.get("type") == 7]
        check(len(buys) == 1, "one request 7 after the tap: %s" % [p.get("type") for p in posts])
        if buys:
            body = json.loads(buys[0]["json"])
            check(body == {"uid": "K000007", "productid": "31"}, "request 7 reads %s" % body)
        after = [line for line in lines if re.match(r"harness frame \d+ button %sEquipButton -?\d+ -?\d+$" % re.escape(PIN), line)]
        check(after, "the bought pin set offers its equip button")

        counted = [(f, int(t)) for f, t in label_texts(lines, HEADER) if f > BUY_FRAME and t.isdigit()]
        values = [v for _, v in counted]
        check(values and values[-1] == 250 and values == sorted(values) and len(set(values)) > 10,
              "the header counts the chips up to 250: %s" % values)
        if len(counted) > 1:
            first_up = next((f for f, v in counted if v > 100), None)
            end = next(f for f, v in counted if v == 250)
            # 1.616 s at the player's 60 frames per second: about 97 frames.
            check(first_up is not None and 85 <= end - first_up + 1 <= 105,
                  "the count-up takes about 1.616 s: frames %s to %s" % (first_up, end))
        clips = re.findall(r"harness frame (\d+) clip %s (\S+)" % re.escape("PanelShopResult/Currency1Button/SecondBalance"), log)
        check(any(int(f) > BUY_FRAME and c == "BalanceIncrease" for f, c in clips), "the gain clip plays: %s" % clips)

        countdown = last("PanelShopPackageList/Grid/package-000001/LimitedBadge/CountdownLabel")
        check(countdown == "1d 1h left", "a day and an hour left: the day format: %s" % countdown)
        reports = re.findall(r"Game-server request 3016 \(([^)]*)\)", log)
        check(reports == ["3,0"], "closing the shop reports notices 3, 0 once: %s" % reports)
        compare_golden(shot, update)
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("shop pages: the chips page, a pin set bought with request 7, the header's count-up, the deals page")


if __name__ == "__main__":
    main()
