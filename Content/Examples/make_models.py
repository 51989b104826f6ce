"""The inventory example's models as Wavefront OBJ meshes (Models/*.obj, each beside its asset):
the bronze sword (blade, brass guard and pommel, leather grip), the round shield (its painted face,
brass rim and steel boss) and the wooden crate (its boards and darker frame). Each part is its
own mesh, so that its material gives it its colour; an item's root mesh is the part the item's
colour tints (the blade, the shield's face). A model is about one unit across round its centre,
turned to show its depth to the UI camera (which looks along +z, lit from behind it).

Imported by make_more_examples.py; make_examples.py writes what models() gives."""
import math


def _rotation(x_degrees, y_degrees, z_degrees, scale=1.0):
    """A turn about x, then y, then z (degrees), after a scaling, as a function of a point (a
    normal's length is kept by the unit in Mesh.obj)."""
    rx, ry, rz = (math.radians(a) for a in (x_degrees, y_degrees, z_degrees))

    def turn(p):
        x, y, z = (c * scale for c in p)
        y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
        x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
        x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
        return (x, y, z)
    return turn


def _sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def _unit(v):
    length = math.sqrt(_dot(v, v)) or 1.0
    return tuple(c / length for c in v)


class Mesh:
    """Flat-shaded polygons: each face its own vertices and its face normal. A face is wound so
    that (p1 - p0) x (p2 - p0) points out of the solid, the engine's clockwise front face."""

    def __init__(self):
        self.faces = []

    def face(self, points, inside):
        """A convex polygon; inside: a point within the solid, which the face turns from."""
        points = list(points)
        normal = _cross(_sub(points[1], points[0]), _sub(points[2], points[0]))
        centre = tuple(sum(c) / len(points) for c in zip(*points))
        if _dot(normal, _sub(centre, inside)) < 0:
            points.reverse()
            normal = tuple(-c for c in normal)
        self.faces.append((points, _unit(normal)))

    def hull(self, rings, inside):
        """The sides between rings of equal point counts (bottom to top) and both ends' caps; a
        ring of one point is an apex."""
        for low, high in zip(rings, rings[1:]):
            n = max(len(low), len(high))
            for i in range(n):
                j = (i + 1) % n
                quad = [low[i % len(low)], low[j % len(low)], high[j % len(high)], high[i % len(high)]]
                distinct = [p for k, p in enumerate(quad) if p not in quad[:k]]
                self.face(distinct, inside)
        for end in (rings[0], rings[-1]):
            if len(end) > 2:
                self.face(end, inside)

    def box(self, low, high):
        (x0, y0, z0), (x1, y1, z1) = low, high
        self.hull([[(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
                   [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]],
                  ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2))

    def obj(self, turn):
        """The OBJ text of the faces, each point turned (normals with them)."""
        lines = ["# made by make_models.py"]
        count = 0
        faces = []
        for points, normal in self.faces:
            lines += ["v %.5f %.5f %.5f" % turn(p) for p in points]
            lines.append("vn %.4f %.4f %.4f" % _unit(turn(normal)))
            normal_index = len(faces) + 1
            faces.append("f " + " ".join("%d//%d" % (count + k + 1, normal_index) for k in range(len(points))))
            count += len(points)
        return "\n".join(lines + faces) + "\n"


def _lathe(mesh, profile, sides, axis):
    """A solid turned from a profile of (height, radius) points round the y axis (or the z axis,
    the height then a depth): a profile from the axis to the axis closes along it, any other
    closes from its last point to its first (a ring). The profile's region must be convex."""
    closed = profile[0][1] > 0 or profile[-1][1] > 0
    middle_h = sum(h for h, _ in profile) / len(profile)
    middle_r = sum(r for _, r in profile) / len(profile)

    def point(h, r, a):
        u, v = r * math.cos(a), r * math.sin(a)
        return (u, h, v) if axis == "y" else (u, v, h)

    steps = list(zip(profile, profile[1:])) + ([(profile[-1], profile[0])] if closed else [])
    for k in range(sides):
        a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
        inside = point(middle_h, middle_r, (a0 + a1) / 2)
        for (h0, r0), (h1, r1) in steps:
            quad = [point(h0, r0, a0), point(h0, r0, a1), point(h1, r1, a1), point(h1, r1, a0)]
            distinct = [p for n, p in enumerate(quad) if all(_dot(_sub(p, q), _sub(p, q)) > 1e-12 for q in quad[:n])]
            if len(distinct) >= 3:
                mesh.face(distinct, inside)


# The sword along +y before its turn: blade from the guard to the tip, a diamond in section.
BLADE_HALF_WIDTH, BLADE_HALF_THICKNESS = 0.075, 0.028
BLADE_BASE, BLADE_SHOULDER, BLADE_TIP = -0.12, 0.5, 0.66
# Tip up to the right, rolled about the blade so its two faces take the light unequally.
SWORD_TURN = (0, 35, -45, 1.2)


def sword_parts():
    def diamond(y, scale=1.0):
        w, t = BLADE_HALF_WIDTH * scale, BLADE_HALF_THICKNESS * scale
        return [(w, y, 0), (0, y, t), (-w, y, 0), (0, y, -t)]

    blade = Mesh()
    blade.hull([diamond(BLADE_BASE), diamond(BLADE_SHOULDER, 0.9), [(0, BLADE_TIP, 0)]], (0, 0.2, 0))
    hilt = Mesh()
    hilt.box((-0.21, -0.165, -0.045), (0.21, -0.12, 0.045))
    # The quillons' knobs and the pommel.
    for x in (-0.23, 0.23):
        hilt.hull([[(x - 0.04, -0.1425, 0)], _ring_at(x, -0.1425, 0.035), [(x + 0.04, -0.1425, 0)]], (x, -0.1425, 0))
    _lathe(hilt, [(-0.52, 0.0), (-0.5, 0.04), (-0.46, 0.06), (-0.42, 0.045), (-0.4, 0.0)], 10, "y")
    grip = Mesh()
    _lathe(grip, [(-0.41, 0.0), (-0.41, 0.034), (-0.29, 0.04), (-0.165, 0.034), (-0.165, 0.0)], 8, "y")
    turn = _rotation(*SWORD_TURN)
    return {"Blade": blade.obj(turn), "Hilt": hilt.obj(turn), "Grip": grip.obj(turn)}


def _ring_at(x, y, radius):
    """A ring round the x axis through (x, y, 0): a knob's waist."""
    return [(x, y + radius * math.cos(2 * math.pi * k / 8), radius * math.sin(2 * math.pi * k / 8)) for k in range(8)]


# The shield's face turned round the z axis (its front towards the camera, -z): a shallow dome.
SHIELD_RADIUS = 0.46
SHIELD_TURN = (15, -25, 0)


def shield_parts():
    face = Mesh()
    _lathe(face, [(0.03, 0.0), (0.03, SHIELD_RADIUS), (-0.01, SHIELD_RADIUS), (-0.05, 0.34), (-0.075, 0.18), (-0.08, 0.0)],
           24, "z")
    rim = Mesh()
    # A band round the face's edge, standing proud of it.
    _lathe(rim, [(0.035, SHIELD_RADIUS + 0.03), (-0.03, SHIELD_RADIUS + 0.03), (-0.045, SHIELD_RADIUS - 0.02),
                 (-0.02, SHIELD_RADIUS - 0.05)], 24, "z")
    boss = Mesh()
    _lathe(boss, [(-0.07, 0.0), (-0.07, 0.14), (-0.1, 0.13), (-0.14, 0.09), (-0.16, 0.04), (-0.165, 0.0)], 16, "z")
    turn = _rotation(*SHIELD_TURN)
    return {"Face": face.obj(turn), "Rim": rim.obj(turn), "Boss": boss.obj(turn)}


# The crate: boards of one unit cube, a frame of square bars along its twelve edges and a brace
# across each side; seen from above and to its left.
CRATE_HALF, BAR = 0.42, 0.07
CRATE_TURN = (-22, 32, 0, 0.8)


def crate_parts():
    h, b = CRATE_HALF, BAR
    boards = Mesh()
    boards.box((-h + b / 2, -h + b / 2, -h + b / 2), (h - b / 2, h - b / 2, h - b / 2))
    frame = Mesh()
    e = h + b / 2
    for axis in range(3):
        for s in (-1, 1):
            for t in (-1, 1):
                low, high = [0, 0, 0], [0, 0, 0]
                others = [a for a in range(3) if a != axis]
                low[axis], high[axis] = -e, e
                low[others[0]], high[others[0]] = s * h - b / 2, s * h + b / 2
                low[others[1]], high[others[1]] = t * h - b / 2, t * h + b / 2
                frame.box(tuple(low), tuple(high))
    # The braces: a bar from corner to corner over the front, the right and the top sides.
    for axis, side in ((2, -1), (0, 1), (1, 1)):
        others = [a for a in range(3) if a != axis]
        brace = []
        for along in (-1, 1):
            for across in (-1, 1):
                p = [0.0, 0.0, 0.0]
                p[axis] = side * (h + b / 4)
                p[others[0]] = along * (h - b)
                p[others[1]] = along * (h - b) + across * b * 0.7
                brace.append(tuple(p))
        inner = [tuple(c - side * b / 2 if k == axis else c for k, c in enumerate(p)) for p in brace]
        frame.hull([[inner[0], inner[1], inner[3], inner[2]], [brace[0], brace[1], brace[3], brace[2]]],
                   tuple(sum(c) / 8 for c in zip(*(inner + brace))))
    turn = _rotation(*CRATE_TURN)
    return {"Boards": boards.obj(turn), "Frame": frame.obj(turn)}


def models():
    """Model name -> part name -> OBJ text."""
    return {"Sword": sword_parts(), "Shield": shield_parts(), "Crate": crate_parts()}
