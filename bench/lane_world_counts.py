#!/usr/bin/env python3
"""What the lane's two physics worlds do per fixed step, counted from inside both.

The engine's world is counted by bench/LaneWorldProbe.cpp, preloaded into the player up to
LaneBowler's count of its first throw; Godot 3's (bench/peers/godot-lane) by its own GDScript with
KORVA_BENCH_PROBE set, from what GDScript sees (bodies awake, the shape pairs each body reports in
contact; the server's pair and island counts read 0 on its Bullet). Both are put on one time line, the
ball's first moving step, and averaged per step over three stretches: the ball rolling (steps 160
to 209 after it, every pin asleep on both sides), the first contacts (50 steps from each side's
first touch of ball and pin) and the pins falling (the 200 steps after those), and over the whole
throw to the count. Prints each world's settings as the probes read them, then the table. The
probe's KORVA_PROBE_SLOP, KORVA_PROBE_SPLIT and KORVA_PROBE_ITERATIONS pass through to the player.

    bench/lane_world_counts.py PLAYER LANE_DATA PROBE_LIBRARY [--frames 631] [--godot-peer DIR]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROLL_FROM, ROLL_STEPS = 160, 50
CONTACT_STEPS, FALLING_STEPS = 50, 200
# The engine's columns: (name in the probe's line, the table's words).
ENGINE_COLUMNS = [
    ("pairs", "broadphase pairs"),
    ("manifolds", "manifolds"),
    ("touching", "touching manifolds (shape pairs)"),
    ("points", "contact points"),
    ("beyond_slop", "points deeper than the slop"),
    ("deep", "points deeper than slop + 0.04 m"),
    ("awake", "bodies awake"),
    ("islands", "islands awake"),
    ("iterations", "solver iterations run"),
    ("contact_rows", "contact rows"),
    ("friction_rows", "friction rows"),
    ("row_solves", "row solves (all iterations)"),
    ("split_rows", "split-impulse rows"),
    ("split_calls", "split-impulse row visits"),
    ("split_work", "split-impulse row solves"),
]
# Godot 3.2's Bullet reports one contact per touching shape pair (a cube resting flat on a box, whose
# manifold holds four points, reports one), so of its contacts only the pairs are counted.
GODOT_COLUMNS = {"awake": "awake", "touching": "touching"}


def parse_steps(lines, prefix):
    steps = []
    for line in lines:
        if not line.startswith(prefix):
            continue
        fields = line[len(prefix):].split()
        values = {"step": int(fields[0])}
        for name, value in zip(fields[1::2], fields[2::2]):
            values[name] = float(value)
        steps.append(values)
    return steps


def first(steps, test):
    return next((i for i, step in enumerate(steps) if test(step)), None)


def stretches(steps):
    """The steps of each stretch, on the time line of the ball's first moving step."""
    moving = first(steps, lambda step: step["ball_speed"] > 5.0)
    if moving is None:
        raise SystemExit("the ball never moved")
    touch = first(steps, lambda step: step["ball_on_pin"] > 0)
    spans = {"rolling": (moving + ROLL_FROM, moving + ROLL_FROM + ROLL_STEPS), "throw": (moving, len(steps))}
    if touch is not None:
        spans["contacts"] = (touch, touch + CONTACT_STEPS)
        spans["falling"] = (touch + CONTACT_STEPS, touch + CONTACT_STEPS + FALLING_STEPS)
    return moving, touch, spans


def mean(steps, span, column):
    chosen = steps[span[0]:span[1]]
    if not chosen or column not in chosen[0]:
        return None
    return sum(step[column] for step in chosen) / len(chosen)


def run_engine(args, counts_path):
    environment = dict(os.environ, LD_PRELOAD=os.path.abspath(args.probe), KORVA_PROBE_COUNTS=counts_path)
    result = subprocess.run([args.player, "--data", args.data, "--frames", str(args.frames)], env=environment,
                            capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        raise SystemExit("the player failed:\n" + result.stdout[-2000:] + result.stderr[-2000:])
    with open(counts_path) as counts:
        lines = counts.read().splitlines()
    return result.stdout, lines


def run_godot(args):
    environment = dict(os.environ, KORVA_BENCH_PROBE="1")
    try:
        result = subprocess.run(["godot3-server", "--path", args.godot_peer, "--fixed-fps", "100"], env=environment,
                                capture_output=True, text=True, errors="replace", timeout=300)
    except FileNotFoundError:
        return None
    if result.returncode != 0:
        raise SystemExit("the Godot peer failed:\n" + result.stdout[-2000:] + result.stderr[-2000:])
    return result.stdout.splitlines()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("player")
    parser.add_argument("data")
    parser.add_argument("probe")
    parser.add_argument("--frames", type=int, default=631, help="the player's frames (the count's, 631)")
    parser.add_argument("--godot-peer", default=os.path.join(HERE, "peers", "godot-lane"))
    parser.add_argument("--no-godot", action="store_true", help="count the engine's world alone")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="korva-lane-counts-") as folder:
        printed, lines = run_engine(args, os.path.join(folder, "counts.txt"))
    engine = parse_steps(lines, "step ")
    settings = [line for line in lines if line.startswith("setting ")]
    godot_lines = None if args.no_godot else run_godot(args)
    godot = parse_steps(godot_lines or [], "probe step ")

    print("engine's world (first step):")
    for line in settings:
        print("  " + line[len("setting "):])
    if godot_lines is not None:
        print("Godot 3's world as GDScript sees it:")
        for line in godot_lines:
            if line.startswith("probe setting ") or line.startswith("probe body "):
                print("  " + line[len("probe "):])
    engine_moving, engine_touch, engine_spans = stretches(engine)
    print("engine: %d steps counted, the ball's first moving step %d, its first touch of a pin %s steps after"
          % (len(engine), engine[engine_moving]["step"], "no" if engine_touch is None else engine_touch - engine_moving))
    godot_spans = {}
    if godot:
        godot_moving, godot_touch, godot_spans = stretches(godot)
        server = {name: max(step[name] for step in godot) for name in ("server_active", "server_pairs", "server_islands")}
        print("Godot 3: %d steps counted, the ball's first moving step %d, its first touch of a pin %s steps after; "
              "the server's counts at most %s" % (len(godot), godot[godot_moving]["step"],
                                                  "no" if godot_touch is None else godot_touch - godot_moving, server))
    names = [("rolling", "rolling 160-209"), ("contacts", "first contacts, 50"), ("falling", "pins falling, 200"),
             ("throw", "throw to the count")]
    print("per step, mean (engine / Godot 3 where GDScript sees it)")
    print("%-36s" % "" + "".join("%22s" % title for _, title in names))
    for column, words in ENGINE_COLUMNS:
        cells = []
        for key, _ in names:
            value = mean(engine, engine_spans[key], column) if key in engine_spans else None
            cell = "-" if value is None else "%.1f" % value
            if column in GODOT_COLUMNS and key in godot_spans:
                peer = mean(godot, godot_spans[key], GODOT_COLUMNS[column])
                if peer is not None:
                    cell += " / %.1f" % peer
            cells.append(cell)
        print("%-36s" % words + "".join("%22s" % cell for cell in cells))
    for line in printed.splitlines():
        if "pins down" in line or "first knock" in line:
            print("engine: " + line.strip())
    for line in godot_lines or []:
        if "pins down" in line or "first knock" in line:
            print("Godot 3: " + line.strip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
