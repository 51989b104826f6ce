"""Screenshots against the golden PNGs in Tests/EndToEnd/Golden, within a tolerance: a pixel
differs when one of its channels is off by more than LEVEL, and a shot passes with at most
`share` of the compared pixels differing (antialiasing and the GPU's rounding move edges by a
pixel). Places are in the 320 x 480 touch screen's units (scaled to the shot's size): `box`
limits the comparison to a rectangle (left, top, right, bottom), `masks` leave rectangles out of
it. A shot that fails is kept beside the test's working folder as <golden name>-actual.png.
Pillow is imported on use, so that runs which only share the match scripts need not have it."""
import os
import shutil

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Golden")
LEVEL = 40
SCREEN_WIDTH = 320


def load(path):
    """The PNG's pixels, or None while it is missing or not completely written."""
    from PIL import Image
    try:
        with Image.open(path) as image:
            return image.convert("RGB")
    except (OSError, SyntaxError):
        return None


# The start scene's atlas description and the tint of its buttons' faces (make_content.py's).
ATLAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Start", "Atlas", "atlas.json")
BUTTON_TINT = (0.25, 0.45, 0.8)


def atlas_colour(name, tint=(1, 1, 1), cell=(1, 1)):
    """A cell's colour (r, g, b) of the atlas's image `name` under a widget's tint: the middle cell
    (1, 1) of a nine-cell image is its face, (0, 0) its rim; a one-colour image has one, and an
    icon its description's main colour."""
    import json
    with open(ATLAS, encoding="utf-8") as f:
        image = next(image for image in json.load(f)["images"] if image["name"] == name)
    if "cells" in image:
        colour = image["cells"][cell[0]][cell[1]]
    else:
        colour = image["icon"]["colour"] if "icon" in image else image["colour"]
    return tuple(int(round(c * t)) for c, t in zip(colour[:3], tint))


def near(seen, wanted, tolerance=12):
    return max(abs(a - b) for a, b in zip(seen, wanted)) <= tolerance


# The currencies' icons, by kind (gold, chips, tickets). A drawn icon is within a few levels a
# channel of its atlas picture (nearest_icon's difference); a flat square of the icon's main
# colour is some 20 off.
CURRENCY_ICONS = ["icon_gold", "icon_chips", "icon_ticket"]
ICON_OFF = 12


def nearest_icon(image, x, y, size, background, names):
    """Which of the atlas's pictures `names`, laid over the colour `background` and drawn size x
    size layout units around the layout point (x, y), is nearest what the shot shows there, and its
    mean difference per channel. The shaded icons have no flat middle to read one colour at, so
    the whole drawn square is compared."""
    import json
    from PIL import Image
    folder = os.path.dirname(ATLAS)
    with open(os.path.join(folder, "Screens.prefab"), encoding="utf-8") as f:
        sprites = {s["name"]: s["outer"] for s in json.load(f)["components"][0]["fields"]["mSprites"]}
    atlas = Image.open(os.path.join(folder, "Screens.png")).convert("RGBA")
    half = size / 2.0
    left, top = screen_point(image, x - half, y + half)
    right, bottom = screen_point(image, x + half, y - half)
    drawn = list(image.convert("RGB").crop((left, top, right, bottom)).resize((size, size), Image.BOX).getdata())
    best = None
    for name in names:
        u, v, w, h = sprites[name]
        picture = Image.new("RGBA", (w, h), tuple(background) + (255,))
        picture.alpha_composite(atlas.crop((u, v, u + w, v + h)))
        picture = picture.convert("RGB").resize((size, size), Image.BOX)
        off = sum(abs(a - b) for p, q in zip(drawn, picture.getdata()) for a, b in zip(p, q)) / (3.0 * size ** 2)
        if best is None or off < best[1]:
            best = (name, off)
    return best


def screen_point(image, x, y):
    """The pixel of the layout's point (x, y) around the screen's centre (y up)."""
    scale = image.size[0] / float(SCREEN_WIDTH)
    return int((SCREEN_WIDTH / 2 + x) * scale), int((image.size[1] / scale / 2 - y) * scale)


def _prepared(image, box, masks):
    from PIL import ImageDraw
    scale = image.size[0] / float(SCREEN_WIDTH)
    if masks:
        image = image.copy()
        draw = ImageDraw.Draw(image)
        for left, top, right, bottom in masks:
            draw.rectangle([left * scale, top * scale, right * scale, bottom * scale], fill=(0, 0, 0))
    if box:
        image = image.crop(tuple(int(v * scale) for v in box))
    return image


def compare(shot, name, share=0.005, update=False, box=None, masks=()):
    """None when the shot matches the golden `name`, else what differs. With update the golden
    is written from the shot instead (to be checked by eye)."""
    golden_path = os.path.join(FOLDER, name)
    if update:
        shutil.copy(shot, golden_path)
        return None
    actual = load(shot)
    if actual is None:
        return "no screenshot at %s" % shot
    expected = load(golden_path)
    if expected is None:
        return "no golden image %s" % golden_path
    if actual.size != expected.size:
        return "the screenshot is %s, the golden %s %s" % (actual.size, name, expected.size)
    from PIL import ImageChops
    red, green, blue = ImageChops.difference(_prepared(actual, box, masks), _prepared(expected, box, masks)).split()
    largest = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    differing = sum(1 for v in largest.getdata() if v > LEVEL)
    limit = int(largest.size[0] * largest.size[1] * share)
    if differing > limit:
        kept = os.path.abspath(os.path.splitext(name)[0] + "-actual.png")
        shutil.copy(shot, kept)
        return "the screenshot differs from %s in %d pixels (at most %d); it is kept as %s" % (name, differing, limit, kept)
    return None
