#!/usr/bin/env python3
"""Runs the player headless on the screens test level against the game-server peer
(tools/GameServer, --game scenario) and reads its log, the peer's calls log and screenshots.

Rankings: the harness connects, the peer logs the player in and sends both seasons (25 h 30 min
left) and both ranking states (league rank 4); the ranking popup opens on the league tab's own
status, shot and compared with Golden/ranking-league.png; a tap on the ranking tab asks for
list 1's positions 1 to 20 (3040), which the peer answers with twenty entries (4051); a tap on
next asks for 21 to 40 and shows the second block with its previous button; a tap on an entry
opens the player card (its log line names the entry). The list's window ends above the block's
last rows: the next button lies below it until the bar beside the list is dragged down, which
scrolls the list to its end.

Roulette: on a second run the harness enters phase 11; a tap on the single spin sends 3045, the
peer's result (4058: 250 of kind 1) lands on the first piece and shows, shot and compared with
Golden/roulette-result.png.

Rating: on a third run, with rewards on, the harness opens the rate popup once logged in; a tap
on its rate button hands the rating page of the run's setup file to the desktop's opener (a stand-in on the run's
PATH that notes it) and, a second later, claims the reward (3020 in the calls log) and closes.

Taps go where the layout of Content/Game/Screens/make_ranking.py puts the buttons; the harness
logs every shown button's centre, checked against them first.

Usage: check_ranking.py <player> <data folder> [--update]"""
import json
import os
import re
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402
from check_screens import harness_lines, run_level  # noqa: E402

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
WIDTH, HEIGHT = 320, 640
USER_ID = 500
HOUR = 36000000000
SEASON_LEFT = 25 * HOUR + HOUR // 2
ROW, LIST_TOP = 22, 150
# The list's window (its top and bottom edges) and the scroll bar beside it.
LIST_WINDOW = (LIST_TOP + (ROW - 2) // 2, -200)
SCROLL_BAR_X = 154

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def screen(x, y):
    """A layout point (around the centre, y up) in the touch script's points (top left, y down)."""
    return WIDTH // 2 + x, HEIGHT // 2 - y


def entry(position, user_id):
    # userId, fallback name, grade name, display name, league rank, position, score, two longs,
    # picture id, games, wins, value, level, level experience
    return [user_id, "p%d" % position, "", "Player %d" % position, 4, position, 9000 - position * 10, 0, 0, "",
            10, 4, 0, 3, 0]


def scenario():
    block1 = [entry(p, USER_ID if p == 7 else 9000 + p) for p in range(1, 21)]
    block2 = [entry(p, 9000 + p) for p in range(21, 41)]
    state = lambda kind: [kind, 1, 4, 3000, 0, 0, 7 if kind == 0 else 33, [0, 0, 0], [0, 0, 0]]  # noqa: E731
    return {
        "accounts": {"tester": {"userId": USER_ID}},
        "pushes": [{"message": 4049, "args": [[0, 3, 0, 0, SEASON_LEFT, 1]]},
                   {"message": 4049, "args": [[1, 5, 0, 0, SEASON_LEFT, 1]]},
                   {"message": 4050, "args": [state(0)]}, {"message": 4050, "args": [state(1)]}],
        "replies": {"3040": [{"when": [0, 1, 1, 20], "send": [4051, [0, 1, 1, block1]]},
                             {"when": [0, 1, 21, 40], "send": [4051, [0, 1, 1, block2]]}],
                    "3045": [[4058, [1, [1, 0, 250]]]]},
    }


class Peer:
    def __init__(self, work, name):
        self.folder = os.path.join(work, name + "-peer")
        os.makedirs(self.folder)
        path = os.path.join(self.folder, "scenario.json")
        with open(path, "w") as out:
            json.dump(scenario(), out)
        self.calls = os.path.join(self.folder, "calls.log")
        self.process = subprocess.Popen([sys.executable, os.path.join(TOOLS, "GameServer", "game_server.py"), "--game", path,
                                         "--calls-log", self.calls], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("PORT "):
            raise SystemExit("FAILED: the game-server peer did not start: %r" % line)
        self.port = int(line.split()[1])

    def requests(self, number):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as log:
            calls = [json.loads(line) for line in log if line.strip()]
        return [c["args"] for c in calls if c.get("rmi") == number]

    def stop(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


# The league ladder around the player's rank 4, and a roulette table of ten kinds of prize.
LADDER = ["at 2 rankgrade %d %d %d 1 %d frame Rank %d" % (g, 10000 - 2000 * g, 11999 - 2000 * g, 100 * (6 - g), g)
          for g in range(1, 6)]
LOTTERY = ["at 2 lottery %d 0 %d" % (kind, amount) for kind, amount in
           ((1, 100), (2, 5), (5, 1), (1, 300), (2, 10), (1, 50), (5, 2), (1, 1000), (2, 20), (1, 250), (1, 500))]


def fixture(port, step):
    return ("player.loginId = tester\nplayer.userId = %d\n%s\nat 2 server 127.0.0.1:%d\nat 3 onranking %s\n" %
            (USER_ID, "\n".join(LADDER + LOTTERY), port, step))


def taps(lines):
    """The touch script: (frame, line) pairs, a tap being began and ended a frame apart."""
    script = []
    for frame, what in lines:
        if isinstance(what, tuple):
            x, y = screen(*what)
            script.append("%d 0 began %d %d" % (frame, x, y))
            script.append("%d 0 ended %d %d" % (frame + 1, x, y))
        else:
            script.append("%d %s" % (frame, what))
    return "\n".join(script) + "\n"


def places(lines, path):
    """Every centre the harness logged for a button, in order."""
    found = []
    for line in lines:
        m = re.match(r"harness frame \d+ button (\S+) (-?\d+) (-?\d+)$", line)
        if m and m.group(1) == path:
            found.append((int(m.group(2)), int(m.group(3))))
    return found


def button_at(lines, path):
    found = places(lines, path)
    return found[-1] if found else None


def row(i):
    return (0, LIST_TOP - ROW * i)


def drag(frame, start, end, steps=4):
    """A finger pressed at start and moved to end over a few frames, as taps() lines."""
    (x0, y0), (x1, y1) = screen(*start), screen(*end)
    lines = [(frame, "0 began %d %d" % (x0, y0))]
    for i in range(1, steps + 1):
        lines.append((frame + i, "0 moved %d %d" % (x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)))
    return lines + [(frame + steps + 1, "0 ended %d %d" % (x1, y1))]


def rankings(player, data, work, update):
    peer = Peer(work, "ranking")
    shot = os.path.join(work, "ranking-league.png")
    scrolled_shot = os.path.join(work, "ranking-scrolled.png")
    # The list's end (the next button's face, 2 short of a row) comes up to the window's bottom.
    rise = LIST_WINDOW[1] - (LIST_TOP - ROW * 20 - (ROW - 2) // 2)
    try:
        script = taps([
            (1, "wait panel PanelPopupLeagueRank shown"),
            (30, "screenshot " + shot),
            (40, (50, 280)),  # the ranking tab
            (41, "wait RankingPage/List/Grid/3Next")] +
            # The bar's thumb, from near its top at rest, dragged past the track's bottom.
            drag(50, (SCROLL_BAR_X, LIST_WINDOW[0] - 40), (SCROLL_BAR_X, LIST_WINDOW[1] - 60)) + [
            (80, "screenshot " + scrolled_shot),
            (90, (0, row(20)[1] + rise)),  # next, below twenty entries, scrolled up into the window
            (91, "wait RankingPage/List/Grid/0Previous"),
            (110, row(1)),  # position 21, below the previous button, the new block shown from its top
            (111, "wait player info:"),
            (130, "quit"),
        ])
        log = run_level(player, data, work, "ranking", fixture(peer.port, "open PanelPopupLeagueRank"), script, 100000,
                        size=(WIDTH, HEIGHT), env={"TZ": "UTC"})
    finally:
        peer.stop()
    lines = harness_lines(log)
    pages = peer.requests(3040)
    check(pages[:2] == [[0, 1, 1, 20], [0, 1, 21, 40]], "3040 for 1-20, then 21-40 in the calls log: %s" % pages)
    check(len(pages) == 2, "no other page asked for: %s" % pages)
    check(button_at(lines, "PanelPopupLeagueRank/RankingTab") == screen(50, 280), "the ranking tab where the layout puts it")
    check(button_at(lines, "PanelPopupLeagueRank/RankingPage/List/Grid/0Previous") == screen(*row(0)),
          "the previous button first: %s" % (button_at(lines, "PanelPopupLeagueRank/RankingPage/List/Grid/0Previous"),))
    # The dragged bar scrolled the list: the next button rose from below the window into it.
    nexts = places(lines, "PanelPopupLeagueRank/RankingPage/List/Grid/3Next")
    check(nexts[:1] == [screen(*row(20))] and screen(0, row(20)[1] + rise) in [(x, y + d) for x, y in nexts for d in (-2, -1, 0, 1, 2)],
          "the bar dragged down scrolls the next button %d up into the window: %s" % (rise, nexts))
    scrolled = golden.load(scrolled_shot)
    if scrolled is None:
        check(False, "no shot of the scrolled list")
    else:
        # The thumb at the track's bottom end, the track's colour left at its top.
        thumb = scrolled.getpixel(screen(SCROLL_BAR_X, LIST_WINDOW[1] + 20))
        track = scrolled.getpixel(screen(SCROLL_BAR_X, LIST_WINDOW[0] - 20))
        check(thumb[0] > 200 and thumb[1] > 150 and thumb[2] < 100 and max(track) < 120,
              "the thumb at the track's bottom (%s), its top bare (%s)" % (thumb, track))
    texts = [line for line in log.splitlines() if "player info: " in line]
    check(any("player info: p21 at 21" in t for t in texts), "the tapped entry's card opens: %s" % texts)
    labels = {m.group(1): m.group(2) for m in re.finditer(r"harness frame \d+ label (\S+) (.*)", log)}
    check(labels.get("PanelPopupLeagueRank/LeaguePage/Entered/OwnView/RemainingLabel") == "1 d 1 h left",
          "25 h 30 min left: 1 day 1 hour: %s" % labels.get("PanelPopupLeagueRank/LeaguePage/Entered/OwnView/RemainingLabel"))
    check(labels.get("PanelPopupLeagueRank/RankingPage/PositionLabel") == "No. 7", "the player's place on list 1: %s" %
          labels.get("PanelPopupLeagueRank/RankingPage/PositionLabel"))
    problem = golden.compare(shot, "ranking-league.png", update=update)
    check(problem is None, "the league page: %s" % problem)
    return log


def roulette(player, data, work, update):
    peer = Peer(work, "roulette")
    shot = os.path.join(work, "roulette-result.png")
    try:
        script = taps([
            (1, "wait panel PanelRoulette shown"),
            (20, (-75, -150)),  # the single spin
            (21, "wait roulette: result shown"),
            (40, "screenshot " + shot),
            (50, "quit"),
        ])
        log = run_level(player, data, work, "roulette", fixture(peer.port, "roulette") + "player.currency0 = 100\n", script,
                        100000, size=(WIDTH, HEIGHT), env={"TZ": "UTC"})
    finally:
        peer.stop()
    check(peer.requests(3045) == [[]], "one spin sends 3045 once: %s" % peer.requests(3045))
    shown = [line for line in log.splitlines() if "roulette: result shown" in line]
    check(shown and "You won 250 gold!" in shown[0], "the scenario's result shows: %s" % shown)
    # The pieces beside the first show random table entries: only the first, under the pointer, is compared.
    problem = golden.compare(shot, "roulette-result.png", update=update,
                             masks=[(30, 150, 144, 275), (176, 150, 290, 275), (144, 232, 176, 275)])
    check(problem is None, "the roulette's result: %s" % problem)
    return log


RATE_PAGE = "https://store.korva-bowling.invalid/rate"


def rating(player, data, work):
    peer = Peer(work, "rate")
    bin_folder = os.path.join(work, "rate-bin")
    os.makedirs(bin_folder)
    opened = os.path.join(work, "rate-opened.txt")
    opener = os.path.join(bin_folder, "xdg-open")
    with open(opener, "w") as out:
        out.write("#!/bin/sh\necho \"$1\" >> \"%s\"\n" % opened)
    os.chmod(opener, stat.S_IRWXU)
    try:
        script = taps([
            (1, "wait panel PanelRateRewardPopup shown"),
            (20, (-70, -80)),  # the rate button
            (21, "wait panel PanelRateRewardPopup hidden"),
            (40, "quit"),
        ])
        log = run_level(player, data, work, "rate", fixture(peer.port, "open PanelRateRewardPopup") + "at 2 config RewardsEnabled 1\n",
                        script, 100000, size=(WIDTH, HEIGHT), files={"GameSetup.txt": "ratePageAddress = %s\n" % RATE_PAGE},
                        env={"TZ": "UTC", "PATH": bin_folder + ":" + os.environ.get("PATH", "/usr/bin:/bin")})
    finally:
        peer.stop()
    # The opener runs detached: give it a moment to write.
    for _ in range(50):
        if os.path.exists(opened):
            break
        time.sleep(0.1)
    opens = open(opened).read().split() if os.path.exists(opened) else []
    check(opens == [RATE_PAGE], "the rating page handed to the opener once: %s" % opens)
    check(peer.requests(3020) == [[]], "the claim sent once: %s" % peer.requests(3020))
    lines = harness_lines(log)
    check(button_at(lines, "PanelRateRewardPopup/RateButton") == screen(-70, -80), "the rate button where the layout puts it: %s" %
          (button_at(lines, "PanelRateRewardPopup/RateButton"),))
    labels = [m.group(1) for m in re.finditer(r"harness frame \d+ label (\S+) ", log)]
    check("PanelRateRewardPopup/RewardText" in labels and "PanelRateRewardPopup/NoReward/Text" not in labels,
          "rewards on: the reward items, not the no-reward item")
    return log


def main():
    player, data = sys.argv[1], sys.argv[2]
    update = "--update" in sys.argv[3:]
    with tempfile.TemporaryDirectory() as work:
        logs = [rankings(player, data, work, update), roulette(player, data, work, update), rating(player, data, work)]
    if failures:
        for log in logs:
            print(log[-3000:])
        for failure in failures:
            print("FAILED: " + failure)
        sys.exit(1)
    print("ranking: pages 1 and 2 asked for and shown, the card opened, the roulette's spin and result as expected, the rating page opened and claimed")


if __name__ == "__main__":
    main()
