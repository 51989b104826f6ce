#!/usr/bin/env python3
"""match_frame_benchmark.py PLAYER GAME_DATA SETUP TOOLS TABLE_SET LANE_DATA [RUNS]

A frame of an online match against the lane level alone, headless, and the peak resident memory of
one player through a whole match against the lane level's, with the load average beside them.

The match is Tests/EndToEnd/check_match.py's, against the local peers (tools/GameRun) with the
game-server peer's recorded opponent: the local player's two throws of frame 1, then the
opponent's turn, its throw replayed from the peer's samples right away (think time 0.1 s) while
the in-game overlay is open and the score card the local player's roll opened is still up (it
stays 2 s). The run quits 100 frames after the opponent's turn began, and its frame is the mean of
the player's own per-frame records (--frame-log: scripts, physics, animation, skinning and
rendering, in ns) over the 90 frames before the last: one run's own counters, so no figure can
come out negative. The lane level alone (build/LaneData, its script bowling) is measured the same
way, frames 300 to 390 of one run. Each side's median of RUNS (default 3) runs and the ratio are
printed, with every run's figure.

The memory: one whole match (ten throws each, the result phase) and the lane level's whole demo
(both throws, 1,320 frames) under /usr/bin/time -v, their "Maximum resident set size"."""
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
LANE_DEMO_FRAMES = 1320


def frame_work(path, first, count):
    """The mean work of frames first .. first + count - 1 of a --frame-log file, in us; a negative
    first takes the count frames before that one from the end."""
    with open(path) as log:
        names = log.readline().split()
        rows = [dict(zip(names, map(int, line.split()))) for line in log if line.strip()]
    chosen = rows[first:first + count] if first >= 0 else rows[first - count:first]
    if len(chosen) != count:
        raise RuntimeError("%s has %d frames, not enough for %d from %d" % (path, len(rows), count, first))
    return sum(sum(row[key] for key in WORK_KEYS) for row in chosen) / count / 1000.0


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2.0


def peak_of(output):
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", output)
    return int(found.group(1)) if found else None


def replay_script(strokes, quit_after):
    """The local player's two throws of frame 1, then quit so many frames after the opponent's turn."""
    full = check_match.match_script(strokes, None, turns=check_match.TURNS[:2], plan=check_match.PLAN[:2],
                                    end="Game session: turn player %d frame 1 roll 1" % check_match.OPPONENT)
    lines = full.splitlines()
    frame = int(lines[-2].split()[0])
    return "\n".join(lines[:-1] + ["%d quit" % (frame + quit_after)]) + "\n"


def match_runs(player, data, setup, tools, table_set, folder, scripts, prefix=()):
    """One sign-up, then each script on a copy of its device against fresh peers; returns each
    run's (output, frame log path)."""
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    device = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(folder, "sign-up"))
    results = []
    for number, script in enumerate(scripts):
        with check_match.recorded_match(tools, player, data, setup, table_set, os.path.join(folder, "run%d" % number),
                                        device=device, think_ms=100, player_prefix=prefix) as (run, _, _):
            log = os.path.join(folder, "frames%d.txt" % number)
            status, output = run.play(script, frames=200000, extra=("--wait-limit", "120", "--frame-log", log),
                                      timeout=900)
        if status != 0:
            raise RuntimeError("the match run ended with status %d:\n%s" % (status, output[-6000:]))
        results.append((output, log))
    return results


def lane_run(player, data, folder, frames, prefix=()):
    """One run of the lane level; returns (output, frame log path)."""
    copy = os.path.join(folder, "Data%d" % frames)
    shutil.copytree(data, copy)
    with open(os.path.join(copy, "ShellSettings.txt"), "a") as settings:
        settings.write("\nframeRate = 60\n")
    log = os.path.join(folder, "lane%d.txt" % frames)
    done = subprocess.run(list(prefix) + [player, "--data", copy, "--frames", str(frames), "--frame-log", log],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True, timeout=400)
    return done.stderr, log


def main():
    player, data, setup, tools, table_set, lane_data = sys.argv[1:7]
    runs = int(sys.argv[7]) if len(sys.argv) > 7 else 3
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    match, lane = [], []
    load_before = os.getloadavg()[0]
    with tempfile.TemporaryDirectory() as work:
        for attempt in range(runs):
            folder = os.path.join(work, "run%d" % attempt)
            (_, log), = match_runs(player, data, setup, tools, table_set, folder,
                                   [replay_script(stage_game.STROKES, LATE)])
            match.append(frame_work(log, -1, LATE - EARLY))
            _, log = lane_run(player, lane_data, folder, LANE_FRAMES + LATE - EARLY + 2)
            lane.append(frame_work(log, LANE_FRAMES, LATE - EARLY))
        memory = os.path.join(work, "memory")
        (output, _), = match_runs(player, data, setup, tools, table_set, memory,
                                  [check_match.match_script(stage_game.STROKES, None)], prefix=("/usr/bin/time", "-v"))
        match_peak = peak_of(output)
        if match_peak is None or "phase MatchResultPhase entered (1)" not in output:
            raise RuntimeError("the whole match run gave no peak memory or never reached its result")
        os.makedirs(memory, exist_ok=True)
        output, _ = lane_run(player, lane_data, memory, LANE_DEMO_FRAMES, prefix=("/usr/bin/time", "-v"))
        lane_peak = peak_of(output)
        if lane_peak is None:
            raise RuntimeError("the lane run gave no peak memory")
    load_after = os.getloadavg()[0]
    print("load average %.1f before, %.1f after" % (load_before, load_after))
    print("match frame (overlay, score card, the opponent's throw replaying): %.0f us (median of %d: %s)"
          % (median(match), runs, ", ".join("%.0f" % value for value in match)))
    print("lane level alone: %.0f us per frame (median of %d: %s)"
          % (median(lane), runs, ", ".join("%.0f" % value for value in lane)))
    print("ratio match frame / lane frame: %.2fx" % (median(match) / max(median(lane), 1e-9)))
    print("peak resident memory through a whole match: %d KiB (%.1f MiB); the lane level's: %d KiB (%.1f MiB); "
          "ratio %.2fx" % (match_peak, match_peak / 1024.0, lane_peak, lane_peak / 1024.0, match_peak / lane_peak))


if __name__ == "__main__":
    main()
