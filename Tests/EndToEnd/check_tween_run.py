#!/usr/bin/python3
"""check_tween_run.py PLAYER DATA_FOLDER

Runs the player headless on a copy of the tween level's data folder with a clock of 60 frames per
second (ShellSettings.txt: a 320 x 480 device, frameRate = 60) and a tap in frame 3, which makes the level's probe
start Tween.MoveTo(cube, (10, 0, 0), 1). Checks what the probe printed against a Python model of
the tween: the first running frame applies percentage 0, every later one the percentage reached
in the frame before (outExpo, c (1 - 2^(-10 p)) + s, the running time summed in singles), the
completing frame puts the cube exactly on (10, 0, 0), and the complete message arrives once,
after the tween has left the registry. Then checks the last frame's screenshot: the cube is drawn
where (10, 0, 0) projects and no longer where (0, 0, 0) does. The same tap tweens a lit quad's
colour with an overshooting curve to that of a reference quad beside it: its material ends exactly
on the colour and both are drawn alike within 1/255 (Pillow). The level's two tween examples run
from its start, their tweens in the registry beside the probe's.

A second run taps the right of the landscape screen (480 x 320): the probe creates the camera
fade object, which must show a screen-sized opaque black ARGB32 texture at z 999999 with colour
alpha 0; a second create returns nothing; CameraFadeTo(1, 1) raises the alpha to exactly 1 (linear,
so about half-way after half a second), and the last frame read back is black below the
immediate-mode GUI, which draws over it. The level's example components normalise their
mixed-case keys, integer and doubles: the move example eases out to x 2 and back (in-out expo, no
overshoot), the rotate example turns a quarter turn about x past 90 degrees (in-out back
overshoots) and back; the information example draws its label and its row of a label and the link
button, and a tap on the button opens the link (the run's PATH has an xdg-open stand-in that
records what it is given). The level's speaker fades its volume alone to 0, keeping its pitch; its
3 s clip (Tween/Sounds/rising.wav), played as a looping one-shot at pitch 2 by an object without a
source, adds one (play-on-awake off), passes twice in 1.5 s each on the clock, and the WAV capture
holds the clip twice, each time once through at twice the speed (numpy: the clip resampled,
correlated with each burst). A look from y 350 ends facing y 10 the short way, a shake and a punch
end on their starts, and a lamp with two child lamps ends red, all three."""
import math
import os
import stat
import struct
import sys
import wave

import numpy
from PIL import Image

from level_run import LevelRun, probe_lines

LINK = "https://korva.example/tweening"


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
    """A WAV file's rate and its first channel as floats."""
    with wave.open(path, "rb") as sound:
        rate, channels, width = sound.getframerate(), sound.getnchannels(), sound.getsampwidth()
        raw = sound.readframes(sound.getnframes())
    kinds = {2: "<i2", 4: "<i4"}
    if width not in kinds:
        fail("a WAV of %d-byte samples" % width)
    values = numpy.frombuffer(raw, dtype=kinds[width]).astype(float) / 2 ** (8 * width - 1)
    return rate, values.reshape(-1, channels)[:, 0]


def check_passes(capture, clip_path, pitch, volume):
    """The capture's bursts, each the clip once through at the pitch: their count."""
    rate, samples = read_wav(capture)
    clip_rate, clip = read_wav(clip_path)
    length = int(round(len(clip) / clip_rate / pitch * rate))
    model = numpy.interp(numpy.arange(length) * pitch * clip_rate / rate, numpy.arange(len(clip)), clip)
    loud = numpy.flatnonzero(numpy.abs(samples) > 0.02)
    if len(loud) == 0:
        fail("the capture is silent")
    breaks = numpy.flatnonzero(numpy.diff(loud) > rate // 10)
    starts = [loud[0]] + [loud[b + 1] for b in breaks]
    ends = [loud[b] for b in breaks] + [loud[-1]]
    for number, (start, end) in enumerate(zip(starts, ends), 1):
        span = (end - start) / rate
        if abs(span - length / rate) > 0.01:
            fail("burst %d of the capture lasts %.3f s, not the clip once at pitch %g (%.3f s)" % (number, span, pitch, length / rate))
        # The burst's first loud sample is a few samples into the clip's rising sine.
        best, offset = max((numpy.dot(samples[start + o:start + o + length], model) /
                            (numpy.linalg.norm(samples[start + o:start + o + length]) * numpy.linalg.norm(model)), o)
                           for o in range(-40, 41))
        burst = samples[start + offset:start + offset + length]
        gain = numpy.dot(burst, model) / numpy.dot(model, model)
        if best < 0.999 or abs(gain - volume) > 0.01:
            fail("burst %d is not the clip at pitch %g and volume %g: correlation %.5f, gain %.4f" % (number, pitch, volume, best, gain))
    return starts, rate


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
    with LevelRun(data, "korva-tween-") as run:
        run.shell(width=320, height=480)
        shot = run.path("frame.png")
        status, output = run.play(player, None, frames=90,
                                  extra=["--touches", os.path.join(here, "Tween", "tap.txt"), "--screenshot", shot])
        if status != 0:
            fail("the player ended with status %d" % status, output)
        lines = probe_lines(output, "TweenProbe: ")
        if not lines or lines[0] != "start x 0":
            fail("the probe did not start with the cube at 0", output)
        # The registry holds the two examples' tweens beside the move.
        launched = [line for line in lines if line.startswith("launched")]
        if len(launched) != 1 or not launched[0].endswith("registry 3"):
            fail("one launch with three registry entries expected: %s" % launched, output)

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
        if completes != ["complete in frame %d registry 2 x 10" % done]:
            fail("one complete message in frame %d after the dispose expected: %s" % (done, completes), output)

        frame = Image.open(shot).convert("RGB")
        width, height = frame.size
        background = (0.1 * 255, 0.2 * 255, 0.4 * 255)

        def pixel(column, row):
            return frame.getpixel((column, row))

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
        # The driven quad's colour tween ended exactly on the reference quad's colour: drawn alike.
        colours = [[float(w) for w in line.split()[2:]] for line in lines if line.startswith("driven colour")]
        if colours != [[f32(0.7), f32(0.3), f32(0.9), 1.0]]:
            fail("the driven quad's material does not hold the end colour exactly: %s" % colours, output)
        driven, reference = project(-1, 4, 0, width, height), project(3, 4, 0, width, height)
        got, want = pixel(*driven), pixel(*reference)
        if not differs(want) or max(abs(a - b) for a, b in zip(got, want)) > 1:
            fail("the driven quad at %s is %s, the reference at %s %s" % (driven, got, reference, want))
        print("tween run: %d steps match the model, complete in frame %d, cube drawn at (%d, %d)" %
              (len(expected), done, end_column, end_row))

        fade_shot = run.path("fade.png")
        wav = run.path("sound.wav")
        # What the link button opens goes to the stand-in opener, not to a browser.
        opener_folder, opened = run.path("bin"), run.path("opened.txt")
        os.mkdir(opener_folder)
        opener = os.path.join(opener_folder, "xdg-open")
        with open(opener, "w") as script:
            script.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % opened)
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
        status, output = run.play(player, None, frames=300,
                                  extra=["--touches", os.path.join(here, "Tween", "fade.txt"), "--screenshot", fade_shot,
                                         "--audio-wav", wav],
                                  env={"PATH": opener_folder + os.pathsep + os.environ.get("PATH", "")})
        if status != 0:
            fail("the fade run ended with status %d" % status, output)
        lines = probe_lines(output, "TweenProbe: ")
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
        faded = Image.open(fade_shot).convert("RGB")
        width, height = faded.size
        # The immediate-mode GUI draws over the fade: its two rows at the top stay.
        below = faded.crop((0, 80, width, height))
        if max(max(channels) for channels in below.getdata()) > 1:
            fail("the faded frame is not black below the GUI: extrema %s" % (below.getextrema(),))
        print("fade run: %dx%d black below the GUI after %d frames" % (width, height, len(alphas)))

        # The information example: its label's text in the skin's label colour (0.9, 230 in 8
        # bits), the link button under the tap at (300, 60) framed by the button's border, and the
        # link opened once by that tap.
        brightest = max(max(channels) for channels in faded.crop((0, 0, 150, 20)).getdata())
        if abs(brightest - 230) > 2:
            fail("the information label's brightest pixel is %d, not 230" % brightest)
        row = [max(faded.getpixel((x, 60))) for x in range(width)]
        lit = [x for x in range(width) if row[x] > 100]
        if not lit or not (lit[0] < 300 < lit[-1]) or lit[-1] - lit[0] < 200:
            fail("no link button across (300, 60): lit columns %s" % (lit[:3] + lit[-3:],))
        links = []
        if os.path.exists(opened):
            with open(opened) as record:
                links = record.read().splitlines()
        if links != [LINK]:
            fail("the tap on the link button must open %s once: %s" % (LINK, links), output)

        moves, turns = [], []
        for line in lines:
            if line.startswith("example frame"):
                words = line.split()
                moves.append(float(words[5]))
                turns.append(math.degrees(math.atan2(-float(words[7]), float(words[8]))))
        # In-out expo ends its pass at (1 - 2^-11) of the way, x 1.99902.
        top = max(range(150), key=lambda i: moves[i])
        if abs(moves[top] - 2 * (1 - 2 ** -11)) > 1e-4 or min(moves) < -1e-5 or min(moves[top:]) > 0.05:
            fail("the move example must ease to x 2 and back: top %r, lowest after it %r, lowest %r" %
                 (moves[top], min(moves[top:]), min(moves)))
        if moves[:6] != [0.0] * 6:
            fail("the move example waits its delay of 0.1 s: %s" % moves[:8])
        # The first pass's crest (later ones may be cut off by the run's end), then the way back.
        peak = max(turns[:150])
        crest = turns.index(peak)
        if not 90.5 < peak < 120 or min(turns[crest:]) > 10:
            fail("the rotate example must overshoot a quarter turn and come back: peak %r, lowest after it %r" %
                 (peak, min(turns[crest:])))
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

        # The speaker's volume alone fades to 0 over half a second; its pitch stays 1.25.
        speaker = [(float(words[4]), float(words[6])) for words in (line.split() for line in lines if line.startswith("speaker frame"))]
        volumes = [volume for volume, _ in speaker]
        if not speaker or volumes[0] != f32(0.8) or volumes[-1] != 0.0 or any(pitch != 1.25 for _, pitch in speaker):
            fail("the speaker must fade from volume 0.8 to 0 at pitch 1.25: %s ... %s" % (speaker[:2], speaker[-2:]), output)
        if not any(0 < volume < f32(0.8) for volume in volumes) or any(b > a for a, b in zip(volumes, volumes[1:])):
            fail("the speaker's volume must fall steadily: %s" % volumes, output)

        # The one-shot: no source until its delay is over, then one added with play-on-awake off
        # and pitch 2; each pass over in half the clip's 3 s, the next half a second later.
        shots = [line.split() for line in lines if line.startswith("shot frame")]
        sourced = [words for words in shots if words[7:8] == ["source"]]
        if not shots or shots[0][7:] != ["no", "source"] or not sourced or sourced[0][7:] != ["source", "pitch", "2", "awake", "False"]:
            fail("the one-shot must add a source of pitch 2 without play-on-awake: %s" % (shots[:1] + sourced[:1],), output)
        passes = [float(line.split()[6]) for line in lines if line.startswith("shot pass")]
        began = float(sourced[0][4])
        if len(passes) != 2 or shots[-1][6] != "0":
            fail("two passes of the one-shot and then no tween: %s" % passes, output)
        # The first pass counted from the frame that added the source: its steps begin in the next
        # frame, and the frames' times summed in singles may need one step more to reach 1.5 s.
        if not 0 <= passes[0] - began - 1.5 <= 2.5 / 60:
            fail("the first pass lasted %r s, not 1.5" % (passes[0] - began), output)
        # The second: half a second of delay, its start in the next frame, 1.5 s.
        if abs(passes[1] - passes[0] - 2.0) > 3.0 / 60:
            fail("the second pass ended %r s after the first, not 2.0" % (passes[1] - passes[0]), output)
        starts, rate = check_passes(wav, os.path.join(here, "Tween", "Sounds", "rising.wav"), 2.0, 0.5)
        if len(starts) != 2:
            fail("the capture holds %d plays of the clip, not one per pass" % len(starts))
        gap = (starts[1] - starts[0]) / rate
        if abs(gap - (passes[1] - passes[0])) > 3.0 / 60:
            fail("the capture's plays are %.3f s apart, the passes %.3f s" % (gap, passes[1] - passes[0]))
        print("one-shot: passes at %r and %r s, the capture's two plays %.3f s apart, each the clip once at pitch 2" %
              (passes[0], passes[1], gap))


main()
