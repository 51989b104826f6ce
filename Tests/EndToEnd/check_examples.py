#!/usr/bin/env python3
"""check_examples.py PLAYER DATA_FOLDER TOUCH_SCRIPT

The examples' levels (build/ExamplesData) as scripts/play.sh --examples plays them, by their own
touch script (Content/Examples/touches.txt) at 60 frames a second: the crate dragged from its
tray onto the shelf, the hint's colour picked from its drop-down list, the volume slider
dragged from full to a third, the "Tweens" button switching the tween examples on, the "Store" button
loading the store plugin's test screen and its first button tapped. Checked from the log (the
drop into the shelf, both tween examples started, the store's answer, in that order) and the
script's screenshots (Pillow): the hint yellow, the crate's green on the shelf and gone from
the tray, the slider's bar full and green, then a third long and orange (its colours by value), the cubes
moved between the two tween shots, the store screen's buttons drawn.
The store's "More" button leads on to the inventory and the test panels' pages: from the log,
in order, the sword placed in the bag's cell and again in the weapon slot, the chat line said,
the pin placed on the floor, then each page's press at the plugins' stand-ins (request 3027 not
sent without a server, the banner hidden, hurdle 5 picked, attribution's custom event, the
promoboard's cache, the video plugin started, the social network's init, the face cam's
permission asked and the recorder shown), and one level load more than the pages' changes (the
restart); from the shots, the sword's model (blade, guard and grip), the shield's (face, rim and
boss) and the idle crate's (boards and frame) each in their colours, the sword's model gone from
its point and its icon in the cell, then the model back, the idle crate changing size, the chat line under the list, the pin's box on the
floor, the development page's screen picture turned to its second texture, the idle button and
the frame-rate window drawn; each of the recorder's page's calls once (a tap on the controls level's locked button
at the top, where that page drew a button, is not one). The last page's "Next" button leads on to
the controls level and its second page, left by the back key (examples_controls.py reads their shots and the preferences file; the
second page's music is heard fading in). Every shot is laid out well (check_layout.py on the dumps
the player writes beside each)."""
import glob
import os
import subprocess
import sys

import numpy
from PIL import Image, ImageChops

from level_run import LevelRun
import check_layout
import examples_controls
import game_sound

# Places on the 640 x 960 pixel screen: the shelf's and the tray's boxes, the cubes' band.
SHELF = (20, 180, 220, 300)
TRAY = (480, 200, 560, 280)
CUBES = (0, 320, 640, 560)
CRATE = examples_controls.CRATE
HINT = (100, 130, 540, 170)
# The volume slider's bar near its left end and near its right end.
BAR_START, BAR_END = (190, 60), (440, 60)
# The inventory level: the sword's attachment point, the bag's first cell, the idle box, the
# chat list's first line, the floor; the development page's screen picture; the idle page's
# button and frame-rate window.
SWORD_MODEL, FIRST_CELL, MASCOT = (150, 320, 210, 380), (170, 550), (250, 280, 390, 420)
# The models' parts, each in its lit colour (pixels of the start shot), and the least of each
# that its model's box shows: the sword's bronze blade, brass guard and pommel, leather grip;
# the shield's green face, brass rim and steel boss; the crate's boards and darker frame.
MODEL_PARTS = [("sword", (140, 305, 225, 390), [("blade", (248, 168, 69), 200), ("guard", (255, 217, 77), 15),
                                                ("grip", (105, 57, 31), 40)]),
               ("shield", (415, 305, 505, 395), [("face", (94, 188, 70), 800), ("rim", (255, 223, 79), 200),
                                                 ("boss", (213, 223, 238), 40)]),
               ("crate", MASCOT, [("boards", (231, 148, 66), 300), ("frame", (124, 70, 33), 300)])]
# A bag cell's icon (make_more_examples.py), pixels, and the sword's bronze (its atlas entry).
ICON_SIZE = (48, 48)
SWORD_BRONZE = (205, 130, 60)
CHAT_LINE, FLOOR, PICTURE = (40, 715, 200, 745), (350, 625, 610, 695), (24, 872, 104, 952)
IDLE_BUTTON, FRAME_RATE = (0, 0, 100, 100), (300, 10, 450, 70)
# What the later levels log, in this order.
LATER = ["UIStorageSlot Cell(Clone): ", "UIEquipmentSlot Weapon Slot: ", "ChatInput: Strike!", "DragDropSurface: Pin placed on Floor",
         "Game-server request 3027 (testfrnd1,220) not sent", "AdletPlugin: hideBannerView", "HurdlePicker: hurdle 5 ",
         "Plugin call: UploadCustomEvent_()", 'Plugin call: _promoBoardCacheInterstitial("Default")', 'Plugin call: init("16384"',
         "Plugin call: iosInit(", "Plugin call: ClipcastFaceCamRequestRecordingPermission()", "Plugin call: ClipcastShow()"]
# Level loads: the store, "More", ten pages' "Next", the restart, the last page's "Next" to the
# controls, their "Next" to the second page and the back key's return from it.
LOADS = 16
# The helpers page (pixels; "a" before its buttons, "b" after them with a finger held): the
# sprite cycler, the quarter-filled bar's row, the colour-locked and the self-hiding tiles, the
# spinner's locked bar, the leader's and the follower's rows, the clip sequence's box, the
# toggled tile, the two spark bursts, the replayed box, the finger's ring, the snapshot's bar.
CYCLER, FILL_ROW, LOCKED, HIDDEN = (100, 150), (190, 310, 150), (400, 150), (500, 110, 580, 190)
BAR, LEADER_ROWS, FOLLOWER_ROWS = (120, 310), (265, 295), (335, 365)
SEQUENCE, TOGGLED, SPARKS = (430, 190, 670, 430), (80, 500, 160, 580), [(240, 500, 400, 620), (240, 690, 400, 800)]
REPLAYED, RING, SNAPSHOT = (440, 480, 600, 600), (460, 800, 540, 880), (60, 760, 180, 880)
# The see-through squares' overlap; the bobbing ball's column and its marker on the ledge.
OVERLAP, BALL_COLUMN, MARKER = (360, 850), (500, 40, 580, 300), (460, 195, 520, 235)
# Under the see-through box: the filled bar's lit end, and the screen's dark ground beside it.
UNDER_GLASS, GLASS = (200, 150), (280, 150)
# The page's sounds in the capture (seconds at 60 frames a second): the page opens near 5.9 s;
# its music plays alone (the buttons' clicks done) from 7.4 s until it leaves near 7.7 s. Its
# gravity of 2 lets the box fall its 0.21 m to the ledge in 0.46 s (0.21 s at the usual 9.81).
PAGE, MUSIC_ALONE, AFTER = (5.5, 7.7), (7.4, 7.65), (7.9, 9.0)
LANDING = (0.36, 0.6)
# The controls' second page opens near frame 1191 and fades its music in over 2 s: heard low in
# its first quarter second, at full volume 2.25 s on (before the back key near 23.6 s).
MUSIC_FADING, MUSIC_FULL = (19.95, 20.2), (22.1, 22.6)
SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Examples", "Sounds")
MUSICS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Game", "Start", "Audio")


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-8000:])
    sys.exit(1)


def crate_pixels(image, box):
    """Pixels of the crate's planks in the box."""
    return sum(1 for p in image.crop(box).getdata() if all(abs(a - b) <= 12 for a, b in zip(p, CRATE)))


def main():
    player, data, touches = sys.argv[1:4]
    with LevelRun(data, "korva-examples-") as run:
        run.shell()
        # User folders of the run's own: the volume slider saves its value, and a second run in
        # the test's folders would start where the first one left it. Each shot's layout dumps
        # beside it, for the layout check.
        env = dict(os.environ, XDG_DATA_HOME=run.path("data-home"), XDG_CACHE_HOME=run.path("cache-home"),
                   KORVA_LAYOUT_DUMP="1")
        status = subprocess.run([os.path.abspath(player), "--data", run.data, "--touches", os.path.abspath(touches), "--frames", "3000",
                                 "--wait-limit", "60", "--audio-wav", run.path("examples.wav")], cwd=run.work, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=240)
        output = status.stdout.decode("utf-8", "replace")
        if status.returncode != 0:
            fail("the player ended with status %d" % status.returncode, output)
        layout = check_layout.failure(run.work)
        if layout:
            fail(layout)
        lines = output.splitlines()
        expected = ["DragDropItem: Crate dropped into Shelf", "TweenMoveExample: Mover moves, ping-ponging",
                    "TweenRotateExample: Turner turns, ping-ponging", "can make payments: "]
        found = [next((n for n, line in enumerate(lines) if line.startswith(text)), None) for text in expected]
        if None in found:
            fail("the log lacks \"%s\"" % expected[found.index(None)], output)
        if found[0] > min(found[1:3]) or max(found[1:3]) > found[3]:
            fail("the drop, the tweens' start and the store's answer are out of order", output)
        check_later(lines, found[3], output)
        shots = {name: Image.open(run.path(name + ".png")).convert("RGB")
                 for name in ("colour", "dragged", "volume-full", "volume", "tween-a", "tween-b", "store", "inventory-start",
                              "inventory-stored", "inventory-equipped", "chat", "idle", "helpers-a", "helpers-b",
                              "snap-saved", "snap-restored", "development", "development-font")}
        check_sounds(run.path("examples.wav"))
        prefs = glob.glob(os.path.join(run.path("data-home"), "**", "PlayerPrefs.txt"), recursive=True)
        if len(prefs) != 1:
            fail("one preferences file under the run's home: %s" % prefs, output)
        with open(prefs[0], encoding="utf-8") as f:
            prefs_text = f.read()
            controls_shots = examples_controls.load(run.path)
            controls = examples_controls.failures(controls_shots, prefs_text) + \
                examples_controls.more_failures(controls_shots, prefs_text)
    if controls:
        fail("the controls level: " + "; ".join(controls))
    on_shelf, on_tray = crate_pixels(shots["dragged"], SHELF), crate_pixels(shots["dragged"], TRAY)
    if on_shelf < 1000 or on_tray > 0:
        fail("the crate is not on the shelf: %d of its pixels there, %d on the tray" % (on_shelf, on_tray))
    # The hint's colour picked from its drop-down list: its text yellow.
    yellow = sum(1 for p in shots["colour"].crop(HINT).getdata() if p[0] > 180 and p[1] > 180 and p[2] < 90)
    if yellow < 200:
        fail("the hint's colour list did not make it yellow (%d yellow pixels)" % yellow)
    # The volume slider's bar, full and green at first, dragged to a third: shorter and between red
    # and yellow.
    full_end, low_start, low_end = shots["volume-full"].getpixel(BAR_END), shots["volume"].getpixel(BAR_START), \
        shots["volume"].getpixel(BAR_END)
    if not (full_end[1] > 150 and full_end[0] < 100) or not (low_start[0] > 150 and low_start[0] > low_start[1] > low_start[2]) \
            or max(low_end) > 120:
        fail("the volume slider is not full and green, then a third long and orange: %s, then %s and %s"
             % (full_end, low_start, low_end))
    moved = ImageChops.difference(shots["tween-a"].crop(CUBES), shots["tween-b"].crop(CUBES)).convert("L")
    changed = sum(1 for v in moved.getdata() if v > 24)
    if changed < 2000:
        fail("the cubes did not move between the tween shots (%d pixels changed)" % changed)
    if len(set(shots["store"].getdata())) < 16:
        fail("the store's test screen is not drawn")
    check_inventory(shots)
    check_helpers(shots["helpers-a"], shots["helpers-b"])
    # The same frames after the save and after the restore show the bar at the same angle, which
    # it left in between.
    saved, restored, between = (shots[name].crop(SNAPSHOT).convert("L") for name in ("snap-saved", "snap-restored", "helpers-b"))
    if count(ImageChops.difference(saved, restored), (0, 0, 120, 120), lambda v: v > 40) > 20 or \
            count(ImageChops.difference(saved, between), (0, 0, 120, 120), lambda v: v > 40) < 100:
        fail("the snapshot's bar is not back at its saved angle after the restore")
    print("examples: the crate on the shelf (%d pixels), %d pixels of the cubes moved, the store answered, the inventory, "
          "chat and test panels ran" % (on_shelf, changed))


def check_later(lines, after, output):
    """The inventory's and the test panels' lines in order after the store's answer (the bag's
    and the slot's the sword's), and the restart's extra level load."""
    at = after
    for text in LATER:
        at = next((n for n in range(at + 1, len(lines)) if lines[n].startswith(text)), None)
        if at is None:
            fail("the log lacks \"%s\" after the lines before it" % text, output)
        if text.startswith("UI") and "Bronze Sword placed" not in lines[at]:
            fail("not the sword placed: " + lines[at], output)
    # The controls level's locked button, tapped where the recorder's page had the face cam's
    # button, does nothing: neither of that page's buttons is left to answer it.
    for text in LATER[-2:]:
        calls = sum(1 for line in lines if line.startswith(text))
        if calls != 1:
            fail("\"%s\" %d times, not once: the recorder's page left its buttons behind" % (text, calls), output)
    loads = sum(1 for line in lines if line.startswith("UnloadTime:"))
    if loads != LOADS:
        fail("%d level loads, not %d (the restart loads its page again)" % (loads, LOADS), output)


def check_inventory(shots):
    """The inventory level's and the idle page's shots (see the top)."""
    def count(name, box, test):
        return sum(1 for p in shots[name].crop(box).getdata() if test(p))

    def lit(p):
        return max(p) > 60

    def orange(p):
        return p[0] > 180 and p[2] < 100

    # The sword lies across its point's box, its blade, guard and grip about 800 of its pixels.
    models = [count(name, SWORD_MODEL, lit) for name in ("inventory-start", "inventory-stored", "inventory-equipped")]
    if models[0] < 500 or models[1] > 0 or models[2] < 500:
        fail("the sword's model is not on its point, off while in the bag, then back: %s lit pixels" % models)
    for model, box, parts in MODEL_PARTS:
        for part, colour, least in parts:
            shown = count("inventory-start", box, lambda p: examples_controls.near(p, colour, 24))
            if shown < least:
                fail("the %s's %s shows in %d pixels of its colour %s, not %d: the model is not drawn as one" %
                     (model, part, shown, colour, least))
    # Read where the sword icon is flat in its bronze: the pommel (make_more_examples.py's icon, the
    # atlas's colour for it).
    at = examples_controls.flat_point(FIRST_CELL, ICON_SIZE, (("item_sword", SWORD_BRONZE),))
    cell = shots["inventory-stored"].getpixel(at) if at else None
    if not cell or not examples_controls.near(cell, SWORD_BRONZE, 10) or shots["inventory-equipped"].getpixel(at) == cell:
        fail("the bag's first cell does not show the sword's icon at %s while it holds it: %s" % (at, cell))
    sizes = {count(name, MASCOT, orange) for name in ("inventory-start", "inventory-stored", "inventory-equipped", "chat")}
    if len(sizes) < 2:
        fail("the idle crate keeps one size: %s orange pixels" % sizes)
    chat = count("chat", CHAT_LINE, lambda p: min(p) > 180)
    floor = count("chat", FLOOR, orange), count("inventory-equipped", FLOOR, orange)
    if chat < 50 or floor[0] < 500 or floor[1] > 0:
        fail("the chat line (%d pixels) or the pin's box on the floor (%d pixels, %d before) is missing" % ((chat,) + floor))
    picture = ImageChops.difference(shots["development"].crop(PICTURE), shots["development-font"].crop(PICTURE)).convert("L")
    if sum(1 for v in picture.getdata() if v > 24) < 300:
        fail("the screen picture did not turn to its second texture")
    drawn = count("idle", IDLE_BUTTON, lit), count("idle", FRAME_RATE, lit)
    if min(drawn) < 1000:
        fail("the idle button or the frame-rate window is not drawn: %s lit pixels" % (drawn,))



def count(image, box, test):
    return sum(1 for p in image.crop(box).getdata() if test(p))


def centre_x(image, rows, test):
    xs = [x for y in range(*rows) for x in range(image.width) if test(image.getpixel((x, y)))]
    return sum(xs) / max(len(xs), 1)


def check_helpers(a, b):
    """The helpers page's shots (see the constants above)."""
    def orange(p):
        return p[0] > 180 and p[2] < 100

    def white(p):
        return min(p) > 200

    problems = []
    if a.getpixel(CYCLER) == b.getpixel(CYCLER):
        problems.append("the sprite cycler shows one sprite")
    filled = sum(1 for x in range(FILL_ROW[0], FILL_ROW[1]) if max(b.getpixel((x, FILL_ROW[2]))) > 120)
    if not 20 <= filled <= 45:
        problems.append("the bar is filled %d pixels of 120, not a quarter" % filled)
    for image in (a, b):
        green = image.getpixel(LOCKED)
        if not (green[1] > 180 and green[0] < 120 and green[2] < 140):
            problems.append("the locked tile is %s, not its green" % (green,))
        if count(image, HIDDEN, lambda p: p[0] > 200 and p[2] > 200 and p[1] < 80):
            problems.append("the self-hiding tile shows")
        across = sum(1 for x in range(BAR[0] - 40, BAR[0] + 40) if orange(image.getpixel((x, BAR[1]))))
        down = sum(1 for y in range(BAR[1] - 40, BAR[1] + 40) if orange(image.getpixel((BAR[0], y))))
        if across < 60 or down > 30:
            problems.append("the locked bar turned with its spinner (%d across, %d down)" % (across, down))
    light = lambda p: min(p) > 200  # noqa: E731
    pink = lambda p: p[0] > 200 and p[2] > 200 and p[1] < 140  # noqa: E731
    offsets = [centre_x(image, FOLLOWER_ROWS, pink) - centre_x(image, LEADER_ROWS, light) for image in (a, b)]
    moved = abs(centre_x(a, LEADER_ROWS, light) - centre_x(b, LEADER_ROWS, light))
    if moved < 4 or abs(offsets[0] - offsets[1]) > 2:
        problems.append("the follower does not keep its offset to the moving leader (moved %.1f, offsets %s)" % (moved, offsets))
    sizes = count(a, SEQUENCE, orange), count(b, SEQUENCE, orange)
    if abs(sizes[0] - sizes[1]) < 0.2 * min(sizes):
        problems.append("the clip sequence's box keeps its size: %s" % (sizes,))
    cyan = lambda p: p[0] < 100 and p[1] > 180 and p[2] > 180  # noqa: E731
    if count(a, TOGGLED, cyan) < 2000 or count(b, TOGGLED, cyan):
        problems.append("the toggled tile is not hidden by its button")
    for box in SPARKS:
        if count(a, box, white) or count(b, box, white) < 200:
            problems.append("no sparks in %s after the buttons" % (box,))
    replayed = count(a, REPLAYED, orange), count(b, REPLAYED, orange)
    if replayed[1] < 1.2 * replayed[0]:
        problems.append("the replayed group's box did not swell: %s" % (replayed,))
    yellow = lambda p: p[0] > 200 and p[1] > 200 and p[2] < 150  # noqa: E731
    if count(a, RING, yellow) or count(b, RING, yellow) < 100:
        problems.append("the ring is not under the held finger")
    for image in (a, b):
        over = image.getpixel(OVERLAP)
        if over[2] < over[0] + 80:
            problems.append("the farther square, in the later queue, is not drawn over the nearer: %s" % (over,))
    bar, glass = a.getpixel(UNDER_GLASS), a.getpixel(GLASS)
    if not (bar[0] > 120 and bar[1] > 110 and glass[2] > glass[0] + 40):
        problems.append("the box by its shader's name does not show the bar through it: %s, beside it %s" % (bar, glass))
    heights, markers = [], []
    for image in (a, b):
        ball = [y for x, y in ((x, y) for y in range(BALL_COLUMN[1], BALL_COLUMN[3]) for x in range(BALL_COLUMN[0], BALL_COLUMN[2]))
                if (lambda p: p[0] < 120 and 100 < p[1] < 230 and p[2] > 180)(image.getpixel((x, y)))]
        heights.append(sum(ball) / max(len(ball), 1))
        markers.append(sum(max(0, min(p[1], p[2]) - p[0]) for p in image.crop(MARKER).getdata()))
    # The lower ball (the larger y) has the brighter marker.
    lower = 0 if heights[0] > heights[1] else 1
    if abs(heights[0] - heights[1]) < 30 or markers[lower] < 1.5 * markers[1 - lower]:
        problems.append("the ball's marker does not fade as it rises: ball at %s, marker %s" % (heights, markers))
    if problems:
        fail("the helpers page: " + "; ".join(problems))


def check_sounds(wav):
    """The helpers page's sounds: its effect as it opens, the delayed one 0.6 s later, the box's
    knock as it lands under the page's gravity, its music (not another) while it is open and none
    after it."""
    rate, samples = game_sound.read_wav(wav)
    clips = {name: game_sound.wav_clip(os.path.join(SOUNDS, name + ".wav"), rate) for name in ("pickup", "prompt", "obstacle")}
    heard = {name: game_sound.peak(samples, rate, clip, PAGE) for name, clip in clips.items()}
    start = heard["pickup"][0]
    if min(score for _, score in heard.values()) < 0.5 or not 0.45 <= heard["prompt"][0] - start <= 0.8 \
            or not LANDING[0] <= heard["obstacle"][0] - start <= LANDING[1]:
        fail("the page's effects are not heard as placed: %s" % heard)
    scores = {name: game_sound.music_score(samples, rate, game_sound.decode_clip(os.path.join(MUSICS, name + ".ogg"), rate),
                                           *MUSIC_ALONE) for name in ("music_slot", "music_lobby", "music_match", "music_result")}
    after = game_sound.music_score(samples, rate, game_sound.decode_clip(os.path.join(MUSICS, "music_slot.ogg"), rate), *AFTER)
    if scores["music_slot"] < 0.5 or any(v > scores["music_slot"] - 0.3 for k, v in scores.items() if k != "music_slot") \
            or after > 0.25:
        fail("the page's music is not its own while it is open and stopped after it: %s, after %.2f" % (scores, after))
    # The controls' second page: its music, quiet as the page opens, then at its full level.
    music = game_sound.decode_clip(os.path.join(SOUNDS, "music_slot.ogg"), rate)
    level = [float(numpy.sqrt(numpy.mean(game_sound.stretch(samples, rate, *span).astype(float) ** 2))) for span in (MUSIC_FADING, MUSIC_FULL)]
    full = game_sound.music_score(samples, rate, music, *MUSIC_FULL)
    if full < 0.5 or level[0] > 0.35 * level[1]:
        fail("the second controls page's music does not fade in: %.2f of its full level as it opens (score %.2f)"
             % (level[0] / max(level[1], 1e-9), full))
    print("examples: the helpers' sounds %s, music %.2f, after %.2f; the controls' music fading in at %.2f of its level" % (
        ", ".join("%s %.2f at %.2f s" % (k, v[1], v[0]) for k, v in sorted(heard.items())), scores["music_slot"], after,
        level[0] / max(level[1], 1e-9)))


if __name__ == "__main__":
    main()
