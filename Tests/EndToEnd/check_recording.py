#!/usr/bin/python3
"""The player on the recording level (Recording/) on a 480 x 320 screen: the settings asset makes
the recording plugin object with its test-button column (scale 0.5); a touch begun outside the
column and ended on start records, stop stops, a second stop (the hub's answer) duplicates
nothing, and the face-cam toggle asks for permission and starts the session. Read from the
player's log (the stand-in's call log and the probe's lines) and its last frame: the slideshow's
quad shows the first thumbnail's pattern, the face cam's quad the face-cam pattern, and the
column matches the atlas composed by Pillow at the layout's places, within a tolerance.

  check_recording.py PLAYER DATA SETTINGS TOUCHES ATLAS
"""
import os
import shutil
import sys

from PIL import Image

from level_run import Checks, LevelRun

SCALE = 0.5
MARGIN = 16 * SCALE
SPACING = 4
# name: (width, height, x, y) in the atlas, as the overlay's regions are made.
REGIONS = {"play-last": (112, 19, 0, 0), "toggle label": (103, 19, 116, 0), "open-hub": (178, 23, 0, 23),
           "share": (134, 19, 0, 50), "start": (171, 23, 0, 73), "stop": (169, 23, 0, 100),
           "toggle on": (101, 42, 0, 127), "toggle off": (101, 42, 101, 127), "top": (256, 9, 0, 169),
           "middle": (256, 6, 0, 178), "button": (220, 64, 0, 190)}


def region_image(atlas, name, flip=False):
    width, height, x, y = REGIONS[name]
    crop = atlas.crop((x + 2, y + 2, x + 2 + width, y + 2 + height))
    return crop.transpose(Image.FLIP_TOP_BOTTOM) if flip else crop


def put(frame, image, x, y, width, height):
    size = (max(1, round(width)), max(1, round(height)))
    frame.alpha_composite(image.resize(size, Image.BILINEAR), (round(MARGIN + x), round(MARGIN + y)))


def expected_column(atlas, column):
    frame = Image.new("RGBA", (480, 320), (0, 0, 0, 255))
    height = len(column) * (64 * SCALE + SPACING)
    content = round(height + 2 * 9 * SCALE)
    put(frame, region_image(atlas, "top"), 0, 0, 256 * SCALE, 9 * SCALE)
    put(frame, region_image(atlas, "middle"), 0, 9 * SCALE, 256 * SCALE, content - 2 * 9 * SCALE)
    put(frame, region_image(atlas, "top", True), 0, content - 9 * SCALE, 256 * SCALE, 9 * SCALE)
    for index, name in enumerate(column):
        x, y = (256 - 220) * SCALE / 2, 2 * SPACING + index * (64 * SCALE + SPACING)
        label = "toggle label" if name == "toggle" else name
        if name == "toggle":
            put(frame, region_image(atlas, "toggle on"), x + 220 * SCALE - 101 * SCALE, y + (64 - 42) * SCALE / 2, 101 * SCALE, 42 * SCALE)
            inset = 0
        else:
            put(frame, region_image(atlas, "button"), x, y, 220 * SCALE, 64 * SCALE)
            inset = round(16 * SCALE)
        lw, lh = REGIONS[label][0], REGIONS[label][1]
        put(frame, region_image(atlas, label), x + inset, y + 10, lw * SCALE, lh * SCALE)
    return frame.convert("RGB"), (int(MARGIN), int(MARGIN), int(MARGIN + 256 * SCALE), int(MARGIN + content))


def main():
    player, data, settings, touches, atlas_path = sys.argv[1:6]
    check = Checks()
    failures = check.failures
    with LevelRun(data, "korva-recording-") as run:
        shutil.copy(settings, os.path.join(run.data, "ServiceSettings.txt"))
        shot = run.path("last.png")

        def play(width, height, script, screenshot=None):
            run.shell(width=width, height=height)
            status, log = run.play(player, None, frames=400,
                                   extra=["--touches", script] + (["--screenshot", screenshot] if screenshot else []))
            check(status == 0, "the player at %dx%d exited with %d" % (width, height, status))
            return log.splitlines()

        # The column's scale on other screens, from its first state.
        short = run.touches("10 quit\n", "short.txt")
        for width, height, scale in ((960, 640, "1"), (1024, 768, "0.5"), (2048, 1536, "1")):
            first = [line for line in play(width, height, short) if line.startswith("probe column ")]
            check(first[:1] == ["probe column start, open-hub, toggle scale %s frame 1" % scale],
                  "the column at %dx%d: %s" % (width, height, first[:1]))
        lines = play(480, 320, touches, shot)
        probe = [line for line in lines if line.startswith("probe ")]
        calls = [line[len("Plugin call: "):] for line in lines if line.startswith("Plugin call: ")]
        check(any(line.startswith("probe screen 480x320 collector width 128 aspect 0.6666667 ring 4 texture 128x85 scale 1,1")
                  for line in probe), "the collector: %s" % [line for line in probe if line.startswith("probe screen")])
        check(sum(1 for call in calls if call.startswith("InitClipcast(")) == 1, "one plugin object: %s" % calls[:3])
        columns = [line.split(" scale ")[0][len("probe column "):] for line in probe if line.startswith("probe column ")]
        check(columns == ["start, open-hub, toggle", "stop, open-hub", "start, open-hub, share, play-last, toggle"],
              "the column's states: %s" % columns)
        check(all(" scale 0.5 " in line for line in probe if line.startswith("probe column ")), "the column's scale")
        order = [call for call in calls if call.startswith(("ClipcastStartRecording", "ClipcastStopRecording", "ClipcastShow(",
                                                            "ClipcastFaceCamRequestRecordingPermission", "ClipcastFaceCamStartSession"))]
        check(order == ["ClipcastStartRecording()", "ClipcastStopRecording()", "ClipcastShow()",
                        "ClipcastFaceCamRequestRecordingPermission()", "ClipcastFaceCamStartSession()"],
              "the touches' calls: %s" % order)
        preview = [call for call in calls if call.startswith("ClipcastFaceCamSetPreview")][:4]
        check(preview == ["ClipcastFaceCamSetPreviewSideWidth(96)", "ClipcastFaceCamSetPreviewBorderWidth(2)",
                          "ClipcastFaceCamSetPreviewPositionX(24)", "ClipcastFaceCamSetPreviewPositionY(24)"],
              "the tablet's preview: %s" % preview)
        check("probe thumbnails 1" in " ".join(probe), "the first thumbnail was not collected")
        check(any(line.startswith("probe face cam started") for line in probe), "the face cam session did not start")
        check(any(line.startswith("probe permission True") for line in probe), "no permission answer")
        if os.path.exists(shot):
            frame = Image.open(shot).convert("RGB")
            check(frame.size == (480, 320), "the screenshot is %s" % (frame.size,))

            def near(pixel, colour, what):
                check(all(abs(a - b) <= 8 for a, b in zip(pixel, colour)), "%s is %s, not %s" % (what, pixel, colour))
            near(frame.getpixel((300, 224)), (255, 0, 0), "the slideshow's left half")
            near(frame.getpixel((370, 224)), (255, 255, 255), "the slideshow's right half")
            near(frame.getpixel((416, 50)), (255, 0, 255), "the face cam's upper half")
            near(frame.getpixel((416, 110)), (0, 255, 255), "the face cam's lower half")
            expected, box = expected_column(Image.open(atlas_path).convert("RGBA"),
                                            ["start", "open-hub", "share", "play-last", "toggle"])
            got = frame.crop(box)
            want = expected.crop(box)
            differences = [sum(abs(a - b) for a, b in zip(p, q)) / 3 for p, q in zip(got.getdata(), want.getdata())]
            mean = sum(differences) / len(differences)
            far = sum(1 for d in differences if d > 48) / len(differences)
            check(mean < 10 and far < 0.05, "the column differs from Pillow's: mean %.1f, %.1f%% far off" % (mean, 100 * far))
        else:
            check(False, "no screenshot")
        if failures:
            print("\n".join(failures))
            print("--- probe ---\n" + "\n".join(probe))
            return 1
        print("recording run: column, touches, thumbnail and face cam as expected")
        return 0


if __name__ == "__main__":
    sys.exit(main())
