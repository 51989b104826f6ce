#!/usr/bin/env python3
"""check_social_tour.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET CONTENT [--update-golden]

The lobby's social and friends screens in the real player on the built start scene, against the
local peers of tools/GameRun serving the game's table set, driven by touch scripts. Run 1 signs a
new player up; the later runs start from its device.

  run 2 (the tour): the title's notice (a picture the peers serve) is shot and closed by its OK
        button; then from the lobby's home screen each screen of the area is opened by its opener,
        shot and compared with its golden PNG (Golden/tour-*.png), then closed by its close
        button or the back key, back to the screen it was opened from (the home screen's shot
        against its golden after each); the tutorial, opened again, ignores the back key while its
        close button is hidden and closes on it once the button shows. The social-link reward is tapped by two fingers at once:
        it opens once and one close takes it away. The game server names three friends at login
        (4033); on the friend screen the first one's answer and yes send 3027, answered by 4037
        (F1 asked: its row goes), 4039 (F2 installed: its row's mark) and 4035 (F3 has come in):
        the rows read from the log and the screen's shots before and after. Then the play menu's
        link button logs in to the social network's stand-in, which sends web request 10 with
        its user id and the cached user name; the play menu shows the linked state in the frame
        the reply links the account (its claim button and friends list), and the status bar
        draws the name, which holds colour codes, with the codes as text (no red). Linked, the
        friend screen's tab opens the invite-friends popup.
  run 3: the title's notice closed by the back key on the way in; from the match screen the own
        profile's settings link the account; the web API's
        reply to request 10 names another login id, the player is logged out and signs in again
        through the title, and the lobby opens its home screen, not the match screen it was left on.

Run 1 shows the start screen's marker while the start phase runs, before the title. In run 2 the
free-chips screen comes with its balances bar (gold and chips as the web API's account has them),
the match screen's prizes button opens the ranking rewards around the player's rank (the rows of
the game's type-0 reward table the rules pick with no season known: the first three from the
second) and its league button the league place to share, its places those of the two league
rankings (4050) the game server sends at login, the later one now, the earlier one before.

The tour's list of screens is checked against the panels of this area the built content holds
(CONTENT, Content/Game/Start): every panel of the social screens prefab and every panel of the
area's classes in the start scene's prefabs. Touch places are the prefabs' layouts on the 320 x
480 touch screen: x = 160 + layout x, y = 240 - layout y. Every shot of runs 1 and 2 is laid out
well (check_layout.py on the dumps the players write beside each)."""
import glob
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layout  # noqa: E402
import golden  # noqa: E402

# The area's panel classes; a panel of one of them, or any panel of the social screens prefab,
# in the built content must be one the tour opens.
AREA_CLASSES = {"PanelSocialLinkReward", "PanelPlayerSearch", "PanelFriendGiftPopup", "PanelPopupTimerPurchase",
                "PanelPopupInviteFriends", "PanelFriendInvitations", "PanelFreeChips", "PanelPopupChipsNeeded",
                "PanelPopupChangeBall", "PanelTutorial", "PanelCurrencyBar", "PanelNearbyRankingPopup",
                "PanelLeagueSharePopup", "PanelPopupNewBalls", "PanelRank", "PanelRankRewardPreviewPopup",
                "PanelRankSharePopup", "PanelNoticeImagePopup"}
SOCIAL_PREFAB = "Social Screens.prefab"

SERVICES = 'plazaPlugin = answer iosLogin 2 OnLogin {"user_id":"42","access_token":"t"}\n'
# The name the social network gave the player last time (the stand-in has no graph): codes in it
# must reach the screen as text.
CODED_NAME = "[ff0000]Red[-]Bowler"
FRIENDS = [["F1", {"number": 11, "text1": "Ann"}], ["F2", {"number": 12, "text1": "Bea"}],
           ["F3", {"number": 13, "text1": "Cal"}]]
# The league (ranking type 1) at login: place 7, then place 4.
LEAGUE = [[1, 1, 2, 500, 0, 0, 7, [0, 0, 0], [0, 0, 0]], [1, 1, 3, 800, 0, 0, 4, [0, 0, 0], [0, 0, 0]]]
# The league's season (4049: type 1, season 5) with 3 days and 5.5 hours left, so that the league
# panel's time left reads the same in any run; marked as announced on the device (SEEN_SEASON).
HOUR = 36000000000
LEAGUE_SEASON = [1, 5, 0, 0, (3 * 24 + 5) * HOUR + HOUR // 2, 1]
SEEN_SEASON = "i PopupSeason1 5\n"
LEAGUE_PUSHES = [{"message": 4049, "args": [LEAGUE_SEASON]}, {"message": 4050, "args": [LEAGUE[0]]},
                 {"message": 4050, "args": [LEAGUE[1]], "afterMs": 300}]
# The balls a new account of the web-API peer holds.
ACCOUNT_BALLS = [1, 2]
FRIEND_REPLIES = {"3027": [[4037, ["F1", True, 0]], [4039, ["F2", True, 0]], [4035, ["F3", 1]]]}


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-12000:] if output else ""))


def tap(frame, x, y, finger=0):
    sx, sy = 160 + x, 240 - y
    return "%d %d began %d %d\n%d %d ended %d %d\n" % (frame, finger, sx, sy, frame + 1, finger, sx, sy)


class Tour:
    """The touch script of the tour: each step's frames follow the last (a wait restarts them)."""

    def __init__(self, work):
        self.work, self.lines, self.frame, self.shots = work, [], 1, []

    def at(self, gap):
        self.frame += gap
        return self.frame

    def tap(self, x, y, gap=30, fingers=1, wait=None):
        """A tap (by fingers at once); wait: a log line the tap leads to, waited for from the
        frame the touch ends in (the engine handles that frame's touches after the wait began)."""
        frame = self.at(gap)
        for finger in range(fingers):
            self.lines.append(tap(frame, x, y, finger))
        self.frame += 1
        if wait:
            self.lines.append("%d wait %s\n" % (self.frame, wait))

    def key(self, gap=30):
        self.lines.append("%d key Escape\n" % self.at(gap))

    def wait(self, text):
        self.lines.append("%d wait %s\n" % (self.at(1), text))

    def shot(self, name, gap=40):
        path = os.path.join(self.work, name + ".png")
        self.lines.append("%d screenshot %s\n" % (self.at(gap), path))
        self.shots.append((name, path))
        return path

    def script(self):
        return "".join(self.lines) + "%d quit\n" % self.at(10)


# The notice the title shows on the way in: a picture that leads nowhere, and the list that names it.
NOTICE_OK = (0, -166)


def serve_notice(run, setup):
    """The address table (in the device's cached table set, and as served) names a notice list of
    one picture without a destination: the stand-in peers' poster (tools/GameRun/notice_picture.py)."""
    from stage_game import ADDRESS_TABLE, TABLE_VERSION, address_table, own_notices, serve_poster
    own_notices(run, setup, run.caches)
    run.serve("%d/%s" % (TABLE_VERSION, ADDRESS_TABLE), address_table(run, setup))
    serve_poster(run)


# Where the tour taps (layouts of make_lobby.py, make_social.py, make_chips_popups.py's 0.75
# scaling, make_rankings.py and make_title.py).
LINK_REWARD_VIEW, LINK_REWARD_CLOSE = (-133, -20), (127, 87)
TUTORIAL, TUTORIAL_CLOSE = (110, 150), (0, -190)
TUTORIAL_BACK = "popups: Tutorial Screen closes on the back key"
NOTICE_BACK = "popups: Notice Panel closes on the back key"
INVITE_A_FRIEND, FRIEND_SCREEN_BACK = (0, -20), (-110, -222)
FRIEND_TAB, SEARCH, GIFTS = (-86, 184), (28, 184), (86, 184)
FIRST_FRIEND_ANSWER, MESSAGE_YES = (75, 111), (75, -90)
PLAYER_SEARCH_CLOSE, GIFT_CLOSE, INVITE_FRIENDS_CLOSE = (131, 125), (98, 128), (131, 205)
LINK_BUTTON = (-135, 40)
FIRST_FRIEND_INVITE = (-52, 118)
# Parts of shots left out of the comparison (screen points from the top left): the play menu
# lists the friends in a random order, so the invited friend's name differs from run to run.
# The rank share popup's gauge replays its progress over and over, so its marker's place depends on
# the frame the shot is taken in.
SHOT_MASKS = {"invite-badge": [(140, 110, 200, 130)], "rank-share": [(50, 215, 270, 235)]}
RANDOM_MATCH, BALL, BALL_CLOSE = (0, 80), (132, 0), (98, 210)
CHIPS_NEEDED, CHIPS_NEEDED_CLOSE = (88, -45), (0, -127)
FREE_CHIPS, FREE_CHIPS_CLOSE, GIFT_ROW_BUTTON = (10, 150), (100, -215), (67, 150)
TOP_BAR_BACK = (-110, 150)
# The shot of a popup in the frame after its opening (no golden: compared with the popup settled).
OPENING = "-opening"
TIMER_CLOSE = (94, 72)
PRIZES, PRIZES_CLOSE, LEAGUE_BUTTON, RANK = (-107, -218), (107, 90), (0, -218), (107, -218)
NEW_BALLS = (132, 40)
RANK_PRIZES, RANK_PRIZES_CLOSE, RANK_SHARE, RANK_SHARE_CLOSE = (0, -60), (107, 80), (95, -60), (125, 100)
PLAYER, PROFILE_SETTINGS, SETTINGS_LINK = (0, 196), (75, -199), (75, 150)


def tour_script(tour):
    """The tour; returns the screens it opens in order, by panel class."""
    opened = []

    def visit(panel, opener, opened_text, shot_name, closer, back, gap=60, opening=False):
        """Opens panel by its opener (waiting for its log line when given), shoots it, closes it
        and shoots the screen it returned to (compared with back's golden); opening: shoots it
        too in the frame after it opened, while its open tween still grows it."""
        if opener is not None:
            tour.tap(*opener, wait=opened_text)
        if opening:
            tour.shot(shot_name + OPENING, 1)
        tour.shot(shot_name, gap)
        opened.append(panel)
        if closer == "key":
            tour.key()
        elif closer is not None:
            tour.tap(*closer)
        if back:
            tour.shot(back + "-after-" + shot_name, 60)

    # The title's notice, closed by its OK button on the way to the lobby.
    tour.wait("title screen: step 14 ShowNotices")
    tour.shot("notice-image")
    opened.append("PanelNoticeImagePopup")
    tour.tap(*NOTICE_OK)
    tour.wait("phase LobbyPhase entered")
    tour.shot("home", 60)
    # Two fingers on the opener in one frame: one popup, one close.
    tour.tap(*LINK_REWARD_VIEW, fingers=2, wait="PanelManager: PanelSocialLinkReward is open already")
    visit("PanelSocialLinkReward", None, None, "link-reward", LINK_REWARD_CLOSE, "home")
    # The tutorial's close button shows 4.5 s after the opening.
    visit("PanelTutorial", TUTORIAL, "popups: Tutorial Screen opened by TutorialButton", "tutorial", None, None)
    tour.tap(*TUTORIAL_CLOSE, gap=320)
    tour.shot("home-after-tutorial")
    # Again, left by the back key: nothing while the close button is hidden, then as by its tap.
    tour.tap(*TUTORIAL, wait="popups: Tutorial Screen opened by TutorialButton")
    tour.key(60)
    tour.key(260)
    tour.lines.append("%d wait %s\n" % (tour.frame, TUTORIAL_BACK))
    tour.shot("home-after-tutorial-back")
    visit("PanelFriendInvitations", INVITE_A_FRIEND, "invitation: rows", "friends-before", None, None, gap=90)
    tour.tap(*FIRST_FRIEND_ANSWER)
    tour.tap(*MESSAGE_YES, wait="invitation: F3 has come in")
    tour.shot("friends")
    visit("PanelPlayerSearch", SEARCH, "popups: the F popup opens", "player-search", "key", "friends")
    visit("PanelFriendGiftPopup", GIFTS, "popups: PanelFriendGiftPopup opened by GiftButton", "friend-gift", GIFT_CLOSE,
          "friends")
    tour.tap(*FRIEND_SCREEN_BACK)
    tour.shot("home-after-friends")
    tour.tap(*RANDOM_MATCH, wait="lobby: screen 1")
    tour.shot("match")
    visit("PanelPopupChangeBall", BALL, "popups: PanelPopupChangeBall opened by BallButton", "ball-change", BALL_CLOSE,
          "match")
    visit("PanelPopupChipsNeeded", CHIPS_NEEDED, "popups: PanelPopupChipsNeeded opened by ChipsNeededButton",
          "chips-needed", CHIPS_NEEDED_CLOSE, "match", opening=True)
    visit("PanelNearbyRankingPopup", PRIZES, "popups: PanelNearbyRankingPopup opened by PrizesButton", "nearby-ranking",
          PRIZES_CLOSE, "match")
    visit("PanelLeagueSharePopup", LEAGUE_BUTTON, "popups: PanelLeagueSharePopup opened by LeagueButton", "league-share",
          "key", "match")
    visit("PanelPopupNewBalls", NEW_BALLS, "popups: PanelPopupNewBalls opened by NewBallsButton", "new-balls", "key", "match")
    # The league panel, and over it the league's prizes and the rank to share.
    visit("PanelRank", RANK, "popups: PanelRank opened by RankButton", "rank", None, None)
    visit("PanelRankRewardPreviewPopup", RANK_PRIZES, "popups: PanelRankRewardPreviewPopup opened by RewardsButton",
          "rank-rewards", RANK_PRIZES_CLOSE, "rank")
    visit("PanelRankSharePopup", RANK_SHARE, "popups: PanelRankSharePopup opened by ShareButton", "rank-share",
          RANK_SHARE_CLOSE, "rank")
    tour.key()
    tour.shot("match-after-rank")
    visit("PanelFreeChips", FREE_CHIPS, "popups: PanelFreeChips opened by FreeChipsButton", "free-chips", None, None)
    opened.append("PanelCurrencyBar")
    visit("PanelPopupTimerPurchase", GIFT_ROW_BUTTON, None, "timer-purchase", TIMER_CLOSE, "free-chips")
    tour.tap(*FREE_CHIPS_CLOSE)
    tour.shot("match-after-free-chips")
    # The social link from the lobby's home screen.
    tour.tap(*TOP_BAR_BACK, wait="lobby: screen 0")
    tour.tap(*LINK_BUTTON, wait="lobby: play menu linked")
    tour.shot("linked", 10)
    visit("PanelFriendInvitations", INVITE_A_FRIEND, "invitation: rows", "friends-linked", None, None, gap=90)
    visit("PanelPopupInviteFriends", FRIEND_TAB, None, "invite-friends", INVITE_FRIENDS_CLOSE, "friends-linked")
    tour.key()
    tour.shot("linked-after-friends-linked")
    # A friend of the play menu's list invited: the match screen, the friend on the status bar.
    tour.tap(*FIRST_FRIEND_INVITE, wait="invite badge: shown for ")
    tour.shot("invite-badge")
    return opened


def content_panels(content):
    """The area's panels the built content holds: (prefab file, object path, class)."""
    found = []

    def walk(made, path, prefab):
        here = path + "/" + made.get("name", "") if path else made.get("name", "")
        for component in made.get("components", []):
            name = component.get("script", "")
            if name in AREA_CLASSES or (prefab == SOCIAL_PREFAB and name.startswith("Panel")):
                found.append((prefab, here, name))
        for child in made.get("children", []):
            walk(child, here, prefab)

    for path in sorted(glob.glob(os.path.join(content, "Prefabs", "*.prefab"))):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f), "", os.path.basename(path))
    with open(os.path.join(content, "Levels", "Start.scene"), encoding="utf-8") as f:
        scene = json.load(f)
    placed = json.dumps(scene)
    return [entry for entry in found if '"Prefabs/%s"' % entry[0] in placed]


# The splash's pictures by id, as make_title.py orders them.
SPLASH_PICTURES = ["maker", "lane"]


def check_splash(lines, shots, update, output):
    """At launch the splash shows its pictures in turn in the start phase (the maker's line on the
    first alone), and its end moves the start phase on to the title, once."""
    marks = ["start marker: shown", "splash: picture 0 (splash_maker) for 1.0 s",
             "splash: picture 1 (splash_lane) for 1.0 s", "splash: done", "title screen: step 0 OpenTitle"]
    found = [line for line in lines if line in marks]
    if found != marks:
        fail("the splash's pictures, then the title once: %s" % found, output)
    for picture, path in shots.items():
        problem = golden.compare(path, "splash-%s.png" % picture, update=update, share=0.01)
        if problem:
            fail("splash %s: %s" % (picture, problem))


def check_runs():
    player, data, setup, tools, table_set, content = sys.argv[1:7]
    update = "--update-golden" in sys.argv[7:]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun, serve_table_set, table_set_version
    version = table_set_version(table_set)

    def play(run, script, frames=12000):
        status, output = run.play(script, frames=frames)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        return output

    with tempfile.TemporaryDirectory() as work:
        with GameRun(tools, player, data, setup, os.path.join(work, "r1"), layout_dump=True) as run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version)
            splash = {picture: os.path.join(work, "splash-%s.png" % picture) for picture in SPLASH_PICTURES}
            first = play(run, "".join("%d wait splash: picture %d\n%d screenshot %s\n" % (i * 30 + 1, i, i * 30 + 20, splash[picture])
                                      for i, picture in enumerate(SPLASH_PICTURES)) +
                         "61 wait title screen: step 16 Finish\n66 quit\n")
            with open(run.accounts, encoding="utf-8") as f:
                accounts = json.load(f)
        lines = first.splitlines()
        title = "title screen: step 0 OpenTitle"
        if "start marker: shown" not in lines or title not in lines or lines.index("start marker: shown") > lines.index(title):
            fail("the start screen's marker shows in the start phase, before the title", first)
        check_splash(lines, splash, update, first)
        # A gift timer that has not run out, so that the gift's button offers the timer's restart.
        accounts["K000001"].update({"balance0": 12, "timerms": 3600000})
        accounts["K000050"] = dict(accounts["K000001"])

        def again(name):
            run = GameRun(tools, player, data, setup, os.path.join(work, name), layout_dump=True)
            shutil.copytree(os.path.join(work, "r1", "home"), run.home)
            shutil.copytree(os.path.join(work, "r1", "caches"), run.caches)
            return run

        game_accounts = {"K000001": {"userId": 101, "name": "Bowler 1", "friends": FRIENDS}}
        tour = Tour(work)
        opened = tour_script(tour)
        with again("r2") as run:
            cache = os.path.join(run.caches, "Korva", "korva-player")
            os.makedirs(cache, exist_ok=True)
            with open(os.path.join(cache, "social_user_42.json"), "w", encoding="utf-8") as out:
                json.dump({"name": CODED_NAME}, out)
            with open(os.path.join(run.home, "Korva", "korva-player", "PlayerPrefs.txt"), "a", encoding="utf-8") as prefs:
                prefs.write(SEEN_SEASON)
            tables = serve_table_set(run, table_set)
            serve_notice(run, setup)
            run.start(tables=tables, table_version=version, accounts=accounts, services=SERVICES,
                      game_scenario={"accounts": game_accounts, "replies": FRIEND_REPLIES, "pushes": LEAGUE_PUSHES})
            output = play(run, tour.script())
            posts = [(p["type"], json.loads(p["json"]) if p["json"] else None) for p in run.web_posts()]
            calls = [call for call in run.game_calls() if "rmi" in call]
        layout = check_layout.failure(work)
        if layout:
            fail(layout)
        check_tour(tour, opened, output, posts, calls, update)
        check_numbers(output, accounts["K000001"], content)

        # ---- the logout from the settings ----
        with again("r3") as run:
            tables = serve_table_set(run, table_set)
            serve_notice(run, setup)
            with open(setup, encoding="utf-8") as f:
                login_key = [line.split("=", 1)[1].split(",")[0].strip() for line in f
                             if line.startswith("webApiKeys")][0]
            run.start(tables=tables, table_version=version, accounts=accounts, services=SERVICES,
                      web_scenario={"10": [{"reply": {login_key: "K000050"}}]})
            # The title's notice closed by the back key on the way in.
            script = ("1 wait title screen: step 14 ShowNotices\n40 key Escape\n41 wait phase LobbyPhase entered\n" +
                      tap(60, *RANDOM_MATCH) + "61 wait lobby: screen 1\n" +
                      tap(70, *PLAYER) + tap(120, *PROFILE_SETTINGS) + tap(170, *SETTINGS_LINK) +
                      "171 wait phase LobbyPhase entered (2)\n180 quit\n")
            output = play(run, script)
        if output.splitlines().count(NOTICE_BACK) != 1:
            fail("the back key closes the title's notice once", output)
        lobby = [line for line in output.splitlines() if line.startswith(("phase LobbyPhase entered", "lobby: screen",
                                                                          "phase TitlePhase entered"))]
        if lobby[-2:] != ["phase LobbyPhase entered (2)", "lobby: screen 0"] or "lobby: screen 1" not in lobby:
            fail("after the settings' link logged out the lobby opens home: %s" % lobby, output)
        if "title screen: step 0 OpenTitle" not in output.split("lobby: screen 1", 1)[1]:
            fail("the logout went through the title", output)

    listed = sorted(set(opened))
    print("tour: " + ", ".join(opened))
    held = content_panels(content)
    missing = sorted(set(name for _, _, name in held) - set(opened))
    if missing or len(held) != len(listed):
        fail("the tour opens %s; the start scene holds %s" % (listed, held))


def check_opening(opening, settled, under):
    """The popup a frame into its open tween: drawn over the screen it opened on, and smaller
    than it settles (its clip grows it from 0.7 of its size for 0.18 s, some six frames)."""
    def differing(a, b):
        a, b = golden.load(a), golden.load(b)
        return sum(1 for p, q in zip(a.getdata(), b.getdata()) if sum(abs(x - y) for x, y in zip(p, q)) > 60) / float(a.size[0] * a.size[1])

    if differing(opening, under) < 0.05:
        fail("the popup is drawn in the frame after it opened (%.3f of the screen differs from the screen under it)"
             % differing(opening, under))
    if differing(opening, settled) < 0.02:
        fail("the popup grows in as it opens: a frame after it opened it is drawn as it settles (%.3f differs)"
             % differing(opening, settled))


def check_tour(tour, opened, output, posts, calls, update):
    lines = output.splitlines()
    shots = dict(tour.shots)
    # Each screen against its golden; each return against the screen it returned to.
    for name, path in tour.shots:
        if name.endswith(OPENING):
            check_opening(path, shots[name[:-len(OPENING)]], shots["match"])
            continue
        base = name.split("-after-")[0]
        problem = golden.compare(path, "tour-%s.png" % base, update=update and base == name, share=0.01,
                                 masks=SHOT_MASKS.get(base, ()))
        if problem:
            fail("%s: %s" % (name, problem))
    # Two fingers on one opener: one popup, one level, one close.
    if [line for line in lines if line.startswith("PanelManager: PanelSocialLinkReward is open already")] != \
            ["PanelManager: PanelSocialLinkReward is open already"]:
        fail("the second touch on the link reward opens nothing more", output)
    # The friend rows: three from 4033; after 4037, 4039 and 4035 F1 gone and F2 marked.
    rows = [line for line in lines if line.startswith("invitation: rows")]
    if not rows or rows[0] != "invitation: rows [request F1, request F2, request F3]":
        fail("the friend screen lists the three friends of 4033: %s" % rows[:1], output)
    after = rows[rows.index(rows[0]):]
    if "invitation: rows [request F2 set, request F3]" not in after:
        fail("4037 takes F1's row, 4039 marks F2's: %s" % after, output)
    if not [c for c in calls if c["rmi"] == 3027 and c["args"][0] == "F1"]:
        fail("the answer's yes sends 3027 for F1: %s" % [c["rmi"] for c in calls])
    before, later = golden.load(shots["friends-before"]), golden.load(shots["friends"])
    if before is None or later is None or list(before.getdata()) == list(later.getdata()):
        fail("the friend screen's rows are drawn anew after the messages")
    # Request 10 with the social id and the cached name; linked at once.
    register = [body for kind, body in posts if kind == 10]
    if len(register) != 1 or "42" not in register[0].values() or CODED_NAME not in register[0].values():
        fail("one request 10 with the social id and name: %s" % register, output)
    linked_at = lines.index("lobby: play menu linked")
    if not [line for line in lines[:linked_at] if "not linked" in line]:
        fail("the play menu showed the unlinked state before", output)
    check_reward_marks(shots)
    shot = golden.load(shots["linked"])
    # The name's label around (-50, 222): white text, and no red from its codes.
    scale = shot.size[0] / 320.0
    name_box = [shot.getpixel((int((160 + x) * scale), int((240 - y) * scale))) for x in range(-110, 10) for y in range(214, 231)]
    if any(p[0] > 180 and p[1] < 90 and p[2] < 90 for p in name_box) or not any(min(p) > 200 for p in name_box):
        fail("the status bar draws the coded name as white text")


# The marks beside the reward amounts (make_lobby.py's and make_social.py's layouts on the touch
# screen: centre, drawn size; the friend screen is drawn at 0.75) and the icon each must be: the
# peer's link and invitation rewards are gold, as the captions beside them say.
REWARD_MARKS = {"home": [((-117, -10), 16), ((133, -10), 16)], "friends": [((60, -210), 12)]}


# The friend screen's first invitation milestone (its tables' 20 invitations for 500 chips): its
# goal beside a friend and its reward beside the chips icon, on the row's frame (read just above
# each mark: the screen's shading runs across the row).
MILESTONE_MARKS = [((-100.5, -112.5), "icon_friend", "goal"), ((58.5, -112.5), "icon_chips", "reward")]


def check_reward_marks(shots):
    for shot, marks in REWARD_MARKS.items():
        image = golden.load(shots[shot])
        for (x, y), size in marks:
            # Laid over the screen just left of the mark.
            background = image.getpixel(golden.screen_point(image, x - size, y))
            shown, off = golden.nearest_icon(image, x, y, size, background, golden.CURRENCY_ICONS)
            if shown != "icon_gold" or off > golden.ICON_OFF:
                fail("%s: the gold reward at (%d, %d) is marked by %s (off %.1f), not the gold icon" % (shot, x, y, shown, off))
    image = golden.load(shots["friends"])
    for (x, y), icon, what in MILESTONE_MARKS:
        background = image.getpixel(golden.screen_point(image, x, y + 6))
        shown, off = golden.nearest_icon(image, x, y, 12, background, golden.CURRENCY_ICONS + ["icon_friend"])
        if shown != icon or off > golden.ICON_OFF:
            fail("friends: the milestone's %s is marked by %s (off %.1f), not %s" % (what, shown, off, icon))


def check_numbers(output, account, content):
    """The balances bar, the prizes, the league places and prizes and the new balls against the
    peers' and tables' values."""
    lines = output.splitlines()
    bar = ["currency bar: gold %d" % account["balance0"], "currency bar: chips %d" % account["balance1"]]
    if [line for line in bar if line not in lines]:
        fail("the balances bar shows the account's gold and chips: %s" % [l for l in lines if l.startswith("currency bar")],
             output)
    with open(os.path.join(content, "..", "Tables", "tables.json"), encoding="utf-8") as f:
        tables = json.load(f)["tables"]
    table = tables["rank_reward_table0.txt"]
    kinds = ["currency1", "currency2", "currency3", "ball", "pinset"]
    ordered = sorted(table, key=lambda row: (row["grade"], row["rankFrom"]))
    expected = ", ".join("%d %d" % (kinds.index(row["rewardKind"]) + 1, row["rewardAmount"]) for row in ordered[1:4])
    if "nearby ranking: rows [%s]" % expected not in lines:
        fail("the prizes popup shows the table's rows [%s]: %s" % (expected, [l for l in lines if l.startswith("nearby")]),
             output)
    # The league's prizes: the first three rows of the type-1 reward table by rank.
    league_rows = sorted(tables["rank_reward_table1.txt"], key=lambda row: row["rankFrom"])[:3]
    expected = ", ".join("%d %d" % (kinds.index(row["rewardKind"]) + 1, row["rewardAmount"]) for row in league_rows)
    if "rank reward preview: rows [%s]" % expected not in lines:
        fail("the league prizes popup shows the table's rows [%s]: %s" % (expected, [l for l in lines if l.startswith("rank reward")]),
             output)
    # The new balls: the ball table's offers on sale that the account does not hold, in order.
    offers = tables["shop_ball_table.txt"]
    owned = [ball["id"] for ball in account.get("balls", [{"id": i} for i in ACCOUNT_BALLS])]
    balls = [row["ballId"] for row in offers if row["onSale"] == 1 and row["ballId"] not in owned][:3]
    new_balls = "popups: PanelPopupNewBalls opened by NewBallsButton with balls [%s]" % ", ".join(map(str, balls))
    if new_balls not in lines:
        fail("%s: %s" % (new_balls, [l for l in lines if "PanelPopupNewBalls" in l]), output)
    league = "league share: place %d, before %d" % (LEAGUE[1][6], LEAGUE[0][6])
    if league not in lines:
        fail("the league popup shows %s: %s" % (league, [l for l in lines if l.startswith("league share")]), output)


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        return 1
    print("social tour: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
