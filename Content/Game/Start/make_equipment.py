#!/usr/bin/env python3
"""Writes the balls' and pin sets' pictures and models (Equipment/) and their bundles in
project.json ("ball", "pinset" and "hurdle", which the bundle table of Content/Game/Tables lists),
for every ball and pin set of the game's tables:

- a ball: its icon "<image>_res" (a shaded disc in its colours and pattern), the model that rolls
  on the lane "<model>" (a sphere in its skin, turned by BallSpin with the ball) and the shop's
  turning model "<model>_model" (the same sphere, unlit, turned by Spin);
- a pin set: its icon "<image>_res" (three pins of the set), its variant table "<model>_variants"
  and one model per variant "<model>_<n>" (the turned pin of Equipment/Pins/PinBody.obj, made by
  Content/Game/make_lane_look.py, in the variant's skin);
- the hurdle bundle's "hurdle0", the rack without a hurdle (a bare hurdle object), which every
  game puts on the lane as it starts.

Each ball and pin set needs its look in STYLES below: a table row without one is an error, so no
table row goes without content. Run it after changing the tables or a look.

Usage: make_equipment.py <Content/Game/Start>"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

GAME = "KorvaGame.dll"
FOLDER = "Equipment"
# The looks, by ball model name: base colour, pattern colour and pattern.
BALL_STYLES = {
    "ball_basic": ((40, 70, 200), (240, 240, 240), "band"),
    "ball_heavy": ((30, 120, 50), (15, 15, 15), "dots"),
    "ball_comet": ((235, 120, 20), (255, 230, 60), "stripes"),
    "ball_marble": ((120, 40, 160), (250, 250, 250), "checker"),
}
# The looks, by pin-set model name: body colour, stripe colour and the variants' stripe counts
# (variant n has the n-th count; the variant table gives each of the ten pins its variant).
PIN_STYLES = {
    "classic": ((245, 245, 236), (200, 30, 30), (2, 1, 3)),
    "neon": ((40, 40, 48), (60, 255, 120), (2, 1, 3)),
}
PIN_VARIANTS = [0, 0, 0, 0, 0, 0, 1, 1, 1, 2]
# The lane's ball model is 0.218 across: the models enclose it. The pin mesh is in metres, its
# base at the pin's origin.
LANE_BALL_SCALE = 0.224
PIN_MESH = "Equipment/Pins/PinBody.asset"
# The shop's model, in the slot's units (one a screen point), before the slot's panel.
SHOP_BALL_SCALE = 46
SKIN_SIZE = (128, 64)
ICON_SIZE = 64


def ball_skin(base, pattern_colour, pattern):
    """The sphere's texture: longitude across, latitude down."""
    width, height = SKIN_SIZE
    image = Image.new("RGB", SKIN_SIZE, base)
    draw = ImageDraw.Draw(image)
    if pattern == "band":
        draw.rectangle([0, height * 7 // 16, width, height * 9 // 16], fill=pattern_colour)
    elif pattern == "dots":
        for column in range(8):
            for row in range(1, 4):
                x, y = column * 16 + 8 + (row % 2) * 8, row * 16
                draw.ellipse([x - 4, y - 4, x + 4, y + 4], fill=pattern_colour)
    elif pattern == "stripes":
        for start in range(-height, width, 24):
            draw.polygon([(start, height), (start + 10, height), (start + 10 + height, 0), (start + height, 0)], fill=pattern_colour)
    elif pattern == "checker":
        for column in range(8):
            for row in range(4):
                if (column + row) % 2:
                    draw.rectangle([column * 16, row * 16, column * 16 + 15, row * 16 + 15], fill=pattern_colour)
    else:
        raise SystemExit("unknown ball pattern %r" % pattern)
    return image


def ball_icon(skin):
    """The ball seen from the front: the skin's front half mapped onto a disc, shaded from the
    upper left, transparent around it."""
    size = ICON_SIZE
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    width, height = skin.size
    pixels = skin.load()
    radius = size / 2.0 - 1
    light = (-0.45, -0.55, 0.7)
    norm = math.sqrt(sum(c * c for c in light))
    for y in range(size):
        for x in range(size):
            nx, ny = (x + 0.5 - size / 2.0) / radius, (y + 0.5 - size / 2.0) / radius
            rr = nx * nx + ny * ny
            if rr > 1:
                continue
            nz = math.sqrt(1 - rr)
            longitude = math.atan2(nx, nz)
            latitude = math.asin(max(-1.0, min(1.0, ny)))
            u = int((longitude / (2 * math.pi) + 0.5) * width) % width
            v = min(height - 1, int((latitude / math.pi + 0.5) * height))
            shade = 0.35 + 0.65 * max(0.0, (nx * light[0] + ny * light[1] + nz * light[2]) / norm)
            r, g, b = pixels[u, v]
            icon.putpixel((x, y), (int(r * shade), int(g * shade), int(b * shade), 255))
    return icon


def pin_skin(body, stripe, stripes):
    """The turned pin's texture: its rows run down the pin from the top (0.38 m in 64 rows), the
    stripes round the neck, 0.19 to 0.26 m up, each 2 cm wide so that it shows down the lane."""
    width, height = 32, 64
    image = Image.new("RGB", (width, height), body)
    draw = ImageDraw.Draw(image)
    for n in range(stripes):
        top = 20 + n * 4
        draw.rectangle([0, top, width, top + 2], fill=stripe)
    return image


def pin_icon(body, stripe, stripe_counts):
    size = ICON_SIZE
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(icon)
    for n, x in enumerate((14, 32, 50)):
        draw.ellipse([x - 6, 10, x + 6, 22], fill=body, outline=(90, 90, 90))
        draw.rectangle([x - 3, 18, x + 3, 30], fill=body)
        draw.ellipse([x - 9, 28, x + 9, 58], fill=body, outline=(90, 90, 90))
        for k in range(stripe_counts[n % len(stripe_counts)]):
            draw.rectangle([x - 3, 20 + k * 3, x + 3, 21 + k * 3], fill=stripe)
    return icon


def texture_asset(png):
    return {"class": "Texture2D", "import": {"png": png}}


def material(name, shader, texture):
    return {"class": "Material", "name": name, "shader": shader,
            "properties": {"_MainTex": {"texture": {"asset": texture}}}}


def mesh_object(name, mesh, scale, material_path, scripts=(), position=(0, 0, 0), layer=None):
    """mesh: a built-in mesh's name, or a content path ending in .asset."""
    reference = {"asset": mesh} if mesh.endswith(".asset") else {"builtin": mesh, "class": "Mesh"}
    made = {"name": name, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": list(position), "m_LocalScale": list(scale)}},
        {"class": "MeshFilter", "fields": {"m_Mesh": reference}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"asset": material_path}]}}] + list(scripts)}
    if layer:
        made["layer"] = layer
    return made


class Writer:
    def __init__(self, content):
        self.content = content

    def path(self, *parts):
        return "/".join((FOLDER,) + parts)

    def json(self, relative, value):
        target = os.path.join(self.content, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as out:
            json.dump(value, out, indent=1)
            out.write("\n")

    def png(self, relative, image):
        target = os.path.join(self.content, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        image.save(target, optimize=True)


def balls(writer, rows):
    """The ball bundle's assets, the main one first."""
    assets = []
    for row in rows:
        model, image = row["model"], row["image"]
        if model not in BALL_STYLES:
            raise SystemExit("ball %s (%s) has no look in make_equipment.py" % (row["id"], model))
        skin = ball_skin(*BALL_STYLES[model])
        writer.png(writer.path("Balls", model + "_skin.png"), skin)
        writer.json(writer.path("Balls", model + "_skin.asset"), texture_asset(model + "_skin.png"))
        writer.png(writer.path("Balls", image + "_res.png"), ball_icon(skin))
        icon = writer.path("Balls", image + "_res.asset")
        writer.json(icon, texture_asset(image + "_res.png"))
        skin_asset = writer.path("Balls", model + "_skin.asset")
        lit, unlit = writer.path("Balls", model + "_lit.asset"), writer.path("Balls", model + "_unlit.asset")
        writer.json(lit, material(model + " lit", "Diffuse", skin_asset))
        writer.json(unlit, material(model + " unlit", "Unlit/Texture", skin_asset))
        lane = writer.path("Balls", model + ".prefab")
        writer.json(lane, mesh_object(model, "New-Sphere.fbx", [LANE_BALL_SCALE] * 3, lit, [
            {"script": "BallSpin", "assembly": GAME, "fields": {"turnsPerSecond": 2.0}}]))
        shop = writer.path("Balls", model + "_model.prefab")
        # Tilted towards the viewer so that the turn shows the pattern's top as well.
        writer.json(shop, mesh_object(model + "_model", "New-Sphere.fbx", [SHOP_BALL_SCALE] * 3, unlit, [
            {"script": "Spin", "assembly": GAME, "fields": {"rotationsPerSecond": [0, 0.25, 0]}}], layer="UI"))
        assets += [icon, lane, shop]
    return assets


def pin_sets(writer, rows):
    assets = []
    for row in rows:
        model, image = row["model"], row["image"]
        if model not in PIN_STYLES:
            raise SystemExit("pin set %s (%s) has no look in make_equipment.py" % (row["id"], model))
        body, stripe, counts = PIN_STYLES[model]
        variants = writer.path("Pins", model + "_variants.prefab")
        writer.json(variants, {"name": model + "_variants", "components": [
            {"script": "PinVariantTable", "assembly": GAME, "fields": {"variants": PIN_VARIANTS}}]})
        writer.png(writer.path("Pins", image + "_res.png"), pin_icon(body, stripe, counts))
        icon = writer.path("Pins", image + "_res.asset")
        writer.json(icon, texture_asset(image + "_res.png"))
        assets += [variants, icon]
        for variant, count in enumerate(counts):
            name = "%s_%d" % (model, variant)
            writer.png(writer.path("Pins", name + "_skin.png"), pin_skin(body, stripe, count))
            writer.json(writer.path("Pins", name + "_skin.asset"), texture_asset(name + "_skin.png"))
            lit = writer.path("Pins", name + "_lit.asset")
            writer.json(lit, material(name + " lit", "Diffuse", writer.path("Pins", name + "_skin.asset")))
            prefab = writer.path("Pins", name + ".prefab")
            writer.json(prefab, mesh_object(name, PIN_MESH, (1, 1, 1), lit))
            assets.append(prefab)
    return assets


def hurdles(writer):
    """The hurdle bundle: the hurdle loader's type 0, the plain rack, which each game shows first."""
    prefab = writer.path("Hurdles", "hurdle0.prefab")
    writer.json(prefab, {"name": "hurdle0", "components": [{"script": "HurdleObject", "assembly": GAME}]})
    return [prefab]


def set_bundle(project, name, assets):
    bundles = project.setdefault("bundles", [])
    entry = {"name": name, "assets": assets}
    for index, bundle in enumerate(bundles):
        if bundle.get("name") == name:
            bundles[index] = entry
            return
    bundles.append(entry)


def main():
    content = sys.argv[1]
    tables_path = os.path.join(content, "..", "Tables", "tables.json")
    with open(tables_path, encoding="utf-8") as f:
        tables = json.load(f)["tables"]
    writer = Writer(content)
    ball_assets = balls(writer, tables["ball_table.txt"])
    pin_assets = pin_sets(writer, tables["pin_table.txt"])
    project_path = os.path.join(content, "project.json")
    with open(project_path, encoding="utf-8") as f:
        text = f.read()
    project = json.loads(text)
    set_bundle(project, "ball", ball_assets)
    set_bundle(project, "pinset", pin_assets)
    set_bundle(project, "hurdle", hurdles(writer))
    # The bundles are the file's last member: only they are rewritten, one a line, so that the
    # rest of the hand-kept file stays as it stands.
    start = text.index('"bundles"')
    bundles = ",\n    ".join(json.dumps(bundle, ensure_ascii=False) for bundle in project["bundles"])
    with open(project_path, "w", encoding="utf-8") as out:
        out.write(text[:start] + '"bundles": [\n    ' + bundles + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
