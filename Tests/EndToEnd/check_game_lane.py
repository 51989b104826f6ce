#!/usr/bin/env python3
"""check_game_lane.py PLAYER DATA_FOLDER DOWNLOAD_SERVER

Runs the real player headless on a copy of the game lane's data folder (ShellSettings.txt:
frameRate = 60) with GameLane/throws.txt as its touch script, twice. The tables (ball, pin set,
hurdles, bundles) are written here, their text XORed with the table key, into the player's
temporary cache; the bundles come from the local download server. Checks what the lane's probe
logged: strokes begun on the button, while the ball rolls or lifted mid-swing throw nothing; the
release force m * dv / dt of the first step is 1000 at a full backswing, 875 at -32.5 degrees and
750 without backswing; a straight stroke throws with vx = 0; the arm stays in [-80, 15] and the
ball in [-0.5, 0.5]; tilt impulses of 10 and 2.5 (dvx = f dt / m), flipped when reversed, at
least 0.04 s apart; a straight throw at the head pin knocks down 7 or more, a gutter ball none;
a partial rack respots the standing pins and the next count is that roll's alone; pin models by
the variant table; hurdles; the bundles (a disabled one never asked for, a failing one asked
again after growing delays); the camera; a throw over a hurdle (a type-0 ramp sends the ball up, a booster speeds it, neither
ends the run) and an upright pin lifted off the deck counted down. The sound capture: the rolling tone starts when the ball
reaches the lane, and the pin-hit tones never overlap. The play log: each throw's ball and pin samples as the
throw synchroniser took them, read with zipfile and struct (check_play_log).

Then the lane's game probe (LaneGame: lines) plays two frames of a ten-frame game for the local
player through the turn controller, the game session and its score sheet, and the sessions log
the game in their line format:
  Game session: start player U frames F
  Game session: turn player U frame N roll K
  Game session: roll player U frame N pins P gutter True|False flagged True|False
  Game session: sheet player U total T streak S frames R,R:C:F|- ...
  Game session: result player U won True|False streak S
(a sheet frame is its rolls' pins comma-separated, its score, and F when final or - while it may
change). Checked: the turns in order, each roll the deck's count (the pins standing at the turn's
start that no longer stand), each sheet the one the rules give for the rolls so far
(Tests/Managed/Bowling/score_oracle.py), the result. Both runs log the same."""
import base64
import io
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Managed", "Bowling"))
import score_oracle  # noqa: E402

TABLE_KEY = "lanekey42"
PREFIX = "LaneProbe: "


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def write_table(folder, name, rows):
    text = "<table>\n"
    for row in rows:
        text += "<Row>" + "".join("<%s>%s</%s>" % (tag, value, tag) for tag, value in row) + "</Row>\n"
    text += "</table>\n"
    data = bytearray(text.encode("utf-8"))
    key = TABLE_KEY.encode("utf-8")
    for i in range(len(data)):
        data[i] ^= key[i % len(key)]
    with open(os.path.join(folder, name), "wb") as out:
        out.write(bytes(data))


def start_server(script, root, log):
    server = subprocess.Popen([sys.executable, script, "--root", root, "--log", log], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("PORT "):
        server.kill()
        fail("the download server did not start: " + line)
    return server, int(line.split()[1])


def run(player, data, script, folder, wav, extra=()):
    cache = os.path.join(folder, "cache")
    tables = os.path.join(cache, "Korva", "korva-player")
    os.makedirs(tables, exist_ok=True)
    env = dict(os.environ, XDG_CACHE_HOME=cache, XDG_DATA_HOME=os.path.join(folder, "data"))
    server_log = os.path.join(folder, "server.log")
    server, port = start_server(script, os.path.join(data, "Bundles"), server_log)
    try:
        base = "http://127.0.0.1:%d/" % port
        write_table(tables, "ball_table.txt", [[("id", 1), ("image", "ball1"), ("name", "ball1"), ("model", "ball_glow"),
                                                ("minPower", 750), ("maxPower", 1000), ("leftGain", 100), ("rightGain", 100),
                                                ("mass", 100), ("loft", 0)]])
        write_table(tables, "pin_table.txt", [[("id", 1), ("image", "pins1"), ("name", "classic"), ("model", "classic")]])
        write_table(tables, "hurdle_table.txt", [[("id", 101), ("type", 1), ("rack", 1), ("pins", 6), ("log", 1)],
                                                 [("id", 102), ("type", 2), ("rack", 0), ("pins", 10), ("log", 0)]])
        write_table(tables, "bundle_table.txt", [
            [("name", "pinset"), ("enabled", 1), ("location", base + "pinset.korva3d"), ("version", 1)],
            [("name", "ball"), ("enabled", 1), ("location", base + "ball.korva3d"), ("version", 1)],
            [("name", "hurdle"), ("enabled", 1), ("location", base + "hurdle.korva3d"), ("version", 1)],
            [("name", "unused"), ("enabled", 0), ("location", base + "unused.korva3d"), ("version", 1)],
            [("name", "missing"), ("location", base + "missing.korva3d"), ("version", 1)],
            [("name", "broken"), ("enabled", 1), ("location", base + "status/404"), ("version", 1)]])
        command = [player, "--data", data, "--frames", "6000", "--touches",
                   os.path.join(os.path.dirname(os.path.abspath(__file__)), "GameLane", "throws.txt")]
        if wav:
            command += ["--audio-wav", wav]
        command += list(extra)
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=400)
    finally:
        server.terminate()
        server.wait()
    output = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        fail("the player ended with status %d" % result.returncode, output)
    with open(server_log) as log:
        requests = [line.split()[1] for line in log if line.strip()]
    return output, requests


def probe_lines(output):
    return [line[len(PREFIX):] for line in output.splitlines() if line.startswith(PREFIX)]


GAME_PREFIXES = ("LaneGame: ", "Game session: ")


def game_lines(output):
    return [line for line in output.splitlines() if line.startswith(GAME_PREFIXES)]


def sheet_text(frame_rolls):
    """The sheet line's part after the player, by the rules, for a ten-frame game of ten pins."""
    scores, finals, total, streak, _ = score_oracle.sheet(10, [10] * 10, frame_rolls)
    frames = " ".join("%s:%d:%s" % (",".join(map(str, rolls)), score, "F" if final else "-")
                      for rolls, score, final in zip(frame_rolls, scores, finals))
    return "total %d streak %d frames %s" % (total, streak, frames)


def check_game(lines, output):
    """Two frames by touch: each throw's turn, the deck's count, the roll and the sheet."""
    user = 7
    if "Game session: start player %d frames 10" % user not in lines:
        fail("the game did not start with ten frames", output)
    turns = [tuple(map(int, m.groups())) for m in
             (re.fullmatch(r"Game session: turn player %d frame (\d+) roll (\d+)" % user, line) for line in lines) if m]
    # Each frame's first throw is a gutter ball, so every frame takes two rolls.
    if turns != [(1, 1), (1, 2), (2, 1), (2, 2)]:
        fail("turns %s, expected frames 1 and 2 of two rolls each" % turns, output)
    frame_rolls = []
    for number in range(1, 5):
        ready = field(r"LaneGame: ready for throw %d, standing ([01]+)" % number, lines, output).group(1)
        match = field(r"LaneGame: throw %d counted (\d+) of 10, standing ([01]+), gutter (\w+)" % number, lines, output)
        counted, after, gutter = int(match.group(1)), match.group(2), match.group(3)
        fell = sum(1 for before, now in zip(ready, after) if before == "1" and now == "0")
        if counted != fell:
            fail("throw %d counted %d, its roll knocked %d" % (number, counted, fell), output)
        if number % 2 == 1 and (counted != 0 or gutter != "True"):
            fail("throw %d, the gutter ball, counted %d, gutter %s" % (number, counted, gutter), output)
        if number % 2 == 0 and (counted < 1 or ready.count("1") != 10):
            fail("throw %d at a full rack counted %d (rack %s)" % (number, counted, ready), output)
        frame = (number + 1) // 2
        index = lines.index(match.group(0))
        roll = "Game session: roll player %d frame %d pins %d gutter %s flagged False" % (user, frame, counted, gutter)
        if lines[index + 1] != roll:
            fail("after throw %d's count %r, expected %r" % (number, lines[index + 1], roll), output)
        if number % 2 == 1:
            frame_rolls.append([])
        frame_rolls[-1].append(counted)
        sheet = "Game session: sheet player %d %s" % (user, sheet_text(frame_rolls))
        if lines[index + 2] != sheet:
            fail("after throw %d the sheet %r, the rules give %r" % (number, lines[index + 2], sheet), output)
    total = score_oracle.sheet(10, [10] * 10, frame_rolls)[2]
    spares = sum(1 for rolls in frame_rolls if sum(rolls) == 10)
    record = "LaneGame: record turns 4 rolls 4 strikes 0 spares %d streak 0" % spares
    if record not in lines:
        fail("the game record after four rolls is not %r" % record, output)
    for line in ("Game session: result player %d won False streak 0" % user, "LaneGame: done, total %d" % total):
        if line not in lines:
            fail("missing line: " + line, output)


def field(pattern, lines, output):
    for line in lines:
        match = re.fullmatch(pattern, line)
        if match:
            return match
    fail("no probe line matches " + pattern, output)


def check_throws(lines, output):
    # One launch per throw, after the strokes that must not throw.
    launches = [line for line in lines if re.fullmatch(r"throw \d launched.*", line)]
    if len(launches) != 5:
        fail("five launches expected, got %s" % launches, output)
    for number, (low, high) in enumerate([(-80, 15), (-26.6667, 15), (-32.5, 15), (15, 15), (15, 15)], 1):
        match = field(r"throw %d launched, arm (\S+) to (\S+), x (\S+) to (\S+)" % number, lines, output)
        arm_low, arm_high, x_low, x_high = (float(value) for value in match.groups())
        if abs(arm_low - low) > 0.01 or abs(arm_high - high) > 0.01:
            fail("throw %d swung from %g to %g, expected %g to %g" % (number, arm_low, arm_high, low, high), output)
        if x_low < -0.5 - 1e-4 or x_high > 0.5 + 1e-4:
            fail("throw %d moved the ball to x %g .. %g" % (number, x_low, x_high), output)
    # Throw 2 was dragged past the right edge (screen right is -x) and held there by the limit.
    if float(field(r"throw 2 launched.*x (\S+) to \S+", lines, output).group(1)) != -0.5:
        fail("the drag to the right did not reach the limit", output)
    # Force = m dv / dt of the first 0.01 s step with m = 1 (the ball table's 100 %).
    for number, force in [(1, 1000.0), (3, 875.0), (4, 750.0)]:
        match = field(r"throw %d release velocity x (\S+) z (\S+) force \S+" % number, lines, output)
        vx, vz = float(match.group(1)), float(match.group(2))
        measured = math.hypot(vx, vz) * 1.0 / 0.01
        if abs(measured - force) > force * 0.01:
            fail("throw %d was released with %g, expected %g" % (number, measured, force), output)
        if vx != 0.0:
            fail("the straight throw %d has vx %g" % (number, vx), output)


def check_steering(lines, output):
    def impulses(number):
        found = []
        for line in lines:
            match = re.fullmatch(r"throw %d steer dvx (\S+) at (\S+) gutter False z (\S+)" % number, line)
            if match and float(match.group(3)) > -17.0:
                found.append((float(match.group(1)), float(match.group(2))))
        return found
    # f dt / m with dt 0.01 and m 1: full tilt 10 -> 0.1, half tilt (0.25 past the baseline) 2.5 -> 0.025;
    # the ball's sliding friction takes a little of each.
    second = impulses(2)
    expected = [-0.1] * 5 + [-0.025] * 3
    if len(second) < len(expected) or any(abs(dvx - want) > abs(want) * 0.06 for (dvx, _), want in zip(second, expected)):
        fail("throw 2's impulses %s, expected %s" % (second[:len(expected)], expected), output)
    third = impulses(3)
    if not third or abs(third[0][0] - 0.1) > 0.006:
        fail("the reversed throw 3's impulse %s, expected +0.1" % third[:1], output)
    times = [at for _, at in second[:len(expected)]]
    if any(later - earlier < 0.04 - 1e-6 for earlier, later in zip(times, times[1:])):
        fail("impulses closer than 0.04 s: %s" % times, output)


def read_counts(lines):
    return {int(m.group(2)): (int(m.group(1)), m.group(3), m.group(4)) for m in
            (re.fullmatch(r"pins down: (\d+) \(throw (\d)\) of 10, standing (\d+), gutter (\w+)", line) for line in lines) if m}


def check_pins(lines, output):
    counts = read_counts(lines)
    if sorted(counts) != [1, 2, 3, 4, 5]:
        fail("five counts expected: %s" % counts, output)
    if counts[1][0] < 7 or counts[1][2] != "False":
        fail("the straight throw at the head pin knocked down %d" % counts[1][0], output)
    if counts[2][0] != 0 or counts[2][2] != "True":
        fail("the gutter ball counted %s" % (counts[2],), output)
    # Throw 3 left pins standing on a full rack; throw 4's count is its own roll's alone.
    standing = counts[3][1].count("1")
    if "rack reset (full False): %d standing" % standing not in lines:
        fail("the partial rack did not respot the %d standing pins" % standing, output)
    fell = sum(1 for before, after in zip(counts[3][1], counts[4][1]) if before == "1" and after == "0")
    if counts[4][0] != fell:
        fail("throw 4 counted %d, its roll knocked %d" % (counts[4][0], fell), output)
    # Variant table (0,0,0,0,0,0,1,1,1,2): pins 7-9 variant 1, 10 and every later number variant 2.
    for number in range(1, 17):
        variant = 0 if number <= 6 else 1 if number <= 9 else 2
        if not any(re.fullmatch(r"pin %d .* model classic_%d\(Clone\)" % (number, variant), line) for line in lines):
            fail("pin %d does not show variant %d" % (number, variant), output)
    if not any(re.fullmatch(r"pin 11 Six Pin Rack/Pin 1 .*", line) for line in lines):
        fail("the second layout's first pin is not number 11", output)


def check_setup(lines, requests, output):
    expected = [
        "before the bundles, pin-set variant table null",
        "ball effect ball_glow(Clone) active False under Effect Anchor",
        "hurdle type 0 markers none, question box place (0.0000, 0.0000, -15.0000)",
        "frames 1 and 2 type 1 same object True objects 1",
        "frame 1 hurdle rack 1 pins 6 logged True",
        "frame 4 hurdle null",
        "after Show(-1) current null type -1",
        "after reset type 0",
        "ball mass 1.0000",
    ]
    for line in expected:
        if line not in lines:
            fail("missing probe line: " + line, output)
    if "bundles loaded, complete False" not in lines:
        fail("the failing bundle counted as loaded", output)
    if "QuestionBoxController: collected reward 7" not in output:
        fail("the ball did not collect the question box", output)
    for name in ("/unused.korva3d", "/missing.korva3d"):
        if name in requests:
            fail("a disabled bundle was downloaded: " + name, output)
    for name in ("/pinset.korva3d", "/ball.korva3d", "/hurdle.korva3d"):
        if requests.count(name) != 1:
            fail("%s asked for %d times" % (name, requests.count(name)), output)
    # The failing bundle: asked again after 1, 2, 4, ... s (at most 60), each failure logged.
    delays = [float(value) for value in re.findall(r"bundle broken from \S+ failed: .*; attempt \d+, trying again in (\S+) s", output)]
    if len(delays) < 4 or delays[:4] != [1, 2, 4, 8]:
        fail("the failing bundle's delays were %s" % delays, output)
    if requests.count("/status/404") != len(delays) and requests.count("/status/404") != len(delays) + 1:
        fail("/status/404 asked %d times for %d failures" % (requests.count("/status/404"), len(delays)), output)


def check_hurdle(lines, counts, output):
    """Throw 5 runs over hurdle 1: a type-0 ramp at z -6 (1 m long) and a booster of power 2 at z -9
    (0.5 m deep); then a standing pin is lifted off the deck upright."""
    if "throw 5 over hurdle 1 shown" not in lines:
        fail("the hurdle of throw 5 was not shown", output)
    def index(pattern):
        for i, line in enumerate(lines):
            match = re.fullmatch(pattern, line)
            if match:
                return i, match
        fail("no probe line matches " + pattern, output)
    up, match = index(r"throw 5 airborne True at z (\S+)")
    # The ball (radius 0.109) meets the ramp's near edge, moving up to 0.075 m a step.
    if not -6.7 <= float(match.group(1)) <= -5.3:
        fail("the ball went airborne at z %s, not on the ramp" % match.group(1), output)
    down, match = index(r"throw 5 airborne False at z (\S+)")
    if down < up or float(match.group(1)) > -6.0:
        fail("the ball did not land on the lane after the ramp: %s" % match.group(0), output)
    boost, match = index(r"throw 5 sped up by (\S+) at z (\S+)")
    if abs(float(match.group(1)) - 2.0) > 0.1 or abs(float(match.group(2)) + 9.0) > 0.45:
        fail("the booster's push: %s" % match.group(0), output)
    # Neither the ramp nor the booster ends the run: it ends at the pins.
    done, match = index(r"throw 5 finished, gutter False pit \S+ speed \S+ z (\S+) time \S+")
    if done < boost or float(match.group(1)) > -17.0:
        fail("throw 5's run ended before the pins: %s" % match.group(0), output)
    lifted, match = index(r"throw 5 lifted pin (\d+) off the deck")
    number = int(match.group(1))
    tilt, match = index(r"throw 5 lifted pin tilt (\S+) fallen (\w+)")
    if float(match.group(1)) >= 15.0 or match.group(2) != "True" or counts[5][1][number - 1] != "0":
        fail("the upright pin %d off the deck was not counted down: %s, standing %s" % (number, match.group(0), counts[5][1]), output)


def check_camera(lines, output):
    for number in (1, 3):
        match = field(r"throw %d camera follow rig \((\S+), (\S+), (\S+)\) lowest below 1.65 by (\S+), pivot turned up to (\S+)" % number, lines, output)
        x, y, z, drop, turned = (float(value) for value in match.groups())
        if y < 1.65 or drop != 0 or z > -10 or turned != 0:
            fail("the follow camera of throw %d: %s" % (number, match.group(0)), output)
    for number in (2, 4):
        match = field(r"throw %d camera look rig \((\S+), (\S+), (\S+)\) .* pivot turned up to (\S+)" % number, lines, output)
        x, y, z, turned = (float(value) for value in match.groups())
        if (x, y, z) != (0.0, 1.9, 2.6) or turned < 1:
            fail("the look camera of throw %d: %s" % (number, match.group(0)), output)


def tone_power(samples, start, count, frequency, rate):
    """Goertzel power of one frequency over samples[start:start + count]."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    previous = before = 0.0
    for value in samples[start:start + count]:
        previous, before = value + coefficient * previous - before, previous
    return (previous * previous + before * before - coefficient * previous * before) / (count * count)


def check_sound(wav, lines, output):
    with wave.open(wav) as capture:
        rate, channels = capture.getframerate(), capture.getnchannels()
        frames = capture.readframes(capture.getnframes())
    left = struct.unpack("<%dh" % (len(frames) // 2), frames)[::channels]
    window = rate // 50
    def present(frequency):
        # A clip's tone at amplitude 0.3 gives a power near (0.3 * 32767 / 2)^2; silence near 0.
        threshold = (0.05 * 32767 / 2) ** 2
        return [tone_power(left, start, window, frequency, rate) > threshold for start in range(0, len(left) - window, window)]
    roll = present(200.0)
    onsets = [i / 50.0 for i in range(1, len(roll)) if roll[i] and not roll[i - 1]]
    for number in (1, 2, 3, 4):
        frame = int(field(r"throw %d on the lane at z \S+ frame (\d+)" % number, lines, output).group(1))
        seconds = frame / 60.0
        if not any(abs(onset - seconds) <= 0.06 for onset in onsets):
            fail("no rolling tone starts at %.3f s (throw %d); onsets %s" % (seconds, number, onsets), output)
    few, many = present(900.0), present(1200.0)
    if any(a and b for a, b in zip(few, many)):
        fail("two pin-hit sounds overlap", output)
    for hits in (few, many):
        runs, length = [], 0
        for on in hits + [False]:
            if on:
                length += 1
            elif length:
                runs.append(length)
                length = 0
        if any(run > 33 for run in runs):
            fail("a pin-hit tone lasts %d windows, longer than one clip" % max(runs), output)
    if not any(many) and not any(few):
        fail("no pin-hit sound", output)


PLAY_PREFIX = "PlayLogProbe: "


def play_log_lines(output):
    return [line[len(PLAY_PREFIX):] for line in output.splitlines() if line.startswith(PLAY_PREFIX)]


def read_stream(text, values, what, output):
    archive = zipfile.ZipFile(io.BytesIO(base64.b64decode(text)))
    if archive.testzip() is not None or len(archive.namelist()) != 1:
        fail("%s: the archive's entry fails its CRC or is not alone" % what, output)
    data = archive.read(archive.namelist()[0])
    count = struct.unpack_from("<i", data)[0]
    if len(data) != 4 + 2 * values * count:
        fail("%s: %d samples in %d bytes" % (what, count, len(data)), output)
    return [struct.unpack_from("<%dh" % values, data, 4 + 2 * values * i) for i in range(count)]


def check_play_log(output):
    """The throw synchroniser's samples of each throw as the play log stored them, read with
    zipfile and struct: the ball's first sample at 0 and then none sooner than 0.2 s after the
    last on the lane (0.1 s in the air, and at once when it takes off or lands, over the hurdle
    only), none once it rests; the pins' first at 0, then, once the respotted rack has settled,
    none until the ball reaches them (at most a nudge for the gutter ball), every 0.2 s while they
    move; the pins hidden after the partial rack left out; the duration from the first to the
    last ball sample plus 2.2 s."""
    lines = play_log_lines(output)
    rested = 0
    for number in range(1, 6):
        begun = field(r"throw %d sampling from frame \d+, (\d+) standing" % number, lines, output)
        ended = field(r"throw %d ended, pins (\d+) duration (\S+) sampled (\S+) complete True" % number, lines, output)
        ball = read_stream(field(r"throw %d ball (\S+)" % number, lines, output).group(1), 7, "throw %d ball" % number, output)
        pins = read_stream(field(r"throw %d pins (\S+)" % number, lines, output).group(1), 61, "throw %d pins" % number, output)
        sampled = float(ended.group(3))
        times = [sample[0] for sample in ball]
        if times[0] != 0 or len(times) < 5:
            fail("throw %d: ball samples at %s" % (number, times), output)
        gaps = [later - earlier for earlier, later in zip(times, times[1:])]
        hurdle = number == 5
        # Hundredths truncated: a gap of 0.2 s reads 19 to 21; a frame late, 22 or 23.
        if any(gap < (1 if hurdle else 19) for gap in gaps):
            fail("throw %d: ball samples closer than 0.2 s: %s" % (number, times), output)
        if not hurdle and sum(1 for gap in gaps if gap <= 23) < len(gaps) - 3:
            fail("throw %d: the rolling ball not sampled every 0.2 s: %s" % (number, times), output)
        if hurdle and sum(1 for gap in gaps if 9 <= gap <= 13) < 2:
            fail("throw %d: the ball over the ramp not sampled every 0.1 s in the air: %s" % (number, times), output)
        if times[-1] <= (sampled - 0.5) * 100:
            rested += 1
        duration = float(ended.group(2))
        if abs(duration - ((times[-1] - times[0]) / 100.0 + 2.2)) > 0.011:
            fail("throw %d: duration %.2f for ball samples %d to %d" % (number, duration, times[0], times[-1]), output)
        pin_times = [sample[0] for sample in pins]
        pin_gaps = [later - earlier for earlier, later in zip(pin_times, pin_times[1:])]
        if pin_times[0] != 0 or any(gap < 19 for gap in pin_gaps):
            fail("throw %d: pin samples at %s" % (number, pin_times), output)
        if number == 2:
            # The gutter ball knocks nothing down; passing the rack's corner it may nudge a pin.
            if len(pin_times) > 3:
                fail("the gutter ball left the pins standing, yet they were sampled at %s" % pin_times, output)
        elif max(pin_gaps) < 100 or sum(1 for gap in pin_gaps if gap <= 23) < 5:
            fail("throw %d: standing pins sampled, or hit pins not every 0.2 s: %s" % (number, pin_times), output)
        # Slot i holds the i-th shown pin; the rest stay zero.
        shown = int(begun.group(1))
        for sample in pins:
            filled = [any(sample[1 + 6 * slot:7 + 6 * slot]) for slot in range(10)]
            if filled != [True] * shown + [False] * (10 - shown):
                fail("throw %d: %d pins shown, a sample fills slots %s" % (number, shown, filled), output)
    if rested == 0:
        fail("no throw's ball rested unsampled for its last half second", output)
    if "frames 5, complete 5, upload texts 0" not in lines:
        fail("five complete frames, none uploaded before the configuration's throw limit is loaded", output)
    return lines


def prepare(player, data, run_folder):
    """A copy of the data folder at 60 frames a second with the table key, and the player beside
    it; returns both paths."""
    copy = os.path.join(run_folder, "Data")
    shutil.copytree(data, copy)
    # The game reads GameSetup.txt from Application.dataPath, the Data folder beside the
    # program, whatever --data says: the player runs from beside the copy.
    local_player = os.path.join(run_folder, os.path.basename(player))
    try:
        os.link(player, local_player)
    except OSError:
        shutil.copy2(player, local_player)
    with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
        settings.write("frameRate = 60\n")
    with open(os.path.join(copy, "GameSetup.txt"), "w") as setup:
        setup.write("tableKey = %s\n" % TABLE_KEY)
    return copy, local_player


def main():
    player, data, server = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as folder:
        outputs = []
        for attempt in range(2):
            run_folder = os.path.join(folder, "run%d" % attempt)
            copy, local_player = prepare(player, data, run_folder)
            wav = os.path.join(run_folder, "lane.wav") if attempt == 0 else None
            output, requests = run(local_player, copy, server, run_folder, wav)
            lines = probe_lines(output)
            game = game_lines(output)
            if "done" not in lines:
                fail("the probe did not finish its throws", output)
            if "Exception" in output:
                fail("a script threw", output)
            check_setup(lines, requests, output)
            check_throws(lines, output)
            check_steering(lines, output)
            check_pins(lines, output)
            check_camera(lines, output)
            check_hurdle(lines, read_counts(lines), output)
            if wav:
                check_sound(wav, lines, output)
            check_game(game, output)
            outputs.append(lines + check_play_log(output) + game)
        if outputs[0] != outputs[1]:
            for first, second in zip(outputs[0], outputs[1]):
                if first != second:
                    fail("the runs differ: %r / %r" % (first, second))
            fail("the runs logged different numbers of lines")
    sheets = [line for line in outputs[0] if line.startswith("Game session: sheet")]
    print("game lane: five throws, their play log and a game of two frames checked, both runs alike; " + sheets[-1])


if __name__ == "__main__":
    main()
