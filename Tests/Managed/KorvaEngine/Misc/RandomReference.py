#!/usr/bin/env python3
"""Expected values of the Random tests, computed from the generator's definition: xorshift128
seeded as x = s, y = 1812433253 x + 1, z = 1812433253 y + 1, w = 1812433253 z + 1; unit draws
are the low 23 bits of a step times the float with bit pattern 0x34000001; Range(min, max) is
t * min + (1 - t) * max in single precision (each operation on floats rounded to a float: exact through double for
+, -, *, / and sqrt)."""
import math
import struct

M = 0xFFFFFFFF


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


FACTOR = struct.unpack("<f", struct.pack("<I", 0x34000001))[0]


class Xorshift:
    def __init__(self, seed):
        self.x = seed & M
        self.y = (1812433253 * self.x + 1) & M
        self.z = (1812433253 * self.y + 1) & M
        self.w = (1812433253 * self.z + 1) & M

    def step(self):
        t = (self.x ^ (self.x << 11)) & M
        self.x, self.y, self.z = self.y, self.z, self.w
        self.w = (self.w ^ (self.w >> 19) ^ t ^ (t >> 8)) & M
        return self.w

    def unit(self):
        return f32((self.step() & 0x7FFFFF) * FACTOR)

    def range(self, lo, hi):
        t = self.unit()
        return f32(f32(t * f32(lo)) + f32(f32(1.0 - t) * f32(hi)))

    def range_int(self, lo, hi):
        if lo < hi:
            return lo + self.step() % ((hi - lo) & M)
        if lo > hi:
            return lo - self.step() % ((lo - hi) & M)
        return lo


def signed(v):
    return v - (1 << 32) if v & 0x80000000 else v


r = Xorshift(42)
print("seed 42: second state word", signed(Xorshift(42).y))
print("values", ["%.9g" % r.unit() for _ in range(3)])
r = Xorshift(42)
print("Range(0,10) ints", [r.range_int(0, 10) for _ in range(5)])
r = Xorshift(-7)
print("seed -7 Range(-3.5, 8.25)", ["%.9g" % r.range(-3.5, 8.25) for _ in range(3)])
r = Xorshift(123)
print("seed 123 RandomRangeInt(10, -20)", [r.range_int(10, -20) for _ in range(4)])
r = Xorshift(2024)
z = r.range(-1, 1)
theta = r.range(0, 6.2831855)
rad = f32(math.sqrt(f32(1.0 - f32(z * z))))
print("seed 2024 onUnitSphere", "%.9g %.9g %.9g" % (f32(rad * f32(math.cos(theta))), f32(rad * f32(math.sin(theta))), z))
r = Xorshift(99)
c = [r.range(-1, 1) for _ in range(4)]
squares = f32(f32(f32(f32(c[0] * c[0]) + f32(c[1] * c[1])) + f32(c[2] * c[2])) + f32(c[3] * c[3]))
n = f32(math.sqrt(squares))
q = [f32(v / n) for v in c]
if q[3] < 0:
    q = [-v for v in q]
print("seed 99 rotation", " ".join("%.9g" % v for v in q))
