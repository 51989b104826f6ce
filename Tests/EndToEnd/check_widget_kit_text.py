#!/usr/bin/env python3
"""Runs the player headless on the widget kit's text level with a touch script (a tap on the
text input, the phone keyboard's typing and Done, a touch at the bottom-right corner), then checks
its log and screenshot (Pillow): localization answers by key (the platform key first, the later
of two lines, the key after a byte-order mark, escapes, placeholders, a missing key, a broken
placeholder), a language choice saved and announced once to every UI root, an unknown one
forgotten; the dynamic font measures what FreeType's advances add up to; the wrapped label
breaks where a word wrap of the glyph table breaks; the input keeps five of seven typed
characters and submits; the text list shows the newest lines; the tooltip stays on screen; and
the bitmap labels' glyphs lie where a layout of the font's glyph table puts them, in their code
colours, with their effect copies, cut at the clip edge, and the dynamic label within a pixel of
FreeType's rendering.

Usage: check_widget_kit_text.py <player> <data folder> <content folder> <face.ttf>
The numbers are those of Tests/EndToEnd/WidgetKitText/Levels/WidgetKitText.scene."""
import json
import math
import os
import sys

import freetype
import numpy as np
from PIL import Image

from level_run import LevelRun

WIDTH, HEIGHT = 320, 480
FRAMES = 90
SIZE = 20

failures = []
checked = [0]


def check(condition, message):
    checked[0] += 1
    if not condition:
        failures.append(message)


class GlyphFont:
    """The bitmap font's glyph table and atlas as the font maker wrote them."""

    def __init__(self, content):
        prefab = json.load(open(os.path.join(content, "Fonts", "KitFont20.prefab"), encoding="utf-8"))
        fields = prefab["components"][0]["fields"]
        self.glyphs = {g["index"]: g for g in fields["mGlyphSet"]["mSaved"]}
        atlas = json.load(open(os.path.join(content, "Fonts", "KitFont20Atlas.prefab"), encoding="utf-8"))
        self.sprites = {s["name"]: s["outer"] for s in atlas["components"][0]["fields"]["mSprites"]}
        self.symbols = [(s["sequence"], s["spriteName"]) for s in fields["mSymbols"]]
        self.image = np.asarray(Image.open(os.path.join(content, "Fonts", "KitFont20.png")).convert("RGBA")).astype(int)

    def advance(self, ch, previous):
        g = self.glyphs.get(ord(ch))
        if g is None:
            return 0
        kerning = dict(zip(g["kerning"][0::2], g["kerning"][1::2]))
        return g["advance"] + (kerning.get(ord(previous), 0) if previous else 0)

    def width(self, text):
        pen, previous = 0, None
        for ch in text:
            pen += self.advance(ch, previous)
            previous = ch
        return pen

    def layout(self, text, colour):
        """(glyph or symbol sprite rectangle, left, top, colour) per drawn quad, from the line's
        top-left in pixels (y down); colour codes push and pop, symbols match first in list order."""
        quads, stack, pen, previous, i = [], [colour], 0, None, 0
        while i < len(text):
            ch = text[i]
            if ch == "[" and text[i:i + 3] == "[-]":
                if len(stack) > 1:
                    stack.pop()
                i += 3
                continue
            if ch == "[" and i + 7 < len(text) and text[i + 7] == "]":
                code = text[i + 1:i + 7]
                if all(c in "0123456789abcdefABCDEF" for c in code):
                    stack.append(tuple(int(code[k:k + 2], 16) for k in (0, 2, 4)))
                    i += 8
                    continue
            symbol = next((s for s in self.symbols if text.startswith(s[0], i)), None)
            if symbol is not None:
                x, y, w, h = self.sprites[symbol[1]]
                quads.append(((x, y, w, h), pen, 0, None))
                pen += w
                previous = None
                i += len(symbol[0])
                continue
            g = self.glyphs.get(ord(ch))
            if g is not None:
                kerning = dict(zip(g["kerning"][0::2], g["kerning"][1::2]))
                if previous:
                    pen += kerning.get(ord(previous), 0)
                if ch != " ":
                    quads.append(((g["x"], g["y"], g["width"], g["height"]), pen + g["offsetX"], g["offsetY"], stack[-1]))
                pen += g["advance"]
                previous = ch
            i += 1
        return quads


def screen(image, x, y):
    """The pixel whose top-left corner is at the level's point (x, y): one unit per pixel, the
    origin at the screen's centre, y up."""
    return image[int(HEIGHT / 2 - y), int(x + WIDTH / 2)][:3].astype(int)


def near(actual, expected, tolerance):
    return all(abs(int(a) - e) <= tolerance for a, e in zip(actual, expected))


def check_glyphs(image, font, text, left, top, colour, what, clip=None):
    """Every fully covered texel of every glyph quad shows its colour on screen (black outside
    the clip columns (x0, x1) of the level's x, a pixel either side of the edge left out).
    Returns the number of pixels compared."""
    count = 0
    for (gx, gy, gw, gh), qx, qy, c in font.layout(text, colour):
        if c is None:
            continue
        for ty in range(gh):
            for tx in range(gw):
                if font.image[gy + ty, gx + tx, 3] != 255:
                    continue
                x, y = left + qx + tx, top - qy - ty
                expected = c
                if clip is not None and not (clip[0] + 1 <= x < clip[1] - 1):
                    if clip[0] - 1 <= x < clip[1] + 1:
                        continue
                    expected = (0, 0, 0)
                actual = screen(image, x, y)
                check(near(actual, expected, 3), "%s: the texel at (%d, %d) shows %s, not %s" % (what, x, y, list(actual), expected))
                count += 1
    return count


def freetype_layout(face_path, text, size):
    """The pen positions and rendered bitmaps of FreeType's unhinted glyphs, as the engine asks."""
    face = freetype.Face(face_path)
    face.set_char_size(size * 64, 0, 72, 72)
    pen, glyphs = 0, []
    for ch in text:
        face.load_char(ch, freetype.FT_LOAD_NO_HINTING | freetype.FT_LOAD_RENDER)
        slot = face.glyph
        bitmap = slot.bitmap
        rows = [bytes(bitmap.buffer[r * bitmap.pitch:r * bitmap.pitch + bitmap.width]) for r in range(bitmap.rows)]
        glyphs.append((pen, slot.bitmap_left, slot.bitmap_top, bitmap.width, bitmap.rows, rows))
        pen += int(math.floor(slot.metrics.horiAdvance / 64.0 + 0.5))
    return pen, glyphs


def main():
    player, data, content, face_path = sys.argv[1:5]
    with LevelRun(data, "korva-widgetkittext-") as run:
        run.shell(width=WIDTH, height=HEIGHT)
        shot = run.path("text.png")
        # The input's collider spans x -150..50, y -102..-78; (110, 342) from the top left is (-50, -102 + 12).
        status, log = run.play(player, "10 0 began 110 342\n12 0 ended 110 342\n16 keyboard text abcdefg\n20 keyboard done\n"
                               "24 0 began 319 479\n26 0 ended 319 479\n", frames=FRAMES, extra=["--screenshot", shot])
        check(status == 0, "the player exited with %d" % status)
        if status != 0 or not os.path.exists(shot):
            print(log[-4000:])
            raise SystemExit("FAILED: no run")
        lines = [line for line in log.splitlines() if line.startswith("probe ")]

        def logged(text):
            check(text in lines, "the log lacks %r" % text)

        # Localization by key.
        for text in ["probe language now English saved English", "probe get Greeting = Hello, bowler",
                     "probe get Title = Strike!", "probe get Duplicate = new", "probe get Missing key = Missing key",
                     "probe get Lines = First line\\nSecond line", "probe format Pins = 7 pins",
                     "probe format Score = Score: 3 of 10", "probe format Broken = {0 pins",
                     "probe localized label = Hello, bowler",
                     "probe after French saved French label Bonjour, joueur format 7 quilles",
                     "probe after Klingon get Title = Title saved False language French",
                     "probe back to English label Hello, bowler"]:
            logged(text)
        check("cannot be formatted" in log, "the broken placeholder is not reported")
        # The text assets hold the language files' bytes as they are (the mark, CR LF).
        for name in ("English", "French"):
            with open(os.path.join(content, "Resources", name + ".txt"), "rb") as source:
                data = source.read()
            head = data[:3].hex() if len(data) >= 3 else "short"
            weighted = sum(b * (i % 251 + 1) for i, b in enumerate(data))
            logged("probe text asset %s bytes %d head %s crlf %d sum %d" % (name, len(data), head, data.count(b"\r\n"), weighted))
        # Each choice is heard once by every root (the first, English at start-up, only by the root
        # already awake); choosing the current language again is not heard.
        for root, french_count, english_count in [("UI Root", 1, 2), ("Second Root", 1, 1)]:
            heard = [line for line in lines if line.startswith("probe language %s " % root)]
            french = [line for line in heard if line.split()[-2] == "French"]
            english = [line for line in heard if line.split()[-2] == "English"]
            check(len(french) == french_count, "%s heard French %d times" % (root, len(french)))
            check(len(english) == english_count, "%s heard English %d times" % (root, len(english)))
        logged("probe second localization gone True instance kept True 1")
        # A label's own scale for French is taken as it stands; back in English the shared
        # language scale (1 here) of its saved 20 x 20, and the font's label offsets (none).
        logged("probe scaled French 24 22 at -150 -900 shared 1")
        logged("probe scaled English 20 20 at -150 -900 shared 1")

        # The dynamic font's widths are FreeType's advances added up.
        for line in lines:
            if line.startswith("probe measure "):
                _, _, width, text = line.split(" ", 3)
                expected, _ = freetype_layout(face_path, text, SIZE)
                check(int(width) == expected, "%r measures %s, FreeType's advances %d" % (text, width, expected))
        check(sum(line.startswith("probe measure ") for line in lines) == 3, "three measures logged")

        # The wrapped label breaks where a word wrap of the glyph table (100 pixels) does.
        font = GlyphFont(content)
        words, wrapped, current = "aaa bbb ccc dddd".split(" "), [], ""
        for word in words:
            candidate = word if not current else current + " " + word
            if font.width(candidate) <= 100:
                current = candidate
            else:
                wrapped.append(current)
                current = word
        wrapped.append(current)
        logged("probe wrapped printed = " + "\\n".join(wrapped))

        # The input: five of seven characters, submitted, deselected.
        logged("probe input shows abcde| text abcde focus True")
        check(any(line.startswith("probe submit abcde current True") for line in lines), "no submit of abcde")
        selected = [line.split()[3] for line in lines if line.startswith("probe input selected ")]
        check(selected == ["True", "False"], "the input's selection went %s" % selected)
        logged("probe text list = Line 2\\nLine 3")

        # The tooltip at the bottom-right corner stays on screen, touching it.
        corners = [line.split() for line in lines if line.startswith("probe tooltip corners ")]
        check(len(corners) == 1, "no tooltip corners")
        if corners:
            x0, y0, x1, y1 = (float(v) for v in corners[0][3:7])
            check(0 <= min(x0, x1) and max(x0, x1) <= WIDTH + 0.01 and -0.01 <= min(y0, y1) and max(y0, y1) <= HEIGHT,
                  "the tooltip leaves the screen: %s" % corners[0][3:7])
            check(abs(max(x0, x1) - WIDTH) < 1 and abs(min(y0, y1)) < 1, "the tooltip is not in the corner: %s" % corners[0][3:7])

        # The screen.
        image = np.asarray(Image.open(shot).convert("RGBA"))
        check(image.shape[:2] == (HEIGHT, WIDTH), "the screenshot is %s" % (image.shape,))
        white = (255, 255, 255)
        # Pivots: top-left at the position; centred on it (an odd width's half pixel taken back
        # by the alignment); bottom-right at it.
        mid, right = font.width("Mid"), font.width("Right")
        counts = [
            check_glyphs(image, font, "AB[FF0000]Red[-]Wg[00FF00]ok[-]", -150, 230, white, "coded"),
            check_glyphs(image, font, "**c", -150, 110, white, "password"),
            check_glyphs(image, font, "Mid", -(mid // 2), 60 + SIZE // 2, white, "centred"),
            check_glyphs(image, font, "Right", 150 - right, 20 + SIZE, white, "bottom-right"),
            check_glyphs(image, font, "Clipped edge", -150, 30, white, "clipped", clip=(-110, -10)),
        ]
        check(all(c > 10 for c in counts), "too few texels compared: %s" % counts)
        # Symbols: the first that matches wins, so ":))" is the smile and ')'.
        quads = font.layout("Hi :) :))", white)
        smiles = [q for q in quads if q[3] is None]
        check(len(smiles) == 2, "%d symbols laid out" % len(smiles))
        for (sx, sy, sw, sh), qx, qy, _ in smiles:
            centre = screen(image, -150 + qx + sw // 2, 200 - qy - sh // 2)
            check(near(centre, (255, 220, 0), 3), "the smile at %d shows %s" % (qx, list(centre)))
        # Shadow: one copy one pixel right and down, beneath; outline: copies all four ways.
        for name, left, top, offsets in [("Sh", 40, 110, [(1, -1)]), ("Ol", 40, 80, [(1, -1), (-1, 1), (1, 1), (-1, -1)])]:
            check_glyphs(image, font, name, left, top, white, name)
            quads = font.layout(name, white)
            covered = set()
            for (gx, gy, gw, gh), qx, qy, _ in quads:
                for ty in range(gh):
                    for tx in range(gw):
                        if font.image[gy + ty, gx + tx, 3] > 0:
                            covered.add((left + qx + tx, top - qy - ty))
            for dx, dy in offsets:
                blue = 0
                for x, y in covered:
                    if (x + dx, y + dy) not in covered:
                        p = screen(image, x + dx, y + dy)
                        blue += p[2] > 150 and p[0] < 100
                check(blue > 10, "%s: no effect copy at offset (%d, %d)" % (name, dx, dy))

        # The dynamic label against FreeType's rendering: the ink's box within a pixel.
        _, glyphs = freetype_layout(face_path, "Dynamic Caf\u00e9", SIZE)
        _, probe = freetype_layout(face_path, "j", SIZE)
        j_bottom = probe[0][2] - probe[0][4]
        baseline = -20 - SIZE - j_bottom
        ink = []
        for pen, left, top, width, rows, bitmap in glyphs:
            for r in range(rows):
                for c in range(width):
                    if bitmap[r][c] >= 128:
                        ink.append((-150 + pen + left + c, baseline + top - r))
        expected = (min(x for x, _ in ink), max(x for x, _ in ink), min(y for _, y in ink), max(y for _, y in ink))
        # Between the labels above (their lowest ink near y 0) and below (their highest near -52).
        shown = [(x, y) for x in range(-155, 40) for y in range(-48, -8) if screen(image, x, y).mean() >= 128]
        check(len(shown) > 50, "the dynamic label shows %d pixels" % len(shown))
        if shown:
            actual = (min(x for x, _ in shown), max(x for x, _ in shown), min(y for _, y in shown), max(y for _, y in shown))
            check(all(abs(a - e) <= 1 for a, e in zip(actual, expected)),
                  "the dynamic label's ink spans %s, FreeType's %s" % (actual, expected))

    if failures:
        print("\n".join(failures[:40]))
        raise SystemExit("FAILED: %d of %d checks" % (len(failures), checked[0]))
    print("OK: %d checks" % checked[0])


if __name__ == "__main__":
    main()
