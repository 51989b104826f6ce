#!/usr/bin/env python3
"""Writes Content/Levels/KitExamples.scene: the kit's drag-and-drop, typewriter and language
examples, laid out one unit per screen pixel around the screen's centre (320 x 480).

Usage: make_scene.py <Tests/EndToEnd/KitExamples>"""
import json
import os
import sys

KIT = "KorvaGame.dll"
PROBE = "KitExamplesProbe.dll"
ATLAS = {"asset": "Fonts/KitFont20Atlas.prefab", "component": "UIAtlas"}
FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}


def transform(x, y, sx=1, sy=1):
    return {"class": "Transform", "fields": {"m_LocalPosition": [x, y, 0], "m_LocalScale": [sx, sy, 1]}}


def texture(material, depth=0):
    return {"script": "UITexture", "assembly": KIT, "fields": {"mMat": {"asset": "Materials/%s.asset" % material}, "mDepth": depth}}


def collider(size=(1, 1)):
    return {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [size[0], size[1], 1]}}


def script(name, fields=None, assembly=KIT):
    made = {"script": name, "assembly": assembly}
    if fields:
        made["fields"] = fields
    return made


def main():
    folder = sys.argv[1]
    examples = [
        {"name": "Carry", "components": [transform(0, 0), script("DragDropRoot")]},
        {"name": "Shelf", "components": [transform(-80, 120), script("DragDropContainer")],
         "children": [{"name": "Board", "components": [transform(0, 0, 120, 80), texture("Grey"), collider()]}]},
        {"name": "Tray", "components": [transform(80, 120)],
         "children": [{"name": "Crate", "components": [transform(0, 0, 40, 40), texture("Green", 2), collider(),
                                                       script("DragDropItem", {"prefab": {"asset": "Prefabs/Pin.prefab"}})]}]},
        {"name": "Floor", "components": [transform(0, -40, 200, 60), texture("Grey"), collider(), script("DragDropSurface")]},
        {"name": "Story", "components": [transform(-140, -110, 20, 20),
                                         {"script": "UILabel", "assembly": KIT, "fields": {"mFont": FONT, "mText": "Hi. Go!", "mPivot": 0}},
                                         script("TypewriterEffect", {"charsPerSecond": 20})]},
        {"name": "LanguageSpot", "components": [transform(0, -180)],
         "children": [{"name": "Languages", "components": [transform(0, 0), collider((100, 20)),
                                                           script("UIPopupList", {"atlas": ATLAS, "font": FONT, "backgroundSpriteName": "white",
                                                                                  "highlightSpriteName": "white",
                                                                                  "backgroundColor": [0.2, 0.2, 0.2, 1]}),
                                                           script("LanguageSelection")],
                       "children": [{"name": "Face", "components": [transform(0, 0, 100, 20), texture("Grey")]}]}]},
    ]
    scene = {"objects": [
        {"name": "UI Root", "components": [
            {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, 0], "m_LocalScale": [1 / 240.0] * 3}},
            script("UIRoot", {"scalingStyle": 0})],
         "children": [
            {"name": "Camera", "components": [
                {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -100]}},
                {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "orthographic": True,
                                               "orthographic size": 1, "near clip plane": 0.01, "far clip plane": 2}},
                script("UICamera"),
                script("ExamplesReport", {"item": {"object": "UI Root/Examples/Tray/Crate", "component": "Transform"},
                                          "story": {"object": "UI Root/Examples/Story", "component": "UILabel"}}, PROBE)]},
            {"name": "Examples", "components": [script("UIPanel")], "children": examples},
         ]},
    ]}
    with open(os.path.join(folder, "Content", "Levels", "KitExamples.scene"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
