#!/usr/bin/env python3
"""check_small_popups.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update-golden]

The start scene's web banner, reward row and grade status popups in the real player, against the
local peers of tools/GameRun serving the game's table set, each opened by the game's own flow and
driven by touch scripts that wait for the game's log lines.

  run 1 (a new player): the notice list of the title (its address from the set's address table,
        served here) holds one notice with a page to open: the title shows it as the web banner,
        which downloads its picture (its colours in its place, against Golden/web-banner.png); a
        tap on the picture opens the page and sends the web API's profile report (request 12) of
        the screen kind, and the banner closes, so the title goes on to its last step.
  run 2 (the same device): on the match screen a tap on the grade opens the grade status (against
        Golden/grade-status.png) with the grade, chips and progress the account's chips give by
        the set's grade table, the grade's icon in its colour of the screens atlas's description
        in its place; its button closes it. The prizes near the player's rank open, a tap
        on the first row opens that row's reward (against Golden/reward-info.png) with the kind,
        value and amount of the reward table's row; held, the row's frame takes the rows' press
        colour (the frame's rim, the atlas's grey, tinted by it).

Touch places are the prefabs' layouts on the 320 x 480 touch screen: x = 160 + layout x,
y = 240 - layout y (make_small_popups.py, make_lobby.py, make_social.py)."""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402
from check_title import png, scrambled, setup_value  # noqa: E402

PAGE = "https://alley.korva-bowling.invalid/news"
# The banner's picture: a 40 x 46 orange field with a blue band across its middle rows.
PICTURE_SIZE = (40, 46)
RANDOM_MATCH, GRADE, GRADE_CLOSE = (0, 80), (-105, -45), (0, -92)
PRIZES, FIRST_PRIZE_ROW = (-80, -218), (0, 50)
BANNER = (0, 15)
# The grade status's icon (make_small_popups.py: 36 x 36 at (-85, 48)).
GRADE_ICON = (-85, 48)
# A point of the first prize row's frame rim (its top edge, left of its marks).
ROW_RIM = (-95, 63)
# The banner picture's place on the screen (points from the top left).
PICTURE_BOX = (30, 85, 290, 365)
# The screen kind of the web API's profile report (request 12), as the request names it.
REPORT_SCREEN = "Screen"


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-20000:] if output else ""))


def tap(frame, x, y):
    sx, sy = 160 + x, 240 - y
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, sx, sy, frame + 1, sx, sy)


def hold(down, up, x, y):
    """A finger down on the layout's point (x, y) at frame down, lifted there at frame up."""
    sx, sy = 160 + x, 240 - y
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (down, sx, sy, up, sx, sy)


def row_pressed(idle_shot, held_shot):
    """The first prize row's rim: the atlas's frame rim at rest, that grey tinted by the rows'
    press colour (make_content.py's) while held; None when so, else the problem."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Screens"))
    import make_content
    wanted = {"idle": golden.atlas_colour("frame", cell=(0, 0)),
              "held": golden.atlas_colour("frame", make_content.ROW_PRESSED, cell=(0, 0))}
    for state, shot in (("idle", idle_shot), ("held", held_shot)):
        image = golden.load(shot)
        if image is None:
            return "no screenshot of the %s row at %s" % (state, shot)
        seen = image.getpixel(golden.screen_point(image, *ROW_RIM))
        if not golden.near(seen, wanted[state]):
            return "the first prize row's rim %s is %s, not %s" % (state, seen, wanted[state])
    return None


def banner_picture():
    """A PNG written here from the format: orange rows with a blue band in the middle."""
    import struct
    import zlib
    width, height = PICTURE_SIZE
    rows = b""
    for y in range(height):
        colour = (40, 90, 220) if height // 3 <= y < 2 * height // 3 else (240, 140, 30)
        rows += b"\0" + bytes(colour) * width
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def picture_shown(shot):
    """The served picture's orange and blue, each over at least a quarter of the picture's place
    (the band is its middle third, the orange the rest); None when shown, else the problem."""
    image = golden.load(shot)
    if image is None:
        return "no screenshot of the banner at " + shot
    scale = image.size[0] / 320.0
    left, top, right, bottom = (int(v * scale) for v in PICTURE_BOX)
    pixels = list(image.crop((left, top, right, bottom)).getdata())
    near = lambda colour: sum(1 for p in pixels if max(abs(a - b) for a, b in zip(p, colour)) <= 24)
    orange, blue = near((240, 140, 30)), near((40, 90, 220))
    if orange < len(pixels) // 4 or blue < len(pixels) // 4:
        return "the banner's picture is not shown: %d orange and %d blue of %d pixels in its place" % (
            orange, blue, len(pixels))
    return None


def icon_shown(shot, sprite):
    """The grade's icon at the grade icon's place: its shield in the sprite's colour round the
    white star at its centre; None when shown."""
    colour = golden.atlas_colour(sprite)
    image = golden.load(shot)
    if image is None:
        return "no screenshot at " + shot
    left, top = golden.screen_point(image, GRADE_ICON[0] - 12, GRADE_ICON[1] + 12)
    right, bottom = golden.screen_point(image, GRADE_ICON[0] + 12, GRADE_ICON[1] - 12)
    pixels = list(image.crop((left, top, right, bottom)).getdata())
    shield = sum(1 for p in pixels if golden.near(p, colour, tolerance=30))
    centre = image.getpixel(golden.screen_point(image, *GRADE_ICON))
    if shield < len(pixels) // 5 or min(centre) < 200:
        return "%s's shield %s covers %d of %d pixels round %s, its star's centre %s" % (
            sprite, colour, shield, len(pixels), GRADE_ICON, centre)
    return None


def grade_of(table, chips):
    """The grade, its name and the marker's share of the six grades' track for chips: each grade
    an even sixth, the share within a grade by its minimum and the next grade's (the run's account
    is below the table's top grade)."""
    rows = table["account_grade.txt"]
    grade = next((row for row in rows if row["min"] <= chips <= row["max"]), None)
    following = grade and next((row for row in rows if row["grade"] == grade["grade"] + 1), None)
    if following is None:
        fail("the account's %d chips are not below a grade of the table with one above it: %s" % (chips, rows))
    within = (chips - grade["min"]) / float(following["min"] - grade["min"])
    return grade["grade"], grade["name"], (within + grade["grade"]) / 6.0


def check_runs():
    player, data, setup, tools, table_set = sys.argv[1:6]
    update = "--update-golden" in sys.argv[6:]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun, table_set_version, serve_table_set
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Tables",
                           "tables.json"), encoding="utf-8") as f:
        table = json.load(f)["tables"]

    def play(run, script, frames=12000):
        status, output = run.play(script, frames=frames)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        return output

    with tempfile.TemporaryDirectory() as work:
        # ---- run 1: the title's notice with a page, shown as the web banner ----
        banner_shot = os.path.join(work, "web-banner.png")
        with GameRun(tools, player, data, setup, os.path.join(work, "r1")) as run:
            tables = serve_table_set(run, table_set)
            address_table = next(path for path in tables if path.endswith("/address_table.txt"))
            run.serve(address_table, scrambled("<Row><language>English</language><address>%s</address></Row>" %
                                               run.url("notices/list.json"), setup_value(setup, "tableKey")))
            run.serve("notices/banner.png", banner_picture())
            run.serve("notices/list.json", json.dumps({"version": 1, "notices": [
                {"image": run.url("notices/banner.png"), "link": PAGE}]}))
            run.start(tables=tables, table_version=table_set_version(table_set))
            script = ("1 wait title: notice %s shown as a web banner\n" % run.url("notices/banner.png") +
                      "2 wait web banner: picture %dx%d\n" % PICTURE_SIZE + "60 screenshot %s\n" % banner_shot +
                      tap(70, *BANNER) + "72 wait title screen: step 16 Finish\n80 quit\n")
            first = play(run, script)
            posts = [(p["type"], json.loads(p["json"]) if p["json"] else None) for p in run.web_posts()]
            with open(run.accounts, encoding="utf-8") as f:
                accounts = json.load(f)
        lines = first.splitlines()
        if not any(line.startswith("OpenURL: " + PAGE) for line in lines):
            fail("the banner's tap opens its page " + PAGE, first)
        reports = [body for kind, body in posts if kind == 12]
        if len(reports) != 1 or reports[0].get("querykind") != REPORT_SCREEN:
            fail("the banner's tap sends one profile report of the screen kind: %s" % posts, first)
        problem = picture_shown(banner_shot) or golden.compare(banner_shot, "web-banner.png", update=update)
        if problem:
            fail("web banner: " + problem, first)

        # ---- run 2: the grade status and a prize row's reward ----
        account = next(iter(accounts.values()))
        chips = account["balance1"]
        grade_shot, reward_shot = os.path.join(work, "grade-status.png"), os.path.join(work, "reward-info.png")
        row_idle_shot, row_held_shot = os.path.join(work, "row-idle.png"), os.path.join(work, "row-held.png")
        with GameRun(tools, player, data, setup, os.path.join(work, "r2")) as run:
            shutil.copytree(os.path.join(work, "r1", "home"), run.home)
            shutil.copytree(os.path.join(work, "r1", "caches"), run.caches)
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=table_set_version(table_set), accounts=accounts)
            script = ("1 wait phase LobbyPhase entered\n" + tap(30, *RANDOM_MATCH) + "31 wait lobby: screen 1\n" +
                      tap(60, *GRADE) + "61 wait grade status: grade\n100 screenshot %s\n" % grade_shot +
                      tap(110, *GRADE_CLOSE) + tap(150, *PRIZES) + "151 wait nearby ranking: rows\n" +
                      "190 screenshot %s\n" % row_idle_shot + hold(200, 214, *FIRST_PRIZE_ROW) +
                      "212 screenshot %s\n" % row_held_shot + "214 wait reward info:\n240 screenshot %s\n" % reward_shot +
                      "250 quit\n")
            second = play(run, script)
        lines = second.splitlines()
        g, name, share = grade_of(table, chips)
        expected = "grade status: grade %d (%s), chips %d, progress %.3f" % (g, name, chips, share)
        if expected not in lines:
            fail("the grade status shows %s: %s" % (expected, [l for l in lines if l.startswith("grade status")]), second)
        problem = icon_shown(grade_shot, "grade_icon_%d" % g)
        if problem:
            fail("the grade status: " + problem, second)
        kinds = ["currency1", "currency2", "currency3", "ball", "pinset"]
        row = sorted(table["rank_reward_table0.txt"], key=lambda r: (r["grade"], r["rankFrom"]))[1]
        kind = kinds.index(row["rewardKind"]) + 1
        expected = "reward info: NearbyRankingRewardTitle kind %d value %d %s" % (
            kind, row["rewardId"], "no amount" if kind == 5 else "amount %d" % row["rewardAmount"])
        if expected not in lines:
            fail("the first prize row's reward shows %s: %s" % (expected, [l for l in lines if l.startswith("reward info")]),
                 second)
        problem = row_pressed(row_idle_shot, row_held_shot)
        if problem:
            fail(problem, second)
        for shot, name in ((grade_shot, "grade-status.png"), (reward_shot, "reward-info.png")):
            problem = golden.compare(shot, name, update=update)
            if problem:
                fail("%s: %s" % (name, problem), second)


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        return 1
    print("small popups: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
