#!/usr/bin/env python3
"""Writes the examples' levels (Levels/*.scene): the widget kit's drag-and-drop example (a crate
to drag from its tray onto the shelf) and the tween examples (a cube moving and one turning, with
their note; a button switches them on), a typed line, the kit's fixed-type sprites and property tweeners, and
buttons that tint, sink or tilt as they are pressed, a volume slider and two drop-down lists
(the hint's colour, the language) on the first, and the store plugin's test screen, which
the first level's "Store" button loads; make_more_examples.py gives the levels after it. The
widgets are laid out with the game screens' helpers (Content/Game/Screens/make_content.py), one
unit per screen pixel around the screen's centre (640 x 960). Run it after changing a layout.

Usage: make_examples.py <Content/Examples>"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Game", "Screens"))
import make_ranking  # noqa: E402,F401  (make_content imports it; it must come first)
import make_content as kit  # noqa: E402
from make_content import button, label, obj, script, sprite, transform  # noqa: E402
import make_more_examples  # noqa: E402

FIRST_PASS = "KorvaFirstPass.dll"
# Where the crate starts and the shelf it is dragged onto (units from the centre).
TRAY = (200, 240)
SHELF = (-200, 240)
# The tween examples' place in the world, out of the UI camera's sight.
TWEEN_STAGE = 1000


def level_button(name, x, y, level):
    """A button that loads the level (or, without one, does what its other components do)."""
    made = button(name, x, y, name, w=220, h=70)
    if level:
        made["components"].append(script("LoadLevelOnClick", {"levelName": level}))
    return made


def root(placed):
    """A UI root one unit a pixel, its camera in front of the widgets."""
    return obj("UI Root", [{"class": "Transform", "fields": {"m_LocalScale": [1 / 240.0] * 3}},
                           script("UIRoot", {"scalingStyle": 0})], [
        obj("UI Camera", [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -100]}},
                          {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.05, 0.05, 0.1, 1],
                                                         "orthographic": True, "orthographic size": 1,
                                                         "near clip plane": 0.01, "far clip plane": 2}},
                          {"class": "AudioListener"}, script("UICamera")])] + placed)


def services():
    """The sound manager for the buttons' clicks and the localization for the labels."""
    return [made for made in kit.services() if made["name"] != "Missions"]


def cube(name, x, y, material, example):
    return {"name": name, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [x, y, 0], "m_LocalRotation": [0.2, 0.3, 0, 0.93]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"builtin": "Cube.fbx", "class": "Mesh"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"asset": "Materials/%s.asset" % material}]}},
        script(example)]}


def tween_examples():
    """The cubes' stage, far from the widgets, seen by the level's background camera; its examples
    start when the "Tweens" button switches them on."""
    return {"name": "Tween Stage", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [TWEEN_STAGE, 0, 0]}}],
            "children": [
                {"name": "Camera", "components": [
                    {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
                    {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.05, 0.05, 0.1, 1], "m_Depth": -1,
                                                   "far clip plane": 30}},
                    {"class": "GUILayer"}]},
                {"name": "Sun", "components": [{"class": "Light", "fields": {"m_Type": 1, "m_Color": [1, 1, 1, 1], "m_Intensity": 0.8}}]},
                {"name": "Tween Examples", "active": False, "children": [
                    cube("Mover", -1.5, 0.3, "Mover", "TweenMoveExample"),
                    cube("Turner", 1.2, 0.3, "Turner", "TweenRotateExample"),
                    {"name": "Note", "components": [script("TweenExampleInfo")]}]}]}


def gallery():
    """Below the cubes' band: a line typed a letter at a time, and the kit's fixed-type sprites (a
    sliced frame turning on its own, a bar two thirds filled, a tiled patch)."""
    typed = label("Typed", 0, -180, "Typed a letter at a time", size=24)
    typed["components"].append(script("TypewriterEffect", {"charsPerSecond": 20}))
    fixed = []
    # The tiled patch repeats the level's star at its own size.
    for kind, x, extra, face, colour in (("UISlicedSprite", -200, {}, "token", (0.4, 0.6, 0.9, 1)),
                                         ("UIFilledSprite", 0, {"mFillDirection": 0, "mFillAmount": 0.66}, "token", (0.4, 0.6, 0.9, 1)),
                                         ("UITiledSprite", 200, {}, "icon_xp", (1, 1, 1, 1))):
        made = sprite(kind, x, -290, 100, 100, face, colour, depth=2)
        widget = made["components"][1]
        widget["script"] = kind
        del widget["fields"]["mType"]
        widget["fields"].update(extra)
        fixed.append(made)
    fixed[0]["components"].append(script("WorldSpin", {"eulerPerSecond": [0, 0, 45]}))
    return [typed] + fixed + tweeners() + [obj("Shader Quality", [transform(), script("ShaderQuality")])]


def tweeners():
    """Just below the cubes' band, the kit's property tweeners playing on their own: a tile going
    back and forth (yawed by its place on the screen), one rocking with a trailing child, and one
    changing colour."""
    mover = sprite("Moving Tile", -250, -120, 50, 50, "token", (0.9, 0.7, 0.2, 1), depth=2)
    mover["components"] += [script("TweenPosition", {"from": [-250, -120, 0], "to": [-100, -120, 0], "duration": 2, "style": 2}),
                            script("WindowAutoYaw", {"uiCamera": {"object": "UI Root/UI Camera", "component": "Camera"}})]
    turner = obj("Rocking Tiles", [transform(60, -120), script("TweenRotation", {
        "from": [0, 0, -45], "to": [0, 0, 45], "duration": 1.5, "style": 2})],
        [sprite("Rocking Tile", 0, 0, 50, 50, "token", (0.3, 0.8, 0.9, 1), depth=2),
         obj("Trailing", [transform(), script("LagRotation", {"speed": 4})],
             [sprite("Trailing Tile", 50, 0, 20, 20, "token", (1, 1, 1, 1), depth=3)])])
    tinted = sprite("Tinted Tile", 220, -120, 50, 50, "token", (1, 1, 1, 1), depth=2)
    tinted["components"].append(script("TweenColor", {"from": [1, 0.3, 0.3, 1], "to": [0.3, 0.3, 1, 1], "duration": 1.5, "style": 2}))
    return [mover, turner, tinted]


def volume_slider():
    """Above the hint, the kit's sound volume on a slider: its bar, drawn from its left end, takes
    the colour of its value (red when low, green when full) and a drag sets the buttons' clicks."""
    path = "UI Root/Examples/Volume"
    bar = sprite("Bar", -150, 0, 300, 24, "rod", (1, 1, 1, 1), depth=3)
    bar["components"][1]["fields"]["mPivot"] = 3
    # Its touch area is its bar's: between the tween examples' link above and the lists below.
    return obj("Volume", [transform(0, 414), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [300, 24, 1]}},
                          script("UISlider", {"foreground": {"object": path + "/Bar", "component": "Transform"}, "rawValue": 1}),
                          script("UISliderColors", {"widget": {"object": path + "/Bar", "component": "UISprite"}}),
                          script("UISoundVolume")],
               [sprite("Track", 0, 0, 310, 30, "frame", (0.3, 0.3, 0.35, 1), depth=2), bar])


def popup_lists():
    """Between the hint and the slider, two of the kit's drop-down lists: the hint's colour, and
    the localization's languages."""
    made = []
    for name, x, items in (("Colour", -160, ["White", "Yellow", "Cyan"]), ("Language", 160, [])):
        listed = button(name, x, 380, items[0] if items else "", w=220, h=44)
        fields = {"atlas": kit.ATLAS, "font": kit.FONT, "backgroundSpriteName": "frame", "highlightSpriteName": "white",
                  "captionLabel": {"object": "UI Root/Examples/%s/Caption" % name, "component": "UILabel"},
                  "items": items, "textColor": [1, 1, 1, 1], "backgroundColor": [0.2, 0.2, 0.3, 1], "animated": 0}
        if items:
            fields["eventReceiver"] = {"object": "UI Root/Examples/Hint"}
        listed["components"].append(script("UIPopupList", fields))
        if not items:
            listed["components"].append(script("LanguageSelection"))
        made.append(listed)
    return made


def press_looks(made, name):
    """The kit's other press feedbacks on a button: its face tints and sinks, or tilts."""
    face = {"object": "UI Root/Examples/%s/Face" % name}
    if name == "Tweens":
        made["components"] += [script("UIButtonColor", {"tweenTarget": face, "pressedColor": [0.6, 0.8, 1, 1], "hoverColor": [1, 1, 1, 1]}),
                               script("UIButtonOffset", {"tweenTarget": dict(face, component="Transform"),
                                                         "hover": [0, 0, 0], "pressed": [0, -4, 0]})]
    else:
        made["components"].append(script("UIButtonRotation", {"tweenTarget": dict(face, component="Transform"),
                                                               "hover": [0, 0, 0], "pressed": [0, 0, -4]}))
    return made


def examples():
    crate = obj("Crate", [transform(0, 0), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [80, 80, 1]}},
                          script("DragDropItem")],
                [sprite("Face", 0, 0, 80, 80, "crate", depth=4)])
    tweens = level_button("Tweens", -140, -400, None)
    tweens["components"].append(script("UIButtonActivate", {"target": {"object": "Tween Stage/Tween Examples"}}))
    placed = [
        obj("Carry", [transform(), script("DragDropRoot")]),
        label("Hint", 0, 330, "Drag the crate onto the shelf", size=28),
        obj("Shelf", [transform(*SHELF), script("DragDropContainer")],
            [obj("Board", [transform(), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [240, 160, 1]}}],
                 [sprite("Face", 0, 0, 240, 160, "shelf", depth=1)])]),
        obj("Tray", [transform(*TRAY)], [sprite("Face", 0, 0, 110, 110, "slot_cell", (0.5, 0.5, 0.55, 1), depth=1), crate]),
        press_looks(tweens, "Tweens"),
        press_looks(level_button("Store", 140, -400, "StoreScreen"), "Store"),
        volume_slider(),
    ] + popup_lists() + gallery()
    placed[1]["components"].append(script("SetColorOnSelection"))
    ui = root([obj("Examples", [script("UIPanel")], placed)])
    # Drawn over the cubes' camera, clearing only the depth.
    ui["children"][0]["components"][1]["fields"].update({"m_ClearFlags": 3, "m_Depth": 1})
    return {"objects": [ui, tween_examples()] + services()}


def store():
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -5]}},
            {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1]}}]},
        {"name": "Store Panel", "components": [script("StoreKitTestPanel", assembly=FIRST_PASS)]},
        make_more_examples.more_button()]}


def main():
    folder = sys.argv[1]
    for name, made in (("Examples", examples()), ("StoreScreen", store())):
        kit.write(folder, "Levels/%s.scene" % name, made)
    more, prefabs = make_more_examples.levels()
    for name, made in more.items():
        kit.write(folder, "Levels/%s.scene" % name, made)
    for path, made in prefabs.items():
        os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
        kit.write(folder, path, made)
    for path, text in make_more_examples.model_files().items():
        os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(folder, path), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
