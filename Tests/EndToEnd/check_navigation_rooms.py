#!/usr/bin/python3
"""Runs the player on the navigation rooms level and judges its log, independently of the engine.

  check_navigation_rooms.py PLAYER DATA_FOLDER CONTENT_FOLDER BAKER

Two rooms (x 0..9 and 11..20, z 0..10) are joined by a door (x 9..11, z 6..8) and a one-way jump
link from (8.5, 1) to (11.5, 1) in the "Jump" layer (cost 2); a pillar obstacle stands at
(15, 1.2). A touch sends the walker (scaled (2, 1, 3): radius 1.5 in the crowd) from room B
through the door into room A; once it is through, the director sends the jumper from room A over
the link to room B, past the pillar. The player runs at 10 frames per second (dt 0.1).

Checked: the committed set file is the baker's output of rooms.json; the planned ways and the
link's cost override against networkx shortest ways in the shapely union of the ground polygons;
every logged position inside the union (or on the link while traversing it); no two parties ever
overlapping; steps and turns within speed and angular speed (12 degrees in the jumper's first
turning frame of its 170-degree turn); the way actually taken (door, link); arrival within the
bounds that path length, speed and acceleration give; a copy of the scene's NavMesh asset made
while the agents walk leaves the scene's crowd alone. Prints one "ok ..." or "FAIL ..." line per
check and exits 1 when any check failed.
"""
import math
import os
import subprocess
import sys
import tempfile

from shapely.geometry import LineString, Point, box

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Runtime", "NavMesh"))
from nav_reference import ground_union, shortest_path  # noqa: E402

DT = 0.1
LINK = ((8.5, 1.0), (11.5, 1.0))
JUMP_COST = 2.0
DOOR = box(9, 6, 11, 8)
PILLAR = ((15.0, 1.2), 0.6)
AGENTS = {
    # start, target, speed, acceleration, crowd radius
    "Jumper": ((2.0, 1.0), (18.0, 1.0), 3.5, 8.0, 0.5),
    "Walker": ((18.0, 9.0), (5.5, 1.8), 3.0, 8.0, 1.5),
}
ANGULAR_STEP = math.radians(120.0) * DT
JUMPER_YAW = 280.0
# Collision resolution pushes overlapping parties apart over an update; what is left after it.
OVERLAP_TOLERANCE = 0.02

failures = 0


def check(condition, text):
    global failures
    print(("ok " if condition else "FAIL ") + text)
    if not condition:
        failures += 1


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def same_corners(words, expected):
    corners = [(float(words[i]), float(words[i + 1])) for i in range(3, len(words) - 1, 2)]
    return (words[:2] == ["True", "Complete"] and int(words[2]) == len(expected) == len(corners) and
            all(math.dist(a, b) < 1e-3 for a, b in zip(corners, expected)))


def run_player(player, data, content, folder):
    log = os.path.join(folder, "run.log")
    with open(log, "w") as out:
        run = subprocess.run([player, "--data", data, "--frames", "2000", "--touches", os.path.join(content, "touch-to-walk.txt")],
                             cwd=data, env=dict(os.environ, XDG_DATA_HOME=folder), stdout=out, stderr=subprocess.STDOUT,
                             timeout=240)
    with open(log, errors="replace") as f:
        text = f.read()
    return run.returncode, text


def check_plans(shape, lines):
    jumper = AGENTS["Jumper"]
    door_way = shortest_path(shape, jumper[0], jumper[1])
    link_way = shortest_path(shape, jumper[0], LINK[0]) + shortest_path(shape, LINK[1], jumper[1])
    link_cost = length(shortest_path(shape, jumper[0], LINK[0])) + JUMP_COST * math.dist(*LINK) + \
        length(shortest_path(shape, LINK[1], jumper[1]))
    # The layer cost makes the jump the cheaper way; an override of 100 makes the door cheaper.
    check(link_cost < length(door_way) < link_cost - JUMP_COST * math.dist(*LINK) + 100,
          "reference: jump way costs %.3f, door way %.3f" % (link_cost, length(door_way)))
    for key, expected, override in (("default", link_way, "-1"), ("100", door_way, "100"), ("-5", link_way, "-5")):
        words = lines.get(("cost", key), [])
        check(words[:1] == [override] and same_corners(words[1:], expected),
              "cost override %s: %s (expected the corners %s)" % (key, words, expected))
    walker = AGENTS["Walker"]
    expected = shortest_path(shape, walker[0], walker[1])
    words = lines.get(("plan", "Walker"), [])
    check(same_corners(words, expected), "walker's plan: %s (expected %s, %.4f long)" % (words, expected, length(expected)))


def check_track(shape, name, track, arrived_frame, sent_frame):
    start, target, speed, acceleration, radius = AGENTS[name]
    frames = sorted(track)
    check(len(frames) > 10, "%s: %d positions logged" % (name, len(frames)))
    if not frames:
        return
    link_line = LineString(LINK)
    off = 0.0
    on_link = 0
    previous = start
    for frame in frames:
        p, link = track[frame]["p"], track[frame]["link"]
        if link:
            on_link += 1
            # Traversing: from where it stood to the link's start, then along the link.
            off = max(off, min(link_line.distance(Point(p)), shape.distance(Point(p))))
        else:
            off = max(off, shape.distance(Point(p)))
    check(off < 1e-3, "%s: every position on the mesh or on the link (farthest off by %.6f)" % (name, off))
    if name == "Jumper":
        check(on_link >= math.dist(*LINK) / (2 * speed * DT) - 1, "Jumper: %d frames on the link" % on_link)
    else:
        check(on_link == 0 and any(DOOR.covers(Point(track[f]["p"])) for f in frames),
              "Walker: through the door, never on the link (%d frames on it)" % on_link)
    # Walking steps stay within the speed; a traversal moves at twice the speed along the link.
    worst = 0.0
    previous = None
    for frame in frames:
        p = track[frame]["p"]
        if previous is not None and not track[frame]["link"] and not previous[1]:
            worst = max(worst, math.dist(previous[0], p) / (speed * DT))
        previous = (p, track[frame]["link"])
    check(worst <= 1.0 + 1e-3, "%s: no walking step above the speed (largest %.4f of it)" % (name, worst))
    # Turns: at most 120 degrees a second; the jumper starts facing 170 degrees away from its way east.
    yaws = [track[f]["yaw"] for f in frames]
    start_yaw = JUMPER_YAW if name == "Jumper" else 0.0
    steps = [((b - a + 180.0) % 360.0) - 180.0 for a, b in zip([start_yaw] + yaws, yaws)]
    check(max(abs(s) for s in steps) <= math.degrees(ANGULAR_STEP) + 1e-3,
          "%s: no turn above 12 degrees a frame (largest %.4f)" % (name, max(abs(s) for s in steps)))
    if name == "Jumper":
        first = next((s for s in steps if abs(s) > 1e-4), 0.0)
        check(abs(first - 12.0) < 1e-3, "Jumper: the first turn of the 170-degree turn is 12 degrees (%.4f)" % first)
    # On a straight stretch the heading has come round to the way: the jumper's last one east (free
    # of the others), the walker's through the door.
    if name == "Jumper":
        straight = [f for f in frames if not track[f]["link"] and math.hypot(*track[f]["v"]) > 1.0][-5:]
    else:
        straight = [f for f in frames if DOOR.covers(Point(track[f]["p"]))]
    heading = [abs(((track[f]["yaw"] - math.degrees(math.atan2(*track[f]["v"])) + 180.0) % 360.0) - 180.0) for f in straight]
    check(heading and max(heading) < 3.0, "%s: heading along the velocity on a straight stretch (off by %s)" % (name, heading))

    # Arrival: no sooner than the way at full speed allows, no later than a way a fifth longer
    # (the detours round the other party and the pillar), speeding up from rest and braking
    # within two radii, and the link taken at twice the speed.
    if name == "Jumper":
        walk = length(shortest_path(shape, start, LINK[0])) + length(shortest_path(shape, LINK[1], target))
        link_time = math.dist(*LINK) / (2 * speed)
    else:
        walk = length(shortest_path(shape, start, target))
        link_time = 0.0
    lowest = walk / speed + link_time
    highest = 1.2 * walk / speed + speed / acceleration + 2 * (2 * radius) / speed + link_time + 3 * DT
    check(arrived_frame is not None, "%s arrived" % name)
    if arrived_frame is None:
        return
    took = (arrived_frame - sent_frame) * DT
    check(lowest - DT <= took <= highest, "%s: arrived after %.1f s, within [%.2f, %.2f]" % (name, took, lowest, highest))
    check(math.dist(track[arrived_frame]["p"], target) < 0.1,
          "%s arrived at its target: %s" % (name, track[arrived_frame]["p"]))


def check_separation(tracks):
    walker, jumper = tracks.get("Walker", {}), tracks.get("Jumper", {})
    pair = AGENTS["Walker"][4] + AGENTS["Jumper"][4]
    common = sorted(set(walker) & set(jumper))
    gaps = [(math.dist(walker[f]["p"], jumper[f]["p"]) - pair, f) for f in common
            if not jumper[f]["link"]]
    closest = min(gaps, default=(float("inf"), None))
    check(common and closest[0] > -OVERLAP_TOLERANCE,
          "the agents never overlap (closest gap %.4f at frame %s, radii %.1f)" % (closest[0], closest[1], pair))
    # They came near enough for the crowd to have kept them apart.
    check(common and closest[0] < 1.0, "the agents met (closest gap %.4f)" % closest[0])
    for name, track in tracks.items():
        centre, size = PILLAR
        gap = min((math.dist(track[f]["p"], centre) - size - AGENTS[name][4] for f in track if not track[f]["link"]),
                  default=float("inf"))
        check(gap > -OVERLAP_TOLERANCE, "%s never overlaps the pillar (closest gap %.4f)" % (name, gap))


def main():
    player, data, content, baker = [os.path.abspath(a) for a in sys.argv[1:5]]
    folder = tempfile.mkdtemp(prefix="korva-navigation-rooms-")
    try:
        baked = os.path.join(folder, "rooms.navmesh")
        subprocess.run(["/usr/bin/python3", baker, os.path.join(content, "NavMesh", "rooms.json"), baked], check=True)
        with open(baked, "rb") as a, open(os.path.join(content, "NavMesh", "rooms.navmesh"), "rb") as b:
            check(a.read() == b.read(), "the committed set file is the baker's output of rooms.json")
        status, text = run_player(player, data, content, folder)
    finally:
        subprocess.run(["rm", "-rf", folder])
    check(status == 0, "the player exited with %d" % status)
    lines = {}
    tracks = {"Jumper": {}, "Walker": {}}
    arrived = {}
    sent = {}
    for line in text.splitlines():
        if not line.startswith("Rooms: "):
            continue
        words = line.split()[1:]
        if words[0] == "at":
            x, z = float(words[3]), float(words[5])
            tracks[words[1]][int(words[2])] = {"p": (x, z), "v": (float(words[6]), float(words[7])),
                                               "yaw": float(words[8]), "link": words[9] == "True"}
        elif words[0] == "arrived":
            arrived.setdefault(words[1], int(words[2]))
        elif words[0] == "send":
            # The walker is sent in the director's first counted frame, the jumper in the one it names.
            sent[words[1]] = int(words[3]) if words[1] == "Jumper" else 1
            check(words[-1] == "True", "%s sent: %s" % (words[1], words))
        elif words[0] == "cost":
            lines[("cost", words[1])] = words[2:]
        elif words[0] in ("plan", "start", "moved", "quit", "copy"):
            lines[(words[0], words[1] if words[0] == "plan" else "")] = words[2:] if words[0] == "plan" else words[1:]
    if status != 0 or not tracks["Jumper"]:
        print(text[-4000:])
    shape = ground_union(os.path.join(content, "NavMesh", "rooms.json"))
    check_plans(shape, lines)
    # The director's own agent stands off the mesh: moving it is refused with the error and it stays.
    check('"Move" can only be called on an active agent that has been placed on a NavMesh.' in text,
          "Move on an agent off the mesh logs its error")
    check(lines.get(("moved", "")) == ["50.0000", "0.0000", "50.0000"], "the agent off the mesh stays: %s" % lines.get(("moved", "")))
    for name in ("Walker", "Jumper"):
        check_track(shape, name, tracks[name], arrived.get(name), sent.get(name, 0))
    check_separation(tracks)
    # A copy of the mesh asset, made while the walker walks, leaves it its path.
    check(lines.get(("copy", "")) == ["True", "True", "False"], "a copy of the NavMesh leaves the crowd alone: %s" % lines.get(("copy", "")))
    check(("quit", "") in lines, "the director quit once both had arrived")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
