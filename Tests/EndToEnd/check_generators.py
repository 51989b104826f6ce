#!/usr/bin/env python3
"""check_generators.py GAME_CONTENT_FOLDER

Each layout generator of the game's screens and start content (Screens/make_*.py, Start/make_*.py)
runs on its own, as a developer runs it after changing a layout, and writes what the content holds:
each runs alone on a fresh copy of the content folder, which must come out unchanged byte for byte.
make_match_intro.py adds to the prefab make_result_screens.py writes and so runs after it."""
import concurrent.futures
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

# Generators that run as a chain (the later ones amend what the first wrote).
CHAINS = {"Start/make_result_screens.py": ["Start/make_result_screens.py", "Start/make_match_intro.py"]}
IN_CHAIN = {step for chain in CHAINS.values() for step in chain[1:]}


def differences(compared, prefix=""):
    found = [os.path.join(prefix, name) for name in compared.diff_files + compared.left_only + compared.right_only]
    for name, sub in compared.subdirs.items():
        found += differences(sub, os.path.join(prefix, name))
    return found


def run(content, chain):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "Game")
        shutil.copytree(content, copy, symlinks=True)
        for step in chain:
            done = subprocess.run([sys.executable, step, os.path.dirname(step)], cwd=copy, capture_output=True, text=True)
            if done.returncode != 0:
                return ["%s failed alone:\n%s" % (step, done.stderr.strip()[-2000:])]
        changed = differences(filecmp.dircmp(content, copy, ignore=["__pycache__"]))
        return ["%s changed %s" % (" then ".join(chain), path) for path in changed]


def main():
    content = os.path.abspath(sys.argv[1])
    steps = sorted(os.path.join(d, f) for d in ("Screens", "Start") for f in os.listdir(os.path.join(content, d))
                   if f.startswith("make_") and f.endswith(".py"))
    chains = [CHAINS.get(step, [step]) for step in steps if step not in IN_CHAIN]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        problems = [p for found in pool.map(lambda chain: run(content, chain), chains) for p in found]
    for problem in problems:
        print(problem)
    print("%d generators run alone, %d problems" % (len(chains), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
