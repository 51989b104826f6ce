#!/usr/bin/env python3
"""mirror_frame_benchmark.py PLAYER MIRROR_BENCH_DATA [RUNS]

The mirror level (bench/MirrorBenchmarkContent: a mirror plane under a ring of 24 lit spheres)
run headless by the real player for 600 frames at 60 a second, with its mirror rendering every
frame, every third frame (framesBetweenRenders 2) and off. Reads the player's own counters
(--frame-stats): the rendering time (the cameras, the reflection's render in them, presenting,
on Mesa's llvmpipe) and the frame's counted total (rendering, physics, scripts, delayed calls,
animation). Prints each setting's best run of RUNS (default 3, by the total) per frame, its ratios
to the mirror off and its draw calls per frame."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_lane_benchmark import read_stats  # noqa: E402

FRAMES = 600


def run(player, data, setting, folder):
    copy = os.path.join(folder, "Data-" + setting)
    if not os.path.exists(copy):
        shutil.copytree(data, copy)
        with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 2\nframeRate = 60\n")
        with open(os.path.join(copy, "MirrorBench.txt"), "w") as mode:
            mode.write(setting + "\n")
    stats = os.path.join(folder, "stats.txt")
    result = subprocess.run([player, "--data", copy, "--frames", str(FRAMES), "--frame-stats", stats],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600,
                            env=dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "home")))
    log = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0 or "MirrorBench: mirror" not in log:
        sys.exit("the player failed on setting %s (%d):\n%s" % (setting, result.returncode, log[-3000:]))
    values = read_stats(stats)
    frames = max(values.get("frames", 1), 1)
    timed = ("rendering", "physicsFixedStep", "fixedBehaviourUpdate", "behaviourUpdate", "delayedCalls", "skinning", "animation")
    return (values.get("rendering", 0) / 1e6 / frames, sum(values.get(key, 0) for key in timed) / 1e6 / frames,
            values.get("drawCalls", 0) / frames)


def main():
    player, data = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    folder = tempfile.mkdtemp(prefix="korva-mirror-bench-")
    try:
        best = {}
        for _ in range(runs):
            for setting in ("off", "0", "2"):
                measured = run(player, data, setting, folder)
                old = best.get(setting)
                best[setting] = measured if old is None or measured[1] < old[1] else old
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    names = {"off": "mirror off", "0": "every frame", "2": "every third"}
    print("mirror level, %d frames headless at 640 x 960, best of %d runs, per frame" % (FRAMES, runs))
    print("%-12s %10s %9s %14s %9s %11s" % ("setting", "frame ms", "vs off", "rendering ms", "vs off", "draw calls"))
    off = best["off"]
    for setting in ("off", "0", "2"):
        rendering, total, draws = best[setting]
        print("%-12s %10.3f %8.2fx %14.3f %8.2fx %11.1f" % (names[setting], total, total / off[1] if off[1] > 0 else 0,
                                                          rendering, rendering / off[0] if off[0] > 0 else 0, draws))


if __name__ == "__main__":
    main()
