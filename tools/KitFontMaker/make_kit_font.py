#!/usr/bin/python3
"""Renders a TrueType face at a pixel size into a kit atlas for the widget kit's bitmap font, and
writes the content the builder reads: the atlas texture (PNG and its asset), its material on the
kit's shader, a prefab holding the UIAtlas (the glyph area, two emoticon sprites and a white
block) and a
prefab holding a UIFont in that atlas with the glyph table (rectangles, offsets from the pen and
the line top, advances, kerning pairs) and the symbols ":)" and ":))" drawn as the emoticons.

Usage: make_kit_font.py <face.ttf> <pixel size> <name> <content folder> <subfolder>
The font's prefab is <subfolder>/<name>.prefab; the atlas's is <name>Atlas.prefab beside it."""
import json
import os
import sys

import freetype
from PIL import Image, ImageDraw

# Printable ASCII and the accented letters the game's languages use.
CHARACTERS = [chr(c) for c in range(32, 127)] + list("àâçèéêëîïôùûüÀÇÉÈ")
TEXTURE_SIZE = 256
PADDING = 1
SHADER = "Kit/Unlit Transparent Colored"
# The emoticons below the glyphs: name, sequence, size, colour.
SYMBOLS = [("smile", ":)", (16, 16), (255, 220, 0)), ("grin", ":))", (24, 16), (0, 200, 255))]


def render(face_path, size):
    face = freetype.Face(face_path)
    face.set_pixel_sizes(0, size)
    baseline = round(face.size.ascender / 64.0)
    glyphs, bitmaps = [], []
    x, y, row_height = PADDING, PADDING, 0
    atlas = Image.new("L", (TEXTURE_SIZE, TEXTURE_SIZE), 0)
    for ch in CHARACTERS:
        face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL)
        slot = face.glyph
        bitmap = slot.bitmap
        width, height = bitmap.width, bitmap.rows
        if x + width + PADDING > TEXTURE_SIZE:
            x, y, row_height = PADDING, y + row_height + PADDING, 0
        if y + height + PADDING > TEXTURE_SIZE:
            raise SystemExit("the glyphs do not fit a %d x %d texture" % (TEXTURE_SIZE, TEXTURE_SIZE))
        if width and height:
            pixels = bytes(bitmap.buffer) if bitmap.pitch == width else b"".join(
                bytes(bitmap.buffer[r * bitmap.pitch:r * bitmap.pitch + width]) for r in range(height))
            atlas.paste(Image.frombytes("L", (width, height), pixels), (x, y))
        glyphs.append({
            "index": ord(ch), "x": x, "y": y, "width": width, "height": height,
            "offsetX": slot.bitmap_left, "offsetY": baseline - slot.bitmap_top,
            "advance": round(slot.advance.x / 64.0), "channel": 0, "kerning": [],
        })
        x += width + PADDING
        row_height = max(row_height, height)
    if face.has_kerning:
        for glyph in glyphs:
            for previous in CHARACTERS:
                amount = face.get_kerning(previous, chr(glyph["index"])).x
                if amount:
                    glyph["kerning"] += [ord(previous), round(amount / 64.0)]
    glyph_area = y + row_height + PADDING
    # White glyphs whose coverage is their alpha: the text colour tints them.
    rgba = Image.merge("RGBA", (Image.new("L", atlas.size, 255),) * 3 + (atlas,))
    sprites = [{"name": "glyphs", "outer": [0, 0, TEXTURE_SIZE, glyph_area], "inner": [0, 0, TEXTURE_SIZE, glyph_area]}]
    x = PADDING
    for name, _, (width, height), colour in SYMBOLS:
        if glyph_area + height > TEXTURE_SIZE:
            raise SystemExit("the emoticons do not fit below the glyphs")
        ImageDraw.Draw(rgba).ellipse([x, glyph_area, x + width - 1, glyph_area + height - 1], fill=colour + (255,))
        rect = [x, glyph_area, width, height]
        sprites.append({"name": name, "outer": rect, "inner": rect})
        x += width + PADDING
    # A plain block for backgrounds drawn with the text, in the same draw call.
    ImageDraw.Draw(rgba).rectangle([x, glyph_area, x + 3, glyph_area + 3], fill=(255, 255, 255, 255))
    sprites.append({"name": "white", "outer": [x + 1, glyph_area + 1, 2, 2], "inner": [x + 1, glyph_area + 1, 2, 2]})
    return rgba, glyphs, baseline, sprites, glyph_area

def main():
    face_path, size, name, content, subfolder = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
    image, glyphs, baseline, sprites, glyph_area = render(face_path, size)
    folder = os.path.join(content, subfolder)
    os.makedirs(folder, exist_ok=True)
    image.save(os.path.join(folder, name + ".png"), optimize=False)

    def write(file_name, value):
        with open(os.path.join(folder, file_name), "w", encoding="utf-8") as out:
            json.dump(value, out, indent=1, ensure_ascii=False)
            out.write("\n")

    def asset(file_name):
        return {"asset": subfolder + "/" + file_name}

    write(name + "Texture.asset", {"class": "Texture2D", "name": name, "import": {"png": name + ".png"},
                                   "fields": {"m_TextureSettings": {"m_FilterMode": 0}}})
    write(name + "Material.asset", {"class": "Material", "name": name, "shader": SHADER, "properties": {
        "_MainTex": {"texture": asset(name + "Texture.asset")}}})
    write(name + "Atlas.prefab", {"name": name + "Atlas", "components": [{"script": "UIAtlas", "fields": {
        "mMaterial": asset(name + "Material.asset"), "mSprites": sprites, "mCoordinates": 0}}]})
    atlas = asset(name + "Atlas.prefab")
    atlas["component"] = "UIAtlas"
    write(name + ".prefab", {"name": name, "components": [{"script": "UIFont", "fields": {
        "mAtlas": atlas,
        "mGlyphSet": {"spriteName": "glyphs", "mSaved": glyphs, "lineHeight": size, "baseline": baseline,
                      "textureWidth": TEXTURE_SIZE, "textureHeight": glyph_area},
        "mSymbols": [{"sequence": sequence, "spriteName": sprite} for sprite, sequence, _, _ in SYMBOLS]}}]})

if __name__ == "__main__":
    main()
