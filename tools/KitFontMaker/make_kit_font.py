#!/usr/bin/python3
"""Renders a TrueType face at a pixel size into a glyph texture for the widget kit's bitmap font,
and writes the content the builder reads: the texture (PNG and its asset), a material on the
kit's text shader, and a prefab holding a UIFont with the glyph table (rectangles, offsets from
the pen and the line top, advances, kerning pairs).

Usage: make_kit_font.py <face.ttf> <pixel size> <name> <content folder> <subfolder>
The prefab is <subfolder>/<name>.prefab; the texture and material sit beside it."""
import json
import os
import sys

import freetype
from PIL import Image

# Printable ASCII and the accented letters the game's languages use.
CHARACTERS = [chr(c) for c in range(32, 127)] + list("àâçèéêëîïôùûüÀÇÉÈ")
TEXTURE_SIZE = 256
PADDING = 1
SHADER = "Kit/Unlit Transparent Colored"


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
    # White glyphs whose coverage is their alpha: the text colour tints them.
    rgba = Image.merge("RGBA", (Image.new("L", atlas.size, 255),) * 3 + (atlas,))
    return rgba, glyphs, baseline


def main():
    face_path, size, name, content, subfolder = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
    image, glyphs, baseline = render(face_path, size)
    folder = os.path.join(content, subfolder)
    os.makedirs(folder, exist_ok=True)
    image.save(os.path.join(folder, name + ".png"), optimize=False)

    def write(file_name, value):
        with open(os.path.join(folder, file_name), "w", encoding="utf-8") as out:
            json.dump(value, out, indent=1, ensure_ascii=False)
            out.write("\n")

    write(name + "Texture.asset", {"class": "Texture2D", "name": name, "import": {"png": name + ".png"},
                                   "fields": {"m_FilterMode": 0}})
    write(name + "Material.asset", {"class": "Material", "name": name, "shader": SHADER, "properties": {
        "_MainTex": {"texture": {"asset": subfolder + "/" + name + "Texture.asset"}}}})
    write(name + ".prefab", {"name": name, "components": [{"script": "UIFont", "fields": {
        "mMaterial": {"asset": subfolder + "/" + name + "Material.asset"},
        "mGlyphSet": {"mSaved": glyphs, "lineHeight": size, "baseline": baseline,
                      "textureWidth": TEXTURE_SIZE, "textureHeight": TEXTURE_SIZE}}}]})


if __name__ == "__main__":
    main()
