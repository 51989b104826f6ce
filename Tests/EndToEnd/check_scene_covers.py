#!/usr/bin/env python3
"""check_scene_covers.py CONTENT_GAME_FOLDER

Every panel the match's overlay and score board open over the lane (a child of the prefab's root
carrying a UIPanel) keeps the lane under its frame unshaded: its frame, the "frame" atlas sprite
nine-sliced at full alpha that spans the panel or one of its plain groups (an object carrying only
a transform), carries a SceneCover. The lane the frame hides is not lit and shaded for nothing:
without it a popup or hint over the pin deck costs the lane's passes under all its pixels. Checks
the game's prefabs (Start) and the screens project's (Screens); lists every frame that lacks one."""
import json
import os
import sys

PREFABS = {"Start": ["InGameOverlay", "InGameOverlaySolo", "InGameScoreBoard"],
           "Screens": ["InGameOverlay", "InGameScoreBoard"]}


def scripts(made):
    return [c.get("script") or c.get("class") for c in made.get("components", [])]


def is_opaque_frame(made):
    sprite = next((c for c in made.get("components", []) if c.get("script") == "UISlicedSprite"), None)
    if made.get("name") != "Frame" or sprite is None:
        return False
    fields = sprite.get("fields", {})
    return fields.get("mSpriteName") == "frame" and fields.get("mColor", [1, 1, 1, 1])[3] == 1


def panel_frames(panel, path):
    """The panel's own frames: its children's and those of its plain groups."""
    found = []
    for child in panel.get("children", []):
        here = path + "/" + child["name"]
        if is_opaque_frame(child):
            found.append((here, child))
        elif scripts(child) == ["Transform"]:
            found += [(here + "/" + c["name"], c) for c in child.get("children", []) if is_opaque_frame(c)]
    return found


def main():
    folder = sys.argv[1]
    problems, covered = [], 0
    for project, names in PREFABS.items():
        for name in names:
            with open(os.path.join(folder, project, "Prefabs", name + ".prefab"), encoding="utf-8") as f:
                root = json.load(f)
            for panel in root.get("children", []):
                if "UIPanel" not in scripts(panel):
                    continue
                for where, frame in panel_frames(panel, root["name"] + "/" + panel["name"]):
                    if "SceneCover" in scripts(frame):
                        covered += 1
                    else:
                        problems.append("%s/%s: %s has no SceneCover" % (project, name, where))
    # The turn panels and the score card, the score board's eight popups, the hints, menus and help.
    if covered < 36:
        problems.append("only %d covered frames found" % covered)
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        return 1
    print("%d frames over the lane carry a SceneCover" % covered)
    return 0


if __name__ == "__main__":
    sys.exit(main())
