"""The examples' controls level (Content/Examples/make_controls.py) as check_examples.py's run of the
touch script leaves it: its screenshots (Pillow, 640 x 960) and the preferences file.

failures(shots, prefs) -> the list of what is wrong, empty when the level did what it shows:
- controls: the background stretched to the screen's edges, the locked button grey (its disabled
  colour) beside the blue "Back" and the background below it, where the recorder's page drew its
  buttons (they went with it), the list's scroll-bar thumb at the top, the note shown, the
  model preview in its rectangle alone (its cube larger in spin-b: the camera zooms in);
- spin-a: the list dragged up, the thumb then at the bottom of its track;
  the note hidden by its checkbox (and the preferences keeping it unchecked), the name typed
  kept there as a name; spin-a / spin-b
  the tile turning once its checkbox is on, still-a / still-b standing after the tap on it;
- controls-end: the tile the "Grow" button tweened 40 pixels right and 1.8 times its size, the
  card dragged down,
  the turntable's tile turned by a sideways drag, the list's thumb back at the top after "Top";
- the second page (more_failures): its new badge blinking and its sale tag glowing red and back
  (their clips on the alpha and colour drivers) over more, pressed, released and icon; zooming
  in as it opens, its image buttons nearer each other in
  opening than their 400 pixels apart in more; the chips image button in its idle face,
  brighter while held (pressed) and idle again (released), the sold-out one in its ticket face throughout; the reward
  icon showing both of its frames over more, pressed, released and icon; the "Wave" button's tile
  120 pixels right in more-end; the motto typed after "Edit" kept in the preferences; the card
  tilted right-side down while dragged right (dragging) with its tag trailing to its left, and
  in more-end level with the tag back 70 pixels above its middle; the tile beside it turned to
  face a point 200 pixels behind the card's middle in more and in more-end (its width the cosine
  of the angle times its height); the poster turned 80 degrees x the last touch's share of the
  way from the screen's middle to its right edge: 0.625 in poster, -0.4375 in more-end (the map's
  drag ended there); the map's marks 150 pixels apart (one unit a pixel), moved left between
  poster and map by the drag of 120 pixels less the 60 that start it (past the touch's drag
  threshold of 40, its first drag event only starts the camera's drag), and gliding on a little
  further left by more-end;
- back: the first level again (its crate back on the tray) after the device's back key."""
import math
import os

from PIL import Image, ImageChops

BACKGROUND = (31, 51, 77)
# Pixel places: the locked and back buttons' faces, the scroll bar's top and bottom, the note,
# the turning tile's box, the tweened tile's row, the card's column, the first level's tray.
# The recorder's test page just before drew its buttons over the top corners (its panel's at the
# left, over Back and below it, the face cam's at the right, over the locked button): the places
# across both faces and below Back include theirs.
LOCKED, BACK = ((430, 60), (500, 50), (600, 40)), ((215, 60), (80, 60), (120, 45))
UNDER_BACK = ((60, 105), (100, 105), (140, 105))
EDGES = ((60, 480), (580, 480), (320, 60), (560, 900))
BAR_COLUMN = 320
NOTE = (480, 290)
SPINNER = (400, 400, 560, 540)
GROWN_ROW, CARD_COLUMN, TURNTABLE_ROW = 800, 480, 570
TRAY = (480, 200, 560, 280)
# The model preview's rectangle, its inner corners and places just outside it.
PREVIEW, PREVIEW_GREY = (240, 860, 400, 940), (64, 64, 64)
PREVIEW_INSIDE, PREVIEW_OUTSIDE = ((245, 865), (395, 935)), ((230, 900), (320, 850), (410, 900))
# The crate's planks (the atlas's crate icon, between its frame's boards).
CRATE = (180, 135, 81)


def near(a, b, tolerance=16):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def yellow(p):
    return p[0] > 200 and p[1] > 180 and p[2] < 90


def changed(a, b, box):
    difference = ImageChops.difference(a.crop(box), b.crop(box)).convert("L")
    return sum(1 for v in difference.getdata() if v > 24)


def width(image, y, test):
    return sum(1 for x in range(image.size[0]) if test(image.getpixel((x, y))))


def span(image, y, test):
    """The first and last pixel of the row that pass the test (None, None for none)."""
    passing = [x for x in range(image.size[0]) if test(image.getpixel((x, y)))]
    return (passing[0], passing[-1]) if passing else (None, None)


def top(image, x, test):
    """The highest pixel of the column that passes the test."""
    return next((y for y in range(image.size[1]) if test(image.getpixel((x, y)))), None)


def orange(p):
    return p[0] > 200 and 100 < p[1] < 160 and p[2] < 90


def failures(shots, prefs):
    found = []

    def check(condition, message):
        if not condition:
            found.append(message)

    start, scrolled, end = shots["controls"], shots["spin-a"], shots["controls-end"]
    edges = [start.getpixel(p) for p in EDGES]
    check(all(near(p, BACKGROUND) for p in edges), "the background is not stretched to the screen's edges: %s" % edges)
    locked, back, under = ([start.getpixel(p) for p in places] for places in (LOCKED, BACK, UNDER_BACK))
    check(all(max(p) - min(p) < 12 and 50 < p[0] < 200 for p in locked) and all(p[2] > p[0] + 60 for p in back) and
          all(near(p, BACKGROUND) for p in under),
          "the locked button is not grey beside the blue Back over the background: %s, %s, %s" % (locked, back, under))
    # The thumb is half the track (five rows of ten shown), 180 to 480 down the screen.
    thumbs = [top(image, BAR_COLUMN, yellow) for image in (start, scrolled)]
    check(None not in thumbs and thumbs[0] < 200 and thumbs[1] - thumbs[0] > 100,
          "the scroll bar's thumb does not go down from the top: its top at %s" % (thumbs,))
    check(yellow(start.getpixel(NOTE)) and near(scrolled.getpixel(NOTE), BACKGROUND),
          "the note is not shown, then hidden by its checkbox: %s, %s" % (start.getpixel(NOTE), scrolled.getpixel(NOTE)))
    check("i Examples.ShowNote 0" in prefs.splitlines(), "the preferences do not keep the note's checkbox off:\n%s" % prefs)
    # Typed "bob mcKAY": a name's capitals where its words start, small letters elsewhere (the
    # file writes a space as \s).
    check("s Examples.PlayerName Bob\\sMckay" in prefs.splitlines(), "the preferences do not keep the typed name as a name:\n%s" % prefs)
    turning, standing = changed(shots["spin-a"], shots["spin-b"], SPINNER), changed(shots["still-a"], shots["still-b"], SPINNER)
    check(turning > 300 and standing == 0, "the tile does not turn, then stand: %d, then %d pixels changed" % (turning, standing))
    tile = lambda p: p[2] > 180 and p[1] > 160 and p[0] < 120
    before, after = span(start, GROWN_ROW, tile), span(end, GROWN_ROW, tile)
    # 60 pixels across around x 160 (its soft edge not counted), then 1.8 times that around x 200.
    widths = [b - a + 1 if a is not None else 0 for a, b in (before, after)]
    centres = [(a + b) / 2.0 if a is not None else 0 for a, b in (before, after)]
    check(45 < widths[0] < 65 and abs(widths[1] / float(max(widths[0], 1)) - 1.8) < 0.15 and abs(centres[0] - 160) < 4 and
          abs(centres[1] - 200) < 4, "the Grow button's tile is not 60 wide at 160, then 108 at 200: %s, %s" % (before, after))
    # The turntable's tile, 80 pixels across, turned about its upright by the sideways drag.
    green = lambda p: p[1] > 180 and p[0] < 190 and p[2] < 120
    before, after = width(start, TURNTABLE_ROW, green), width(end, TURNTABLE_ROW, green)
    check(65 < before < 85 and 0.15 * before < after < 0.9 * before,
          "the turntable's tile is not turned by the drag: %d, then %d pixels wide" % (before, after))
    tops = top(start, CARD_COLUMN, orange), top(end, CARD_COLUMN, orange)
    check(None not in tops and tops[1] - tops[0] >= 40, "the card was not dragged down: its top at %s" % (tops,))
    # The preview camera clears and draws its rectangle only, and zooms in on its cube (red-orange,
    # lit) as it opens: the cube fills more of it later.
    inside, outside = [start.getpixel(p) for p in PREVIEW_INSIDE], [start.getpixel(p) for p in PREVIEW_OUTSIDE]
    check(all(near(p, PREVIEW_GREY, 8) for p in inside) and all(near(p, BACKGROUND) for p in outside),
          "the preview is not drawn in its rectangle alone: %s inside, %s outside" % (inside, outside))
    cube = [sum(1 for p in image.crop(PREVIEW).getdata() if p[0] > 120 and p[0] > p[1] + 50 and p[1] > p[2])
            for image in (start, shots["spin-b"])]
    check(cube[0] > 50 and cube[1] > 2 * cube[0], "the preview does not zoom in on its cube: %s pixels" % cube)
    after_top = top(end, BAR_COLUMN, yellow)
    check(after_top is not None and after_top < 200, "the Top button did not put the list back at its start: the thumb's top at %s" % after_top)
    crate = sum(1 for p in shots["back"].crop(TRAY).getdata() if near(p, CRATE, 12))
    check(crate > 1000, "the back key did not bring back the first level: %d crate pixels on its tray" % crate)
    return found


# The second page: the image buttons' and the reward icon's middles and sizes (pixels) and the
# atlas colours of their faces; the waved tile's row; the card's band; the poster's middle and band.
CHIPS, SOLD_OUT, REWARD = (120, 260), (520, 260), (320, 260)
BUTTON_SIZE, REWARD_SIZE = (140, 100), (100, 100)
BADGE, SALE = (180, 218), (320, 330)
# The badge's colour (make_controls.py), drawn at the chips icon's corner over the background.
BADGE_RED = (230, 51, 51)
CHIPS_IDLE, CHIPS_PRESSED, TICKET = (60, 170, 240), (110, 200, 255), (220, 90, 220)
# The band of both image buttons while the page's view shrinks from 1.25 times the screen's.
SHOP_BAND = (0, 150, 640, 370)
GOLD = ((240, 190, 40), (255, 215, 80))
WAVER_ROW = 520
CARD_BAND = (0, 560, 640, 820)
POSTER, POSTER_BAND = (520, 880), (0, 800, 640, 960)
POINTER, AIM_BEHIND = (570, 700), 200
MAP_ROW, MAP_EDGES = 864, (19, 403)


# The examples' atlas, whose icons are shaded: their middles show highlights and rims, so each
# face is read where its icon is flat in its main colour.
ATLAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Examples", "Atlas")
FLAT = 6


def flat_point(centre, size, faces):
    """The screen pixel of a widget (centre and size in pixels) over the flattest 2 x 2 texels
    that every one of its faces ((sprite name, main colour) pairs, drawn at the same place) has in
    its main colour, the nearest such to the middle: bilinear sampling between those four texels
    gives the colour itself. None when the atlas has no such place within FLAT."""
    import json
    with open(os.path.join(ATLAS, "Screens.prefab"), encoding="utf-8") as f:
        sprites = {s["name"]: s["outer"] for s in json.load(f)["components"][0]["fields"]["mSprites"]}
    atlas = Image.open(os.path.join(ATLAS, "Screens.png")).convert("RGBA")
    crops = []
    for name, colour in faces:
        x, y, w, h = sprites[name]
        crops.append((atlas.crop((x, y, x + w, y + h)), colour))
    width, height = crops[0][0].size
    best = None
    for v in range(height - 1):
        for u in range(width - 1):
            texels = [(crop.getpixel((u + du, v + dv)), colour) for crop, colour in crops for du in (0, 1) for dv in (0, 1)]
            if any(t[3] != 255 for t, _ in texels):
                continue
            off = max(abs(a - b) for t, colour in texels for a, b in zip(t, colour))
            key = (off, (u + 1 - width / 2.0) ** 2 + (v + 1 - height / 2.0) ** 2)
            if off <= FLAT and (best is None or key < best[0]):
                best = (key, (u + 1, v + 1))
    if best is None:
        return None
    u, v = best[1]
    return (int(centre[0] - size[0] / 2.0 + u * size[0] / float(width)),
            int(centre[1] - size[1] / 2.0 + v * size[1] / float(height)))


def box(image, area, test):
    """The bounding box (left, top, right, bottom) of the pixels in the area that pass the test."""
    x0, y0, x1, y1 = area
    points = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if test(image.getpixel((x, y)))]
    if not points:
        return None
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return min(xs), min(ys), max(xs), max(ys)


def aspect(image, centre, area, test):
    """Width over height of the tile of the test's colour through the centre (its row and its
    column within the area)."""
    x, y = centre
    across = sum(1 for i in range(image.size[0]) if test(image.getpixel((i, y))))
    down = sum(1 for j in range(area[1], area[3]) if test(image.getpixel((x, j))))
    return across / float(max(down, 1))


def middle(found):
    return ((found[0] + found[2]) / 2.0, (found[1] + found[3]) / 2.0)


def card_and_tag(image):
    """The card's box, the rise of its top edge from 60 pixels left of its middle to 60 right
    (positive: the right side lower) and the tag's box; None for what is not found."""
    card = box(image, CARD_BAND, orange)
    tag = box(image, CARD_BAND, yellow)
    if card is None:
        return None, None, tag
    cx = int(middle(card)[0])
    band = (CARD_BAND[1], CARD_BAND[3])
    edges = [next((y for y in range(*band) if orange(image.getpixel((x, y)))), None) for x in (cx - 60, cx + 60)]
    return card, (edges[1] - edges[0]) if None not in edges else None, tag


def more_failures(shots, prefs):
    found = []

    def check(condition, message):
        if not condition:
            found.append(message)

    apart = []
    for name in ("opening", "more"):
        # The icons' outlines are not alike (the ticket is tilted), so each face is placed by the
        # middle of its colour's box, not by its pixels along one row.
        faces = [box(shots[name], SHOP_BAND, lambda p, c=colour: near(p, c, 10)) for colour in (CHIPS_IDLE, TICKET)]
        apart.append(middle(faces[1])[0] - middle(faces[0])[0] if None not in faces else None)
    check(None not in apart and 320 < apart[0] < 390 and abs(apart[1] - 400) <= 2,
          "the page does not zoom in as it opens: its image buttons %s pixels apart" % apart)
    chips = flat_point(CHIPS, BUTTON_SIZE, (("shop_chips_1", CHIPS_IDLE), ("shop_chips_2", CHIPS_PRESSED)))
    ticket = flat_point(SOLD_OUT, BUTTON_SIZE, (("shop_ticket_1", TICKET),))
    coins = [flat_point(REWARD, REWARD_SIZE, ((name, gold),)) for name, gold in zip(("shop_gold_1", "shop_gold_2"), GOLD)]
    check(None not in [chips, ticket] + coins, "the atlas's chips, ticket or coin icons have no flat place: %s" % ([chips, ticket] + coins,))
    if None in [chips, ticket] + coins:
        return found
    faces = [shots[name].getpixel(chips) for name in ("more", "pressed", "released")]
    check(near(faces[0], CHIPS_IDLE, 10) and near(faces[1], CHIPS_PRESSED, 10) and near(faces[2], CHIPS_IDLE, 10),
          "the image button is not idle, pressed, then idle again at %s: %s" % (chips, faces))
    sold = [shots[name].getpixel(ticket) for name in ("more", "more-end")]
    check(all(near(p, TICKET, 10) for p in sold), "the sold-out image button does not keep its disabled face at %s: %s" % (ticket, sold))
    # Over the same four shots, a quarter second apart: the red badge's alpha (its clip on the
    # alpha driver) over the background beside the chips icon, each pixel the blend of the two at
    # the alpha its red gives, and the sale tag's colour (its clip on the colour driver) between
    # white and red.
    badge = [shots[name].getpixel(BADGE) for name in ("more", "pressed", "released", "icon")]
    alphas = [(p[0] - BACKGROUND[0]) / float(BADGE_RED[0] - BACKGROUND[0]) for p in badge]
    blended = all(near(p, [u + a * (r - u) for u, r in zip(BACKGROUND, BADGE_RED)], 8) for p, a in zip(badge, alphas))
    sale = [shots[name].getpixel(SALE) for name in ("more", "pressed", "released", "icon")]
    spread = lambda pixels, channel: max(p[channel] for p in pixels) - min(p[channel] for p in pixels)
    check(max(alphas) - min(alphas) > 0.5 and blended, "the new badge does not blink: %s" % badge)
    check(min(p[0] for p in sale) > 240 and spread(sale, 1) > 100 and all(abs(p[1] - p[2]) < 8 for p in sale),
          "the sale tag does not glow between white and red: %s" % sale)
    # The two coin frames are flat in different places: each is looked for at its own.
    frames = [[shots[name].getpixel(at) for name in ("more", "pressed", "released", "icon")] for at in coins]
    check(all(any(near(p, gold, 8) for p in pixels) for gold, pixels in zip(GOLD, frames)),
          "the reward icon does not show both its frames over 45 frames at %s: %s" % (coins, frames))
    tile = lambda p: p[2] > 180 and p[1] > 160 and p[0] < 120
    spans = [span(shots[name].crop((0, 0, 330, 960)), WAVER_ROW, tile) for name in ("more", "more-end")]
    centres = [(a + b) / 2.0 if a is not None else None for a, b in spans]
    check(None not in centres and abs(centres[0] - 160) < 4 and abs(centres[1] - 280) < 4,
          "the Wave button's clip did not move its tile from 160 to 280: %s" % (spans,))
    check("s Examples.Motto Go\\steam" in prefs.splitlines(), "the preferences do not keep the motto typed after Edit:\n%s" % prefs)
    card, rise, tag = card_and_tag(shots["dragging"])
    check(card is not None and rise is not None and rise >= 6, "the card does not tilt right-side down while dragged right: %s, %s" % (card, rise))
    check(card is not None and tag is not None and middle(card)[0] - middle(tag)[0] > 30,
          "the card's tag does not trail it while dragged: the card %s, the tag %s" % (card, tag))
    card, rise, tag = card_and_tag(shots["more-end"])
    rest = card is not None and tag is not None and rise is not None and abs(rise) <= 2 and \
        abs(middle(card)[0] - middle(tag)[0]) <= 3 and abs(middle(card)[1] - middle(tag)[1] - 70) <= 3
    check(rest and middle(card)[0] > 300, "the dragged card does not rest level with its tag 70 pixels above it: %s, %s, %s" % (card, rise, tag))
    # A turn about the upright narrows a tile by the cosine of its angle; its height, which the
    # turn keeps, is what its soft edge leaves of its size.
    pink = lambda p: p[0] > 200 and 80 < p[1] < 130 and p[2] > 170
    for name in ("more", "more-end"):
        card = box(shots[name], CARD_BAND, orange)
        seen = aspect(shots[name], POINTER, CARD_BAND, pink)
        facing = math.cos(math.atan2(POINTER[0] - middle(card)[0], AIM_BEHIND)) if card else None
        check(facing is not None and abs(seen - facing) < 0.05,
              "the tile beside the card does not face it in %s: %.2f of its height wide, not %s" % (name, seen, facing))
    green = lambda p: p[1] > 180 and p[0] < 190 and p[2] < 120
    # 80 degrees at the edges: the last touch 0.625 of the way to the right (the sold-out tap),
    # then 0.4375 of the way to the left (where the map's drag ended).
    widths = [aspect(shots[name], POSTER, POSTER_BAND, green) for name in ("poster", "more-end")]
    turned = [math.cos(math.radians(80 * x)) for x in (0.625, -0.4375)]
    check(all(abs(seen - facing) < 0.05 for seen, facing in zip(widths, turned)),
          "the poster is not %.2f, then %.2f of its height wide as it turns towards the finger: %s" % (turned[0], turned[1], widths))
    # Marks cut by the map's edges do not count; each mark of a later shot is matched with the
    # nearest one right of it in the earlier (each move is less than their spacing).
    blue = lambda p: p[2] > 180 and p[0] < 100 and p[1] < 150
    marks = [runs(shots[name], MAP_ROW, MAP_EDGES, blue) for name in ("poster", "map", "more-end")]
    gaps = [b - a for a, b in zip(marks[0], marks[0][1:])]

    def moved(before, after):
        steps = [x - min([y for y in before if y > x] or [float("inf")]) for x in after]
        return steps[0] if after and all(abs(step - steps[0]) <= 2 for step in steps) else None

    dragged, glided = moved(marks[0], marks[1]), moved(marks[1], marks[2])
    check(len(gaps) >= 2 and all(abs(g - 150) <= 2 for g in gaps) and dragged is not None and abs(dragged + 60) <= 3 and
          glided is not None and -35 <= glided <= -8,
          "the map's marks are not 150 pixels apart, dragged 60 pixels left and gliding on: %s, %s, then %s" % tuple(marks))
    return found


def runs(image, y, edges, test):
    """The middles of the runs of pixels of the row that pass the test, each wholly between the
    edges (left, right columns)."""
    middles, start = [], None
    for x in range(edges[0], edges[1] + 1):
        inside = x < edges[1] and test(image.getpixel((x, y)))
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            if start > edges[0] and x < edges[1]:
                middles.append((start + x - 1) / 2.0)
            start = None
    return middles


def load(path_of):
    """The levels' screenshots by name, path_of giving each file's path."""
    return {name: Image.open(path_of(name + ".png")).convert("RGB")
            for name in ("controls", "spin-a", "spin-b", "still-a", "still-b", "controls-end", "more", "pressed", "released", "icon",
                         "opening", "poster", "dragging", "map", "more-end", "back")}
