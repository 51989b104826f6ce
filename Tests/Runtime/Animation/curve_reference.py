#!/usr/bin/env python3
"""Reference evaluation of keyframed curves, written from the curve's formulas alone.

Prints, for each case, a line "curve NAME PRE POST N" followed by N key lines "key TIME VALUE
IN OUT", then "eval TIME FREE CLAMP" lines: FREE is the value with both wrap modes, CLAMP the
value clamped on both sides. Inputs are rounded to 32-bit floats first; the arithmetic is in
double precision, so a reader compares within a tolerance.
"""
import math
import struct

INF = float("inf")


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Key:
    def __init__(self, time, value, in_slope=0.0, out_slope=0.0):
        self.time, self.value = f32(time), f32(value)
        self.in_slope, self.out_slope = f32(in_slope), f32(out_slope)


def segment(keys, t):
    # Left key: the last key at or before t; right key: the one after it.
    upper = sum(1 for k in keys if k.time <= t)
    left = max(upper - 1, 0)
    right = min(max(upper, 1), len(keys) - 1)
    return keys[left], keys[right]


def hermite(left, right, t, dx):
    if left.out_slope == INF or right.in_slope == INF:
        return left.value
    if dx == 0.0:
        u = s0 = s1 = 0.0
    else:
        u = (t - left.time) / dx
        s0 = left.out_slope * dx
        s1 = right.in_slope * dx
    return (left.value * (2 * u**3 - 3 * u**2 + 1) + s0 * (u**3 - 2 * u**2 + u)
            + s1 * (u**3 - u**2) + right.value * (3 * u**2 - 2 * u**3))


def cached(keys, t):
    # The segment cache treats a segment shorter than 0.0001 as that long.
    left, right = segment(keys, t)
    return hermite(left, right, t, max(0.0001, right.time - left.time))


def wrap(keys, pre, post, t):
    first, last = keys[0].time, keys[-1].time
    if t < first:
        mode, bound = pre, first
    elif t > last:
        mode, bound = post, last
    else:
        return t
    length = last - first
    if mode == 2:
        return bound
    x = t - first
    if mode == 0:
        return first + length - abs(x - 2 * length * math.floor(x / (2 * length)) - length)
    return first + x - length * math.floor(x / length)


def free(keys, pre, post, t):
    if not keys:
        return 0.0
    if len(keys) == 1:
        return keys[0].value
    first, last = keys[0].time, keys[-1].time
    if first <= t < last:
        return cached(keys, t)
    mode = post if t >= last else pre
    if mode == 1:
        length = last - first
        return cached(keys, first + (t - first) - length * math.floor((t - first) / length))
    if mode == 2:
        return keys[-1].value if t >= last else keys[0].value
    # Ping-pong and unknown modes: the wrapped time, evaluated without the cache.
    w = wrap(keys, pre, post, t)
    left, right = segment(keys, w)
    return hermite(left, right, w, right.time - left.time)


def clamped(keys, t):
    if not keys:
        return 0.0
    if len(keys) == 1 or t < keys[0].time:
        return keys[0].value
    if t > keys[-1].time:
        return keys[-1].value
    return cached(keys, t)


LINEAR = [Key(0, 0), Key(1, 1)]
SHAPED = [Key(-0.5, 2, 0, 1.5), Key(0.25, -1, -3, 2), Key(1.1, 0.75, 4, -4), Key(2, 3, 0.5, 0)]
CASES = [
    ("flat-ends-clamp", LINEAR, 2, 2),
    ("flat-ends-repeat", LINEAR, 1, 1),
    ("flat-ends-pingpong", LINEAR, 0, 0),
    ("shaped-clamp", SHAPED, 2, 2),
    ("shaped-repeat-pingpong", SHAPED, 1, 0),
    ("shaped-pingpong-repeat", SHAPED, 0, 1),
    ("shaped-unknown-mode", SHAPED, 5, 7),
    ("stepped", [Key(0, 0, 0, INF), Key(1, 1), Key(2, 3, INF, 0)], 1, 0),
    ("single-key", [Key(0.5, 4)], 1, 0),
    ("no-keys", [], 2, 2),
    ("equal-times", [Key(0, 0, 0, 1), Key(1, 1, 1, 0), Key(1, 2, 0, -1), Key(2, 0, 1, 1)], 1, 0),
    ("close-keys", [Key(0, 0, 0, 0), Key(0.00005, 1, 0, 0), Key(1, 2, 2, 2)], 0, 1),
]

TIMES = [-3.3, -2.5, -1.5, -1.0, -0.75, -0.5, -0.25, 0.0, 0.00002, 0.00005, 0.1, 0.25, 0.5, 0.75,
         0.99, 1.0, 1.05, 1.1, 1.25, 1.5, 1.999, 2.0, 2.25, 2.75, 3.0, 3.5, 4.6, 7.25]


def main():
    # Ascending, then descending, then alternating: the evaluation's caches see every path.
    times = [f32(t) for t in TIMES]
    order = times + times[::-1] + times[::3] + times[1::2]
    lines = []
    for name, keys, pre, post in CASES:
        lines.append("curve %s %d %d %d" % (name, pre, post, len(keys)))
        for k in keys:
            lines.append("key %r %r %r %r" % (k.time, k.value, k.in_slope, k.out_slope))
        for t in order:
            lines.append("eval %r %r %r" % (t, free(keys, pre, post, t), clamped(keys, t)))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
