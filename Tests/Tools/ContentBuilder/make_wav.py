#!/usr/bin/env python3
"""Writes a short 16-bit mono WAV with Python's wave module, as a fixture made apart from the
engine's audio code: make_wav.py <output> <rate> <sample> ..."""
import struct
import sys
import wave


def main():
    path, rate = sys.argv[1], int(sys.argv[2])
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(value)) for value in sys.argv[3:]))


if __name__ == "__main__":
    main()
