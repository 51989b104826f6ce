#!/usr/bin/python3
# Writes ReferenceValues.h: inputs and expected results of the math routines, computed with
# numpy float32 scalars in the order of operations the routines fix (every product rounded
# before it is added). Results that go through sin, cos, acos or a free summation order are
# computed in float64 instead and compared with a tolerance by the tests.
#   /usr/bin/python3 MathReference.py > ReferenceValues.h
import math
import numpy as np

F = np.float32
rng = np.random.default_rng(20240611)


def rand(n, low=-2.0, high=2.0):
    return [F(v) for v in rng.uniform(low, high, n)]


def hexf(v):
    v = float(F(v))
    if v == 0.0:
        return "-0.0f" if math.copysign(1.0, v) < 0 else "0.0f"
    mantissa, exponent = float.hex(v).split("p")
    return mantissa.rstrip("0").rstrip(".") + "p" + exponent + "f"


def farray(name, values, per_line=4):
    out = "const float %s[%d] = {\n" % (name, len(values))
    for i in range(0, len(values), per_line):
        out += "    " + ", ".join(hexf(v) for v in values[i:i + per_line]) + ",\n"
    return out + "};\n"


def darray(name, values, per_line=4):
    out = "const double %s[%d] = {\n" % (name, len(values))
    for i in range(0, len(values), per_line):
        out += "    " + ", ".join(repr(float(v)) for v in values[i:i + per_line]) + ",\n"
    return out + "};\n"


# Column-major 4x4: element (r, c) at c * 4 + r.
def mul44(a, b):
    out = [F(0)] * 16
    for j in range(4):
        for r in range(4):
            out[j * 4 + r] = ((a[r] * b[4 * j] + a[4 + r] * b[4 * j + 1]) + a[8 + r] * b[4 * j + 2]) + a[12 + r] * b[4 * j + 3]
    return out


def mul34(a, b):
    g = lambda m, r, c: m[c * 4 + r]
    out = [F(0)] * 16
    for r in range(3):
        for c in range(3):
            out[c * 4 + r] = (g(a, r, 0) * g(b, 0, c) + g(a, r, 1) * g(b, 1, c)) + g(a, r, 2) * g(b, 2, c)
        out[12 + r] = ((g(a, r, 0) * g(b, 0, 3) + g(a, r, 1) * g(b, 1, 3)) + g(a, r, 2) * g(b, 2, 3)) + g(a, r, 3)
    out[15] = F(1)
    return out


def translate(m, t):
    out = list(m)
    for r in range(4):
        out[12 + r] = ((m[r] * t[0] + m[4 + r] * t[1]) + m[8 + r] * t[2]) + m[12 + r]
    return out


def mul33(a, b):
    out = [F(0)] * 9
    for r in range(3):
        for c in range(3):
            out[c * 3 + r] = (a[r] * b[c * 3] + a[3 + r] * b[c * 3 + 1]) + a[6 + r] * b[c * 3 + 2]
    return out


def point3x4(m, p):
    return [((m[r] * p[0] + m[4 + r] * p[1]) + m[8 + r] * p[2]) + m[12 + r] for r in range(3)]


def vector3x3(m, v):
    return [(m[r] * v[0] + m[4 + r] * v[1]) + m[8 + r] * v[2] for r in range(3)]


def invert_full(m):
    rows = [[m[c * 4 + r] for c in range(4)] + [F(1) if r == c else F(0) for c in range(4)] for r in range(4)]
    r0, r1, r2, r3 = rows
    if abs(r3[0]) > abs(r2[0]): r3, r2 = r2, r3
    if abs(r2[0]) > abs(r1[0]): r2, r1 = r1, r2
    if abs(r1[0]) > abs(r0[0]): r1, r0 = r0, r1
    if r0[0] == 0: return None
    for ri in (r1, r2, r3):
        f = ri[0] / r0[0]
        for j in range(1, 8):
            if j < 4 or r0[j] != 0:
                ri[j] = ri[j] - f * r0[j]
    if abs(r3[1]) > abs(r2[1]): r3, r2 = r2, r3
    if abs(r2[1]) > abs(r1[1]): r2, r1 = r1, r2
    if r1[1] == 0: return None
    for ri in (r2, r3):
        f = ri[1] / r1[1]
        for j in range(2, 8):
            if j < 4 or r1[j] != 0:
                ri[j] = ri[j] - f * r1[j]
    if abs(r3[2]) > abs(r2[2]): r3, r2 = r2, r3
    if r2[2] == 0: return None
    f = r3[2] / r2[2]
    for j in range(3, 8):
        r3[j] = r3[j] - f * r2[j]
    if r3[3] == 0: return None
    s = F(1) / r3[3]
    for j in range(4, 8): r3[j] = r3[j] * s
    s = F(1) / r2[2]
    for j in range(4, 8): r2[j] = (r2[j] - r2[3] * r3[j]) * s
    for j in range(4, 8):
        r1[j] = r1[j] - r1[3] * r3[j]
        r0[j] = r0[j] - r0[3] * r3[j]
    s = F(1) / r1[1]
    for j in range(4, 8): r1[j] = (r1[j] - r1[2] * r2[j]) * s
    for j in range(4, 8): r0[j] = r0[j] - r0[2] * r2[j]
    s = F(1) / r0[0]
    for j in range(4, 8): r0[j] = (r0[j] - r0[1] * r1[j]) * s
    out = [F(0)] * 16
    for r, row in enumerate((r0, r1, r2, r3)):
        for c in range(4):
            out[c * 4 + r] = row[4 + c]
    return out


def quat_to_columns(q):
    x, y, z, w = q
    x2, y2, z2 = x + x, y + y, z + z
    return [F(1) - (y * y2 + z * z2), x * y2 + z2 * w, x * z2 - w * y2,
            x * y2 - z2 * w, F(1) - (x * x2 + z * z2), x2 * w + z2 * y,
            w * y2 + x * z2, z2 * y - x2 * w, F(1) - (x * x2 + y * y2)]


def normalize4(q):
    length = np.sqrt(((q[0] * q[0] + q[1] * q[1]) + q[2] * q[2]) + q[3] * q[3])
    return [c / length for c in q]


def matrix_to_quat(m):
    g = lambda r, c: m[c * 3 + r]
    trace = (g(0, 0) + g(1, 1)) + g(2, 2)
    q = [F(0)] * 4
    if trace > 0:
        s = np.sqrt(trace + F(1))
        q[3] = s * F(0.5)
        s = F(0.5) / s
        q[0] = (g(2, 1) - g(1, 2)) * s
        q[1] = (g(0, 2) - g(2, 0)) * s
        q[2] = (g(1, 0) - g(0, 1)) * s
    else:
        nxt = [1, 2, 0]
        i = 1 if g(1, 1) > g(0, 0) else 0
        if g(2, 2) > g(i, i): i = 2
        j = nxt[i]
        k = nxt[j]
        s = np.sqrt(((g(i, i) - g(j, j)) - g(k, k)) + F(1))
        q[i] = s * F(0.5)
        s = F(0.5) / s
        q[3] = (g(k, j) - g(j, k)) * s
        q[j] = (g(i, j) + g(j, i)) * s
        q[k] = (g(i, k) + g(k, i)) * s
    return normalize4(q)


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot3(a, b):
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]


def from_to_rows(f, t):
    e = dot3(f, t)
    if float(e) > 0.999999:
        return [[F(1) if r == c else F(0) for c in range(3)] for r in range(3)]
    if float(e) < -0.999999:
        u = [F(0), f[2], -f[1]]
        if float((f[2] * f[2] + F(0)) + f[1] * f[1]) < 1e-6:
            u = [-f[2], F(0), f[0]]
        length = np.sqrt(dot3(u, u))
        u = [c / length for c in u]
        w = cross(f, u)
        return [[(w[r] * w[c] - f[r] * f[c]) - u[r] * u[c] for c in range(3)] for r in range(3)]
    v = cross(f, t)
    h = (F(1) - e) / dot3(v, v)
    return [[e + (h * v[0]) * v[0], (h * v[0]) * v[1] - v[2], (h * v[0]) * v[2] + v[1]],
            [(h * v[0]) * v[1] + v[2], e + (h * v[1]) * v[1], (h * v[1]) * v[2] - v[0]],
            [(h * v[0]) * v[2] - v[1], (h * v[1]) * v[2] + v[0], e + (h * v[2]) * v[2]]]


def unit(n):
    v = rand(n)
    length = np.sqrt(sum(float(c) * float(c) for c in v))
    return [F(float(c) / length) for c in v]


out = ["// Generated by MathReference.py (numpy float32); do not edit by hand.", "#pragma once", "",
       "namespace MathReference", "{"]

# 4x4 and 3x4 products, translation of a projective matrix, 3x3 product.
a = rand(16)
b = rand(16)
out.append(farray("kMatrixA", a))
out.append(farray("kMatrixB", b))
out.append(farray("kProductAB", mul44(a, b)))
out.append(farray("kProduct3x4AB", mul34(a, b)))
base = rand(16)
out.append(farray("kMatrixBase", base))
out.append(farray("kProductBaseAB", mul44(base, mul44(a, b))))
t = rand(3)
out.append(farray("kTranslation", t))
out.append(farray("kTranslatedA", translate(a, t)))
a33 = rand(9)
b33 = rand(9)
out.append(farray("kMatrix3x3A", a33, 3))
out.append(farray("kMatrix3x3B", b33, 3))
out.append(farray("kProduct3x3AB", mul33(a33, b33), 3))

# Points through a (3x4 with translation, 3x3 without).
points = rand(12, -10.0, 10.0)
out.append(farray("kPoints", points, 3))
out.append(farray("kPointsThroughA3x4", sum((point3x4(a, points[i:i + 3]) for i in range(0, 12, 3)), []), 3))
out.append(farray("kPointsThroughA3x3", sum((vector3x3(a, points[i:i + 3]) for i in range(0, 12, 3)), []), 3))

# General inverse: a matrix whose pivots force row swaps in every column.
inv_source = rand(16)
inv_source[0] = F(0.0625)  # small first pivot: rows are swapped
out.append(farray("kInvertSource", inv_source))
out.append(farray("kInvertFull", invert_full(inv_source)))
inv_matrix = np.array([float(v) for v in inv_source], dtype=np.float64).reshape(4, 4).T
out.append("const double kInvertSourceDeterminant = %r;\n" % float(np.linalg.det(inv_matrix)))
# Affine inverse: free summation order, so double precision with a tolerance.
affine = rand(16)
affine[3] = affine[7] = affine[11] = F(0)
affine[15] = F(1)
affine_inverse = np.linalg.inv(np.array([float(v) for v in affine], dtype=np.float64).reshape(4, 4).T).T.reshape(16)
out.append(farray("kAffineSource", affine))
out.append(darray("kAffineInverse", affine_inverse))

# Orthographic projection (no trigonometry: exact).
left, right, bottom, top, near, far = F(-3.5), F(2.25), F(-1.75), F(4.125), F(0.3), F(1000.0)
ortho = [F(0)] * 16
ortho[0] = F(2) / (right - left)
ortho[5] = F(2) / (top - bottom)
ortho[10] = F(-2) / (far - near)
ortho[12] = -(right + left) / (right - left)
ortho[13] = -(top + bottom) / (top - bottom)
ortho[14] = -(far + near) / (far - near)
ortho[15] = F(1)
out.append(farray("kOrthoArguments", [left, right, bottom, top, near, far], 6))
out.append(farray("kOrtho", ortho))

# Perspective depth terms (exact; the cotangent goes through cos and sin).
near, far = F(0.3), F(1000.0)
out.append(farray("kPerspectiveDepth", [(far + near) / (near - far), ((near + near) * far) / (near - far)], 2))

# Euler angles to quaternion, qy * qx * qz in double precision.
def hamilton(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]
euler_inputs = [(0.1, 0.2, 0.3), (1.2, -0.7, 2.5), (-0.1, 0.0, 0.0)]
euler_quaternions = []
for ex, ey, ez in euler_inputs:
    ex, ey, ez = float(F(ex)), float(F(ey)), float(F(ez))
    qx = [math.sin(ex / 2), 0.0, 0.0, math.cos(ex / 2)]
    qy = [0.0, math.sin(ey / 2), 0.0, math.cos(ey / 2)]
    qz = [0.0, 0.0, math.sin(ez / 2), math.cos(ez / 2)]
    euler_quaternions += hamilton(hamilton(qy, qx), qz)
out.append(farray("kEulerAngles", [F(v) for e in euler_inputs for v in e], 3))
out.append(darray("kEulerQuaternions", euler_quaternions))

# Quaternion to matrix (exact) for an unnormalised quaternion.
q = rand(4, -1.0, 1.0)
out.append(farray("kQuaternion", q))
out.append(farray("kQuaternionMatrix", quat_to_columns(q), 3))

# Matrix to quaternion (exact): one rotation per branch (trace > 0, then largest x, y, z).
rotations = []
quaternions = []
for wanted in (3, 0, 1, 2):
    qq = normalize4(rand(4, -0.3, 0.3))
    qq[wanted] = F(0.95) if wanted != 3 else F(0.99)
    qq = normalize4(qq)
    m = quat_to_columns(qq)
    trace = (m[0] + m[4]) + m[8]
    assert (trace > 0) == (wanted == 3)
    rotations += m
    quaternions += matrix_to_quat(m)
out.append(farray("kRotationMatrices", rotations, 3))
out.append(farray("kRotationQuaternions", quaternions))

# From-to rotation rows (exact): a general pair and an opposite pair.
f1, t1 = unit(3), unit(3)
f2 = unit(3)
t2 = [-c for c in f2]
out.append(farray("kFromToVectors", f1 + t1 + f2 + t2, 3))
out.append(farray("kFromToRows", sum(from_to_rows(f1, t1), []) + sum(from_to_rows(f2, t2), []), 3))

# Slerp on its linear branch (d >= 0.95, exact) at t = 0.3.
qa = normalize4(rand(4))
qb = normalize4([qa[i] + F(0.05) * F(i - 1.5) for i in range(4)])
assert 0.95 <= float((((qa[0] * qb[0] + qa[1] * qb[1]) + qa[2] * qb[2]) + qa[3] * qb[3])) < 1
ts = F(0.3)
lerp = normalize4([qa[i] + ts * (qb[i] - qa[i]) for i in range(4)])
out.append(farray("kSlerpNear", qa + qb))
out.append(farray("kSlerpNearResult", lerp))

# Skinning: four bones, positions, normals and tangents (exact).
bones = [rand(16) for _ in range(4)]
for m in bones:
    m[3] = m[7] = m[11] = F(0)
    m[15] = F(1)
weights = [F(0.4), F(0.3), F(0.2), F(0.1)]
indices = [2, 0, 3, 1]
vertex = rand(10)
vertex[9] = F(-1)
blend = [((bones[indices[0]][k] * weights[0] + bones[indices[1]][k] * weights[1]) + bones[indices[2]][k] * weights[2])
         + bones[indices[3]][k] * weights[3] for k in range(16)]
skinned = point3x4(blend, vertex[0:3]) + vector3x3(blend, vertex[3:6]) + vector3x3(blend, vertex[6:9]) + [vertex[9]]
out.append(farray("kBones", sum(bones, [])))
out.append(farray("kSkinWeights", weights))
out.append("const int kSkinIndices[4] = {%s};\n" % ", ".join(str(i) for i in indices))
out.append(farray("kSkinVertex", vertex, 5))
out.append(farray("kSkinnedVertex", skinned, 5))

# Strided transform: the translation is added first.
strided_position = [((a[12 + r] + a[r] * vertex[0]) + a[4 + r] * vertex[1]) + a[8 + r] * vertex[2] for r in range(3)]
out.append(farray("kStridedPositionThroughA", strided_position, 3))

out.append("} // namespace MathReference")
print("\n".join(out))
