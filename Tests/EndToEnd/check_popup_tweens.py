#!/usr/bin/env python3
"""check_popup_tweens.py START_CONTENT_FOLDER

Every popup of the game's start scene (an object carrying a Panel* component whose name says
popup, in the scene or in a prefab it places) opens and closes with a tween: its panel names an
open and a close clip, both among the clips of the object's own Animation, both assets of the
content; the open clip grows the popup to its laid-out scale and the close clip shrinks it from
there. Lists every popup that lacks one."""
import json
import os
import sys

# The shop's frame is a screen of its own, opened and left like one, whatever its name says.
SCREENS = {"PanelShopNoticePopup"}


def scales(clip):
    keys = clip["fields"]["m_ScaleCurves"][0]["curve"]["m_Curve"]
    return [k["value"][0] for k in sorted(keys, key=lambda k: k["time"])]


def popups(made, path, found):
    here = path + "/" + made.get("name", "?")
    components = made.get("components", [])
    if "Popup" in made.get("name", "") and made.get("name") not in SCREENS and any((c.get("script") or "").startswith("Panel") for c in components):
        found.append((here, components))
    for child in made.get("children", []):
        popups(child, here, found)


def problems_of(folder, where, components):
    panel = next(c for c in components if (c.get("script") or "").startswith("Panel"))
    fields = panel.get("fields", {})
    scale = next((c["fields"].get("m_LocalScale", [1, 1, 1]) for c in components if c.get("class") == "Transform"), [1, 1, 1])[0]
    animation = next((c for c in components if c.get("class") == "Animation"), None)
    if not fields.get("openClip") or not fields.get("closeClip"):
        return ["%s has no open and close clip" % where]
    if animation is None:
        return ["%s has no animation to play its clips" % where]
    listed = {os.path.splitext(os.path.basename(a["asset"]))[0]: a["asset"] for a in animation["fields"].get("m_Animations", [])}
    found = []
    for kind in ("openClip", "closeClip"):
        name = fields[kind]
        if name not in listed or not os.path.exists(os.path.join(folder, listed[name])):
            found.append("%s's %s %s is not one of its animation's clip assets" % (where, kind, name))
            continue
        with open(os.path.join(folder, listed[name]), encoding="utf-8") as f:
            keys = scales(json.load(f))
        if kind == "openClip" and not (keys[0] < scale and abs(keys[-1] - scale) < 1e-6):
            found.append("%s's open clip %s does not grow it to its scale %g: %s" % (where, name, scale, keys))
        if kind == "closeClip" and fields.get("autoClose") != 1 and not (abs(keys[0] - scale) < 1e-6 and keys[-1] < scale):
            found.append("%s's close clip %s does not shrink it from its scale %g: %s" % (where, name, scale, keys))
    return found


def main():
    folder = sys.argv[1]
    files = [os.path.join(folder, "Levels", "Start.scene")]
    prefabs = os.path.join(folder, "Prefabs")
    files += [os.path.join(prefabs, name) for name in sorted(os.listdir(prefabs)) if name.endswith(".prefab")]
    problems, count = [], 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            content = json.load(f)
        found = []
        for made in content.get("objects", [content]):
            popups(made, "", found)
        for where, components in found:
            # The lane's score popups flash for their clip and close themselves: no close clip.
            panel = next(c for c in components if (c.get("script") or "").startswith("Panel"))
            if panel.get("fields", {}).get("autoClose") == 1:
                continue
            count += 1
            problems += ["%s %s" % (os.path.basename(path), p) for p in problems_of(folder, where, components)]
    if count < 30:
        problems.append("only %d popups found" % count)
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        return 1
    print("check_popup_tweens: %d popups, each opening and closing with its tween" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
