#!/usr/bin/env python3
"""Packs the images an atlas description lists into one PNG and writes the content files of the
widget kit's atlas around it: the texture and material assets and the atlas prefab (a game object
with a UIAtlas of one record per image), in pixel units, and as copies in texture coordinates and
with premultiplied alpha.

Usage: atlas_maker.py <description.json> <output folder> <content path of the output folder>
                      [--plain] [--made FILE] [--stamp FILE]
--plain writes the pixel-unit atlas alone. --made keeps a digest of the description and of the
drawing code in FILE and makes nothing while both are unchanged and the outputs exist, so a
build keeps the committed files; --stamp touches FILE when done.

The description:
  {"name": "Kit", "size": [128, 128], "gap": 2,
   "shader": "Kit/Unlit Transparent Colored", "premultipliedShader": "Kit/Premultiplied Colored",
   "images": [
     {"name": "red", "size": [31, 21], "colour": [255, 0, 0, 255]},
     {"name": "blue", "size": [20, 10], "colour": [0, 0, 255, 255], "trimmed": [4, 2, 6, 3]},
     {"name": "nine", "cell": [8, 8], "cells": [[c, c, c], [c, c, c], [c, c, c]], "border": [8, 8, 8, 8]}]}
An image is one colour of a size, a grid of cells (rows from the top) of one size each, or an
icon of a size drawn from its description ("icon", icons.py). "textures" lists further icons
written as textures of their own beside the atlas (name.png and name.asset), for particles.
"trimmed" is the transparent space (left, top, right, bottom pixels) cut off the image: stored as
its padding, fractions of the packed size. "border" (left, top, right, bottom pixels) makes the
record's inner rectangle. Images are packed in rows in the order given, "gap" pixels apart and
from the edges, the rest transparent."""
import hashlib
import json
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icons  # noqa: E402


def image_size(entry):
    if "cells" in entry:
        return len(entry["cells"][0]) * entry["cell"][0], len(entry["cells"]) * entry["cell"][1]
    return tuple(entry["size"])


def draw(entry):
    if "icon" in entry:
        return icons.draw_icon(entry)
    width, height = image_size(entry)
    image = Image.new("RGBA", (width, height))
    if "cells" in entry:
        cw, ch = entry["cell"]
        for row, colours in enumerate(entry["cells"]):
            for column, colour in enumerate(colours):
                image.paste(tuple(colour), (column * cw, row * ch, (column + 1) * cw, (row + 1) * ch))
    else:
        image.paste(tuple(entry["colour"]), (0, 0, width, height))
    return image


def pack(description):
    """Each image's place, (x, y) of its top-left pixel, rows from the top."""
    atlas_width, atlas_height = description["size"]
    gap = description.get("gap", 2)
    x, y, row_height = gap, gap, 0
    places = []
    for entry in description["images"]:
        width, height = image_size(entry)
        if x + width + gap > atlas_width:
            x, y, row_height = gap, y + row_height + gap, 0
        if x + width + gap > atlas_width or y + height + gap > atlas_height:
            raise SystemExit("atlas_maker: %s does not fit in %d x %d" % (entry["name"], atlas_width, atlas_height))
        places.append((x, y))
        x += width + gap
        row_height = max(row_height, height)
    return places


def records(description):
    """The records as the atlas stores them in pixels: name, outer and inner (x, y, width,
    height, y from the top) and paddings."""
    result = []
    for entry, (x, y) in zip(description["images"], pack(description)):
        width, height = image_size(entry)
        left, top, right, bottom = entry.get("border", (0, 0, 0, 0))
        trim = entry.get("trimmed", (0, 0, 0, 0))
        result.append({
            "name": entry["name"],
            "outer": [x, y, width, height],
            "inner": [x + left, y + top, width - left - right, height - top - bottom],
            "paddingLeft": trim[0] / width, "paddingTop": trim[1] / height,
            "paddingRight": trim[2] / width, "paddingBottom": trim[3] / height,
        })
    return result


def to_texture_coordinates(rect, width, height):
    x, y, w, h = rect
    return [x / width, 1 - (y + h) / height, w / width, h / height]


def render(description, premultiplied):
    atlas = Image.new("RGBA", tuple(description["size"]))
    for entry, place in zip(description["images"], pack(description)):
        atlas.paste(draw(entry), place)
    if premultiplied:
        pixels = [(r * a // 255, g * a // 255, b * a // 255, a) for r, g, b, a in atlas.getdata()]
        atlas.putdata(pixels)
    return atlas


def write_json(path, value):
    with open(path, "w") as out:
        json.dump(value, out, indent=1)
        out.write("\n")


def option(args, name):
    if name in args:
        at = args.index(name)
        if at + 1 >= len(args):
            raise SystemExit("atlas_maker: %s needs a file" % name)
        return args[at + 1]
    return None


def recipe(description):
    """The digest of what the outputs are made from: the description and this folder's code."""
    digest = hashlib.sha256(json.dumps(description, sort_keys=True).encode())
    here = os.path.dirname(os.path.abspath(__file__))
    for code in ("atlas_maker.py", "icons.py"):
        with open(os.path.join(here, code), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()


def write_textures(description, output, content_path):
    for entry in description.get("textures", []):
        icons.draw_icon(entry).save(os.path.join(output, entry["name"] + ".png"))
        write_json(os.path.join(output, entry["name"] + ".asset"),
                   {"class": "Texture2D", "import": {"png": entry["name"] + ".png"}})


def main():
    description_path, output, content_path = sys.argv[1], sys.argv[2], sys.argv[3].rstrip("/")
    args = sys.argv[4:]
    with open(description_path) as source:
        description = json.load(source)
    name = description["name"]
    width, height = description["size"]
    made_path, stamp = option(args, "--made"), option(args, "--stamp")
    wanted = recipe(description)
    outputs = [os.path.join(output, name + ".png"), os.path.join(output, name + ".prefab")] + \
        [os.path.join(output, entry["name"] + ".png") for entry in description.get("textures", [])]
    if made_path and os.path.exists(made_path) and all(os.path.exists(p) for p in outputs):
        with open(made_path) as f:
            if f.read().strip() == wanted:
                outputs = None
    if outputs is not None:
        make(description, output, content_path, "--plain" in args)
        if made_path:
            with open(made_path, "w") as f:
                f.write(wanted + "\n")
        print("atlas_maker: made %s" % name)
    if stamp:
        with open(stamp, "w") as f:
            f.write("made\n")


def make(description, output, content_path, plain):
    name = description["name"]
    width, height = description["size"]
    os.makedirs(output, exist_ok=True)
    write_textures(description, output, content_path)
    variants = [(name, False, description["shader"], False)]
    if not plain:
        variants += [(name + "TexCoords", False, description["shader"], True),
                     (name + "Premultiplied", True, description["premultipliedShader"], False)]
    for variant, premultiplied, shader, texture_coordinates in variants:
        texture = name + ("Premultiplied" if premultiplied else "")
        if not texture_coordinates:
            render(description, premultiplied).save(os.path.join(output, texture + ".png"))
            write_json(os.path.join(output, texture + ".asset"),
                       {"class": "Texture2D", "import": {"png": texture + ".png"}})
            write_json(os.path.join(output, texture + "Material.asset"),
                       {"class": "Material", "shader": shader,
                        "properties": {"_MainTex": {"texture": {"asset": content_path + "/" + texture + ".asset"}}}})
        sprites = []
        for record in records(description):
            if texture_coordinates:
                record = dict(record, outer=to_texture_coordinates(record["outer"], width, height),
                              inner=to_texture_coordinates(record["inner"], width, height))
            sprites.append(record)
        write_json(os.path.join(output, variant + ".prefab"), {
            "name": variant + " Atlas",
            "components": [{"script": "UIAtlas", "assembly": "KorvaGame.dll", "fields": {
                "mMaterial": {"asset": content_path + "/" + texture + "Material.asset"},
                "mSprites": sprites,
                "mCoordinates": 1 if texture_coordinates else 0,
                "mPixelSize": 1}}]})


if __name__ == "__main__":
    main()
