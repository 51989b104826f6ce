#!/usr/bin/env python3
"""game_lane_benchmark.py PLAYER GAME_LANE_DATA LANE_DATA DOWNLOAD_SERVER [RUNS]

The scripts' time per frame of the game's lane (the bowling core under its probe: five throws,
the tables and bundles set up as Tests/EndToEnd/check_game_lane.py sets them up) against the demo
lane's one script (build/LaneData, LaneBowler.cs bowling its frame), both headless at 60 frames a
second, read from the player's own counters (--frame-stats: the behaviours' FixedUpdate, Update
and LateUpdate). Prints each side's best of RUNS (default 3) and the ratio."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Tests", "EndToEnd"))
import check_game_lane  # noqa: E402
from check_game_lane import run as run_game_lane  # noqa: E402


def read_stats(path):
    values = {}
    with open(path) as stats:
        for line in stats:
            parts = line.split()
            if len(parts) == 2:
                values[parts[0]] = float(parts[1])
    return values


def scripts_us_per_frame(values):
    return (values.get("fixedBehaviourUpdate", 0) + values.get("behaviourUpdate", 0)) / 1000.0 / max(values.get("frames", 1), 1)


def game_lane(player, data, server, folder):
    copy = os.path.join(folder, "Data")
    shutil.copytree(data, copy)
    local_player = os.path.join(folder, os.path.basename(player))
    shutil.copy2(player, local_player)
    with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
        settings.write("frameRate = 60\n")
    with open(os.path.join(copy, "GameSetup.txt"), "w") as setup:
        setup.write("tableKey = %s\n" % check_game_lane.TABLE_KEY)
    stats = os.path.join(folder, "stats.txt")
    run_game_lane(local_player, copy, server, folder, None, ["--frame-stats", stats])
    return scripts_us_per_frame(read_stats(stats))


def demo_lane(player, data, folder):
    copy = os.path.join(folder, "Data")
    shutil.copytree(data, copy)
    with open(os.path.join(copy, "ShellSettings.txt"), "a") as settings:
        settings.write("\nframeRate = 60\n")
    stats = os.path.join(folder, "stats.txt")
    check_game_lane.subprocess.run([player, "--data", copy, "--frames", "1320", "--frame-stats", stats],
                                   stdout=check_game_lane.subprocess.DEVNULL, check=True, timeout=400)
    return scripts_us_per_frame(read_stats(stats))


def main():
    player, game_data, lane_data, server = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    game, demo = [], []
    for attempt in range(runs):
        with tempfile.TemporaryDirectory() as folder:
            game.append(game_lane(player, game_data, server, os.path.join(folder, "game")))
            demo.append(demo_lane(player, lane_data, os.path.join(folder, "demo")))
    print("game lane scripts: %.1f us per frame (best of %d)" % (min(game), runs))
    print("demo lane script: %.1f us per frame (best of %d)" % (min(demo), runs))
    print("ratio game lane / demo lane: %.2f" % (min(game) / max(min(demo), 1e-9)))


if __name__ == "__main__":
    main()
