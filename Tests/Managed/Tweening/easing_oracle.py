#!/usr/bin/env python3
"""The classic easing equations in their published (t, b, c, d) form, in double precision, with
d = 1. Where the tween engine departs from them on purpose (no end cases for the exponentials,
period 0.3 in inOutElastic, spring, clamped linear) this follows the engine's rule.

Usage: easing_oracle.py START END V1 V2 ...  prints one line per curve: the name and the values,
or "nan" where the equation has no real value."""
import math
import sys

PI = math.pi


def in_quad(t, b, c, d): t /= d; return c * t * t + b
def out_quad(t, b, c, d): t /= d; return -c * t * (t - 2) + b


def in_out_quad(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t * t + b
    t -= 1
    return -c / 2 * (t * (t - 2) - 1) + b


def in_cubic(t, b, c, d): t /= d; return c * t ** 3 + b
def out_cubic(t, b, c, d): t = t / d - 1; return c * (t ** 3 + 1) + b


def in_out_cubic(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t ** 3 + b
    t -= 2
    return c / 2 * (t ** 3 + 2) + b


def in_quart(t, b, c, d): t /= d; return c * t ** 4 + b
def out_quart(t, b, c, d): t = t / d - 1; return -c * (t ** 4 - 1) + b


def in_out_quart(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t ** 4 + b
    t -= 2
    return -c / 2 * (t ** 4 - 2) + b


def in_quint(t, b, c, d): t /= d; return c * t ** 5 + b
def out_quint(t, b, c, d): t = t / d - 1; return c * (t ** 5 + 1) + b


def in_out_quint(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t ** 5 + b
    t -= 2
    return c / 2 * (t ** 5 + 2) + b


def in_sine(t, b, c, d): return -c * math.cos(t / d * (PI / 2)) + c + b
def out_sine(t, b, c, d): return c * math.sin(t / d * (PI / 2)) + b
def in_out_sine(t, b, c, d): return -c / 2 * (math.cos(PI * t / d) - 1) + b
# Published with "t == 0 ? b"; the engine has no end case.
def in_expo(t, b, c, d): return c * 2 ** (10 * (t / d - 1)) + b
# Published with "t == d ? b + c"; the engine has no end case.
def out_expo(t, b, c, d): return c * (-2 ** (-10 * t / d) + 1) + b


def in_out_expo(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * 2 ** (10 * (t - 1)) + b
    t -= 1
    return c / 2 * (-2 ** (-10 * t) + 2) + b


def sqrt(x):
    return math.sqrt(x) if x >= 0 else math.nan


def in_circ(t, b, c, d): t /= d; return -c * (sqrt(1 - t * t) - 1) + b
def out_circ(t, b, c, d): t = t / d - 1; return c * sqrt(1 - t * t) + b


def in_out_circ(t, b, c, d):
    t /= d / 2
    if t < 1:
        return -c / 2 * (sqrt(1 - t * t) - 1) + b
    t -= 2
    return c / 2 * (sqrt(1 - t * t) + 1) + b


def linear(t, b, c, d): return c * min(max(t / d, 0.0), 1.0) + b


def spring(t, b, c, d):
    t = min(max(t / d, 0.0), 1.0)
    t = (math.sin(t * PI * (0.2 + 2.5 * t ** 3)) * (1 - t) ** 2.2 + t) * (1 + 1.2 * (1 - t))
    return b + c * t


def out_bounce(t, b, c, d):
    t /= d
    if t < 1 / 2.75:
        return c * (7.5625 * t * t) + b
    if t < 2 / 2.75:
        t -= 1.5 / 2.75
        return c * (7.5625 * t * t + 0.75) + b
    if t < 2.5 / 2.75:
        t -= 2.25 / 2.75
        return c * (7.5625 * t * t + 0.9375) + b
    t -= 2.625 / 2.75
    return c * (7.5625 * t * t + 0.984375) + b


def in_bounce(t, b, c, d): return c - out_bounce(d - t, 0, c, d) + b


def in_out_bounce(t, b, c, d):
    if t < d / 2:
        return in_bounce(t * 2, 0, c, d) * 0.5 + b
    return out_bounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b


S = 1.70158


def in_back(t, b, c, d): t /= d; return c * t * t * ((S + 1) * t - S) + b
def out_back(t, b, c, d): t = t / d - 1; return c * (t * t * ((S + 1) * t + S) + 1) + b


def in_out_back(t, b, c, d):
    s = S * 1.525
    t /= d / 2
    if t < 1:
        return c / 2 * (t * t * ((s + 1) * t - s)) + b
    t -= 2
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b


def in_elastic(t, b, c, d):
    if t == 0:
        return b
    t /= d
    if t == 1:
        return b + c
    p = d * 0.3
    s = p / 4
    t -= 1
    return -(c * 2 ** (10 * t) * math.sin((t * d - s) * (2 * PI) / p)) + b


def out_elastic(t, b, c, d):
    if t == 0:
        return b
    t /= d
    if t == 1:
        return b + c
    p = d * 0.3
    s = p / 4
    return c * 2 ** (-10 * t) * math.sin((t * d - s) * (2 * PI) / p) + c + b


def in_out_elastic(t, b, c, d):
    if t == 0:
        return b
    t /= d / 2
    if t == 2:
        return b + c
    p = d * 0.3  # published: d * (0.3 * 1.5); the engine keeps 0.3
    s = p / 4
    t -= 1
    if t < 0:
        return -0.5 * (c * 2 ** (10 * t) * math.sin((t * d - s) * (2 * PI) / p)) + b
    return c * 2 ** (-10 * t) * math.sin((t * d - s) * (2 * PI) / p) * 0.5 + c + b


CURVES = [
    ("inQuad", in_quad), ("outQuad", out_quad), ("inOutQuad", in_out_quad),
    ("inCubic", in_cubic), ("outCubic", out_cubic), ("inOutCubic", in_out_cubic),
    ("inQuart", in_quart), ("outQuart", out_quart), ("inOutQuart", in_out_quart),
    ("inQuint", in_quint), ("outQuint", out_quint), ("inOutQuint", in_out_quint),
    ("inSine", in_sine), ("outSine", out_sine), ("inOutSine", in_out_sine),
    ("inExpo", in_expo), ("outExpo", out_expo), ("inOutExpo", in_out_expo),
    ("inCirc", in_circ), ("outCirc", out_circ), ("inOutCirc", in_out_circ),
    ("linear", linear), ("spring", spring),
    ("inBounce", in_bounce), ("outBounce", out_bounce), ("inOutBounce", in_out_bounce),
    ("inBack", in_back), ("outBack", out_back), ("inOutBack", in_out_back),
    ("inElastic", in_elastic), ("outElastic", out_elastic), ("inOutElastic", in_out_elastic),
]


def main():
    start, end = float(sys.argv[1]), float(sys.argv[2])
    values = [float(v) for v in sys.argv[3:]]
    for name, curve in CURVES:
        results = []
        for v in values:
            r = curve(v, start, end - start, 1.0)
            results.append("nan" if math.isnan(r) else repr(r))
        print(name, " ".join(results))


if __name__ == "__main__":
    main()
