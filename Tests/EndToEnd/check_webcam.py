#!/usr/bin/env python3
"""The player on the web-camera level (WebCam/) with one stand-in camera, "Rear", whose frames are
the eight colour bars of Platform/Services/CaptureSession.h (white, yellow, cyan, green, magenta,
red, blue, black, left to right), moved left by one pixel per frame. The probe puts a texture made
non-readable ("cached") and a readable one ("copied") on quads drawn texel for pixel.

- OpenGL ES 2 (the data folder given first): the cached texture is non-readable, reports its
  frames mirrored, refuses its pixels to scripts, and keeps one GL texture over the frames of a
  size. Played again at 480 x 360 it gets a new texture; the 192 x 144 one is still a texture
  after the first new frame and is gone after the second (the flush before it dropped the size
  the frames left). The copied texture is readable, not mirrored, and its row has the bars.
  The touch script then takes the GL context away: the texture makes a new cache in the new
  context, and restored.png shows its bars with no error from the cache in the log.
- OpenGL ES 1.1 (the second data folder): the player has no texture cache, so making the cached
  texture non-readable is refused with the warning and it copies its frames as the other does.
- Each quad of the screenshots (restored.png on ES 2 only) shows the bars at some shift, every
  pixel of it. The 1.1 device draws them on the vertex-lit path, with the camera's view.

  check_webcam.py PLAYER DATA DATA_GLES1
"""
import os
import re
import sys

import numpy
from PIL import Image

from level_run import Checks, LevelRun, probe_lines

WIDTH, HEIGHT = 480, 640
BARS = numpy.array([(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0),
                    (255, 0, 255), (255, 0, 0), (0, 0, 255), (0, 0, 0)])
CAMERA = "camera = back 1280 Rear\n"
# The quads in screen pixels from the top left: left, top, width, height.
SMALL_CACHED = (24, 88, 192, 144)
SMALL_COPIED = (264, 88, 192, 144)
LARGE_CACHED = (0, 240, 480, 360)


def bars(width, shift):
    """The frame's row: column x shows bar ((x + shift) mod width) * 8 / width."""
    return BARS[((numpy.arange(width) + shift) % width) * 8 // width]


def bar_shift(rows, width):
    """The shift whose bars every row shows, or None."""
    for shift in range(width):
        if numpy.all(numpy.abs(rows - bars(width, shift)[None, :, :]) <= 2):
            return shift
    return None


def check_quad(check, image, box, name):
    left, top, width, height = box
    region = image[top:top + height, left:left + width, :3].astype(int)
    shift = bar_shift(region, width)
    check(shift is not None, "%s: the %d x %d quad is not the bars at any shift (its middle row starts %s)"
          % (name, width, height, region[height // 2, :4].tolist()))
    # Around it the clear colour: the quad is exactly its frame's size.
    outside = image[top - 2:top, left:left + width, :3].astype(int) if top >= 2 else None
    if outside is not None:
        check(numpy.all(numpy.abs(outside - 64) <= 2), "%s: the rows above the quad are not the clear colour" % name)


def find(folder, name):
    for root, _, files in os.walk(folder):
        if name in files:
            return os.path.join(root, name)
    return None


def run_level(player, data, check, gles):
    with LevelRun(data, "korva-webcam-") as run:
        run.shell(width=WIDTH, height=HEIGHT)
        run.write("ServiceSettings.txt", CAMERA)
        user = run.path("user")
        touches = "1 wait WebCam: ready for the context loss\n1 contextloss\n" if gles == "ES 2" else None
        status, log = run.play(player, touches, frames=20000, env={"XDG_DATA_HOME": user})
        check(status == 0, "%s: the player exited with %d" % (gles, status))
        lines = probe_lines(log, "WebCam: ")
        check("done" in lines, "%s: the probe did not finish: %s" % (gles, lines))
        text = "\n".join(lines)
        if gles == "ES 2":
            check("cached readable False, copied readable True" in lines, "ES 2: readability: %s" % lines[:1])
            check(re.search(r"^cached 192x144 readable False mirrored True name [1-9]\d* kept over \d+ frames True$", text, re.M),
                  "ES 2: the cached texture's first frames: %s" % lines)
            check("cached pixel 0 0 0 0" in lines and "Cannot get pixels when webcam is non-readable" in log,
                  "ES 2: the cached texture gave its pixels to the script")
            check("cached frame 1 480x360 readable False mirrored True new name True old texture True" in lines,
                  "ES 2: the first 480 x 360 frame: %s" % lines)
            check("cached frame 2 name kept True old texture False" in lines,
                  "ES 2: the second 480 x 360 frame: %s" % lines)
            check("The native texture handle is not a texture of the graphics device" in log,
                  "ES 2: GL was not asked about the dropped texture")
            check(re.search(r"^cached after the context loss 480x360 readable False mirrored True name [1-9]\d*$", text, re.M),
                  "ES 2: after the context loss: %s" % lines[-3:])
            check("Error at CVOpenGLESTextureCache" not in log, "ES 2: the cache logged an error")
        else:
            check("Can't change readable state because CVOpenGLESTextureCache is not supported." in log,
                  "ES 1.1: making the texture non-readable was not refused")
            check("cached readable True, copied readable True" in lines, "ES 1.1: readability: %s" % lines[:1])
            check(re.search(r"^cached 192x144 readable True mirrored False ", text, re.M), "ES 1.1: %s" % lines)
            check(re.search(r"^cached frame 1 480x360 readable True mirrored False ", text, re.M), "ES 1.1: %s" % lines)
        check("copied 192x144 readable True mirrored False" in lines, "%s: the copied texture: %s" % (gles, lines))
        rows = [line[len("copied row "):] for line in lines if line.startswith("copied row ")]
        if check(len(rows) == 1 and len(rows[0]) == 192 * 8, "%s: the copied row: %s" % (gles, rows)):
            pixels = numpy.array([[int(rows[0][i + j:i + j + 2], 16) for j in (0, 2, 4)] for i in range(0, len(rows[0]), 8)])
            check(bar_shift(pixels[None, :, :], 192) is not None, "%s: the copied texture's row is not the bars" % gles)

        shots = (("small.png", (("cached", SMALL_CACHED), ("copied", SMALL_COPIED))),
                 ("large.png", (("cached", LARGE_CACHED), ("copied", SMALL_COPIED))),
                 ("restored.png", (("cached", LARGE_CACHED), ("copied", SMALL_COPIED))))
        for shot, quads in shots if gles == "ES 2" else shots[:2]:
            path = find(user, shot)
            if not check(path is not None, "%s: no screenshot %s" % (gles, shot)):
                continue
            image = numpy.asarray(Image.open(path).convert("RGB"))
            if not check(image.shape == (HEIGHT, WIDTH, 3), "%s: %s is %s" % (gles, shot, image.shape)):
                continue
            for name, box in quads:
                check_quad(check, image, box, "%s %s %s" % (gles, shot, name))
        check.show_log(log, 6000)


def main():
    player, data, data_gles1 = sys.argv[1:4]
    check = Checks()
    run_level(player, data, check, "ES 2")
    run_level(player, data_gles1, check, "ES 1.1")
    return check.report("web-camera run: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
