#!/usr/bin/env python3
"""Writes the bowling alley around the lane: alley_left.wav and alley_right.wav, the neighbouring
lanes heard through the hall, each a 12 s loop (22,050 Hz, 16-bit mono) of a low room hum and two
balls rolling away (noise kept between 40 and 350 Hz, swelling as a ball is thrown and fading as
it rolls off), at their own times and with noise of their own, so that the two sides differ.
Filtered round the loop, so its end runs into its start; the same on every run (fixed seeds).
Run from this folder; the WAV files are committed."""
import struct
import wave

import numpy

RATE = 22050
SECONDS = 12.0
# name: (noise seed, times in seconds at which a neighbour's ball is thrown)
SIDES = {
    "alley_left": (311, [1.0, 7.2]),
    "alley_right": (547, [3.9, 9.6]),
}


def band_noise(rng, count, low, high):
    spectrum = numpy.fft.rfft(rng.standard_normal(count))
    frequencies = numpy.fft.rfftfreq(count, 1.0 / RATE)
    spectrum[(frequencies < low) | (frequencies > high)] = 0.0
    noise = numpy.fft.irfft(spectrum, count)
    return noise / numpy.max(numpy.abs(noise))


def side(seed, throws):
    count = int(RATE * SECONDS)
    rng = numpy.random.default_rng(seed)
    t = numpy.arange(count) / RATE
    hum = 0.25 * band_noise(rng, count, 40.0, 120.0)
    rolling = band_noise(rng, count, 60.0, 350.0)
    envelope = numpy.zeros(count)
    for start in throws:
        # Seconds since the throw, round the loop.
        since = numpy.mod(t - start, SECONDS)
        envelope = numpy.maximum(envelope, numpy.minimum(since / 0.3, 1.0) * numpy.exp(-since / 1.6))
    values = hum + rolling * envelope
    return 0.12 * values / numpy.max(numpy.abs(values))


for name, (seed, throws) in SIDES.items():
    with wave.open(name + ".wav", "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in side(seed, throws)))
