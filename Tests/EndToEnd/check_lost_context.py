#!/usr/bin/env python3
"""check_lost_context.py PLAYER DATA_FOLDER PNG_TOOLS_FOLDER

Runs the player headless on a level with a textured cube and a cube showing a render texture
that a second camera fills, takes a screenshot once the picture stands, has the touch script
take the GL context away (the shell makes a new one that shares nothing, the device releases and
reloads its resources), and takes screenshots of the frame after and of a later one. Every pixel
of those equals the first; the first shows the texture's red and blue texels and the render
texture's yellow clear colour, so a texture or render texture that did not come back shows."""
import os
import sys

sys.path.insert(0, sys.argv[3])
import compare_png  # noqa: E402  (reads PNG files with struct and zlib only)
from level_run import LevelRun  # noqa: E402


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-6000:])
    sys.exit(1)


def pixels(path):
    header, rows, step = compare_png.read(path)
    return header[0], header[1], [bytes(row[c * step:c * step + 3]) for row in rows for c in range(header[0])]


def near(colour, want, tolerance=40):
    return max(abs(a - b) for a, b in zip(colour, want)) <= tolerance


def main():
    player, data = sys.argv[1], sys.argv[2]
    with LevelRun(data, "korva-lost-context-") as run:
        run.shell()
        shots = [run.path(name + ".png") for name in ("before", "after", "later")]
        status, output = run.play(player, "1 wait MonitorFeed: picture stands\n2 screenshot %s\n3 contextloss\n3 screenshot %s\n"
                                  "10 screenshot %s\n11 quit\n" % tuple(shots), frames=600)
        if status != 0:
            fail("the player ended with status %d" % status, output)
        if output.count("Touch script: the GL context was lost and made again") != 1:
            fail("the context was not replaced once", output)
        # Names of the lost context deleted in the new one would hit its objects (GL reports the
        # ones it does not know).
        if "OpenGLES error" in output:
            fail("GL reported an error", output)
        for shot in shots:
            if not os.path.exists(shot):
                fail("no screenshot " + shot, output)
        width, height, before = pixels(shots[0])
        counts = {name: sum(1 for p in before if near(p, want)) for name, want in
                  (("red", (230, 40, 30)), ("blue", (20, 60, 220)), ("yellow", (230, 204, 25)))}
        for name, count in counts.items():
            if count < 100:
                fail("the first frame shows too little %s (%d pixels): %s" % (name, count, counts), output)
        for shot in shots[1:]:
            w, h, after = pixels(shot)
            if (w, h) != (width, height):
                fail("%s is %dx%d, the first %dx%d" % (shot, w, h, width, height))
            differing = [i for i in range(len(before)) if before[i] != after[i]]
            if differing:
                i = differing[0]
                fail("%s: %d pixels differ from the frame before the loss, first at (%d, %d): %s, before %s"
                     % (os.path.basename(shot), len(differing), i % width, i // width, list(after[i]), list(before[i])), output)
    print("ok")


if __name__ == "__main__":
    main()
