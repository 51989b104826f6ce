#!/usr/bin/env python3
"""check_play.py STAGE_GAME PLAYER DATA_FOLDER SETUP TABLE_SET

What scripts/play.sh runs after its build: tools/GameRun/stage_game.py plays the game headless
against the local peers. Checked from its output and files: the score sheet, ten frames each with
its rolls and running total (the running totals the rules give for those rolls,
Tests/Managed/Bowling/score_oracle.py), ending in "score: N"; the result screen's PNG is the stage
result menu (Golden/stage-result.png, golden.py's tolerance: the sheet, the total, the best, the
rank and the new-best mark over the lane), the title's notice shot is the poster its peers serve
(the social tour's Golden/tour-notice-image.png) and the WAV is not silent; the log it names holds the
game's last sheet, and the result screen logged the total the rules give, the best that the
game-server peer's ranking gives (the better of stage_game's earlier best and the total) and its
rank (with --update the golden is written from the shot).
No sample of the WAV is at full scale, and in each throw's time on the lane its channels differ
(the neighbouring lanes' 3D sources either side of the listener). The WAV holds the title's and
the lobby's music while each phase lasts, each phase change ends the
music before it at once, and the announcer's line is heard at each strike, spare and gutter ball
of the plan, at the times the log gives (game_sound.py: the clips by numpy cross-correlation);
in each throw's time on the lane as the log gives it, the ball's knock on the pins when it felled
any, the pins' knocks on each other when it felled five or more, neither for a gutter ball, and
the ball's hit sound when it felled any (the many pins' one at a strike, the few pins' one with
three or fewer standing). The
lobby's "Stage" button and the entry popup's "Play" spark when tapped (pale gold round each just
after, none before), a pale blue trail follows the aiming finger (under it mid-stroke, nowhere on
the lane before), and the hints open while the first ball rolls leave the pins in view. Before the
first throw the lane shows the player's ball in its colour at its place above the in-game panel,
the foul line ahead of it and the pins' stripes (places by our own projection from the lane's
numbers).
The lobby's background screen is open from the title on and closed in the stage's phases, which
show the loaded scenery; back in the lobby the scenery is hidden behind it again, and the match
screen shows the pins standing when the game's last turn began.
What the run leaves: each file its closing lines name exists, the temporary folder it ran under
(TMPDIR) holds nothing afterwards, the game's log and the sign-up's hold no error, warning or
exception, the game server's connection is asked to close once, and the output shows each roll.
Every shot is laid out well (check_layout.py on the dumps the run writes beside each)."""
import array
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layout  # noqa: E402
import game_sound  # noqa: E402
import golden  # noqa: E402
import run_files  # noqa: E402

# A clip counts as heard above this score, as absent below the second; a call shares the mix with
# the music, the pins and its effect (a stretch without it scores under 0.15).
HEARD = 0.5
ABSENT = 0.25
SPOKEN = 0.3
# The ball's knock on the pins and its hit sound share the mix with the pins' clatter on each
# other, which starts with them: in the plan's throws the knock scores 0.24-0.90 (the hits' tones
# taken out), the hit 0.41-0.81; a gutter ball's stretch holds none of them (under 0.06), nor a
# throw's the hit sound it did not choose.
STRUCK = 0.2
SILENT = 0.12


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def racks(plan):
    """(pins down, pins standing before it) of the frames' rolls, walking each rack."""
    for rolls in plan:
        standing = 10
        for roll in rolls:
            yield roll, standing
            standing = 10 if roll == standing else standing - roll


def outcomes(plan):
    """The strikes, spares and gutter balls (no pin) of the frames' rolls."""
    counts = {"strike": 0, "spare": 0, "gutter": 0}
    for roll, standing in racks(plan):
        if roll == 0:
            counts["gutter"] += 1
        if roll == standing:
            counts["strike" if standing == 10 else "spare"] += 1
    return counts


def check_sound(wav, log, audio, plan):
    """The phase music and the announcer's calls in the capture (see the top)."""
    rate, samples = game_sound.read_wav(wav)
    music, speech = game_sound.log_events(log)
    clips = {}

    def clip(name):
        if name not in clips:
            clips[name] = game_sound.decode_clip(os.path.join(audio, name + ".ogg"), rate)
        return clips[name]

    ends = [at for _, _, at in music[1:]] + [len(samples) / rate]
    music_names = sorted({name for _, name, _ in music if name != "none"})
    for phase in (2, 3):
        heard = [(name, at, end) for (p, name, at), end in zip(music, ends) if p == phase]
        if not heard or heard[0][0] == "none":
            fail("the log names no music for phase %d: %s" % (phase, music))
        name, at, end = heard[0]
        # A returning player's title lasts under a second.
        start, stop = at + 0.05, min(at + 3.05, end - 0.05)
        if stop - start < 0.4:
            fail("phase %d's music lasted %.2f s" % (phase, end - at))
        scores = {other: game_sound.music_score(samples, rate, clip(other), start, stop) for other in music_names}
        print("play: phase %d from %.2f s: %s" % (phase, at, ", ".join("%s %.2f" % kv for kv in sorted(scores.items()))))
        if scores[name] < HEARD or any(v > scores[name] - 0.2 for k, v in scores.items() if k != name):
            fail("phase %d's music %s is not what is heard from %.2f s: %s" % (phase, name, at, scores))
    for (_, before, _), (phase, after, at), end in zip(music, music[1:], ends[1:]):
        if before == "none" or before == after or end - at < 0.6:
            continue
        left = game_sound.music_score(samples, rate, clip(before), at + 0.15, min(at + 1.15, end - 0.05))
        if left > ABSENT:
            fail("%s still plays after the change to phase %d at %.2f s (score %.2f)" % (before, phase, at, left))
        print("play: %s ended with the change to phase %d at %.2f s (score after %.2f)" % (before, phase, at, left))
    calls = outcomes(plan)
    prefixes = {"strike": "voice_strikeStreak_", "spare": "voice_spare_", "gutter": "voice_gutter_"}
    for call, prefix in prefixes.items():
        said = [(name, at) for name, at in speech if name.startswith(prefix)]
        if len(said) != calls[call]:
            fail("the announcer said %d %s calls, not the plan's %d: %s" % (len(said), call, calls[call], speech))
        scores = [game_sound.speech_score(samples, rate, clip(name), at) for name, at in said]
        for (name, at), score in zip(said, scores):
            if score < SPOKEN:
                fail("the announcer's %s at %.2f s is not heard (score %.2f)" % (name, at, score))
        print("play: %d %s calls heard (scores %s)" % (len(said), call, " ".join("%.2f" % v for v in scores)))


THROW_LINE = re.compile(r"stage play: the throw ran from ([\d.]+) to ([\d.]+) s")
# The pins' own tones (Content/Game/Lane/Sounds): a pin knocked by a pin, and by the ball.
LANE_SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Lane", "Sounds")


def check_mix(wav, log):
    """No sample of the whole capture at full scale (the mixer's master stage keeps it under), and
    in each throw's stretch on the lane the two channels differ: the lane's neighbours in the hall
    sound from either side of the listener."""
    with wave.open(wav) as sound:
        rate, channels = sound.getframerate(), sound.getnchannels()
        data = numpy.frombuffer(sound.readframes(sound.getnframes()), dtype="<i2").reshape(-1, channels).astype(numpy.float64)
    if channels != 2:
        fail("the game's sound has %d channels, not 2" % channels)
    full = int(numpy.count_nonzero((data >= 32767) | (data <= -32768)))
    if full:
        fail("%d samples of the game's sound are at full scale (the loudest at %.3f s)" % (full, numpy.argmax(numpy.abs(data).max(axis=1)) / rate))
    spans = [(float(m.group(1)), float(m.group(2))) for m in THROW_LINE.finditer(log)]
    if not spans:
        fail("the log gives no throw's time")
    for start, end in spans:
        part = data[int(start * rate):int(end * rate)]
        side = math.sqrt(float(numpy.mean((part[:, 0] - part[:, 1]) ** 2)))
        middle = math.sqrt(float(numpy.mean((part[:, 0] + part[:, 1]) ** 2)))
        if not middle or side < 0.005 * middle:
            fail("in %.2f-%.2f s the channels differ by %.4f of their sum: nothing is placed off centre" %
                 (start, end, side / middle if middle else 0.0))


def check_pin_sounds(wav, log, plan):
    """Each throw's stretch of the capture (from the ball reaching the lane to the count, as the
    log gives it) holds the ball's knock on a pin when the roll felled any, and the pins' knocks
    on each other when it felled five or more; a gutter ball's holds neither. A throw that felled
    pins holds the ball's hit sound for the pins in its path: the few pins' with three or fewer
    standing, the many pins' at a strike (the ball meets four or more across its width)."""
    rate, samples = game_sound.read_wav(wav)
    spans = [(float(m.group(1)), float(m.group(2))) for m in THROW_LINE.finditer(log)]
    rolls = list(racks(plan))
    if len(spans) != len(rolls):
        fail("the log gives %d throws' times, the sheet has %d rolls" % (len(spans), len(rolls)))
    names = ("pin_struck", "pin_knock", "hit_few", "hit_many", "hit_extra")
    clips = {name: game_sound.wav_clip(os.path.join(LANE_SOUNDS, name + ".wav"), rate) for name in names}
    # The ball's hit sound starts with its knock: the knock is sought with the hits' tones taken out.
    unhit = game_sound.without_tones(samples, rate, [clips[name] for name in names[2:]])
    heard, faults = [], []
    for (roll, standing), span in zip(rolls, spans):
        struck = game_sound.peak(unhit, rate, clips["pin_struck"], span)[1]
        knock, few, many = (game_sound.peak(samples, rate, clips[name], span)[1] for name in names[1:4])
        heard.append("%d of %d: %.2f %.2f %.2f %.2f" % (roll, standing, struck, knock, few, many))
        where = "in %.2f-%.2f s, %d of %d down" % (span + (roll, standing))
        if roll == 0 and max(struck, knock, few, many) > SILENT:
            faults.append("a gutter ball's stretch holds a pin's knock or a hit " + where)
        if roll > 0 and struck < STRUCK:
            faults.append("the ball's knock on the pins is not heard " + where)
        if roll >= 5 and knock < HEARD:
            faults.append("no pin's knock on another is heard " + where)
        if roll > 0 and max(few, many) < STRUCK:
            faults.append("no hit sound is heard " + where)
        if roll > 0 and standing <= 3 and (few < STRUCK or many > SILENT):
            faults.append("the few pins' hit is not what is heard " + where)
        if roll == standing == 10 and (many < STRUCK or few > SILENT):
            faults.append("the many pins' hit is not what is heard at the strike " + where)
    table = "play: the pins' knocks and the ball's hits (down of standing: ball on pin, pin on pin, few, many) " + ", ".join(heard)
    if faults:
        fail("; ".join(faults), table)
    print(table)


# The finger's trail (the lane prefab's Aim Finger) and the play buttons' sparks (make_lobby.py).
TRAIL = (150, 230, 255)
SPARK = (255, 236, 140)
# The entry popup's record mark under its play button (make_stage_select.py: x 108, 118 under the
# popup at -40), in touch points from the top left: a gold trophy whose highlights are the sparks'
# pale gold, left out of the count round the play button.
RECORD_MARK = (268, 398)
# The lobby's reward lines' gold coins beside the play menu (make_lobby.py: (-117, -10) and
# (133, -10)), whose stars are the same pale gold, left out round the "Stage" button.
REWARD_MARKS = ((43, 250), (293, 250))


def bright(image, box, test):
    return sum(1 for p in image.crop(box).getdata() if test(p))


def points_box(image, x, y, half_width, half_height):
    """The box round (x, y) in the touch screen's points (y from the top), in the image's pixels."""
    scale = image.size[0] / 320.0
    return (int((x - half_width) * scale), int((y - half_height) * scale), int((x + half_width) * scale),
            int((y + half_height) * scale))


def spark_pixels(image, x, y, left_out=()):
    """The pale gold spark pixels round a play button at (x, y) (points), less those inside the
    icons at `left_out` (their centres in points, 20 points square)."""
    spark = lambda p: all(abs(v - t) <= 30 for v, t in zip(p, SPARK))  # noqa: E731
    count = bright(image, points_box(image, x, y, 140, 60), spark)
    return count - sum(bright(image, points_box(image, ix, iy, 10, 10), spark) for ix, iy in left_out)


def check_feel_shots(folder, finger_at, play_at):
    """The play buttons spark when tapped: the lobby's "Stage" and the entry popup's "Play", pale
    gold round each just after the tap (over the screen the tap opened), none before; while the
    player aims, a pale blue trail under the finger that is nowhere before the first stroke (places
    in the touch script's points, y from the top, as the shots' pixels); and while the first ball
    rolls, the hints open above the lane leave its far end's pins in view."""
    names = ("lobby", "sparks", "entry", "entry-sparks", "lane", "aim", "rolling")
    shot = {name: Image.open(os.path.join(folder, name + ".png")).convert("RGB") for name in names}
    width, height = shot["sparks"].size
    scale = width / 320.0
    counts = []
    for button, before, after, (bx, by), icons in (("Stage", "lobby", "sparks", (160, 210), REWARD_MARKS),
                                                    ("Play", "entry", "entry-sparks", play_at, (RECORD_MARK,))):
        sparks = [spark_pixels(shot[name], bx, by, icons) for name in (before, after)]
        if sparks[0] > 5 or sparks[1] < 40:
            fail("the \"%s\" button's sparks: %d spark pixels round it before the tap, %d after" % ((button,) + tuple(sparks)))
        counts.append("the \"%s\" button's sparks %d pixels (%d before)" % (button, sparks[1], sparks[0]))
    fx, fy = finger_at
    trail = lambda p: all(abs(v - t) <= 25 for v, t in zip(p, TRAIL))  # noqa: E731
    near = bright(shot["aim"], points_box(shot["aim"], fx, fy, 25, 25), trail)
    before = bright(shot["lane"], (0, 0, width, height), trail)
    if near < 20 or before > 5:
        fail("the aiming finger's trail: %d trail pixels under the finger, %d on the lane before the stroke" % (near, before))
    counts.append("the finger's trail %d pixels (%d before)" % (near, before))
    # The pins' red bands at the lane's far end, and no panel's pale frame or text over them; both
    # hints' frames and texts above (the menu button's column left out).
    # The pins are white themselves, so a panel over them shows as their stripes hidden: most of
    # the front pins' stripes must show.
    pale = lambda p: min(p) > 200  # noqa: E731
    far_end = points_box(shot["rolling"], 160, 190, 35, 25)
    pins = bright(shot["rolling"], far_end, RED)
    hints = bright(shot["rolling"], (int(30 * scale), int(10 * scale), int(250 * scale), int(150 * scale)), pale)
    if pins < 10 or hints < 10000:
        fail("while the ball rolls: %d pin stripe pixels at the lane's far end, %d of the hints above" % (pins, hints))
    counts.append("while the ball rolls %d pin stripe pixels at the far end, %d of the hints above" % (pins, hints))
    print("play: " + "; ".join(counts))


# The pins' neck stripes (make_equipment.py's classic set).
RED = lambda p: p[0] > 140 and p[1] < 90 and p[2] < 90  # noqa: E731
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game")


def _content_json(*parts):
    import json
    with open(os.path.join(CONTENT, *parts), encoding="utf-8") as f:
        return json.load(f)


def _rotate(q, v):
    """v turned by the unit quaternion q = (x, y, z, w)."""
    x, y, z, w = q
    # t = 2 q.xyz x v; v' = v + w t + q.xyz x t
    t = (2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0]))
    return (v[0] + w * t[0] + y * t[2] - z * t[1], v[1] + w * t[1] + z * t[0] - x * t[2],
            v[2] + w * t[2] + x * t[1] - y * t[0])


def lane_projection():
    """Where the lane camera shows a world point before the first throw: a pinhole camera at its
    place under the rig (the rig where its start clip ends, half a second into the turn), turned
    by its pivot, with the camera's vertical field of view; from the lane
    prefab's numbers, by our own arithmetic. Returns project(point, width, height) -> (x, y)
    pixels and the distance to the point."""
    import math
    lane = _content_json("Start", "Prefabs", "Lane.prefab")
    rig = next(c for c in lane["children"] if c["name"] == "Camera Rig")
    home = rig["components"][0]["fields"]["m_LocalPosition"]
    pivot = rig["children"][0]
    rotation = pivot["components"][0]["fields"]["m_LocalRotation"]
    camera = pivot["children"][0]["components"]
    offset = next(c for c in camera if c.get("class") == "Transform")["fields"]["m_LocalPosition"]
    fov = next(c for c in camera if c.get("class") == "Camera")["fields"].get("field of view", 60.0)
    scenery = _content_json("Start", "Prefabs", "Stage Scenery.prefab")
    start_clip = scenery["components"][0]["fields"]["FollowStartClip"]["asset"]
    end = _content_json("Start", *start_clip.split("/"))["fields"]["m_PositionCurves"][0]["curve"]["m_Curve"][-1]["value"]
    turned = _rotate(rotation, offset)
    eye = [b + t for b, t in zip(end, turned)]
    forward, up = _rotate(rotation, (0, 0, 1)), _rotate(rotation, (0, 1, 0))
    right = (up[1] * forward[2] - up[2] * forward[1], up[2] * forward[0] - up[0] * forward[2],
             up[0] * forward[1] - up[1] * forward[0])
    tangent = math.tan(math.radians(fov) / 2)

    def project(point, width, height):
        d = [p - e for p, e in zip(point, eye)]
        depth = sum(a * b for a, b in zip(d, forward))
        x = sum(a * b for a, b in zip(d, right)) / (depth * tangent * width / float(height))
        y = sum(a * b for a, b in zip(d, up)) / (depth * tangent)
        return (1 + x) / 2 * width, (1 - y) / 2 * height, depth

    return project, tangent


def check_lane_shot(folder, log):
    """Before the first throw the lane shows the player's ball in its own colour at its place
    above the in-game panel, the foul line across the lane ahead of it, and the ten pins with their
    stripes: places from the content's numbers by lane_projection, colours from the ball's look
    (make_equipment.py) and the lane's (make_lane_look.py), pixels as Mesa drew them."""
    import importlib.util
    import math
    shot = Image.open(os.path.join(folder, "lane.png")).convert("RGB")
    width, height = shot.size
    pixels = shot.load()
    project, tangent = lane_projection()
    faults, seen = [], []
    model = re.findall(r"Game session: player 7 ball \d+ model (\S+)", log)
    spec = importlib.util.spec_from_file_location("make_equipment", os.path.join(CONTENT, "Start", "make_equipment.py"))
    equipment = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(equipment)
    if not model or model[-1] not in equipment.BALL_STYLES:
        fail("the game never logged the player's ball model: %s" % model)
    base = equipment.BALL_STYLES[model[-1]][0]
    lane = _content_json("Start", "Prefabs", "Lane.prefab")
    ball = next(c for c in lane["children"] if c["name"] == "Ball")
    ball_place = ball["components"][0]["fields"]["m_LocalPosition"]
    sphere = next(c for c in ball["components"] if c.get("class") == "SphereCollider")["fields"]
    centre = [a + b for a, b in zip(ball_place, sphere["m_Center"])]
    bx, by, depth = project(centre, width, height)
    radius = sphere["m_Radius"] / (depth * tangent) * height / 2
    # The ball's disc, its middle half: pixels in the ball's hue (its pattern's dark dots aside).
    length = math.sqrt(sum(c * c for c in base))
    same = total = 0
    for dy in range(-int(radius / 2), int(radius / 2) + 1):
        for dx in range(-int(radius / 2), int(radius / 2) + 1):
            p = pixels[int(bx + dx), int(by + dy)]
            norm = math.sqrt(sum(c * c for c in p))
            total += 1
            if norm > 30 and sum(a * b for a, b in zip(p, base)) / (norm * length) > 0.97:
                same += 1
    if same < total / 2:
        faults.append("%d of %d pixels round the ball's place (%d, %d) in its colour %s" % (same, total, bx, by, base))
    seen.append("the ball at (%d, %d), radius %.0f: %d of %d pixels its colour" % (bx, by, radius, same, total))
    # The foul line: dark across the lane at its place, wood a few pixels before and after,
    # either side of the ball.
    look = importlib.util.spec_from_file_location("make_lane_look", os.path.join(CONTENT, "make_lane_look.py"))
    lane_look = importlib.util.module_from_spec(look)
    look.loader.exec_module(lane_look)
    foul_z = lane_look.LANE["foul_line_z"]
    dark = wood = 0
    for x in (-0.45, -0.35, -0.25, 0.25, 0.35, 0.45):
        fx, fy, _ = project((x, 0.0, foul_z), width, height)
        line = min(sum(pixels[int(fx), int(fy) + k]) for k in range(-3, 4))
        dark += line < 200
        wood += all(pixels[int(fx), int(fy) + k][0] > 140 for k in (-9, 9))
    if dark < 5 or wood < 5:
        faults.append("the foul line: dark at %d of 6 places across the lane, wood either side at %d" % (dark, wood))
    seen.append("the foul line dark at %d of 6 places" % dark)
    # The pins: their stripes round the head pin's and the back row's places.
    rack = next(c for c in next(c for c in lane["children"] if c["name"] == "Pins")["children"] if c["name"] == "Standard Rack")
    places = [pin["components"][0]["fields"]["m_LocalPosition"] for pin in rack["children"]]
    corners = [project((p[0], 0.23, p[2]), width, height) for p in places]
    left, right = int(min(c[0] for c in corners)) - 4, int(max(c[0] for c in corners)) + 4
    top, bottom = int(min(c[1] for c in corners)) - 6, int(max(c[1] for c in corners)) + 6
    stripes = bright(shot, (left, top, right, bottom), RED)
    if stripes < 10 or bottom > height * 0.6:
        faults.append("the pins: %d stripe pixels in (%d, %d)-(%d, %d)" % (stripes, left, top, right, bottom))
    seen.append("the pins' stripes %d pixels in (%d, %d)-(%d, %d)" % (stripes, left, top, right, bottom))
    if faults:
        fail("the lane before the first throw: " + "; ".join(faults))
    print("play: the lane before the first throw: " + "; ".join(seen))


def check_backgrounds(log):
    """The splash is the start phase's background; the lobby's background screen opens with the
    title and stays through the lobby; the stage's phases close it and show the loaded scenery,
    and the lobby after the game hides it again."""
    switches = [line for line in log.splitlines() if re.match(r"Phase manager: phase \d+ background", line)]
    expected = [r"phase 1 background Splash$", r"phase 2 background Lobby Background$",
                r"phase 7 background none, scenery (\S+) active True$",
                r"phase 3 background Lobby Background, scenery (\S+) active False$"]
    if len(switches) < len(expected) or any(not re.search(pattern, line) for pattern, line in zip(expected, switches)):
        fail("the background switches: %s" % switches)
    print("play: " + "; ".join(line.split(": ", 1)[1] for line in switches))


def check_last_pins(log, last_frame):
    """The match screen the lobby opens after the game shows the pins standing when the game's last
    turn began: as many as the rules leave for the tenth frame's last roll."""
    first, second = last_frame[0], last_frame[1] if len(last_frame) > 1 else 0
    if len(last_frame) == 2:
        standing = 10 - first
    else:
        standing = 10 - second if first == 10 and second < 10 else 10
    shown = [line for line in log.splitlines() if line.startswith("Last Pins: pins ")]
    if not shown or len(shown[-1].split()[-1]) != 10 or shown[-1].split()[-1].count("1") != standing:
        fail("the match screen shows %d of 10 pins standing at the last turn (frame 10 %s): %s" % (standing, last_frame, shown))
    print("play: the match screen's last pins %s" % shown[-1].split()[-1])


def check_run_files(output, folder, temporary):
    """The files the closing lines name, the temporary folder, the logs' faults and the progress."""
    missing = run_files.missing_files(output)
    if missing:
        fail("the closing lines name files that are not there: %s" % missing, output)
    left = run_files.left_in(temporary)
    if left:
        fail("the run left %s in the temporary folder" % left, output)
    for log in (os.path.join(folder, "game.log"), os.path.join(folder, "peers", "sign-up", "player.log")):
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        faults = run_files.log_faults(text)
        if faults:
            fail("%s reports faults: %s" % (log, faults))
        asked = text.count("game server: disconnect requested")
        if asked > 1:
            fail("%s: the game server's connection is asked to close %d times" % (log, asked))
    rolls = [line for line in output.splitlines() if re.match(r"play: frame \d+, ball \d: ", line)]
    if len(rolls) < 12 or "play: back in the lobby" not in output.splitlines():
        fail("the output does not follow the game roll by roll back to the lobby", output)
    print("play: %d files named, the temporary folder left empty, no fault in the logs" %
          len(run_files.closing_files(output)))


def stage_module(path):
    sys.path.insert(0, os.path.dirname(path))
    import stage_game
    return stage_game


# The push registration's members in the order the game writes them, and the device token of the
# notification stand-in (Platform/Services, no pushToken set) as lower-case hexadecimal.
PUSH_KEYS = ["appNo", "token", "userId", "lang", "kind"]
STAND_IN_TOKEN = "0011223344556677"


def check_push(folder, output):
    """After each login the push peer took the registration: the scene's application number (left
    empty: "8"), the token, the login id, a two-letter language code and 0, in that order; its
    confirmation set the registered flag in the player's preferences."""
    with open(os.path.join(folder, "push.log"), encoding="utf-8") as f:
        registrations = [json.loads(line) for line in f if line.strip()]
    if not registrations:
        fail("the push peer took no registration", output)
    for entry in registrations:
        members = entry.get("members")
        keys = [key for key, _ in members or []]
        values = dict(members or [])
        if keys != PUSH_KEYS or values["appNo"] != "8" or values["token"] != STAND_IN_TOKEN or values["kind"] != 0 \
                or not re.fullmatch(r"[a-z]{2}", str(values["lang"])) or not re.fullmatch(r"K\d{6}", str(values["userId"])):
            fail("the push peer took %r, not the registration's five members" % entry, output)
    prefs = re.search(r"the player's preferences: (\S+)", output)
    if not prefs:
        fail("the output does not say where the player's preferences went", output)
    with open(prefs.group(1), encoding="utf-8") as f:
        if "i PushRegistered 1" not in f.read().splitlines():
            fail("the confirmed push registration did not set the registered flag", output)


def main():
    stage_game, player, data, setup, table_set = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as temporary:
        # The run bounds itself (each player is killed once its log stops growing); this only
        # catches a driver that hangs. A loaded machine took more than 14 minutes over the sign-up
        # and the ten frames.
        run = subprocess.run([sys.executable, stage_game, "--player", player, "--data", data, "--setup", setup,
                              "--tables", table_set, "--output", folder, "--layout-dump"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=1740,
                             env=dict(os.environ, TMPDIR=temporary))
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("stage_game.py ended with status %d" % run.returncode, output)
        check_run_files(output, folder, temporary)
        layout = check_layout.failure(folder)
        if layout:
            fail(layout)
        lines = output.splitlines()
        frames = [re.fullmatch(r"frame +(\d+): rolls ([\d, ]+?) +total (\d+)", line) for line in lines]
        frames = [m for m in frames if m]
        if [int(m.group(1)) for m in frames] != list(range(1, 11)):
            fail("the sheet does not list ten frames", output)
        rolls = [[int(p) for p in m.group(2).split(", ")] for m in frames]
        scores = score_oracle.sheet(10, [10] * 10, rolls)[0]
        running = [sum(scores[:n + 1]) for n in range(10)]
        if [int(m.group(3)) for m in frames] != running:
            fail("the running totals %s are not the rules' %s" % ([m.group(3) for m in frames], running), output)
        score = [line for line in lines if line.startswith("score: ")]
        if score != ["score: %d" % running[-1]] or lines.index(score[0]) != lines.index(frames[-1].group(0)) + 1:
            fail("the sheet does not end in score: %d" % running[-1], output)
        image = Image.open(os.path.join(folder, "result.png")).convert("RGB")
        if len(set(image.getdata())) < 2:
            fail("the result screen is one flat colour")
        differs = golden.compare(os.path.join(folder, "result.png"), "stage-result.png", update="--update" in sys.argv[6:])
        if differs:
            fail("the result screen: " + differs)
        # The title's notice the play script's peers serve: their poster, as the social tour's
        # title shows it.
        differs = golden.compare(os.path.join(folder, "notice.png"), "tour-notice-image.png")
        if differs:
            fail("the title's notice: " + differs)
        # The lane before the first throw: the ball, the foul line and the pins in view over the panel.
        differs = golden.compare(os.path.join(folder, "lane.png"), "stage-lane.png", update="--update" in sys.argv[6:])
        if differs:
            fail("the lane before the first throw: " + differs)
        with wave.open(os.path.join(folder, "game.wav")) as sound:
            samples = array.array("h", sound.readframes(sound.getnframes()))
        if not samples or max(abs(s) for s in samples) < 1000:
            fail("the game's sound is silent")
        with open(os.path.join(folder, "game.log"), encoding="utf-8", errors="replace") as log:
            log_text = log.read()
        if "Game session: sheet player 7 total %d " % running[-1] not in log_text:
            fail("the game's log does not hold its last sheet")
        ranking = stage_module(stage_game).PLAY_SCENARIO["stage"]["ranking"]
        shown = "stage result: the result screen shows total %d best %d rank %d" % (
            running[-1], max(ranking["best"], running[-1]), ranking["rank"])
        if shown not in log_text.splitlines():
            fail("the result screen does not show %r" % shown, "\n".join(l for l in log_text.splitlines() if "result" in l))
        check_backgrounds(log_text)
        check_last_pins(log_text, rolls[-1])
        audio = os.path.join(os.path.dirname(os.path.abspath(stage_game)), "..", "..", "Content", "Game", "Start", "Audio")
        check_sound(os.path.join(folder, "game.wav"), log_text, audio, rolls)
        check_pin_sounds(os.path.join(folder, "game.wav"), log_text, rolls)
        check_mix(os.path.join(folder, "game.wav"), log_text)
        check_feel_shots(folder, stage_module(stage_game).FINGER_AT[1], stage_module(stage_game).PLAY)
        check_push(folder, output)
        check_lane_shot(folder, log_text)
        for name in ("result.png", "game.wav", "game.log"):
            if os.path.join(folder, name) not in output:
                fail("the output does not say where %s went" % name, output)
    print("play: %s" % score[0])


if __name__ == "__main__":
    main()
