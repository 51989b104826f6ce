#!/usr/bin/env python3
"""The kit tweener's easings in single precision, written from their formulas, and the published
bounce curve in double precision.

Usage: tweener_easing_oracle.py V1 V2 ...  prints one line per easing (linear, ease in, ease out,
ease in-out, bounce in, bounce out, then their steeper forms for ease in, out and in-out), each
the eased values, then the published bounce curve (its "out" form, t in 0..1) and its mirror
1 - f(1 - t). The kit's bounce in is the published out form and its bounce out the mirror."""
import math
import sys

import numpy as np

f32 = np.float32
HALF_PI = f32(1.5707964)
TWO_PI = f32(6.2831855)


def sin(x):
    # The engine's single-precision sine rounds the double result.
    return f32(math.sin(float(x)))


def bounce(v):
    v = f32(v)
    if v < f32(0.363636):
        return f32(7.5625) * v * v
    if v < f32(0.727272):
        v = v - f32(0.545454)
        return f32(7.5625) * v * v + f32(0.75)
    if v < f32(0.90909):
        v = v - f32(0.818181)
        return f32(7.5625) * v * v + f32(0.9375)
    v = v - f32(0.9545454)
    return f32(7.5625) * v * v + f32(0.984375)


def ease(method, v, steep):
    v = f32(min(max(v, f32(0)), f32(1)))
    one = f32(1)
    if method == "linear":
        return v
    if method == "in":
        v = one - sin(HALF_PI * (one - v))
        return v * v if steep else v
    if method == "out":
        v = sin(HALF_PI * v)
        if steep:
            v = one - v
            v = one - v * v
        return v
    if method == "inout":
        v = v - sin(v * TWO_PI) / TWO_PI
        if steep:
            v = v * f32(2) - one
            sign = f32(1) if v >= 0 else f32(-1)
            v = one - abs(v)
            v = one - v * v
            v = sign * v * f32(0.5) + f32(0.5)
        return v
    if method == "bouncein":
        return bounce(v)
    if method == "bounceout":
        return one - bounce(one - v)
    raise ValueError(method)


def published_bounce_out(t):
    if t < 1 / 2.75:
        return 7.5625 * t * t
    if t < 2 / 2.75:
        t -= 1.5 / 2.75
        return 7.5625 * t * t + 0.75
    if t < 2.5 / 2.75:
        t -= 2.25 / 2.75
        return 7.5625 * t * t + 0.9375
    t -= 2.625 / 2.75
    return 7.5625 * t * t + 0.984375


def main():
    values = [f32(float(a)) for a in sys.argv[1:]]
    rows = [(m, False) for m in ("linear", "in", "out", "inout", "bouncein", "bounceout")]
    rows += [(m, True) for m in ("in", "out", "inout")]
    for method, steep in rows:
        print(" ".join(repr(float(ease(method, v, steep))) for v in values))
    print(" ".join(repr(published_bounce_out(float(v))) for v in values))
    print(" ".join(repr(1 - published_bounce_out(1 - float(v))) for v in values))


main()
