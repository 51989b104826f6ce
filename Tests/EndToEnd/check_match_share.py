#!/usr/bin/env python3
"""check_match_share.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SOURCE

A won online match on the built start scene, then the result's share: the real player signs up
and plays the recorded opponent (check_match.recorded_match), who throws only gutter balls, so the
local player wins. The micro-blogging stand-in reports the player logged in and answers a post with
a status carrying the posted text; the game setup names the download peer's tracking image as the
analytics service. The tables are the game's own (TABLE_SOURCE, tools/TableBuilder) with a sharing
reward (type 10) added, so that a share may claim it.

At the result the share helper captures the screen (the outcome banner) and posts it; once the
result menu is shown after the banner, the touch script presses its post button. Checked: exactly
one post with an image in the plugin call log, its text the English share text with the stage's
name and the score the rules give (Tests/Managed/Bowling/score_oracle.py) from the logged pins, its
image the PNG in the player's documents folder (Pillow decodes it, the screen's size, not one flat
colour); the press, after the menu was shown, posted the result's status text; the game server's
log holds one 3035 (the sharing reward, claimed on the post's answer); the download peer saw three tracking hits, in order: the boot event, then the
play timing and the play-end event, which the game queues in one frame and sends one after
another."""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import urllib.parse

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_match  # noqa: E402
from check_match import Failure, fail, USER, FRAMES, MENU_SHOWN  # noqa: E402

# The opponent's ten throws knock nothing down: the local player's plan (7 pins a frame) wins.
GUTTERS = [[] for _ in range(10)]
# The result screen's post button (check_match's face of it, from the screen's centre).
POST_BUTTON = check_match.RESULT_BUTTON_FACES["post"]
TRACKING = "analytics/hit.gif"
ACCOUNT = "KV-4711-1"
# The English share texts (Content/Game/Start/Resources/English.txt): ResultShare2 of the stage's
# name and the score, then ResultPostSuffix, whose leading blank the text reader trims; the stage
# is the five-frame stage 2, named by the text table's "stage_short".
SHARE_TEXT = "I bowled {1} on {0}!"
SUFFIX = "#bowling"
STAGE_NAME = "Five Frames"


def tables_with_sharing_reward(source, setup, out):
    """The game's table set with a sharing reward row; the built set's folder."""
    with open(source, encoding="utf-8") as f:
        tables = json.load(f)
    rewards = tables["tables"]["account_reward.txt"]
    if any(row["type"] == 10 for row in rewards):
        fail("the game's tables already hold a sharing reward: %s" % rewards)
    rewards.append({"type": 10, "goodsKind": 0, "amount": 20, "limit": 1})
    os.makedirs(out)
    changed = os.path.join(out, "tables.json")
    with open(changed, "w", encoding="utf-8") as f:
        json.dump(tables, f)
    builder = os.path.join(HERE, "..", "..", "tools", "TableBuilder", "table_builder.py")
    subprocess.run([sys.executable, builder, "--source", changed, "--setup", setup, "--out", out], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(out, str(tables["version"]))


def quoted(text):
    """A text as the plugin call log quotes it."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return '"' + "".join("\\u%04x" % ord(c) if ord(c) < 0x20 else c for c in escaped) + '"'


def share_script(frame):
    """After the result phase is entered: the wait for the result menu, which opens once the
    outcome banner has gone (the share helper's capture of the banner has posted by then), a tap
    on its post button, and a second for the press's request to go."""
    x, y = POST_BUTTON
    return ["%d wait %s" % (frame, MENU_SHOWN),
            "%d 0 began %d %d" % (frame + 1, 160 + x, 240 - y), "%d 0 ended %d %d" % (frame + 2, 160 + x, 240 - y),
            "%d quit" % (frame + 62)]


def hits(requests):
    """The tracking hits among the download peer's requests, each as its parameters."""
    found = []
    for line in requests:
        method, _, path = line.partition(" ")
        url = urllib.parse.urlsplit(path)
        if url.path == "/" + TRACKING:
            found.append((method, dict(urllib.parse.parse_qsl(url.query))))
    return found


def main():
    player, data, setup, tools, source = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    with tempfile.TemporaryDirectory() as work:
        table_set = tables_with_sharing_reward(source, setup, os.path.join(work, "tables"))
        services = ("murmurPlugin = result _murmurIsLoggedIn yes\n"
                    "murmurPlugin = answer _murmurPostStatusUpdateWithImage 2 requestSucceeded %s\n" %
                    json.dumps({"id": 7, "text": "RT " + SHARE_TEXT[:SHARE_TEXT.index("{")]}))

        def start_options(run):
            run.serve(TRACKING, b"GIF89a")
            return {"services": services,
                    "setup_lines": ["analyticsAddress = " + run.url(TRACKING) + "?", "analyticsAccount = " + ACCOUNT]}

        with check_match.recorded_match(tools, player, data, setup, table_set, work, recorded_down=GUTTERS,
                                        start_options=start_options) as (run, money, accounts):
            status, output = run.play(check_match.match_script(stage_game.STROKES, None, after=share_script),
                                      frames=200000, extra=("--wait-limit", "90"), timeout=900)
            calls = run.game_calls()
            requests = run.downloads()
            home = run.home
        if status != 0:
            fail("the player ended with status %d" % status, output)
        lines = output.splitlines()

        # The won result, its score the rules' from the logged pins.
        game = [line for line in lines if line.startswith(("Game session: ", "MatchResultPhase: "))]
        frames, _ = check_match.check_sheets(game, USER, output)
        score = check_match.score_oracle.sheet(FRAMES, [10] * FRAMES, frames)[2]
        if not any(line.startswith("MatchResultPhase: won, winner %d, score %d to 0" % (USER, score)) for line in game):
            fail("the result is not a win by %d to 0: %s" % (score, [l for l in game if l.startswith("MatchResult")]),
                 output)

        # One post with the screenshot, the share text of this result.
        posts = [line for line in lines if line.startswith("Plugin call: _murmurPostStatusUpdateWithImage(")]
        shots = [os.path.join(folder, name) for folder, _, names in os.walk(home) for name in names
                 if name == "share_result.png"]
        if len(shots) != 1:
            fail("one screenshot in the documents folder %s: %s" % (home, shots), output)
        text = SHARE_TEXT.format(STAGE_NAME, score) + SUFFIX
        expected = "Plugin call: _murmurPostStatusUpdateWithImage(%s, %s)" % (quoted(text), quoted(shots[0]))
        if posts != [expected]:
            fail("the posts with an image %s, not [%s]" % (posts, expected), output)
        with Image.open(shots[0]) as shot:
            shot.load()
            if shot.format != "PNG":
                fail("the screenshot is a %s, not a PNG" % shot.format)
            width, height = shot.size
            colours = shot.convert("RGB").getcolors(maxcolors=4)
        if width * 3 != height * 2 or width < 320:
            fail("the screenshot is %d x %d, not the 320 x 480 screen's" % (width, height))
        if colours is not None and len(colours) < 4:
            fail("the screenshot is nearly one flat colour: %s" % colours)

        if "ShareHelper: posted; the share time is stored" not in lines:
            fail("the share helper did not store the share's time", output)

        # The press on the result menu's post button posted the result's status text.
        pressed = [line for line in lines if line.startswith("Plugin call: _murmurPerformRequest(") and "POST" in line]
        if len(pressed) != 1 or text not in pressed[0].replace("\\u0020", " "):
            fail("the post button's press did not post the status text once: %s" % pressed, output)
        if MENU_SHOWN not in lines or lines.index(pressed[0]) < lines.index(MENU_SHOWN):
            fail("the post came before the result menu was shown", output)

        # The sharing reward: one 3035, claimed on the post's answer.
        rewards = [c for c in calls if c.get("rmi") == 3035]
        if len(rewards) != 1:
            fail("the game server saw %d sharing reward requests (3035), not one: %s" %
                 (len(rewards), [c.get("rmi") for c in calls if "rmi" in c][-20:]), output)

        # Three tracking hits, in turn: the boot, then the play timing and play end of one frame.
        seen = hits(requests)
        events = [(method, hit.get("utmt"), urllib.parse.unquote(hit.get("utme", ""))) for method, hit in seen]
        wanted = [r"5\(Game\*Boot\)", r"14\(90!.*Play.*\)\(90!\d+\)", r"5\(Game\*PlayEnd\b.*\)"]
        if len(events) != 3 or any(method != "GET" or kind != "event" or not re.fullmatch(want, event)
                                   for (method, kind, event), want in zip(events, wanted)):
            fail("the tracking hits %s are not the boot, the play timing and the play end" % events, output)
        if any(hit.get("utmac") != ACCOUNT for _, hit in seen):
            fail("a hit without the configured account: %s" % [hit.get("utmac") for _, hit in seen])
    print("match share: won %d to 0, one post of a %d x %d screenshot, one 3035, tracking hits %s" %
          (score, width, height, [e for _, _, e in events]))
    return 0


if __name__ == "__main__":
    # A test time-out's SIGTERM unwinds the run, so the player and peers are stopped too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("check_match_share: stopped by SIGTERM"))
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
