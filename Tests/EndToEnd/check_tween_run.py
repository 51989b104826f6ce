#!/usr/bin/env python3
"""check_tween_run.py PLAYER DATA_FOLDER PNG_TOOLS_FOLDER

Runs the player headless on a copy of the tween level's data folder with a clock of 60 frames per
second (ShellSettings.txt: a 320 x 480 device, frameRate = 60) and a tap in frame 3, which makes the level's probe
start Tween.MoveTo(cube, (10, 0, 0), 1). Checks what the probe printed against a Python model of
the tween: the first running frame applies percentage 0, every later one the percentage reached
in the frame before (outExpo, c (1 - 2^(-10 p)) + s, the running time summed in singles), the
completing frame puts the cube exactly on (10, 0, 0), and the complete message arrives once,
after the tween has left the registry. Then checks the last frame's screenshot: the cube is drawn
where (10, 0, 0) projects and no longer where (0, 0, 0) does. The same tap tweens a lit cube's
colour with an overshooting curve to that of a reference cube beside it: its material ends exactly
on the colour and both are drawn alike within 1/255.

A second run taps the right of the landscape screen (480 x 320): the probe creates the camera
fade object, which must show a screen-sized opaque black ARGB32 texture at z 999999 with colour
alpha 0; a second create returns nothing; CameraFadeTo(1, 1) raises the alpha to exactly 1 (linear,
so about half-way after half a second), and the last frame read back is black. The example
components added in that run normalise their mixed-case keys, integer and doubles: the move
example eases out to x 2 and back (in-out expo, no overshoot), the rotate example turns a quarter
turn about x past 90 degrees (in-out back overshoots) and back, and the information example logs.
A one-shot of a 3 s 440 Hz tone at pitch 2 on an object without a source adds one (play-on-awake
off), lasts 1.5 s on the clock, and the WAV capture holds the tone once, 1.5 s of 880 Hz. A look
from y 350 ends facing y 10 the short way, a shake and a punch end on their starts, and a lamp with
two child lamps ends red, all three."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, sys.argv[3])
import compare_png  # noqa: E402  (reads PNG files with struct and zlib only)


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output)
    sys.exit(1)


def model(seconds, duration=1.0, start=0.0, end=10.0):
    """The cube's x after each running frame, given the frames' delta times."""
    running, percentage, xs = 0.0, 0.0, []
    for dt in seconds:
        if not percentage < 1:
            xs.append(end)
            return xs
        xs.append((end - start) * (1 - 2 ** (-10 * percentage)) + start)
        running = f32(running + f32(dt))
        percentage = f32(running / f32(duration))
    return xs


def read_wav(path):
    """The capture's rate and its first channel as floats, with wave and struct only."""
    with wave.open(path, "rb") as capture:
        rate, channels, width = capture.getframerate(), capture.getnchannels(), capture.getsampwidth()
        raw = capture.readframes(capture.getnframes())
    kinds = {2: ("h", 32768.0), 4: ("i", 2147483648.0)}
    if width not in kinds:
        fail("a WAV of %d-byte samples" % width)
    code, scale = kinds[width]
    values = struct.unpack("<%d%s" % (len(raw) // width, code), raw)
    return rate, [v / scale for v in values[::channels]]


def project(x, y, z, width, height):
    """Pixel (column, row from the top) of a world point for the level's camera: at (5, 0, -20)
    looking along +z, vertical field of view 60 degrees."""
    camera = (5.0, 0.0, -20.0)
    depth = z - camera[2]
    half = math.tan(math.radians(30.0))
    aspect = width / height
    ndc_x = (x - camera[0]) / (depth * half * aspect)
    ndc_y = (y - camera[1]) / (depth * half)
    return int((ndc_x + 1) / 2 * width), int((1 - ndc_y) / 2 * height)


def main():
    player, data = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "Data")
        shutil.copytree(data, copy)
        with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 1\nframeRate = 60\n")
        shot = os.path.join(folder, "frame.png")
        run = subprocess.run([player, "--data", copy, "--frames", "90", "--touches", os.path.join(here, "Tween", "tap.txt"),
                              "--screenshot", shot], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("the player ended with status %d" % run.returncode, output)
        lines = [line[len("TweenProbe: "):] for line in output.splitlines() if line.startswith("TweenProbe: ")]
        if not lines or lines[0] != "start x 0":
            fail("the probe did not start with the cube at 0", output)
        launched = [line for line in lines if line.startswith("launched")]
        if len(launched) != 1 or not launched[0].endswith("registry 1"):
            fail("one launch with one registry entry expected: %s" % launched, output)

        frames = []
        for line in lines:
            if line.startswith("frame "):
                words = line.split()
                frames.append((int(words[1]), float(words[3]), float(words[5]), int(words[7])))
        # Frames before the first step leave the cube at 0; the first step applies percentage 0.
        first_moved = next((i for i, frame in enumerate(frames) if frame[2] != 0.0), None)
        if first_moved is None or first_moved == 0:
            fail("the cube never moved after the launch", output)
        steps = frames[first_moved - 1:]
        expected = model([frame[1] for frame in steps])
        if len(expected) < 60 or expected[-1] != 10.0:
            fail("the model did not complete within the run (%d frames)" % len(expected))
        for i, want in enumerate(expected):
            number, _, got, _ = steps[i]
            if abs(got - want) > 4e-6 * max(1.0, abs(want)):
                fail("frame %d: x %r, the model %r (step %d)" % (number, got, want, i + 1), output)
        done = steps[len(expected) - 1][0]
        if steps[len(expected) - 1][2] != 10.0:
            fail("the completing frame %d is not exactly on target" % done)
        for number, _, x, tweens in steps[len(expected):]:
            if x != 10.0 or tweens != 0:
                fail("frame %d after completion: x %r, %d tweens" % (number, x, tweens), output)
        if len(steps) == len(expected):
            fail("no frame after the completion was seen")

        completes = [line for line in lines if line.startswith("complete")]
        if completes != ["complete in frame %d registry 0 x 10" % done]:
            fail("one complete message in frame %d after the dispose expected: %s" % (done, completes), output)

        header, rows, step = compare_png.read(shot)
        width, height = header[0], header[1]
        background = (0.1 * 255, 0.2 * 255, 0.4 * 255)

        def pixel(column, row):
            return tuple(rows[row][column * step:column * step + 3])

        def differs(colour):
            return max(abs(c - b) for c, b in zip(colour, background)) > 40

        end_column, end_row = project(10, 0, -0.5, width, height)
        start_column, start_row = project(0, 0, -0.5, width, height)
        if not differs(pixel(end_column, end_row)):
            fail("no cube at (10, 0, 0), pixel (%d, %d) of %dx%d is %s" % (end_column, end_row, width, height,
                                                                           pixel(end_column, end_row)))
        if differs(pixel(start_column, start_row)):
            fail("something is still drawn at (0, 0, 0): pixel (%d, %d) is %s" % (start_column, start_row,
                                                                                 pixel(start_column, start_row)))
        # The driven cube's colour tween ended exactly on the reference cube's colour: drawn alike.
        colours = [[float(w) for w in line.split()[2:]] for line in lines if line.startswith("driven colour")]
        if colours != [[f32(0.7), f32(0.3), f32(0.9), 1.0]]:
            fail("the driven cube's material does not hold the end colour exactly: %s" % colours, output)
        driven, reference = project(-1, 6, -0.5, width, height), project(3, 6, -0.5, width, height)
        got, want = pixel(*driven), pixel(*reference)
        if not differs(want) or max(abs(a - b) for a, b in zip(got, want)) > 1:
            fail("the driven cube at %s is %s, the reference at %s %s" % (driven, got, reference, want))
        print("tween run: %d steps match the model, complete in frame %d, cube drawn at (%d, %d)" %
              (len(expected), done, end_column, end_row))

        fade_shot = os.path.join(folder, "fade.png")
        wav = os.path.join(folder, "sound.wav")
        run = subprocess.run([player, "--data", copy, "--frames", "200", "--touches", os.path.join(here, "Tween", "fade.txt"),
                              "--screenshot", fade_shot, "--audio-wav", wav], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("the fade run ended with status %d" % run.returncode, output)
        lines = [line[len("TweenProbe: "):] for line in output.splitlines() if line.startswith("TweenProbe: ")]
        created = [line for line in lines if line.startswith("fade screen")]
        want = "fade screen 480x320 texture 480x320 ARGB32 pixel 0 0 0 1 z 999999 alpha 0"
        if created != [want]:
            fail("the fade object: %s, expected %r" % (created, want), output)
        if "second create nothing" not in lines or "fading registry 1" not in lines:
            fail("a second create must return nothing and one fade tween run", output)
        alphas = [float(line.split()[4]) for line in lines if line.startswith("fade frame")]
        if len(alphas) < 70 or alphas[-1] != 1.0:
            fail("the fade did not reach alpha 1: %s" % alphas[-5:], output)
        if not any(0.4 < a < 0.6 for a in alphas) or any(b < a for a, b in zip(alphas, alphas[1:])):
            fail("the alpha must rise steadily through one half: %s" % alphas, output)
        header, rows, step = compare_png.read(fade_shot)
        width, height = header[0], header[1]
        for column, row in ((0, 0), (width - 1, height - 1), (width // 2, height // 2)):
            colour = tuple(rows[row][column * step:column * step + 3])
            if max(colour) > 1:
                fail("the faded frame is not black at (%d, %d): %s" % (column, row, colour))
        print("fade run: %dx%d black after %d frames" % (width, height, len(alphas)))

        moves, turns = [], []
        for line in lines:
            if line.startswith("example frame"):
                words = line.split()
                moves.append(float(words[5]))
                turns.append(math.degrees(math.atan2(-float(words[7]), float(words[8]))))
        # In-out expo ends its pass at (1 - 2^-11) of the way, x 1.99902.
        top = max(range(len(moves)), key=lambda i: moves[i])
        if abs(moves[top] - 2 * (1 - 2 ** -11)) > 1e-4 or min(moves) < -1e-5 or min(moves[top:]) > 0.05:
            fail("the move example must ease to x 2 and back: top %r, lowest after it %r, lowest %r" %
                 (moves[top], min(moves[top:]), min(moves)))
        if moves[:6] != [0.0] * 6:
            fail("the move example waits its delay of 0.1 s: %s" % moves[:8])
        peak = max(turns)
        crest = turns.index(peak)
        if not 90.5 < peak < 120 or min(turns[crest:]) > 10:
            fail("the rotate example must overshoot a quarter turn and come back: peak %r, lowest after it %r" %
                 (peak, min(turns[crest:])))
        if not any("Tween examples:" in line for line in output.splitlines()):
            fail("the information example logged nothing", output)
        print("examples: move peak x %r, turn peak %.2f degrees" % (moves[top], peak))

        # Look, shake, punch and the lamps, a second after their start.
        motion = [line.split() for line in lines if line.startswith("motion look")]
        # Three colour tweens beside the camera fade's.
        if "lamps colouring 4" not in lines or len(motion) != 1:
            fail("a lamp with two children starts three colour tweens; one motion line", output)
        words = motion[0]
        if abs(float(words[2]) - 10.0) > 0.01:
            fail("the look ends facing y 10: %s" % words[2], output)
        # The punch moves by its swing's changes: their sum is 0 up to a single's rounding.
        if [float(v) for v in words[4:7]] != [1.0, 2.0, 3.0] or max(abs(float(v)) for v in words[8:11]) > 1e-6:
            fail("the shake ends exactly and the punch on its start: %s" % words, output)
        if words[12:] != ["1,0,0"] * 3:
            fail("the lamp and its two children end red: %s" % words[12:], output)

        # The one-shot: a source added with play-on-awake off, pitch 2, over in half the clip's 3 s.
        shots = [line.split() for line in lines if line.startswith("shot frame")]
        if not shots or shots[0][6:] != ["1", "source", "pitch", "2", "awake", "False"]:
            fail("the one-shot must add a source of pitch 2 without play-on-awake: %s" % shots[:1], output)
        over = next((words for words in shots if words[6] == "0"), None)
        if over is None:
            fail("the one-shot never ended", output)
        lasted = float(over[4]) - float(shots[0][4])
        # Counted from the first frame the probe reports, a frame or two after the start.
        if abs(lasted - 1.5) > 4.0 / 60:
            fail("the one-shot lasted %r s, not 1.5" % lasted, output)
        rate, samples = read_wav(wav)
        loud = [i for i, v in enumerate(samples) if abs(v) > 0.05]
        if not loud:
            fail("the capture is silent")
        span = (loud[-1] - loud[0]) / rate
        if abs(span - 1.5) > 0.05:
            fail("the capture holds %.3f s of tone, not the clip once at pitch 2 (1.5 s)" % span)
        middle = samples[loud[0] + rate // 4:loud[0] + rate // 4 + rate // 2]
        crossings = sum(1 for a, b in zip(middle, middle[1:]) if (a < 0) != (b < 0))
        if abs(crossings - 880) > 0.05 * 880:
            fail("the tone has %d sign changes in half a second, 880 for 880 Hz" % crossings)
        print("one-shot: %.3f s on the clock, %.3f s of tone in the capture, %d sign changes in 0.5 s" %
              (lasted, span, crossings))


main()
