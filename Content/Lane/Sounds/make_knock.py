#!/usr/bin/env python3
"""Writes knock.wav beside this script: the lane's contact sound, a 0.15 s knock of wood on wood
(two damped tones under a short burst of noise), 22,050 Hz, 16-bit mono. Deterministic: the
noise comes from a fixed seed, so the file is the same on every run."""
import math
import os
import random
import struct
import wave

RATE = 22050
LENGTH = int(0.15 * RATE)


def samples():
    noise = random.Random(1729)
    for i in range(LENGTH):
        t = i / RATE
        tone = 0.55 * math.sin(2 * math.pi * 420 * t) * math.exp(-t * 38) + 0.3 * math.sin(2 * math.pi * 1130 * t) * math.exp(-t * 60)
        burst = 0.35 * (noise.random() * 2 - 1) * math.exp(-t * 160)
        yield max(-1.0, min(1.0, tone + burst))


if __name__ == "__main__":
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "knock.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples()))
