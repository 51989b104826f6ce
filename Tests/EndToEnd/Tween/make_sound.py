#!/usr/bin/env python3
"""make_sound.py: writes Sounds/rising.wav, the tween level's 3 s clip: 11025 Hz, 16-bit mono, a
220 Hz sine whose amplitude rises linearly from 0.3 to 0.9, so that a capture shows how fast,
which way and how often it was played. check_tween_run.py builds the same samples to compare."""
import math
import os
import struct
import wave

RATE, SECONDS, FREQUENCY, LOW, HIGH = 11025, 3, 220.0, 0.3, 0.9


def samples():
    count = RATE * SECONDS
    return [(LOW + (HIGH - LOW) * i / count) * math.sin(2 * math.pi * FREQUENCY * i / RATE) for i in range(count)]


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Sounds", "rising.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples()))


if __name__ == "__main__":
    main()
