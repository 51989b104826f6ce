#!/usr/bin/env python3
"""check_builder_says_nothing_wrong.py CONTENT_BUILDER CONTENT_DIR ASSEMBLY...

A sound content build reports nothing wrong: the builder starts the engine to build a data folder
(here the sample level's, into a fresh folder) and exits 0, and its output holds no line that a
reader takes for a fault. The builder draws no GUI and its data folder has no built-in resources,
so the GUI's built-in font is not asked for (it used to be reported "could not be loaded" at every
content build)."""
import os
import re
import subprocess
import sys
import tempfile

FAULT = re.compile(r"could not be loaded|couldn't load|\berror\b|\bexception\b|\bfailed\b", re.IGNORECASE)
# The GL extension list names GL_KHR_no_error, which is no fault.
EXTENSIONS = re.compile(r"\bGL_[A-Z0-9_]+")


def main():
    builder, content = sys.argv[1:3]
    assemblies = sys.argv[3:]
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([builder, content, os.path.join(folder, "Data")] + assemblies, cwd=folder,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0:
        print("FAIL: the content build ended with status %d\n%s" % (run.returncode, output[-8000:]))
        return 1
    faults = [line for line in output.splitlines() if FAULT.search(EXTENSIONS.sub("", line))]
    if faults:
        print("FAIL: a sound content build reports:\n" + "\n".join(faults))
        return 1
    print("check_builder_says_nothing_wrong: %d lines, none reads as a fault" % len(output.splitlines()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
