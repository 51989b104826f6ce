#!/usr/bin/env python3
"""Writes the examples' later levels, which the store screen's "More" button starts: the kit's
inventory example (an item database, a hero's equipment with its attachment points, two
equipment slots, a bag of four cells, the drag cursor and a button equipping a random item; the
sword's, the shield's and the idle crate's models are make_models.py's meshes) with
a chat line over a text list; then the small scene helpers' page; then the development and
plugin test panels, one page a level (their immediate-mode buttons share the screen's top left
corner), each with a "Next" button to the next (the last one's to the controls level). Laid out as make_examples.py lays its levels out (one unit a screen pixel around the
centre of 640 x 960).

Imported by make_examples.py, which writes these levels with its own."""
import make_content as kit
from make_content import button, label, obj, script, sprite, transform

FIRST_PASS = "KorvaFirstPass.dll"
PLAZA = "KorvaPlaza.dll"
CELL = 100
# The item database: sword and shield, full ids 1 and 2 (database 0).
# An item's colour tints its model's root part (the blade, the shield's face) as its material's does.
ITEMS = (("Bronze Sword", 1, 1, "item_sword", (0.5, 0.34, 0.14, 1)), ("Oak Shield", 2, 2, "item_shield", (0.2, 0.4, 0.15, 1)))
# Where the equipment slots, their models and the bag's first cell lie (units from the centre).
SLOTS = (("Weapon Slot", -140, 1), ("Shield Slot", 140, 2))
SLOT_Y, MODEL_Y, BAG_Y = 270, 130, -20
PIN, FLOOR = (260, 270), (160, -180)
# The development page's texture viewer's centre, as a fraction of the screen from its bottom left.
CYCLER = (0.1, 0.05)
MASCOT = 60
IDLE_CLIPS = {"idle": [(0, 1), (1, 1.15), (2, 1)], "idleSwell": [(0, 1), (0.4, 1.6), (0.8, 1)]}


def examples():
    """make_examples.py, which imports this file: its root and services (imported when used)."""
    import make_examples
    return make_examples


def root(placed, title, title_y=440):
    """The examples' UI root holding a page with the level's title (none for a page whose
    immediate-mode GUI fills the screen: it would lie under it)."""
    shown = [label("Title", 0, title_y, title, size=28)] if title_y is not None else []
    return examples().root([obj("Page", [script("UIPanel")], shown + placed)])


def next_button(level, x=220, y=-430):
    made = button("Next", x, y, "Next", w=160, h=60)
    made["components"].append(script("LoadLevelOnClick", {"levelName": level}))
    return made


def more_button():
    """The store screen's way on to these levels: a UI root drawn over its camera, holding a
    "More" button at the bottom."""
    more = button("More", 0, -430, "More", w=160, h=60)
    more["components"].append(script("LoadLevelOnClick", {"levelName": "KitInventory"}))
    made = root([more], "")
    made["children"][0]["components"][1]["fields"].update({"m_ClearFlags": 3, "m_Depth": 1})
    return made


def empty_icon():
    """A slot's icon, off until an item comes: a slot shows its item's icon only when its item
    changes, and an empty slot's never does."""
    icon = sprite("Icon", 0, 0, 48, 48, "item_sword", depth=3)
    icon["components"][1]["fields"]["m_Enabled"] = 0
    return icon


def cell_prefab():
    """A bag cell: the storage grid copies it and binds each copy to its place."""
    return obj("Cell", [transform(), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [CELL - 10, CELL - 10, 1]}},
                        script("UIStorageSlot", {"icon": {"object": "Cell/Icon", "component": "UISprite"},
                                                 "background": {"object": "Cell/Back", "component": "UISprite"}})],
               [sprite("Back", 0, 0, CELL - 10, CELL - 10, "slot_cell", depth=1), empty_icon()])


def model_prefab(name):
    """A box of the helpers page's size (its clips scale it): a plain cube, turned."""
    return {"name": name, "components": [
        {"class": "Transform", "fields": {"m_LocalScale": [1, 1, 1], "m_LocalRotation": [0.2, 0.3, 0, 0.93]}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"builtin": "Cube.fbx", "class": "Mesh"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"asset": "Materials/Mover.asset"}]}}]}


# The models' parts (make_models.py): model -> its parts in order, each with its material; the
# first part is the model's root, whose material the item's colour tints when it is equipped.
MODEL_PARTS = {"Sword": [("Blade", "Blade"), ("Hilt", "Brass"), ("Grip", "Leather")],
               "Shield": [("Face", "Paint"), ("Rim", "Brass"), ("Boss", "Steel")],
               "Crate": [("Boards", "Wood"), ("Frame", "DarkWood")]}
# The diffuse light doubles a colour face on, so each is about half of what a lit face shows.
MATERIALS = {"Blade": (0.5, 0.34, 0.14), "Paint": (0.2, 0.4, 0.15), "Brass": (0.55, 0.45, 0.16), "Leather": (0.24, 0.13, 0.07),
             "Steel": (0.42, 0.44, 0.47), "Wood": (0.56, 0.36, 0.16), "DarkWood": (0.3, 0.17, 0.08)}


def part_components(model, part, material):
    return [{"class": "MeshFilter", "fields": {"m_Mesh": {"asset": "Models/%s%s.asset" % (model, part)}}},
            {"class": "MeshRenderer", "fields": {"m_Materials": [{"asset": "Materials/%s.asset" % material}]}}]


def model_object(name, model, at=None):
    """A model of its parts: the root part on the object, the others its children. at: the
    object's transform (unit scale without)."""
    (root_part, root_material), *others = MODEL_PARTS[model]
    return {"name": name, "layer": "UI", "components": [at or {"class": "Transform", "fields": {"m_LocalScale": [1, 1, 1]}}] +
            part_components(model, root_part, root_material),
            "children": [{"name": part, "layer": "UI", "components": [{"class": "Transform", "fields": {"m_LocalScale": [1, 1, 1]}}] +
                          part_components(model, part, material)} for part, material in others]}


def model_files():
    """The models' meshes and their assets, and the parts' materials (path -> text)."""
    import json
    import make_models
    made = {}
    for model, parts in make_models.models().items():
        for part, text in parts.items():
            made["Models/%s%s.obj" % (model, part)] = text
            made["Models/%s%s.asset" % (model, part)] = json.dumps(
                {"class": "Mesh", "name": "%s %s" % (model, part), "import": {"obj": "%s%s.obj" % (model, part)}}) + "\n"
    for name, colour in MATERIALS.items():
        made["Materials/%s.asset" % name] = json.dumps(
            {"class": "Material", "name": name, "shader": "Diffuse", "properties": {"_Color": list(colour) + [1.0]}}) + "\n"
    return made


def uniform(x, y, size):
    """A transform scaled alike on every axis, so that a model under it keeps its depth."""
    return {"class": "Transform", "fields": {"m_LocalPosition": [x, y, 0], "m_LocalScale": [size, size, size]}}


def inventory():
    path = "UI Root/Page/"
    equipment = {"object": path + "Hero", "component": "InvEquipment"}
    slots = []
    for name, x, kind in SLOTS:
        made = obj(name, [transform(x, SLOT_Y), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [CELL, CELL, 1]}},
                          script("UIEquipmentSlot", {"equipment": equipment, "slot": kind,
                                                     "icon": {"object": path + name + "/Icon", "component": "UISprite"},
                                                     "background": {"object": path + name + "/Back", "component": "UISprite"},
                                                     "label": {"object": path + name + "/Name", "component": "UILabel"}})],
                   [sprite("Back", 0, 0, CELL, CELL, "slot_cell", depth=1), empty_icon(),
                    label("Name", 0, -70, name.split()[0], size=20)])
        slots.append(made)
    hero = obj("Hero", [transform(), script("InvEquipment"), script("EquipItems", {"itemIds": [1, 2]})],
               [obj("Point %d" % kind, [uniform(x, MODEL_Y, 70), script("InvAttachmentPoint", {"slot": kind})])
                for _, x, kind in SLOTS])
    database = obj("Items", [transform(), script("InvDatabase", {"databaseId": 0, "items": [
        {"name": name, "description": "", "localId": local, "slot": slot, "iconAtlas": kit.ATLAS, "iconName": icon,
         "minLevel": 1, "maxLevel": 10, "color": list(colour), "stats": [],
         "attachmentPrefab": {"asset": "Prefabs/%s.prefab" % name.split()[-1]}}
        for name, local, slot, icon, colour in ITEMS]})])
    bag = obj("Bag", [transform(-2 * CELL, BAG_Y), script("UIItemStorage", {
        "maxItemCount": 4, "maxRows": 1, "maxColumns": 4, "spacing": CELL, "padding": 0,
        "template": {"asset": "Prefabs/Cell.prefab"}})])
    # The cursor draws its image in a panel of its own: it raises its depth above every widget,
    # which in the page's panel would draw the whole atlas over the labels.
    cursor = obj("Cursor", [transform(), script("UIPanel"),
                            script("UICursor", {"uiCamera": {"object": "UI Root/UI Camera", "component": "Camera"}})],
                 [sprite("Pointer", 0, 0, 16, 16, "touch_ring", depth=10)])
    random_item = button("Random", -160, -180, "Random item", w=240, h=60)
    random_item["components"].append(script("EquipRandomItem", {"equipment": equipment}))
    chat_list = obj("Chat List", [transform(-280, -250), script("UITextList", {
        "textLabel": {"object": path + "Chat List/Lines", "component": "UILabel"}, "maxWidth": 560, "maxHeight": 60})],
        [label("Lines", 0, 0, "", size=24)])
    chat_list["children"][0]["components"][1]["fields"]["mPivot"] = 0
    chat = obj("Chat", [transform(0, -330), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [560, 50, 1]}},
                        script("UIInput", {"label": {"object": path + "Chat/Line", "component": "UILabel"}}),
                        script("ChatInput", {"textList": {"object": path + "Chat List", "component": "UITextList"}})],
               [sprite("Field", 0, 0, 560, 50, "frame", (0.25, 0.25, 0.3, 1), depth=1), label("Line", 0, 0, "Tap to chat", size=24)])
    placed = slots + [hero, bag, random_item, chat_list, chat, mascot()] + surface() + [next_button(PAGES[0][0])]
    ui = root(placed, "Drag an item into a slot")
    ui["children"].append(cursor)
    light = {"name": "Light", "components": [{"class": "Light", "fields": {"m_Type": 1, "m_Color": [1, 1, 1, 1], "m_Intensity": 0.9}}]}
    return {"objects": [ui, database, light] + examples().services()}


def animated_box(name, x, y, clips, player=None, default=None):
    """A box of the examples' size holding the named clips (and a default one) for its player."""
    animation = {"m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % clip} for clip in clips]}
    if default:
        animation["m_Animation"] = {"asset": "Clips/%s.asset" % default}
    return obj(name, [transform(x, y, MASCOT, MASCOT)] + model_prefab("")["components"][1:] +
               [{"class": "Animation", "fields": animation}] + ([player] if player else []))


def mascot():
    """Between the models, a crate playing its idle clip and now and then its idle break."""
    made = model_object("Mascot", "Crate", uniform(0, MODEL_Y, MASCOT))
    made["components"] += [{"class": "Animation", "fields": {
        "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % clip} for clip in IDLE_CLIPS]}},
        script("PlayIdleAnimations")]
    return made


def idle_clip(name):
    """The idle clip breathes the box's size; the break swells it once (sizes in units)."""
    beats = [(t, v * MASCOT) for t, v in IDLE_CLIPS[name]]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 2 if name == "idle" else 1, "m_ScaleCurves": [
        {"path": "", "curve": {"m_Curve": [{"time": t, "value": [v, v, v], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]}
                                           for t, v in beats]}}]}}


def surface():
    """Beside the shield slot a pin to drag; dropped on the floor below the bag, it becomes a
    crate standing where the finger let go."""
    pin = obj("Pin", [transform(PIN[0], PIN[1]), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [60, 60, 1]}},
                      script("DragDropItem", {"prefab": {"asset": "Prefabs/Pin.prefab"}})],
              [sprite("Face", 0, 0, 60, 60, "slot_pin", depth=4)])
    floor = obj("Floor", [transform(FLOOR[0], FLOOR[1]), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [260, 70, 1]}},
                          script("DragDropSurface")],
                [sprite("Face", 0, 0, 260, 70, "slot_cell", (0.3, 0.45, 0.35, 1), depth=1)])
    return [obj("Carry", [transform(), script("DragDropRoot")]), pin, floor]


def cycler():
    """A screen-space picture at the bottom left that a tap turns to the next of its two textures:
    the screens' atlas and the font's sheet, whole, as a developer looks them over."""
    return {"name": "Pictures", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": list(CYCLER) + [0], "m_LocalScale": [0, 0, 1]}},
        {"class": "GUITexture", "fields": {"m_Texture": {"asset": "Atlas/Screens.asset"}, "m_Color": [0.5, 0.5, 0.5, 1],
                                           "m_PixelInset": {"x": -40, "y": -40, "width": 80, "height": 80}}},
        script("GuiTextureCycler", {"textures": [{"asset": "Atlas/Screens.asset"}, {"asset": "Fonts/KitFont20Texture.asset"}]})]}


def panel_object(name, component, fields=None, assembly=kit.GAME):
    return {"name": name, "components": [{"class": "Transform"}, script(component, fields, assembly)]}


def dev_page():
    """The request column and the ad panel's five buttons. The hurdle picker has a page of its
    own: its grid, laid out on 320 x 480 from the screen's top left, opens over the column's last
    button."""
    names = ("Offer Wall", "Full Screen Ad", "Banner", "Create Interstitial", "Show Interstitial")
    # Right of the request column.
    buttons = [button(name, 210, 300 - 90 * n, name, w=200, h=70) for n, name in enumerate(names)]
    ad_fields = {key: {"object": "UI Root/Page/" + name} for key, name in zip(
        ("offerWallButton", "fullScreenAdButton", "bannerButton", "createInterstitialButton", "showInterstitialButton"), names)}
    ui = root(buttons, "Development panels")
    ui["children"][0]["components"].append(script("AdTestPanel", ad_fields))
    # The atlas viewer is a development tool, here rather than over a player's screen: a
    # screen-space texture, which the camera's layer draws.
    ui["children"][0]["components"].append({"class": "GUILayer"})
    return [ui, {"name": "Plugins", "components": [script("PluginManager")]},
            {"name": "Dev Panels", "components": [script("RequestTestPanel")]}, cycler()]


def tile(name, x, y, colour, size=60, sprite_name="token", depth=2):
    return sprite(name, x, y, size, size, sprite_name, colour, depth=depth)


def forwarder(made, target, method):
    """A button that calls a method of a behaviour on its click."""
    made["components"].append(script("InvokeForwarder", {"target": target, "methodName": method}))
    return made


def burst(name, x, y, count):
    """A burst of white sparks at a place of the page, started by others."""
    return {"name": name, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [x / 480.0, y / 480.0, 0]}},
        {"class": "ParticleSystem", "fields": {
            "lengthInSec": 1, "randomSeed": 5, "looping": False, "playOnAwake": False, "moveWithTransform": False,
            "InitialModule": {"startLifetime": {"scalar": 2, "minMaxState": 0}, "startSpeed": {"scalar": 0.12, "minMaxState": 0},
                              "startSize": {"scalar": 0.05, "minMaxState": 0}, "gravityModifier": 0, "maxNumParticles": 50},
            "ShapeModule": {"enabled": True, "type": 0, "radius": 0.01},
            "EmissionModule": {"enabled": True, "m_Type": 0, "rate": {"scalar": 0, "minMaxState": 0},
                               "m_BurstCount": 1, "cnt0": count, "time0": 0}}},
        {"class": "ParticleSystemRenderer", "fields": {"m_Materials": [{"asset": "Materials/Spark.asset"}]}}]}


def helpers_page():
    """The small scene helpers, each where it shows: a sprite cycling its names, a bar filled to a
    quarter, a tile held green against its colour tween, one that hides itself at start; a
    spinning pair whose locked bar keeps its angle, a tile following a moving one at its offset,
    a box playing two clips in turn; buttons that hide a tile, start sparks after a click or by
    name, and replay a group's clip; a ring following the finger; a spinning bar whose angle two
    buttons save and restore; the sound helpers under a slow gravity; and, in its world, two
    squares drawn in an order of their own and a ball's marker on a ledge."""
    path = "UI Root/Page/"
    cycler = tile("Cycler", -220, 330, (1, 1, 1, 1), 80, "shop_gold_1")
    cycler["components"].append(script("SpriteCycler", {"spriteNames": ["shop_gold_1", "shop_chips_1", "shop_ticket_1"],
                                                        "interval": 0.3}))
    fill = sprite("Fill", -70, 330, 120, 80, "token", (0.9, 0.8, 0.3, 1), depth=2)
    fill["components"][1].update({"script": "UIFilledSprite"})
    del fill["components"][1]["fields"]["mType"]
    fill["components"][1]["fields"].update({"mFillDirection": 0, "mFillAmount": 1})
    fill["components"].append(script("SpriteFillDriver", {"fillAmount": 0.25}))
    locked = tile("Locked Colour", 80, 330, (1, 1, 1, 1), 80)
    locked["components"] += [script("TweenColor", {"from": [1, 0, 0, 1], "to": [0, 0, 1, 1], "duration": 0.5, "style": 2}),
                             script("WidgetColorLock", {"color": [0.2, 0.9, 0.3, 1]})]
    hidden = tile("Hidden", 220, 330, (1, 0, 1, 1), 80)
    hidden["components"].append(script("SelfDeactivator"))
    spinner = obj("Spinner", [transform(-200, 170), script("WorldSpin", {"eulerPerSecond": [0, 0, 120]})],
                  [tile("Free", 70, 0, (0.3, 0.8, 1, 1), 30),
                   obj("Bar", [transform(), script("RotationLock")], [sprite("Face", 0, 0, 90, 24, "rod", (1, 0.6, 0.2, 1), depth=2)])])
    leader = tile("Leader", 0, 200, (0.9, 0.9, 0.9, 1), 40)
    leader["components"].append(script("TweenPosition", {"from": [-20, 200, 0], "to": [120, 200, 0], "duration": 0.8, "style": 2}))
    follower = tile("Follower", 0, 130, (0.9, 0.4, 0.9, 1), 40)
    follower["components"].append(script("OffsetFollower", {"target": {"object": path + "Leader", "component": "Transform"},
                                                            "followScale": 0}))
    sequence = animated_box("Sequence", 230, 170, IDLE_CLIPS,
                            script("ClipSequencePlayer", {"clipNames": ["idleSwell", "idleSwell", "idle"]}))
    toggled = tile("Toggled", -200, -60, (0.2, 0.9, 0.9, 1), 60)
    toggled["components"].append(script("ActivationToggle"))
    hide = forwarder(button("Hide", -200, 20, "Hide", w=160, h=60), {"object": path + "Toggled", "component": "ActivationToggle"}, "Hide")
    sparks = button("Sparks", 0, 20, "Sparks", w=160, h=60)
    sparks["components"].append(script("ClickParticlePlayer", {"particles": [{"object": "Click Sparks", "component": "ParticleSystem"}],
                                                               "delay": 0.1}))
    named = forwarder(button("Named", 0, -160, "By name", w=160, h=60), {"object": "Sparks Groups", "component": "ParticleGroups"},
                      "PlayGroup1")
    group = obj("Group", [transform(200, -60), script("ChildAnimationPlayer")],
                [animated_box("Box", 0, 0, ["idleSwell"], default="idleSwell")])
    replay = forwarder(button("Replay", 200, 20, "Replay", w=160, h=60), {"object": path + "Group", "component": "ChildAnimationPlayer"},
                       "Play")
    finger = obj("Finger", [transform(), script("TouchFollower", {"viewCamera": {"object": "UI Root/UI Camera", "component": "Camera"}})],
                 [sprite("Ring", 0, 0, 50, 50, "touch_ring", (1, 1, 0.4, 1), depth=2)])
    snapshot = obj("Snapshot", [transform(-200, -340), script("WorldSpin", {"eulerPerSecond": [0, 0, 90]}), script("TransformSnapshot")],
                   [sprite("Face", 0, 0, 90, 24, "rod", (0.6, 0.9, 0.3, 1), depth=2)])
    snapshot_ref = {"object": path + "Snapshot", "component": "TransformSnapshot"}
    save = forwarder(button("Save", -200, -160, "Save", w=160, h=60), snapshot_ref, "Save")
    restore = forwarder(button("Restore", -200, -240, "Restore", w=160, h=60), snapshot_ref, "Restore")
    placed = [cycler, fill, locked, hidden, spinner, leader, follower, sequence, toggled, hide, sparks, named, group, replay, finger,
              snapshot, save, restore]
    light = {"name": "Light", "components": [{"class": "Light", "fields": {"m_Type": 1, "m_Color": [1, 1, 1, 1], "m_Intensity": 0.9}}]}
    groups = {"name": "Sparks Groups", "components": [script("ParticleGroups", {
        "group1": [{"object": "Named Sparks", "component": "ParticleSystem"}]})]}
    # The sound manager wakes before the music player asks it for a channel.
    return examples().services() + [root(placed, "Helpers"), light, burst("Click Sparks", 0, -60, 12), burst("Named Sparks", 0, -240, 12),
                         groups] + sounds() + world_helpers()


def world_box(name, units, size, material, rotation=(0, 0, 0, 1)):
    """A box of the page's world at a place given in its units (a pixel from the centre)."""
    return {"name": name, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [v / 480.0 for v in units], "m_LocalScale": [v / 480.0 for v in size],
                                          "m_LocalRotation": list(rotation)}},
        {"class": "MeshFilter", "fields": {"m_Mesh": {"builtin": "Cube.fbx", "class": "Mesh"}}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"asset": "Materials/%s.asset" % material}]}}]}


def world_helpers():
    """Two see-through squares, the farther put in a later render queue so that it draws over the
    nearer; a ball bobbing over a lane-tagged ledge, its marker on the ledge fading as it rises;
    and a box over the filled bar that its shader-by-name makes see-through."""
    near = world_box("Near Square", (20, -370, -20), (80, 80, 2), "SeeRed")
    far = world_box("Far Square", (60, -370, 20), (80, 80, 2), "SeeBlue")
    far["components"].append(script("RenderQueueSetter", {"renderQueue": 3100}))
    ledge = world_box("Lane Ledge", (220, 250, 0), (160, 6, 60), "Mover")
    ledge["tag"] = "Lane"
    ledge["components"].append({"class": "BoxCollider"})
    marker = world_box("Marker", (220, 256, 0), (60, 2, 60), "SeeCyan", (0.2588, 0, 0, 0.9659))
    ball = world_box("Bobbing Ball", (220, 300, 0), (24, 24, 24), "Turner")
    ball["components"][1]["fields"]["m_Mesh"]["builtin"] = "New-Sphere.fbx"
    ball["components"] += [script("TweenPosition", {"from": [220 / 480.0, 270 / 480.0, 0], "to": [220 / 480.0, 420 / 480.0, 0],
                                                    "duration": 0.5, "style": 2}),
                           script("GroundMarker", {"markerObject": {"object": "Marker"}, "maxDistance": 0.4,
                                                   "offset": [0, 4 / 480.0, 0]})]
    # A box over the bar's tile drawn opaque by its material's shader until its shader-by-name
    # gives it the see-through one of the same colour.
    glass = world_box("Glass Box", (-70, 330, -30), (150, 40, 2), "Glassy")
    glass["components"].append(script("ShaderByName", {
        "targetRenderer": {"object": "Glass Box", "component": "MeshRenderer"}, "shaderName": "Transparent/Diffuse"}))
    return [near, far, ledge, marker, ball, glass]


def sounds():
    """The page's sounds: its music while it is open (stopped as it goes), an effect as it starts
    and one a little later, and a box dropped onto a ledge that knocks as it lands. The box and
    the ledge lie in world units, to the right of the buttons' row."""
    clip = {"asset": "Sounds/%s.asset"}
    box = model_prefab("Falling Box")
    box["components"][0]["fields"].update({"m_LocalPosition": [0.45, -0.2, 0], "m_LocalScale": [0.06, 0.06, 0.06]})
    box["components"] += [{"class": "Rigidbody", "fields": {"m_Mass": 1}}, {"class": "BoxCollider"},
                          script("CollisionSound", {"clip": dict(clip, asset=clip["asset"] % "obstacle"), "minSpeed": 0.5})]
    ledge = {"name": "Ledge", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0.45, -0.45, 0],
                                                                               "m_LocalScale": [0.2, 0.02, 0.2]}},
                                             {"class": "BoxCollider"}]}
    return [{"name": "Sounds", "components": [
        # The page's world falls slowly: its box lands later than it would.
        script("GravityOverride", {"gravity": [0, -2, 0]}),
        script("MusicClipPlayer", {"clip": dict(clip, asset=clip["asset"] % "music_slot"), "loop": 1, "stopAllMusicOnEnd": 1}),
        script("EffectListPlayer", {"clips": [dict(clip, asset=clip["asset"] % "pickup")]}),
        script("DelayedSoundPlayer", {"clips": [dict(clip, asset=clip["asset"] % "prompt")], "delay": 0.6})]}, box, ledge]


# Each page: its level's name, its title and its objects besides the UI root (or the function
# making the whole page).
PAGES = [
    ("Helpers", "Helpers", helpers_page),
    ("TestDevelopment", "Development panels", dev_page),
    ("TestHurdles", "Hurdle picker", [panel_object("Hurdle Picker", "HurdlePicker")]),
    ("TestIdle", "Idle button and frame rate", [panel_object("Idle", "IdleTestButton"),
                                               panel_object("Frame Rate", "FpsDisplay", {"windowRect": {"x": 300, "y": 10, "width": 150, "height": 60}})]),
    ("TestReload", "Restart", [panel_object("Restart", "ReloadLevelButton")]),
    ("TestAttribution", "Install attribution", [panel_object("Tracklet", "Tracklet"), panel_object("Attribution", "TrackletTestScreen")]),
    ("TestPromoboard", "Promoboard", [panel_object("Promoboard", "PromoboardTestPanel", {
        "applicationId": "000000000000000000000000", "applicationSignature": "0000000000000000000000000000000000000000"}, FIRST_PASS)]),
    ("TestVideo", "Video ads", [panel_object("ReelImpact", "ReelImpactPlugin", {"gameId": "16384"}, FIRST_PASS),
                                panel_object("Video Panel", "ReelImpactTestPanel", None, FIRST_PASS)]),
    ("TestSocial", "Social network", [panel_object("Social Console", "SocialTestConsole", None, PLAZA),
                                       panel_object("Social Manager", "SocialManager")]),
    # The recorder's panel and the face cam's demo keep themselves across level loads; as children
    # of a scene object of the page they go with it, rather than staying over every later level.
    ("TestRecording", "Recording and face cam", [{"name": "Recorder Page", "components": [{"class": "Transform"}], "children": [
        panel_object("Recording", "RecordingTestPanel", None, FIRST_PASS),
        panel_object("Face Cam", "FaceCamPermissionDemo", None, FIRST_PASS)]}]),
]


# Where a page's title stands clear of its panels' immediate-mode controls (units above the
# centre): below the frame-rate window, the face cam's button and the attribution's first
# fields, under the promoboard's column; the social console's in the bottom row its column
# leaves free, beside "Next".
TITLE_ROWS = {"TestIdle": 170, "TestRecording": 150, "TestAttribution": 166, "TestPromoboard": -120, "TestSocial": -430}


def pages():
    made = {}
    for n, (level, title, objects) in enumerate(PAGES):
        # The last page's goes on to the kit's controls (make_controls.py).
        following = [next_button(PAGES[n + 1][0] if n + 1 < len(PAGES) else "Controls")]
        if callable(objects):
            scene = objects()
            ui = next(made for made in scene if made["name"] == "UI Root")
            ui["children"][1]["children"] += following
        else:
            scene = [root(following, title, TITLE_ROWS.get(level, 440))] + objects
        made[level] = {"objects": scene}
    return made


def levels():
    """Level name -> its scene, and the prefabs (path -> object) they use."""
    made = {"KitInventory": inventory()}
    made.update(pages())
    # The surface puts what it places at unit scale: the pin's crate is a child of its own size.
    pin = model_object("Box", "Crate", uniform(0, 0, 60))
    prefabs = {"Prefabs/Cell.prefab": cell_prefab(), "Prefabs/Pin.prefab": {"name": "Pin Model", "components": [transform()], "children": [pin]}}
    prefabs.update(("Clips/%s.asset" % name, idle_clip(name)) for name in IDLE_CLIPS)
    prefabs.update(("Prefabs/%s.prefab" % name.split()[-1], model_object(name.split()[-1] + " Model", name.split()[-1]))
                   for name, *_ in ITEMS)
    return made, prefabs
