#!/usr/bin/env python3
"""The 41 easing curves written from their equations with numpy: single-precision operands,
double-precision arithmetic, powers of two through a single-precision power, results rounded to
single precision.

Usage: easing_reference.py B C D [B C D ...]  prints, for every triple, 41 lines: the curve's
name and its values at t = d*k/100 for k = 0..100 (t rounded to single precision)."""
import sys

import numpy as np

f32 = np.float32
POINTS = 101

HALF_PI = float(f32(1.5707964))
PI = float(f32(3.1415927))
TWO_PI = float(f32(6.2831855))
K = float(f32(1.70158))
K_IN_OUT = float(f32(1.70158) * f32(1.525))
P_ELASTIC = float(f32(0.3))
P_ELASTIC_IN_OUT = float(f32(0.3) * f32(1.5))
BOUNCE = [float(f32(x) / f32(2.75)) for x in (1.0, 2.0, 2.5, 1.5, 2.25, 2.625)]


def single(x):
    return np.asarray(x, dtype=np.float64).astype(np.float32).astype(np.float64)


def pow2(x):
    return single(np.power(2.0, single(x)))


def linear(t, b, c, d): return c * t / d + b
def quad_in(t, b, c, d): u = t / d; return c * u ** 2 + b
def quad_out(t, b, c, d): u = t / d; return -c * u * (u - 2) + b


def quad_in_out(t, b, c, d):
    v = t / (d / 2)
    w = v - 1
    return np.where(v < 1, c / 2 * v ** 2 + b, -c / 2 * (w * (w - 2) - 1) + b)


def power_in(n):
    return lambda t, b, c, d: c * (t / d) ** n + b


def power_out(n):
    sign = 1 if n % 2 else -1
    return lambda t, b, c, d: sign * c * ((t / d - 1) ** n + sign) + b


def power_in_out(n):
    sign = 1 if n % 2 else -1

    def curve(t, b, c, d):
        v = t / (d / 2)
        return np.where(v < 1, c / 2 * v ** n + b, sign * c / 2 * ((v - 2) ** n + 2 * sign) + b)
    return curve


def sine_in(t, b, c, d): return -c * np.cos(t / d * HALF_PI) + c + b
def sine_out(t, b, c, d): return c * np.sin(t / d * HALF_PI) + b
def sine_in_out(t, b, c, d): return -c / 2 * (np.cos(PI * t / d) - 1) + b


def expo_in(t, b, c, d):
    return np.where(t == 0, b, c * pow2(10 * (t / d - 1)) + b - c * 0.001)


def expo_out(t, b, c, d):
    return np.where(t == d, b + c, c * 1.001 * (1 - pow2(-10 * t / d)) + b)


def expo_in_out(t, b, c, d):
    v = t / (d / 2)
    inner = np.where(v < 1, c / 2 * pow2(10 * (v - 1)) + b - c * 0.0005,
                     c / 2 * 1.0005 * (2 - pow2(-10 * (v - 1))) + b)
    return np.where(t == 0, b, np.where(t == d, b + c, inner))


def circ_in(t, b, c, d): u = t / d; return -c * (np.sqrt(1 - u * u) - 1) + b
def circ_out(t, b, c, d): w = t / d - 1; return c * np.sqrt(1 - w * w) + b


def circ_in_out(t, b, c, d):
    v = t / (d / 2)
    w = v - 2
    return np.where(v < 1, -c / 2 * (np.sqrt(1 - v * v) - 1) + b, c / 2 * (np.sqrt(1 - w * w) + 1) + b)


def elastic_in(t, b, c, d):
    p = P_ELASTIC * d
    s = p / 4
    w = t / d - 1
    value = -(c * pow2(10 * w) * np.sin((w * d - s) * TWO_PI / p)) + b
    return np.where(t == 0, b, np.where(t / d == 1, b + c, value))


def elastic_out(t, b, c, d):
    p = P_ELASTIC * d
    s = p / 4
    u = t / d
    value = c * pow2(-10 * u) * np.sin((u * d - s) * TWO_PI / p) + c + b
    return np.where(t == 0, b, np.where(u == 1, b + c, value))


def elastic_in_out(t, b, c, d):
    p = d * P_ELASTIC_IN_OUT
    s = p / 4
    v = t / (d / 2)
    w = v - 1
    wave = np.sin((w * d - s) * TWO_PI / p)
    value = np.where(v < 1, -0.5 * (c * pow2(10 * w) * wave) + b, c * pow2(-10 * w) * wave * 0.5 + c + b)
    return np.where(t == 0, b, np.where(v == 2, b + c, value))


def back_in(t, b, c, d): u = t / d; return c * u * u * ((K + 1) * u - K) + b
def back_out(t, b, c, d): w = t / d - 1; return c * (w * w * ((K + 1) * w + K) + 1) + b


def back_in_out(t, b, c, d):
    v = t / (d / 2)
    w = v - 2
    return np.where(v < 1, c / 2 * (v * v * ((K_IN_OUT + 1) * v - K_IN_OUT)) + b,
                    c / 2 * (w * w * ((K_IN_OUT + 1) * w + K_IN_OUT) + 2) + b)


def bounce_out(t, b, c, d):
    u = t / d
    first, second, third, centre2, centre3, centre4 = BOUNCE
    return np.select([u < first, u < second, u < third],
                     [c * (7.5625 * u * u) + b,
                      c * (7.5625 * (u - centre2) ** 2 + 0.75) + b,
                      c * (7.5625 * (u - centre3) ** 2 + 0.9375) + b],
                     c * (7.5625 * (u - centre4) ** 2 + 0.984375) + b)


def bounce_in(t, b, c, d):
    return c - single(bounce_out(single(d - t), 0.0, c, d)) + b


def bounce_in_out(t, b, c, d):
    return np.where(t < d / 2, single(bounce_in(single(2 * t), 0.0, c, d)) * 0.5 + b,
                    single(bounce_out(single(2 * t - d), 0.0, c, d)) * 0.5 + c * 0.5 + b)


def out_in(out_curve, in_curve):
    def curve(t, b, c, d):
        half = c / 2
        first = single(out_curve(single(2 * t), b, single(half), d))
        second = single(in_curve(single(2 * t - d), single(b + half), single(half), d))
        return np.where(t < d / 2, first, second)
    return curve


FAMILIES = [
    ("Quad", quad_in, quad_out, quad_in_out),
    ("Cubic", power_in(3), power_out(3), power_in_out(3)),
    ("Quart", power_in(4), power_out(4), power_in_out(4)),
    ("Quint", power_in(5), power_out(5), power_in_out(5)),
    ("Sine", sine_in, sine_out, sine_in_out),
    ("Expo", expo_in, expo_out, expo_in_out),
    ("Circ", circ_in, circ_out, circ_in_out),
    ("Elastic", elastic_in, elastic_out, elastic_in_out),
    ("Back", back_in, back_out, back_in_out),
]


def curves():
    yield "Linear", linear
    for name, ease_in, ease_out, ease_in_out in FAMILIES:
        yield name + "In", ease_in
        yield name + "Out", ease_out
        yield name + "InOut", ease_in_out
        yield name + "OutIn", out_in(ease_out, ease_in)
    yield "BounceIn", bounce_in
    yield "BounceOut", bounce_out
    yield "BounceInOut", bounce_in_out
    yield "BounceOutIn", out_in(bounce_out, bounce_in)


def main(arguments):
    numbers = [float(f32(float(a))) for a in arguments]
    out = []
    with np.errstate(invalid="ignore"):
        for i in range(0, len(numbers) - 2, 3):
            b, c, d = numbers[i:i + 3]
            t = single(d * np.arange(POINTS) / 100.0)
            for name, curve in curves():
                values = single(np.broadcast_to(curve(t, b, c, d), t.shape))
                out.append(name + " " + " ".join(repr(float(v)) for v in values))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
