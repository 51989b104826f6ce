#!/usr/bin/env python3
"""Writes the shared popups' prefabs (Prefabs/*.prefab) and the screens test level
(Levels/ScreenHarness.scene): the UI root and camera on the "UI" layer, a centre anchor holding
the popups, the popup controller wired to them, the sound manager, the localization with two
languages and the harness driver. Laid out one unit per screen pixel around the screen's centre
(320 x 640). Run it after changing a layout.

Usage: make_content.py <Content/Game/Screens>"""
import json
import os
import sys

GAME = "KorvaGame.dll"
HARNESS = "ScreenHarness.dll"
ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
CENTRE = 4
# Label pivots: text that ends at its position, and text that starts there.
RIGHT = 5
LEFT = 3
SLICED = 1
TEXT = [1, 1, 1, 1]
DARK = [0.1, 0.1, 0.1, 1]
# The buttons' click (UISounds/make_game_sounds.py's clip, beside the start scene's too).
CLICK = {"asset": "UISounds/click.asset"}
# A list row's frame while it is held.
ROW_PRESSED = (1, 0.8, 0.3, 1)


def transform(x=0, y=0, sx=1, sy=1):
    return {"class": "Transform", "fields": {"m_LocalPosition": [x, y, 0], "m_LocalScale": [sx, sy, 1]}}


def obj(name, components=(), children=(), active=True):
    made = {"name": name, "layer": "UI", "components": list(components)}
    if children:
        made["children"] = list(children)
    if not active:
        made["active"] = False
    return made


def script(name, fields=None, assembly=GAME):
    made = {"script": name, "assembly": assembly}
    if fields:
        made["fields"] = fields
    return made


def sprite(name, x, y, w, h, sprite_name="frame", colour=(1, 1, 1, 1), depth=0):
    # A panel's frame stretches over its whole panel and is always nine-sliced.
    kind = "UISlicedSprite" if name == "Frame" else "UISprite"
    return obj(name, [transform(x, y, w, h), script(kind, {
        "mAtlas": ATLAS, "mSpriteName": sprite_name, "mType": SLICED, "mPivot": CENTRE,
        "mColor": list(colour), "mDepth": depth})])


def track_marker(x, y, size=14, depth=3):
    """A marker a script moves along a track: an arrow standing over the track, pointing down at
    its place."""
    return obj("Marker", [transform(x, y)], [sprite("Arrow", 0, size // 2 + 2, size, size, "icon_turn", depth=depth)])


def gauge(name, x, y, w, h, colour, depth=2, amount=0):
    """A bar filled from its left end by its value (the fill amount)."""
    made = sprite(name, x, y, w, h, "white", colour, depth)
    fields = made["components"][1]["fields"]
    del fields["mType"]
    fields.update({"mFillDirection": 0, "mFillAmount": amount})
    made["components"][1]["script"] = "UIFilledSprite"
    return made


def label(name, x, y, text="", width=0, colour=TEXT, depth=2, codes=True, size=20, pivot=CENTRE):
    fields = {"mFont": FONT, "mText": text, "mPivot": pivot, "mColor": list(colour), "mDepth": depth,
              "mLineWidth": width, "mProcessCodes": 1 if codes else 0}
    return obj(name, [transform(x, y, size, size), script("UILabel", fields)])


def press_feedback(made):
    """What a button does under a finger: shrinks while held and clicks when tapped. Every button
    of the game's screens takes it (button() does); call it for a touch target made otherwise."""
    made["components"] += [script("UIButtonScale", {"hover": [1, 1, 1], "pressed": [0.88, 0.88, 1], "duration": 0.1}),
                           script("UIButtonSound", {"audioClip": CLICK})]
    return made


def spark_burst(name, rgba, seconds, count, material, x=0, y=0):
    """A burst of sparks, started by others, drawn over every widget. They fly in the world (the
    screen's scale would shrink them to nothing)."""
    r, g, b, a = rgba
    return obj(name, [transform(x, y), {"class": "ParticleSystem", "fields": {
        "lengthInSec": seconds, "randomSeed": 5, "looping": False, "playOnAwake": False, "moveWithTransform": False,
        "InitialModule": {"startLifetime": {"scalar": seconds, "minMaxState": 0},
                          "startSpeed": {"scalar": 0.6, "minMaxState": 0}, "startSize": {"scalar": 0.035, "minMaxState": 0},
                          "startColor": {"maxColor": {"rgba": a << 24 | b << 16 | g << 8 | r}, "minMaxState": 0},
                          "gravityModifier": 0, "maxNumParticles": 64},
        "ShapeModule": {"enabled": True, "type": 0, "radius": 0.01},
        "EmissionModule": {"enabled": True, "m_Type": 0, "rate": {"scalar": 0, "minMaxState": 0}, "m_BurstCount": 1,
                           "cnt0": count, "time0": 0}}},
        {"class": "ParticleSystemRenderer", "fields": {"m_Materials": [{"asset": material}]}},
        script("RenderQueueSetter", {"renderQueue": 4000})])


def button(name, x, y, caption, w=120, h=44, size=20, depth=1):
    """A touch target: the collider on the object, its face and caption below it (the caption's
    size: the font's 20 a line, less where the caption is wider than the face leaves room for).
    The face lies at depth, its caption two above: raise both over a panel's frame."""
    return press_feedback(obj(name, [transform(x, y), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [w, h, 1]}}],
                              [sprite("Face", 0, 0, w, h, "button", (0.25, 0.45, 0.8, 1), depth=depth),
                               label("Caption", 0, 0, caption, depth=depth + 2, size=size)]))


def image_faces(made, at):
    """A shop button whose face shows its state by image: sunk (a light rim round a dark face)
    while held, flat without its rim while its collider is off (a click guard's lock). `at` is the
    button's path for the reference to its face."""
    made["components"].append(script("UIImageButton", {
        "targetSprite": ref(at, "Face", "UISprite"), "idleSpriteName": "button", "hoverSpriteName": "button",
        "pressedSpriteName": "frame", "disabledSpriteName": "white"}))
    return made


def tab_press(made):
    """A tab: pressed, it sinks a little instead of shrinking."""
    made["components"] = [c for c in made["components"] if c.get("script") != "UIButtonScale"]
    made["components"].append(script("UIButtonOffset", {"hover": [0, 0, 0], "pressed": [0, -4, 0], "duration": 0.1}))
    return made


def row_press(made, *backs):
    """A list row that is a button: its background (each of them, the paths `backs`, of which the
    row shows one) takes the gold press colour while held, and it clicks."""
    made["components"] += [script("UIButtonColor", {"tweenTarget": ref(back, ""), "pressedColor": list(ROW_PRESSED),
                                                    "duration": 0.1}) for back in backs]
    made["components"].append(script("UIButtonSound", {"audioClip": CLICK}))
    return made


def spin_press(made):
    """A button that starts a spin: it turns a little as it is pressed."""
    made["components"].append(script("UIButtonRotation", {"hover": [0, 0, 0], "pressed": [0, 0, -12], "duration": 0.1}))
    return made


def ref(prefab, path, component=None):
    made = {"object": prefab + ("/" + path if path else "")}
    if component:
        made["component"] = component
    return made


def under_root(made, root, names):
    """The references that start at one of the panels named (the panel's own) start at root, the
    prefab's root or a path below it, instead."""
    if isinstance(made, dict):
        if isinstance(made.get("object"), str) and made["object"].split("/")[0] in names:
            made = dict(made, object=root + "/" + made["object"])
        return {key: under_root(value, root, names) for key, value in made.items()}
    if isinstance(made, list):
        return [under_root(value, root, names) for value in made]
    return made


def message_popup(name):
    """Nine layouts (their fixed texts made here) and twelve buttons; see the popup's script for
    which layout and which buttons each message shows."""
    fixed = ["The connection to the game server was lost.", "The game could not reach its server.",
             "The purchase did not go through.", None, None, None, None,
             "Do you want to leave?", None]
    layouts = []
    for i, text in enumerate(fixed):
        children = [label("Title", 0, 60, text, width=300)] if text else []
        layouts.append(obj("MessageLayout%d" % i, [transform()], children, active=False))
    layouts[3]["children"] = [label("PeriodNoticeLabel", 0, 50, width=300)]
    layouts[4]["children"] = [label("ServerNoticeLabel", 0, 50, width=300, codes=False)]
    layouts[5]["children"] = [label("ConfirmTitleLabel", 0, 80, width=300, codes=False),
                              label("ConfirmTextLabel", 0, 30, width=300, codes=False)]
    layouts[6]["children"] = [label("CodeMessageLabel", 0, 50, width=300)]
    layouts[8]["children"] = [label("FirstTextLabel", 0, 80, width=300, codes=False),
                              label("SecondTextLabel", 0, 30, width=300, codes=False)]
    # Confirm buttons on the right, cancel on the left, a lone button in the middle.
    places = {0: (0, "OK"), 1: (0, "OK"), 2: (-75, "Cancel"), 3: (75, "OK"), 4: (75, "OK"), 5: (-75, "Cancel"),
              6: (-75, "Cancel"), 7: (75, "OK"), 8: (75, "Yes"), 9: (-75, "No"), 10: (-75, "OK"), 11: (75, "Notice")}
    buttons = [button("MessageButton%d" % i, places[i][0], -90, places[i][1]) for i in range(12)]
    for b in buttons:
        b["active"] = False
    fields = {"MessageButton%d" % i: ref(name, "MessageButton%d" % i) for i in range(12)}
    fields.update({"MessageLayout%d" % i: ref(name, "MessageLayout%d" % i) for i in range(9)})
    for layout, names in ((3, ["PeriodNoticeLabel"]), (4, ["ServerNoticeLabel"]), (5, ["ConfirmTitleLabel", "ConfirmTextLabel"]),
                          (6, ["CodeMessageLabel"]), (8, ["FirstTextLabel", "SecondTextLabel"])):
        for n in names:
            fields[n] = ref(name, "MessageLayout%d/%s" % (layout, n), "UILabel")
    fields["noticeAddress"] = "https://notice.korva-bowling.invalid/"
    return obj(name, [transform(), script("UIPanel"), script("PanelPopupMessage", fields)],
               [sprite("Frame", 0, 0, 340, 280)] + layouts + buttons)


def reply_popup():
    name = "PanelReplyPopup"
    return obj(name, [transform(), script("UIPanel"), script("PanelReplyPopup", {"replyButton": ref(name, "ReplyButton")})],
               [sprite("Frame", 0, 0, 300, 200), label("Title", 0, 40, "Your friend has left.", width=260),
                button("ReplyButton", 0, -50, "OK")])


def reward_popup():
    name = "PanelRewardReceived"
    # Reward kinds 0 to 3 by their icons above the amount; a ball (kind 4) by its picture.
    kinds = [obj("Kind%d" % k, [transform()], [sprite("Icon", 0, 40, 32, 32, KIND_ICONS[k], depth=3)]) for k in range(4)]
    kinds.append(obj("Kind4", [transform()], [label("Name", 0, 40, "A ball")]))
    close = button("CloseButton", 0, -70, "OK")
    close["components"].append(script("ClickCloser"))
    kinds[4]["children"].append(obj("BallIcon", [transform(0, 90, 48, 48), script("UITexture", {"mPivot": CENTRE})]))
    return obj(name, [transform(), script("UIPanel"), script("PanelRewardReceived", {
        "kindObjects": [ref(name, "Kind%d" % k) for k in range(5)],
        "ballIcon": ref(name, "Kind4/BallIcon", "UITexture"),
        "amountLabel": ref(name, "AmountLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 220)] + kinds + [label("AmountLabel", 0, 0), close])


def shop_waiting():
    name = "PanelShopWaiting"
    return obj(name, [transform(), script("UIPanel"), script("PanelShopWaiting", {"label": ref(name, "Label", "UILabel")})],
               # Shown by the popup controller as well, which sets no text: it says what it does.
               [sprite("Frame", 0, 0, 260, 100), label("Label", 0, 0, "Please wait...")])


def balance_clip(grow):
    """A pulse of the chips' label: up for a rise, down for a fall, a slow breath when idle."""
    keys = [(0, 1), (0.15, grow), (0.3, 1)]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 2 if grow == 1.05 else 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, v, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


BALANCE_CLIPS = {"BalanceIncrease": 1.3, "BalanceDecrease": 0.7, "BalanceIdle": 1.05}


def balance_fields(name, path):
    return {"balanceAnimation": ref(name, path, "Animation"), "increaseClip": "BalanceIncrease",
            "decreaseClip": "BalanceDecrease", "idleClip": "BalanceIdle"}


def balance_object(x, y):
    """The chips' label under the object its clips scale."""
    return obj("SecondBalance", [transform(x, y), {"class": "Animation", "fields": {
        "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in BALANCE_CLIPS]}}],
        [label("SecondBalanceLabel", 0, 0)])


# A popup grows in from a little smaller with a slight overshoot and shrinks away as it closes
# (PanelBase plays the open clip forward, the close clip as it closes, and deactivates at its end).
# A clip sets the root's scale, so each root scale in use has its pair, named by its percentage.
POPUP_CLIPS = {"PopupOpen": [(0, 0.7), (0.12, 1.04), (0.18, 1)], "PopupClose": [(0, 1), (0.12, 0.7)]}
POPUP_SCALES = (1, 0.75)
POPUP_EXTRAS = {"PanelRewardReceived", "PanelItemChoice", "PanelStageEntry", "PanelMatchInvitation", "PanelFreeChips",
                "PanelHotDealPopup", "PanelPlayerSearch", "PanelSocialLinkReward", "PanelSlotMachinePaytable",
                "PanelReplyPopup", "PanelNewBallOffer", "PanelItemNotice", "PanelRank", "PanelWebBanner",
                "PanelRewardInfo", "PanelGradeStatus"}
# The shop's frame, a screen of its own whatever its name.
NOT_POPUPS = {"PanelShopNoticePopup"}


def popup_clip_name(clip, scale):
    return clip if scale == 1 else "%s%d" % (clip, round(scale * 100))


def popup_clip(clip, scale):
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v * scale, v * scale, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]}
        for t, v in POPUP_CLIPS[clip]]}}]}}


def popup_scale(made):
    """The scale of made's popup tweens, or None when made is no popup: a panel shown over a
    screen, whose object's name says popup or whose class shows as one, with no clips of its own."""
    components = made.get("components", [])
    panels = [c for c in components if (c.get("script") or "").startswith("Panel")]
    scale = next((c["fields"].get("m_LocalScale", [1, 1, 1]) for c in components if c.get("class") == "Transform"), [1, 1, 1])
    animated = any(c.get("class") == "Animation" for c in components) or any(
        key in c.get("fields", {}) for c in panels for key in ("openClip", "closeClip"))
    popup = ("Popup" in made.get("name", "") or any(c["script"] in POPUP_EXTRAS for c in panels)) and \
        made.get("name") not in NOT_POPUPS
    if panels and popup and not animated and scale[0] == scale[1] and scale[0] in POPUP_SCALES and scale[2] == 1:
        return scale[0]
    return None


# The atlas's icons of the reward kinds by number (gold, chips, tickets, items; the tables' kind 5,
# a bonus, the star) and of the two currencies by type (0 gold, every other the chips).
KIND_ICONS = {0: "icon_gold", 1: "icon_chips", 2: "icon_ticket", 3: "icon_item", 5: "icon_new"}
CURRENCY_ICONS = {0: "icon_gold", 1: "icon_chips"}

# What a popup lays over the screen behind it, beneath its own widgets: that screen dimmed.
POPUP_DIM = (0.02, 0.03, 0.08, 0.55)
POPUP_DIM_SIZE = 2000
# A popup's strip that the screen under it is read beside: the match result's wait for the rival.
UNDIMMED_POPUPS = {"Match Result Wait"}


def lowest_depth(made):
    depths = [c["fields"]["mDepth"] for c in made.get("components", []) if "mDepth" in c.get("fields", {})]
    depths += [lowest_depth(child) for child in made.get("children", [])]
    depths = [d for d in depths if d is not None]
    return min(depths) if depths else None


def popup_tweens(made):
    """Gives every popup below made (made included) its open and close clips and, to a popup's
    box, the dim behind it, in place. The dim covers the screen even at the open clip's smallest
    scale."""
    scale = popup_scale(made)
    if scale is not None:
        # A popup that shades the screen itself needs no dim of its own, and one without a frame
        # (a button or a wait line beside a screen, not a box over it) leaves the screen as it is.
        names = [child.get("name") for child in made.get("children", [])]
        if "Frame" in names and "Shade" not in names and made.get("name") not in UNDIMMED_POPUPS:
            low = lowest_depth(made)
            made["children"].insert(0, sprite("Dim", 0, 0, POPUP_DIM_SIZE / scale, POPUP_DIM_SIZE / scale, "white",
                                              POPUP_DIM, depth=(low if low is not None else 0) - 1))
        names = {clip: popup_clip_name(clip, scale) for clip in POPUP_CLIPS}
        made["components"].append({"class": "Animation", "fields": {
            "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % n} for n in names.values()]}})
        for c in made["components"]:
            if (c.get("script") or "").startswith("Panel"):
                c.setdefault("fields", {}).update({"openClip": names["PopupOpen"], "closeClip": names["PopupClose"]})
    for child in made.get("children", []):
        popup_tweens(child)
    return made


def write_popup_clips(folder):
    for clip in POPUP_CLIPS:
        for scale in POPUP_SCALES:
            write(folder, "Clips/%s.asset" % popup_clip_name(clip, scale), popup_clip(clip, scale))

def lobby_status():
    name = "PanelLobbyStatus"
    badge = obj("InviteBadge", [transform(0, -60), script("InviteFriendBadge", {
        "pictureWidget": ref(name, "InviteBadge/Picture", "UITexture"), "nameLabel": ref(name, "InviteBadge/NameLabel", "UILabel")})],
        [obj("Picture", [transform(-60, 0, 32, 32), script("UITexture", {"mPivot": CENTRE})]), label("NameLabel", 20, 0, codes=False)], active=False)
    fields = {"nameLabel": ref(name, "NameLabel", "UILabel"), "pictureWidget": ref(name, "Picture", "UITexture"),
              "gradeWidget": ref(name, "Grade", "UISprite"), "levelLabel": ref(name, "LevelLabel", "UILabel"),
              "experienceBar": ref(name, "ExperienceBar", "UIFilledSprite"), "firstBalanceLabel": ref(name, "FirstBalanceLabel", "UILabel"),
              "secondBalanceLabel": ref(name, "SecondBalance/SecondBalanceLabel", "UILabel"),
              "firstShopButton": ref(name, "FirstShopButton"), "secondShopButton": ref(name, "SecondShopButton"),
              "playerButton": ref(name, "PlayerButton"), "inviteBadge": ref(name, "InviteBadge", "InviteFriendBadge")}
    fields.update(balance_fields(name, "SecondBalance"))
    bar = gauge("ExperienceBar", 0, 180, 200, 12, (0.3, 0.8, 0.3, 1), depth=1)
    wait = label("WaitLabel", 0, 100)
    wait["components"].append(script("WaitCountdownLabel", {"label": ref(name, "WaitLabel", "UILabel")}))
    return obj(name, [transform(0, 0), script("UIPanel"), script("PanelLobbyStatus", fields)],
               [sprite("Frame", 0, 220, 320, 120), label("NameLabel", -60, 260, codes=False),
                obj("Picture", [transform(-130, 250, 40, 40), script("UITexture", {"mPivot": CENTRE})]),
                sprite("Grade", 130, 250, 32, 32, "frame", depth=1), label("LevelLabel", 60, 260), bar,
                label("FirstBalanceLabel", -80, 140), balance_object(80, 140),
                button("FirstShopButton", -80, 60, "Gold", w=100), button("SecondShopButton", 80, 60, "Chips", w=100),
                button("PlayerButton", 0, 10, "Me", w=100), wait, badge])


def back_closes(made, button=None):
    """The popup closes by the device's back key too, as by its close button; or, when its way
    out does more than close, the back key clicks that button (a path under the panel)."""
    made["components"].append(script("BackKeyCloser", {"button": button} if button else None))
    return made


def mission_popup():
    name = "PanelPopupMissionProgress"

    def icons(prefix, with_amount):
        # Reward kinds 0 to 3 (gold, chips, tickets, items) by their icons.
        made = []
        for k in range(4):
            size = 24 if with_amount else 18
            children = [sprite("Icon", 0, 0 if with_amount else 22, size, size, KIND_ICONS[k], depth=4)]
            if with_amount:
                children.append(label("Amount", 0, -24))
            made.append(obj("%s%d" % (prefix, k), [transform()], children))
        return made

    # The current step's dot sits in a gold ring.
    marker = obj("Marker", [transform(), script("PanelPopupMissionProgressMarker", {
        "kindIcons": [ref(name, "Marker/Kind%d" % k) for k in range(4)], "currentMark": ref(name, "Marker/Current")})],
        [sprite("Dot", 0, 0, 16, 16, "button", depth=3)] + icons("Kind", False) + [sprite("Current", 0, 0, 26, 26, "mark_current", depth=2)])
    fill = gauge("FillBar", 0, 40, 240, 10, (0.3, 0.8, 0.3, 1), depth=1)
    reward = obj("Reward", [transform(0, -40), script("PanelPopupMissionProgressReward", {
        "kindIcons": [ref(name, "Reward/Kind%d" % k) for k in range(4)],
        "amountLabels": [ref(name, "Reward/Kind%d/Amount" % k, "UILabel") for k in range(4)]})], icons("Kind", True))
    return back_closes(obj(name, [transform(), script("UIPanel"), script("PanelPopupMissionProgress", {
        "markerParent": ref(name, "Markers"), "fillBar": ref(name, "FillBar", "UIFilledSprite"), "markerPrefab": ref(name, "Marker"),
        "trackStart": ref(name, "TrackStart", "Transform"), "trackEnd": ref(name, "TrackEnd", "Transform"),
        "currentReward": ref(name, "Reward", "PanelPopupMissionProgressReward"), "closeButton": ref(name, "CloseButton")})],
        [sprite("Frame", 0, 0, 300, 240), fill, obj("Markers", [transform(0, 70)]), obj("TrackStart", [transform(-120, 0)]),
         obj("TrackEnd", [transform(120, 0)]), marker, reward, button("CloseButton", 0, -95, "OK")]))


def player_profile_popup():
    """Another player's profile (PopupController's popup D): level, name, grade, rank, record and
    the row of the local inventory's items."""
    name = "PanelPlayerProfilePopup"
    bar = gauge("ExperienceGauge", 0, 55, 200, 10, (0.3, 0.8, 0.3, 1))
    close = button("CloseButton", -70, -135, "OK", h=36)
    close["components"].append(script("ClickCloser"))
    return back_closes(obj(name, [transform(), script("UIPanel"), script("PanelPlayerProfilePopup", {
        "picture": ref(name, "Picture", "UITexture"), "levelLabel": ref(name, "LevelLabel", "UILabel"),
        "experienceGauge": ref(name, "ExperienceGauge", "UIFilledSprite"), "nameLabel": ref(name, "NameLabel", "UILabel"),
        "gradeWidget": ref(name, "Grade", "UISprite"), "addFriendButton": ref(name, "AddFriendButton"),
        "rankIcon": ref(name, "RankIcon", "UISprite"), "rankLessMark": ref(name, "RankLess"),
        "positionLabel": ref(name, "PositionLabel", "UILabel"), "gradeIcon": ref(name, "GradeIcon", "UISprite"),
        "winRecordLabel": ref(name, "WinRecordLabel", "UILabel"), "winningRunLabel": ref(name, "WinningRunLabel", "UILabel"),
        "winningsLabel": ref(name, "WinningsLabel", "UILabel"), "itemCountLabel": ref(name, "ItemCountLabel", "UILabel"),
        "emptyItemsMark": ref(name, "EmptyItems"), "itemIconPrefab": ref(name, "ItemGrid/ItemIcon"),
        "itemGrid": ref(name, "ItemGrid", "UIGrid")})],
        [sprite("Frame", 0, 0, 300, 320), obj("Picture", [transform(-110, 100, 40, 40), script("UITexture", {"mPivot": CENTRE})]),
         label("NameLabel", 0, 100, width=160, codes=False), sprite("Grade", 110, 100, 32, 32, "frame", depth=1),
         sprite("LevelIcon", -132, 55, 16, 16, "icon_xp", depth=2), label("LevelLabel", -112, 55), bar, sprite("RankIcon", -90, 15, 28, 28, "frame", depth=1),
         obj("RankLess", [transform(-90, 15)], [label("Text", 0, 0, "-")]), label("PositionLabel", 0, 15),
         sprite("GradeIcon", 90, 15, 28, 28, "frame", depth=1), label("WinRecordLabel", 0, -20, width=280),
         label("WinningRunCaption", -40, -45, "Best streak", size=16), label("WinningRunLabel", 40, -45),
         label("WinningsLabel", 0, -70, width=280),
         label("ItemCountLabel", -90, -98, size=16), obj("EmptyItems", [transform(40, -98)], [label("Text", 0, 0, "No items yet", size=16)]),
         obj("ItemGrid", [transform(-20, -98), script("UIGrid", {"cellWidth": 32, "cellHeight": 32})], [
             obj("ItemIcon", [transform(), script("ItemIconSlot", {"itemPicture": ref(name, "ItemGrid/ItemIcon/Picture", "UITexture")})],
                 [obj("Picture", [transform(0, 0, 28, 28), script("UITexture", {"mPivot": CENTRE})])], active=False)]),
         button("AddFriendButton", 80, -135, "Add friend", w=110, h=36), close]))


def level_info_popup():
    name = "PanelPopupLevelInfo"
    reward = reward_view(name, "Reward", y=-30)
    close = button("CloseButton", 0, -100, "OK")
    close["components"].append(script("ClickCloser"))
    return obj(name, [transform(), script("UIPanel"), script("PanelPopupLevelInfo", {
        "distanceLabel": ref(name, "DistanceLabel", "UILabel"), "currentLevelLabel": ref(name, "CurrentLevelLabel", "UILabel"),
        "nextLevelLabel": ref(name, "NextLevelLabel", "UILabel"), "bonusLevelLabel": ref(name, "BonusLevelLabel", "UILabel"),
        "farBonusObject": ref(name, "FarBonus"), "reward": ref(name, "Reward", "LevelRewardView"),
        "bonusNoteLabel": ref(name, "BonusNoteLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 260), label("DistanceLabel", 0, 100, width=280), label("CurrentLevelLabel", -90, 60),
         label("NextLevelLabel", 0, 60), obj("FarBonus", [transform(45, 60)], [label("Dots", 0, 0, "...")]),
         label("BonusLevelLabel", 90, 60), reward, label("BonusNoteLabel", 0, -65, width=280), close])


def lobby_grade():
    """The grade panel with the lobby's small views below it: the next level reward, the friend
    requests badge and the pins standing at the turn's start."""
    name = "PanelLobbyGrade"
    marker = track_marker(-120, 40, size=18, depth=4)
    kinds = []
    for k in range(3):
        kinds.append(obj("Kind%d" % k, [transform(-60 + 60 * k, 0)], [sprite("Icon", 0, 12, 20, 20, KIND_ICONS[k], depth=3),
                                                                       label("Amount", 0, -12, size=16)]))
    next_level = obj("NextLevel", [transform(0, -20), script("NextLevelRewardView", {
        "kindObjects": [ref(name, "NextLevel/Badge/Kind%d" % k) for k in range(3)],
        "amountLabels": [ref(name, "NextLevel/Badge/Kind%d/Amount" % k, "UILabel") for k in range(3)],
        "badgeObject": ref(name, "NextLevel/Badge"), "levelLabel": ref(name, "NextLevel/LevelLabel", "UILabel")})],
        [obj("Badge", [transform()], kinds), label("LevelLabel", 0, -36, width=280)])
    requests = obj("Requests", [transform(110, 100), script("FriendRequestBadge", {
        "badgeObject": ref(name, "Requests/Badge"), "countLabel": ref(name, "Requests/Badge/Count", "UILabel")})],
        [obj("Badge", [transform()], [sprite("Dot", 0, 0, 28, 28, "button", (0.9, 0.2, 0.2, 1), depth=3), label("Count", 0, 0, size=16, depth=4)])])
    pins = []
    for i in range(3):
        pins.append(obj("On%d" % i, [transform(-40 + 40 * i, 0)], [sprite("Mark", 0, 0, 24, 24, "slot_pin", depth=3)]))
        pins.append(obj("Off%d" % i, [transform(-40 + 40 * i, 0)], [sprite("Mark", 0, 0, 24, 24, "slot_pin", (0.3, 0.3, 0.35, 0.7), depth=3)]))
    flags = obj("Flags", [transform(0, -100), script("FlagArrayView", {
        "onObjects": [ref(name, "Flags/On%d" % i) for i in range(3)], "offObjects": [ref(name, "Flags/Off%d" % i) for i in range(3)]})], pins)
    return obj(name, [transform(), script("UIPanel"), script("PanelLobbyGrade", {
        "gradeSprite": ref(name, "Grade", "UISprite"), "gradeLabel": ref(name, "GradeLabel", "UILabel"),
        "progressMarker": ref(name, "Marker", "Transform"), "trackStart": ref(name, "TrackStart", "Transform"),
        "trackEnd": ref(name, "TrackEnd", "Transform"), "gradePointLabel": ref(name, "GradePointLabel", "UILabel"),
        "playerButton": ref(name, "PlayerButton")})],
        [sprite("Frame", 0, 0, 300, 300), sprite("Grade", -110, 100, 32, 32, "frame", depth=1), label("GradeLabel", 0, 100),
         sprite("GradePointIcon", -30, 70, 20, 20, "icon_chips", depth=2), label("GradePointLabel", 10, 70), sprite("Track", 0, 40, 240, 4, "white", (0.5, 0.5, 0.5, 1), depth=1),
         obj("TrackStart", [transform(-120, 40)]), obj("TrackEnd", [transform(120, 40)]), marker, requests, next_level, flags,
         button("PlayerButton", 0, -135, "Me", w=100, h=30)])


def lobby_side_menu():
    name = "PanelLobbySideMenu"
    back = button("BackButton", 0, 78, "Back", w=100, h=40)
    back["active"] = False
    return obj(name, [transform(110, 0), script("UIPanel"), script("PanelLobbySideMenu", {
        "specialShopButton": ref(name, "SpecialShopButton"), "backButton": ref(name, "BackButton"),
        "itemButton": ref(name, "ItemButton"), "shopButton": ref(name, "ShopButton"), "popupButton": ref(name, "PopupButton")})],
        [sprite("Frame", 0, 0, 110, 220), button("SpecialShopButton", 0, 78, "Special", w=100, h=40), back,
         button("ItemButton", 0, 26, "Items", w=100, h=40), button("ShopButton", 0, -26, "Shop", w=100, h=40),
         button("PopupButton", 0, -78, "News", w=100, h=40)])


def social_link_reward():
    """Each state's link button stands in its state's group, so only the button the panel wires
    for the social-reward switch shows, captioned for what it does."""
    name = "PanelSocialLinkReward"
    return obj(name, [transform(), script("UIPanel"), script("PanelSocialLinkReward", {
        "rewardLinkButton": ref(name, "Reward/RewardLinkButton"), "plainLinkButton": ref(name, "Plain/PlainLinkButton"),
        "rewardObjects": [ref(name, "Reward"), ref(name, "RewardLabel")],
        "noRewardObjects": [ref(name, "Plain"), ref(name, "PlainNote")], "rewardLabel": ref(name, "RewardLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 220),
         # The link reward's amount is in chips (the panel shows none of another kind).
         obj("Reward", [transform()], [label("RewardTitle", 0, 70, "Link and get a reward", width=280),
                                       sprite("RewardIcon", -58, 30, 20, 20, CURRENCY_ICONS[1], depth=3),
                                       button("RewardLinkButton", 0, -60, "Link and claim", w=180)]),
         label("RewardLabel", -44, 30, pivot=LEFT),
         obj("Plain", [transform()], [label("PlainTitle", 0, 70, "Link your social account", width=280),
                                      button("PlainLinkButton", 0, -60, "Link account", w=180)]),
         label("PlainNote", 0, 30, "Play with your friends", width=280)])


def reward_view(name, path, y=40):
    """LevelRewardView's boxes below path; name is the path of the panel the references start at."""
    at = path + "/" if path else ""
    return obj(path.split("/")[-1], [transform(0, y), script("LevelRewardView", {
        "firstRewardBox": ref(name, at + "FirstRewardBox"), "otherRewardBox": ref(name, at + "OtherRewardBox"),
        "shortRewardLabel": ref(name, at + "FirstRewardBox/ShortFrame/ShortRewardLabel", "UILabel"),
        "longRewardLabel": ref(name, at + "FirstRewardBox/LongFrame/LongRewardLabel", "UILabel"),
        "shortLabelFrame": ref(name, at + "FirstRewardBox/ShortFrame"), "longLabelFrame": ref(name, at + "FirstRewardBox/LongFrame"),
        "otherRewardLabel": ref(name, at + "OtherRewardBox/OtherRewardLabel", "UILabel"),
        "otherRewardKinds": [ref(name, at + "OtherRewardBox/Kind%d" % k) for k in range(3)]})], [
        obj("FirstRewardBox", [transform()], [
            # The first amount is the level's gold.
            obj("ShortFrame", [transform()], [sprite("Face", 0, 0, 120, 30, "frame", depth=1),
                                              sprite("Icon", -44, 0, 18, 18, KIND_ICONS[0], depth=3), label("ShortRewardLabel", 8, 0)]),
            obj("LongFrame", [transform()], [sprite("Face", 0, 0, 220, 30, "frame", depth=1),
                                             sprite("Icon", -94, 0, 18, 18, KIND_ICONS[0], depth=3), label("LongRewardLabel", 8, 0)])]),
        # The other amount is the largest of the level's, its kind's icon beside it.
        obj("OtherRewardBox", [transform()], [sprite("Face", 0, 0, 160, 30, "frame", depth=1), label("OtherRewardLabel", 8, 0)] +
            [obj("Kind%d" % k, [transform(-64, 0)], [sprite("Icon", 0, 0, 18, 18, KIND_ICONS[k], depth=3)], active=False)
             for k in range(3)])])


def level_up_popups(root="LevelUpPopups"):
    """The level-up popup (level, reward, invite and post with their rewards) and the new-ball
    offer popup it opens on closing, side by side below root (a reference reaches only within its
    prefab)."""
    name = "PanelPopupLevelUp"
    at = root + "/" + name

    # What inviting and posting earn, each under its button: the kind's icon, then the amount.
    def reward_box(box, x):
        kinds = [obj("Kind%d" % k, [transform(-10, 0)], [sprite("Icon", 0, 0, 20, 20, KIND_ICONS[k], depth=3)]) for k in range(3)]
        return obj(box, [transform(x, -55)], kinds + [label("Amount", 4, 0, size=16, pivot=LEFT)])

    close = button("CloseButton", 0, -125, "OK", w=100, h=30)
    close["components"].append(script("ClickCloser"))
    popup = back_closes(obj(name, [transform(), script("UIPanel"), script("PanelPopupLevelUp", {
        "levelLabel": ref(at, "LevelLabel", "UILabel"), "reward": ref(at, "Reward", "LevelRewardView"),
        "inviteButton": ref(at, "InviteButton"), "postButton": ref(at, "PostButton"),
        "inviteRewardBox": ref(at, "InviteReward"), "inviteRewardKinds": [ref(at, "InviteReward/Kind%d" % k) for k in range(3)],
        "inviteAmountLabel": ref(at, "InviteReward/Amount", "UILabel"),
        "postRewardBox": ref(at, "PostReward"), "postRewardKinds": [ref(at, "PostReward/Kind%d" % k) for k in range(3)],
        "postAmountLabel": ref(at, "PostReward/Amount", "UILabel"),
        "newBallOfferPopup": ref(root, "PanelNewBallOffer", "PanelNewBallOffer")})],
        [sprite("Frame", 0, 0, 300, 300), label("Title", 0, 120, "Level up!"),
         # The new level beside the level's star.
         sprite("LevelIcon", -16, 85, 18, 18, "icon_xp", depth=3), label("LevelLabel", -4, 85, pivot=LEFT), reward_view(at, "Reward"),
         button("InviteButton", -70, -20, "Invite", w=110, h=36), button("PostButton", 70, -20, "Post", w=110, h=36),
         reward_box("InviteReward", -70), reward_box("PostReward", 70), close], active=False))

    offer_at = root + "/PanelNewBallOffer"
    slot = obj("Slot", [transform(), script("PanelShopBallSlot", {"nameLabel": ref(offer_at, "Grid/Slot/NameLabel", "UILabel")})],
               [label("NameLabel", 0, 0, codes=False)], active=False)
    offer_close = button("CloseButton", 0, -100, "OK", w=100, h=30)
    offer_close["components"].append(script("ClickCloser"))
    offer = back_closes(obj("PanelNewBallOffer", [transform(), script("UIPanel"), script("PanelNewBallOffer", {
        "slotTemplate": ref(offer_at, "Grid/Slot"), "grid": ref(offer_at, "Grid", "UIGrid")})],
        [sprite("Frame", 0, 0, 280, 240), label("Title", 0, 90, "New balls for you"),
         obj("Grid", [transform(0, 40), script("UIGrid", {"cellHeight": 30, "cellWidth": 200})], [slot]), offer_close], active=False))
    return obj(root, [transform()], [popup, offer])


def ui_root(placed):
    """The UI root and its orthographic camera, with a centre anchor holding the placed panels."""
    return obj("UI Root", [script("UIRoot", {"manualHeight": 640, "minimumHeight": 100})], [
        obj("UI Camera", [{"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.05, 0.05, 0.1, 1],
                                                           "orthographic": True, "orthographic size": 1,
                                                           "near clip plane": 0.01, "far clip plane": 20}},
                          {"class": "AudioListener"}, script("UICamera")],
            [obj("Centre", [script("UIAnchor")], placed)])])


def services():
    """The sound manager, the mission manager and the localization with both languages."""
    return [{"name": "Sound", "components": [script("SoundManager")]},
            {"name": "Missions", "components": [script("MissionManager")]},
            {"name": "Localization", "components": [script("Localization", {
                "languages": [{"asset": "Resources/English.asset"}, {"asset": "Resources/French.asset"}]})]}]


def ball_slot(name, path):
    """One ball offer: its picture, its turning model (clipped by the page's panel), name and level, the price (while it
    can be bought) in the short or long label beside its currency, and the buy, early-buy, equip and roulette buttons
    over one another (one shows at a time)."""
    at = name + "/" + path
    return obj("Template", [transform(), script("PanelShopBallSlot", {
        "clipPanel": ref(name, "BallList", "UIPanel"), "icon": ref(at, "Icon", "UITexture"), "modelHolder": ref(at, "ModelHolder"),
        "nameLabel": ref(at, "NameLabel", "UILabel"), "unlockLevelLabel": ref(at, "LevelLabel", "UILabel"),
        "currency0Icon": ref(at, "PriceBox/Currency0"), "currency1Icon": ref(at, "PriceBox/Currency1"),
        "shortPriceLabel": ref(at, "PriceBox/ShortPriceLabel", "UILabel"), "longPriceLabel": ref(at, "PriceBox/LongPriceLabel", "UILabel"),
        "earlyObjects": [ref(at, "EarlyNote")], "normalObjects": [], "buyableObjects": [ref(at, "PriceBox")],
        "buyButton": ref(at, "BuyButton"), "earlyBuyButton": ref(at, "EarlyBuyButton"), "equipButton": ref(at, "EquipButton"),
        "rouletteButton": ref(at, "RouletteButton"), "equippedMark": ref(at, "EquippedMark"),
        "rouletteMark": ref(at, "RouletteMark"), "bonusBadge": ref(at, "BonusBadge"),
        "bonusLabel": ref(at, "BonusBadge/BonusLabel", "UILabel"), "earlyBonusLabel": ref(at, "BonusBadge/BonusLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 90, depth=0), obj("Icon", [transform(-126, 14, 36, 36), script("UITexture", {"mPivot": CENTRE, "mDepth": 6})]),
         # The turning model, 46 across, ends left of the widest button ("Buy now", from 45).
         obj("ModelHolder", [transform(18, 14)]),
         label("NameLabel", -64, 22, codes=False), label("LevelLabel", -58, -2, size=16),
         obj("EarlyNote", [transform(-110, -24)], [label("Text", 0, 0, "Early", colour=(1, 0.8, 0.3, 1), size=16)]),
         obj("PriceBox", [transform(10, -24)], [sprite("Back", 0, 0, 140, 24, "white", (0.2, 0.25, 0.35, 1), depth=1),
                                               sprite("Currency0", -50, 0, 16, 16, CURRENCY_ICONS[0], depth=2),
                                               sprite("Currency1", -50, 0, 16, 16, CURRENCY_ICONS[1], depth=2),
                                               label("ShortPriceLabel", 10, 0, size=18, depth=3),
                                               label("LongPriceLabel", 10, 0, size=14, depth=3)]),
         image_faces(button("BuyButton", 100, 10, "Buy", w=80, h=36), at + "/BuyButton"),
         image_faces(button("EarlyBuyButton", 95, 10, "Buy now", w=100, h=36), at + "/EarlyBuyButton"),
         image_faces(button("EquipButton", 100, 10, "Equip", w=80, h=36), at + "/EquipButton"),
         spin_press(button("RouletteButton", 100, 10, "Spin", w=80, h=36)),
         obj("EquippedMark", [transform(100, 10)], [label("Text", 0, 0, "Equipped", colour=(0.4, 1, 0.4, 1), size=16)]),
         obj("RouletteMark", [transform(100, -26)], [label("Text", 0, 0, "Roulette", size=14)]),
         obj("BonusBadge", [transform(120, 38)], [sprite("Back", 0, 0, 60, 20, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                 label("BonusLabel", 0, 0, size=14, depth=5)])], active=False)


def ball_shop():
    """The equipment page on its ball tab: the list of ball offers, one slot a row."""
    name = "PanelShopBall"

    def tab(tab_name, x, caption):
        made = tab_press(button(tab_name, x, 238, caption, w=140, h=36))
        made["components"].append(script("UICheckbox"))
        return made

    # Each list is a panel of its own, sorted by depth, so that the pictures' draw calls (a texture
    # each) go over the atlas's slot frames while the page's frame stays under the shop's companions.
    ball_list = obj("BallList", [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelShopBallList", {
        "slotPrefab": ref(name, "BallList/Template"), "grid": ref(name, "BallList/Grid", "UIGrid")})],
        [obj("Grid", [transform(0, 168), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 100})]),
         ball_slot(name, "BallList/Template")])
    return obj(name, [transform(), script("UIPanel"), script("PanelShopBall", {
        "ballList": ref(name, "BallList"), "pinList": ref(name, "PinList"),
        "ballTab": ref(name, "BallTab", "UICheckbox"), "pinTab": ref(name, "PinTab", "UICheckbox")})],
        [sprite("Frame", 0, 0, 316, 620), tab("BallTab", -75, "Balls"), tab("PinTab", 75, "Pins"), ball_list,
         obj("PinList", [transform(), script("UIPanel", {"sortByDepth": 1}), script("ShopPinList", {
             "slotTemplate": ref(name, "PinList/Template"), "grid": ref(name, "PinList/Grid", "UIGrid")})],
             [obj("Grid", [transform(0, 168), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 100})]),
              pin_slot(name, "PinList/Template")], active=False)])


def over_frame(made):
    """A button on a frame of depth 1 (a row's or a slot's), its face above the frame."""
    made["children"][0]["components"][1]["fields"]["mDepth"] = 2
    return made


def milestone_row(name, path, depth=0):
    """A hidden invitation milestone row (PeriodicRewardSlot) at `path` below the panel `name`: the
    invitations it needs beside a friend, then while it is open the same goal as a line ("Invite
    20 friends"), the bonus star of the two large ones or the check of a done one, and the reward
    by its kind's icon (a ball by its picture). Its frame lies at `depth`, the rest two above."""
    m = path + "/"
    d = depth + 2
    return obj(path.split("/")[-1], [transform(), script("PeriodicRewardSlot", {
        "openMark": ref(name, m + "OpenMark"), "alternativeOpenMark": ref(name, m + "VariantMark"),
        "doneMark": ref(name, m + "DoneMark"),
        "countLabel": ref(name, m + "CountLabel", "UILabel"), "secondCountLabel": ref(name, m + "OpenMark/CountLabel", "UILabel"),
        "kindGroups": [ref(name, m + "Kind%d" % k) for k in range(3)],
        "kindAmountLabels": [ref(name, m + "Kind%d/AmountLabel" % k, "UILabel") for k in range(3)],
        "ballGroup": ref(name, m + "Ball"), "ballIcon": ref(name, m + "Ball/Icon", "UITexture"),
        "ballAmountLabel": ref(name, m + "Ball/AmountLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 30, depth=depth), sprite("Goal", -134, 0, 16, 16, "icon_friend", depth=d),
         label("CountLabel", -122, 0, size=14, pivot=LEFT, depth=d),
         obj("OpenMark", [transform(-30, 0)], [label("Before", -16, 0, "Invite", size=12, pivot=RIGHT, depth=d),
                                                label("CountLabel", 0, 0, size=12, depth=d),
                                                label("After", 16, 0, "friends", size=12, pivot=LEFT, depth=d)]),
         obj("VariantMark", [transform(-30, 0)], [sprite("Star", -26, 0, 16, 16, "icon_new", depth=d),
                                                   label("Text", -14, 0, "Bonus", size=12, pivot=LEFT, depth=d)]),
         obj("DoneMark", [transform(-30, 0)], [sprite("Check", -24, 0, 16, 16, "icon_check", depth=d),
                                                label("Text", -12, 0, "Done", size=12, pivot=LEFT, depth=d)])] +
        [obj("Kind%d" % k, [transform(90, 0)], [sprite("Icon", -12, 0, 16, 16, KIND_ICONS[k], depth=d),
                                                label("AmountLabel", -2, 0, size=14, pivot=LEFT, depth=d)]) for k in range(3)] +
        [obj("Ball", [transform(90, 0)], [obj("Icon", [transform(-12, 0, 16, 16), script("UITexture", {"mPivot": CENTRE, "mDepth": d})]),
                                          label("AmountLabel", -2, 0, size=14, pivot=LEFT, depth=d)])], active=False)


def friend_screen():
    """The friends who play (each a friend-request slot) and the invitable ones (each a friend slot
    with its invite and request buttons), a search field and select-all above them, the invitation
    milestones below and the link button. The rows' frames lie a depth above the screen's: a row
    made as the screen shows again registers with the panel before the screen's frame does, and
    at one depth would be drawn under it."""
    name = "PanelFriendInvitations"
    milestone = milestone_row(name, "Lists/MilestoneTemplate", depth=1)
    request = obj("FriendTemplate", [transform(), script("FriendRequestSlot", {
        "nameLabel": ref(name, "Lists/FriendTemplate/NameLabel", "UILabel"),
        "answerButton": ref(name, "Lists/FriendTemplate/AnswerButton")})],
        [sprite("Frame", 0, 0, 300, 40, depth=1), label("NameLabel", -60, 0, codes=False, size=16),
         over_frame(button("AnswerButton", 100, 0, "Answer", w=90, h=30))], active=False)
    invite = obj("InviteTemplate", [transform(), script("FriendSlot", {
        "nameLabel": ref(name, "Lists/InviteTemplate/NameLabel", "UILabel"),
        "matchInviteButton": ref(name, "Lists/InviteTemplate/InviteButton"),
        "firstRequestButton": ref(name, "Lists/InviteTemplate/RequestButton"),
        "secondRequestButton": ref(name, "Lists/InviteTemplate/SecondButton")})],
        [sprite("Frame", 0, 0, 300, 40, depth=1), label("NameLabel", -60, 0, codes=False, size=16),
         over_frame(button("InviteButton", 60, 0, "Play", w=70, h=30)), over_frame(button("RequestButton", 120, 0, "Add", w=50, h=30)),
         over_frame(button("SecondButton", 120, 0, "Sent", w=50, h=30))], active=False)
    search = obj("SearchField", [transform(-60, 205), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [160, 36, 1]}},
                                 script("UIInput", {"label": ref(name, "SearchField/Text", "UILabel")})],
                 [sprite("Face", 0, 0, 160, 36, "white", (0.2, 0.25, 0.35, 1), depth=1), label("Text", 0, 0, "", codes=False, depth=3, size=16)])
    return obj(name, [transform(), script("UIPanel"), script("PanelFriendInvitations", {
        "friendTemplate": ref(name, "Lists/FriendTemplate"), "inviteTemplate": ref(name, "Lists/InviteTemplate"),
        "friendGrid": ref(name, "Lists/FriendGrid", "UIGrid"), "inviteGrid": ref(name, "Lists/InviteGrid", "UIGrid"),
        "friendHeader": ref(name, "Lists/FriendHeader"), "inviteHeader": ref(name, "Lists/InviteHeader"),
        "searchField": ref(name, "SearchField", "UIInput"), "selectAllButton": ref(name, "SelectAllButton"),
        "milestoneTemplate": ref(name, "Lists/MilestoneTemplate"), "milestoneGrid": ref(name, "Lists/MilestoneGrid", "UIGrid"),
        "linkButton": ref(name, "LinkButton"),
        "inviteCountLabel": ref(name, "InviteCountLabel", "UILabel"), "friendCountLabel": ref(name, "FriendCountLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 316, 620), label("InviteCountLabel", -80, 280, size=16), label("FriendCountLabel", 80, 280, size=16),
         search, button("SelectAllButton", 100, 205, "All", w=80, h=36), button("LinkButton", 0, -280, "Link", w=120, h=36),
         social_reward(name + "/SocialReward"),
         obj("Lists", [transform()], [
             obj("FriendHeader", [transform(0, 178)], [label("Text", 0, 0, "Playing", size=16)]),
             obj("FriendGrid", [transform(0, 148), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 44})]),
             obj("InviteHeader", [transform(0, 0)], [label("Text", 0, 0, "Invite", size=16)], active=False),
             obj("InviteGrid", [transform(0, -30), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 44})]),
             obj("MilestoneGrid", [transform(0, -150), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 32, "sortByName": 1})]),
             request, invite, milestone])])


def shop_frame():
    """The frame around every shop page: its close button is the shop's back action."""
    name = "PanelShopNoticePopup"
    return obj(name, [transform(), script("UIPanel"), script("PanelShopNoticePopup", {"closeButton": ref(name, "CloseButton")})],
               [button("CloseButton", 130, 300, "X", w=40, h=32)])


def shop_title():
    """The shop's header: the open state's title and the two balances, each a button to its
    currency's page; the chips (currency 1) count under the balance clips."""
    name = "PanelShopResult"
    return obj(name, [transform(), script("UIPanel"), script("PanelShopResult", {
        "titleLabel": ref(name, "TitleLabel", "UILabel"),
        "currency0Label": ref(name, "Currency0Button/Currency0Label", "UILabel"),
        "currency1Label": ref(name, "Currency1Button/SecondBalance/SecondBalanceLabel", "UILabel"),
        "currency0Button": ref(name, "Currency0Button"), "currency1Button": ref(name, "Currency1Button"),
        "balanceAnimation": ref(name, "Currency1Button/SecondBalance", "Animation"),
        "gainClip": "BalanceIncrease", "lossClip": "BalanceDecrease", "idleClip": "BalanceIdle"})],
        [label("TitleLabel", -40, 300, size=16),
         press_feedback(obj("Currency0Button", [transform(-95, 272), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [120, 22, 1]}}],
             [sprite("Mark", -52, 0, 14, 14, CURRENCY_ICONS[0], depth=5), label("Currency0Label", 4, 0, size=14, depth=6)])),
         press_feedback(obj("Currency1Button", [transform(60, 272), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [150, 22, 1]}}],
             [sprite("Mark", -68, 0, 14, 14, CURRENCY_ICONS[1], depth=5),
              obj("SecondBalance", [transform(4, 0), {"class": "Animation", "fields": {
                  "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in BALANCE_CLIPS]}}],
                  [label("SecondBalanceLabel", 0, 0, size=14, depth=6)])]))])


SHOP_TABS = ["Balls", "Pins", "Gold", "Chips", "Packs", "Tickets", "Deals"]


def shop_tabs():
    """The tab bar under the shop's pages: states 1 to 7, new and discount badges, count badges."""
    name = "PanelShopTabs"

    def badge(tab, count=False):
        children = [sprite("Back", 0, 0, 14, 14, "white", (0.9, 0.2, 0.2, 1), depth=7)]
        if count:
            children.append(label("CountLabel", 0, 0, size=10, depth=8))
        return obj("Badge" if not count else "CountBadge", [transform(14, 14 if not count else -14)] +
                   ([script("ShopBallCountBadge" if tab == 0 else "ShopPinCountBadge",
                            {"countLabel": ref(name, "Tab%d/CountBadge/CountLabel" % (tab + 1), "UILabel")})] if count else []),
                   children, active=False)

    tabs = []
    for k, caption in enumerate(SHOP_TABS):
        made = tab_press(press_feedback(obj("Tab%d" % (k + 1), [transform(-138 + 46 * k, -298), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [44, 36, 1]}}],
                   [sprite("Face", 0, 0, 44, 36, "button", (0.25, 0.45, 0.8, 1), depth=5), label("Caption", 0, 0, caption, size=10, depth=6)])))
        if k != 6:
            made["children"].append(badge(k))
        if k < 2:
            made["children"].append(badge(k, count=True))
        tabs.append(made)
    return obj(name, [transform(), script("UIPanel"), script("PanelShopTabs", {
        "tabButtons": [ref(name, "Tab%d" % (k + 1)) for k in range(7)],
        "ballOffersNewBadge": ref(name, "Tab1/Badge"), "pinOffersNewBadge": ref(name, "Tab2/Badge"),
        # Discounts of product types 0, 1, 3 and 2: the tabs of states 3, 4, 5 and 6.
        "productBadges": [ref(name, "Tab%d/Badge" % k) for k in (3, 4, 5, 6)],
        "ballCountBadge": ref(name, "Tab1/CountBadge", "ShopBallCountBadge"),
        "pinCountBadge": ref(name, "Tab2/CountBadge", "ShopPinCountBadge")})], tabs)


def product_slot(name, path):
    """One currency product: icon, amount (plain, or over the struck-through normal amount; one
    layout for texts up to 4 characters, one up to 7), price, best and discount marks, buy."""
    at = name + "/" + path

    def layout(key, y):
        lay = "Layout%d/" % key
        return ({"firstObject": ref(at, lay + "First"), "secondObject": ref(at, lay + "Second"),
                 "amountLabel": ref(at, lay + "Second/AmountLabel", "UILabel"),
                 "secondAmountLabel": ref(at, lay + "Second/NormalLabel", "UILabel"),
                 "amountLabelCopy": ref(at, lay + "First/AmountLabel", "UILabel"),
                 "stretchTransform": ref(at, lay + "Second/Strike", "Transform"), "key": key},
                obj("Layout%d" % key, [transform(-40, y)], [
                    obj("First", [transform()], [label("AmountLabel", 0, 0, size=20 if key == 4 else 16, depth=3)], active=False),
                    obj("Second", [transform()], [label("AmountLabel", 0, 8, size=18 if key == 4 else 14, depth=3),
                                                  label("NormalLabel", 0, -12, size=12, colour=(0.7, 0.7, 0.7, 1), depth=3),
                                                  sprite("Strike", 0, -12, 1, 2, "white", (0.9, 0.2, 0.2, 1), depth=4)], active=False)]))

    layouts = [layout(4, 0), layout(7, 0)]
    return obj("Template", [transform(), script("ShopProductSlot", {
        "priceLabel": ref(at, "BuyButton/PriceLabel", "UILabel"), "iconSprite": ref(at, "Icon", "UISprite"),
        "amountLayouts": [f for f, _ in layouts], "bestMark": ref(at, "BestMark"), "buyButton": ref(at, "BuyButton"),
        "discountBadge": ref(at, "DiscountBadge"), "discountLabel": ref(at, "DiscountBadge/DiscountLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 64, depth=0), sprite("Icon", -118, 0, 40, 40, "white", depth=2)] + [o for _, o in layouts] +
        [image_faces(press_feedback(obj("BuyButton", [transform(95, 0), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [96, 40, 1]}},
                                        script("ClickGuard")],
             [sprite("Face", 0, 0, 96, 40, "button", (0.25, 0.45, 0.8, 1), depth=1), label("PriceLabel", 0, 0, size=14, depth=3)])),
             at + "/BuyButton"),
         obj("BestMark", [transform(-118, 24)], [label("Text", 0, 0, "Best", colour=(1, 0.8, 0.3, 1), size=12, depth=5)], active=False),
         obj("DiscountBadge", [transform(120, 26)], [sprite("Back", 0, 0, 56, 18, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                    label("DiscountLabel", 0, 0, size=12, depth=5)], active=False)],
        active=False)


def product_page(name, product_type, video=False):
    """A currency page: the products of one product type in a table, the video offer above them."""
    children = [sprite("Frame", 0, -8, 316, 540),
                obj("Table", [transform(-150, 230), script("UITable", {"columns": 1, "padding": [0, 4], "sortByName": 1})]),
                product_slot(name, "Template")]
    fields = {"slotTemplate": ref(name, "Template"), "table": ref(name, "Table", "UITable"), "productType": product_type}
    if video:
        children.append(obj("VideoOffer", [transform(0, 236), script("ShopVideoOfferSlot", {
            "button": ref(name, "VideoOffer/Button"), "smallAmountLabel": ref(name, "VideoOffer/SmallAmountLabel", "UILabel"),
            "largeAmountLabel": ref(name, "VideoOffer/LargeAmountLabel", "UILabel")})],
            [button("Button", 90, 0, "Watch", w=90, h=30), label("SmallAmountLabel", -40, 0, size=16),
             label("LargeAmountLabel", -40, 0, size=12)], active=False))
        fields["videoOfferSlot"] = ref(name, "VideoOffer", "ShopVideoOfferSlot")
    return obj(name, [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelShopProductList", fields)], children)


def package_slot(name, path):
    """One package: names, picture, description, the sale's time left, two prices, buy or sold out."""
    at = name + "/" + path
    return obj("Template", [transform(), script("ShopPackageSlot", {
        "discountedNameLabel": ref(at, "DiscountedNameLabel", "UILabel"), "nameLabel": ref(at, "NameLabel", "UILabel"),
        "limitedBadge": ref(at, "LimitedBadge"), "countdownLabel": ref(at, "LimitedBadge/CountdownLabel", "UILabel"),
        "descriptionLabel": ref(at, "DescriptionLabel", "UILabel"), "discountBadge": ref(at, "DiscountBadge"),
        "discountLabel": ref(at, "DiscountBadge/DiscountLabel", "UILabel"), "image": ref(at, "Image", "UITexture"),
        "firstPriceLabel": ref(at, "FirstPriceLabel", "UILabel"), "secondPriceLabel": ref(at, "BuyButton/SecondPriceLabel", "UILabel"),
        "buyButton": ref(at, "BuyButton"), "soldOutMark": ref(at, "SoldOutMark")})],
        [sprite("Frame", 0, 0, 300, 110, depth=0), obj("Image", [transform(-110, 10, 60, 60), script("UITexture", {"mPivot": CENTRE})]),
         label("DiscountedNameLabel", 10, 38, size=16, colour=(1, 0.8, 0.3, 1)), label("NameLabel", 10, 38, size=16),
         label("DescriptionLabel", 10, 14, width=170, size=12),
         obj("LimitedBadge", [transform(10, -12)], [label("CountdownLabel", 0, 0, size=12, colour=(1, 0.5, 0.5, 1), depth=3)], active=False),
         label("FirstPriceLabel", -60, -38, size=12, colour=(0.7, 0.7, 0.7, 1)),
         image_faces(press_feedback(obj("BuyButton", [transform(90, -36), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [96, 30, 1]}},
                                        script("ClickGuard")],
             [sprite("Face", 0, 0, 96, 30, "button", (0.25, 0.45, 0.8, 1), depth=1), label("SecondPriceLabel", 0, 0, size=14, depth=3)])),
             at + "/BuyButton"),
         obj("SoldOutMark", [transform(90, -36)], [label("Text", 0, 0, "Sold out", colour=(1, 0.4, 0.4, 1), size=14, depth=3)], active=False),
         obj("DiscountBadge", [transform(118, 44)], [sprite("Back", 0, 0, 56, 18, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                    label("DiscountLabel", 0, 0, size=12, depth=5)], active=False)],
        active=False)


def package_page():
    """The package page (product type 4): the packages on sale in a grid."""
    name = "PanelShopPackageList"
    return obj(name, [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelShopPackageList", {
        "slotTemplate": ref(name, "Template"), "grid": ref(name, "Grid", "UIGrid")})],
        [sprite("Frame", 0, -8, 316, 540),
         obj("Grid", [transform(0, 190), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 116, "sortByName": 1})]),
         package_slot(name, "Template")])


# The currency pages: their panel names and product types (states 3, 4, 5 and 6).
PRODUCT_PAGES = [("PanelShopGold", 0, False), ("PanelShopChips", 1, True), ("PanelShopPacks", 3, False), ("PanelShopTickets", 2, False)]


def pin_slot(name, path):
    """One pin-set offer: picture, name, description, price in its currency, buy, equip or equipped."""
    at = name + "/" + path
    return obj("Template", [transform(), script("ShopPinSlot", {
        "picture": ref(at, "Picture", "UITexture"), "nameLabel": ref(at, "NameLabel", "UILabel"),
        "descriptionLabel": ref(at, "DescriptionLabel", "UILabel"),
        "currency0Mark": ref(at, "PriceBox/Currency0"), "currency1Mark": ref(at, "PriceBox/Currency1"),
        "shortPriceLabel": ref(at, "PriceBox/ShortPriceLabel", "UILabel"), "longPriceLabel": ref(at, "PriceBox/LongPriceLabel", "UILabel"),
        "notOwnedObjects": [ref(at, "PriceBox")], "buyButton": ref(at, "BuyButton"), "equipButton": ref(at, "EquipButton"),
        "equippedMark": ref(at, "EquippedMark"), "discountBadge": ref(at, "DiscountBadge"),
        "discountLabel": ref(at, "DiscountBadge/DiscountLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 90, depth=0), obj("Picture", [transform(-120, 10, 40, 40), script("UITexture", {"mPivot": CENTRE, "mDepth": 6})]),
         label("NameLabel", -40, 22, codes=False), label("DescriptionLabel", -40, -2, width=140, size=12),
         obj("PriceBox", [transform(10, -24)], [sprite("Back", 0, 0, 140, 24, "white", (0.2, 0.25, 0.35, 1), depth=1),
                                               sprite("Currency0", -50, 0, 16, 16, CURRENCY_ICONS[0], depth=2),
                                               sprite("Currency1", -50, 0, 16, 16, CURRENCY_ICONS[1], depth=2),
                                               label("ShortPriceLabel", 10, 0, size=18, depth=3),
                                               label("LongPriceLabel", 10, 0, size=14, depth=3)]),
         image_faces(button("BuyButton", 100, 10, "Buy", w=80, h=36), at + "/BuyButton"),
         image_faces(button("EquipButton", 100, 10, "Equip", w=80, h=36), at + "/EquipButton"),
         obj("EquippedMark", [transform(100, 10)], [label("Text", 0, 0, "Equipped", colour=(0.4, 1, 0.4, 1), size=16)]),
         obj("DiscountBadge", [transform(120, 38)], [sprite("Back", 0, 0, 60, 20, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                    label("DiscountLabel", 0, 0, size=14, depth=5)])], active=False)


def user_profile():
    """Another user's profile from a ranking: grade, picture, level and gauge, name, medal or rank, record."""
    name = "PanelUserProfile"
    bar = gauge("ExperienceGauge", 0, 40, 200, 10, (0.3, 0.8, 0.3, 1))
    close = button("CloseButton", 0, -90, "OK")
    close["components"].append(script("ClickCloser"))
    medals = [obj("Medal%d" % k, [transform(-90, 0)], [sprite("Back", 0, 0, 28, 28, "white", colour, depth=3)], active=False)
              for k, colour in ((1, (1, 0.85, 0.2, 1)), (2, (0.8, 0.8, 0.85, 1)), (3, (0.8, 0.5, 0.3, 1)))]
    return obj(name, [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelUserProfile", {
        "grade": ref(name, "Grade", "UISprite"), "picture": ref(name, "Picture", "UITexture"),
        "levelLabel": ref(name, "LevelLabel", "UILabel"), "experienceGauge": ref(name, "ExperienceGauge", "UIFilledSprite"),
        "nameLabel": ref(name, "NameLabel", "UILabel"), "medals": [ref(name, "Medal%d" % k) for k in (1, 2, 3)],
        "medalRankLabel": ref(name, "MedalRankLabel", "UILabel"), "rankLabel": ref(name, "RankLabel", "UILabel"),
        "recordLabel": ref(name, "RecordLabel", "UILabel")})],
        [sprite("Frame", 0, 0, 300, 240), obj("Picture", [transform(-110, 80, 40, 40), script("UITexture", {"mPivot": CENTRE})]),
         label("NameLabel", 0, 80, width=160, codes=False), sprite("Grade", 110, 80, 32, 32, "frame", depth=1),
         label("LevelLabel", -120, 40), bar] + medals +
        [label("MedalRankLabel", -40, 0), label("RankLabel", 0, 0), label("RecordLabel", 0, -40, width=280), close])


def social_reward(at):
    """The social-network reward's box and display, placed at `at` (a path below a panel)."""
    box = obj("SocialRewardBox", [transform(0, 0), script("SocialRewardBox", {
        "postButton": ref(at, "SocialRewardBox/PostButton"), "pageButton": ref(at, "SocialRewardBox/PageButton"),
        "waitingWithFlag": ref(at, "SocialRewardBox/WaitingWithFlag"), "waitingWithoutFlag": ref(at, "SocialRewardBox/WaitingWithoutFlag"),
        "readyWithFlag": ref(at, "SocialRewardBox/ReadyWithFlag"), "readyWithoutFlag": ref(at, "SocialRewardBox/ReadyWithoutFlag"),
        "nextStepLabel": ref(at, "SocialRewardBox/NextStepLabel", "UILabel"), "countLabel": ref(at, "SocialRewardBox/CountLabel", "UILabel"),
        "pageAddress": "https://social.korva-bowling.invalid/page"})],
        # The count is what posting on the social network earns (the next step's amount).
        [label("CountCaption", -120, 14, "Post reward", size=10), label("CountLabel", -120, -2, size=14),
         label("NextStepLabel", -70, 0, size=12),
         obj("WaitingWithFlag", [transform(-20, 0)], [label("Text", 0, 0, "Waiting", size=12)], active=False),
         obj("WaitingWithoutFlag", [transform(-20, 0)], [label("Text", 0, 0, "Waiting", colour=(0.6, 0.6, 0.6, 1), size=12)], active=False),
         obj("ReadyWithFlag", [transform(-20, 0)], [label("Text", 0, 0, "Ready", colour=(0.4, 1, 0.4, 1), size=12)], active=False),
         obj("ReadyWithoutFlag", [transform(-20, 0)], [label("Text", 0, 0, "Ready", colour=(0.6, 0.6, 0.6, 1), size=12)], active=False),
         button("PostButton", 40, 0, "Post", w=60, h=26), button("PageButton", 40, 0, "Claim", w=60, h=26)])
    display = obj("SocialRewardDisplay", [transform(110, 0), script("SocialRewardDisplay", {
        "notKind1Object": ref(at, "SocialRewardDisplay/NotKind1"), "kind1Object": ref(at, "SocialRewardDisplay/Kind1"),
        "kind0Object": ref(at, "SocialRewardDisplay/Kind0"), "kind2Object": ref(at, "SocialRewardDisplay/Kind2"),
        "picture": ref(at, "SocialRewardDisplay/Ball", "UITexture"),
        "amountLabel": ref(at, "SocialRewardDisplay/NotKind1/AmountLabel", "UILabel"),
        "kind1AmountLabel": ref(at, "SocialRewardDisplay/Kind1/AmountLabel", "UILabel"),
        "kindNameLabel": ref(at, "SocialRewardDisplay/KindNameLabel", "UILabel")})],
        [obj("NotKind1", [transform()], [label("AmountLabel", 0, 0, size=12)], active=False),
         obj("Kind1", [transform()], [label("AmountLabel", 0, 0, size=12)], active=False),
         obj("Kind0", [transform(-24, 0)], [sprite("Mark", 0, 0, 14, 14, KIND_ICONS[0], depth=3)], active=False),
         obj("Kind2", [transform(-24, 0)], [sprite("Mark", 0, 0, 14, 14, KIND_ICONS[2], depth=3)], active=False),
         obj("Ball", [transform(-24, 0, 16, 16), script("UITexture", {"mPivot": CENTRE})], active=False),
         label("KindNameLabel", 0, -14, size=10)])
    return obj("SocialReward", [transform(0, -238)], [box, display])


def match_invitation():
    """A received invitation: who invites, the stage's prize, fee and value, the countdown, both
    players' cards, accept and decline."""
    name = "PanelMatchInvitation"

    def card(card_name, x):
        at = name + "/" + card_name
        return obj(card_name, [transform(x, 40), script("InvitePlayerCard", {
            "pictureWidget": ref(at, "Picture", "UITexture"), "gradeWidget": ref(at, "Grade", "UISprite"),
            "nameLabel": ref(at, "NameLabel", "UILabel")})],
            [obj("Picture", [transform(0, 20, 48, 48), script("UITexture", {"mPivot": CENTRE})]),
             sprite("Grade", 30, 40, 20, 20, "frame", depth=3), label("NameLabel", 0, -20, codes=False, size=16)])

    return obj(name, [transform(), script("UIPanel"), script("PanelMatchInvitation", {
        "acceptButton": ref(name, "AcceptButton"), "declineButton": ref(name, "DeclineButton"),
        "inviterLabel": ref(name, "InviterLabel", "UILabel"), "prizeLabel": ref(name, "PrizeLabel", "UILabel"),
        "entryFeeLabel": ref(name, "EntryFeeLabel", "UILabel"), "stageValueLabel": ref(name, "StageValueLabel", "UILabel"),
        "countdownLabel": ref(name, "CountdownLabel", "UILabel"),
        "localCard": ref(name, "LocalCard", "InvitePlayerCard"), "inviterCard": ref(name, "InviterCard", "InvitePlayerCard")})],
        [sprite("Frame", 0, 0, 300, 300), label("InviterLabel", 0, 120, width=280, codes=False),
         card("LocalCard", -70), card("InviterCard", 70), label("PrizeLabel", 0, -20, size=16),
         label("EntryFeeLabel", 0, -42, size=16), label("StageValueLabel", 0, -64, size=16), label("CountdownLabel", 0, -88, size=16),
         button("DeclineButton", -70, -125, "No", w=110, h=36), button("AcceptButton", 70, -125, "Play", w=110, h=36)])


def level():
    import make_ranking  # here, not at the top: it takes this module's helpers as it loads
    centre = "UI Root/UI Camera/Centre"
    panels = ["PanelPopupMessage", "PanelServerNotice", "PanelReplyPopup", "PanelRewardReceived", "PanelShopWaiting",
              "PanelLobbyStatus", "PanelPopupMissionProgress", "PanelPopupLevelInfo", "PanelShopBall",
              "PanelFriendInvitations", "PanelMatchInvitation", "PanelShopNoticePopup", "PanelShopResult",
              "PanelLobbyGrade", "PanelLobbySideMenu", "PanelSocialLinkReward",
              "PanelShopTabs", "PanelShopPackageList", "PanelUserProfile",
              "PanelFreeChips", "PanelPopupChipsNeeded", "PanelPopupSelectFriends", "PanelPopupInviteNotice"] + [page for page, _, _ in PRODUCT_PAGES]
    placed = [{"prefab": "Prefabs/%s.prefab" % ("PanelPopupMessage" if p == "PanelServerNotice" else p), "name": p, "layer": "UI",
               "active": False} for p in panels]
    placed.append({"prefab": "Prefabs/LevelUpPopups.prefab", "name": "LevelUpPopups", "layer": "UI"})
    # The ranking popup, its player card and the roulette (make_ranking.py).
    placed += make_ranking.placed(centre)
    # The start scene's lobby screens (Prefabs/Lobby.prefab links to them) for the lobby phase below.
    placed.append({"prefab": "Prefabs/Lobby.prefab", "name": "Lobby", "layer": "UI"})
    root = ui_root(placed)

    def panel(p, component):
        return {"object": "%s/%s" % (centre, p), "component": component}

    popups = {"name": "Popups", "components": [script("PopupController", {
        "messagePopup": panel("PanelPopupMessage", "PanelPopupMessage"),
        "serverNoticePopup": panel("PanelServerNotice", "PanelPopupMessage"),
        "rewardMessagePopup": panel("PanelRewardReceived", "PanelRewardReceived"),
        "dailyCheckPopup": panel("PanelPopupInviteNotice", "PanelPopupInviteNotice"),
        "dailyPopup": panel("PanelPopupSelectFriends", "PanelPopupSelectFriends"),
        "waitingPopup": panel("PanelShopWaiting", "PanelShopWaiting")})]}
    return {"objects": [
        root,
    ] + services() + [
        popups,
        # The shop's equipment page (states 1 and 2) and its waiting panel.
        {"name": "Shop", "components": [script("ShopUI", {
            "pages": shop_pages(panel),
            "noticePopup": panel("PanelShopNoticePopup", "PanelShopNoticePopup"),
            "resultPanel": panel("PanelShopResult", "PanelShopResult"),
            "fixedPanel": panel("PanelShopTabs", "PanelShopTabs"),
            "waitingPanel": panel("PanelShopWaiting", "PanelShopWaiting")})]},
        # Entered and left by the harness's lobby steps.
        {"name": "Lobby Phase", "active": False, "components": [script("LobbyPhase", {
            "basePanel": panel("Lobby/Status Bar", "PanelLobbyStatus"), "topBar": panel("Lobby/Top Bar", "PanelLobbyTop"),
            "homePanel": panel("Lobby/Play Menu", "PanelLobbyPlayMenu"), "homeSidePanel": panel("Lobby/Shortcuts", "PanelLobbyShortcuts"),
            "matchPanel": panel("Lobby/Match Screen", "PanelLobbyMatch"), "screen2Panel": panel("Lobby/Stage Screen", "PanelStageSelect")})]},
        # Phase 11 on the level's roulette, entered by the harness's roulette step.
        {"name": "Roulette Phase", "active": False, "components": [script("RoulettePhase", {
            "roulettePanel": panel(make_ranking.ROULETTE, make_ranking.ROULETTE)})]},
        {"name": "Harness", "components": [script("ScreenHarness", {
            "uiCamera": {"object": "UI Root/UI Camera", "component": "Camera"},
            "uiRoot": {"object": "UI Root", "component": "Transform"}}, HARNESS)]},
    ]}


def shop_pages(panel):
    """ShopUI's pages: the package page is the shop's front (state 0) and its deals tab (state 7),
    as the equipment page serves states 1 and 2; the currency pages states 3 to 6."""
    packages = panel("PanelShopPackageList", "PanelShopPackageList")
    return ([packages, panel("PanelShopBall", "PanelShopBall")] +
            [panel(page, "PanelShopProductList") for page, _, _ in PRODUCT_PAGES] + [packages])


def write(folder, path, content):
    with open(os.path.join(folder, path), "w") as out:
        json.dump(content, out, indent=1)
        out.write("\n")


def main():
    import make_ranking
    folder = sys.argv[1]
    write(folder, "Prefabs/PanelPopupMessage.prefab", message_popup("PanelPopupMessage"))
    write(folder, "Prefabs/PanelReplyPopup.prefab", reply_popup())
    write(folder, "Prefabs/PanelRewardReceived.prefab", reward_popup())
    write(folder, "Prefabs/PanelShopWaiting.prefab", shop_waiting())
    os.makedirs(os.path.join(folder, "Clips"), exist_ok=True)
    for clip, grow in BALANCE_CLIPS.items():
        write(folder, "Clips/%s.asset" % clip, balance_clip(grow))
    write(folder, "Prefabs/PanelLobbyStatus.prefab", lobby_status())
    write(folder, "Prefabs/PanelPopupMissionProgress.prefab", mission_popup())
    write(folder, "Prefabs/PanelPopupLevelInfo.prefab", level_info_popup())
    write(folder, "Prefabs/PanelShopBall.prefab", ball_shop())
    write(folder, "Prefabs/PanelFriendInvitations.prefab", friend_screen())
    write(folder, "Prefabs/PanelMatchInvitation.prefab", match_invitation())
    write(folder, "Prefabs/PanelShopNoticePopup.prefab", shop_frame())
    write(folder, "Prefabs/PanelShopResult.prefab", shop_title())
    write(folder, "Prefabs/PanelLobbyGrade.prefab", lobby_grade())
    write(folder, "Prefabs/PanelLobbySideMenu.prefab", lobby_side_menu())
    write(folder, "Prefabs/PanelSocialLinkReward.prefab", social_link_reward())
    write(folder, "Prefabs/LevelUpPopups.prefab", level_up_popups())
    make_ranking.main()
    write(folder, "Prefabs/PanelShopTabs.prefab", shop_tabs())
    write(folder, "Prefabs/PanelShopPackageList.prefab", package_page())
    for page, product_type, video in PRODUCT_PAGES:
        write(folder, "Prefabs/%s.prefab" % page, product_page(page, product_type, video))
    write(folder, "Prefabs/PanelUserProfile.prefab", user_profile())
    write(folder, "Levels/ScreenHarness.scene", level())


if __name__ == "__main__":
    main()
