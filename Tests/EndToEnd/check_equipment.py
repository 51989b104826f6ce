#!/usr/bin/env python3
"""check_equipment.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update-golden]

The balls and pin sets in the real player on the built start scene, against the local peers of
tools/GameRun serving the game's table set (TABLE_SET, build/GameTables/<version>) and the data folder's
bundles (the bundle table's "ball" and "pinset", downloaded at the title).

A new player signs up; a second run (the account given 5000 chips) goes from the lobby's status
bar to the shop and its ball tab (held, the tab sinks by its press offset): a screenshot of the
page against Golden/equipment-balls.png, the turning models masked, each slot's icon the ball's
picture (its centre pixel as the bundle's PNG has it), each model drawn in its ball's colours
and turned between two shots. The Comet's buy button shows its pressed face while held, and the
Comet is bought (web-API request 5 for "Comet") and equipped (request 6 for ball 3), the Neon pin set
likewise on the pin tab (requests 7 and 8); the shop is closed and the ten-frame stage entered:
the session logs the Comet's model spawned on the local player's ball, a screenshot while the
camera follows the first ball down the lane shows it above the player panel in the Comet skin's
two colours (shaded, so matched by hue: each pixel a multiple of one of them), and one as the
ball reaches the deck shows the Neon's dark pins with their green stripes and none of the
classic set's white."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402

UPDATE = "--update-golden" in sys.argv
PLAYER, DATA, SETUP, TOOLS, TABLE_SET = [a for a in sys.argv[1:] if not a.startswith("--")][:5]
sys.path.insert(0, os.path.join(TOOLS, "GameRun"))
import stage_game  # noqa: E402

EQUIPMENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Start", "Equipment")
# The shop's panels are scaled by 0.75 from their 640-point layout (make_popups.py); layout places
# below are the start scene's, around the screen's centre, y up.
SCALE = 0.75
STATUS_SHOP = (-138, 196)
BALL_TAB_BUTTON = (-138 * SCALE, -298 * SCALE)
PIN_TAB = (75 * SCALE, 238 * SCALE)
CLOSE = (130 * SCALE, 300 * SCALE)
# The slots' grid starts at 168 with one slot each 100 points, in the offers' display order.
BALL_ROWS = {"ball_heavy": 0, "ball_comet": 1, "ball_marble": 2}
PIN_ROWS = {"pins_classic": 0, "pins_neon": 1}


def slot(row, x, y):
    return ((x) * SCALE, (168 - 100 * row + y) * SCALE)


def icon_place(row):
    return slot(row, -126, 14)


def model_place(row):
    return slot(row, 18, 14)


def button_place(row):
    return slot(row, 100, 10)


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def tap(frame, place):
    x, y = 160 + place[0], 240 - place[1]
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, x, y, frame + 1, x, y)


def hold(down, up, place):
    x, y = 160 + place[0], 240 - place[1]
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (down, x, y, up, x, y)


def top_edge(image, x, y):
    """The layout height of the first row of a button face's blue down the column x from the
    height y, or None."""
    column, row = golden.screen_point(image, x, y)
    scale = image.size[0] / 320.0
    for r in range(row, image.size[1]):
        p = image.getpixel((column, r))
        if p[2] > 150 and p[2] > p[0] + 80:
            return 240 - r / scale
    return None


def at(image, place):
    return image.getpixel(golden.screen_point(image, place[0], place[1]))


def near(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def icon_centre(name):
    from PIL import Image
    with Image.open(os.path.join(EQUIPMENT, "Balls" if name.startswith("ball") else "Pins", name + "_res.png")) as image:
        image = image.convert("RGBA")
        return image.getpixel((image.size[0] // 2, image.size[1] // 2))[:3]


def script(work):
    shots = {name: os.path.join(work, name + ".png") for name in ("balls", "balls-later", "pins", "tab-idle", "tab-held", "buy-held")}
    # The ball tab and the Comet's buy button are held a moment, and shot held.
    lines = "0 wait phase LobbyPhase entered (1)\n" + tap(20, STATUS_SHOP) + "50 screenshot %s\n" % shots["tab-idle"]
    lines += hold(60, 74, BALL_TAB_BUTTON) + "72 screenshot %s\n" % shots["tab-held"]
    lines += "120 screenshot %s\n140 screenshot %s\n" % (shots["balls"], shots["balls-later"])
    # Buy, then (the same place) equip the Comet.
    lines += hold(150, 164, button_place(BALL_ROWS["ball_comet"])) + "162 screenshot %s\n" % shots["buy-held"]
    lines += "164 wait shop: ball Comet bought\n"
    lines += tap(170, button_place(BALL_ROWS["ball_comet"])) + "172 wait shop: ball 3 equipped\n"
    lines += tap(190, PIN_TAB) + "230 screenshot %s\n" % shots["pins"]
    lines += tap(240, button_place(PIN_ROWS["pins_neon"])) + "242 wait shop: pin set 2 bought\n"
    lines += tap(260, button_place(PIN_ROWS["pins_neon"])) + "262 wait shop: pin set 2 equipped\n"
    lines += tap(280, CLOSE) + tap(300, CLOSE)
    # The stage as the stage runs enter it, then the first ball thrown and shot as it rolls.
    lines += tap(340, (0, 30)) + tap(370, (0, -121)) + tap(400, (0, -120))
    lines += stage_game.TAP.format(f=420, g=421)
    lines += "422 wait Game session: turn player %d frame 1 roll 1\n" % stage_game.USER
    frame = 452
    for offset, text in stage_game.STROKES["straight"]:
        lines += "%d %s\n" % (frame + offset, text)
    # The camera follows the ball to the deck, the ball above the player panel: 0.7 s after the
    # release it rolls mid-lane, 1.8 s after it the pins fill the view.
    frame += max(offset for offset, _ in stage_game.STROKES["straight"])
    shots["rolling"], shots["lane"] = os.path.join(work, "rolling.png"), os.path.join(work, "lane.png")
    lines += "%d screenshot %s\n" % (frame + 42, shots["rolling"])
    lines += "%d screenshot %s\n%d quit\n" % (frame + 110, shots["lane"], frame + 112)
    return lines, shots


def skin_colours(name):
    """The skin's base and pattern colours: the two its PNG holds most of."""
    from PIL import Image
    with Image.open(os.path.join(EQUIPMENT, "Balls", name + "_skin.png")) as skin:
        return [colour for _, colour in sorted(skin.convert("RGB").getcolors(), reverse=True)[:2]]


def shaded(pixel, colour):
    """The pixel is the colour lit more or less brightly: a multiple of it, within rounding."""
    scale = sum(p * c for p, c in zip(pixel, colour)) / float(sum(c * c for c in colour))
    off = sum((p - scale * c) ** 2 for p, c in zip(pixel, colour)) ** 0.5
    return 0.1 < scale < 1.3 and off <= 8 + 0.06 * sum(pixel)


def count(image, test, box):
    left, top, right, bottom = [int(v * image.size[0] / 320.0) for v in box]
    return sum(1 for y in range(top, bottom) for x in range(left, right) if test(image.getpixel((x, y))))


def main():
    import tempfile
    from PIL import Image
    with tempfile.TemporaryDirectory() as work:
        device = stage_game.sign_up(TOOLS, PLAYER, DATA, SETUP, TABLE_SET, os.path.join(work, "signup"))
        accounts = device[2]
        for account in accounts.values():
            account["balance1"] = 5000
        touches, shots = script(work)
        status, output, run = stage_game.play_stage(TOOLS, PLAYER, DATA, SETUP, TABLE_SET, os.path.join(work, "run"),
                                                   device, accounts, touches)
        if status != 0:
            print(output[-20000:])
            raise SystemExit("FAILED: the run ended with status %d" % status)
        import json
        posts = [(p["type"], json.loads(p["json"]) if p.get("json") else None) for p in run.web_posts() if p["type"] in (5, 6, 7, 8)]
        login = list(accounts)[0]
        check(posts == [(5, {"uid": login, "productid": "Comet", "ear": 0}), (6, {"uid": login, "iid": 3}),
                        (7, {"uid": login, "productid": "2"}), (8, {"uid": login, "iid": 2})],
              "requests 5, 6, 7 and 8 once each: %s" % posts)
        downloads = run.downloads()
        for bundle in ("Bundles/ball.korva3d", "Bundles/pinset.korva3d"):
            check(any(bundle in line for line in downloads), "the title downloads %s: %s" % (bundle, downloads))

        # Held, the ball tab sinks by its press offset (make_content.py's 4 points at the shop's
        # scale); the Comet's buy button shows its pressed face, the atlas's frame (a dark middle)
        # in the buttons' blue, where its idle face is the button image's white middle in that blue.
        idle, held = Image.open(shots["tab-idle"]).convert("RGB"), Image.open(shots["tab-held"]).convert("RGB")
        column = BALL_TAB_BUTTON[0] - 11
        before, after = top_edge(idle, column, -200), top_edge(held, column, -200)
        check(before is not None and after is not None and abs(before - after - 4 * SCALE) <= 1,
              "the ball tab held sinks by %.1f: its face's top at %s, then %s" % (4 * SCALE, before, after))
        buy = button_place(BALL_ROWS["ball_comet"])
        face = (buy[0] - 20, buy[1])
        balls, later = Image.open(shots["balls"]).convert("RGB"), Image.open(shots["balls-later"]).convert("RGB")
        pressed = Image.open(shots["buy-held"]).convert("RGB")
        for image, state, image_name in ((balls, "at rest", "button"), (pressed, "held", "frame")):
            wanted = golden.atlas_colour(image_name, golden.BUTTON_TINT)
            # (The stretched middle cell blends a little towards its rim.)
            check(golden.near(at(image, face), wanted, tolerance=24),
                  "the Comet's buy button %s shows the %s face %s: %s" % (state, image_name, wanted, at(image, face)))
        for name, row in BALL_ROWS.items():
            check(near(at(balls, icon_place(row)), icon_centre(name)),
                  "%s's icon: %s at %s, its picture %s" % (name, at(balls, icon_place(row)), icon_place(row), icon_centre(name)))
        # A model fills its holder's place in its skin's colours (unlit, as the skin's PNG has them)
        # and turns: the two shots differ there.
        for name, row in BALL_ROWS.items():
            x, y = model_place(row)
            box = (160 + x - 12, 240 - y - 12, 160 + x + 12, 240 - y + 12)
            crop = [int(v * balls.size[0] / 320.0) for v in box]
            check(balls.crop(crop).tobytes() != later.crop(crop).tobytes(), "%s's model turns between the shots" % name)
            with Image.open(os.path.join(EQUIPMENT, "Balls", name + "_skin.png")) as skin:
                colours = set(skin.convert("RGB").getdata())
            pixels = list(balls.crop(crop).getdata())
            coloured = sum(1 for p in pixels if any(near(p, c, 24) for c in colours))
            check(coloured > 0.8 * len(pixels), "%s's model in its skin's colours: %d of %d pixels" % (name, coloured, len(pixels)))
        masks = []
        for row in BALL_ROWS.values():
            x, y = model_place(row)
            masks.append((160 + x - 20, 240 - y - 20, 160 + x + 20, 240 - y + 20))
        difference = golden.compare(shots["balls"], "equipment-balls.png", update=UPDATE, masks=masks)
        check(difference is None, str(difference))
        pins = Image.open(shots["pins"]).convert("RGB")
        for name, row in PIN_ROWS.items():
            place = slot(row, -120, 10)
            check(near(at(pins, place), icon_centre(name)), "%s's icon: %s, its picture %s" % (name, at(pins, place), icon_centre(name)))

        lines = output.splitlines()
        check(any("Game session: player %d ball 3 model ball_comet" % stage_game.USER in line for line in lines),
              "the session rolls the Comet's model: %s" % [line for line in lines if "Game session: player" in line])
        # The ball rolls on the lane's centre line, half the screen down, above the player panel
        # (its top 0.625 down), about 45 pixels across on the 640 x 960 screen.
        rolling = Image.open(shots["rolling"]).convert("RGB")
        ball = (148, 228, 172, 252)
        for colour in skin_colours("ball_comet"):
            found = count(rolling, lambda p, c=colour: shaded(p, c), ball)
            check(found > 60, "the rolling ball shows the Comet skin's %s: %d pixels" % (colour, found))
        # The pins' dark bodies and green stripes; the classic set is white with red ones. The
        # lights leave a few white highlights on the dark heads; white bodies would be hundreds.
        lane = Image.open(shots["lane"]).convert("RGB")
        deck = (100, 200, 220, 240)
        green = count(lane, lambda p: p[1] > 100 and p[1] > p[0] + 40 and p[1] > p[2] + 20, deck)
        white = count(lane, lambda p: min(p) > 190 and max(p) - min(p) < 30, deck)
        check(green > 20 and white < 40, "the pins show the Neon's green stripes (%d pixels), none the classic white (%d)" % (green, white))
        if failures:
            for shot in shots.values():
                if os.path.exists(shot):
                    os.replace(shot, os.path.abspath("equipment-" + os.path.basename(shot)))
            with open(os.path.abspath("equipment-player.log"), "w", encoding="utf-8") as out:
                out.write(output)
            print("\n".join(line for line in lines if line.startswith(("shop:", "Game session:", "BallPicture", "Bundle", "lobby:"))))
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("equipment: icons, models, the Comet and the Neon bought, equipped and on the lane")


if __name__ == "__main__":
    main()
