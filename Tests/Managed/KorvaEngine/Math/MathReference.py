#!/usr/bin/python3
# Writes MathReferenceValues.cs: inputs and expected results of the managed math types, computed
# independently with numpy (float32 where the engine's order of operations is fixed, float64 from
# the textbook definitions otherwise; the tests compare the latter with a tolerance).
#   /usr/bin/python3 MathReference.py > MathReferenceValues.cs
import math
import numpy as np

F = np.float32
rng = np.random.default_rng(20261217)


def lit(v):
    v = float(F(v))
    if math.isinf(v):
        return "float.PositiveInfinity" if v > 0 else "float.NegativeInfinity"
    if math.isnan(v):
        return "float.NaN"
    return repr(v) + "f"


def farray(name, values, per_line=8):
    values = [float(v) for v in values]
    out = "        public static readonly float[] %s = {\n" % name
    for i in range(0, len(values), per_line):
        out += "            " + ", ".join(lit(v) for v in values[i:i + per_line]) + ",\n"
    return out + "        };\n"


def barray(name, values):
    return "        public static readonly bool[] %s = { %s };\n" % (name, ", ".join("true" if v else "false" for v in values))


# Quaternions (x, y, z, w), float64.
def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by + ay * bw + az * bx - ax * bz,
            aw * bz + az * bw + ax * by - ay * bx,
            aw * bw - ax * bx - ay * by - az * bz)


def axis_angle(axis, radians):
    s = math.sin(radians / 2)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(radians / 2))


def euler(x, y, z):
    r = math.radians
    qx = axis_angle((1, 0, 0), r(x))
    qy = axis_angle((0, 1, 0), r(y))
    qz = axis_angle((0, 0, 1), r(z))
    return qmul(qy, qmul(qx, qz))


def canonical(q):
    return tuple(-c for c in q) if q[3] < 0 else tuple(q)


def matrix_to_quaternion(m):
    # m[row][column], a proper rotation; Shepperd's method.
    trace = m[0][0] + m[1][1] + m[2][2]
    if trace > 0:
        s = math.sqrt(trace + 1.0) * 2
        return canonical(((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s))
    i = max(range(3), key=lambda k: m[k][k])
    j, k = (i + 1) % 3, (i + 2) % 3
    s = math.sqrt(1.0 + m[i][i] - m[j][j] - m[k][k]) * 2
    q = [0.0] * 4
    q[i] = 0.25 * s
    q[j] = (m[j][i] + m[i][j]) / s
    q[k] = (m[k][i] + m[i][k]) / s
    q[3] = (m[k][j] - m[j][k]) / s
    return canonical(tuple(q))


def normalize(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def look_rotation(forward, up):
    f = normalize(forward)
    r = normalize(cross(up, f))
    u = cross(f, r)
    m = [[r[0], u[0], f[0]], [r[1], u[1], f[1]], [r[2], u[2], f[2]]]
    return matrix_to_quaternion(m)


def slerp(a, b, t):
    d = sum(x * y for x, y in zip(a, b))
    if d < 0:
        b = tuple(-c for c in b)
        d = -d
    theta = math.acos(min(d, 1.0))
    wa = math.sin((1 - t) * theta) / math.sin(theta)
    wb = math.sin(t * theta) / math.sin(theta)
    return canonical(tuple(wa * x + wb * y for x, y in zip(a, b)))


def random_unit_quaternion():
    return canonical(normalize(tuple(rng.normal(size=4))))


def rotation_matrix(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def column_major(rows):
    return [rows[r][c] for c in range(4) for r in range(4)]


out = []
out.append("// Written by MathReference.py; do not edit.\n")
out.append("namespace KorvaEngine.Tests\n{\n    static class MathReferenceValues\n    {\n")

# Euler angles (degrees) -> quaternion.
angles = [(90, 90, 0), (0, 90, 90), (90, 0, 90), (30, 45, 60), (-20, 170, 5), (10, -100, 250), (89, 0, 0)]
angles += [tuple(float(a) for a in rng.uniform(-360, 360, 3)) for _ in range(5)]
out.append(farray("EulerInputs", [c for a in angles for c in a], 3))
out.append(farray("EulerQuaternions", [c for a in angles for c in canonical(euler(*a))], 4))

# Look rotations (forward, up) -> quaternion.
looks = [((1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0)), ((1, 2, 3), (0, 1, 0)), ((-3, 0.5, 2), (0.2, 1, 0.1)),
         ((0.3, -0.8, 0.2), (0, 0, 1))]
looks += [(tuple(rng.normal(size=3)), tuple(rng.normal(size=3))) for _ in range(4)]
out.append(farray("LookInputs", [float(F(c)) for f, u in looks for c in f + u], 6))
out.append(farray("LookQuaternions", [c for f, u in looks for c in look_rotation(tuple(float(F(x)) for x in f),
                                                                                    tuple(float(F(x)) for x in u))], 4))

# Slerp along the spherical branch (cosine below 0.95) and Angle between random rotations.
pairs = []
while len(pairs) < 6:
    a, b = random_unit_quaternion(), random_unit_quaternion()
    a = tuple(float(F(c)) for c in a)
    b = tuple(float(F(c)) for c in b)
    if abs(sum(x * y for x, y in zip(a, b))) < 0.9:
        pairs.append((a, b, float(F(rng.uniform(0, 1)))))
out.append(farray("SlerpInputs", [c for a, b, t in pairs for c in a + b + (t,)], 9))
out.append(farray("SlerpResults", [c for a, b, t in pairs for c in slerp(a, b, t)], 4))
out.append(farray("AngleResults", [math.degrees(2 * math.acos(min(abs(sum(x * y for x, y in zip(a, b))), 1.0)))
                                   for a, b, t in pairs], 6))

# Translation-rotation-scale matrices, float64.
trs = []
for _ in range(4):
    p = tuple(float(F(c)) for c in rng.uniform(-10, 10, 3))
    q = tuple(float(F(c)) for c in random_unit_quaternion())
    s = tuple(float(F(c)) for c in rng.uniform(0.1, 3, 3))
    trs.append((p, q, s))
out.append(farray("TrsInputs", [c for p, q, s in trs for c in p + q + s], 10))
trs_matrices = []
for p, q, s in trs:
    r = rotation_matrix(q)
    rows = [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], p[i]] for i in range(3)] + [[0, 0, 0, 1]]
    trs_matrices += column_major(rows)
out.append(farray("TrsMatrices", trs_matrices))

# General inverses of well-conditioned random matrices (column-major storage), float64.
inverses_in, inverses_out = [], []
for _ in range(4):
    m = rng.uniform(-2, 2, (4, 4)).astype(np.float32)
    m += np.eye(4, dtype=np.float32) * F(4)
    inverses_in += [float(c) for c in m.T.flatten()]
    inverses_out += [float(c) for c in np.linalg.inv(m.astype(np.float64)).T.flatten()]
out.append(farray("InverseInputs", inverses_in))


# Products of consecutive input matrices: each element summed in order k = 0..3 in float32.
def product(a, b):
    out = [F(0)] * 16
    for c in range(4):
        for r in range(4):
            acc = F(a[r] * b[4 * c])
            for k in range(1, 4):
                acc = F(acc + F(a[k * 4 + r] * b[4 * c + k]))
            out[c * 4 + r] = acc
    return out


products = []
for i in range(3):
    products += product([F(v) for v in inverses_in[i * 16:i * 16 + 16]], [F(v) for v in inverses_in[i * 16 + 16:i * 16 + 32]])
out.append(farray("ProductResults", products))
out.append(farray("InverseResults", inverses_out))

# Projections from their definitions.
perspectives = [(60, 1, 0.3, 1000), (45, 16 / 9, 0.1, 100), (90, 0.75, 1, 50)]
out.append(farray("PerspectiveInputs", [c for p in perspectives for c in p], 4))
perspective_out = []
for fov, aspect, near, far in perspectives:
    fov, aspect, near, far = (float(F(c)) for c in (fov, aspect, near, far))
    c = 1 / math.tan(math.radians(fov) / 2)
    rows = [[c / aspect, 0, 0, 0], [0, c, 0, 0], [0, 0, (far + near) / (near - far), 2 * near * far / (near - far)],
            [0, 0, -1, 0]]
    perspective_out += column_major(rows)
out.append(farray("PerspectiveMatrices", perspective_out))
orthos = [(-1, 1, -1, 1, -1, 1), (0, 640, 0, 480, 0.3, 1000), (-5, 3, -2, 7, -10, 10)]
out.append(farray("OrthoInputs", [c for o in orthos for c in o], 6))
ortho_out = []
for l, r, b, t, n, f in orthos:
    l, r, b, t, n, f = (float(F(c)) for c in (l, r, b, t, n, f))
    rows = [[2 / (r - l), 0, 0, -(r + l) / (r - l)], [0, 2 / (t - b), 0, -(t + b) / (t - b)],
            [0, 0, -2 / (f - n), -(f + n) / (f - n)], [0, 0, 0, 1]]
    ortho_out += column_major(rows)
out.append(farray("OrthoMatrices", ortho_out))


# Ray against box by clipping the segment against each slab, float64; a ray from inside reports
# its (negative) entry distance.
def ray_box(origin, direction, center, extent):
    n = normalize(direction)
    t_enter, t_exit = -math.inf, math.inf
    for a in range(3):
        lo, hi = center[a] - extent[a], center[a] + extent[a]
        if n[a] == 0:
            if origin[a] < lo or origin[a] > hi:
                return False, 0.0
            continue
        t0, t1 = (lo - origin[a]) / n[a], (hi - origin[a]) / n[a]
        t_enter, t_exit = max(t_enter, min(t0, t1)), min(t_exit, max(t0, t1))
    if t_exit < t_enter or t_exit < 0:
        return False, 0.0
    return True, t_enter


ray_cases = [((0, 0, -5), (0, 0, 1), (0, 0, 0), (1, 1, 1)), ((0, 0, 0), (0, 0, 1), (0, 0, 0), (1, 1, 1)),
             ((0, 0, 5), (0, 0, 1), (0, 0, 0), (1, 1, 1)), ((3, 3, -5), (0, 0, 1), (0, 0, 0), (1, 1, 1)),
             ((-4, 2, 1), (1, -0.2, 0.1), (1, 1, 1), (2, 0.5, 3)), ((-4, 5, 1), (1, -0.2, 0.1), (1, 1, 1), (2, 0.5, 3)),
             ((10, 10, 10), (-1, -1, -1), (0, 0, 0), (1, 2, 3)), ((10, 10, 10), (1, 1, 1), (0, 0, 0), (1, 2, 3)),
             ((0.5, -7, 0.25), (0, 1, 0), (0, 0, 0), (1, 1, 1)), ((2, -7, 0.25), (0, 1, 0), (0, 0, 0), (1, 1, 1))]
ray_hits, ray_distances = [], []
for o, d, c, e in ray_cases:
    hit, t = ray_box(o, d, c, e)
    ray_hits.append(hit)
    ray_distances.append(t)
out.append(farray("RayBoxInputs", [v for case in ray_cases for part in case for v in part], 12))
out.append(barray("RayBoxHits", ray_hits))
out.append(farray("RayBoxDistances", ray_distances))


# Ray against plane n.p + d = 0: the distance along the unit direction, a hit only ahead.
def ray_plane(origin, direction, normal, distance):
    n = normalize(direction)
    denominator = sum(a * b for a, b in zip(n, normal))
    if abs(denominator) < 1e-6:
        return False, 0.0
    t = -(sum(a * b for a, b in zip(origin, normal)) + distance) / denominator
    return t > 0, t


plane_cases = [((0, 5, 0), (0, -1, 0), (0, 1, 0), 0), ((0, 5, 0), (0, 1, 0), (0, 1, 0), 0),
               ((0, 5, 0), (1, 0, 0), (0, 1, 0), 0), ((1, 2, 3), (-1, -1, -1), (0.6, 0.8, 0), -1),
               ((0, 0, 0), (0, 0, 1), (0, 0, 1), 0), ((0, 0, 0), (0, 0.5, 2), (0, 0, -1), 4)]
plane_hits, plane_enters = [], []
for o, d, n, dist in plane_cases:
    hit, t = ray_plane(o, d, n, dist)
    plane_hits.append(hit)
    plane_enters.append(t)
out.append(farray("RayPlaneInputs", [v for o, d, n, dist in plane_cases for v in o + d + n + (dist,)], 10))
out.append(barray("RayPlaneHits", plane_hits))
out.append(farray("RayPlaneEnters", plane_enters))

# Rectangles (x, y, width, height) and points: half-open on the far edges.
rect_cases = [((0, 0, 10, 10), (0, 0)), ((0, 0, 10, 10), (9.99, 5)), ((0, 0, 10, 10), (10, 5)), ((0, 0, 10, 10), (5, 10)),
              ((0, 0, 10, 10), (-0.01, 5)), ((-3, 2, 4, 1), (0.5, 2.5)), ((-3, 2, 4, 1), (1, 2.5)), ((-3, 2, 4, 1), (-3, 2)),
              ((10, 0, -10, 10), (5, 5))]
rect_inside = [float(F(r[0])) <= float(F(p[0])) < float(F(float(F(r[0])) + float(F(r[2])))) and
               float(F(r[1])) <= float(F(p[1])) < float(F(float(F(r[1])) + float(F(r[3]))))
               for r, p in rect_cases]
out.append(farray("RectInputs", [v for r, p in rect_cases for v in r + p], 6))
out.append(barray("RectContains", rect_inside))


# sRGB transfer curves of IEC 61966-2-1.
def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def linear_to_srgb(c):
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


channel = [0.0, 0.002, 0.0031308, 0.01, 0.04045, 0.05, 0.1, 0.2, 0.5, 0.73, 0.9, 1.0]
out.append(farray("SrgbInputs", channel))
out.append(farray("SrgbToLinear", [srgb_to_linear(float(F(c))) for c in channel]))
out.append(farray("LinearToSrgb", [linear_to_srgb(float(F(c))) for c in channel]))

# Improved gradient noise from its definition, float64.
P = [151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240,
     21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88,
     237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231,
     83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1,
     216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173,
     186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16,
     58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43,
     172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34,
     242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199,
     106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114, 67, 29, 24, 72,
     243, 141, 128, 195, 78, 66, 215, 61, 156, 180] * 2


def grad(h, x, y, z):
    h &= 15
    u = x if h < 8 else y
    v = y if h < 4 else (x if h in (12, 14) else z)
    return (u if h & 1 == 0 else -u) + (v if h & 2 == 0 else -v)


def noise(x, y, z=0.0):
    # The engine's noise is mirrored about both axes.
    x, y = abs(x), abs(y)
    fade = lambda t: t * t * t * (t * (t * 6 - 15) + 10)
    lerp = lambda t, a, b: a + t * (b - a)
    X, Y, Z = int(math.floor(x)) & 255, int(math.floor(y)) & 255, int(math.floor(z)) & 255
    x, y, z = x - math.floor(x), y - math.floor(y), z - math.floor(z)
    u, v, w = fade(x), fade(y), fade(z)
    A = P[X] + Y; AA = P[A] + Z; AB = P[A + 1] + Z
    B = P[X + 1] + Y; BA = P[B] + Z; BB = P[B + 1] + Z
    return lerp(w, lerp(v, lerp(u, grad(P[AA], x, y, z), grad(P[BA], x - 1, y, z)),
                        lerp(u, grad(P[AB], x, y - 1, z), grad(P[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, grad(P[AA + 1], x, y, z - 1), grad(P[BA + 1], x - 1, y, z - 1)),
                        lerp(u, grad(P[AB + 1], x, y - 1, z - 1), grad(P[BB + 1], x - 1, y - 1, z - 1))))


noise_points = [(3, 7), (0.5, 0.5), (1.25, 3.75), (12.3, -4.6), (-0.7, 100.1), (255.5, 256.5), (0.1, 0.9)]
out.append(farray("NoiseInputs", [c for p in noise_points for c in p], 2))
out.append(farray("NoiseResults", [(noise(float(F(x)), float(F(y))) + 0.69) / 1.483 for x, y in noise_points]))


# Mathf.SmoothDamp from 0 toward 10 with smooth time 0.3, steps of 1/60 s, every value a float32.
def smooth_damp(current, target, velocity, smooth_time, max_speed, dt):
    c, t, v, st, ms, dt = (F(a) for a in (current, target, velocity, smooth_time, max_speed, dt))
    st = max(F(0.0001), st)
    omega = F(F(2) / st)
    x = F(omega * dt)
    decay = F(F(1) / F(F(F(F(1) + x) + F(F(F(0.48) * x) * x)) + F(F(F(F(0.235) * x) * x) * x)))
    change = F(c - t)
    saved = t
    max_change = F(ms * st)
    change = min(max(change, -max_change), max_change)
    t = F(c - change)
    temp = F(F(v + F(omega * change)) * dt)
    v = F(F(v - F(omega * temp)) * decay)
    output = F(t + F(F(change + temp) * decay))
    if (saved - c > 0) == (output > saved):
        output = saved
        v = F(F(output - saved) / dt)
    return output, v


steps = []
c, v = 0.0, 0.0
for _ in range(6):
    c, v = smooth_damp(c, 10.0, v, 0.3, math.inf, 1 / 60)
    steps += [c, v]
out.append(farray("SmoothDampSteps", steps, 2))

out.append("    }\n}\n")
print("".join(out), end="")
