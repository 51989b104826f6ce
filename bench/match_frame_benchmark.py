#!/usr/bin/env python3
"""match_frame_benchmark.py PLAYER GAME_DATA SETUP TOOLS TABLE_SET LANE_DATA [RUNS]

A frame of an online match against the lane level alone, headless, in one run of this script, and
the peak resident memory of one player through a whole match.

The match is Tests/EndToEnd/check_match.py's, against the local peers (tools/GameRun) with the
game-server peer's recorded opponent: the local player's two throws of frame 1, then the
opponent's turn, its throw replayed from the peer's samples right away (think time 0.1 s) while
the in-game overlay is open and the score card the local player's roll opened is still up (it
stays 2 s). Its frame is the difference of the player's own counters (--frame-stats: scripts,
physics, animation, skinning and rendering, in ns) between two runs that quit 10 and 100 frames
after the opponent's turn began, over the 90 frames between: the start-up, title and lobby that
both runs share drop out. The lane level alone (build/LaneData, its script bowling) is measured
the same way, 300 and 390 frames. Each side's best of RUNS (default 3) and the ratio are printed.

The memory: one whole match (ten throws each, the result phase) under /usr/bin/time -v, its
"Maximum resident set size"."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Tests", "EndToEnd"))
import check_match  # noqa: E402

WORK_KEYS = ("fixedBehaviourUpdate", "physicsFixedStep", "behaviourUpdate", "animation", "skinning", "rendering")
EARLY, LATE = 10, 100
LANE_FRAMES = 300


def read_stats(path):
    values = {}
    with open(path) as stats:
        for line in stats:
            parts = line.split()
            if len(parts) == 2:
                values[parts[0]] = float(parts[1])
    return values


def work_of(values):
    return sum(values.get(key, 0) for key in WORK_KEYS), values.get("frames", 0)


def per_frame(short, long):
    (work_a, frames_a), (work_b, frames_b) = work_of(short), work_of(long)
    if frames_b <= frames_a:
        raise RuntimeError("the longer run has %d frames, the shorter %d" % (frames_b, frames_a))
    return (work_b - work_a) / (frames_b - frames_a) / 1000.0


def replay_script(strokes, quit_after):
    """The local player's two throws of frame 1, then quit so many frames after the opponent's turn."""
    full = check_match.match_script(strokes, None, turns=check_match.TURNS[:2], plan=check_match.PLAN[:2],
                                    end="Game session: turn player %d frame 1 roll 1" % check_match.OPPONENT)
    lines = full.splitlines()
    frame = int(lines[-2].split()[0])
    return "\n".join(lines[:-1] + ["%d quit" % (frame + quit_after)]) + "\n"


def match_runs(player, data, setup, tools, table_set, folder, scripts, prefix=()):
    """One sign-up, then each script on a copy of its device against fresh peers; returns each
    run's (status, output, frame-stats values)."""
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    device = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(folder, "sign-up"))
    results = []
    for number, script in enumerate(scripts):
        with check_match.recorded_match(tools, player, data, setup, table_set, os.path.join(folder, "run%d" % number),
                                        device=device, think_ms=100, player_prefix=prefix) as (run, _, _):
            stats = os.path.join(run.work, "stats.txt")
            status, output = run.play(script, frames=200000, extra=("--wait-limit", "120", "--frame-stats", stats),
                                      timeout=900)
        if status != 0:
            raise RuntimeError("the match run ended with status %d:\n%s" % (status, output[-6000:]))
        results.append((status, output, read_stats(stats)))
    return results


def lane_run(player, data, folder, frames):
    copy = os.path.join(folder, "Data%d" % frames)
    shutil.copytree(data, copy)
    with open(os.path.join(copy, "ShellSettings.txt"), "a") as settings:
        settings.write("\nframeRate = 60\n")
    stats = os.path.join(folder, "lane%d.txt" % frames)
    subprocess.run([player, "--data", copy, "--frames", str(frames), "--frame-stats", stats],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=400)
    return read_stats(stats)


def peak_memory(player, data, setup, tools, table_set, folder, strokes):
    script = check_match.match_script(strokes, None)
    _, output, _ = match_runs(player, data, setup, tools, table_set, folder, [script], prefix=("/usr/bin/time", "-v"))[0]
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", output)
    if not found or "phase MatchResultPhase entered (1)" not in output:
        raise RuntimeError("the whole match run gave no peak memory or never reached its result")
    return int(found.group(1))


def main():
    player, data, setup, tools, table_set, lane_data = sys.argv[1:7]
    runs = int(sys.argv[7]) if len(sys.argv) > 7 else 3
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    match, lane = [], []
    with tempfile.TemporaryDirectory() as work:
        for attempt in range(runs):
            folder = os.path.join(work, "run%d" % attempt)
            short, long = match_runs(player, data, setup, tools, table_set, folder,
                                     [replay_script(stage_game.STROKES, EARLY), replay_script(stage_game.STROKES, LATE)])
            match.append(per_frame(short[2], long[2]))
            lane.append(per_frame(lane_run(player, lane_data, folder, LANE_FRAMES),
                                  lane_run(player, lane_data, folder, LANE_FRAMES + LATE - EARLY)))
        peak = peak_memory(player, data, setup, tools, table_set, os.path.join(work, "memory"), stage_game.STROKES)
    print("match frame (overlay, score card, the opponent's throw replaying): %.0f us (best of %d)" % (min(match), runs))
    print("lane level alone: %.0f us per frame (best of %d)" % (min(lane), runs))
    print("ratio match frame / lane frame: %.2f" % (min(match) / max(min(lane), 1e-9)))
    print("peak resident memory of one player through a whole match: %d KiB (%.1f MiB)" % (peak, peak / 1024.0))


if __name__ == "__main__":
    main()
