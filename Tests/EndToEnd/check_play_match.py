#!/usr/bin/env python3
"""check_play_match.py MATCH_GAME PLAYER DATA_FOLDER SETUP TABLE_SET

What scripts/play.sh --match runs after its build: tools/GameRun/match_game.py plays an online
match between two headless players against the local peers. Checked from its output and files:
each player's section prints both players' five-frame sheets, each frame with its rolls and running
total (the rules' for those rolls, Tests/Managed/Bowling/score_oracle.py) and "score: N"; both
sections print the same sheets; between them the two players bowl at least one strike, one spare
and one open frame (the scoring to show); each one's result line names the winner the totals give, "won"
for the winner and "lost" for the other; each result screen's PNG is not one flat colour (Pillow)
and each log it names holds the game's last sheets. What the run leaves: each file its closing
lines name exists, the temporary folder it ran under (TMPDIR) holds nothing afterwards, and
neither player's game log holds an error, a warning or an exception. Both result screens are laid
out well (check_layout.py on the dumps the run writes beside each shot)."""
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layout  # noqa: E402
import run_files  # noqa: E402

FRAMES = 5


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def sections(output):
    """{name: (its user id, {player id: [(rolls, running)], ...}, score lines, result line)}"""
    found, current, player = {}, None, None
    for line in output.splitlines():
        head = re.fullmatch(r"(\w+) \(player (\d+)\):", line)
        if head:
            current = found[head.group(1)] = (int(head.group(2)), {}, {}, [])
            continue
        if current is None:
            continue
        match = re.fullmatch(r"  player (\d+)( \(you\))?", line)
        if match:
            player = int(match.group(1))
            current[1][player] = []
            continue
        match = re.fullmatch(r" +frame +(\d+): rolls ([\d, ]+?) +total (\d+)", line)
        if match and player is not None:
            current[1][player].append(([int(p) for p in match.group(2).split(", ")], int(match.group(3))))
            continue
        match = re.fullmatch(r" +score: (\d+)", line)
        if match and player is not None:
            current[2][player] = int(match.group(1))
            continue
        if line.startswith("  MatchResultPhase: "):
            current[3].append(line.strip())
    return found


def main():
    match_game, player, data, setup, table_set = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as temporary:
        run = subprocess.run([sys.executable, match_game, "--player", player, "--data", data, "--setup", setup,
                              "--tables", table_set, "--output", folder, "--layout-dump"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=1740,
                             env=dict(os.environ, TMPDIR=temporary))
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("match_game.py ended with status %d" % run.returncode, output)
        missing = run_files.missing_files(output)
        if missing:
            fail("the closing lines name files that are not there: %s" % missing, output)
        left = run_files.left_in(temporary)
        if left:
            fail("the run left %s in the temporary folder" % left, output)
        layout = check_layout.failure(folder)
        if layout:
            fail(layout)
        found = sections(output)
        if sorted(found) != ["first", "second"]:
            fail("the output has the sections %s, not first and second" % sorted(found), output)
        users = sorted(found["first"][1])
        if len(users) != 2 or sorted(found["second"][1]) != users:
            fail("the sections do not both print the two players' sheets", output)
        totals = {}
        marks = set()
        for user in users:
            frames = found["first"][1][user]
            rolls = [r for r, _ in frames]
            for kinds in score_oracle.roll_kinds(FRAMES, [10] * FRAMES, rolls):
                marks.add("strike" if kinds[0] == "X" else "spare" if "/" in kinds else "open frame")
            scores = score_oracle.sheet(FRAMES, [10] * FRAMES, rolls)[0]
            running = [sum(scores[:n + 1]) for n in range(FRAMES)]
            if len(frames) != FRAMES or [t for _, t in frames] != running:
                fail("player %d's running totals %s are not the rules' %s" % (user, [t for _, t in frames], running),
                     output)
            totals[user] = running[-1]
            for name in found:
                if found[name][1][user] != frames or found[name][2].get(user) != running[-1]:
                    fail("%s prints player %d's sheet otherwise" % (name, user), output)
        if marks != {"strike", "spare", "open frame"}:
            fail("the match shows no %s" % " and no ".join(sorted({"strike", "spare", "open frame"} - marks)), output)
        winner = max(totals, key=totals.get) if len(set(totals.values())) > 1 else 0
        for name, (user, _, _, results) in found.items():
            other = [u for u in users if u != user][0]
            outcome = "won" if winner == user else "draw" if winner == 0 else "lost"
            want = "MatchResultPhase: %s, winner %d, score %d to %d, chips " % (outcome, winner, totals[user],
                                                                              totals[other])
            if len(results) != 1 or not results[0].startswith(want):
                fail("%s's result %s is not %r..." % (name, results, want), output)
            shot, log = (os.path.join(folder, "match-%s.%s" % (name, kind)) for kind in ("png", "log"))
            for path in (shot, log):
                if path not in output:
                    fail("the output does not say where %s went" % path, output)
            if len(set(Image.open(shot).convert("RGB").getdata())) < 2:
                fail("%s's result screen is one flat colour" % name)
            with open(log, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if "Game session: sheet player %d total %d " % (user, totals[user]) not in text:
                fail("%s's log does not hold its last sheet" % name)
            faults = run_files.log_faults(text)
            if faults:
                fail("%s's log reports faults: %s" % (name, faults))
    print("play match: totals %s, winner %d" % (totals, winner))


if __name__ == "__main__":
    main()
