#!/usr/bin/env python3
"""Writes the panels the title phase opens on its way to the lobby (Prefabs/Title Panels.prefab,
placed under the start scene's centre anchor): the notice with its downloaded picture and its OK
button, the login reward notice with its text, and the first play's welcome; a tap on each closes
it, as the device's back key does. Laid out for the 320 x 480 screen with the start content's atlas and font, their texts from
the language files. Run it after changing the layout.

Usage: make_title_panels.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_result_screens as screens  # noqa: E402  (sets the kit's atlas and font)

kit = screens.kit
obj, script, sprite, transform = kit.obj, kit.script, kit.sprite, kit.transform
ROOT = "Title Panels"
TAP_HINT = (0.8, 0.85, 1, 1)


def tap_panel(name, script_name, fields, children, extra=()):
    """A panel over the title that a tap anywhere on its frame closes, and the device's back key."""
    return obj(name, [transform(), script("UIPanel", {"sortByDepth": 1}), script(script_name, fields),
                      {"class": "BoxCollider", "fields": {"m_Size": [280, 400, 1]}}, script("BackKeyCloser")] + list(extra),
               [sprite("Shade", 0, 0, 320, 480, "white", screens.DIM, depth=0)] + children, active=False)


def notice_panel():
    name = "Notice Panel"
    return tap_panel(name, "PanelNoticeImagePopup", {"image": kit.ref(ROOT, name + "/Image", "UITexture"),
                                                     "okButton": kit.ref(ROOT, name + "/OkButton")}, [
        # The frame reaches below the button, which its border would cross at 384 high.
        sprite("Frame", 0, 6, 284, 392, "frame", screens.PANEL_BLUE, depth=1),
        # The picture above the button's face: the panel draws the atlas's widgets (frame and face)
        # in one batch, at their deepest depth.
        obj("Image", [transform(0, 20, 260, 330), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 4})]),
        above(kit.button("OkButton", 0, -166, "OK", w=90, h=28), 2)])


def above(made, depth):
    """made with its widgets drawn depth further up (over the frame and the picture)."""
    for child in made.get("children", []):
        for component in child["components"]:
            if "mDepth" in component.get("fields", {}):
                component["fields"]["mDepth"] += depth
        above(child, depth)
    return made


def reward_notice_panel():
    name = "Reward Notice Panel"
    return tap_panel(name, "PanelRewardNotice", {"textLabel": kit.ref(ROOT, name + "/Text", "UILabel")}, [
        sprite("Frame", 0, 0, 280, 220, "frame", screens.PANEL_BLUE, depth=1),
        screens.text("Title", 0, 70, "RewardNoticeTitle", size=22, colour=screens.GOLD),
        screens.value("Text", 0, 10, size=16, width=250),
        screens.text("Tap", 0, -80, "NoticeTapToClose", size=14, colour=TAP_HINT)])


def first_play_panel():
    return tap_panel("First Play Panel", "PanelBase", {}, [
        sprite("Frame", 0, 0, 280, 240, "frame", screens.PANEL_BLUE, depth=1),
        screens.text("Title", 0, 80, "FirstPlayTitle", size=22, colour=screens.GOLD),
        screens.text("Text", 0, 15, "FirstPlayText", size=15, width=250),
        screens.text("Tap", 0, -90, "FirstPlayTap", size=14, colour=TAP_HINT)],
        extra=[script("ClickCloser"), script("ClickSound", {"clip": kit.CLICK})])


def main():
    kit.write(sys.argv[1], "Prefabs/%s.prefab" % ROOT, obj(ROOT, [transform()],
                                                           [first_play_panel(), notice_panel(), reward_notice_panel()]))


if __name__ == "__main__":
    main()
