#!/usr/bin/env python3
"""Writes the lane's sound clips: each a sine tone of its own frequency, so that a capture of the
mix shows which clip sounded when. Run from this folder; the WAV files are committed."""
import math
import struct
import wave

RATE = 22050

# name: (frequency in Hz, seconds, amplitude)
CLIPS = {
    "roll": (200.0, 6.0, 0.3),
    "land_a": (2600.0, 0.08, 0.3),
    "land_b": (3100.0, 0.08, 0.3),
    "hit_few": (900.0, 0.6, 0.4),
    "hit_many": (1200.0, 0.6, 0.4),
    "hit_extra": (1500.0, 0.3, 0.3),
    "gutter": (300.0, 0.5, 0.3),
    "deck_exit": (500.0, 0.3, 0.3),
    "pit": (700.0, 0.3, 0.3),
    "obstacle": (1800.0, 0.2, 0.3),
    "prompt": (2200.0, 0.2, 0.3),
    "pickup": (2000.0, 0.2, 0.3),
    # The lane camera's ready sound, a moment into each throw view.
    "ready": (3500.0, 0.15, 0.3),
    # A pin knocked by another pin, and by the ball.
    "pin_knock": (1000.0, 0.15, 0.3),
    "pin_struck": (2400.0, 0.15, 0.3),
    "music": (110.0, 2.0, 0.1),
}

for name, (frequency, seconds, amplitude) in CLIPS.items():
    count = int(RATE * seconds)
    frames = bytearray()
    for i in range(count):
        # A short fade at both ends keeps the tone from clicking.
        fade = min(1.0, i / 200.0, (count - 1 - i) / 200.0)
        value = amplitude * fade * math.sin(2 * math.pi * frequency * i / RATE)
        frames += struct.pack("<h", int(round(value * 32767)))
    with wave.open(name + ".wav", "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))
