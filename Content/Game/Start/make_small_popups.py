#!/usr/bin/env python3
"""Writes the start scene's small popups (Prefabs/Small Popups.prefab, placed under its centre
anchor): the web banner that a notice of the title's list with a page to open shows (its picture
from the web, tapped to open the page), one reward row on its own, which a row of the prizes near
the player's rank opens, and the player's grade status, which the match screen's grade opens.
Laid out for the 320 x 480 screen with the start content's atlas and font, every fixed text a key
of the language files; each closes by its button and by the back key. Run it after changing a
layout.

Usage: make_small_popups.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_result_screens as screens  # noqa: E402  (sets the kit's atlas and font)

kit = screens.kit
obj, script, sprite, transform = kit.obj, kit.script, kit.sprite, kit.transform
text, value, panel = screens.text, screens.value, screens.panel
NAME = "Small Popups"
# The grade status's marker track (layout x from, to, y).
GRADE_TRACK = (-110, 110, -35)
# The reward row's kind marks: (object, its caption's key, mark colour).
REWARD_KINDS = [("Kind1", "RewardKind1", (1, 0.85, 0.2, 1)), ("Kind0", "RewardKind0", (0.3, 0.85, 0.4, 1)),
                ("Kind2", "RewardKind2", (0.9, 0.5, 0.9, 1)), ("Kind3Value4", "RewardKind3", (0.5, 0.8, 1, 1)),
                ("Kind3Value5", "RewardKind3", (0.3, 0.55, 1, 1))]


def ref(path, component=None):
    return kit.ref(NAME, path, component)


def touch_target(name, x, y, w, h, children=()):
    return kit.press_feedback(obj(name, [transform(x, y), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [w, h, 1]}}],
                                  children))


# A panel draws each material's widgets in one call, queued by its deepest widget: a picture
# must lie deeper than every atlas widget (the buttons' faces at 5) and caption (6) of its panel,
# or the frame's call ties with its own and may cover it.
def picture(name, x, y, w, h, depth=7, active=True):
    return obj(name, [transform(x, y, w, h), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": depth})], active=active)


def web_banner():
    """The notice's picture filling the frame, which is the button to the page."""
    name = "PanelWebBanner"
    p = name + "/"
    return panel(name, name, {"picture": ref(p + "Picture", "UITexture"), "bannerButton": ref(p + "BannerButton")}, [
        sprite("Shade", 0, 0, 320, 480, "white", screens.DIM, depth=0),
        sprite("Frame", 0, 0, 290, 400, "frame", screens.PANEL_BLUE, depth=1),
        text("Title", 0, 175, "WebBannerTitle", size=20, colour=screens.GOLD),
        picture("Picture", 0, 15, 260, 280, active=False), touch_target("BannerButton", 0, 15, 260, 280),
        text("Hint", 0, -142, "WebBannerHint", size=14, colour=(0.8, 0.85, 1, 1)),
        screens.close_button("CloseButton", 0, -174, "WebBannerClose", w=100, h=30)], extra=[script("BackKeyCloser")])


def reward_info():
    """The row's title, the mark of its kind (a ball's picture), its amount or the no-amount note."""
    name = "PanelRewardInfo"
    p = name + "/"
    kinds = [obj(kind, [transform()], [sprite("Mark", 0, 0, 40, 40, screens.kit.KIND_ICONS[int(kind[4])], depth=5),
                                       text("Name", 0, -35, key, size=16, depth=5)], active=False)
             for kind, key, colour in REWARD_KINDS]
    kinds.append(obj("Ball", [transform()], [picture("BallIcon", 0, 0, 48, 48), text("Name", 0, -35, "RewardKind4", size=16, depth=5)],
                     active=False))
    fields = {"titleLabel": ref(p + "Title", "UILabel"), "ballIcon": ref(p + "Kinds/Ball/BallIcon", "UITexture"),
              "ballObject": ref(p + "Kinds/Ball"), "amountLabel": ref(p + "AmountBlock/Amount", "UILabel"),
              "amountBlock": ref(p + "AmountBlock"), "noAmountBlock": ref(p + "NoAmountBlock")}
    fields.update({"%sObject" % (kind[0].lower() + kind[1:]): ref(p + "Kinds/" + kind) for kind, _, _ in REWARD_KINDS})
    return panel(name, name, fields, [
        sprite("Shade", 0, 0, 320, 480, "white", screens.DIM, depth=0),
        sprite("Frame", 0, 0, 260, 240, "frame", screens.PANEL_BLUE, depth=1),
        value("Title", 0, 90, size=18, colour=screens.GOLD, width=240),
        obj("Kinds", [transform(0, 35)], kinds),
        obj("AmountBlock", [transform(0, -25)], [value("Amount", 0, 0, size=22)]),
        obj("NoAmountBlock", [transform(0, -25)], [text("Text", 0, 0, "RewardInfoNoAmount", size=16, width=230)], active=False),
        screens.close_button("OkButton", 0, -80)], extra=[script("BackKeyCloser")])


def grade_status():
    """The grade's picture and name, the chips, and a marker along the six grades' track."""
    name = "PanelGradeStatus"
    p = name + "/"
    x0, x1, y = GRADE_TRACK
    return panel(name, name, {
        "gradeIcon": ref(p + "GradeIcon", "UISprite"), "gradeNameLabel": ref(p + "GradeName", "UILabel"),
        "chipsLabel": ref(p + "Chips", "UILabel"), "closeButton": ref(p + "CloseButton"), "marker": ref(p + "Marker", "Transform"),
        "trackStart": ref(p + "TrackStart", "Transform"), "trackEnd": ref(p + "TrackEnd", "Transform")}, [
        sprite("Shade", 0, 0, 320, 480, "white", screens.DIM, depth=0),
        sprite("Frame", 0, 0, 280, 240, "frame", screens.PANEL_BLUE, depth=1),
        text("Title", 0, 92, "GradeStatusTitle", size=20, colour=screens.GOLD),
        sprite("GradeIcon", -85, 48, 36, 36, "frame", depth=4), value("GradeName", 20, 48, size=20),
        text("ChipsCaption", -55, 10, "GradeStatusChips", size=16), value("Chips", 55, 10, size=18, colour=screens.GOLD),
        sprite("Track", (x0 + x1) / 2, y, x1 - x0, 6, "white", (0.5, 0.55, 0.65, 1), depth=3),
        obj("TrackStart", [transform(x0, y)]), obj("TrackEnd", [transform(x1, y)]),
        kit.track_marker(x0, y, size=16, depth=5),
        text("TrackCaption", 0, -58, "GradeStatusTrack", size=13, colour=(0.8, 0.85, 1, 1)),
        kit.press_feedback(obj("CloseButton", [transform(0, -92), {"class": "BoxCollider", "fields": {
            "m_IsTrigger": True, "m_Size": [120, 34, 1]}}],
            [sprite("Face", 0, 0, 120, 34, "button", (0.25, 0.45, 0.8, 1), depth=5), text("Caption", 0, 0, "ResultOk", size=16, depth=6)]))],
        extra=[script("BackKeyCloser")])


def grade_status_opener():
    """Over the match screen's grade picture and name (make_lobby.py's grade panel): a touch target
    with nothing of its own to draw, which the start scene's screen openers wire to the status."""
    return touch_target("GradeButton", -105, -45, 90, 30)


def small_popups():
    return obj(NAME, [transform()], [web_banner(), reward_info(), grade_status()])


def main():
    kit.write(sys.argv[1], "Prefabs/%s.prefab" % NAME, kit.popup_tweens(small_popups()))


if __name__ == "__main__":
    main()
