#!/usr/bin/env python3
"""check_flow_sound.py PLAYER DATA_FOLDER

Runs the player headless on a copy of the flow sound level's data folder with a clock of 60
frames per second (ShellSettings.txt: frameRate = 60), its sound captured as WAV and the touch
script FlowSound/input.txt (a tap, the back key twice, quit). The level's probe plays a 440 Hz
tone at volume 0.5 with effects switched off, switches them on after a second, and later fills
the 20 effect sources with 300 Hz tones at 0.04 and asks for a 21st (1000 Hz). Checks the
probe's lines and, with numpy, the capture: silence while muted, the tone at 0.5 once switched
on (0.5 / 0.8 of the twenty tones' amplitude), and no 1000 Hz in the full pool."""
import os
import sys
import wave

import numpy

from level_run import LevelRun, probe_lines


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output)
    sys.exit(1)


def read_wav(path):
    with wave.open(path, "rb") as capture:
        rate, channels, width = capture.getframerate(), capture.getnchannels(), capture.getsampwidth()
        raw = capture.readframes(capture.getnframes())
    kinds = {2: (numpy.int16, 32768.0), 4: (numpy.int32, 2147483648.0)}
    if width not in kinds:
        fail("a WAV of %d-byte samples" % width)
    kind, scale = kinds[width]
    samples = numpy.frombuffer(raw, dtype=kind).astype(numpy.float64) / scale
    return rate, samples.reshape(-1, channels)[:, 0]


def window(samples, rate, start, end):
    return samples[int(start * rate):int(end * rate)]


def amplitude(part, rate, frequency):
    """The sine amplitude at the frequency (a Hann-windowed DFT bin)."""
    hann = numpy.hanning(len(part))
    spectrum = numpy.abs(numpy.fft.rfft(part * hann))
    bin_at = int(round(frequency * len(part) / rate))
    return 2.0 * spectrum[max(bin_at - 2, 0):bin_at + 3].max() / hann.sum()


def main():
    player, data = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    with LevelRun(data, "korva-flow-sound-") as run:
        run.shell()
        wav = run.path("sound.wav")
        status, output = run.play(player, None, frames=400,
                                  extra=["--audio-wav", wav, "--touches", os.path.join(here, "FlowSound", "input.txt")])
        if status != 0:
            fail("the player ended with status %d" % status, output)
        lines = probe_lines(output, "FlowSound: ")
        expected = ["frame 1 muted playing True volume 0", "frame 60 effects on volume 0.5",
                    "frame 150 free False extra playing False"]
        for line in expected:
            if line not in lines:
                fail("the probe did not print \"%s\"" % line, output)
        backs = [line for line in lines if line.startswith("back key down")]
        if len(backs) != 2:
            fail("the back key is down in one frame per press: %s" % backs, output)
        touches = [line for line in lines if line.startswith("touch began")]
        if len(touches) != 1 or not touches[0].endswith(" at 0.25 0.75"):
            fail("one tap a quarter across and a quarter down (0.75 from the bottom): %s" % touches, output)
        if not os.path.exists(wav):
            fail("no capture", output)
        rate, samples = read_wav(wav)

    # Frame n runs at about n / 60 s; the windows keep clear of the switches.
    muted = window(samples, rate, 0.2, 0.9)
    on = window(samples, rate, 1.2, 1.9)
    full = window(samples, rate, 2.7, 3.4)
    if len(full) < rate // 2:
        fail("the capture is %.2f s long" % (len(samples) / rate))
    muted_rms = numpy.sqrt(numpy.mean(muted ** 2))
    if muted_rms > 1e-4:
        fail("a muted effect is heard: RMS %.6f" % muted_rms)
    tone = amplitude(on, rate, 440.0)
    pool = amplitude(full, rate, 300.0)
    extra = amplitude(full, rate, 1000.0)
    print("muted RMS %.6f, 440 Hz at %.4f, twenty 300 Hz at %.4f, 1000 Hz at %.6f" % (muted_rms, tone, pool, extra))
    if pool < 0.05:
        fail("the twenty effects are not heard")
    if abs(tone / pool - 0.5 / 0.8) > 0.03:
        fail("the switched-on tone is at %.3f of the twenty, not 0.625" % (tone / pool))
    if extra > 0.002 * pool:
        fail("the 21st effect is heard")
    print("PASS")


main()
