#!/usr/bin/env python3
"""Writes Content/Levels/KitControls.scene: the controls level, laid out one unit per screen pixel
around the screen's centre (320 x 640). Run it after changing the layout; the checks read the
written scene for the controls' places.

Usage: make_scene.py <Tests/EndToEnd/KitControls>"""
import json
import os
import sys

KIT = "KorvaGame.dll"
PROBE = "KitControlsProbe.dll"
WHITE = [1, 1, 1, 1]
DISABLED = [0.25, 0.25, 1, 1]
ATLAS = {"asset": "Fonts/KitFont20Atlas.prefab", "component": "UIAtlas"}
FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
CAMERA = {"object": "UI Root/Camera"}
BAR = (200, 20)


def transform(x, y, sx=1, sy=1):
    return {"class": "Transform", "fields": {"m_LocalPosition": [x, y, 0], "m_LocalScale": [sx, sy, 1]}}


def texture(material, colour=WHITE, depth=0):
    return {"script": "UITexture", "assembly": KIT,
            "fields": {"mMat": {"asset": "Materials/%s.asset" % material}, "mColor": colour, "mDepth": depth}}


def sprite(pivot=4, depth=0):
    return {"script": "UISprite", "assembly": KIT, "fields": {"mAtlas": ATLAS, "mSpriteName": "white", "mPivot": pivot, "mDepth": depth}}


def collider(size=(1, 1), center=(0, 0), enabled=True):
    fields = {"m_IsTrigger": True, "m_Size": [size[0], size[1], 1], "m_Center": [center[0], center[1], 0]}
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
    return {"name": name, "components": [transform(x, y, 60, 40), texture("White"), collider(enabled=enabled),
                                         script("UIButton", {"disabledColor": DISABLED})] + list(extra)}


def checkbox(name, x):
    return {"name": name, "components": [transform(x, 0, 1, 1), collider((40, 40)),
                                         script("UICheckbox", {"checkSprite": ref("Controls/Quality/%s/Check" % name, "UISprite"),
                                                               "radioButtonRoot": {"object": "UI Root/Controls/Quality", "component": "Transform"},
                                                               "eventReceiver": CAMERA, "functionName": "OnCheckbox",
                                                               "startsChecked": 0, "instantTween": 1})],
            "children": [{"name": "Check", "components": [transform(0, 0, 40, 40), sprite()]}]}


def slider(name, y, fields, extra=(), bar_colour=WHITE):
    """A slider whose origin is the left end of its 200 x 20 bar, at level x -100."""
    fields = dict(fields, foreground={"object": "UI Root/Controls/%s/Bar" % name, "component": "Transform"})
    return {"name": name, "components": [transform(-100, y), collider(BAR, (BAR[0] / 2, 0)), script("UISlider", fields)] + list(extra),
            "children": [{"name": "Bar", "components": [transform(0, -BAR[1] / 2, *BAR), texture("White", bar_colour)]}]}


def popup(name, x, y, items, fields):
    base = {"atlas": ATLAS, "font": FONT, "backgroundSpriteName": "white", "highlightSpriteName": "white", "items": items,
            "eventReceiver": CAMERA, "functionName": "OnPopup", "backgroundColor": [0.2, 0.2, 0.2, 1], "textColor": [1, 1, 0, 1]}
    base.update(fields)
    # Each under a holder of its own, beside which its list opens.
    control = {"name": name, "components": [transform(0, 0), collider((100, 20)), script("UIPopupList", base)],
               "children": [{"name": "Face", "components": [transform(0, 0, 100, 20), texture("Grey")]}]}
    return {"name": name + "Holder", "components": [transform(x, y)], "children": [control]}


def main():
    folder = sys.argv[1]
    controls = [
        button("Tint", -80, 240),
        button("Disabler", 80, 240),
        button("StartsDisabled", -80, 160, enabled=False),
        button("MidBlend", 80, 160),
        button("Clicker", -80, 80, [
            script("UIButtonSound", {"audioClip": {"asset": "Sounds/Click.asset"}, "trigger": 0}),
            script("UIButtonMessage", {"target": CAMERA, "functionName": "OnButtonMessage", "trigger": 0}),
            script("UIButtonActivate", {"target": {"object": "UI Root/Controls/Lamp"}, "state": 0}),
            script("ControlsEvents", assembly=PROBE)]),
        button("Releaser", 80, 80, [
            script("UIButtonSound", {"audioClip": {"asset": "Sounds/Release.asset"}, "trigger": 4}),
            script("ControlsEvents", assembly=PROBE)]),
        {"name": "Lamp", "components": [transform(0, 80, 40, 40), texture("Green")]},
        {"name": "Quality", "components": [transform(0, 20), script("UISavedOption")],
         "children": [checkbox("Low", -100), checkbox("Mid", -40), checkbox("High", 20)]},
        slider("Plain", -30, {"eventReceiver": CAMERA, "functionName": "OnSlider", "rawValue": 0.5}),
        slider("Coloured", -70, {"rawValue": 0.25}, [script("UISliderColors", {"widget": ref("Controls/Swatch", "UITexture")})]),
        {"name": "Swatch", "components": [transform(130, -70, 30, 30), texture("White")]},
        popup("Lower", -60, -128, ["Greeting", "Title"], {"localized": 1, "captionLabel": ref("Controls/LowerHolder/Lower/Caption", "UILabel")}),
        popup("Upper", 60, 128, ["Red", "Green", "Blue"], {}),
        slider("Volume", -190, {}, [script("UISoundVolume")]),
    ]
    # The bars grow from their left end.
    for c in controls:
        for child in c.get("children", []):
            if child["name"] == "Bar":
                child["components"][1]["fields"]["mPivot"] = 6
    lower = [c for c in controls if c["name"] == "LowerHolder"][0]["children"][0]
    lower["children"].append({"name": "Caption", "components": [transform(-45, 10, 20, 20),
                                                                {"script": "UILabel", "assembly": KIT,
                                                                 "fields": {"mFont": FONT, "mText": "", "mPivot": 0, "mDepth": 2}}]})
    watched = [ref("Controls/" + c["name"], "UITexture") for c in controls[:4]] + [ref("Controls/Swatch", "UITexture")]
    scene = {"objects": [
        {"name": "Audio", "components": [script("SoundManager")]},
        {"name": "UI Root", "components": [
            {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, 0], "m_LocalScale": [1 / 320.0] * 3}},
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
                                          "midBlend": ref("Controls/MidBlend", "UIButton"), "midBlendOffFrame": 16,
                                          "checkboxes": [ref("Controls/Quality/" + n, "UICheckbox") for n in ("Low", "Mid", "High")],
                                          "volume": ref("Controls/Volume", "UISlider"),
                                          "popups": [ref("Controls/LowerHolder/Lower", "UIPopupList"),
                                                     ref("Controls/UpperHolder/Upper", "UIPopupList")],
                                          "savedOption": ref("Controls/Quality", "UISavedOption"), "closeOptionsFrame": 280,
                                          "clearSelectionFrame": 300},
                       PROBE)]},
            {"name": "Controls", "components": [script("UIPanel")], "children": controls},
         ]},
    ]}
    with open(os.path.join(folder, "Content", "Levels", "KitControls.scene"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
