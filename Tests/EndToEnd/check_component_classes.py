#!/usr/bin/env python3
"""check_component_classes.py REPOSITORY [--list]

Every game component class (a class under Game/ that derives, directly or through others, from
KorvaEngine.MonoBehaviour) runs in the shipped game: the start scene, its prefabs, the equipment
bundles' models (make_equipment.py) or the examples level place it, or game code that runs adds
it (AddComponent<T>, AddComponent(typeof(T)), AddComponent("T") or by a text constant of the
file naming T, the plugins'
CreateManagerObject(typeof(T)) or the kit's Begin<T> and AddChild<T>, in a file that holds no component, one whose components run, or one whose class
running code calls on, as a static factory that adds its own class). A class runs too when
a class deriving from it does. The classes that run in none of these ways are exactly those the
list of what the system does not do names (the backticked names of docs/limitations.md's section
"Component classes that run nowhere"): a class listed there that now runs, or one that runs nowhere
and is not listed, fails the check; so does a button kind of the kit that the start scene's screens
use (START_SCENE_BUTTONS) when the start scene no longer places it. --list prints the classes
that run nowhere, by folder."""
import glob
import json
import os
import re
import sys

DECLARATION = re.compile(r"\bclass\s+(\w+)(?:\s*<[^>{]*>)?\s*:\s*([\w.]+)")
ADDED = [re.compile(p) for p in (r"\b(?:AddComponent|Begin|AddChild|AddWidget|AddMissingComponent)\s*<\s*(\w+)\s*>",
                                 r"(?:AddComponent|CreateManagerObject)\s*\(\s*typeof\s*\(\s*(\w+)\s*\)",
                                 r"AddComponent\s*\(\s*\"(\w+)\"")]
# A class named by a text constant of its file: AddComponent(NAME) with const string NAME = "T".
NAMED_ADD = re.compile(r"AddComponent\s*\(\s*(\w+)\s*\)")
TEXT_CONSTANT = re.compile(r"\bconst\s+string\s+(\w+)\s*=\s*\"(\w+)\"")
# A script may be named with its namespace ("Promoboard.PBManager"): the class is the last part.
PLACED = re.compile(r'"script"\s*:\s*"(?:\w+\.)*(\w+)"')
CALLED = re.compile(r"\b(\w+)\s*\.")
LIMITS_SECTION = "### Component classes that run nowhere"
# The kit's button kinds that the start scene's screens place themselves (not only the examples).
START_SCENE_BUTTONS = {"UIButtonScale", "UIButtonSound", "UIButtonColor", "UIButtonOffset", "UIButtonRotation",
                       "UIImageButton", "UIButtonKeyBinding"}


def game_classes(root):
    """class -> (base, source file) for every class declared under Game/."""
    classes = {}
    for path in sorted(glob.glob(os.path.join(root, "Game", "**", "*.cs"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for match in DECLARATION.finditer(text):
            classes[match.group(1)] = (match.group(2).split(".")[-1], path)
    return classes


def derives(name, classes):
    seen = set()
    while name in classes and name not in seen:
        seen.add(name)
        name = classes[name][0]
        if name == "MonoBehaviour":
            return True
    return False


def placed_by_content(root, examples=True):
    files = [os.path.join(root, "Content", "Game", "Start", "Levels", "Start.scene"),
             os.path.join(root, "Content", "Game", "Start", "make_equipment.py")]
    files += glob.glob(os.path.join(root, "Content", "Game", "Start", "Prefabs", "*.prefab"))
    if examples:
        files += glob.glob(os.path.join(root, "Content", "Examples", "**", "*.scene"), recursive=True)
        files += glob.glob(os.path.join(root, "Content", "Examples", "**", "*.prefab"), recursive=True)
    placed = set()
    for path in files:
        with open(path, encoding="utf-8") as f:
            placed |= set(PLACED.findall(f.read()))
    return placed


def running(root):
    classes = game_classes(root)
    components = {name for name in classes if derives(name, classes)}
    by_file = {}
    for name in components:
        by_file.setdefault(classes[name][1], set()).add(name)
    adds, texts = {}, {}
    for path in sorted(glob.glob(os.path.join(root, "Game", "**", "*.cs"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            texts[path] = f.read()
        constants = dict(TEXT_CONSTANT.findall(texts[path]))
        named = {constants[name] for name in NAMED_ADD.findall(texts[path]) if name in constants}
        adds[path] = ({name for pattern in ADDED for name in pattern.findall(texts[path])} | named) & components
    runs = placed_by_content(root) & components
    while True:
        # A file's code runs when it holds no component (helpers), when one of its components
        # runs, or when running code calls on one of its classes (a static factory adding itself).
        called = set()
        for path, text in texts.items():
            if by_file.get(path, set()) & runs or not by_file.get(path):
                called |= set(CALLED.findall(text))
        more = set()
        for path, added in adds.items():
            mine = by_file.get(path, set())
            if not mine or mine & runs or mine & called:
                more |= added
        # A base class's code runs in its placed subclasses.
        for name in list(runs | more):
            base = classes[name][0]
            while base in components and base not in runs | more:
                more.add(base)
                base = classes[base][0]
        if more <= runs:
            return components, runs, classes
        runs |= more


def limits_listed(root):
    with open(os.path.join(root, "docs", "limitations.md"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    listed, inside = set(), False
    for line in lines:
        if line.startswith("#"):
            inside = line.strip() == LIMITS_SECTION
        elif inside:
            listed |= set(re.findall(r"`(\w+)`", line))
    return listed


def main():
    root = sys.argv[1]
    components, runs, classes = running(root)
    idle = components - runs
    if "--list" in sys.argv[2:]:
        for folder in sorted({os.path.relpath(os.path.dirname(classes[n][1]), root) for n in idle}):
            names = sorted(n for n in idle if os.path.relpath(os.path.dirname(classes[n][1]), root) == folder)
            print("%s (%d): %s" % (folder, len(names), " ".join(names)))
        return 0
    listed = limits_listed(root) & components
    problems = ["%s runs in no shipped content nor game code and docs/limitations.md does not list it" % n for n in sorted(idle - listed)]
    problems += ["%s is listed in docs/limitations.md as running nowhere, yet it runs" % n for n in sorted(listed - idle)]
    problems += ["%s is placed by no screen of the start scene" % n
                 for n in sorted(START_SCENE_BUTTONS - placed_by_content(root, examples=False))]
    if len(components) < 300 or len(runs) < 200:
        problems.append("only %d component classes, %d running, found" % (len(components), len(runs)))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        return 1
    print("check_component_classes: %d component classes, %d running in the shipped game, %d listed in docs/limitations.md"
          % (len(components), len(runs), len(idle)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
