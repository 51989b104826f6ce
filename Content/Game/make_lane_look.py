#!/usr/bin/env python3
"""Makes the game lane's look: the lane's surface texture (maple boards with their grain, the
guide dots, the aiming arrows and the foul line, drawn with numpy and Pillow) and the pins'
turned mesh (lathed from a pin's profile, its texture's rows running up the pin so that the pin
sets' skins put their stripes round the neck) as a Wavefront OBJ file, each beside its asset. A file is made again only when its recipe differs from the one
recorded in made.json beside this script, so an unchanged build keeps the committed files.

Usage: make_lane_look.py <Content/Game> [--stamp FILE] [--force]"""
import hashlib
import json
import math
import os
import sys

# Raised whenever the drawing below changes, so every file is made again.
VERSION = 2

# The lane box of Start/Prefabs/Lane.prefab: 1.05 m wide, from z = 1.0 (the approach) to
# z = -19.4 (the pit); the head pin stands at z = -18.29 and the ball waits at z = 0, the foul line
# 0.6 m ahead of it, where the lane camera sees it past the ball. The texture's top row is the approach
# end (v = 1), its left column the lane's -x edge (u = 0).
LANE = {
    "size": [128, 2048],
    "near_z": 1.0,
    "far_z": -19.4,
    "width": 1.05,
    "boards": 39,
    "foul_line_z": -0.6,
    # Dots 2.13 m past the foul line on boards 3, 5, 8, 11, 14 from each edge.
    "dots_after": 2.13,
    "dot_boards": [3, 5, 8, 11, 14],
    # Arrows on boards 5, 10, 15 from each edge and on the middle board, the middle one farthest
    # (4.88 m past the foul line), each outer one 0.3 m nearer.
    "arrow_boards": [5, 10, 15],
    "arrow_far": 4.88,
    "arrow_step": 0.3,
    "arrow_length": 0.3,
    "deck_from": 17.5,
    "wood": [214, 160, 96],
    "approach": [226, 184, 128],
    "deck": [232, 196, 140],
    "mark": [40, 28, 24],
    "foul": [24, 20, 20],
    "seed": 11,
}

# A ten-pin's profile, bottom to top: (height, radius) in metres; 0.38 m tall, at most 0.0605 m
# wide, so it stays inside the pin's capsule collider (radius 0.06 at the body's widest holds it
# within the 0.06 m of its shape at the 0.0005 m the mesh's facets lose).
PIN = {
    "profile": [(0.0, 0.0254), (0.012, 0.032), (0.04, 0.046), (0.08, 0.056), (0.114, 0.06),
                (0.15, 0.058), (0.19, 0.049), (0.22, 0.035), (0.245, 0.025), (0.26, 0.0226),
                (0.28, 0.0245), (0.305, 0.029), (0.33, 0.0315), (0.35, 0.03), (0.365, 0.024),
                (0.375, 0.014), (0.38, 0.0)],
    "segments": 24,
}


def recipe(name, value):
    return hashlib.sha256(json.dumps([VERSION, name, value], sort_keys=True).encode()).hexdigest()


def draw_lane(path):
    import numpy
    from PIL import Image, ImageDraw
    spec = LANE
    width, height = spec["size"]
    rng = numpy.random.default_rng(spec["seed"])
    span = spec["near_z"] - spec["far_z"]

    def row(z):
        return (spec["near_z"] - z) / span * height

    def column(board):
        # The middle of board n (1-based) from the lane's -x edge.
        return (board - 0.5) / spec["boards"] * width

    # The past-the-foul-line distance of every row, and each pixel's board.
    z = spec["near_z"] - (numpy.arange(height) + 0.5) / height * span
    past = spec["foul_line_z"] - z
    base = numpy.empty((height, width, 3))
    base[:] = spec["wood"]
    base[past < 0] = spec["approach"]
    base[past > spec["deck_from"]] = spec["deck"]
    board = (numpy.arange(width) * spec["boards"] // width).astype(int)
    shade = rng.uniform(-10, 10, spec["boards"])[board]
    # Grain: streaks along each board, a few rows long.
    grain = rng.normal(0, 4, (height // 8 + 1, width)).repeat(8, axis=0)[:height]
    pixels = base + shade[None, :, None] + grain[:, :, None]
    # The dark seams between boards.
    seam = numpy.zeros(width, bool)
    seam[1:] = board[1:] != board[:-1]
    pixels[:, seam] *= 0.8
    image = Image.fromarray(numpy.clip(pixels, 0, 255).astype(numpy.uint8), "RGB")
    draw = ImageDraw.Draw(image)
    board_width = width / spec["boards"]
    foul = row(spec["foul_line_z"])
    draw.rectangle([0, foul - 3, width, foul + 3], fill=tuple(spec["foul"]))
    dots = row(spec["foul_line_z"] - spec["dots_after"])
    for n in spec["dot_boards"]:
        for board_number in (n, spec["boards"] + 1 - n):
            x = column(board_number)
            draw.ellipse([x - board_width * 0.6, dots - 2, x + board_width * 0.6, dots + 2], fill=tuple(spec["mark"]))
    middle = (spec["boards"] + 1) // 2
    for index, n in enumerate(spec["arrow_boards"]):
        tip = spec["arrow_far"] - spec["arrow_step"] * (len(spec["arrow_boards"]) - index)
        for board_number in (n, spec["boards"] + 1 - n):
            x = column(board_number)
            tip_row = row(spec["foul_line_z"] - tip)
            tail_row = row(spec["foul_line_z"] - tip + spec["arrow_length"])
            half = board_width * 1.4
            draw.polygon([(x, tip_row), (x + half, tail_row), (x - half, tail_row)], fill=tuple(spec["mark"]))
    # The middle board's arrow, farthest of all.
    x = column(middle)
    tip_row = row(spec["foul_line_z"] - spec["arrow_far"])
    tail_row = row(spec["foul_line_z"] - spec["arrow_far"] + spec["arrow_length"])
    draw.polygon([(x, tip_row), (x + board_width * 1.4, tail_row), (x - board_width * 1.4, tail_row)],
                 fill=tuple(spec["mark"]))
    image.save(path, optimize=True)


def lathe(rings, segments):
    """An OBJ of the surface through rings of (height, radius), bottom to top, with smooth
    normals, texture coordinates (u round the axis, v the share of the height) and the engine's
    clockwise front faces seen from outside. The seam's column is doubled so that u runs 0 to 1."""
    vertices, normals, uvs, faces = [], [], [], []
    top = rings[-1][0] or 1.0
    for index, (y, r) in enumerate(rings):
        below = rings[max(index - 1, 0)]
        above = rings[min(index + 1, len(rings) - 1)]
        # The outward normal of the profile's tangent (dy, dr) is (dy, -dr) in (radial, y).
        dy, dr = above[0] - below[0], above[1] - below[1]
        length = math.hypot(dy, dr) or 1.0
        radial, up = dy / length, -dr / length
        for step in range(segments + 1):
            angle = 2 * math.pi * step / segments
            c, s = math.cos(angle), math.sin(angle)
            vertices.append((r * c, y, r * s))
            normals.append((radial * c, up, radial * s))
            uvs.append((step / segments, y / top))
    columns = segments + 1
    for index in range(len(rings) - 1):
        for step in range(segments):
            a = index * columns + step
            b = a + 1
            c = a + columns
            d = b + columns
            # Angle grows from +x towards +z, which (the engine's axes being left-handed) is on the
            # right of a viewer outside: (a, d, b) runs clockwise for that viewer.
            faces += [(a, d, b), (a, c, d)]
    lines = ["# made by make_lane_look.py"]
    lines += ["v %.5f %.5f %.5f" % v for v in vertices]
    lines += ["vt %.4f %.4f" % uv for uv in uvs]
    lines += ["vn %.4f %.4f %.4f" % n for n in normals]
    lines += ["f " + " ".join("%d/%d/%d" % (n + 1, n + 1, n + 1) for n in face) for face in faces]
    return "\n".join(lines) + "\n"


def pin_body():
    return lathe(PIN["profile"], PIN["segments"])


def main(argv):
    if not argv:
        raise SystemExit(__doc__)
    folder = argv[0]
    stamp = argv[argv.index("--stamp") + 1] if "--stamp" in argv else None
    force = "--force" in argv
    made_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "made.json")
    try:
        with open(made_path, encoding="utf-8") as f:
            made = json.load(f)
    except FileNotFoundError:
        made = {}
    outputs = {
        "Lane/Textures/LaneBoards.png": (LANE, draw_lane),
        "Start/Equipment/Pins/PinBody.obj": (PIN, lambda path: write_text(path, pin_body())),
    }
    changed = False
    for name, (spec, make) in outputs.items():
        wanted = recipe(name, spec)
        path = os.path.join(folder, name)
        if not force and made.get(name) == wanted and os.path.exists(path):
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        make(path)
        made[name] = wanted
        changed = True
        print("make_lane_look: made %s" % name)
    if changed:
        with open(made_path, "w", encoding="utf-8") as f:
            json.dump(made, f, indent=1, sort_keys=True)
            f.write("\n")
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("made\n")


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
