#!/usr/bin/env python3
"""The picture of the title's notice as the stand-in peers serve it: a poster of the lanes (a lane
running to its ten pins under the night sky, a ball rolling at them) with its headline and a line
below, printed in the widget kit's own bitmap font (Content/Game/Screens/Fonts), so the picture is
the same on any machine. Drawn four times larger with Pillow and shrunk, as the atlas's icons are.

As a module: png(poster) -> the PNG's bytes of the first or second poster. From the command line:
notice_picture.py OUT.png [POSTER]"""
import io
import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = os.path.join(HERE, "..", "..", "Content", "Game", "Screens", "Fonts")
sys.path.insert(0, os.path.join(HERE, "..", "AtlasMaker"))
import icons  # noqa: E402

SIZE = (520, 660)
SCALE = 4
# The posters a stand-in peer serves: headline, line below it, foot, the headline band's colour.
POSTERS = [("Welcome, bowler!", "New balls in the shop", "Strike to win chips", (250, 190, 40, 255)),
           ("Strike week!", "Every lane pays double", "Play a match today", (90, 200, 110, 255))]


class KitFont:
    """The kit font's glyphs (KitFont20.prefab's table over KitFont20.png)."""

    def __init__(self):
        with open(os.path.join(FONTS, "KitFont20.prefab"), encoding="utf-8") as f:
            glyph_set = json.load(f)["components"][0]["fields"]["mGlyphSet"]
        self.sheet = Image.open(os.path.join(FONTS, "KitFont20.png")).convert("RGBA")
        self.glyphs = {g["index"]: g for g in glyph_set["mSaved"]}
        self.line_height = glyph_set["lineHeight"]

    def mask(self, text):
        """The text's coverage at the font's size, as an L image."""
        width = sum(self.glyphs[ord(c)]["advance"] for c in text if ord(c) in self.glyphs)
        mask = Image.new("L", (max(width, 1), self.line_height))
        x = 0
        for c in text:
            glyph = self.glyphs.get(ord(c))
            if glyph is None:
                continue
            if glyph["width"] and glyph["height"]:
                box = (glyph["x"], glyph["y"], glyph["x"] + glyph["width"], glyph["y"] + glyph["height"])
                alpha = self.sheet.crop(box).getchannel("A")
                mask.paste(alpha, (x + glyph["offsetX"], glyph["offsetY"]), alpha)
            x += glyph["advance"]
        return mask


def print_text(image, font, text, centre_x, top, height, colour, outline=None, width=None):
    """The text centred on centre_x, its line height height pixels (less where it would be wider
    than width), with a dark outline when given."""
    mask = font.mask(text)
    scale = height / font.line_height
    if width is not None:
        scale = min(scale, width / mask.width)
    mask = mask.resize((max(1, round(mask.width * scale)), max(1, round(mask.height * scale))), Image.BICUBIC)
    place = (round(centre_x - mask.width / 2), round(top))
    if outline is not None:
        edge = mask.filter(ImageFilter.MaxFilter(max(3, int(scale) // 2 * 2 + 1)))
        image.paste(Image.new("RGBA", edge.size, outline), place, edge)
    image.paste(Image.new("RGBA", mask.size, colour), place, mask)


def sky(w, h):
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    top, bottom = (18, 24, 70), (90, 40, 110)
    for y in range(h):
        t = y / (h - 1)
        d.line((0, y, w, y), fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    # Stars: a fixed scatter, so every run draws the same sky.
    for k in range(40):
        x = (k * 97 % 101) / 101 * w
        y = (k * 53 % 89) / 89 * h * 0.45
        r = SCALE * (1 + k % 3) * 0.6
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 230, 160 + k % 4 * 24))
    return image


def lane(image, w, h):
    """The lane in perspective: boards, gutters, arrows, the foul line, the pins at its end."""
    d = ImageDraw.Draw(image)
    far_y, near_y = h * 0.36, h * 1.02
    far, near = w * 0.1, w * 0.42

    def at(t, across):
        # A point t of the way from the far end to the near one, across -1..1 of the lane's width.
        y = far_y + (near_y - far_y) * t
        half = far + (near - far) * t
        return (w / 2 + across * half, y)

    gutter = (60, 60, 75, 255)
    d.polygon([at(0, -1.25), at(0, 1.25), at(1, 1.25), at(1, -1.25)], fill=gutter)
    wood = (215, 170, 105, 255)
    boards = 13
    for k in range(boards):
        a, b = -1 + 2 * k / boards, -1 + 2 * (k + 1) / boards
        d.polygon([at(0, a), at(0, b), at(1, b), at(1, a)], fill=icons.shade(wood, 1.0 if k % 2 == 0 else 0.9))
    # The oil's sheen down the middle.
    sheen = Image.new("RGBA", image.size)
    ImageDraw.Draw(sheen).polygon([at(0.05, -0.3), at(0.05, 0.3), at(1, 0.5), at(1, -0.5)], fill=(255, 255, 255, 40))
    image.alpha_composite(sheen.filter(ImageFilter.GaussianBlur(SCALE * 6)))
    d = ImageDraw.Draw(image)
    edge = icons.shade(wood, 0.55)
    for t in (0.66,):
        for k in range(7):
            across = -0.75 + k * 0.25
            tip = t - abs(across) * 0.12
            d.polygon([at(tip, across), at(tip + 0.04, across + 0.05), at(tip + 0.04, across - 0.05)], fill=edge)
    d.polygon([at(0.9, -1), at(0.9, 1), at(0.905, 1), at(0.905, -1)], fill=(60, 30, 20, 255))
    # The pins, the back row first so the nearer ones stand over it.
    for row in reversed(range(4)):
        for k in range(row + 1):
            across = (k - row / 2) * 0.42
            x, y = at(0.03 - row * 0.012, across)
            size = w * 0.085
            layer = Image.new("RGBA", (int(size), int(size)))
            icons.pin(ImageDraw.Draw(layer), int(size), (250, 250, 245, 255))
            image.alpha_composite(layer, (int(x - size / 2), int(y - size * 0.95)))
    return at


def ball(image, at, w):
    x, y = at(0.58, 0.12)
    r = w * 0.09
    shadow = Image.new("RGBA", image.size)
    ImageDraw.Draw(shadow).ellipse((x - r, y + r * 0.6, x + r * 1.1, y + r * 1.1), fill=(0, 0, 0, 110))
    image.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(SCALE * 3)))
    d = ImageDraw.Draw(image)
    # Its motion streaks behind it, toward the bowler.
    for dx in (-0.5, 0, 0.5):
        d.line((x + r * dx, y + r * 1.1, x + r * dx * 1.4, y + r * 2.2), fill=(255, 255, 255, 110), width=SCALE * 3)
    size = int(r * 2)
    layer = Image.new("RGBA", (size, size))
    icons.ball(ImageDraw.Draw(layer), size, (220, 50, 60, 255))
    image.alpha_composite(layer, (int(x - r), int(y - r)))


def chips(image, y, size):
    """A chip at each end of the foot's band."""
    w = image.width
    for x in (w * 0.1, w * 0.9):
        layer = Image.new("RGBA", (size, size))
        icons.chip(ImageDraw.Draw(layer), size, (40, 110, 230, 255))
        image.alpha_composite(layer, (int(x - size / 2), int(y)))


def picture(poster=0):
    headline, line, foot, band = POSTERS[poster]
    w, h = SIZE[0] * SCALE, SIZE[1] * SCALE
    image = sky(w, h)
    at = lane(image, w, h)
    ball(image, at, w)
    d = ImageDraw.Draw(image)
    # The headline's band across the top, the line below it, the foot on a band of its own.
    d.rounded_rectangle((w * 0.05, h * 0.04, w * 0.95, h * 0.19), radius=w * 0.04, fill=band,
                        outline=(120, 60, 10, 255), width=SCALE * 3)
    font = KitFont()
    print_text(image, font, headline, w / 2, h * 0.07, h * 0.085, (120, 30, 20, 255), width=w * 0.82)
    print_text(image, font, line, w / 2, h * 0.205, h * 0.06, (255, 255, 255, 255), (20, 20, 40, 255), width=w * 0.86)
    d = ImageDraw.Draw(image)
    d.rectangle((0, h * 0.88, w, h), fill=(20, 24, 60, 230))
    chips(image, h * 0.9, int(w * 0.08))
    print_text(image, font, foot, w / 2, h * 0.9, h * 0.055, (255, 230, 120, 255), width=w * 0.66)
    return image.resize(SIZE, Image.LANCZOS).convert("RGB")


def png(poster=0):
    out = io.BytesIO()
    picture(poster).save(out, "PNG", optimize=True)
    return out.getvalue()


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(png(int(sys.argv[2]) if len(sys.argv) > 2 else 0))
