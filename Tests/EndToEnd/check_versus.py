#!/usr/bin/env python3
"""check_versus.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [--update]

The title, the match versus panel and the in-game popups in the real player on the built start
scene, against the local peers with the recorded opponent (check_match.py's), the five-frame match
stage served with a stake of 300 and a commission of 10 %:

  title: the version text holds the build number 10008, the intro plays once;
  versus: the panel shows the opponent the peer paired, and its stakes are the ones Python's
  fractions give from the served table (the peer's multiplier is 0: the bet is the stake; the pot
  both bets; the prize the pot less the commission, a tenth added, cut); shot once its counts have
  run, it matches Golden/match-versus.png;
  turn banner: it sounds for the local player in frame 2, once, and not in frame 1;
  the log: no missing pin set, no failed message send.
With --update the golden is written from the run."""
import math
import os
import re
import shutil
import sys
import tempfile
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_match  # noqa: E402
import golden  # noqa: E402
import match_game  # noqa: E402  (check_match put tools/GameRun on the path)

STAKE = 300
COMMISSION = 10
PLAYERS = 2
TURN_SOUND = "turn banner: turn sound"
# The versus panel's frame (Content/Game/Start/make_title.py's layout) in the touch screen's units
# from the top left.
VERSUS_BOX = (5, 10, 315, 470)
# The threshold piles' place (around the centre, y up) and half their size, and each pile's main
# colour. The piles are shaded icons, so their middles show highlights: the pile shown is the one
# whose colour covers a good share of the box, while the others' colours are nowhere in it.
PILE_AT, PILE_HALF = (-110, -70), 14
PILES = {name: golden.atlas_colour("chips_pile_" + name) for name in ("gold", "silver", "bronze")}


def fail(message, output=""):
    check_match.fail(message, output)


def table_set_copy(stage_game, table_set, setup, folder):
    """A copy of the table set whose stage table gives the match stage its stake and commission;
    the sign-up and the match both serve it."""
    shutil.copytree(table_set, folder)
    stage_table = served_stage_table(stage_game, table_set, setup)
    with open(os.path.join(folder, "stage_table.txt"), "wb") as out:
        out.write(stage_table)
    # The game checks each table against the set's digests: the changed table gets its own.
    digests = os.path.join(folder, stage_game.DIGESTS)
    if os.path.exists(digests):
        with open(digests, encoding="utf-8") as f:
            listing = stage_game.with_digest(f.read(), "stage_table.txt", stage_table)
        with open(digests, "w", encoding="utf-8") as out:
            out.write(listing)
    return folder


def served_stage_table(stage_game, table_set, setup):
    """The set's stage table with the match stage's stake and commission put in."""
    key = stage_game.setup_value(setup, "tableKey")
    with open(os.path.join(table_set, "stage_table.txt"), "rb") as f:
        scrambled = f.read()
    text = bytes(b ^ key.encode("utf-8")[i % len(key)] for i, b in enumerate(scrambled)).decode("utf-8")
    row = re.search(r"<Row><id>%d</id>.*?</Row>" % match_game.STAGE, text).group(0)
    changed = re.sub(r"<requiredBalance>\d+</requiredBalance>", "<requiredBalance>%d</requiredBalance><factor>%d</factor>"
                     % (STAKE, COMMISSION), row)
    if changed == row:
        fail("the match stage's row has no stake to change: " + row)
    return stage_game.scrambled(text.replace(row, changed), key)


def script(strokes, shot):
    lines = list(match_game.LOBBY_TAPS)
    # The stakes come a few frames after the match screen's play tap (frame 51).
    lines += ["51 wait versus: stake", "201 screenshot %s" % shot]
    frame = 205
    for frame_number, roll in [(1, 1), (1, 2)]:
        lines.append("%d wait Game session: turn player %d frame %d roll %d" % (frame, check_match.USER, frame_number, roll))
        frame += 30
        for offset, text in strokes["gutter"]:
            lines.append("%d %s" % (frame + offset, text))
        frame += max(offset for offset, _ in strokes["gutter"]) + 2
    # The turn sound is due 0.4 s after frame 2's banner, which follows the peer's answers: the run
    # waits for it (the wait limit fails a run without it), then two more seconds at 60 frames a
    # second for a second sound to show.
    lines += ["%d wait Game session: turn player %d frame 2 roll 1" % (frame, check_match.USER),
              "%d wait %s" % (frame + 1, TURN_SOUND), "%d quit" % (frame + 121)]
    return "\n".join(lines) + "\n"


def check(output):
    lines = output.splitlines()
    versions = [line for line in lines if line.startswith("title screen: version ")]
    if not versions or "10008" not in versions[0]:
        fail("the title's version text holds 10008: %s" % versions, output)
    if sum(1 for line in lines if line == "title screen: intro played") != 1:
        fail("the title's intro plays once", output)
    if "versus: opponent %d Recorded" % check_match.OPPONENT not in lines:
        fail("the versus panel shows the paired opponent", output)
    bet = STAKE
    pot = bet * PLAYERS
    prize = math.floor(Fraction(pot) * Fraction(100 - COMMISSION, 100) + Fraction(1, 10))
    expected = "versus: stake %d multiplier 0 bet %d pot %d prize %d" % (STAKE, bet, pot, prize)
    if expected not in lines:
        fail("the stakes: expected %r, logged %s" % (expected, [l for l in lines if l.startswith("versus: stake")]), output)
    # A match of players with their pin sets (the opponent's record names none) and a language
    # applied at the boot warn of nothing.
    for unwanted in ("no pin set", "Failed to call function"):
        found = [line for line in lines if unwanted in line]
        if found:
            fail("no line holds %r: %s" % (unwanted, found[:3]), output)
    frame_two = lines.index("Game session: turn player %d frame 2 roll 1" % check_match.USER)
    sounds = [i for i, line in enumerate(lines) if line == TURN_SOUND]
    if len(sounds) != 1 or sounds[0] < frame_two:
        fail("the turn sound once, in the local player's frame 2 (its turn at line %d, sounds at %s)" % (frame_two, sounds),
             output)


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    update = "--update" in sys.argv[6:]
    import stage_game
    with tempfile.TemporaryDirectory() as work:
        tables = table_set_copy(stage_game, table_set, setup, os.path.join(work, "tables"))
        with check_match.recorded_match(tools, player, data, setup, tables, work) as (run, money, accounts):
            shot = os.path.join(work, "versus.png")
            status, output = run.play(script(stage_game.STROKES, shot), frames=100000,
                                      extra=("--wait-limit", "90"), timeout=600)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        check(output)
        differs = golden.compare(shot, "match-versus.png", update=update, box=VERSUS_BOX)
        if differs:
            fail("the versus panel: " + differs)
        # A bet of 300 reaches the last threshold (0) only: the bronze pile, not the gold one above it.
        image = golden.load(shot)
        x, y = golden.screen_point(image, *PILE_AT)
        half = int(PILE_HALF * image.size[0] / golden.SCREEN_WIDTH)
        pixels = [image.getpixel((u, v)) for u in range(x - half, x + half) for v in range(y - half, y + half)]
        shares = {name: sum(golden.near(p, colour) for p in pixels) / float(len(pixels)) for name, colour in PILES.items()}
        if shares["bronze"] < 0.05 or shares["gold"] > 0.01 or shares["silver"] > 0.01:
            fail("the bet's threshold shows the bronze pile: the piles' colours cover %s of its place" % shares)
    print("versus: title, stakes, popups and the panel's shot as expected")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except check_match.Failure as error:
        print(error)
        sys.exit(1)
