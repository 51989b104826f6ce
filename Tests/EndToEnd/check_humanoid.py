#!/usr/bin/env python3
"""The player on the humanoid level (Humanoid/): the T-pose figure of Humanoid/Prefabs/Figure.prefab
made a human avatar by the content builder (its "human" description maps each of the 54 human
bones to the transform of that name), humanoid clips compiled for the animator and a controller of
three layers (Base: a 1D tree of Idle and Walk and a mirrored Walk; Reach: additive, masked to the
right arm; IK: the IK pass). Its script prints the avatar's kind, the layers and, after each
frame's evaluation, the hips, hands, feet and head in world space; it rebinds the animator on
frame 15 and again between recording (frames 20 to 30) and playback (32 to 36).

- The avatar is human and valid; the bound animator has the 3 layers Base, Reach and IK.
- No clip or transform fails to bind, and frames 1 to 60 are printed with finite positions.
- The recording spans 0 to 0.45 s (nine frame steps of 0.05 s); the rebind drops it (-1, -1).
- Frames 1 to 9 (Idle alone) and 11 to 14 (Speed 1: the tree's Walk alone) equal numpy's
  pipeline for one layer: the clip asset's curves (cubic Hermite segments) at the logged state
  time, the pose's root at the clip's held height, and the muscles posed onto the figure's human
  skeleton by the library's own numpy ports (Tests/External/kinetra/fixtures: the human setup
  and the retargeting, for this figure's unturned transforms), placed by the figure's transform;
  between frames 11 and 14 Walk's root moves the figure 1.2 a second times the human's scale.
- "OnAnimatorIK" reaches the script once a frame, for layer 2 (the IK layer, the only one of
  the three with the IK pass).
- The walk (Speed 1 from frame 10, asked again after each rebind) carries the figure forward: its
  hips advance between frames 10 and 14 and between 16 and 30.
- The player runs twice, with the scheduler's default workers (processors - 1) and with
  "-jobworkers 0": both print the same lines.
- A screenshot on frame 45 (the mirrored walk, the reaching arm, the hand held on the target)
  against its golden image.

  check_humanoid.py PLAYER DATA CONTENT [--update-golden]
"""
import json
import math
import os
import sys
import zlib

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "External", "kinetra", "fixtures"))
import golden  # noqa: E402
from level_run import Checks, LevelRun, probe_lines  # noqa: E402
import make_human_reference as H  # noqa: E402

# This figure's transforms are unturned: the human setup's figure with every rotation the identity.
H.ROTATIONS[:] = [numpy.array([0, 0, 0, 1.0]) for _ in H.ROTATIONS]
import make_retarget_reference as R  # noqa: E402

GOLDEN = "humanoid.png"
SHOT_FRAME = 45
FRAME_TIME = 0.05
WALK_SPEED = 1.2
TOLERANCE = 2e-4
WATCHED = {"hips": "Hips", "leftHand": "LeftHand", "rightHand": "RightHand", "leftFoot": "LeftFoot",
           "rightFoot": "RightFoot", "head": "Head"}


def state_hash(name):
    value = zlib.crc32(name.encode())
    return value - (1 << 32) if value >= 1 << 31 else value


def hermite(keys, t):
    if t <= keys[0]["time"]:
        return keys[0]["value"]
    if t >= keys[-1]["time"]:
        return keys[-1]["value"]
    a, b = next((a, b) for a, b in zip(keys, keys[1:]) if a["time"] <= t <= b["time"])
    dt = b["time"] - a["time"]
    s = (t - a["time"]) / dt
    return ((2 * s ** 3 - 3 * s ** 2 + 1) * a["value"] + (s ** 3 - 2 * s ** 2 + s) * dt * a["outSlope"] +
            (-2 * s ** 3 + 3 * s ** 2) * b["value"] + (s ** 3 - s ** 2) * dt * b["inSlope"])


def expected_positions(content, clip, duration, u, figure, turn):
    """The watched bones in world space for the clip alone at normalized time u."""
    with open(os.path.join(content, "Clips", clip + ".asset")) as asset:
        curves = {c["attribute"]: c["curve"]["m_Curve"] for c in json.load(asset)["fields"]["m_FloatCurves"]}
    names = [m[0] for m in H.MUSCLES]
    body = [hermite(curves[n], duration * u) if n in curves else 0.0 for n in names[:52]]
    # The root held at its height relative to the motion frame, its move and turn left to the motion.
    identity = numpy.array([0, 0, 0, 1.0])
    pose = {"root": ((0, curves["RootT.y"][0]["value"], 0), identity), "goals": [((0, 1.0, 0), identity)] * 4,
            "body": body, "hands": [[0.0] * 20, [0.0] * 20]}
    _, _, local = R.pose_skeleton((numpy.array(figure), numpy.array(turn), numpy.ones(3)), pose, None)
    world = R.to_global(local)
    return {key: world[H.BONE_NODE[H.BONES.index(bone)]][0] for key, bone in WATCHED.items()}

PREFIX = "Humanoid: "


def parse(log):
    frames = {}
    for line in probe_lines(log, PREFIX + "frame "):
        words = line.split()
        entry = {}
        for i in range(1, len(words), 4):
            entry[words[i]] = tuple(float(v) for v in words[i + 1:i + 4])
        frames[int(words[0])] = entry
    return frames


def main():
    player, data, content = sys.argv[1], sys.argv[2], sys.argv[3]
    update = "--update-golden" in sys.argv[3:]
    checks = Checks()
    logs = []
    for extra in ([], ["-jobworkers", "0"]):
        with LevelRun(data, "korva-humanoid-") as run:
            run.shell(width=320, height=480, frame_rate=20)
            shot = run.path("humanoid.png")
            status, log = run.play(player, "%d screenshot %s\n90 quit\n" % (SHOT_FRAME, shot), frames=120, extra=extra)
            checks(status == 0, "the player %s exited with %d" % (extra, status))
            logs.append(log)
            if not extra:
                problem = golden.compare(shot, GOLDEN, update=update)
                checks(problem is None, str(problem))
    log, serial = logs
    workers = min(max(os.sysconf("SC_NPROCESSORS_ONLN") - 1, 0), 128)
    checks("Job scheduler: %d workers" % workers in log, "the default run's workers")
    checks("Job scheduler: 0 workers" in serial, "the run without workers has workers")
    checks("cannot be played" not in log and "cannot find Transform" not in log, "a clip or a transform did not bind")
    checks("AvatarBuilder" not in log, "the avatar builder complained")
    checks(PREFIX + "avatar human True valid True" in log, "the figure's avatar is not a valid human one")
    checks(PREFIX + "layers 3 Base Reach IK" in log, "the bound animator's layers")
    checks(PREFIX + "recorded 0 0.450000048" in log, "the recording's span")
    checks(PREFIX + "rebound -1 -1" in log, "the rebind kept the recording")
    frames = parse(log)
    checks(sorted(frames) == list(range(1, 61)), "frames logged: %s" % sorted(frames))
    for f, entry in frames.items():
        checks(sorted(entry) == ["figure", "head", "hips", "leftFoot", "leftHand", "rightFoot", "rightHand"] and
               all(math.isfinite(v) for p in entry.values() for v in p), "frame %d: %s" % (f, entry))
    states = {int(w[0]): (int(w[1]), float(w[2]), [float(v) for v in w[3:7]])
              for w in (line.split() for line in probe_lines(log, PREFIX + "state "))}
    checks(all(states.get(f, (0,))[0] == state_hash("Locomotion") for f in range(1, 15)), "the first frames' states")
    checks(states.get(SHOT_FRAME, (0,))[0] == state_hash("Mirrored"), "the mirrored walk by the screenshot's frame")
    compared = 0
    for f, clip, duration in [(f, "Idle", 2.0) for f in range(1, 10)] + [(f, "Walk", 1.0) for f in range(11, 15)]:
        if f not in frames or f not in states:
            continue
        expected = expected_positions(content, clip, duration, states[f][1] % 1.0, frames[f]["figure"], states[f][2])
        for key, position in expected.items():
            checks(numpy.abs(numpy.array(frames[f][key]) - position).max() < TOLERANCE,
                   "frame %d: %s %s, numpy %s" % (f, key, frames[f][key], position))
        compared += 1
    checks(compared == 13, "only %d frames compared" % compared)
    for f in range(11, 15):
        if f in frames and f - 1 in frames:
            moved = numpy.array(frames[f]["figure"]) - numpy.array(frames[f - 1]["figure"])
            step = R.SCALE * WALK_SPEED * (states[f][1] - states[f - 1][1])
            checks(numpy.abs(moved - [0, 0, step]).max() < 1e-5, "frame %d: the figure moved %s, numpy %r" % (f, moved, step))
    ik = probe_lines(log, PREFIX + "ik ")
    checks(ik == ["frame %d layer 2" % f for f in range(1, 61)], "the IK callbacks: %s" % ik[:6])
    if len(frames) == 60:
        for first, last in ((10, 14), (16, 30)):
            advance = frames[last]["hips"][2] - frames[first]["hips"][2]
            # Walk's root covers 1.2 a second; at least half of it, whatever the human's scale.
            checks(advance > 0.5 * WALK_SPEED * FRAME_TIME * (last - first),
                   "frames %d to %d: the hips advance %r" % (first, last, advance))
    lines, serial_lines = probe_lines(log, PREFIX), probe_lines(serial, PREFIX)
    if not checks(lines == serial_lines, "the runs with and without workers print different lines"):
        print("first difference:", next((a, b) for a, b in zip(lines + [""], serial_lines + [""]) if a != b))
    checks.show_log(log)
    return checks.report("ok: %d frames against numpy, the same with and without workers, the screenshot" % compared)


if __name__ == "__main__":
    sys.exit(main())
