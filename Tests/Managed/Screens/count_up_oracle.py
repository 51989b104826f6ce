#!/usr/bin/env python3
"""The shop header's count-up of currency 1 from 100 to 250 over 1.616 s, as the label shows it at
the end of each 0.1 s frame after the frame that saw the change: the fraction of the time passed,
in single precision, times the difference, cut toward zero, plus the start; the end value once the
time is over. Prints the labels ShopPagesTests.CountUpFrames holds."""
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


start, end, duration, step = 100, 250, f32(1.616), f32(0.1)
labels = []
elapsed = f32(0)
while True:
    elapsed = f32(elapsed + step)
    if elapsed >= duration:
        labels.append(str(end))
        break
    t = min(max(f32(elapsed / duration), f32(0)), f32(1))
    labels.append(str(int(f32(f32(end - start) * t)) + start))
print(", ".join('"%s"' % label for label in labels))
