"""Draws the atlases' icons from a short description: a shape name, its colour and, for some
shapes, a count. Each icon is drawn four times larger with Pillow and shrunk, so its edges are
smooth at the few dozen pixels an atlas gives it. No font is used: an icon reads the same on any
machine.

  {"shape": "coin", "colour": [240, 190, 40, 255]}
  {"shape": "medal", "colour": [255, 200, 0, 255], "count": 2}

Shapes: coin, coins (a stack), chip, chips (a stack), ticket, tickets, gift, shield (a grade
badge with a star), medal (a league medal with count stars), arrow_up, arrow_down, level (two
bars: no change), star, trophy, check (a tick), friend (a person: a head over shoulders), ring (a round frame that
marks the current place), lamp (a round light, pale so that a widget's tint colours it), spark (a soft four-pointed glint, white, for particles), lane (a
lane seen from above, as tall as its entry's size: wood boards, the foul line, the approach dots,
the aiming arrows and the ten pins; its colour is the wood's), and the slot machine's symbols:
cherry, bell, bar, seven, pin, ball, any (a question mark: any symbol); for the inventory and
drag-and-drop examples: sword (a blade on the diagonal, its guard, grip and pommel), buckler (a
round shield of planks with its rim and boss; its colour is the wood's), crate (planks in a frame
with a brace), cell (an empty slot: a sunk face inside a bevelled rim, pale so that a widget's
tint colours it; nine-sliced, its entry gives the border), shelf (a board on two brackets
under a back wall; its colour is the wood's), and the examples' tiles and bars: token (a bevelled
tile, rod (a rounded bar), both white on their faces and nine-sliced, so that a widget's tint is
their colour); busy (the title's busy ring: eight round dots on a three by three grid round an
empty middle, the one "lit" of them, counted clockwise from the top, in "colour", the others in
"dim")."""
import math

from PIL import Image, ImageDraw, ImageFilter

SCALE = 4


def shade(colour, factor):
    """The colour lighter (factor above 1) or darker (below 1), alpha kept."""
    r, g, b = colour[:3]
    if factor >= 1:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    else:
        r, g, b = (int(c * factor) for c in (r, g, b))
    return (min(r, 255), min(g, 255), min(b, 255), colour[3] if len(colour) > 3 else 255)


def star_points(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    result = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = turn + i * math.pi / points
        result.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return result


def coin(d, s, colour, x=0.0, y=0.0, r=0.44):
    cx, cy, rr = s * (0.5 + x), s * (0.5 + y), s * r
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=shade(colour, 0.6))
    rr2 = rr * 0.86
    d.ellipse((cx - rr2, cy - rr2, cx + rr2, cy + rr2), fill=colour)
    rr3 = rr * 0.62
    d.ellipse((cx - rr3, cy - rr3, cx + rr3, cy + rr3), outline=shade(colour, 0.7), width=max(1, int(s * 0.04)))
    d.polygon(star_points(cx, cy, rr * 0.42, rr * 0.18), fill=shade(colour, 1.45))


def chip(d, s, colour, x=0.0, y=0.0, r=0.44):
    cx, cy, rr = s * (0.5 + x), s * (0.5 + y), s * r
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=colour)
    # The edge spots of a casino chip.
    for i in range(6):
        a0 = math.radians(i * 60 - 12)
        a1 = math.radians(i * 60 + 12)
        d.pieslice((cx - rr, cy - rr, cx + rr, cy + rr), math.degrees(a0), math.degrees(a1), fill=(250, 250, 250, 255))
    rr2 = rr * 0.72
    d.ellipse((cx - rr2, cy - rr2, cx + rr2, cy + rr2), fill=colour)
    rr3 = rr * 0.55
    d.ellipse((cx - rr3, cy - rr3, cx + rr3, cy + rr3), outline=(250, 250, 250, 255), width=max(1, int(s * 0.035)))
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), outline=shade(colour, 0.55), width=max(1, int(s * 0.03)))


def ticket(d, s, colour, x=0.0, y=0.0, turn=0):
    w, h = s * 0.84, s * 0.5
    layer = Image.new("RGBA", (s, s))
    ld = ImageDraw.Draw(layer)
    x0, y0 = (s - w) / 2, (s - h) / 2
    ld.rounded_rectangle((x0, y0, x0 + w, y0 + h), radius=s * 0.06, fill=colour, outline=shade(colour, 0.6),
                         width=max(1, int(s * 0.03)))
    notch = s * 0.08
    for nx in (x0, x0 + w):
        ld.ellipse((nx - notch, s / 2 - notch, nx + notch, s / 2 + notch), fill=(0, 0, 0, 0))
    dash = x0 + w * 0.68
    for k in range(5):
        yy = y0 + h * (0.12 + k * 0.17)
        ld.line((dash, yy, dash, yy + h * 0.09), fill=shade(colour, 0.55), width=max(1, int(s * 0.03)))
    ld.polygon(star_points(x0 + w * 0.36, s / 2, h * 0.3, h * 0.13), fill=shade(colour, 1.5))
    layer = layer.rotate(turn, resample=Image.BICUBIC, center=(s / 2, s / 2))
    return layer.transform(layer.size, Image.AFFINE, (1, 0, -x * s, 0, 1, -y * s), resample=Image.BICUBIC)


def gift(d, s, colour):
    box = (s * 0.14, s * 0.4, s * 0.86, s * 0.9)
    d.rectangle(box, fill=colour, outline=shade(colour, 0.6), width=max(1, int(s * 0.03)))
    d.rectangle((s * 0.08, s * 0.28, s * 0.92, s * 0.42), fill=shade(colour, 1.2), outline=shade(colour, 0.6),
                width=max(1, int(s * 0.03)))
    ribbon = (250, 230, 120, 255)
    d.rectangle((s * 0.44, s * 0.28, s * 0.56, s * 0.9), fill=ribbon)
    d.ellipse((s * 0.22, s * 0.1, s * 0.5, s * 0.3), outline=ribbon, width=max(2, int(s * 0.06)))
    d.ellipse((s * 0.5, s * 0.1, s * 0.78, s * 0.3), outline=ribbon, width=max(2, int(s * 0.06)))


def shield(d, s, colour):
    outline = [(s * 0.5, s * 0.04), (s * 0.9, s * 0.18), (s * 0.86, s * 0.56), (s * 0.5, s * 0.96),
               (s * 0.14, s * 0.56), (s * 0.1, s * 0.18)]
    d.polygon(outline, fill=shade(colour, 0.55))
    inner = [(s * 0.5, s * 0.12), (s * 0.81, s * 0.23), (s * 0.78, s * 0.53), (s * 0.5, s * 0.86),
             (s * 0.22, s * 0.53), (s * 0.19, s * 0.23)]
    d.polygon(inner, fill=colour)
    d.polygon(star_points(s * 0.5, s * 0.46, s * 0.24, s * 0.1), fill=(255, 255, 255, 255))


def medal(d, s, colour, count):
    d.polygon([(s * 0.24, s * 0.02), (s * 0.44, s * 0.02), (s * 0.58, s * 0.4), (s * 0.4, s * 0.44)], fill=(200, 50, 60, 255))
    d.polygon([(s * 0.76, s * 0.02), (s * 0.56, s * 0.02), (s * 0.42, s * 0.4), (s * 0.6, s * 0.44)], fill=(50, 90, 200, 255))
    cx, cy, rr = s * 0.5, s * 0.62, s * 0.34
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=shade(colour, 0.6))
    rr2 = rr * 0.82
    d.ellipse((cx - rr2, cy - rr2, cx + rr2, cy + rr2), fill=colour)
    count = max(1, min(3, count))
    for i in range(count):
        sx = cx + (i - (count - 1) / 2) * rr * 0.62
        d.polygon(star_points(sx, cy, rr * 0.34, rr * 0.14), fill=shade(colour, 1.6) if count > 1 else (255, 255, 255, 255))


def arrow(d, s, colour, up):
    def y(v):
        return s * v if up else s * (1 - v)
    head = [(s * 0.5, y(0.08)), (s * 0.92, y(0.52)), (s * 0.66, y(0.52)), (s * 0.66, y(0.92)),
            (s * 0.34, y(0.92)), (s * 0.34, y(0.52)), (s * 0.08, y(0.52))]
    d.polygon(head, fill=colour, outline=shade(colour, 0.55))


def level(d, s, colour):
    for top in (0.26, 0.56):
        d.rounded_rectangle((s * 0.12, s * top, s * 0.88, s * (top + 0.18)), radius=s * 0.05, fill=colour,
                            outline=shade(colour, 0.55))


def star(d, s, colour):
    d.polygon(star_points(s * 0.5, s * 0.54, s * 0.46, s * 0.2), fill=colour, outline=shade(colour, 0.55))


def trophy(d, s, colour):
    d.pieslice((s * 0.22, s * -0.2, s * 0.78, s * 0.62), 0, 180, fill=colour)
    for x0 in (0.08, 0.66):
        d.ellipse((s * x0, s * 0.14, s * (x0 + 0.26), s * 0.4), outline=colour, width=max(2, int(s * 0.06)))
    d.rectangle((s * 0.44, s * 0.6, s * 0.56, s * 0.78), fill=shade(colour, 0.7))
    d.rectangle((s * 0.28, s * 0.78, s * 0.72, s * 0.92), fill=shade(colour, 0.6))
    d.polygon(star_points(s * 0.5, s * 0.22, s * 0.14, s * 0.06), fill=shade(colour, 1.5))


def cherry(d, s, colour):
    stem = (60, 150, 50, 255)
    d.line((s * 0.3, s * 0.62, s * 0.55, s * 0.12), fill=stem, width=max(2, int(s * 0.05)))
    d.line((s * 0.7, s * 0.6, s * 0.55, s * 0.12), fill=stem, width=max(2, int(s * 0.05)))
    d.polygon([(s * 0.55, s * 0.12), (s * 0.82, s * 0.06), (s * 0.7, s * 0.22)], fill=stem)
    for cx, cy in ((0.3, 0.7), (0.7, 0.68)):
        rr = s * 0.2
        d.ellipse((s * cx - rr, s * cy - rr, s * cx + rr, s * cy + rr), fill=colour, outline=shade(colour, 0.6),
                  width=max(1, int(s * 0.03)))
        d.ellipse((s * cx - rr * 0.5, s * cy - rr * 0.6, s * cx - rr * 0.1, s * cy - rr * 0.2), fill=shade(colour, 1.6))


def bell(d, s, colour):
    d.pieslice((s * 0.2, s * 0.12, s * 0.8, s * 0.9), 180, 360, fill=colour, outline=shade(colour, 0.6))
    d.polygon([(s * 0.2, s * 0.5), (s * 0.8, s * 0.5), (s * 0.9, s * 0.76), (s * 0.1, s * 0.76)], fill=colour,
              outline=shade(colour, 0.6))
    d.rectangle((s * 0.08, s * 0.72, s * 0.92, s * 0.8), fill=shade(colour, 0.7))
    d.ellipse((s * 0.42, s * 0.76, s * 0.58, s * 0.92), fill=shade(colour, 0.5))
    d.ellipse((s * 0.44, s * 0.04, s * 0.56, s * 0.16), fill=shade(colour, 0.7))
    d.line((s * 0.34, s * 0.3, s * 0.3, s * 0.6), fill=shade(colour, 1.6), width=max(2, int(s * 0.05)))


def bar(d, s, colour):
    d.rounded_rectangle((s * 0.06, s * 0.3, s * 0.94, s * 0.7), radius=s * 0.08, fill=colour,
                        outline=(250, 250, 250, 255), width=max(2, int(s * 0.04)))
    light = shade(colour, 2.5)
    for x0 in (0.18, 0.4, 0.62):
        d.rectangle((s * x0, s * 0.42, s * (x0 + 0.18), s * 0.58), fill=light)


def seven(d, s, colour):
    d.polygon([(s * 0.18, s * 0.1), (s * 0.84, s * 0.1), (s * 0.84, s * 0.26), (s * 0.5, s * 0.92), (s * 0.3, s * 0.92),
               (s * 0.62, s * 0.28), (s * 0.18, s * 0.28)], fill=colour, outline=shade(colour, 0.55))
    d.line((s * 0.24, s * 0.16, s * 0.7, s * 0.16), fill=shade(colour, 1.5), width=max(1, int(s * 0.04)))


def pin(d, s, colour):
    """A bowling pin: a turned profile with its two neck stripes."""
    half = [(0.02, 0.08), (0.1, 0.1), (0.14, 0.18), (0.12, 0.28), (0.08, 0.38), (0.12, 0.48), (0.2, 0.62), (0.2, 0.78),
            (0.16, 0.9), (0.1, 0.96)]
    outline = [(s * (0.5 + w), s * y) for w, y in half] + [(s * (0.5 - w), s * y) for w, y in reversed(half)]
    d.polygon(outline, fill=colour, outline=shade(colour, 0.55))
    for y in (0.3, 0.36):
        d.line((s * 0.4, s * y, s * 0.6, s * y), fill=(220, 40, 40, 255), width=max(1, int(s * 0.04)))


def ball(d, s, colour):
    rr = s * 0.42
    d.ellipse((s * 0.5 - rr, s * 0.5 - rr, s * 0.5 + rr, s * 0.5 + rr), fill=colour, outline=shade(colour, 0.55),
              width=max(1, int(s * 0.03)))
    d.ellipse((s * 0.24, s * 0.2, s * 0.46, s * 0.36), fill=shade(colour, 1.5))
    for cx, cy in ((0.56, 0.34), (0.68, 0.42), (0.6, 0.54)):
        hole = s * 0.05
        d.ellipse((s * cx - hole, s * cy - hole, s * cx + hole, s * cy + hole), fill=shade(colour, 0.3))


def any_symbol(d, s, colour):
    d.rounded_rectangle((s * 0.1, s * 0.1, s * 0.9, s * 0.9), radius=s * 0.14, fill=shade(colour, 0.6))
    d.rounded_rectangle((s * 0.16, s * 0.16, s * 0.84, s * 0.84), radius=s * 0.1, fill=colour)
    white = (250, 250, 250, 255)
    d.arc((s * 0.32, s * 0.22, s * 0.68, s * 0.52), 180, 90, fill=white, width=max(2, int(s * 0.08)))
    d.line((s * 0.5, s * 0.5, s * 0.5, s * 0.62), fill=white, width=max(2, int(s * 0.08)))
    d.ellipse((s * 0.45, s * 0.68, s * 0.55, s * 0.78), fill=white)


def lane(width, height, colour):
    """A lane from above, pins at the top, in a width x height image (at SCALE)."""
    w, h = width * SCALE, height * SCALE
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    # The boards: alternate shades of the wood, the mask's rounded ends keeping the corners clear.
    boards = 9
    for k in range(boards):
        d.rectangle((w * k / boards, 0, w * (k + 1) / boards, h), fill=shade(colour, 1.0 if k % 2 == 0 else 0.88))
    mask = Image.new("L", (w, h))
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=w * 0.12, fill=255)
    image.putalpha(mask)
    d = ImageDraw.Draw(image)
    edge = shade(colour, 0.55)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=w * 0.12, outline=edge, width=max(2, int(w * 0.04)))
    # The foul line, the approach dots below it and the arrows' V above it.
    foul = h * 0.86
    d.rectangle((w * 0.04, foul, w * 0.96, foul + max(2, h * 0.008)), fill=(60, 30, 20, 255))
    dot = w * 0.035
    for x in (0.2, 0.35, 0.5, 0.65, 0.8):
        d.ellipse((w * x - dot, h * 0.92 - dot, w * x + dot, h * 0.92 + dot), fill=edge)
    for x in (0.14, 0.26, 0.38, 0.5, 0.62, 0.74, 0.86):
        tip = h * (0.56 + abs(x - 0.5) * 0.22)
        d.polygon([(w * x, tip), (w * (x + 0.045), tip + h * 0.04), (w * (x - 0.045), tip + h * 0.04)], fill=edge)
    # The ten pins from above: the head pin nearest the bowler, the back row of four at the top.
    r = w * 0.07
    for row in range(4):
        for k in range(row + 1):
            x = w * (0.5 + (k - row / 2) * 0.22)
            y = h * (0.2 - row * 0.045)
            d.ellipse((x - r, y - r, x + r, y + r), fill=(250, 250, 245, 255), outline=(200, 40, 40, 255),
                      width=max(1, int(w * 0.025)))
    return image.resize((width, height), Image.LANCZOS)


def check(d, s, colour):
    """A tick: a short and a long stroke meeting low, drawn over a darker copy for its edge."""
    points = [(s * 0.14, s * 0.52), (s * 0.4, s * 0.78), (s * 0.88, s * 0.2)]
    d.line(points, fill=shade(colour, 0.5), width=int(s * 0.22), joint="curve")
    d.line(points, fill=colour, width=int(s * 0.14), joint="curve")


def friend(d, s, colour):
    d.pieslice((s * 0.14, s * 0.56, s * 0.86, s * 1.24), 180, 360, fill=colour, outline=shade(colour, 0.55),
               width=max(1, int(s * 0.03)))
    d.ellipse((s * 0.3, s * 0.08, s * 0.7, s * 0.48), fill=colour, outline=shade(colour, 0.55), width=max(1, int(s * 0.03)))
    d.ellipse((s * 0.38, s * 0.16, s * 0.5, s * 0.28), fill=shade(colour, 1.4))


def ring(d, s, colour):
    d.ellipse((s * 0.04, s * 0.04, s * 0.96, s * 0.96), outline=shade(colour, 0.6), width=int(s * 0.16))
    d.ellipse((s * 0.08, s * 0.08, s * 0.92, s * 0.92), outline=colour, width=int(s * 0.09))
    d.ellipse((s * 0.12, s * 0.12, s * 0.88, s * 0.88), outline=shade(colour, 1.5), width=max(1, int(s * 0.03)))


def lamp(d, s, colour):
    d.ellipse((s * 0.08, s * 0.08, s * 0.92, s * 0.92), fill=shade(colour, 0.55))
    d.ellipse((s * 0.16, s * 0.16, s * 0.84, s * 0.84), fill=colour)
    d.ellipse((s * 0.28, s * 0.22, s * 0.52, s * 0.42), fill=shade(colour, 1.6))


def sword(d, s, colour):
    """The blade from the lower left to the upper right, its point at the top."""
    def along(t, across):
        # A point t of the way up the sword's axis, across units to its right.
        x0, y0, x1, y1 = 0.14, 0.86, 0.9, 0.1
        ux, uy = (x1 - x0), (y1 - y0)
        n = math.hypot(ux, uy)
        nx, ny = -uy / n, ux / n
        return (s * (x0 + ux * t + nx * across), s * (y0 + uy * t + ny * across))
    steel, edge = (225, 230, 238, 255), (140, 150, 165, 255)
    d.polygon([along(0.3, -0.07), along(0.93, -0.05), along(1.0, 0), along(0.93, 0.05), along(0.3, 0.07)],
              fill=steel, outline=edge)
    d.line([along(0.32, 0), along(0.92, 0)], fill=edge, width=max(1, int(s * 0.02)))
    guard = shade(colour, 0.8)
    d.polygon([along(0.27, -0.2), along(0.31, -0.2), along(0.31, 0.2), along(0.27, 0.2)], fill=guard,
              outline=shade(colour, 0.5))
    d.polygon([along(0.08, -0.045), along(0.27, -0.045), along(0.27, 0.045), along(0.08, 0.045)], fill=(110, 60, 30, 255))
    for t in (0.13, 0.18, 0.23):
        d.line([along(t, -0.045), along(t, 0.045)], fill=(70, 35, 15, 255), width=max(1, int(s * 0.015)))
    cx, cy = along(0.05, 0)
    rr = s * 0.09
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=colour, outline=shade(colour, 0.5))


def buckler(image, d, s, colour):
    cx = cy = s * 0.5
    rr = s * 0.45
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=(150, 155, 165, 255))
    rr2 = rr * 0.86
    mask = Image.new("L", (s, s))
    ImageDraw.Draw(mask).ellipse((cx - rr2, cy - rr2, cx + rr2, cy + rr2), fill=255)
    planks = Image.new("RGBA", (s, s))
    pd = ImageDraw.Draw(planks)
    for k in range(5):
        x0 = s * (0.05 + k * 0.18)
        pd.rectangle((x0, 0, x0 + s * 0.18, s), fill=shade(colour, 1.0 if k % 2 == 0 else 0.86))
        pd.line((x0, 0, x0, s), fill=shade(colour, 0.55), width=max(1, int(s * 0.015)))
    image.paste(planks, (0, 0), mask)
    d.ellipse((cx - rr2, cy - rr2, cx + rr2, cy + rr2), outline=shade((150, 155, 165, 255), 0.6), width=max(1, int(s * 0.02)))
    for a in range(0, 360, 45):
        px, py = cx + rr * 0.93 * math.cos(math.radians(a)), cy + rr * 0.93 * math.sin(math.radians(a))
        d.ellipse((px - s * 0.02, py - s * 0.02, px + s * 0.02, py + s * 0.02), fill=(90, 95, 105, 255))
    boss = s * 0.13
    d.ellipse((cx - boss, cy - boss, cx + boss, cy + boss), fill=(175, 180, 190, 255), outline=(90, 95, 105, 255),
              width=max(1, int(s * 0.02)))
    d.ellipse((cx - boss * 0.5, cy - boss * 0.6, cx, cy - boss * 0.1), fill=(235, 238, 242, 255))


def crate(d, s, colour):
    dark, light = shade(colour, 0.5), shade(colour, 1.15)
    d.rectangle((s * 0.06, s * 0.06, s * 0.94, s * 0.94), fill=shade(colour, 0.9), outline=dark, width=max(1, int(s * 0.02)))
    for k in range(4):
        y0 = s * (0.2 + k * 0.15)
        d.line((s * 0.2, y0, s * 0.8, y0), fill=dark, width=max(1, int(s * 0.015)))
    frame = max(2, int(s * 0.12))
    d.rectangle((s * 0.06, s * 0.06, s * 0.94, s * 0.06 + frame), fill=light, outline=dark)
    d.rectangle((s * 0.06, s * 0.94 - frame, s * 0.94, s * 0.94), fill=light, outline=dark)
    d.rectangle((s * 0.06, s * 0.06, s * 0.06 + frame, s * 0.94), fill=light, outline=dark)
    d.rectangle((s * 0.94 - frame, s * 0.06, s * 0.94, s * 0.94), fill=light, outline=dark)
    d.line((s * 0.06 + frame, s * 0.94 - frame, s * 0.94 - frame, s * 0.06 + frame), fill=dark, width=frame + 2)
    d.line((s * 0.06 + frame, s * 0.94 - frame, s * 0.94 - frame, s * 0.06 + frame), fill=light, width=frame - 2)
    for x, y in ((0.12, 0.12), (0.88, 0.12), (0.12, 0.88), (0.88, 0.88)):
        nail = s * 0.025
        d.ellipse((s * x - nail, s * y - nail, s * x + nail, s * y + nail), fill=(70, 70, 75, 255))


def cell(width, height, border, colour):
    """An empty slot, width x height (at SCALE): a rim lit from the top left round a sunk face."""
    w, h, b = width * SCALE, height * SCALE, border * SCALE
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    radius = b * 0.7
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=shade(colour, 0.35))
    d.rounded_rectangle((SCALE, SCALE, w - 1 - SCALE, h - 1 - SCALE), radius=radius, fill=shade(colour, 0.95))
    d.rounded_rectangle((SCALE * 2, SCALE * 2, w - 1, h - 1), radius=radius, fill=shade(colour, 0.6))
    d.rounded_rectangle((SCALE * 2, SCALE * 2, w - 1 - SCALE * 2, h - 1 - SCALE * 2), radius=radius, fill=shade(colour, 0.8))
    inset = b * 0.6
    d.rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), radius=radius * 0.6, fill=shade(colour, 0.32))
    d.rounded_rectangle((inset + SCALE, inset + SCALE, w - 1 - inset, h - 1 - inset), radius=radius * 0.6, fill=shade(colour, 0.42))
    return image.resize((width, height), Image.LANCZOS)


def shelf(width, height, colour):
    """A shelf, width x height (at SCALE): a darker back wall, the board along the bottom on two
    brackets."""
    w, h = width * SCALE, height * SCALE
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    back = shade(colour, 0.45)
    d.rounded_rectangle((0, 0, w - 1, h * 0.8), radius=w * 0.04, fill=back, outline=shade(colour, 0.3), width=SCALE * 2)
    for k in range(1, 6):
        x = w * k / 6
        d.line((x, SCALE * 2, x, h * 0.8 - SCALE * 2), fill=shade(colour, 0.38), width=SCALE)
    for x in (0.18, 0.82):
        d.polygon([(w * (x - 0.05), h * 0.8), (w * (x + 0.05), h * 0.8), (w * x, h * 0.98)], fill=shade(colour, 0.6),
                  outline=shade(colour, 0.35))
    d.rectangle((0, h * 0.7, w - 1, h * 0.82), fill=colour, outline=shade(colour, 0.5), width=SCALE * 2)
    d.line((SCALE * 3, h * 0.72, w - SCALE * 3, h * 0.72), fill=shade(colour, 1.3), width=SCALE * 2)
    return image.resize((width, height), Image.LANCZOS)


def token(width, height, border):
    """A tile, width x height (at SCALE): a dark outline, a bevel lit from the top left, a groove
    round a white face; every shade a share of white, so that the widget's tint colours it."""
    w, h, b = width * SCALE, height * SCALE, border * SCALE
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    white = (255, 255, 255, 255)
    radius = b * 0.5
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=shade(white, 0.55))
    d.rounded_rectangle((SCALE, SCALE, w - 1 - SCALE, h - 1 - SCALE), radius=radius, fill=shade(white, 0.8))
    d.rounded_rectangle((SCALE, SCALE, w - 1 - SCALE * 3, h - 1 - SCALE * 3), radius=radius, fill=white)
    d.rounded_rectangle((SCALE * 3, SCALE * 3, w - 1 - SCALE * 3, h - 1 - SCALE * 3), radius=radius * 0.7, fill=shade(white, 0.92))
    d.rounded_rectangle((SCALE * 4, SCALE * 4, w - 1 - SCALE * 4, h - 1 - SCALE * 4), radius=radius * 0.6, fill=white)
    return image.resize((width, height), Image.LANCZOS)


def rod(width, height):
    """A bar, width x height (at SCALE): rounded ends, a dark outline, its lower half shaded."""
    w, h = width * SCALE, height * SCALE
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    white = (255, 255, 255, 255)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=h / 2, fill=shade(white, 0.55))
    d.rounded_rectangle((SCALE, SCALE, w - 1 - SCALE, h - 1 - SCALE), radius=h / 2 - SCALE, fill=shade(white, 0.85))
    d.rounded_rectangle((SCALE, SCALE, w - 1 - SCALE, h * 0.62), radius=h * 0.3, fill=white)
    return image.resize((width, height), Image.LANCZOS)


# The busy ring's dots clockwise from the top, as (column, row) of its three by three grid.
BUSY_RING = [(1, 0), (2, 0), (2, 1), (2, 2), (1, 2), (0, 2), (0, 1), (0, 0)]


def busy(d, s, colour, dim, lit):
    """Eight dots round the grid's middle; the lit one of the grid's edge middles (top, right,
    bottom, left) in colour."""
    cell = s / 3.0
    lit_place = [(1, 0), (2, 1), (1, 2), (0, 1)][lit]
    for column, row in BUSY_RING:
        cx, cy, r = (column + 0.5) * cell, (row + 0.5) * cell, cell * 0.42
        fill = colour if (column, row) == lit_place else dim
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=shade(fill, 0.6))
        d.ellipse((cx - r * 0.82, cy - r * 0.82, cx + r * 0.82, cy + r * 0.82), fill=fill)


SLOT_SHAPES = {"cherry": cherry, "bell": bell, "bar": bar, "seven": seven, "pin": pin, "ball": ball, "any": any_symbol}


def spark(size):
    """A white glint on transparency: a soft core and four thin rays, alpha falling to the edge."""
    image = Image.new("L", (size, size))
    d = ImageDraw.Draw(image)
    c = size / 2
    d.polygon([(c, 0), (c + size * 0.07, c - size * 0.07), (size, c), (c + size * 0.07, c + size * 0.07), (c, size),
               (c - size * 0.07, c + size * 0.07), (0, c), (c - size * 0.07, c - size * 0.07)], fill=200)
    d.ellipse((c - size * 0.18, c - size * 0.18, c + size * 0.18, c + size * 0.18), fill=255)
    image = image.filter(ImageFilter.GaussianBlur(size * 0.03))
    result = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    result.putalpha(image)
    return result


def draw_icon(entry):
    """The icon an atlas entry describes ("size" and "icon"), as an RGBA image of that size."""
    width, height = entry["size"]
    spec = entry["icon"]
    shape = spec["shape"]
    colour = tuple(spec.get("colour", (255, 255, 255, 255)))
    s = max(width, height) * SCALE
    if shape == "spark":
        return spark(s).resize((width, height), Image.LANCZOS)
    if shape == "lane":
        return lane(width, height, colour)
    if shape == "cell":
        return cell(width, height, entry.get("border", (8, 8, 8, 8))[0], colour)
    if shape == "shelf":
        return shelf(width, height, colour)
    if shape == "token":
        return token(width, height, entry.get("border", (8, 8, 8, 8))[0])
    if shape == "rod":
        return rod(width, height)
    image = Image.new("RGBA", (s, s))
    d = ImageDraw.Draw(image)
    if shape == "coin":
        coin(d, s, colour)
    elif shape == "coins":
        for dy in (0.16, 0.02, -0.12):
            coin(d, s, colour, 0.0, dy - 0.02, 0.34)
    elif shape == "chip":
        chip(d, s, colour)
    elif shape == "chips":
        for dx, dy in ((-0.14, 0.12), (0.14, 0.12), (0.0, -0.12)):
            chip(d, s, colour, dx, dy, 0.3)
    elif shape == "ticket":
        image = ticket(d, s, colour, turn=12)
    elif shape == "tickets":
        image = Image.alpha_composite(ticket(d, s, shade(colour, 0.8), -0.04, -0.1, 18), ticket(d, s, colour, 0.04, 0.1, 0))
    elif shape == "gift":
        gift(d, s, colour)
    elif shape == "shield":
        shield(d, s, colour)
    elif shape == "medal":
        medal(d, s, colour, int(spec.get("count", 1)))
    elif shape in ("arrow_up", "arrow_down"):
        arrow(d, s, colour, shape == "arrow_up")
    elif shape == "level":
        level(d, s, colour)
    elif shape == "star":
        star(d, s, colour)
    elif shape == "trophy":
        trophy(d, s, colour)
    elif shape == "check":
        check(d, s, colour)
    elif shape == "friend":
        friend(d, s, colour)
    elif shape == "ring":
        ring(d, s, colour)
    elif shape == "lamp":
        lamp(d, s, colour)
    elif shape == "busy":
        busy(d, s, colour, tuple(spec["dim"]), int(spec["lit"]))
    elif shape == "sword":
        sword(d, s, colour)
    elif shape == "buckler":
        buckler(image, d, s, colour)
    elif shape == "crate":
        crate(d, s, colour)
    elif shape in SLOT_SHAPES:
        SLOT_SHAPES[shape](d, s, colour)
    else:
        raise SystemExit("atlas_maker: %s: no icon shape %r" % (entry["name"], shape))
    return image.resize((width, height), Image.LANCZOS)
