#!/usr/bin/env python3
"""Runs the kit's font maker on the face into a fresh folder and compares every file it writes
with the committed ones, so that the test level's bitmap font is what the tool makes.

Usage: check_kit_font_maker.py <make_kit_font.py> <face.ttf> <committed Fonts folder>"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    maker, face, committed = sys.argv[1], sys.argv[2], sys.argv[3]
    work = tempfile.mkdtemp(prefix="korva-kitfont-")
    try:
        subprocess.run(["/usr/bin/python3", maker, face, "20", "KitFont20", work, "Fonts"], check=True)
        made = os.path.join(work, "Fonts")
        failures = []
        for name in sorted(os.listdir(made)):
            if not filecmp.cmp(os.path.join(made, name), os.path.join(committed, name), shallow=False):
                failures.append(name)
        if failures:
            raise SystemExit("FAILED: the font maker writes other " + ", ".join(failures) + " than the committed ones")
        print("OK: %d files as committed" % len(os.listdir(made)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
