#!/usr/bin/env python3
"""Writes the examples' controls level (Levels/Controls.scene), which the last test page's "Next"
button loads (make_more_examples.py): the widget kit's controls a phone game's settings and list
screens use, each doing what its screen would:

- a background stretched over the whole screen;
- a "Back" button that the device's back key also presses (it loads the first level again), and
  a locked button drawn in its disabled colour;
- a clipped list of ten rows scrolled by dragging any row, with a scroll bar beside it;
- a checkbox that shows or hides a note, its state kept in the preferences, and one that switches
  a turning tile on, which a tap on the tile itself switches off again;
- a name typed on the phone's keyboard, written with capitals and kept in the preferences;
- a model preview drawn in a rectangle of the layout, zooming in as it opens;
- a "Grow" button that tweens a tile to a marker's place and size, a card that a finger drags
  about and a tile that a sideways drag turns;
- a "Top" button that scrolls the list back to its start, and a "Next" button to a second page
  (Levels/MoreControls.scene).

The second page has a shop's image button that shows a pressed face under the finger (its "new"
badge blinking) and a sold-out one in its disabled face, a reward icon flipping through its
frames over a sale tag glowing red and back, a "Wave" button
playing a tile's clip, an "Edit" button that puts the keyboard on a motto's field (kept in the
preferences), a card that tilts while dragged sideways with a tag trailing it and a tile beside
it turning to face it, a poster turning towards the finger, a map in a rectangle of its own
that a finger drags sideways, and the page's music fading in as it opens, which it zooms in
on; its "Back" and the device's back key return to the first level.

The widgets are laid out as the first level's (make_examples.py): one unit per screen pixel
around the screen's centre (640 x 960). Run it after changing a layout.

Usage: make_controls.py <Content/Examples>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_examples  # noqa: E402
from make_content import button, label, obj, script, sprite, transform  # noqa: E402
import make_content as kit  # noqa: E402

PATH = "UI Root/Controls/"
BACKGROUND = (0.12, 0.2, 0.3, 1)
ESCAPE = 27
# The list's clipped window and its rows.
LIST = (-150, 150, 260, 300)
ROWS, ROW_HEIGHT = 10, 60


def ref(path, component=None):
    made = {"object": PATH + path}
    if component:
        made["component"] = component
    return made


def collider(w, h):
    return {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [w, h, 1]}}


def tinted(made, disabled=False):
    """The kit's tinted button with an enabled state on a button made by button()."""
    made["components"].append(script("UIButton", {"tweenTarget": ref(made["name"] + "/Face"), "pressedColor": [0.6, 0.8, 1, 1],
                                                  "hoverColor": [1, 1, 1, 1], "disabledColor": [0.45, 0.45, 0.45, 1]}))
    if disabled:
        # The button is enabled exactly while its collider is.
        next(c for c in made["components"] if c.get("class") == "BoxCollider")["fields"]["m_Enabled"] = False
    return made


def back_button():
    back = tinted(make_examples.level_button("Back", -200, 420, "Examples"))
    back["components"].append(script("UIButtonKeyBinding", {"keyCode": ESCAPE}))
    return back


def buttons():
    following = button("Next", 220, 340, "Next", w=140, h=60)
    following["components"].append(script("LoadLevelOnClick", {"levelName": "MoreControls"}))
    # A list's "Top" button as a phone's long lists have one: its message puts the list back at its start.
    to_top = button("Top", -150, -130, "Top", w=160, h=50)
    to_top["components"].append(script("UIButtonMessage", {"target": ref("List"), "functionName": "ResetPosition"}))
    return [back_button(), following, to_top, tinted(button("Locked", 200, 420, "Locked", w=200, h=70), disabled=True)]


def scroll_list():
    """Ten rows in a clipped window, dragged up and down; the bar on its right shows where."""
    x, y, w, h = LIST
    rows = []
    for i in range(ROWS):
        row = obj("Row%d" % i, [transform(0, h / 2 - ROW_HEIGHT / 2 - ROW_HEIGHT * i), collider(w - 20, ROW_HEIGHT - 6),
                                script("UIDragPanelContents", {"draggablePanel": ref("List", "UIDraggablePanel")})],
                  [sprite("Face", 0, 0, w - 20, ROW_HEIGHT - 6, "frame", (0.3, 0.35, 0.45, 1), depth=2),
                   label("Caption", 0, 0, "Row %d" % (i + 1), depth=4)])
        rows.append(row)
    listed = obj("List", [transform(x, y), script("UIPanel", {"mClipping": 2, "mClipRange": [0, 0, w, h], "sortByDepth": 1}),
                          script("UIDraggablePanel", {"scale": [0, 1, 0], "showScrollBars": 0,
                                                      "verticalScrollBar": ref("Bar", "UIScrollBar")})], rows)
    bar = obj("Bar", [transform(x + w / 2 + 20, y + h / 2), collider(24, h)], [
        sprite("Track", 0, -h / 2, 24, h, "frame", (0.3, 0.3, 0.35, 1), depth=2),
        sprite("Thumb", 0, -h / 2, 24, h, "rod", (1, 0.85, 0.2, 1), depth=3)])
    bar["components"].append(script("UIScrollBar", {"mBG": ref("Bar/Track", "UISprite"), "mFG": ref("Bar/Thumb", "UISprite"),
                                                    "mDir": 1}))
    return [listed, bar]


def checkbox(name, x, y, caption, fields):
    made = obj(name, [transform(x, y), collider(220, 60),
                      script("UICheckbox", dict({"checkSprite": ref(name + "/Check", "UISprite")}, **fields))],
               [sprite("Box", -80, 0, 44, 44, "frame", (0.3, 0.3, 0.35, 1), depth=2),
                sprite("Check", -80, 0, 28, 28, "icon_check", depth=3),
                label("Caption", 30, 0, caption, depth=3)])
    return kit.press_feedback(made)


def checkboxes():
    note = checkbox("Show Note", 160, 260, "Note", {"startsChecked": 1})
    note["components"] += [script("UICheckboxControlledObject", {"target": ref("Note")}),
                           script("UISavedOption", {"prefsKey": "Examples.ShowNote"})]
    spin = checkbox("Spin", 160, 100, "Spin", {"startsChecked": 0})
    spin["components"].append(script("UICheckboxControlledComponent", {"target": ref("Spinner", "WorldSpin")}))
    spinner = obj("Spinner", [transform(160, 10), collider(70, 70),
                              script("UIForwardEvents", {"target": ref("Spin"), "forwardClick": 1}),
                              script("WorldSpin", {"eulerPerSecond": [0, 0, 90], "m_Enabled": 0})],
                  [sprite("Face", 0, 0, 60, 60, "token", (0.9, 0.4, 0.8, 1), depth=2)])
    shown = obj("Note", [transform(160, 190)], [sprite("Face", 0, 0, 220, 50, "token", (1, 0.85, 0.2, 1), depth=2),
                                                 label("Caption", 0, 0, "A note", colour=kit.DARK, depth=3)])
    return [note, shown, spin, spinner]


def grow_and_drag():
    grow = button("Grow", -160, -200, "Grow", w=180, h=60)
    grow["components"].append(script("UIButtonTween", {"tweenTarget": ref("Grown")}))
    # The tile moves to its marker's place and takes its size: 40 pixels right, 1.8 times as large.
    grown = obj("Grown", [transform(-160, -320), script("TweenTransform", {"to": ref("Grown Place", "Transform"), "duration": 0.3,
                                                                            "ignoreTimeScale": 0, "m_Enabled": 0})],
                [sprite("Face", 0, 0, 60, 60, "token", (0.3, 0.8, 0.9, 1), depth=2)])
    place = obj("Grown Place", [transform(-120, -320, 1.8, 1.8)])
    card = obj("Card", [transform(160, -220), collider(120, 80),
                        script("UIDragObject", {"target": ref("Card", "Transform"), "dragEffect": 0})],
               [sprite("Face", 0, 0, 120, 80, "token", (0.95, 0.5, 0.2, 1), depth=2)])
    # A model's turntable as a shop's preview has one: a sideways drag turns it about its upright.
    turned = obj("Turntable", [transform(160, -90), collider(100, 100), script("SpinWithMouse")],
                 [sprite("Face", 0, 0, 80, 80, "token", (0.6, 0.9, 0.3, 1), depth=2)])
    return [grow, grown, place, card, turned]


def name_input():
    """The player's name as a settings screen asks it: typed on the phone's keyboard, written as a
    name (capitals where words start), kept in the preferences."""
    return obj("Name", [transform(-150, -70), collider(260, 50),
                        script("UIPersistentInput", {"label": ref("Name/Label", "UILabel"), "playerPrefsKey": "Examples.PlayerName"}),
                        script("UIInputValidator", {"mode": 5})],
               [sprite("Face", 0, 0, 260, 50, "frame", (0.3, 0.3, 0.35, 1), depth=2), label("Label", 0, 0, "Your name", depth=4)])


# The model preview's stage, far from the widgets: a cube seen by a camera of its own.
PREVIEW_STAGE = 2000
PREVIEW = (-80, -380, 80, -460)


def preview():
    """A model preview as a shop shows one: the preview camera draws only inside the rectangle
    between two markers of the layout (as the UI camera sees them), and zooms in as it opens."""
    left, top, right, bottom = PREVIEW
    markers = [obj("Preview Top Left", [transform(left, top)]), obj("Preview Bottom Right", [transform(right, bottom)])]
    stage = {"name": "Preview Stage", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [PREVIEW_STAGE, 0, 0]}}],
             "children": [
                 {"name": "Camera", "components": [
                     {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -6]}},
                     {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.25, 0.25, 0.25, 1], "m_Depth": 2,
                                                    "field of view": 60, "far clip plane": 20}},
                     script("UIViewport", {"sourceCamera": {"object": "UI Root/UI Camera", "component": "Camera"},
                                           "topLeft": ref("Preview Top Left", "Transform"),
                                           "bottomRight": ref("Preview Bottom Right", "Transform")}),
                     script("TweenFOV", {"from": 60, "to": 25, "duration": 1, "ignoreTimeScale": 0})]},
                 {"name": "Sun", "components": [{"class": "Light", "fields": {"m_Type": 1, "m_Color": [1, 1, 1, 1], "m_Intensity": 0.8}}]},
                 {"name": "Model", "components": [
                     {"class": "Transform", "fields": {"m_LocalRotation": [0.2, 0.3, 0, 0.93]}},
                     {"class": "MeshFilter", "fields": {"m_Mesh": {"builtin": "Cube.fbx", "class": "Mesh"}}},
                     {"class": "MeshRenderer", "fields": {"m_Materials": [{"asset": "Materials/Mover.asset"}]}}]}]}
    return markers, stage


def background():
    made = sprite("Background", 0, 0, 10, 10, "white", BACKGROUND)
    made["components"].append(script("UIStretch", {"style": 3, "uiCamera": {"object": "UI Root/UI Camera", "component": "Camera"}}))
    return made


def controls():
    markers, stage = preview()
    placed = [label("Title", 0, 340, "Controls", size=28)] + buttons() + scroll_list() + checkboxes() + [name_input()] + \
        grow_and_drag() + markers
    # The background's panel draws first: the controls' panel orders its draws after it by depth.
    return {"objects": [make_examples.root([obj("Backdrop", [script("UIPanel")], [background()]),
                                            obj("Controls", [script("UIPanel", {"sortByDepth": 1})], placed)]), stage]
            + make_examples.services()}


# The second page's places: the shop's image buttons and the reward icon, the waved tile, the
# motto's field, the dragged card (its tag above it) and the poster.
SHOP_ROW = 220
WAVER = (-160, -40)
WAVED_X = -40
MOTTO = (160, -40)
CARD = (-100, -220)
TAG_ABOVE = 70
POSTER = (200, -400)
# A tile beside the card that faces a point 200 units behind the card.
POINTER = (250, -220)
AIM_BEHIND = 200


def image_button(name, x, enabled):
    """A shop's item as an image: its chips face, a brighter one while held, a ticket's face while
    it cannot be bought."""
    made = obj(name, [transform(x, SHOP_ROW), collider(140, 100),
                      script("UIImageButton", {"targetSprite": ref(name + "/Face", "UISprite"), "idleSpriteName": "shop_chips_1",
                                               "hoverSpriteName": "shop_chips_1", "pressedSpriteName": "shop_chips_2",
                                               "disabledSpriteName": "shop_ticket_1"})],
               [sprite("Face", 0, 0, 140, 100, "shop_chips_1", depth=2)])
    if not enabled:
        made["components"][1]["fields"]["m_Enabled"] = False
    return made


def wave_clip():
    """The waved tile's clip: 120 units to the right in half a second, once."""
    keys = [(0, WAVER[0]), (0.5, WAVED_X)]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_PositionCurves": [
        {"path": "", "curve": {"m_Curve": [{"time": t, "value": [x, WAVER[1], 0], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]}
                                           for t, x in keys]}}]}}


# The map, far from the widgets: its camera draws it in the screen's bottom left (its share of the
# screen: x and y from the bottom left, width and height), one unit a pixel, and a drag on it moves
# the camera along. The view starts near the map's left end, three of its marks in sight.
MAP_STAGE = 5000
MAP_VIEW = {"x": 0.03, "y": 0.02, "width": 0.6, "height": 0.16}
MAP_SIZE = (1000, 200)
MAP_START = -300
MAP_MARKS = range(-450, 451, 150)


def map_stage():
    camera = {"name": "Map Camera", "layer": "UI", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [MAP_START, 0, -100]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.1, 0.1, 0.1, 1], "orthographic": True,
                                       "orthographic size": 10, "near clip plane": 1, "far clip plane": 200, "m_Depth": 1,
                                       "m_NormalizedViewPortRect": MAP_VIEW}},
        script("UICameraHeightFit"), script("UICamera"),
        # A short glide after the finger lets go.
        script("UIDraggableCamera", {"rootForBounds": {"object": "Map Stage/Map", "component": "Transform"}, "dragEffect": 0,
                                     "momentumAmount": 10})]}
    ground = sprite("Ground", 0, 0, MAP_SIZE[0], MAP_SIZE[1], "white", (0.2, 0.45, 0.25, 1))
    ground["components"] += [collider(1, 1), script("UIDragCamera", {
        "draggableCamera": {"object": "Map Stage/Map Camera", "component": "UIDraggableCamera"}})]
    marks = [sprite("Mark%d" % i, x, 0, 40, 40, "token", (0.2, 0.4, 0.9, 1), depth=1) for i, x in enumerate(MAP_MARKS)]
    return {"name": "Map Stage", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [MAP_STAGE, 0, 0]}}],
            "children": [camera, obj("Map", [transform(), script("UIPanel")], [ground] + marks)]}


def script_field_clip(script_name, curves):
    """A looping clip of a second moving fields of the script on its object: curves maps a field
    to its values at 0, 0.5 and 1 s."""
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 2, "m_FloatCurves": [
        {"attribute": field, "path": "", "classID": 114, "script": {"script": script_name, "assembly": kit.GAME},
         "curve": {"m_Curve": [{"time": t, "value": v, "inSlope": 0, "outSlope": 0} for t, v in zip((0, 0.5, 1), values)]}}
        for field, values in curves.items()]}}


# The shop's "new" badge blinks; the sale tag under the reward glows red and back.
BLINK = {"alpha": (1, 0.1, 1)}
GLOW = {"color.g": (1, 0.2, 1), "color.b": (1, 0.2, 1)}


def animated(made, clip):
    made["components"].append({"class": "Animation", "fields": {
        "m_PlayAutomatically": True, "m_Animation": {"asset": clip}, "m_Animations": [{"asset": clip}]}})
    return made


def more_controls():
    shop = [image_button("Chips", -200, True), image_button("Sold Out", 200, False)]
    badge = sprite("New Badge", -140, 262, 44, 24, "token", (0.9, 0.2, 0.2, 1), depth=4)
    badge["components"].append(script("AnimatedAlpha"))
    sale = sprite("Sale", 0, 150, 100, 24, "token", depth=2)
    sale["components"].append(script("AnimatedColor"))
    shop += [animated(badge, "Clips/blink.asset"), animated(sale, "Clips/glow.asset")]
    icon = sprite("Reward", 0, SHOP_ROW, 100, 100, "shop_gold_1", depth=2)
    icon["components"].append(script("UISpriteAnimation", {"mPrefix": "shop_gold_", "mFPS": 2}))
    wave = button("Wave", -160, 60, "Wave", w=180, h=60)
    wave["components"].append(script("UIButtonPlayAnimation", {"target": ref("Waver", "Animation")}))
    waver = sprite("Waver", WAVER[0], WAVER[1], 60, 60, "token", (0.3, 0.8, 0.9, 1), depth=2)
    waver["components"].append({"class": "Animation", "fields": {
        "m_PlayAutomatically": False, "m_Animation": {"asset": "Clips/wave.asset"}, "m_Animations": [{"asset": "Clips/wave.asset"}]}})
    # "Edit" gives the motto's field the selection, which opens the keyboard on it.
    edit = button("Edit", 160, 60, "Edit", w=160, h=60)
    edit["components"].append(script("UIButtonKeys", {"selectOnClick": ref("Motto", "UIButtonKeys")}))
    motto = obj("Motto", [transform(*MOTTO), collider(260, 50),
                          script("UIPersistentInput", {"label": ref("Motto/Label", "UILabel"), "playerPrefsKey": "Examples.Motto"}),
                          script("UIButtonKeys")],
                [sprite("Face", 0, 0, 260, 50, "frame", (0.3, 0.3, 0.35, 1), depth=2), label("Label", 0, 0, "Your motto", depth=4)])
    # The card's face tilts while it moves sideways; its tag trails it.
    face = sprite("Face", 0, 0, 160, 100, "token", (0.95, 0.5, 0.2, 1), depth=2)
    face["components"].append(script("WindowDragTilt", {"degrees": 60}))
    tag = sprite("Tag", 0, TAG_ABOVE, 80, 30, "token", (1, 0.85, 0.2, 1), depth=3)
    tag["components"].append(script("LagPosition"))
    aim = obj("Aim", [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, AIM_BEHIND]}}])
    card = obj("Card", [transform(*CARD), collider(160, 100), script("UIDragObject", {"target": ref("Card", "Transform"), "dragEffect": 0})],
               [face, tag, aim])
    pointer = sprite("Pointer", POINTER[0], POINTER[1], 100, 100, "token", (0.9, 0.4, 0.8, 1), depth=2)
    pointer["components"].append(script("LookAtTarget", {"target": ref("Card/Aim", "Transform"), "speed": 20}))
    # A poster that turns towards the finger, up to 80 degrees at the screen's edges.
    poster = sprite("Poster", POSTER[0], POSTER[1], 100, 100, "token", (0.6, 0.9, 0.3, 1), depth=2)
    poster["components"].append(script("PanWithMouse", {"degrees": [80, 0]}))
    # The page's music fades in over two seconds as it opens.
    music = {"name": "Music", "components": [
        {"class": "Transform"},
        {"class": "AudioSource", "fields": {"m_audioClip": {"asset": "Sounds/music_slot.asset"}, "m_PlayOnAwake": True, "Loop": True,
                                            "m_Volume": 0}},
        script("TweenVolume", {"from": 0, "to": 1, "duration": 2})]}
    placed = [label("Title", 0, 340, "More controls", size=28), back_button()] + shop + \
        [icon, wave, waver, edit, motto, card, pointer, poster]
    ui = make_examples.root([obj("Backdrop", [script("UIPanel")], [background()]),
                             obj("Controls", [script("UIPanel", {"sortByDepth": 1})], placed)])
    # The page zooms in as it opens: its camera's view from a quarter larger to the screen's.
    ui["children"][0]["components"].append(script("TweenOrthoSize", {"from": 1.25, "to": 1, "duration": 0.25}))
    return {"objects": [ui, map_stage(), music] + make_examples.services()}


def main():
    kit.write(sys.argv[1], "Levels/Controls.scene", controls())
    kit.write(sys.argv[1], "Levels/MoreControls.scene", more_controls())
    kit.write(sys.argv[1], "Clips/wave.asset", wave_clip())
    kit.write(sys.argv[1], "Clips/blink.asset", script_field_clip("AnimatedAlpha", BLINK))
    kit.write(sys.argv[1], "Clips/glow.asset", script_field_clip("AnimatedColor", GLOW))


if __name__ == "__main__":
    main()
