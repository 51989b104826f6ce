#!/usr/bin/env python3
"""Writes the in-game screens' prefabs and their test level: the overlay over the lane
(Prefabs/InGameOverlay.prefab: the player panel with both cards, the item slots, the
question-box notice and the mission board, the menu chain, the touch marker and the hints), the
score board with its popups and score card (Prefabs/InGameScoreBoard.prefab), the match result
screen (Prefabs/PanelResult.prefab), their clips, and Levels/InGameHarness.scene, the second
level of the screens project, which a fixture starting "level = 1" loads. Laid out like
make_content.py, one unit per pixel of the 320 x 640 screen around its centre.

Usage: make_ingame.py <Content/Game/Screens>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_content import (CENTRE, DARK, FONT, HARNESS, KIND_ICONS, LEFT, RIGHT, TEXT, button, gauge, label, obj, press_feedback, ref, script,  # noqa: E402
                          services, sprite, transform, ui_root, write)

# The screen's height: 640 on the screens level, 480 in the game (set by main for each).
HEIGHT = 640
# The question-box notice's height above the player panel.
PANEL_TOP = 230
YELLOW = (1, 0.85, 0.2, 1)
GREEN = (0.3, 0.8, 0.3, 1)
GREY = (0.35, 0.35, 0.35, 1)

# Clip name -> (seconds, scale keys): the popups show for a second, the card pulses on a warning.
CLIPS = {
    "PopupShow": [(0, 1), (0.1, 1.15), (0.25, 1), (1.0, 1)],
    "CardNormal": [(0, 1), (0.1, 1)],
    "CardWarning": [(0, 1), (0.15, 1.08), (0.3, 1), (0.45, 1.08), (0.6, 1)],
    "ConfirmOpen": [(0, 0.6), (0.15, 1)],
    "ConfirmClose": [(0, 1), (0.15, 0.6)],
    "NoticeShow": [(0, 1), (0.2, 1.1), (0.4, 1), (1.5, 1)],
    "NoticeIntro": [(0, 0.5), (0.2, 1)],
    "NoticeClose": [(0, 1), (0.2, 0.5)],
    "TotalSame": [(0, 1), (0.1, 1)],
    "TotalChanged": [(0, 1), (0.12, 1.3), (0.25, 1)],
    "ResultIdle": [(0, 1), (0.5, 1.04), (1.0, 1)],
    "ResultReward": [(0, 1), (0.2, 1.12), (0.4, 1)],
}


def clip_asset(keys):
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, v, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


def animation(clips):
    return {"class": "Animation", "fields": {"m_PlayAutomatically": False,
                                              "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in clips]}}


def filled(name, x, y, w, h, colour, depth=2):
    return gauge(name, x, y, w, h, colour, depth, amount=1)


def small(name, x, y, text="", codes=True, colour=TEXT, depth=4, pivot=CENTRE):
    return label(name, x, y, text, colour=colour, depth=depth, codes=codes, size=14, pivot=pivot)


def covering_frame(w, h, depth=0):
    """A panel's frame over the lane whose opaque middle hides the lane drawn under it (SceneCover)."""
    made = sprite("Frame", 0, 0, w, h, "frame", depth=depth)
    made["components"].append(script("SceneCover"))
    return made


def panel_root(name, components, children, x=0, y=0):
    """A panel whose draw calls go in the order of their widgets' depths: the texts, deepest,
    draw over the sprites whichever draw call the panel made first."""
    return obj(name, [transform(x, y), script("UIPanel", {"sortByDepth": 1})] + components, children, active=False)


# The overlay ------------------------------------------------------------------------------------

def card(root, path, with_emoticons):
    """A player's card at its path below the overlay's root."""
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    # The name strip is the button to the player's profile: a touch area over the whole card
    # would take the throws begun over it from the lane.
    profile = press_feedback(obj("CardButton", [transform(-10, 32),
                                                {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [110, 20, 1]}}]))
    children = [sprite("Frame", 0, 0, 150, 100, "frame", depth=1),
                obj("TurnHighlight", [transform()], [sprite("Edge", 0, 0, 156, 106, "white", YELLOW, depth=0)], active=False),
                small("NameLabel", -10, 32, codes=False), profile, sprite("LevelIcon", -67, 10, 12, 12, "icon_xp", depth=3),
                small("LevelLabel", -52, 10), small("ScoreTitle", -4, 10, "Score"), small("ScoreLabel", 34, 10),
                filled("ExperienceBar", 0, -10, 130, 4, GREEN), filled("TimerBar", 0, -24, 130, 8, (0.3, 0.6, 1, 1)),
                sprite("StatusLight", 62, 32, 12, 12, "status_light", depth=3),
                obj("SpeechBubble", [transform(0, 80), script("SpeechBubble", {"textLabel": r("SpeechBubble/Text", "UILabel")})],
                    [sprite("Frame", 0, 0, 150, 40, "frame", depth=5), small("Text", 0, 0, codes=False, depth=6)], active=False)]
    fields = {"nameLabel": r("NameLabel", "UILabel"), "levelLabel": r("LevelLabel", "UILabel"),
              "scoreLabel": r("ScoreLabel", "UILabel"), "experienceBar": r("ExperienceBar", "UIFilledSprite"),
              "timerBar": r("TimerBar", "UIFilledSprite"), "statusWidget": r("StatusLight", "UISprite"),
              "turnHighlight": r("TurnHighlight"), "speechBubble": r("SpeechBubble", "SpeechBubble"),
              "animationTarget": ref(root, path, "Animation"), "normalClip": "CardNormal", "warningClip": "CardWarning",
              "warningTimerColour": [1, 0.2, 0.2, 1], "cardButton": r("CardButton")}
    if with_emoticons:
        children.append(button("EmoticonButton", 0, -40, "Emo", w=60, h=20))
        template = press_feedback(obj("Item", [transform(), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [70, 22, 1]}},
                                script("EmoticonSlot", {"label": r("EmoticonList/Grid/Item/Label", "UILabel")})],
                       [sprite("Face", 0, 0, 70, 22, "button", (0.25, 0.45, 0.8, 1), depth=7), small("Label", 0, 0, depth=8)]))
        grid = obj("Grid", [transform(-110, 100), script("UIGrid", {"arrangement": 0, "cellsPerLine": 4, "cellWidth": 74,
                                                                    "cellHeight": 24, "sortByName": 1})], [template])
        children.append(obj("EmoticonList", [transform(0, 120), script("EmoticonList", {
            "itemTemplate": r("EmoticonList/Grid/Item"), "grid": r("EmoticonList/Grid", "UIGrid"),
            "closeButton": r("EmoticonList/CloseButton")})],
            [sprite("Frame", 40, 0, 310, 250, "frame", depth=6), grid, button("CloseButton", 40, -105, "Close", w=80, h=24)],
            active=False))
        fields.update({"emoticonButton": r("EmoticonButton"), "emoticonList": r("EmoticonList", "EmoticonList")})
    return children, fields


def item_slot(root, path, x, y, code, caption, keep):
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    confirm = obj("Confirm", [transform(0, 110), animation(["ConfirmOpen", "ConfirmClose"]), script("ItemBuyConfirm", {
        "buyButton": r("Confirm/BuyButton"), "openClip": "ConfirmOpen", "closeClip": "ConfirmClose",
        "titleLabel": r("Confirm/Title", "UILabel"), "descriptionLabel": r("Confirm/Description", "UILabel"),
        "priceLabel": r("Confirm/Price", "UILabel"), "itemCode": code})],
        [sprite("Frame", 0, 0, 200, 120, "frame", depth=8), small("Title", 0, 40, depth=9), small("Description", 0, 15, depth=9),
         small("Price", 0, -10, depth=9), button("BuyButton", 0, -40, "Buy", w=80, h=26)], active=False)
    # The caption in the face's lower part, the count in its upper right corner after the item's
    # mark: all inside the 60 x 36 face ("Again" at 16 is 46 wide, a count of 14 ten high).
    use = button("UseButton", 0, 0, caption, w=60, h=36, size=16)
    use["children"][1]["components"][0]["fields"]["m_LocalPosition"][1] = -6
    children = [use,
                obj("DisabledCover", [transform()], [sprite("Face", 0, 0, 60, 36, "white", GREY, depth=5)], active=False),
                obj("Count", [transform(19, 9)], [sprite("Mark", -25, 0, 11, 11, "icon_item", depth=6),
                                                  small("ShortCount", 0, 0, depth=6), small("LongCount", -6, 0, depth=6)]),
                confirm]
    slot = obj(path.split("/")[-1], [transform(x, y), script("InGameItemSlot", {
        "countObject": r("Count"), "shortCountLabel": r("Count/ShortCount", "UILabel"),
        "longCountLabel": r("Count/LongCount", "UILabel"), "useButton": r("UseButton"), "disabledCover": r("DisabledCover"),
        "confirmation": r("Confirm", "ItemBuyConfirm"), "keepAfterThrow": int(keep), "itemCode": code})], children)
    return slot


def question_notice(root, path):
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    groups = []
    for k, text in enumerate(["Chips", "Gold", "Tickets", "Item"]):
        children = [sprite("Frame", 0, 0, 220, 40, "frame", depth=8), small("Text", 0, 0, depth=9)]
        if k == 3:
            children.append(obj("Extra", [transform(90, 0)], [small("Star", 0, 0, "*", depth=10)], active=False))
        groups.append(obj("Kind%d" % k, [transform(), animation(["NoticeShow"])], children, active=False))
    groups.append(obj("Kind4", [transform(), animation(["NoticeIntro", "NoticeClose"])],
                      [sprite("Frame", 0, 0, 220, 40, "frame", depth=8), small("Text", 0, 0, "Mystery box!", depth=9)], active=False))
    return obj("QuestionBoxNotice", [transform(0, PANEL_TOP + 130), script("QuestionBoxNotice", {
        "groupObjects": [r("Kind%d" % k) for k in range(4)], "textLabels": [r("Kind%d/Text" % k, "UILabel") for k in range(4)],
        "animations": [r("Kind%d" % k, "Animation") for k in range(4)], "clips": ["NoticeShow"] * 4,
        "extraObject": r("Kind3/Extra"), "heldGroup": r("Kind4"), "heldAnimation": r("Kind4", "Animation"),
        "heldIntroClip": "NoticeIntro", "heldCloseClip": "NoticeClose"})], groups, active=False)


def mission_board(root, path):
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    lines = []
    for i in range(2):
        lines.append(obj("Line%d" % i, [transform(-140, -14 * i)], [
            label("Text", 0, 0, colour=TEXT, depth=6, size=14),
            obj("Done", [transform(-10, 0)], [sprite("Mark", 0, 0, 12, 12, "icon_check", depth=7)]),
            obj("Second", [transform(0, 0)], [small("Mark", 6, 0, "!", depth=7)])]))
    for line in lines:
        line["children"][0]["components"][1]["fields"]["mPivot"] = 3
    # The board's reward kinds in its own order: gold, chips, items, tickets.
    icons = [obj("Icon%d" % i, [transform(120, 0)], [sprite("Icon", 0, 0, 16, 16, KIND_ICONS[kind], depth=7)], active=False)
             for i, kind in enumerate([0, 1, 3, 2])]
    board = obj("MissionBoard", [transform(0, HEIGHT - 130), script("InGameMissionBoard", {
        "lines": [{"root": r("Line%d" % i), "textLabel": r("Line%d/Text" % i, "UILabel"), "completedMark": r("Line%d/Done" % i),
                   "secondMark": r("Line%d/Second" % i)} for i in range(2)],
        "rewardIcons": [r("Icon%d" % i) for i in range(4)], "rewardLabel": r("RewardLabel", "UILabel"),
        "backgrounds": [r("Background0", "Transform"), r("Background1", "Transform")],
        "pendingColour": [1, 1, 1, 1], "completedColour": [0.4, 1, 0.4, 1]})],
        [obj("Background0", [transform(-140, -7, 1, 36)], [sprite("Face", 0.5, 0, 1, 1, "white", (0, 0, 0, 0.5), depth=5)]),
         obj("Background1", [transform(-140, -7, 1, 36)], [sprite("Face", 0.5, 0, 1, 1, "white", (0, 0, 0, 0.2), depth=5)])]
        + lines + icons + [small("RewardLabel", 120, -16)])
    return board


def slots_and_fields(root, path, places):
    """The three item slots of either player panel at their places and the base's fields."""
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    slots = [item_slot(root, path + "/Slot%d" % code, x, y, code, caption, keep)
             for (x, y), (code, caption, keep) in zip(places, ((4, "Big", False), (5, "Lane", True), (100, "Again", False)))]
    fields = {"turnMarker": r("TurnMarker"), "panelButton": r("PanelButton"), "buttonPanel": ref(root, "PanelItemHelp", "PanelBase"),
              "itemSlots": [r("Slot4", "InGameItemSlot"), r("Slot5", "InGameItemSlot"), r("Slot100", "InGameItemSlot")],
              "questionBoxNotice": r("QuestionBoxNotice", "QuestionBoxNotice")}
    return slots, fields


def player_panel(root):
    path = "PanelInGameTurn"

    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    local_children, local_fields = card(root, path + "/LocalCard", True)
    remote_children, remote_fields = card(root, path + "/OpponentCard", False)
    guide = obj("FrameGuide", [transform(0, 150), script("FrameTutorialGuide", {
        "guideObjects": [r("FrameGuide/Frame%d" % (i + 1)) for i in range(10)]})],
        [small("Frame%d" % (i + 1), 0, 0, "Frame %d: aim for the head pin" % (i + 1), depth=9) for i in range(10)], active=False)
    slots, fields = slots_and_fields(root, path, ((-120, 110), (-50, 110), (120, 110)))
    fields.update({"localCard": r("LocalCard", "InGamePlayerCard"), "opponentCard": r("OpponentCard", "InGamePlayerCard"),
              "frameGuide": r("FrameGuide", "FrameTutorialGuide"), "missionBoard": r("MissionBoard", "InGameMissionBoard"),
              "stakeLabel": r("StakeLabel", "UILabel"), "flagObject": r("Flag")})
    return panel_root(path, [script("PanelInGameTurnVersus", fields)], [
        covering_frame(320, 180),
        obj("LocalCard", [transform(-80, -20), animation(["CardNormal", "CardWarning"]), script("InGamePlayerCard", local_fields)],
            local_children),
        obj("OpponentCard", [transform(80, -20), animation(["CardNormal", "CardWarning"]), script("InGamePlayerCard", remote_fields)],
            remote_children),
        obj("TurnMarker", [transform(-80, 45)], [sprite("Arrow", 0, 0, 16, 16, "icon_turn", depth=3)], active=False),
        # The match's stake in chips; the flag is an item's effect still pending.
        button("PanelButton", 130, 60, "?", w=30, h=26), sprite("StakeIcon", -6, 62, 14, 14, KIND_ICONS[1], depth=3),
        small("StakeLabel", 4, 62, pivot=LEFT),
        obj("Flag", [transform(-130, 62)], [sprite("Mark", 0, 0, 16, 16, KIND_ICONS[3], depth=3)], active=False),
        guide] + slots + [question_notice(root, path + "/QuestionBoxNotice"), mission_board(root, path + "/MissionBoard")],
        y=-HEIGHT // 2 + 90)


def solo_panel(root):
    """The single-player stage's panel: the player's card, the ranking rows around the player,
    all three item slots and the button to the ranking popup, all within the panel's frame (the
    stage enables every slot: above the frame they would cover the pin deck)."""
    path = "PanelInGameTurn"

    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    rows = []
    for i in range(3):
        # A row's move in the ranking: up, level, down, new.
        marks = [obj("State%d" % k, [transform(-30, 0)], [sprite("Mark", 0, 0, 16, 16, icon, depth=5)], active=False)
                 for k, icon in ((1, "icon_up"), (3, "icon_same"), (2, "icon_down"), (5, "icon_new"))]
        rows.append(obj("Row%d" % i, [transform(0, 30 - 26 * i)], marks + [small("Score", 20, 0)]))
    ranking = obj("Ranking", [transform(90, -20), script("NearbyRankingList", {
        "state1Marks": [r("Ranking/Row%d/State1" % i) for i in range(3)],
        "state3Marks": [r("Ranking/Row%d/State3" % i) for i in range(3)],
        "state2Marks": [r("Ranking/Row%d/State2" % i) for i in range(3)],
        "state5Marks": [r("Ranking/Row%d/State5" % i) for i in range(3)],
        "scoreLabels": [r("Ranking/Row%d/Score" % i, "UILabel") for i in range(3)]})],
        [sprite("Frame", 0, 0, 120, 100, "frame", depth=1)] + rows)
    # The card is the button to the player's profile.
    card = press_feedback(obj("LocalCard", [transform(-70, -20), script("SoloPlayerCard", {
        "pictureWidget": r("LocalCard/Picture", "UITexture"), "nameLabel": r("LocalCard/NameLabel", "UILabel"),
        "levelLabel": r("LocalCard/LevelLabel", "UILabel"), "experienceBar": r("LocalCard/ExperienceBar", "UIFilledSprite"),
        "gradeWidget": r("LocalCard/Grade", "UISprite"), "scoreLabel": r("LocalCard/ScoreLabel", "UILabel"),
        "streakObject": r("LocalCard/Streak"), "streakLabel": r("LocalCard/Streak/Label", "UILabel"),
        "cardButton": r("LocalCard")}), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [170, 100, 1]}}],
        [sprite("Frame", 0, 0, 170, 100, "frame", depth=1),
         obj("Picture", [transform(-60, 20, 32, 32), script("UITexture", {"mPivot": 4, "mDepth": 3})]),
         sprite("Grade", 60, 32, 16, 16, "white", YELLOW, depth=3),
         small("NameLabel", 0, 32, codes=False), sprite("LevelIcon", -71, 0, 12, 12, "icon_xp", depth=3),
         small("LevelLabel", -55, 0), small("ScoreTitle", -8, 0, "Score"), small("ScoreLabel", 30, 0),
         filled("ExperienceBar", 0, -20, 150, 4, GREEN),
         obj("Streak", [transform(50, -36)], [small("Label", 0, 0, depth=5)], active=False)]))
    slots, fields = slots_and_fields(root, path, ((-124, 64), (-63, 64), (-2, 64)))
    fields.update({"localCard": r("LocalCard", "SoloPlayerCard"), "rankingList": r("Ranking", "NearbyRankingList"),
              "rankingButton": r("RankingButton")})
    # The ranking button's caption at 16: at 20 it was as high as the 22-high face.
    return panel_root(path, [script("PanelInGameTurnSolo", fields)], [
        covering_frame(320, 180), card, ranking,
        obj("TurnMarker", [transform(40, 64)], [sprite("Arrow", 0, 0, 16, 16, "icon_turn", depth=3)], active=False),
        button("PanelButton", 138, 64, "?", w=30, h=26), button("RankingButton", 90, 64, "Rank", w=60, h=22, size=16)]
        + slots + [question_notice(root, path + "/QuestionBoxNotice")], y=-HEIGHT // 2 + 90)


def menu_panel(root, name, x, y, text, caption, w=240, h=120):
    children = []
    if text:
        children = [covering_frame(w, h), label("Text", 0, 25, text, width=w - 20)]
        children.append(button("ActionButton", 0, -25, caption, w=100, h=30))
    else:
        # The lone button is small: its caption at 16 ("Menu" at 20 filled its 56-wide face).
        children.append(button("ActionButton", 0, 0, caption, w=56, h=30, size=16))
    return panel_root(name, [script("InGameMenuPanel", {"actionButton": ref(root, name + "/ActionButton")})], children, x, y)


def overlay(solo=False):
    """The overlay over the lane; the single-player stage's own (solo) holds the solo panel. The
    hints lie above the pins, which the player watches while the ball rolls: the first-frame hint
    at the top beside the menu button, above the score board's popups; the throw hint, which opens
    once the ball rolls, below the turn's popup."""
    root = "InGameOverlaySolo" if solo else "InGameOverlay"
    throw_hint = panel_root("PanelThrowHint", [script("PanelThrowHint", {
        "normalObject": ref(root, "PanelThrowHint/Normal"), "alternateObject": ref(root, "PanelThrowHint/Alternate"),
        "alternateOpenClip": "PopupShow", "autoClose": 1}), animation(["PopupShow"])],
        [obj("Normal", [transform()], [label("Text", 0, 0, "Swipe to throw", width=260)]),
         obj("Alternate", [transform()], [covering_frame(260, 40), label("Text", 0, 0, "Curve it with a bend!", width=250)],
             active=False)], 0, HEIGHT // 2 - 140)
    # The first-frame hint's frame ends above the turn's popup, whose top is 185 points above the centre.
    hint = panel_root("PanelFirstFrameHint", [script("PanelBase")], [covering_frame(190, 36),
                                                                     label("Text", 0, 0, "Knock down all ten!", width=180, size=16)],
                      0, HEIGHT // 2 - 34)
    marker = panel_root("PanelTouchMarker", [script("PanelBase")], [sprite("Ring", 0, 0, 24, 24, "button", YELLOW, depth=9)])
    help_panel = panel_root("PanelItemHelp", [script("PanelBase")], [covering_frame(260, 80),
                                                                   label("Text", 0, 0, "Items help you score.", width=250)])
    # The menu button's face ends 6 short of the screen's right edge (at 130 it reached the edge)
    # and 3 right of the first-frame hint's frame.
    menu_button = menu_panel(root, "PanelMenuButton", 126, HEIGHT // 2 - 30, None, "Menu")
    menu = menu_panel(root, "PanelMenu", 0, 0, "Paused", "Quit")
    quit_confirm = menu_panel(root, "PanelQuitConfirm", 0, 0, "Leave the match?", "Leave")
    return obj(root, [transform(), script("InGameHud", {
        "touchCamera": None, "menuPopup": ref(root, "PanelMenu", "InGameMenuPanel"),
        "quitConfirmation": ref(root, "PanelQuitConfirm", "InGameMenuPanel"),
        "menuButtonPanel": ref(root, "PanelMenuButton", "InGameMenuPanel"),
        "playerPanel": ref(root, "PanelInGameTurn", "PanelInGameTurnSolo" if solo else "PanelInGameTurnVersus"), "touchMarker": ref(root, "PanelTouchMarker", "PanelBase"),
        "firstFrameHint": ref(root, "PanelFirstFrameHint", "PanelBase"), "throwHint": ref(root, "PanelThrowHint", "PanelThrowHint"),
        "itemSound": {"asset": "Clips/ItemSound.asset"}, "specialItemSound": {"asset": "Clips/BonusItemSound.asset"},
        "touchLayerMask": 1 << 8})],
        [solo_panel(root) if solo else player_panel(root), menu_button, menu, quit_confirm, marker, hint, throw_hint, help_panel])


# The score board ------------------------------------------------------------------------------

def popup(name, y, children, fields=None, component="PanelBase"):
    f = {"openClip": "PopupShow", "autoClose": 1}
    f.update(fields or {})
    return panel_root(name, [animation(["PopupShow"]), script(component, f)], children, 0, y)


def frame_cell(root, path, name, rolls, w):
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    xs = [-(w // 4), w // 4] if rolls == 2 else [-w // 3, 0, w // 3]
    children = [sprite("Face", 0, 0, w - 2, 52, "frame", depth=1),
                obj("Normal", [transform()], []), obj("Current", [transform()], [sprite("Edge", 0, 0, w + 2, 56, "white", YELLOW, depth=0)]),
                small("Number", 0, 17, depth=3), small("Total", 0, -16, depth=3)]
    for i, x in enumerate(xs):
        children += [small("Roll%d" % i, x, 1, depth=3),
                     obj("Strike%d" % i, [transform(x, 1)], [small("Mark", 0, 0, "X", colour=YELLOW, depth=3)], active=False),
                     obj("Spare%d" % i, [transform(x, 1)], [small("Mark", 0, 0, "/", colour=(0.5, 0.9, 1, 1), depth=3)], active=False)]
    return obj(name, [transform(), script("PanelScoreFrame", {
        "frameNumberLabel": r("Number", "UILabel"), "rollLabels": [r("Roll%d" % i, "UILabel") for i in range(rolls)],
        "totalLabel": r("Total", "UILabel"), "strikeMarks": [r("Strike%d" % i) for i in range(rolls)],
        "spareMarks": [r("Spare%d" % i) for i in range(rolls)], "normalMarker": r("Normal"), "currentMarker": r("Current"),
        "normalColour": [1, 1, 1, 1], "highlightColour": list(YELLOW)})], children, active=False)


def strip(root, path, y):
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    total = obj("Total", [transform(135, 0), animation(["TotalSame", "TotalChanged"])], [label("Label", 0, 0, depth=4)])
    return obj(path.split("/")[-1], [transform(0, y), script("PanelScoreCardStrip", {
        "grid": r("Grid", "UIGrid"), "normalCellPrefab": r("NormalCell"), "lastCellPrefab": r("LastCell"),
        "totalAnimations": [r("Total", "Animation"), r("Total", "Animation")], "sameTotalClips": ["TotalSame", "TotalSame"],
        "changedTotalClips": ["TotalChanged", "TotalChanged"], "totalLabel": r("Total/Label", "UILabel"),
        "nameLabel": r("NameLabel", "UILabel")})],
        [small("NameLabel", -100, 36, codes=False),
         obj("Grid", [transform(-128, 0), script("UIGrid", {"arrangement": 0, "cellWidth": 38, "cellHeight": 56, "sortByName": 1})]),
         frame_cell(root, path + "/NormalCell", "NormalCell", 2, 36), frame_cell(root, path + "/LastCell", "LastCell", 3, 52), total])


def score_board():
    root = "InGameScoreBoard"
    streak = ["Strike!", "Double!", "Turkey!", "4-bagger!", "5-bagger!"]
    strike = popup("PanelStrikePopup", 150, [covering_frame(220, 50)] +
                   [obj("Streak%d" % i, [transform()], [label("Text", 0, 0, t)], active=False) for i, t in enumerate(streak)],
                   {"streakObjects": [ref(root, "PanelStrikePopup/Streak%d" % i) for i in range(len(streak))]}, "PanelStrikeStreakPopup")
    pins = popup("PanelPinCountPopup", 150, [covering_frame(220, 50)] +
                 [obj("Count%d" % n, [transform()], [label("Text", 0, 0, "%d pin%s" % (n, "" if n == 1 else "s"))], active=False)
                  for n in range(11)],
                 {"countObjects": [ref(root, "PanelPinCountPopup/Count%d" % n) for n in range(11)]}, "PanelPinCountPopup")
    start = popup("PanelFrameStartPopup", 150, [
        covering_frame(240, 70), label("FrameLabel", 60, -15), label("Caption", -20, -15, "Frame"),
        obj("YourTurn", [transform()], [label("Text", 0, 15, "Your turn")], active=False),
        obj("LastFrame", [transform()], [label("Text", 0, 15, "Last frame!")], active=False),
        obj("Opponent", [transform()], [label("NameLabel", 0, 15, codes=False)], active=False)],
        {"yourTurnObject": ref(root, "PanelFrameStartPopup/YourTurn"), "lastFrameObject": ref(root, "PanelFrameStartPopup/LastFrame"),
         "opponentObject": ref(root, "PanelFrameStartPopup/Opponent"),
         "frameLabels": [ref(root, "PanelFrameStartPopup/FrameLabel", "UILabel")],
         "nameLabel": ref(root, "PanelFrameStartPopup/Opponent/NameLabel", "UILabel"),
         "turnSound": {"asset": "Clips/TurnSound.asset"}, "soundDelay": 0.4}, "PanelTurnBanner")

    def plain(name, text):
        return popup(name, 150, [covering_frame(220, 50), label("Text", 0, 0, text)])

    card = panel_root("PanelScoreCard", [script("PanelScoreCardVersus", {
        "localStrip": ref(root, "PanelScoreCard/LocalStrip", "PanelScoreCardStrip"),
        "opponentStrip": ref(root, "PanelScoreCard/OpponentStrip", "PanelScoreCardStrip")})],
        [covering_frame(316, 150), strip(root, "PanelScoreCard/LocalStrip", 32),
         strip(root, "PanelScoreCard/OpponentStrip", -40)], 0, 20)
    panels = [strike, plain("PanelSparePopup", "Spare!"), plain("PanelPerfectPopup", "Perfect game!"),
              plain("PanelMarkAPopup", "Gutter ball"), plain("PanelMarkBPopup", "Lucky roll!"), pins, start,
              plain("PanelSecondRollPopup", "Pick up the spare"), card]
    return obj(root, [transform(), script("InGameScoreBoard", {
        "strikePopup": ref(root, "PanelStrikePopup", "PanelStrikeStreakPopup"), "sparePopup": ref(root, "PanelSparePopup", "PanelBase"),
        "perfectGamePopup": ref(root, "PanelPerfectPopup", "PanelBase"), "markAPopup": ref(root, "PanelMarkAPopup", "PanelBase"),
        "markBPopup": ref(root, "PanelMarkBPopup", "PanelBase"),
        "pinCountPopup": ref(root, "PanelPinCountPopup", "PanelPinCountPopup"),
        "frameStartPopup": ref(root, "PanelFrameStartPopup", "PanelTurnBanner"),
        "secondRollPopup": ref(root, "PanelSecondRollPopup", "PanelBase"),
        "scoreCard": ref(root, "PanelScoreCard", "PanelScoreCardVersus")})], panels)


# The match result screen -------------------------------------------------------------------------

RESULT_THRESHOLDS = [1000, 5000, 20000]


def result_card(root, path, x):
    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    # The name, the level beside its star, and the match's score.
    children = [sprite("Frame", 0, 0, 140, 150, "frame", depth=1), label("Name", 0, 52, codes=False, depth=4),
                sprite("LevelIcon", -16, 30, 14, 14, "icon_xp", depth=4), small("Number", 4, 30),
                small("ScoreTitle", 0, 12, "Score"), label("Score", 0, -6, depth=4), obj("Streak", [transform(0, -64)], [small("Text", -20, 0, "Streak"), small("Count", 30, 0)],
                                               active=False),
                obj("Left", [transform(0, -50)], [small("Text", 0, 0, "Left the game", colour=(1, 0.5, 0.5, 1))], active=False),
                obj("Rematch", [transform(0, -50)], [small("Text", 0, 0, "Wants a rematch", colour=YELLOW)], active=False),
                obj("SpeechBubble", [transform(0, 95), script("SpeechBubble", {"textLabel": r("SpeechBubble/Text", "UILabel")})],
                    [sprite("Frame", 0, 0, 150, 40, "frame", depth=5), small("Text", 0, 0, codes=False, depth=6)], active=False)]
    # The card is its profile button: a collider over it, nothing drawn, a little in front of the
    # result menu's wait popup, whose reply takes the touches around the screen's centre.
    profile = press_feedback(obj("ProfileButton", [transform(0, 0), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [140, 150, 1]}}]))
    profile["components"][0]["fields"]["m_LocalPosition"][2] = -2
    children += [profile,
                 obj("Win0", [transform(0, -30)], [label("Text", 0, 0, "WIN", colour=YELLOW, depth=4)], active=False),
                 obj("Draw0", [transform(0, -30)], [label("Text", 0, 0, "DRAW", colour=(0.6, 0.8, 1, 1), depth=4)], active=False)]
    return obj(path.split("/")[-1], [transform(x, 110), script("PanelResultPlayer", {
        "nameLabel": r("Name", "UILabel"), "numberLabel": r("Number", "UILabel"), "scoreLabel": r("Score", "UILabel"),
        "winMarkers": [r("Win0")], "drawMarkers": [r("Draw0")], "speechBubble": r("SpeechBubble", "SpeechBubble"),
        "streakObject": r("Streak"), "streakLabel": r("Streak/Count", "UILabel"), "leaveObject": r("Left"),
        "profileButton": r("ProfileButton"),
        "eventObject": r("Rematch")})], children)


# The invite, post and replay buttons' row, above the result menu's (make_result_screens.py); the
# chips box stands right of the experience gained, above the buttons' reward amounts.
REWARD_ROW = -180


def reward_button(root, name, x, caption):
    path = name

    def r(p, component=None):
        return ref(root, path + "/" + p, component)

    face = button(name, x, REWARD_ROW, caption, w=84, h=30)
    face["components"].append(animation(["ResultIdle", "ResultReward"]))
    # What the button earns above it: its kind's icon, then the amount.
    face["children"] += [obj("Kind%d" % k, [transform(0, 26)], [sprite("Icon", -10, 0, 16, 16, KIND_ICONS[k], depth=4)], active=False)
                         for k in range(3)]
    face["children"].append(small("Amount", 0, 26, pivot=LEFT))
    return face, {"%sRewardKinds" % name[:-6].lower(): [r("Kind%d" % k) for k in range(3)],
                  "%sAmountLabel" % name[:-6].lower(): r("Amount", "UILabel"),
                  "%sAnimation" % name[:-6].lower(): ref(root, path, "Animation"),
                  "%sButton" % name[:-6].lower(): ref(root, path)}


def result_screen():
    root = "PanelResult"

    def r(p, component=None):
        return ref(root, p, component)

    chips = []
    for i, t in enumerate(RESULT_THRESHOLDS):
        size = 24 + 12 * i
        chips.append(obj("Win%d" % t, [transform()], [sprite("Pile", 0, 0, size, size, "chips_pile_win", depth=2),
                                                       small("Text", 0, -size // 2 - 10, "won", depth=3)], active=False))
        chips.append(obj("Lose%d" % t, [transform(60, 0)], [sprite("Pile", 0, 0, size, size, "chips_pile_lose", depth=2),
                                                             small("Text", 0, -size // 2 - 10, "lost", depth=3)], active=False))
    chip = obj("Chip", [transform(-30, 0), script("PanelResultChip", {
        "thresholds": RESULT_THRESHOLDS, "winPictures": [r("Chip/Win%d" % t) for t in RESULT_THRESHOLDS],
        "losePictures": [r("Chip/Lose%d" % t) for t in RESULT_THRESHOLDS]})], chips)
    level = obj("Level", [transform(0, -110), script("PanelResultLevel", {
        "experienceLabel": r("Level/Gain", "UILabel"), "levelBar": r("Level/Bar", "UIFilledSprite"),
        "levelBeforeLabel": r("Level/Before", "UILabel"), "nextLevelLabel": r("Level/Next", "UILabel"),
        "rewardObjects": [r("Level/Reward%d" % i) for i in range(3)]})],
        # Each end's level beside the level's star.
        [sprite("BeforeIcon", -122, 0, 14, 14, "icon_xp", depth=2), small("Before", -112, 0, pivot=LEFT),
         sprite("NextIcon", 100, 0, 14, 14, "icon_xp", depth=2), small("Next", 110, 0, pivot=LEFT),
         sprite("Track", 0, 0, 180, 10, "white", GREY, depth=1),
         filled("Bar", 0, 0, 180, 10, GREEN), small("Gain", -70, -20)] +
        # The next level's rewards, by kind, above its number: apart from the result's chips, so
        # no kind reads as the caption of another's amount.
        [obj("Reward%d" % i, [transform(90 + 20 * i, 20)], [sprite("Icon", 0, 0, 18, 18, icon, depth=2)], active=False)
         for i, icon in enumerate(["icon_gold", "icon_chips", "icon_ticket"])])
    invite, invite_fields = reward_button(root, "InviteButton", -95, "Invite")
    post, post_fields = reward_button(root, "PostButton", 0, "Post")
    fields = {"matchAmountLabel": r("MatchAmount", "UILabel"), "resultAmountLabel": r("ResultAmount", "UILabel"),
              "localCard": r("LocalCard", "PanelResultPlayer"), "opponentCard": r("OpponentCard", "PanelResultPlayer"),
              "chip": r("Chip", "PanelResultChip"), "level": r("Level", "PanelResultLevel"),
              "replayButton": r("ReplayButton"), "replayWinnerPosition": [95, REWARD_ROW, 0], "replayOtherPosition": [0, REWARD_ROW, 0],
              "addFriendButton": r("AddFriendButton"), "idleClip": "ResultIdle", "rewardClip": "ResultReward",
              # Parked while a popup's level is over it: the screen covers the whole screen.
              "parkWhenHidden": 1}
    fields.update(invite_fields)
    fields.update(post_fields)
    add_friend = button("AddFriendButton", 75, 20, "Add friend", w=110, h=28)
    add_friend["active"] = False
    replay = button("ReplayButton", 95, REWARD_ROW, "Replay", w=84, h=30)
    return panel_root(root, [script("PanelResult", fields)],
                      [sprite("Frame", 0, 0, 310, 460, "frame", depth=0), label("Title", 0, 205, "Match result"),
                       result_card(root, "LocalCard", -75), result_card(root, "OpponentCard", 75),
                       # The match's pot, counted down, and what the result gave, each captioned beside the chip.
                       chip, small("MatchAmountCaption", -56, -50, "Pot", pivot=RIGHT),
                       sprite("MatchAmountIcon", -42, -50, 18, 18, "icon_chips", depth=2), label("MatchAmount", 0, -50),
                       small("ResultAmountCaption", -44, -72, "Result", pivot=RIGHT),
                       sprite("ResultAmountIcon", -32, -72, 14, 14, "icon_chips", depth=2), small("ResultAmount", 0, -72),
                       level, invite, post, replay,
                       add_friend], 0, 0)


# The level --------------------------------------------------------------------------------------

def level():
    centre = "UI Root/UI Camera/Centre"
    placed = [{"prefab": "Prefabs/%s.prefab" % p, "name": p, "layer": "UI"} for p in ("InGameOverlay", "InGameScoreBoard", "PanelResult")]
    root = ui_root(placed)
    harness = {"name": "Harness", "components": [script("InGameHarness", {
        "uiCamera": {"object": "UI Root/UI Camera", "component": "Camera"},
        "uiRoot": {"object": "UI Root", "component": "Transform"},
        "hud": {"object": centre + "/InGameOverlay", "component": "InGameHud"},
        "board": {"object": centre + "/InGameScoreBoard", "component": "InGameScoreBoard"},
        "resultPanel": {"object": centre + "/PanelResult", "component": "PanelResult"}}, HARNESS)]}
    return {"objects": [
        root,
    ] + services() + [
        {"name": "Popups", "components": [script("PopupController")]},
        {"name": "In Game", "components": [script("TurnController"), script("InGameItemController")]},
        harness,
    ]}


def tone(path, frequency):
    """A short sine tone as a 16-bit mono WAV file."""
    import math
    import struct
    rate, count = 22050, 2205
    samples = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * frequency * i / rate))) for i in range(count))
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
                  struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(samples)) + samples)


def main():
    """Writes the screens level's prefabs and level here, and the game's prefabs for its 320 x 480
    screen into the start content (../Start/Prefabs), which links this folder's atlas, font and clips."""
    global HEIGHT
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Clips"), exist_ok=True)
    for name, keys in CLIPS.items():
        write(folder, "Clips/%s.asset" % name, clip_asset(keys))
    for name, frequency in (("ItemSound", 660), ("BonusItemSound", 880), ("TurnSound", 520)):
        tone(os.path.join(folder, "Clips", name + ".wav"), frequency)
        write(folder, "Clips/%s.asset" % name, {"class": "AudioClip", "import": {"wav": name + ".wav"}, "fields": {"m_3D": False}})
    for height, target in ((640, folder), (480, os.path.join(folder, "..", "Start"))):
        HEIGHT = height
        write(target, "Prefabs/InGameOverlay.prefab", overlay())
        write(target, "Prefabs/InGameScoreBoard.prefab", score_board())
        write(target, "Prefabs/PanelResult.prefab", result_screen())
    write(os.path.join(folder, "..", "Start"), "Prefabs/InGameOverlaySolo.prefab", overlay(solo=True))
    write(folder, "Levels/InGameHarness.scene", level())


if __name__ == "__main__":
    main()
