#!/usr/bin/env python3
"""The player on the generic rig level (GenericRig/): an animator whose avatar the content builder
made from the rig's prefab and whose controller it compiled, with clips compiled for the animator
(Wave as a key stream, Rest and DoorOpen as dense frames at 30 a second). Its script sets Mode 1
and Speed 0.5 on frame 3, Open and Speed 1 on frame 20 and Mode 0 on frame 40, and prints after
each frame's evaluation the layers' states, clips and weights and the animated transforms.

- The bound animator has 2 layers (Base, Door) and answers its 3 parameters at their defaults;
  a name it lacks warns once.
- The states: Rest, then Swing from frame 4 (an int condition, zero duration), Rest again from 41;
  the door layer Shut, then Open from 21 (a bool condition). A state's normalized time grows by
  the frame time (0.05) over its length each frame.
- The 1D tree weighs Rest and Wave by Speed; the transforms equal numpy's evaluation of the clip
  assets' keys (cubic Hermite segments, dense frames interpolated linearly, each clip's rotation
  normalized, the clips blended by weight and normalized). The door layer is additive and masked
  to the door: the door turns as DoorOpen has it, and DoorOpen's shoulder motion never shows.
- A screenshot on frame 30 (the skinned arm bent, the door part open) against its golden image.

  check_generic_rig.py PLAYER DATA CONTENT [--update-golden]
"""
import json
import os
import sys
import zlib

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden  # noqa: E402
from level_run import Checks, LevelRun  # noqa: E402

GOLDEN = "generic-rig.png"
FRAME_TIME = 0.05
SHOT_FRAME = 30
TOLERANCE = 2e-4


def state_hash(name):
    value = zlib.crc32(name.encode())
    return value - (1 << 32) if value >= 1 << 31 else value


STATES = {state_hash(name): name for name in ("Rest", "Swing", "Shut", "Open")}


class Curve:
    """One component of a clip asset's curve: cubic Hermite segments between its keys."""

    def __init__(self, keys, component):
        self.times = [k["time"] for k in keys]
        self.values = [k["value"][component] for k in keys]
        self.ins = [k["inSlope"][component] for k in keys]
        self.outs = [k["outSlope"][component] for k in keys]

    def __call__(self, t):
        if t <= self.times[0]:
            return self.values[0]
        if t >= self.times[-1]:
            return self.values[-1]
        k = max(i for i in range(len(self.times) - 1) if self.times[i] <= t)
        dt = self.times[k + 1] - self.times[k]
        u = (t - self.times[k]) / dt
        p0, p1, m0, m1 = self.values[k], self.values[k + 1], self.outs[k] * dt, self.ins[k + 1] * dt
        return (2 * u**3 - 3 * u**2 + 1) * p0 + (u**3 - 2 * u**2 + u) * m0 + (-2 * u**3 + 3 * u**2) * p1 + (u**3 - u**2) * m1


class Clip:
    def __init__(self, path):
        with open(path) as f:
            asset = json.load(f)
        options = asset["import"]["muscleClip"]
        self.rate = options.get("sampleRate", 30) if options.get("encoding") == "dense" else None
        self.rotations = {c["path"].split("/")[-1]: [Curve(c["curve"]["m_Curve"], i) for i in range(4)]
                          for c in asset["fields"].get("m_RotationCurves", [])}
        self.positions = {c["path"].split("/")[-1]: [Curve(c["curve"]["m_Curve"], i) for i in range(3)]
                          for c in asset["fields"].get("m_PositionCurves", [])}
        times = [k["time"] for c in asset["fields"].get("m_RotationCurves", []) + asset["fields"].get("m_PositionCurves", [])
                 for k in c["curve"]["m_Curve"]]
        self.start, self.stop = min(times), max(times)

    def sample(self, curve, t):
        if self.rate is None:
            return curve(t)
        # Dense frames from the start, interpolated linearly; past the last frame it holds.
        s = (t - self.start) * self.rate
        i = int(numpy.floor(s))
        frames = int(numpy.ceil((self.stop - self.start) * self.rate - 1e-4)) + 1
        f0, f1 = min(max(i, 0), frames - 1), min(max(i + 1, 0), frames - 1)
        a, b = curve(self.start + f0 / self.rate), curve(self.start + f1 / self.rate)
        return a + (b - a) * (s - i)

    def rotation(self, node, t):
        if node not in self.rotations:
            return None
        q = numpy.array([self.sample(c, t) for c in self.rotations[node]])
        return q / numpy.linalg.norm(q)


def expected_rotation(clips, weights, node, t):
    total = numpy.zeros(4)
    for name, weight in weights:
        q = clips[name].rotation(node, t)
        total += weight * (q if q is not None else numpy.array([0, 0, 0, 1.0]))
    return total / numpy.linalg.norm(total)


def parse(log):
    frames = {}
    for line in log.splitlines():
        if not line.startswith("GenericRig: frame "):
            continue
        words = line.split()[1:]
        entry = {"speed": float(words[3]), "layers": []}
        at = 4
        for layer in range(2):
            assert words[at] == "layer%d" % layer, line
            state = {"name": STATES.get(int(words[at + 1]), words[at + 1]), "time": float(words[at + 2]),
                     "transition": words[at + 3] == "True", "weight": float(words[at + 4]), "clips": []}
            at += 6
            while ":" in words[at]:
                name, weight = words[at].split(":")
                state["clips"].append((name, float(weight)))
                at += 1
            entry["layers"].append(state)
        assert words[at] == "shoulder" and words[at + 8] == "elbow" and words[at + 13] == "door", line
        values = [float(w) for w in words[at + 1:at + 8]]
        entry["shoulder"], entry["shoulder position"] = numpy.array(values[:4]), numpy.array(values[4:])
        entry["elbow"] = numpy.array([float(w) for w in words[at + 9:at + 13]])
        entry["door"] = numpy.array([float(w) for w in words[at + 14:at + 18]])
        frames[int(words[1])] = entry
    return frames


def main():
    player, data, content = sys.argv[1:4]
    update = "--update-golden" in sys.argv[4:]
    check = Checks()

    clips = {name: Clip(os.path.join(content, "Clips", name + ".asset")) for name in ("Rest", "Wave", "DoorShut", "DoorOpen")}
    with open(os.path.join(content, "Controllers", "Generic.json")) as f:
        durations = {c["name"]: c["duration"] for c in json.load(f)["clips"]}
    loops = {"Rest": True, "Swing": True, "Shut": True, "Open": False}

    with LevelRun(data, "korva-generic-rig-") as run:
        run.shell(width=320, height=480, frame_rate=20)
        shot = run.path("rig.png")
        status, log = run.play(player, "%d screenshot %s\n90 quit\n" % (SHOT_FRAME, shot), frames=120)
        check(status == 0, "the player exited with %d" % status)
        check("cannot be played" not in log and "cannot find Transform" not in log, "a clip or a transform did not bind")

        check("GenericRig: layers 2 Base Door" in log, "the bound animator's layers")
        parameters = [line for line in log.splitlines() if line.startswith("GenericRig: parameter ")]
        check(parameters == ["GenericRig: parameter Speed float 0", "GenericRig: parameter Open bool False",
                             "GenericRig: parameter Mode int 0"], "the parameters: %s" % parameters)
        check(log.count("Parameter 'Missing' does not exist.") == 1, "a missing parameter does not warn once")

        frames = parse(log)
        check(sorted(frames) == list(range(1, 61)), "frames logged: %s" % sorted(frames))
        names = [tuple(layer["name"] for layer in frames[f]["layers"]) for f in sorted(frames)]
        expected_names = [("Rest", "Shut")] * 3 + [("Swing", "Shut")] * 17 + [("Swing", "Open")] * 20 + [("Rest", "Open")] * 20
        check(names == expected_names[:len(names)], "the states by frame: %s" % names)

        compared = 0
        for f in sorted(frames):
            entry = frames[f]
            if any(layer["transition"] for layer in entry["layers"]):
                check(f in (3, 20, 40), "frame %d is in a transition" % f)
                continue
            base, door = entry["layers"]
            previous = frames.get(f - 1)
            for index, layer in enumerate(entry["layers"]):
                check(layer["weight"] == 1, "frame %d: layer %d weight %s" % (f, index, layer["weight"]))
                if previous and f > 4 and previous["layers"][index]["name"] == layer["name"]:
                    length = sum(durations[n] * w for n, w in layer["clips"])
                    step = layer["time"] - previous["layers"][index]["time"]
                    check(abs(step - FRAME_TIME / length) < 1e-5, "frame %d: layer %d advanced %r" % (f, index, step))
            # The 1D tree over Speed at thresholds 0 and 1.
            if base["name"] == "Swing":
                s = min(max(entry["speed"], 0.0), 1.0)
                weights = [(n, w) for n, w in (("Rest", 1 - s), ("Wave", s)) if w > 0]
            else:
                weights = [("Rest", 1.0)]
            check([n for n, _ in base["clips"]] == [n for n, _ in weights] and
                  all(abs(a - b) < 1e-6 for (_, a), (_, b) in zip(base["clips"], weights)),
                  "frame %d: the base layer's clips %s, numpy's %s" % (f, base["clips"], weights))
            t = base["time"] % 1.0
            for node in ("Shoulder", "Elbow"):
                q = expected_rotation(clips, weights, node, t)
                got = entry[node.lower()]
                check(numpy.abs(got - q).max() < TOLERANCE, "frame %d: %s %s, numpy %s" % (f, node, got, q))
            check(numpy.abs(entry["shoulder position"]).max() < 1e-6,
                  "frame %d: the masked layer moved the shoulder to %s" % (f, entry["shoulder position"]))
            clip = "DoorOpen" if door["name"] == "Open" else "DoorShut"
            n = door["time"] if not loops[door["name"]] else door["time"] % 1.0
            q = clips[clip].rotation("Door", min(max(n, 0.0), 1.0) * durations[clip])
            check(numpy.abs(entry["door"] - q).max() < TOLERANCE, "frame %d: door %s, numpy %s" % (f, entry["door"], q))
            compared += 1
        check(compared >= 50, "only %d frames compared" % compared)
        check(numpy.abs(frames.get(SHOT_FRAME, {}).get("door", numpy.array([0, 0, 0, 1.0])) - [0, 0, 0, 1]).max() > 0.1,
              "the door has not turned by the screenshot's frame")

        problem = golden.compare(shot, GOLDEN, update=update)
        check(problem is None, str(problem))
        check.show_log(log, 6000)
    return check.report("ok: %d frames against numpy, the screenshot against %s" % (compared, GOLDEN))


if __name__ == "__main__":
    sys.exit(main())
