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
- The player runs twice, with the scheduler's default workers (processors - 1) and with
  "-jobworkers 0": both print the same lines.

  check_humanoid.py PLAYER DATA CONTENT
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def parse(log):
    frames = {}
    for line in log.splitlines():
        if not line.startswith("Humanoid: frame "):
            continue
        words = line.split()[1:]
        frame = int(words[1])
        entry = {}
        for i in range(2, len(words), 4):
            entry[words[i]] = tuple(float(v) for v in words[i + 1:i + 4])
        frames[frame] = entry
    return frames


def run_player(player, data, work, arguments):
    run_data = os.path.join(work, "Data")
    shutil.rmtree(run_data, ignore_errors=True)
    shutil.copytree(data, run_data)
    with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
        settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 1\nframeRate = 20\n")
    touches = os.path.join(work, "touches.txt")
    with open(touches, "w") as script:
        script.write("90 quit\n")
    run = subprocess.run([player, "--data", run_data, "--frames", "120", "--touches", touches] + arguments,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240,
                         env=dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home")))
    log = run.stdout.decode("utf-8", "replace")
    check(run.returncode == 0, "the player %s exited with %d" % (arguments, run.returncode))
    return log


def main():
    player, data = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="korva-humanoid-")
    try:
        workers = min(max(os.sysconf("SC_NPROCESSORS_ONLN") - 1, 0), 128)
        log = run_player(player, data, work, [])
        serial = run_player(player, data, work, ["-jobworkers", "0"])
        check("Job scheduler: %d workers" % workers in log, "the default run's workers")
        check("Job scheduler: 0 workers" in serial, "the run without workers has workers")
        check("cannot be played" not in log and "cannot find Transform" not in log, "a clip or a transform did not bind")
        check("AvatarBuilder" not in log, "the avatar builder complained")
        check("Humanoid: avatar human True valid True" in log, "the figure's avatar is not a valid human one")
        check("Humanoid: layers 3 Base Reach IK" in log, "the bound animator's layers")
        check("Humanoid: recorded 0 0.450000048" in log, "the recording's span")
        check("Humanoid: rebound -1 -1" in log, "the rebind kept the recording")
        frames = parse(log)
        check(sorted(frames) == list(range(1, 61)), "frames logged: %s" % sorted(frames))
        for f, entry in frames.items():
            check(sorted(entry) == ["head", "hips", "leftFoot", "leftHand", "rightFoot", "rightHand"] and
                  all(math.isfinite(v) for p in entry.values() for v in p), "frame %d: %s" % (f, entry))
        lines = [line for line in log.splitlines() if line.startswith("Humanoid: ")]
        serial_lines = [line for line in serial.splitlines() if line.startswith("Humanoid: ")]
        check(lines == serial_lines, "the runs with and without workers differ first at %s" %
              next((a, b) for a, b in zip(lines + [""], serial_lines + [""]) if a != b) if lines != serial_lines else "")
        if failures:
            sys.stdout.write(log[-6000:])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for message in failures:
        print("FAIL " + message)
    if failures:
        return 1
    print("ok: a human avatar, three layers, %d frames, the same with and without workers" % len(frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
