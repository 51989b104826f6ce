#!/usr/bin/env python3
"""check_engine_tour.py PLAYER DATA_FOLDER PNG_TOOLS_FOLDER

Runs the player headless through the tour's four levels, one loaded after another:
- the quick component accessors of each object, asked of the object and of a component, against
  the components the scene gives it (classes that do not exist answer null);
- a ball dropped 5 m onto a floor in the level loaded after the first: its heights at each fixed
  step against semi-implicit Euler's closed form, its landing time against sqrt(2 h / g) and the
  collision's speed against sqrt(2 g h), within a step;
- blocks at four depths under linear and exponential-squared scene fog, read from screenshots
  against the fog formula on the clip-space depth mixed with the ambient-lit colour;
- an animation culled by its clip's bounds, whose time runs while the camera sees it, stands
  while the camera looks away, and runs again when it looks back, catching up the time it stood;
- the terrain component's culling, called by each rendered frame's camera with that camera
  current, taking the terrains whose layer is in the camera's mask, and never for a camera whose
  mask is empty;
- a level with a lightmap added to one with two: the merged list holds the two and then the
  added one, the added level's lightmapped renderer points past the first two, and neither a
  renderer lit without a texture (254) nor one of the first level moves; the added level's
  terrain, at index 3, moves past the first two to 5."""
import math
import os
import sys

sys.path.insert(0, sys.argv[3])
import compare_png  # noqa: E402  (reads PNG files with struct and zlib only)
from level_run import LevelRun, probe_lines  # noqa: E402

G, HEIGHT = 9.81, 5.0
FOG_COLOUR, LIT = (0.2, 0.9, 0.3), tuple(c * 0.5 for c in (0.8, 0.6, 0.4))
BLOCKS = [(-0.6, 3.0), (-0.2, 6.0), (0.2, 10.0), (0.6, 15.0)]  # ndc x of the front face's centre, depth (half-metre cubes)

ACCESSORS = ["rigidbody", "camera", "light", "animation", "constantForce", "renderer", "audio", "guiText", "networkView",
             "guiElement", "guiTexture", "collider", "hingeJoint", "particleEmitter", "particleSystem"]
EXPECTED = {
    "Main Camera": {"camera": "Camera"},
    "Sun": {"light": "Light"},
    "Body": {"rigidbody": "Rigidbody", "constantForce": "ConstantForce", "collider": "BoxCollider", "hingeJoint": "HingeJoint"},
    "Box": {"animation": "Animation", "renderer": "MeshRenderer"},
    "Speaker": {"audio": "AudioSource"},
    "Label": {"guiText": "GUIText", "guiElement": "GUIText"},
    "Badge": {"guiTexture": "GUITexture", "guiElement": "GUITexture"},
    "Sparks": {"particleSystem": "ParticleSystem"},
    "Plain": {},
}


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-6000:])
    sys.exit(1)


def check_accessors(output):
    lines = probe_lines(output, "AccessorProbe: ")
    for name, present in EXPECTED.items():
        want = " ".join(present.get(accessor, "null") for accessor in ACCESSORS)
        for asked in ("object", "component"):
            line = name + " " + asked + " " + want
            if line not in lines:
                got = [l for l in lines if l.startswith(name + " " + asked + " ")]
                fail("%s asked of the %s: expected '%s', got %s" % (name, asked, want, got), output)


def check_fall(output):
    lines = probe_lines(output, "FallProbe: ")
    steps = [line.split() for line in lines if line.startswith("step ")]
    landed = [line.split() for line in lines if line.startswith("landed ")]
    if len(steps) < 10 or len(landed) != 1:
        fail("the ball made %d steps and %d landings" % (len(steps), len(landed)), output)
    dt = float(steps[0][5])
    start_y = float(steps[0][3])
    if abs(start_y - (HEIGHT + 0.5)) > 1e-4:
        fail("the ball did not start at its height: %r" % start_y, output)
    # FixedUpdate n (from 0) sees the ball after n steps: y = y0 - g dt^2 n (n + 1) / 2.
    for n, words in enumerate(steps):
        want = start_y - G * dt * dt * n * (n + 1) / 2
        if want < 0.5 + 0.05:
            break
        if abs(float(words[3]) - want) > 2e-3:
            fail("step %d: height %s, the closed form %r" % (n, words[3], want), output)
    fall_time = float(landed[0][1]) - float(steps[0][1])
    if landed[0][3] != "Floor":
        fail("the ball landed on %s" % landed[0][3], output)
    if abs(fall_time - math.sqrt(2 * HEIGHT / G)) > 2 * dt:
        fail("fall time %r, sqrt(2h/g) = %r" % (fall_time, math.sqrt(2 * HEIGHT / G)), output)
    speed = float(landed[0][5])
    if abs(speed - math.sqrt(2 * G * HEIGHT)) > 2 * G * dt:
        fail("impact speed %r, sqrt(2gh) = %r" % (speed, math.sqrt(2 * G * HEIGHT)), output)
    rest = [line for line in lines if line.startswith("rest y ")]
    if len(rest) != 1 or abs(float(rest[0].split()[2]) - 0.5) > 0.05:
        fail("the ball does not rest on the floor: %s" % rest, output)


def fog_factor(mode, depth):
    near, far = 0.3, 1000.0
    z = (far + near) / (far - near) * depth - 2 * far * near / (far - near)
    if mode == "linear":
        return min(1.0, max(0.0, (20.0 - z) / (20.0 - 2.0)))
    return math.exp(-(0.08 * z) ** 2)


def check_fog(shot, mode):
    header, rows, step = compare_png.read(shot)
    width, height = header[0], header[1]
    row = height // 2
    for ndc, depth in BLOCKS:
        column = int((ndc + 1) / 2 * width)
        pixel = rows[row][column * step:column * step + 3]
        k = fog_factor(mode, depth)
        want = [round((k * l + (1 - k) * f) * 255) for l, f in zip(LIT, FOG_COLOUR)]
        if max(abs(p - w) for p, w in zip(pixel, want)) > 4:
            fail("%s fog, depth %g (column %d): pixel %s, the formula %s (factor %.3f)" % (mode, depth, column, list(pixel), want, k))


def check_culling(output):
    lines = probe_lines(output, "CullingProbe: ")
    if not lines or lines[0] != "culling 2 playing True":
        fail("the grower's animation is not playing with culling type 2: %s" % lines[:1], output)
    times = {}
    for line in lines[1:]:
        words = line.split()
        times[int(words[1])] = float(words[5])
    if not all(frame in times for frame in range(1, 90)):
        fail("frames are missing from the culling log", output)

    def runs(first, last):
        return all(times[f + 1] > times[f] for f in range(first, last))

    def stands(first, last):
        return all(times[f + 1] == times[f] for f in range(first, last))

    # Turned away in frame 30's Update: that frame's render culls it, so from frame 32 on it stands.
    if not runs(2, 29):
        fail("the animation does not run while its bounds are seen: %s" % [times[f] for f in range(1, 31)], output)
    if not stands(32, 59):
        fail("the animation runs while the camera looks away: %s" % [times[f] for f in range(30, 61)], output)
    if not runs(62, 88):
        fail("the animation does not run again once seen: %s" % [times[f] for f in range(60, 90)], output)
    # Its first update once seen again advances it by the whole time it stood (60 frames a second).
    if abs(times[61] - times[30] - 31 / 60.0) > 0.01:
        fail("seen again, the animation did not catch up the 31 frames since its last update: %r -> %r" % (times[30], times[61]), output)


def check_terrain_culling(output):
    frame, calls = None, {}
    for line in output.splitlines():
        if line.startswith("CullingProbe: frame "):
            frame = int(line.split()[2])
        elif line.startswith("Terrain: "):
            words = line.split()
            if frame is not None:
                calls.setdefault(frame, []).append((words[2], words[4:]))
    for f in range(1, 90):
        # High Terrain is on layer 9, outside the mask of layers 0 and 8.
        culled = ["Ground_Terrain"] if 10 <= f <= 19 else ["Ground_Terrain", "High_Terrain"]
        want = [("Main_Camera", culled)]
        if calls.get(f) != want:
            fail("frame %d: terrains culled %s, expected %s" % (f, calls.get(f), want), output)


def check_lightmaps(output):
    lines = probe_lines(output, "LightmapProbe: ")
    want = ["lightmaps 3 First Second Loaded", "Lit Here index 1", "Lit There index 2", "Lit Plain index 254",
            "Lit Terrain index 5"]
    if lines != want:
        fail("the added level's lightmaps: %s, expected %s" % (lines, want), output)


def main():
    player, data = sys.argv[1], sys.argv[2]
    with LevelRun(data, "korva-engine-tour-") as run:
        run.shell()
        shots = {mode: run.path(mode + ".png") for mode in ("linear", "exp2")}
        status, output = run.play(player, "1 wait FogProbe: linear fog shown\n2 screenshot %s\n3 wait FogProbe: exp2 fog shown\n"
                                  "4 screenshot %s\n" % (shots["linear"], shots["exp2"]), frames=1000)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        check_accessors(output)
        check_fall(output)
        for mode, shot in shots.items():
            if not os.path.exists(shot):
                fail("no %s fog screenshot" % mode, output)
            check_fog(shot, mode)
        check_culling(output)
        check_terrain_culling(output)
        check_lightmaps(output)
    print("ok")


if __name__ == "__main__":
    main()
