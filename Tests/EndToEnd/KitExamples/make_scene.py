#!/usr/bin/env python3
"""Writes Content/Levels/KitExamples.scene: the kit's drag-and-drop, typewriter and language
examples and a button that loads the second level; and Content/Levels/KitInventory.scene with its
prefabs: the inventory example (two item databases, equipment with attachment points, equipment
slots, a storage grid, the drag cursor and a tooltip) and a chat line over a text list. Both are
laid out one unit per screen pixel around the screen's centre (320 x 480).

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


def sprite(name, depth=0, color=None):
    fields = {"mAtlas": ATLAS, "mSpriteName": name, "mDepth": depth}
    if color is not None:
        fields["mColor"] = color
    return {"script": "UISprite", "assembly": KIT, "fields": fields}


def label(text, depth=0, line_width=0):
    return {"script": "UILabel", "assembly": KIT,
            "fields": {"mFont": FONT, "mText": text, "mPivot": 0, "mDepth": depth, "mLineWidth": line_width}}


def camera(probe):
    return {"name": "Camera", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -100]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "orthographic": True,
                                       "orthographic size": 1, "near clip plane": 0.01, "far clip plane": 2}},
        script("UICamera"), probe]}


def root(children):
    return {"name": "UI Root", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, 0], "m_LocalScale": [1 / 240.0] * 3}},
        script("UIRoot", {"scalingStyle": 0})],
        "children": children}


def write(folder, relative, made):
    with open(os.path.join(folder, "Content", relative), "w") as out:
        json.dump(made, out, indent=1)
        out.write("\n")


# Item templates: the full id is the database number << 16 | the local id. Slots: 2 shield, 7 trinket.
def item(name, local_id, slot, icon, stats, description):
    return {"name": name, "description": description, "localId": local_id, "slot": slot, "iconAtlas": ATLAS,
            "iconName": icon, "minLevel": 1, "maxLevel": 1, "color": [1, 1, 1, 1],
            "stats": [{"id": i, "modifier": 0, "amount": a} for i, a in stats],
            "attachmentPrefab": {"asset": "Prefabs/%sModel.prefab" % name.split()[-1]}}


def inventory(folder):
    """The inventory and chat level. Equipment slots at (-60, 130) (shield) and (60, 130)
    (trinket), 50 x 50; the bag's four cells, 60 apart, centred at y 30 from x -90; the chat
    input's field x -100..100 around y -150."""
    # The bag's cells are copies of a prefab, which refers to its own icon and background.
    cell = {"name": "Cell", "components": [transform(0, 0), collider((50, 50)), script("UIStorageSlot", {
        "icon": {"object": "Cell/Icon", "component": "UISprite"}, "background": {"object": "Cell/Back", "component": "UISprite"}})],
        "children": [{"name": "Back", "components": [transform(0, 0, 50, 50), sprite("white", 1, [0.3, 0.3, 0.3, 1])]},
                     {"name": "Icon", "components": [transform(0, 0, 16, 16), sprite("white", 2)]}]}
    write(folder, "Prefabs/Cell.prefab", cell)
    for model in ("Shield", "Charm"):
        write(folder, "Prefabs/%sModel.prefab" % model, {"name": model + " Model", "components": [transform(0, 0)]})

    def slot(name, x, kind):
        return {"name": name, "components": [transform(x, 130), collider((50, 50)), script("UIEquipmentSlot", {
            "equipment": {"object": "Hero", "component": "InvEquipment"}, "slot": kind,
            "icon": {"object": "UI Root/Panel/%s/Icon" % name, "component": "UISprite"}})],
            "children": [{"name": "Back", "components": [transform(0, 0, 50, 50), sprite("white", 1, [0.3, 0.3, 0.3, 1])]},
                         {"name": "Icon", "components": [transform(0, 0, 16, 16), sprite("smile", 2)]}]}

    widgets = [
        slot("Shield Slot", -60, 2), slot("Trinket Slot", 60, 7),
        {"name": "Bag", "components": [transform(-120, 60), script("UIItemStorage", {
            "maxItemCount": 4, "maxRows": 1, "maxColumns": 4, "spacing": 60, "padding": 0,
            "template": {"asset": "Prefabs/Cell.prefab"}})]},
        {"name": "Cursor", "components": [transform(0, 0), script("UICursor", {"uiCamera": {"object": "UI Root/Camera", "component": "Camera"}})],
         "children": [{"name": "Pointer", "components": [transform(0, 0, 2, 2), sprite("white")]}]},
        {"name": "Tooltip", "components": [transform(-150, -40), script("UITooltip", {"text": {"object": "UI Root/Panel/Tooltip/Text", "component": "UILabel"}})],
         "children": [{"name": "Text", "components": [transform(0, 0, 20, 20), label("", 10)]}]},
        {"name": "Chat List", "components": [transform(-150, -80), script("UITextList", {"maxWidth": 300, "maxHeight": 40, "style": 1})],
         "children": [{"name": "List Label", "components": [transform(0, 0, 20, 20), label("")]}]},
        {"name": "Chat", "components": [transform(-100, -138), {"class": "BoxCollider", "fields": {"m_Center": [100, -12, 0], "m_Size": [200, 24, 1]}},
                                        script("UIInput"), script("ChatInput", {"textList": {"object": "UI Root/Panel/Chat List", "component": "UITextList"}})],
         "children": [{"name": "Chat Label", "components": [transform(0, 0, 20, 20), label("Say", 0, 200)]}]},
    ]
    scene = {"objects": [
        root([camera(script("InventoryReport", {
            "equipment": {"object": "Hero", "component": "InvEquipment"},
            "storage": {"object": "UI Root/Panel/Bag", "component": "UIItemStorage"},
            "cursor": {"object": "UI Root/Panel/Cursor/Pointer", "component": "UISprite"},
            "hand": {"object": "Hero/Hand", "component": "Transform"},
            "neck": {"object": "Hero/Neck", "component": "Transform"},
            "chatList": {"object": "UI Root/Panel/Chat List/List Label", "component": "UILabel"},
            "chat": {"object": "UI Root/Panel/Chat", "component": "UIInput"}}, PROBE)),
              {"name": "Panel", "components": [script("UIPanel")], "children": widgets}]),
        {"name": "Charms", "components": [transform(0, 0), script("InvDatabase", {"databaseId": 0, "items": [
            item("Smile Charm", 1, 7, "smile", [(0, 3)], "Keeps you cheerful.")]})]},
        {"name": "Shields", "components": [transform(0, 0), script("InvDatabase", {"databaseId": 1, "items": [
            item("Grin Shield", 2, 2, "grin", [(6, 12), (2, -1)], "Heavy.")]})]},
        {"name": "Hero", "components": [transform(0, 0), script("InvEquipment"),
                                        script("EquipItems", {"itemIds": [(1 << 16) | 2, 1]})],
         "children": [{"name": "Hand", "components": [transform(0, 0), script("InvAttachmentPoint", {"slot": 2})]},
                      {"name": "Neck", "components": [transform(0, 0), script("InvAttachmentPoint", {"slot": 7})]}]},
    ]}
    write(folder, "Levels/KitInventory.scene", scene)


def main():
    folder = sys.argv[1]
    inventory(folder)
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
        {"name": "Detail", "components": [transform(0, 0), script("ShaderQuality")]},
        {"name": "Next", "components": [transform(120, 210, 60, 30), texture("Grey"), collider(),
                                        script("LoadLevelOnClick", {"levelName": "KitInventory"})]},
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
