"""Screenshots against the golden PNGs in Tests/EndToEnd/Golden, within a tolerance: a pixel
differs when one of its channels is off by more than LEVEL, and a shot passes with at most
`share` of its pixels differing (antialiasing and the GPU's rounding move edges by a pixel)."""
import os
import shutil

from PIL import Image, ImageChops

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Golden")
LEVEL = 40


def load(path):
    """The PNG's pixels, or None while it is missing or not completely written."""
    try:
        with Image.open(path) as image:
            return image.convert("RGB")
    except (OSError, SyntaxError):
        return None


def compare(shot, name, share=0.005, update=False):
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
    red, green, blue = ImageChops.difference(actual, expected).split()
    largest = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    differing = sum(1 for v in largest.getdata() if v > LEVEL)
    limit = int(actual.size[0] * actual.size[1] * share)
    if differing > limit:
        return "the screenshot differs from %s in %d pixels (at most %d)" % (name, differing, limit)
    return None
