#!/usr/bin/env python3
"""check_lobby_phase.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

The lobby in the real player on the built start scene, against the local peers of tools/GameRun
serving the game's table set (TABLE_SET, tools/TableBuilder's build/GameTables/<version>), driven by
touch scripts:

  run 1 (a new player): the title runs to its last step; the web API keeps the new account.
  run 2 (the same device, the account given 150 spin tickets, 12 gold and an hour's gift timer):
        the title leads to the lobby's home screen (status bar with the timer's countdown, top bar
        with its home button, play menu, shortcuts), saved as a screenshot; "Random match" opens the match screen (the top bar's back button
        showing), back goes home; "Random match" again, then the match screen's slot shortcut changes
        to phase 10 in mode 3, whose back button returns to the home screen; "Stage" opens the stage-select screen, whose centred slot's enter button selects stage 3
        and opens the stage entry popup, whose play button pays the fee and changes to phase 7, which asks the server for it. A second run from the lobby: the slot-machine shortcut changes to
        phase 10, where the big ticket option is tapped and the ten-spin button asks for 10 spins; the tickets pay for 3 at the big
        option's price of 50, so the game server sees request 3017 three times (it answers each
        with 4029) and the machine arms again; its paytable opens (the icon table's rows, their bands,
        icons and payouts inside its frame, over the reels) and the phone's back key closes
        it; its back button returns to the lobby's home screen; the roulette shortcut changes to
        phase 11, a spin (its button held, turned by its press angle) sends 3045, the server's 4058
        (a ball) lands, and the lobby's reply popup button goes back to the lobby.
  run 4 (the lobby's views): the home screen shows the next paying level's reward below the play
        menu and the rewards for linking and inviting beside its invitation button; "Random match"
        opens the match screen with its grade panel and the side menu's four buttons; the marker
        sits where Python puts the account's chips along the six grades' track of the game's
        grade table; the side menu's item button opens the item list with the table's item and
        its picture (served by the download store, its colour in its place), and once it is
        closed its shop button opens the shop.
  run 5: the match screen's grade panel's player button opens the player's own profile screen.
Touch places are the prefab's layout (Content/Game/Start/make_lobby.py) on the 320 x 480 touch
screen: x = 160 + layout x, y = 240 - layout y."""
import json
import math
import os
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402
from check_title import png  # noqa: E402

# The table's one item's picture, at the language files' address for its text key, and its colour.
BOOK_PICTURE, BOOK_COLOUR = "Items/Achievement_1.png", (255, 0, 255)
# The first row's picture in the item list (make_lobby.py: the grid at 100, the picture at -120).
BOOK_PICTURE_AT = (-120, 100)
# The slot machine's paytable button and a point of the paytable's frame rim (make_slot_machine.py);
# the roulette's single spin button, its centre, and two columns across its face.
PAYTABLE, PAYTABLE_RIM = (5, 150), (-138, 0)
# The paytable's rows: the table's origin (their top left), a row's band (width, height, the table's
# gap below each), its three icons' x, its payout label's x, and the bands' colours of the first
# template (the first two rows of kind 3) and the second.
PAYTABLE_ROWS, ROW_BAND, ROW_GAP, ROW_ICONS, ROW_PAYOUT = (-125, 150), (250, 34), 4, (-100, -66, -32), 70
FIRST_BAND, SECOND_BAND = (242, 204, 89), (204, 204, 217)
# The atlas's picture of icon ids 1 .. 6 (SlotMachineInfoManager), and of 0, which matches any.
ICON_SPRITES = ["slot_any", "slot_cherry", "slot_bell", "slot_bar", "slot_seven", "slot_pin", "slot_ball"]
SPIN, SPIN_CENTRE, SPIN_COLUMNS = (-75, -110), (-56, -112), (-86, -26)


# A paytable icon is 28 x 28 layout units, the size of its atlas picture.
ICON_SIZE, ICON_OFF = 28, 30


def paytable_rows(image):
    """The open paytable shows the slot machine's icon table, a row per icon row in table order,
    inside its frame and over the machine's reels: its band, its three icons in the atlas's
    colours and its payout (two-digit payouts drawn wider than one-digit ones)."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Tables",
                           "tables.json"), encoding="utf-8") as f:
        tables = json.load(f)["tables"]
    rows = tables["slot_icon_table.txt"]
    # The config table's unit of the payouts, 1 without one.
    unit = next((int(row["value"]) for row in tables["config_table.txt"] if row["key"] == "SlotBaseValue"), 1)
    at = lambda x, y: image.getpixel(golden.screen_point(image, x, y))
    left, top = PAYTABLE_ROWS
    width, height = ROW_BAND
    centre_x = left + width / 2
    payout_widths = {}
    highlighted = 0
    for i, row in enumerate(rows):
        y = top - height / 2 - (height + ROW_GAP) * i - ROW_GAP / 2
        first = row["ticket"] == 3 and highlighted < 2
        highlighted += first
        band = FIRST_BAND if first else SECOND_BAND
        # The band between its icons and its payout (across the reels' window) and near its right
        # end, and the frame beyond that end.
        for x in (centre_x, centre_x + 20, left + width - 20):
            if not golden.near(at(x, y), band):
                fail("paytable row %d (icon %d) shows its band %s at (%d, %d): %s" % (i, row["id"], band, x, y, at(x, y)))
        if golden.near(at(left + width + 8, y), band, tolerance=40):
            fail("paytable row %d's band runs past its frame: %s" % (i, at(left + width + 8, y)))
        for x, icon in zip(ROW_ICONS, (row["value1"], row["value2"], row["value3"])):
            shown, off = golden.nearest_icon(image, centre_x + x, y, ICON_SIZE, band, ICON_SPRITES)
            if shown != ICON_SPRITES[icon] or off > ICON_OFF:
                fail("paytable row %d (icon %d) shows %s (off by %.1f), not %s, at x %d" % (
                    i, row["id"], shown, off, ICON_SPRITES[icon], x))
        dark = [x for x in range(ROW_PAYOUT - 30, ROW_PAYOUT + 31)
                if min(max(at(centre_x + x, y + dy)) for dy in range(-6, 7)) < 90]
        if not dark:
            fail("paytable row %d (icon %d) shows no payout label" % (i, row["id"]))
        payout_widths.setdefault(len(str(row["payout"] * unit)), []).append(dark[-1] - dark[0])
    if min(payout_widths.get(2, [0])) <= 1.4 * max(payout_widths.get(1, [99])):
        fail("the paytable's two-digit payouts are drawn wider than its one-digit ones: %s" % payout_widths)


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-12000:] if output else ""))


def tap(frame, x, y):
    """A tap on the layout's point (x, y)."""
    sx, sy = 160 + x, 240 - y
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, sx, sy, frame + 1, sx, sy)


def hold(down, up, x, y):
    """A finger down on the layout's point (x, y) at frame down, lifted there at frame up."""
    sx, sy = 160 + x, 240 - y
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (down, sx, sy, up, sx, sy)


def face_top(image, x, y):
    """The layout height of the first button-blue row down the column x from the height y, or None."""
    column, row = golden.screen_point(image, x, y)
    for r in range(row, image.size[1]):
        p = image.getpixel((column, r))
        if p[2] > 150 and p[2] > p[0] + 80:
            return 240 - r * 320.0 / image.size[0]
    return None


def face_slope(image):
    """How much higher the spin button's face's top edge lies at its left column than at its
    right one, per point across."""
    left, right = (face_top(image, x, SPIN_CENTRE[1] + 30) for x in SPIN_COLUMNS)
    if left is None or right is None:
        return None
    return (left - right) / float(SPIN_COLUMNS[1] - SPIN_COLUMNS[0])


def game_lines(output):
    return [line for line in output.splitlines()
            if line.startswith(("lobby:", "phase ", "slot machine:", "roulette:", "stage ready:", "stage select:", "stage entry:"))]


def check_runs():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun, serve_table_set, table_set_version
    version = table_set_version(table_set)

    def play(run, script, frames=8000):
        status, output = run.play(script, frames=frames)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        return output

    with tempfile.TemporaryDirectory() as work:
        with GameRun(tools, player, data, setup, os.path.join(work, "r1")) as run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version)
            play(run, "1 wait title screen: step 16 Finish\n5 quit\n")
            with open(run.accounts, encoding="utf-8") as f:
                accounts = json.load(f)
        if list(accounts) != ["K000001"]:
            fail("run 1 made one account: %s" % accounts)
        accounts["K000001"].update({"currency2": 150, "balance0": 12, "timerms": 3600000})

        def again(name):
            run = GameRun(tools, player, data, setup, os.path.join(work, name))
            shutil.copytree(os.path.join(work, "r1", "home"), run.home)
            shutil.copytree(os.path.join(work, "r1", "caches"), run.caches)
            return run

        # ---- the lobby's screens, then a stage ----
        home_shot = os.path.join(work, "home.png")
        with again("r2") as run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version, accounts=accounts)
            script = ("1 wait phase LobbyPhase entered\n20 screenshot %s\n" % home_shot + tap(30, 0, 80) +
                      tap(60, -110, 150) + tap(80, 0, 80) + tap(100, -80, -170) + tap(130, -110, 150) +
                      tap(160, 0, 30) + tap(190, 0, -121) + tap(210, 0, -120) + "240 quit\n")
            output = play(run, script)
        lines = game_lines(output)
        expected = ["phase LobbyPhase entered (1)", "lobby: screen 0", "lobby: screen 1", "lobby: screen 0",
                    "lobby: screen 1", "phase SlotMachinePhase entered (1)", "slot machine: entered, 150 tickets, mode 3",
                    "phase LobbyPhase entered (2)", "lobby: screen 0",
                    "lobby: screen 2", "stage select: stage 3, mode 2, to the entry popup",
                    "stage entry: the fee is paid, to phase 7", "stage ready: stage 3 asked for"]
        seen = [line for line in lines if line in expected or
                line.startswith(("stage ready: stage", "lobby: screen", "phase LobbyPhase", "slot machine: entered",
                                 "stage select: stage 3, mode"))]
        if seen != expected:
            fail("the lobby's screens and the stage: %s" % seen, output)
        image = Image.open(home_shot).convert("RGB")
        scale = image.size[0] / 320.0

        def pixel(x, y):
            return image.getpixel((int((160 + x) * scale), int((240 - y) * scale)))

        def blue(p):
            return p[2] > 110 and p[2] > p[0] + 60

        # The play menu's four buttons, the two shortcuts and the top bar's home button are drawn
        # in their button blue; between the menu and the shortcuts lies the background.
        # (Sampled beside the captions, inside the buttons' faces.)
        for name, x, y in (("Random match", -88, 80), ("Stage", -88, 30), ("Invite a friend", -88, -20),
                           ("Second match", -88, -70), ("Slots", -135, -170), ("Roulette", 135, -170), ("Home", -140, 150)):
            if not blue(pixel(x, y)):
                fail("the home screen shows its %s button: %s at (%d, %d)" % (name, pixel(x, y), x, y))
        if blue(pixel(0, -120)):
            fail("the home screen's background between the menu and the shortcuts: %s" % (pixel(0, -120),))
        # The status bar counts the gift timer down from the hour the login gave it (make_lobby.py:
        # the countdown right of the experience bar).
        countdown = [line for line in output.splitlines() if line.startswith("wait countdown: ")]
        if len(countdown) != 1 or not countdown[0].startswith("wait countdown: 00:59:"):
            fail("the status bar shows the hour's gift timer counting down: %s" % countdown, output)
        if not any(min(pixel(x, y)) > 180 for x in range(106, 151) for y in range(178, 185)):
            fail("the status bar draws the countdown right of the experience bar")

        # ---- the slot machine and the roulette from the shortcuts ----
        with again("r3") as run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version, accounts=accounts, game_scenario={"replies": {
                "3017": [[4029, [True, 0, 1, 4, 20, 2]]], "3045": [[4058, [1, [4, 2, 1]]]]}})
            # Three spins of 7.6 s each (the reels stop in 2.1 s, then the reveal, the prize and the
            # win display), then back; the roulette's spin takes 2 s to land and 2 s to show.
            spin_shots = [os.path.join(work, "spin-%s.png" % state) for state in ("idle", "held")]
            paytable_shots = [os.path.join(work, "paytable-%s.png" % state) for state in ("open", "closed")]
            script = ("1 wait phase LobbyPhase entered\n" + tap(20, -80, -170) + tap(50, 65, 70) + tap(70, 0, -95) +
                      tap(1600, *PAYTABLE) + "1640 screenshot %s\n1650 key Escape\n" % paytable_shots[0] +
                      "1690 screenshot %s\n" % paytable_shots[1] + tap(1700, -110, 150) + tap(1740, 80, -170) + "1775 screenshot %s\n" % spin_shots[0] +
                      hold(1780, 1792, *SPIN) + "1790 screenshot %s\n" % spin_shots[1] + tap(2200, 110, 150) +
                      "2250 quit\n")
            output = play(run, script)
            calls = [call["rmi"] for call in run.game_calls() if "rmi" in call]
        lines = game_lines(output)
        for wanted in ("slot machine: entered, 150 tickets, mode 0", "slot machine: 3 spins at 50 (option 1)",
                       "roulette: entered, 12 to spend", "roulette: result 1, reward 4 2", "roulette: landed"):
            if wanted not in lines:
                fail("the run logs %r: %s" % (wanted, lines), output)
        if calls.count(3017) != 3:
            fail("ten spins asked with tickets for three send 3017 three times: %s" % calls, output)
        if calls.count(3045) != 1:
            fail("one roulette spin sends 3045 once: %s" % calls, output)
        results = [line for line in lines if line.startswith("slot machine: result")]
        if results != ["slot machine: result ok, option 1, x2"] * 3:
            fail("three results: %s" % results, output)
        armed = [i for i, line in enumerate(lines) if line == "slot machine: armed"]
        last_result = max(i for i, line in enumerate(lines) if line.startswith("slot machine: result"))
        if len(armed) != 2 or armed[1] < last_result:
            fail("armed on entry and again after the third result only: %s" % lines, output)
        entries = [line for line in lines if line.startswith(("phase LobbyPhase", "lobby: screen"))]
        if entries != ["phase LobbyPhase entered (1)", "lobby: screen 0", "phase LobbyPhase entered (2)", "lobby: screen 0",
                       "phase LobbyPhase entered (3)", "lobby: screen 0"]:
            fail("back from both games to the lobby's home screen: %s" % entries, output)
        if not [line for line in lines if line.startswith("phase SlotMachinePhase entered")] or \
                not [line for line in lines if line.startswith("phase RoulettePhase entered")]:
            fail("the shortcuts change to phases 10 and 11: %s" % lines, output)
        # The phone's back key closes the paytable as its close button does: open, the paytable's
        # frame rim (the atlas's grey) lies where the machine's screen is dark, and after the key
        # it is gone.
        opened, closed = (Image.open(shot).convert("RGB") for shot in paytable_shots)
        rim = golden.atlas_colour("frame", cell=(0, 0))
        seen = [image.getpixel(golden.screen_point(image, *PAYTABLE_RIM)) for image in (opened, closed)]
        if not golden.near(seen[0], rim) or golden.near(seen[1], rim, tolerance=60):
            fail("the paytable opened (its rim %s) and the back key closed it: %s" % (rim, seen), output)
        paytable_rows(opened)
        # Held, the roulette's spin button turns clockwise by its press angle (make_content.py's 12
        # degrees): its face's top edge slopes down to the right by the angle's tangent.
        slopes = [face_slope(Image.open(shot).convert("RGB")) for shot in spin_shots]
        if slopes[0] is None or slopes[1] is None or abs(slopes[0]) > 0.04 or \
                abs(slopes[1] - math.tan(math.radians(12))) > 0.06:
            fail("the spin button's face slopes %s at rest and held (held %.3f wanted)" % (slopes, math.tan(math.radians(12))), output)

        # ---- the lobby's views: the home screen's reward views, the match screen's side menu and
        # grade panel, the side menu's shop ----
        shots = {name: os.path.join(work, name + ".png") for name in ("home", "match", "items", "shop", "profile")}
        with again("r4") as run:
            tables = serve_table_set(run, table_set)
            run.serve(BOOK_PICTURE, png(32, 32, BOOK_COLOUR))
            run.start(tables=tables, table_version=version, accounts=accounts)
            script = ("1 wait phase LobbyPhase entered\n40 screenshot %s\n" % shots["home"] + tap(50, 0, 80) +
                      "110 screenshot %s\n" % shots["match"] + tap(120, -39, -118) +
                      "170 screenshot %s\n" % shots["items"] + tap(180, 135, 180) + tap(230, 39, -118) +
                      "290 screenshot %s\n300 quit\n" % shots["shop"])
            output = play(run, script)
        with again("r5") as run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version, accounts=accounts)
            script = ("1 wait phase LobbyPhase entered\n" + tap(50, 0, 80) + tap(110, 130, -60) +
                      "170 screenshot %s\n180 quit\n" % shots["profile"])
            output = play(run, script)
        screens = [line for line in game_lines(output) if line.startswith("lobby: screen")]
        if screens != ["lobby: screen 0", "lobby: screen 1"]:
            fail("home, then the match screen: %s" % screens, output)
        home, match, items, shop, profile = (Image.open(shots[name]).convert("RGB")
                                             for name in ("home", "match", "items", "shop", "profile"))

        def at(image, x, y):
            s = image.size[0] / 320.0
            return image.getpixel((int((160 + x) * s), int((240 - y) * s)))

        def bright(p):
            return min(p) > 180

        def text_in(image, x0, x1, y0, y1):
            """Some white text pixel in the layout box."""
            s = image.size[0] / 320.0
            return any(bright(image.getpixel((int((160 + x) * s), int((240 - y) * s))))
                       for x in range(x0, x1) for y in range(y0, y1))

        # Home: the next paying level's text below the play menu and the invite reward beside its
        # invitation button; neither the side menu nor the grade panel.
        if not text_in(home, -150, 150, -132, -120):
            fail("the home screen shows the next level reward's text")
        if not text_in(home, 112, 155, -35, -5):
            fail("the home screen shows the invitation reward beside its button")
        for x in (-117, -39, 39, 117):
            if blue(at(home, x - 25, -109)):
                fail("the side menu is not on the home screen: %s at %d" % (at(home, x - 25, -109), x))
        # Match screen: the side menu's four buttons and the grade panel, its marker where the grade
        # table puts the account's chips (the table's grades, one even step each of six).
        for name, x in (("Special", -117), ("Items", -39), ("Shop", 39), ("News", 117)):
            if not blue(at(match, x - 25, -109)):
                fail("the match screen's side menu shows its %s button: %s" % (name, at(match, x - 25, -109)))
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Tables",
                               "tables.json"), encoding="utf-8") as f:
            grades = sorted((row["grade"], row["min"]) for row in json.load(f)["tables"]["account_grade.txt"])
        chips = accounts["K000001"].get("balance1", 0)
        grade, low = [g for g in grades if g[1] <= chips][-1]
        following = [g for g in grades if g[0] == grade + 1]
        high = following[0][1] if following else low
        share = (grade + ((chips - low) / (high - low) if high != low else 0.0)) / 6.0
        x0, x1, track_y = -120, 100, -72
        expected = x0 + (x1 - x0) * share
        s = match.size[0] / 320.0
        # The marker's yellow arrow stands 9 points over the track (make_content.py's track_marker).
        row = int((240 - track_y - 9) * s)
        yellow = [x / s - 160 for x in range(match.size[0]) if (lambda p: p[0] > 200 and p[1] > 150 and p[2] < 120)(match.getpixel((x, row)))]
        if not yellow or abs(sum(yellow) / len(yellow) - expected) > 2.5:
            fail("the grade marker for %d chips at %.1f along the track: its arrow at %s" % (chips, expected, yellow[:3] + yellow[-3:]))
        # The side menu's item button opened the item list over the match screen: its frame, its
        # page label and the table's one item (its name) on the first row.
        if blue(at(items, 0, 0)) or not text_in(items, -60, 40, 104, 116) or not text_in(items, -20, 20, -176, -164):
            fail("the side menu's item button opened the item list: %s at the play button" % (at(items, 0, 0),))
        # The item's picture over the list's frame, whose atlas call is drawn before it.
        for dx in (-12, 0, 12):
            for dy in (-12, 0, 12):
                p = at(items, BOOK_PICTURE_AT[0] + dx, BOOK_PICTURE_AT[1] + dy)
                if max(abs(a - b) for a, b in zip(p, BOOK_COLOUR)) > 8:
                    fail("the item list shows the item's picture at (%d, %d): %s" % (BOOK_PICTURE_AT[0] + dx, BOOK_PICTURE_AT[1] + dy, p))
        # The grade panel's player button opened the player's own profile over the match screen:
        # its link button where the match screen has its background, the play button covered.
        if not blue(at(profile, -40, 112)) or blue(at(profile, 0, 0)) or blue(at(match, -40, 112)):
            fail("the grade panel's player button opened the own profile: %s, %s" % (at(profile, -40, 112), at(profile, 0, 0)))
        # Closed, the shop button opened the shop's front page over the match screen.
        # (The side menu's special-shop button under the front page scaled to the start scene.)
        for x, y in ((-100, -109), (0, 0)):
            if blue(at(shop, x, y)):
                fail("the side menu's shop button opened the shop over the match screen: %s at (%d, %d)" % (at(shop, x, y), x, y))


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        return 1
    print("lobby runs: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
