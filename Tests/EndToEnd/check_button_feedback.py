#!/usr/bin/env python3
"""check_button_feedback.py START_CONTENT_FOLDER

Every touch target of the game's start scene (a collider on the "UI" layer, in the scene or in a
prefab it places) answers a touch as a phone game's button does: a press scale, offset, rotation
or colour, and a click sound whose clip is an asset of the content. Whole screens that close or
go on at a tap anywhere (their object carries the screen's Panel* component), text inputs and the
parts a scroll bar or slider is dragged by are no buttons; a screen that a tap anywhere closes (ClickCloser) clicks too. Lists every button
that lacks either."""
import json
import os
import sys

PRESS = {"UIButtonScale", "UIButtonColor", "UIButtonOffset", "UIButtonRotation", "UIImageButton"}
SOUND = {"UIButtonSound"}
CLICKS = {"UIButtonSound", "ClickSound"}
# Controls dragged by their parts' colliders, not clicked.
DRAGGED = {"UIScrollBar", "UISlider"}


def touch_targets(made, path, found, silent, dragged=False):
    components = made.get("components", [])
    kinds = {c.get("script") or c.get("class") for c in components}
    here = path + "/" + made.get("name", "?")
    if made.get("layer") == "UI" and "BoxCollider" in kinds and "UIInput" not in kinds and not dragged and \
            not kinds & DRAGGED and not any(k and k.startswith("Panel") for k in kinds):
        found.append((here, kinds, components))
    elif "ClickCloser" in kinds and not kinds & CLICKS:
        silent.append(here)
    for child in made.get("children", []):
        touch_targets(child, here, found, silent, bool(kinds & DRAGGED))


def main():
    folder = sys.argv[1]
    files = [os.path.join(folder, "Levels", "Start.scene")]
    prefabs = os.path.join(folder, "Prefabs")
    files += [os.path.join(prefabs, name) for name in sorted(os.listdir(prefabs)) if name.endswith(".prefab")]
    problems, count = [], 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            content = json.load(f)
        found, silent = [], []
        for made in content.get("objects", [content]):
            touch_targets(made, "", found, silent)
        problems += ["%s %s closes at a tap without a click" % (os.path.basename(path), where) for where in silent]
        for where, kinds, components in found:
            count += 1
            missing = [what for what, wanted in (("a press feedback", PRESS), ("a click sound", SOUND)) if not kinds & wanted]
            for component in components:
                if component.get("script") == "UIButtonSound":
                    clip = component.get("fields", {}).get("audioClip", {}).get("asset")
                    if not clip or not os.path.exists(os.path.join(folder, clip)):
                        missing.append("its click clip (%s)" % clip)
            if missing:
                problems.append("%s %s lacks %s" % (os.path.basename(path), where, " and ".join(missing)))
    if count < 100:
        problems.append("only %d touch targets found" % count)
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        return 1
    print("check_button_feedback: %d buttons, each with a press feedback and a click" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
