#!/usr/bin/python3
"""Checks the walkers' log of the navigation run against the walkway, independently of the engine.

  check_navigation.py MESH.json LOG

The mesh is the baker's JSON; its ground polygons' union (x, z) is the walkway. The log holds the
player's "Walker: <name> ..." lines and the "ApiProbe: ..." lines of the script that queries the
mesh and an agent placed off it. Prints one "ok ..." or "FAIL ..." line per check and exits 1
when any check failed.
"""
import math
import os
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union

# The walkway and the shortest way through it come from the navigation tests' reference.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Runtime", "NavMesh"))
from nav_reference import ground_union, shortest, shortest_path  # noqa: E402

TARGETS = {"West": (18.5, 9.0), "East": (1.5, 9.0)}
STARTS = {"West": (1.5, 9.0), "East": (18.5, 9.0)}
SPEEDS = {"West": 3.5, "East": 3.0}
RADIUS = 0.5
FRAME = 1.0 / 30.0

failures = 0


def check(condition, text):
    global failures
    print(("ok " if condition else "FAIL ") + text)
    if not condition:
        failures += 1


def along(corners, distance):
    """The point the given distance along the corners' polyline."""
    for a, b in zip(corners, corners[1:]):
        step = math.dist(a, b)
        if distance <= step:
            t = distance / step
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        distance -= step
    return corners[-1]


def check_path_probe(shape, probe):
    # The probe's agent was handed the mesh's path from (10, 0.6) to (1.5, 6) round the inner corner.
    reference = shortest_path(shape, (10, 0.6), (1.5, 6))
    copied = probe.get("copypath", [])
    corners = [(float(copied[i]), float(copied[i + 1])) for i in range(2, len(copied) - 1, 2)]
    check(copied[:2] == ["Complete", str(len(reference))] and len(corners) == len(reference) and
          all(math.dist(a, b) < 1e-3 for a, b in zip(corners, reference)),
          "probe copypath: %s (expected the corners %s)" % (copied, reference))
    at = [float(w) for w in probe.get("pathpos", [])]
    check(len(at) == 4 and math.dist(at[:2], reference[0]) < 1e-2 and math.dist(at[2:], reference[1]) < 1e-3,
          "probe path position and steering target: %s" % at)
    start = tuple(at[:2]) if len(at) == 4 else reference[0]
    way = [start] + reference[1:]
    # Within reach the sample is the point that far along the corners, no hit; at 0 the agent itself.
    for distance in ("0", "3", "8.5"):
        words = probe.get("pathsample", {}).get(distance, [])
        x, z = along(way, float(distance))
        check(len(words) == 5 and words[:2] == ["False", "False"] and math.dist((float(words[2]), float(words[3])), (x, z)) < 1e-3 and
              abs(float(words[4]) - float(distance)) < 1e-4,
              "probe pathsample %s: %s (expected %.4f %.4f)" % (distance, words, x, z))
    # A mask without the agent's layer stops at once where the agent is.
    words = probe.get("pathexcluded", [])
    check(len(words) == 5 and words[:2] == ["True", "True"] and math.dist((float(words[2]), float(words[3])), start) < 1e-3 and
          float(words[4]) == 0, "probe pathexcluded: %s" % words)
    check_link_probe(shape, probe)
    check(probe.get("invalidpath", [])[:2] == ["False", "False"], "probe invalid path refused, path dropped: %s" % probe.get("invalidpath"))


def corner_list(words):
    return [(float(words[i]), float(words[i + 1])) for i in range(0, len(words) - 1, 2)]


def check_link_probe(shape, probe):
    # The scene's OffMeshLink (deactivated, cost override 7) is the mesh's only way from the walkway
    # onto the island: (13, 2) to (13, 7). A way to (13, 8) is partial while it is off.
    for key, activated in (("linkstate", ["False", "7", "False"]), ("linkclosed", ["False"])):
        words = probe.get(key, [])
        check(words[:len(activated) + 2] == activated + ["True", "Partial"], "probe %s: %s" % (key, words))
    words = probe.get("linkopen", [])
    expected = shortest_path(shape, (10, 0.6), (13, 2)) + shortest_path(shape, (13, 7), (13, 8))
    corners = corner_list(words[4:])
    check(words[:3] == ["True", "True", "Complete"] and len(corners) == len(expected) == int(words[3]) and
          all(math.dist(a, b) < 1e-3 for a, b in zip(corners, expected)),
          "probe linkopen: %s (expected the corners %s)" % (words, expected))
    # Handed the way across, the agent's next link is the scene's, activated, a jump, not yet on it.
    words = probe.get("nextlink", [])
    ends = corner_list(words[6:10])
    check(words[:6] == ["False", "True", "True", "True", "JumpAcross", "True"] and len(ends) == 2 and
          math.dist(ends[0], (13, 2)) < 1e-3 and math.dist(ends[1], (13, 7)) < 1e-3 and words[10:] == ["False", "False"],
          "probe nextlink: %s" % words)


def check_probe(shape, log):
    probe = {}
    with open(log) as f:
        for line in f:
            if line.startswith("ApiProbe: "):
                words = line.split()
                if words[1] == "pathsample":
                    probe.setdefault("pathsample", {})[words[2]] = words[3:]
                else:
                    probe[words[1]] = words[2:]
    expected = {
        "layer": ["Jump", "2", "Nowhere", "-1"],  # the built-in layers' names
        "layercost": ["32", "0", "2", "2"],       # out of range gives 0; "Jump" costs 2
        "newpath": ["Invalid", "0", "True"],      # no corners, the same array twice
        "hitflag": ["True"],
        "farsample": ["False", "Infinity", "Infinity"],
        "offmesh": ["Invalid", "False", "True", "True"],  # not in the crowd
        "mask": ["-1"],
        "speed": ["0", "1E+15"],
        "radius": ["1.0E-005"],
        "priority": ["99"],
        "resumed": ["True"],
        "setpath": ["True", "True", "True", "Complete"],  # planned, handed over, followed
    }
    check_path_probe(shape, probe)
    for key, words in expected.items():
        check(probe.get(key) == words, "probe %s: %s (expected %s)" % (key, probe.get(key), words))
    ray = [float(w) if w not in ("True", "False") else w for w in probe.get("raycast", [])]
    # From (1.5, 9) east the ray meets the wall x = 3 after 1.5, facing back west.
    check(len(ray) == 8 and ray[0] == "True" and math.dist((ray[1], ray[3]), (3, 9)) < 1e-3 and abs(ray[4] - 1.5) < 1e-3 and
          abs(abs(ray[5]) - 1) < 1e-3 and abs(ray[7]) < 1e-3, "probe raycast: %s" % probe.get("raycast"))
    words = probe.get("triangles", ["0"])
    count = int(words[0])
    values = [float(w) for w in words[1:]]
    triangles = [Polygon([(values[i], values[i + 1]), (values[i + 2], values[i + 3]), (values[i + 4], values[i + 5])])
                 for i in range(0, 6 * count, 6)]
    covered = unary_union(triangles) if triangles else Polygon()
    check(count > 0 and abs(sum(t.area for t in triangles) - shape.area) < 1e-2 and covered.symmetric_difference(shape).area < 1e-2,
          "probe triangles: %d covering %.3f of the walkway's %.3f" % (count, covered.area, shape.area))
    warp = probe.get("warp", [])
    check(len(warp) >= 4 and warp[0] == "True" and math.dist((float(warp[1]), float(warp[3])), (10, 0.6)) < 1e-3,
          "probe warp onto the mesh: %s" % warp)


def main():
    shape = ground_union(sys.argv[1])
    lines = {}
    with open(sys.argv[2]) as f:
        for line in f:
            if line.startswith("Walker: "):
                words = line.split()
                lines.setdefault(words[1], []).append(words[2:])
    check(sorted(lines) == ["East", "West"], "both walkers reported: %s" % sorted(lines))
    positions = {}
    for name, entries in sorted(lines.items()):
        start = next((e for e in entries if e[0] == "start"), None)
        check(start is not None and math.dist((float(start[1]), float(start[3])), STARTS[name]) < 1e-3 and
              math.dist((float(start[5]), float(start[7])), STARTS[name]) < 1e-3,
              "%s starts at its place with its destination on itself: %s" % (name, start))
        sample = next((e for e in entries if e[0] == "sample"), None)
        check(sample is not None and sample[1] == "True" and
              math.dist((float(sample[2]), float(sample[4])), TARGETS[name]) < 1e-3,
              "%s: the target samples onto the mesh at itself: %s" % (name, sample))
        plan = next((e for e in entries if e[0] == "plan"), None)
        reference = shortest(shape, STARTS[name], TARGETS[name])
        if plan is not None and plan[1] == "True" and plan[2] == "Complete":
            count = int(plan[3])
            corners = [(float(plan[4 + 3 * i]), float(plan[6 + 3 * i])) for i in range(count)]
            length = sum(math.dist(corners[i], corners[i + 1]) for i in range(count - 1))
            inside = all(shape.buffer(1e-4).covers(LineString([corners[i], corners[i + 1]])) for i in range(count - 1))
            check(abs(length - reference) < 1e-3 and inside and math.dist(corners[-1], TARGETS[name]) < 1e-3,
                  "%s: the planned corners run %.4f inside the walkway, the shortest way is %.4f" % (name, length, reference))
        else:
            check(False, "%s: a complete plan: %s" % (name, plan))
        track = {int(e[1]): (float(e[2]), float(e[4])) for e in entries if e[0] == "at"}
        positions[name] = track
        frames = sorted(track)
        check(len(frames) > 10, "%s: %d positions logged" % (name, len(frames)))
        outside = max((shape.distance(Point(p)) for p in track.values()), default=0.0)
        check(outside < 1e-3, "%s: every position on the walkway (farthest off by %.6f)" % (name, outside))
        step = max((math.dist(track[a], track[b]) for a, b in zip(frames, frames[1:])), default=0.0)
        check(step <= SPEEDS[name] * FRAME + 1e-3,
              "%s: no frame's step above the speed (largest %.4f, limit %.4f)" % (name, step, SPEEDS[name] * FRAME))
        walked = sum(math.dist(track[a], track[b]) for a, b in zip(frames, frames[1:]))
        check(reference - 0.05 <= walked + math.dist(STARTS[name], track[frames[0]]) <= 1.3 * reference,
              "%s: walked %.3f against the shortest way %.3f" % (name, walked, reference))
        arrived = next((e for e in entries if e[0] == "arrived"), None)
        check(arrived is not None and math.dist((float(arrived[2]), float(arrived[4])), TARGETS[name]) < 0.1,
              "%s arrived at its target: %s" % (name, arrived))
    check_probe(shape, sys.argv[2])
    common = sorted(set(positions.get("West", {})) & set(positions.get("East", {})))
    closest = min((math.dist(positions["West"][f], positions["East"][f]) for f in common), default=0.0)
    check(common and closest >= RADIUS,
          "the walkers pass each other without overlapping by more than a radius (closest %.3f)" % closest)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
