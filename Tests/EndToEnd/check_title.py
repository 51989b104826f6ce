#!/usr/bin/env python3
"""check_title.py PLAYER DATA_FOLDER SETUP TOOLS

The game's start-up in the real player on the built start scene, against the local peers started
by tools/GameRun, driven by touch scripts that wait for the game's log lines:

  run 1 (new player): boot's frame rate 50 and sleep -1; title step ids 0 .. 16 in order with 13
        and no 12; four tables, the last one slow, show 75 % while it comes, the busy icon's dot
        running round its ring meanwhile (shots a few frames apart); requests 0, 2, 3, 4
        carry their parameters (deciphered at the server); the game server sees the login of the
        new id with the reply's session code; the notice list (its address from the address table
        of the set) shows its three notices with an image, one after another, the image two of
        them share downloaded once, the first drawn with its picture (a golden); the first-play
        welcome (a golden) waits for a tap, then phase 4.
  run 2 (same device, a pending purchase kept): request 0 carries table version 7, no request 3;
        of set 8 only its one listed table is fetched; only the forced notice (same day, same list version); the login
        reply's reward note shows after it with its text (a golden) until a tap; the purchase is
        credited once in the server's ledger; phase 3.
  run 3: version code 2 makes the next request 0 carry version 0 and fetch every table; a failed
        login shows the retry popup, whose tap restarts without requests 2 and 3; a new list version
        shows every notice again the same day; phase 3. The
        device copy (run 1's) still holds the purchase run 2 had credited: its resent grant is
        answered as already credited and the ledger keeps its one credit.
  run 4: version code 3 stops at its popup (no further request), which is drawn (its golden) and
        whose button opens the store page.
  run 5: version code 4 shows the server notice with its window; its tap restarts; phase 3."""
import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-20000:] if output else ""))


def game_lines(output):
    return [line for line in output.splitlines()
            if line.startswith(("title", "boot:", "phase ", "popup:"))]


def steps_of(output):
    return [int(line.split()[3]) for line in output.splitlines() if line.startswith("title screen: step ")]


TAP = "{f} 0 began 160 240\n{g} 0 ended 160 240\n"
# The message popup's buttons (Content/Game/Screens/make_content.py's layout (x, y) at 160 + x,
# 240 - y on the 320 x 480 touch screen): the lone OK of the retry popup at (0, -90), the period
# notice's OK at (-75, -90).
RETRY_TAP = "{f} 0 began 160 330\n{g} 0 ended 160 330\n"
NOTICE_TAP = "{f} 0 began 85 330\n{g} 0 ended 85 330\n"
# The version popup's frame and its store button, and the store page it opens
# (Content/Game/Start/make_version_popup.py).
VERSION_BOX = (20, 130, 300, 350)
STORE_TAP = "{f} 0 began 160 305\n{g} 0 ended 160 305\n"
STORE_PAGE = "https://store.korva-bowling.invalid/app"
# The first notice with its picture and the first play's welcome (make_title_panels.py).
NOTICE_BOX = (18, 38, 302, 422)
FIRST_PLAY_BOX = (20, 120, 300, 360)
# A reward note of the login reply, and its panel's frame (make_title_panels.py).
REWARD_NOTE = {"a": 3, "b": 1, "c": 500, "text": "500 chips for coming back"}
REWARD_NOTICE_BOX = (20, 130, 300, 350)
# The title's busy icon (make_title.py): a ring of eight dim cells, 8 units each, one of the four
# at its edges' middles lit in turn (the atlas's busy_ frames, Content/Game/Screens/Atlas).
BUSY = (0, -175)
BUSY_MASK = (146, 401, 174, 429)
BUSY_CELLS = [(0, 8), (8, 0), (0, -8), (-8, 0)]
BUSY_CORNERS = [(-8, 8), (8, 8), (8, -8), (-8, -8)]
# Frames between the busy icon's shots, primes, so that whatever the frame time the shots do not
# all fall on one of its four frames (4 a second, at most one step a player frame).
BUSY_GAPS = (7, 11, 13)


def busy_frame(path):
    """The lit cell of the busy icon's ring in a shot, or what is wrong with the ring."""
    image = golden.load(path)
    if image is None:
        return "no shot"

    def cell(dx, dy):
        return image.getpixel(golden.screen_point(image, BUSY[0] + dx, BUSY[1] + dy))
    lit = [i for i, (dx, dy) in enumerate(BUSY_CELLS) if cell(dx, dy)[0] > 200 and cell(dx, dy)[1] > 170]
    dim = [cell(dx, dy) for dx, dy in BUSY_CORNERS + [c for i, c in enumerate(BUSY_CELLS) if i not in lit]]
    if len(lit) != 1 or not all(80 < p[0] < 150 and 70 < p[1] < 140 and p[2] < 110 for p in dim):
        return "not one lit cell of the ring: %s" % [cell(dx, dy) for dx, dy in BUSY_CELLS + BUSY_CORNERS]
    return lit[0]


def setup_value(setup, name):
    with open(setup, encoding="utf-8") as f:
        for line in f:
            if "=" in line and line.split("=", 1)[0].strip() == name:
                return line.split("=", 1)[1].strip()
    fail("the setup has no " + name)


def scrambled(text, key):
    data, key = text.encode("utf-8"), key.encode("utf-8")
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def png(width, height, rgb):
    """A plain RGB PNG, written here from the format (zlib, CRC-32), not by the engine."""
    import struct
    import zlib
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def serve_set(run, setup, list_version=1, hold_last=False):
    """The four tables (the last one held until RELEASE_LAST is served, at once unless hold_last),
    the address table naming the notice list, the list of three notices (two of one image, one
    forced) and the two images: the stand-in peers' two posters (tools/GameRun/notice_picture.py)."""
    import notice_picture
    run.start_download_server()
    if not hold_last:
        run.serve(RELEASE_LAST, "")
    key = setup_value(setup, "tableKey")
    for name in ("one", "two", "four"):
        run.serve("tables/%s.txt" % name, scrambled("<Row><id>%s</id></Row>" % name * 6, key))
    run.serve("tables/address_table.txt", scrambled(
        "<Row><language>English</language><address>%s</address></Row>" % run.url("notices/list.json"), key))
    run.serve("notices/a.png", notice_picture.png(0))
    run.serve("notices/b.png", notice_picture.png(1))
    run.serve("notices/list.json", json.dumps({"version": list_version, "notices": [
        {"image": run.url("notices/a.png"), "destination": 3},
        {"image": run.url("notices/b.png"), "force": True},
        {"image": ""},
        {"image": run.url("notices/a.png")}]}))


def shown_notices(output):
    return [line.split()[2].rsplit("/", 1)[1] for line in output.splitlines()
            if line.startswith("title: notice ") and line.endswith(" shown")]


# Taps that close the notices one after another as the title shows them. A script's frames go on
# from a wait's frame, so each tap comes after the frame given.
def notice_taps(after):
    return "".join(TAP.format(f=after + 10 * k, g=after + 10 * k + 1) for k in range(1, 4))


# The notices count days: every run's clock starts at the same noon, so the runs share one day
# whenever they run.
CLOCK = "2026-06-01 12:00:00"


def check_message_popup(path):
    """The retry popup is drawn: its frame over the screen's centre, its OK button's blue face where
    the tap goes (Content/Game/Screens/make_content.py's colours and layout). The shot may be of a
    larger window than the 320 x 480 touch screen."""
    from PIL import Image
    image = Image.open(path).convert("RGB")
    scale = image.width / 320.0
    def at(x, y):
        return image.getpixel((int(x * scale), int(y * scale)))
    r, g, b = at(160, 330)
    if not (b > 150 and b > r + 60):
        fail("the retry popup's OK button is not drawn at (160, 330): %s" % ((r, g, b),))
    frame, outside = at(160, 200), at(160, 30)
    if sum(abs(x - y) for x, y in zip(frame, outside)) < 20 or at(160, 102) < (200, 200, 200):
        fail("the retry popup's frame is not drawn: %s inside, %s outside, %s on its edge" % (frame, outside, at(160, 102)))


# The last table is held by the server until the test releases it, not trickled at a wall-clock
# pace: the request queue's time-out counts the player's frames (60 a second of its stepped clock),
# so a quiet machine ran them past it before a slow table could arrive, and a loaded one did not.
RELEASE_LAST = "release-four"


def play(run, script, frames=20000):
    status, output = run.play(script, frames=frames, clock=CLOCK)
    if status != 0:
        fail("the player ended with status %d" % status, output)
    return output


def posts_of(run, since=0):
    return [(p["type"], json.loads(p["json"]) if p["json"] else None) for p in run.web_posts()[since:]]


def check_runs():
    player, data, setup, tools = sys.argv[1:5]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun

    tables = ["tables/address_table.txt", "tables/one.txt", "tables/two.txt", "hold/tables/four.txt?until=" + RELEASE_LAST]
    with tempfile.TemporaryDirectory() as work:
        # ---- run 1: a new player ----
        with GameRun(tools, player, data, setup, os.path.join(work, "r1")) as run:
            serve_set(run, setup, hold_last=True)
            run.start(tables=tables, table_version=7)
            notice_shot, first_play_shot = os.path.join(work, "notice.png"), os.path.join(work, "first-play.png")
            busy_shots = [os.path.join(work, "busy%d.png" % i) for i in range(len(BUSY_GAPS) + 1)]
            busy_frames = [2 + sum(BUSY_GAPS[:i]) for i in range(len(busy_shots))]
            after = busy_frames[-1]
            launched = run.launch("1 wait title screen: tables 75 %\n" +
                                  "".join("%d screenshot %s\n" % (f, s) for f, s in zip(busy_frames, busy_shots)) +
                                  "%d wait title screen: step 14 ShowNotices\n%d screenshot %s\n" % (after + 1, after + 9, notice_shot) +
                                  notice_taps(after + 1) + "%d wait title screen: step 16 Finish\n%d screenshot %s\n" % (
                                      after + 32, after + 58, first_play_shot) + TAP.format(f=after + 60, g=after + 61) +
                                  "%d wait phase MatchReadyPhase entered\n%d quit\n" % (after + 61, after + 62),
                                  frames=20000, clock=CLOCK)
            # The last table comes once the busy icon's shots are taken.
            deadline = time.monotonic() + 280
            while not os.path.exists(busy_shots[-1]) and launched.process.poll() is None and time.monotonic() < deadline:
                time.sleep(0.01)
            run.serve(RELEASE_LAST, "")
            status, output = launched.finish(280)
            if status != 0:
                fail("the player ended with status %d" % status, output)
            for shot, box, masks in ((notice_shot, NOTICE_BOX, [BUSY_MASK]), (first_play_shot, FIRST_PLAY_BOX, [])):
                differs = golden.compare(shot, os.path.basename(shot), update="--update" in sys.argv, box=box, masks=masks)
                if differs:
                    fail("the title's %s: %s" % (os.path.basename(shot), differs))
            lit = [busy_frame(shot) for shot in busy_shots]
            if not all(isinstance(i, int) for i in lit) or len(set(lit)) < 2:
                fail("the busy icon's dot runs round its ring while the last table comes: %s" % lit, output)
            lines = game_lines(output)
            if "boot: frame rate 50, sleep time-out -1" not in lines:
                fail("boot sets 50 fps and sleep -1", output)
            if steps_of(output) != [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16]:
                fail("the title's step ids: %s" % steps_of(output), output)
            percents = [line for line in lines if line.startswith("title screen: tables ")]
            if "title screen: tables 75 %" not in percents or "title screen: tables 100 %" in percents:
                fail("75 %% with one of four tables left: %s" % percents, output)
            # A new day: all three notices with an image, the one image of two asked for once.
            if shown_notices(output) != ["a.png", "b.png", "a.png"]:
                fail("the day's notices: %s" % shown_notices(output), output)
            if [line for line in run.downloads() if "/notices/" in line] != [
                    "GET /notices/list.json", "GET /notices/a.png", "GET /notices/b.png"]:
                fail("each notice image is downloaded once: %s" % run.downloads())
            posts = posts_of(run)
            kinds = [kind for kind, _ in posts]
            if kinds != [0, 2, 3, 4]:
                fail("requests 0, 2, 3, 4 in order: %s" % kinds)
            expected = [
                {"build": 8, "clientversion": 10008, "tableversionnum": 0, "loginflag": 1, "uid": ""},
                {"uid": ""},
                {"mail": "", "nam": "", "pwd": "", "loginflag": 1, "cli": "LX"},
                {"uid": "K000001", "loginflag": 1, "cli": "LX", "pwd": ""},
            ]
            for (kind, body), want in zip(posts, expected):
                if body != want:
                    fail("request %d carries %s, not %s" % (kind, body, want))
            # The record as the login reply filled it: the account the web API made (money 1000)
            # and the reply's values (user 7, two balls).
            logged = [line for line in lines if line.startswith("title: logged in as ")]
            if len(logged) != 1 or not logged[0].startswith(
                    "title: logged in as K000001 (user 7, level 1, money 1000, currency0 0, strikes 11, balls 2)"):
                fail("the login reply fills the records: %s" % logged, output)
            logins = [c for c in run.game_calls() if c.get("rmi") == 3001]
            if len(logins) != 1 or logins[0]["args"] != ["K000001", 1234]:
                fail("the game server's login: %s" % logins)
            if "phase MatchReadyPhase entered (1)" not in lines or "phase LobbyPhase entered (1)" in lines:
                fail("a new player goes from the first-play panel to phase 4: %s" % lines, output)
            home, caches = run.home, run.caches

        # ---- run 2: the same device, with a purchase paid but not credited ----
        # The player's persistent data folder, as the engine makes it of XDG_DATA_HOME.
        documents = os.path.join(home, "Korva", "korva-player")
        os.makedirs(documents, exist_ok=True)
        pending = os.path.join(documents, "pending_purchases.json")
        with open(pending, "w", encoding="utf-8") as out:
            json.dump({"list": [{"order": "O-kept-1", "productid": "chips_100", "receipt": "receipt-1",
                                 "extra": "", "uid": "K000001"}]}, out)

        def again(name, **start):
            run = GameRun(tools, player, data, setup, os.path.join(work, name))
            import shutil
            shutil.copytree(home, run.home)
            shutil.copytree(caches, run.caches)
            with open(os.path.join(work, "r1", "accounts.json"), encoding="utf-8") as f:
                start.setdefault("accounts", json.load(f))
            return run, start

        ledger = os.path.join(work, "ledger.log")
        run, start = again("r2")
        with run:
            run.ledger = ledger
            serve_set(run, setup)
            # Set 8 changes the address table only (this run's notice list address).
            run.start(tables=tables[:1], table_version=8, web_scenario={"4": [{"reply": {"rewardnotices": [REWARD_NOTE]}}]},
                      **start)
            reward_shot = os.path.join(work, "reward-notice.png")
            output = play(run, "1 wait title screen: step 14 ShowNotices\n" + TAP.format(f=10, g=11) +
                          "11 wait title: reward notice %d shown\n41 screenshot %s\n" % (REWARD_NOTE["a"], reward_shot) +
                          TAP.format(f=43, g=44) + "44 wait phase LobbyPhase entered\n45 quit\n")
            if shown_notices(output) != ["b.png"]:
                fail("the same day and list version: only the forced notice: %s" % shown_notices(output), output)
            # The login reply's reward note, after the notices, closed by its tap before the lobby.
            order = [line for line in game_lines(output)
                     if line.startswith(("title: notice ", "title: reward notice ")) and line.endswith(" shown") or
                     line.startswith("phase Lobby")]
            if [line.split()[1] for line in order] != ["notice", "reward", "LobbyPhase"]:
                fail("the notice, the reward notice, then the lobby: %s" % order, output)
            differs = golden.compare(reward_shot, "reward-notice.png", update="--update" in sys.argv, box=REWARD_NOTICE_BOX)
            if differs:
                fail("the title's reward-notice.png: %s" % differs)
            posts = posts_of(run)
            kinds = [kind for kind, _ in posts]
            if kinds != [0, 2, 4, 101]:
                fail("a returning player sends 0, 2, 4 and the purchase's grant: %s" % kinds, output)
            if posts[0][1]["tableversionnum"] != 7 or posts[0][1]["uid"] != "K000001":
                fail("request 0 carries the cached table version and the saved id: %s" % posts[0][1])
            # The set's digest listing first: this set has none, and is read unchecked.
            if [line for line in run.downloads() if "/tables/" in line] != ["GET /tables/digests.txt", "GET /tables/address_table.txt"]:
                fail("only the listed table of the newer set is fetched: %s" % run.downloads())
            with open(ledger, encoding="utf-8") as f:
                credits = [json.loads(line) for line in f if line.strip()]
            if [c["order"] for c in credits] != ["O-kept-1"] or credits[0]["product"] != "chips_100":
                fail("the pending purchase is credited once: %s" % credits, output)
            kept = os.path.join(run.home, os.path.relpath(pending, home))
            if os.path.exists(kept):
                with open(kept, encoding="utf-8") as f:
                    if "O-kept-1" in f.read():
                        fail("the credited purchase is no longer pending")
            if "phase LobbyPhase entered (1)" not in game_lines(output):
                fail("a returning player reaches the lobby", output)

        # ---- run 3: version code 2, then a failed login and the retry ----
        run, start = again("r3")
        with run:
            run.ledger = ledger
            serve_set(run, setup, list_version=2)
            run.start(tables=tables, table_version=7, web_scenario={"0": [{"code": 2}, {}], "4": [{"code": 9}, {}]}, **start)
            popup_shot = os.path.join(work, "retry-popup.png")
            # Shot and tapped once the popup's open tween has ended (touches wait for it).
            output = play(run, "1 wait title: retry popup\n60 screenshot %s\n" % popup_shot + RETRY_TAP.format(f=61, g=62) +
                          "62 wait title screen: step 14 ShowNotices\n" + notice_taps(62) +
                          "94 wait phase LobbyPhase entered\n95 quit\n")
            check_message_popup(popup_shot)
            if shown_notices(output) != ["a.png", "b.png", "a.png"]:
                fail("a new list version shows every notice again the same day: %s" % shown_notices(output), output)
            posts = posts_of(run)
            kinds = [kind for kind, _ in posts]
            # The device copy still holds the purchase run 2 had credited: its grant is resent and
            # answered as already credited.
            if kinds != [0, 0, 2, 4, 0, 4, 101]:
                fail("code 2 restarts, the retry after the failed login skips 2 and 3: %s" % kinds, output)
            if [body["tableversionnum"] for kind, body in posts if kind == 0] != [7, 0, 7]:
                fail("after code 2 request 0 carries version 0: %s" % posts)
            fetched = [line for line in run.downloads() if "/tables/" in line and not line.endswith("/digests.txt")]
            if len(fetched) != 4:
                fail("version 0 fetches every table again: %s" % fetched)
            steps = steps_of(output)
            if -1 not in steps or steps[steps.index(-1) + 1] != 0:
                fail("the failure shows no step, then step 0: %s" % steps)
            with open(ledger, encoding="utf-8") as f:
                if len([line for line in f if line.strip()]) != 1:
                    fail("the ledger keeps its one credit")

        # ---- run 4: version code 3 stops at its popup ----
        run, start = again("r4")
        with run:
            serve_set(run, setup)
            run.start(tables=tables, table_version=7, web_scenario={"0": [{"code": 3}]}, **start)
            version_shot = os.path.join(work, "version-popup.png")
            output = play(run, "1 wait title: the version check asks for a newer client\n60 screenshot %s\n" % version_shot +
                          STORE_TAP.format(f=61, g=62) + "120 quit\n")
            if [kind for kind, _ in posts_of(run)] != [0]:
                fail("code 3 stops the sequence: %s" % posts_of(run), output)
            differs = golden.compare(version_shot, "version-popup.png", update="--update" in sys.argv, box=VERSION_BOX)
            if differs:
                fail("the version popup: " + differs)
            if not any(line.startswith("OpenURL: " + STORE_PAGE) for line in output.splitlines()):
                fail("the version popup's button opens the store page " + STORE_PAGE, output)
            if any(line.startswith("phase ") for line in game_lines(output)):
                fail("code 3 leaves the title", output)

        # ---- run 5: version code 4, its notice, then on ----
        run, start = again("r5")
        with run:
            notice = {"message": "Lanes closed for waxing", "start": 1798761600, "end": 1798772400}
            serve_set(run, setup)
            run.start(tables=tables[:1], table_version=8, web_scenario={"0": [{"code": 4, "reply": notice}, {}]}, **start)
            # The notice's button is tapped once the popup's open tween has ended.
            output = play(run, "1 wait title: server notice\n" + NOTICE_TAP.format(f=60, g=61) +
                          "61 wait title screen: step 14 ShowNotices\n" + TAP.format(f=70, g=71) +
                          "71 wait phase LobbyPhase entered\n72 quit\n")
            # 2027-01-01 00:00 to 03:00 UTC, as Python reads the seconds.
            import datetime
            window = " - ".join(datetime.datetime.fromtimestamp(s, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M")
                                for s in (notice["start"], notice["end"]))
            if 'title: server notice "Lanes closed for waxing" ' + window not in game_lines(output):
                fail("the server notice with its window %s" % window, output)
            if [kind for kind, _ in posts_of(run)] != [0, 0, 2, 4, 101]:
                fail("closing the notice restarts: %s" % posts_of(run), output)


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        sys.exit(1)
    print("PASS")

if __name__ == "__main__":
    main()
