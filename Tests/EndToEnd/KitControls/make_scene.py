#!/usr/bin/env python3
"""Writes Content/Levels/KitControls.scene: the controls level, laid out one unit per screen pixel
around the screen's centre (320 x 480). Run it after changing the layout; the checks read the
written scene for the widgets' places.

Usage: make_scene.py <Tests/EndToEnd/KitControls>"""
import json
import os
import sys

KIT = "KorvaGame.dll"
PROBE = "KitControlsProbe.dll"
WHITE = [1, 1, 1, 1]
DISABLED = [0.25, 0.25, 1, 1]


def transform(x, y, sx=1, sy=1):
    return {"class": "Transform", "fields": {"m_LocalPosition": [x, y, 0], "m_LocalScale": [sx, sy, 1]}}


def texture(material, colour=WHITE, depth=0):
    return {"script": "UITexture", "assembly": KIT,
            "fields": {"mMat": {"asset": "Materials/%s.asset" % material}, "mColor": colour, "mDepth": depth}}


def collider(enabled=True):
    fields = {"m_IsTrigger": True, "m_Size": [1, 1, 1]}
    if not enabled:
        fields["m_Enabled"] = False
    return {"class": "BoxCollider", "fields": fields}


def script(name, fields=None, assembly=KIT):
    made = {"script": name, "assembly": assembly}
    if fields:
        made["fields"] = fields
    return made


def ref(path, component):
    return {"object": "UI Root/" + path, "component": component}


def button(name, x, y, extra=(), enabled=True):
    return {"name": name, "components": [transform(x, y, 60, 40), texture("White"), collider(enabled),
                                         script("UIButton", {"disabledColor": DISABLED})] + list(extra)}


def main():
    folder = sys.argv[1]
    buttons = [
        button("Tint", -80, 160),
        button("Disabler", 80, 160),
        button("StartsDisabled", -80, 80, enabled=False),
        button("MidBlend", 80, 80),
        button("Clicker", -80, 0, [
            script("UIButtonSound", {"audioClip": {"asset": "Sounds/Click.asset"}, "trigger": 0}),
            script("UIButtonMessage", {"target": {"object": "UI Root/Camera"}, "functionName": "OnButtonMessage", "trigger": 0}),
            script("UIButtonActivate", {"target": {"object": "UI Root/Controls/Lamp"}, "state": 0}),
            script("ControlsEvents", assembly=PROBE)]),
        button("Releaser", 80, 0, [
            script("UIButtonSound", {"audioClip": {"asset": "Sounds/Release.asset"}, "trigger": 4}),
            script("ControlsEvents", assembly=PROBE)]),
        {"name": "Lamp", "components": [transform(0, -100, 40, 40), texture("Green")]},
    ]
    watched = [ref("Controls/" + b["name"], "UITexture") for b in buttons[:4]]
    scene = {"objects": [
        {"name": "Audio", "components": [script("SoundManager")]},
        {"name": "UI Root", "components": [
            {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, 0], "m_LocalScale": [1 / 240.0] * 3}},
            script("UIRoot", {"scalingStyle": 0})],
         "children": [
            {"name": "Camera", "components": [
                {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -100]}},
                {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "orthographic": True,
                                               "orthographic size": 1, "near clip plane": 0.01, "far clip plane": 2}},
                {"class": "AudioListener"},
                script("UICamera"),
                script("ControlsReport", {"watched": watched,
                                          "disabler": ref("Controls/Disabler", "UIButton"), "disableFrame": 20,
                                          "midBlend": ref("Controls/MidBlend", "UIButton"), "midBlendOffFrame": 16},
                       PROBE)]},
            {"name": "Controls", "components": [script("UIPanel")], "children": buttons},
         ]},
    ]}
    with open(os.path.join(folder, "Content", "Levels", "KitControls.scene"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
