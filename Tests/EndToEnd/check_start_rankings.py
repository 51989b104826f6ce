#!/usr/bin/env python3
"""check_start_rankings.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

The ranking popup and the equipment roulette in the real player on the built start scene, against
the local peers of tools/GameRun serving the game's table set (TABLE_SET), driven by a touch script:

  run 1 (a new player): the title runs to its last step; the web API keeps the new account.
  run 2 (the account given 100000 of currency 0): the title leads to the lobby, whose roulette
        shortcut changes to phase 11: its screen builds the wheel of ten pieces; a tap on the
        single spin sends 3045, which the game server answers with its scenario's result (4058:
        250 of kind 1), shown once the wheel has landed. The back popup leads to the lobby again;
        the status bar's player button opens the profile, shot open (the new account has no
        picture, so the profile shows the default profile picture, Resources/Pictures/DefaultProfile,
        in its picture's place, and its recent match saved on the device against a social rival
        without an id the no-id picture, Resources/Pictures/NoIdProfile), and its items button
        the item list,
        which the back key closes; the profile's settings button (reached only once the list's
        level has gone) opens the settings, their language button the language popup and their
        rate button (reached only once that has gone) the rate popup, which the back key closes
        one at a time, the top one first. Shot open, the language popup shows its OK and Cancel
        buttons on their faces (the atlas picture's button face under the buttons' tint) and each
        offered language's flag picture (Resources/Flags, by the slot's two-letter name) in its
        row, the rows in the languages' name order; the first mode button (reached only
        once the profile's level has gone) opens the match screen, whose chips-needed button opens
        the chips-needed popup and whose ball button (reached only once that has gone) the ball
        change popup, each closed by the back key; the match screen's ranking box (reached only
        once that popup has gone) opens the ranking popup on the league tab; a tap on the ranking
        tab asks for list 1's positions 1 to 20 (3040), whose second entry opens the player card;
        the card, shot open, shows the default profile picture in its picture's place over the
        list (the entries have no picture) and the grade picture the entry's grade name names
        (Resources/Pictures/Grade3) in its grade's place, and its buttons' faces and experience
        bar over its frame; the back key closes the card, then the ranking popup, and the ranking box (reached only
        once it has gone) opens it again, on the league tab.

Touch places are the prefabs' layouts on the 320 x 480 touch screen: x = 160 + layout x,
y = 240 - layout y; the ranking prefab (Content/Game/Start/make_rankings.py) is laid out for the
screens level and scaled by 0.75."""
import json
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402

SCALE = 0.75
ROULETTE_SHORTCUT = (80, -170)
FIRST_MODE = (0, 80)
BACK_REPLY = (110, 150)
PLAYER_BUTTON = (0, 196)
BALL_BUTTON = (132, 0)
CHIPS_NEEDED_BUTTON = (88, -45)
# In the ranking prefab's own units.
SINGLE_SPIN = (-75, -150)
LEAGUE_BUTTON = (0, 160)
RANKING_TAB = (50, 280)
ITEMS_BUTTON = (0, -265)
SETTINGS_BUTTON = (100, -265)
LANGUAGE_BUTTON = (0, 0)
RATE_BUTTON = (-70, -180)
# The ranking list's second row (its rows 22 high from the list's top at 150).
SECOND_ROW = (0, 128)
# The popups the back key closes, in the run's order (their panels' names).
BACK_CLOSED = ["Item List", "PanelPopupLanguage", "PanelRateRewardPopup", "PanelSetting", "PanelProfile",
               "PanelPopupChipsNeeded", "PanelPopupChangeBall", "PanelPlayerInfoPopup", "PanelPopupLeagueRank"]
# The language popup (make_rankings.py): its two buttons' places, the first slot's row
# and the rows' spacing, the flag's place in a row and its size.
LANGUAGE_BUTTONS = {"ConfirmButton": (-70, -220), "CloseButton": (70, -220)}
FIRST_ROW_Y, ROW_HEIGHT = 190, 38
FLAG_X, FLAG_SIZE = -115, (30, 20)
# The profile's picture and its first recent match's rival's (make_rankings.py).
PROFILE_PICTURE, PROFILE_PICTURE_SIZE = (-110, 240), (50, 50)
RIVAL_PICTURE, RIVAL_PICTURE_SIZE = (60, -215), (20, 20)
# The player card's picture (Content/Game/Screens/make_ranking.py), over the list's rows.
CARD_PICTURE, CARD_PICTURE_SIZE = (-110, 100), (40, 40)
CARD_GRADE, CARD_GRADE_SIZE = (110, 100), (32, 32)
GRADE_NAME = "Pictures/Grade3"
# The card's buttons (make_ranking.py) and its experience bar, filled whole by an experience past
# any level's (0.3, 0.8, 0.3 on the atlas's white).
CARD_BUTTONS = {"ChallengeButton": (70, -110), "CloseButton": (-70, -110)}
CARD_BAR, CARD_BAR_WIDTH, BAR_COLOUR = (0, 55), 200, (76, 204, 76)
FULL_BAR_EXPERIENCE = 1000000000
START = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Start")
USER_ID = 101
HOUR = 36000000000


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-12000:] if output else ""))


def point(x, y, scale=1.0):
    return round(160 + x * scale), round(240 - y * scale)


def tap(frame, place, scale=1.0):
    sx, sy = point(place[0], place[1], scale)
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, sx, sy, frame + 1, sx, sy)


def entry(position):
    # userId, fallback name, grade name, display name, league rank, position, score, two longs,
    # picture id, games, wins, value, level, level experience
    return [9000 + position, "p%d" % position, GRADE_NAME, "Player %d" % position, 4, position, 9000 - position * 10, 0, 0, "",
            10, 4, 0, 3, FULL_BAR_EXPERIENCE]


def scenario():
    state = lambda kind: [kind, 1, 4, 3000, 0, 0, 7 if kind == 0 else 33, [0, 0, 0], [0, 0, 0]]  # noqa: E731
    left = 25 * HOUR
    return {"pushes": [{"message": 4049, "args": [[0, 3, 0, 0, left, 1]]}, {"message": 4049, "args": [[1, 5, 0, 0, left, 1]]},
                       {"message": 4050, "args": [state(0)]}, {"message": 4050, "args": [state(1)]}],
            "replies": {"3045": [[4058, [1, [1, 0, 250]]]],
                        "3040": [{"when": [0, 1, 1, 20], "send": [4051, [0, 1, 1, [entry(p) for p in range(1, 21)]]]}]}}


def seen_seasons(home):
    """Marks the scenario's two seasons (4049: type 0 season 3, type 1 season 5) as already
    announced on the device, as after an earlier lobby visit: the popup controller would otherwise
    lay their season result popups over the ranking popup, under the ranking tab's tap."""
    path = os.path.join(home, "Korva", "korva-player", "PlayerPrefs.txt")
    with open(path, "a", encoding="utf-8") as prefs:
        prefs.write("i PopupSeason0 3\ni PopupSeason1 5\n")


def played_unlinked_rival(home):
    """Saves one recent match, won against a rival on the social network whose id the game never
    had, as the play record keeps its recent matches: the profile's match list draws that rival
    with the no-id picture."""
    path = os.path.join(home, "Korva", "korva-player", "PlayerPrefs.txt")
    with open(path, "a", encoding="utf-8") as prefs:
        prefs.write('s PlayRecordRecent [{"flag":true,"a":"","b":"Rival","result":1}]\n')


def atlas_face(sprite, tint):
    """The middle pixel of the sprite's inner rectangle in the start atlas's picture, under a tint."""
    from PIL import Image
    with open(os.path.join(START, "Atlas", "Screens.prefab"), encoding="utf-8") as f:
        atlas = json.load(f)["components"][0]["fields"]
    x, y, w, h = next(entry["inner"] for entry in atlas["mSprites"] if entry["name"] == sprite)
    with Image.open(os.path.join(START, "Atlas", "Screens.png")) as picture:
        colour = picture.convert("RGB").getpixel((x + w // 2, y + h // 2))
    return tuple(int(round(c * t)) for c, t in zip(colour, tint))


def flag_codes():
    """The offered languages (the language manager's files) in the slots' name order, each with
    the two-letter name of its flag picture by the slot's table."""
    with open(os.path.join(START, "Resources", "LanguageManager.prefab"), encoding="utf-8") as f:
        files = json.load(f)["components"][0]["fields"]["languageFiles"]
    names = sorted(os.path.splitext(os.path.basename(entry["asset"]))[0] for entry in files)
    with open(os.path.join(START, "..", "..", "..", "Game", "Screens", "PanelPopupLanguageSlot.cs"), encoding="utf-8") as f:
        table = dict(re.findall(r'\{ "([A-Za-z]+)", "([a-z]{2})" \}', f.read()))
    return [(name, table[name]) for name in names]


def popup_pixel(image, x, y):
    """The shot's pixel at the point (x, y) of the ranking prefab's units."""
    scale = image.size[0] / 320.0
    sx, sy = 160 + x * SCALE, 240 - y * SCALE
    return image.getpixel((min(int(sx * scale), image.size[0] - 1), min(int(sy * scale), image.size[1] - 1)))


def picture_shown(image, path, centre, size):
    """None when the shot shows the picture at path over the rectangle of the ranking prefab's
    units (its centre and size), else what is amiss."""
    from PIL import Image
    if not os.path.exists(path):
        return "no picture at " + path
    with Image.open(path) as opened:
        picture = opened.convert("RGB")
    width, height = picture.size
    wrong, compared = [], 0
    for i in range(1, 10):
        for j in range(1, 10):
            px, py = i * width // 10, j * height // 10
            colour = picture.getpixel((px, py))
            # Only where the picture is of one colour around the point, as filtering blends edges.
            around = picture.crop((px - 4, py - 4, min(px + 5, width), min(py + 5, height))).getcolors()
            if len(around) != 1:
                continue
            compared += 1
            seen = popup_pixel(image, centre[0] + (i / 10.0 - 0.5) * size[0], centre[1] + (0.5 - j / 10.0) * size[1])
            if not golden.near(seen, colour, 24):
                wrong.append((i, j, colour, seen))
    if compared == 0 or wrong:
        return "not shown (%d of %d points differ): %s" % (len(wrong), compared, wrong[:4])
    return None


def faces_missing(image, buttons):
    """What is amiss with the buttons' faces (the atlas picture's button face under the buttons'
    tint) at their places in the shot."""
    problems = []
    face = atlas_face("button", golden.BUTTON_TINT)
    # The face's middle, where the face picture's middle is stretched and the rim does not blend
    # in; the caption over it covers less than half.
    for name, (x, y) in buttons.items():
        seen = [popup_pixel(image, x + dx, y + dy) for dx in range(-30, 31, 3) for dy in range(-9, 10, 3)]
        if sum(1 for p in seen if golden.near(p, face, 16)) * 2 < len(seen):
            problems.append("%s's face %s is not shown: %s" % (name, face, seen[:6]))
    return problems


def card_parts_shown(shot):
    """The player card's button faces and its full experience bar over its frame; None when
    shown, else what is amiss."""
    image = golden.load(shot)
    if image is None:
        return "no screenshot of the player card at " + shot
    problems = faces_missing(image, CARD_BUTTONS)
    x, y = CARD_BAR
    # Its ends blend with the frame as the atlas picture is filtered: the inner 160 of its 200.
    seen = [popup_pixel(image, x + dx, y) for dx in range(-CARD_BAR_WIDTH // 2 + 20, CARD_BAR_WIDTH // 2 - 19, 8)]
    if not all(golden.near(p, BAR_COLOUR, 24) for p in seen):
        problems.append("the experience bar %s is not shown: %s" % (BAR_COLOUR, seen[:6]))
    return "; ".join(problems) or None


def language_shown(shot):
    """The buttons' faces and each row's flag picture in the language popup's shot; None when
    shown, else what is amiss."""
    image = golden.load(shot)
    if image is None:
        return "no screenshot of the language popup at " + shot
    problems = faces_missing(image, LANGUAGE_BUTTONS)
    for row, (language, code) in enumerate(flag_codes()):
        path = os.path.join(START, "Resources", "Flags", code + ".png")
        problem = picture_shown(image, path, (FLAG_X, FIRST_ROW_Y - row * ROW_HEIGHT), FLAG_SIZE)
        if problem:
            problems.append("%s's flag %s in row %d: %s" % (language, code, row, problem))
    return "; ".join(problems) or None


def check_runs():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun, table_set_version, new_account, serve_table_set

    with tempfile.TemporaryDirectory() as work:
        language_shot = os.path.join(work, "language.png")
        profile_shot = os.path.join(work, "profile.png")
        card_shot = os.path.join(work, "card.png")
        try:
            accounts, home, caches = new_account(tools, player, data, setup, os.path.join(work, "r1"), table_set, table_set_version(table_set))
        except RuntimeError as failure:
            fail(str(failure))
        if list(accounts) != ["K000001"]:
            fail("run 1 made one account: %s" % accounts)
        accounts["K000001"].update({"balance0": 100000})

        run = GameRun(tools, player, data, setup, os.path.join(work, "r2"))
        shutil.copytree(home, run.home)
        shutil.copytree(caches, run.caches)
        seen_seasons(run.home)
        played_unlinked_rival(run.home)
        with run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=table_set_version(table_set), accounts=accounts, game_scenario=scenario())
            script = "1 wait phase LobbyPhase entered\n" + tap(20, ROULETTE_SHORTCUT)
            script += "21 wait roulette: entered\n"
            script += tap(40, SINGLE_SPIN, SCALE) + "41 wait roulette: result shown\n"
            script += tap(60, BACK_REPLY) + "61 wait phase LobbyPhase entered\n"
            script += tap(80, PLAYER_BUTTON) + "81 wait popups: the profile popup opens\n"
            script += "98 screenshot %s\n" % profile_shot + tap(100, ITEMS_BUTTON, SCALE)
            # Each key once the popup's opening clip has ended (the panel manager blocks input meanwhile).
            back = "%d key Escape\n%d wait popups: %s closes on the back key\n"
            script += back % (130, 130, "Item List")
            script += tap(160, SETTINGS_BUTTON, SCALE) + tap(180, LANGUAGE_BUTTON, SCALE) + "181 wait popups: the E popup opens\n"
            script += "205 screenshot %s\n" % language_shot + back % (210, 210, "PanelPopupLanguage")
            script += tap(240, RATE_BUTTON, SCALE) + "241 wait popups: the marked C popup opens\n"
            for frame, name in ((270, "PanelRateRewardPopup"), (300, "PanelSetting"), (330, "PanelProfile")):
                script += back % (frame, frame, name)
            script += tap(360, FIRST_MODE) + tap(390, CHIPS_NEEDED_BUTTON)
            script += "391 wait popups: PanelPopupChipsNeeded opened by ChipsNeededButton\n" + back % (420, 420, "PanelPopupChipsNeeded")
            script += tap(450, BALL_BUTTON) + "451 wait popups: PanelPopupChangeBall opened by BallButton\n"
            script += back % (480, 480, "PanelPopupChangeBall")
            script += tap(510, LEAGUE_BUTTON, SCALE) + "511 wait ranking popup: open\n"
            # The second row, tapped until the list has come and its card has opened over it (a
            # wait from a later frame would miss the card's line); the keys' order is read after.
            script += tap(530, RANKING_TAB, SCALE) + "".join(tap(frame, SECOND_ROW, SCALE) for frame in range(560, 800, 20))
            script += "829 screenshot %s\n" % card_shot + "830 key Escape\n860 key Escape\n" + tap(890, LEAGUE_BUTTON, SCALE) + "891 wait ranking popup: open\n910 quit\n"
            status, output = run.play(script, frames=12000)
            if status != 0:
                fail("the run ended with status %d" % status, output)
            if "Exception" in output:
                fail("the run logs an exception", output)
            calls = run.game_calls()
            problem = language_shown(language_shot)
            if problem:
                kept = os.path.join(os.getcwd(), "language-actual.png")
                if os.path.exists(language_shot):
                    shutil.copy(language_shot, kept)
                fail("the language popup: %s (shot kept at %s)" % (problem, kept), output)
            problem = card_parts_shown(card_shot)
            if problem:
                kept = os.path.join(os.getcwd(), "card-actual.png")
                if os.path.exists(card_shot):
                    shutil.copy(card_shot, kept)
                fail("the player card: %s (shot kept at %s)" % (problem, kept), output)
            pictures = os.path.join(START, "Resources", "Pictures")
            default_picture = os.path.join(pictures, "DefaultProfile.png")
            for what, taken, path, centre, size, kept_name in (
                    ("the profile's default picture", profile_shot, default_picture, PROFILE_PICTURE, PROFILE_PICTURE_SIZE,
                     "profile-actual.png"),
                    ("the profile's rival without an id", profile_shot, os.path.join(pictures, "NoIdProfile.png"), RIVAL_PICTURE,
                     RIVAL_PICTURE_SIZE, "profile-actual.png"),
                    ("the player card's default picture over the list", card_shot, default_picture, CARD_PICTURE,
                     CARD_PICTURE_SIZE, "card-actual.png"),
                    ("the player card's grade picture", card_shot, os.path.join(START, "Resources", GRADE_NAME + ".png"),
                     CARD_GRADE, CARD_GRADE_SIZE, "card-actual.png")):
                shot = golden.load(taken)
                problem = picture_shown(shot, path, centre, size) if shot is not None else "no screenshot at " + taken
                if problem:
                    kept = os.path.join(os.getcwd(), kept_name)
                    if os.path.exists(taken):
                        shutil.copy(taken, kept)
                    fail("%s: %s (shot kept at %s)" % (what, problem, kept), output)
        lines = [line for line in output.splitlines() if line.startswith(("roulette:", "ranking popup:", "phase "))]
        wheels = [line for line in lines if line.startswith("roulette: a wheel of")]
        if not wheels or not wheels[0].startswith("roulette: a wheel of 10 pieces"):
            fail("the equipment phase's wheel has ten pieces: %s" % wheels, output)
        spins = [call["args"] for call in calls if call.get("rmi") == 3045]
        if spins != [[]]:
            fail("one spin sends 3045 once: %s" % spins, output)
        shown = [line for line in lines if line.startswith("roulette: result shown")]
        if not shown or "kind 1" not in shown[0] or "250" not in shown[0]:
            fail("the scenario's result shows: %s" % shown, output)
        closed = [line[len("popups: "):-len(" closes on the back key")] for line in output.splitlines()
                  if line.startswith("popups: ") and line.endswith(" closes on the back key")]
        if closed != BACK_CLOSED:
            fail("the back key closes the top popup each time, in turn %s: %s" % (BACK_CLOSED, closed), output)
        cards = [line for line in output.splitlines() if line.startswith("player info: ")]
        if cards != ["player info: p2 at 2"]:
            fail("the ranking list's second row opens its player's card once: %s" % cards, output)
        opened = [line for line in lines if line.startswith("ranking popup:")]
        if opened != ["ranking popup: open on tab 1"] * 2:
            fail("the match screen's ranking box opens the ranking popup on the league tab, and again once the back "
                 "key has closed it: %s" % opened, output)
        pages = [call["args"] for call in calls if call.get("rmi") == 3040]
        if not pages or pages[0][2:] != [1, 20]:
            fail("the ranking tab asks for positions 1 to 20: %s" % pages, output)


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        return 1
    print("start rankings run: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
