#!/usr/bin/env python3
"""Writes the lane's two clips beside this script, 22,050 Hz, 16-bit mono, the same on every run
(their noise comes from fixed seeds):
  knock.wav, the contact sound: a 0.15 s knock of wood on wood (two damped tones under a short
  burst of noise);
  roll.wav, the ball rolling: a 1 s loop of low rumble (noise kept below 400 Hz, a 90 Hz hum
  under it), filtered round the loop so that its end runs into its start without a click."""
import math
import os
import random
import struct
import wave

import numpy

RATE = 22050
LENGTH = int(0.15 * RATE)
ROLL_LENGTH = RATE


def samples():
    noise = random.Random(1729)
    for i in range(LENGTH):
        t = i / RATE
        tone = 0.55 * math.sin(2 * math.pi * 420 * t) * math.exp(-t * 38) + 0.3 * math.sin(2 * math.pi * 1130 * t) * math.exp(-t * 60)
        burst = 0.35 * (noise.random() * 2 - 1) * math.exp(-t * 160)
        yield max(-1.0, min(1.0, tone + burst))


def roll_samples():
    noise = numpy.random.default_rng(4099).standard_normal(ROLL_LENGTH)
    spectrum = numpy.fft.rfft(noise)
    frequencies = numpy.fft.rfftfreq(ROLL_LENGTH, 1.0 / RATE)
    # A soft low-pass done on the whole loop at once keeps it periodic.
    spectrum *= 1.0 / (1.0 + (frequencies / 400.0) ** 4)
    spectrum[frequencies < 30.0] = 0.0
    rumble = numpy.fft.irfft(spectrum, ROLL_LENGTH)
    rumble *= 0.18 / numpy.max(numpy.abs(rumble))
    hum = 0.06 * numpy.sin(2 * math.pi * 90.0 * numpy.arange(ROLL_LENGTH) / RATE)
    return rumble + hum


def write(name, values):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in values))


if __name__ == "__main__":
    write("knock.wav", samples())
    write("roll.wav", roll_samples())
