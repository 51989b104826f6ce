#!/usr/bin/env python3
"""Writes what a player sees after a game in the start scene: the stage's screens (Prefabs/Stage
Screens.prefab: the hint before the first throws, the outcome banner with its backdrop, the
result menu with the sheet, total, best and rank, the wait popup whose reply leaves, the stage and
chips companions, the touch effect's sparks, the bonus-level and invitation popups) and the match's result panels in
Prefabs/Match Screens.prefab (the won, lost and drawn banners with their backdrop, the result
menu's three buttons, the wait popup, the chips, the bonus-level, tier, rank-up and invitation
popups) and the popups of a reward the server granted, of a match's pending item value, of
the offer after a lost match and of a completed item (Prefabs/Result Popups.prefab), with the start content's atlas and font, every fixed text a key of the language files
(Languages/*.txt). Laid out for the 320 x 480 screen around its centre; the outcome banners stay
for the length of their opening clip (Clips/OutcomeBanner.asset). Run it after changing a layout.

Usage: make_result_screens.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402

kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
obj, script, sprite, transform = kit.obj, kit.script, kit.sprite, kit.transform

STAGE = "Stage Screens"
MATCH = "Match Screens"
BANNER_CLIP = "OutcomeBanner"
GOLD = (1, 0.85, 0.3, 1)
DIM = (0.05, 0.07, 0.12, 0.75)
PANEL_BLUE = (0.16, 0.2, 0.3, 1)


def in_front(made, above=10):
    """A companion drawn over the panel it opens with: its widget panel sorted by depth, its
    widgets' depths above those of the panels it shares the level with; parked out of view while
    a popup's level covers it, as it would draw over the popup."""
    made["components"][-1].setdefault("fields", {})["parkWhenHidden"] = 1
    return raised(made, above)


def raised(made, above):
    """The panel's widgets sorted by depth, their depths above those of the widgets it may open
    over (depths order the draws of every panel together)."""
    def lift(node):
        for component in node.get("components", []):
            fields = component.get("fields", {})
            if component.get("script") == "UIPanel":
                fields["sortByDepth"] = 1
                component["fields"] = fields
            elif "mDepth" in fields:
                fields["mDepth"] += above
        for child in node.get("children", []):
            lift(child)
    lift(made)
    return made


def text(name, x, y, key, size=20, colour=kit.TEXT, width=0, depth=4):
    """A label showing the language files' text of key."""
    made = kit.label(name, x, y, key, width=width, colour=colour, depth=depth, size=size)
    made["components"].append(script("UITextLocalizer", {"key": key}))
    return made


def value(name, x, y, size=20, colour=kit.TEXT, depth=4, width=0):
    """A label a script fills."""
    return kit.label(name, x, y, width=width, colour=colour, depth=depth, size=size)


def caption_button(name, x, y, key, w=120, h=40, colour=(0.25, 0.45, 0.8, 1)):
    """A touch target with its face and its caption from the language files."""
    return kit.press_feedback(obj(name, [transform(x, y), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [w, h, 1]}}],
                                  [sprite("Face", 0, 0, w, h, "button", colour, depth=5), text("Caption", 0, 0, key, size=16, depth=6)]))


def close_button(name, x, y, key="ResultOk", w=120, h=40):
    made = caption_button(name, x, y, key, w, h)
    made["components"].append(script("ClickCloser"))
    return made


def panel(name, script_name, fields, children, panel_fields=None, extra=()):
    """A popup of its own widget panel, drawn over what its level holds, closed by the back key."""
    return obj(name, [transform(), script("UIPanel", dict({"sortByDepth": 1}, **(panel_fields or {}))),
                      script(script_name, fields)] + list(extra), children, active=False)


def banner_clip():
    """The banner pops in, rests and is gone after 1.6 seconds."""
    keys = [(0, 0.3), (0.18, 1.12), (0.3, 1), (1.6, 1)]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, v, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


def banner_fields(prefab, name, opponent):
    ref = lambda path: kit.ref(prefab, name + "/" + path, "UILabel")
    fields = {"autoClose": 1, "openClip": BANNER_CLIP, "localNameLabel": ref("Local/Name"), "localTotalLabel": ref("Local/Total")}
    if opponent:
        fields.update({"opponentNameLabel": ref("Opponent/Name"), "opponentTotalLabel": ref("Opponent/Total")})
    return fields


def banner_animation():
    return {"class": "Animation", "fields": {"m_PlayAutomatically": False,
                                             "m_Animations": [{"asset": "Clips/%s.asset" % BANNER_CLIP}]}}


def outcome_banner(prefab, name, key, colour, opponent):
    """An outcome: its title, and each side's name and total (the local player's on the left)."""
    def side(side_name, x):
        return obj(side_name, [transform(x, -10)], [value("Name", 0, 18, size=16), value("Total", 0, -14, size=28, colour=GOLD)])
    sides = [side("Local", -70 if opponent else 0)] + ([side("Opponent", 70), text("Versus", 0, -10, "ResultVersus", size=16)]
                                                        if opponent else [])
    return obj(name, [transform(0, 40), script("UIPanel", {"sortByDepth": 1}), banner_animation(),
                      script("PanelOutcome", banner_fields(prefab, name, opponent))],
               [sprite("Band", 0, 0, 320, 130, "white", colour, depth=1), text("Title", 0, 42, key, size=32)] + sides,
               active=False)


def backdrop(name):
    """The outcome's companion: dims the lane behind the banner for as long as the banner stays."""
    return obj(name, [transform(), script("UIPanel"), banner_animation(),
                      script("PanelBase", {"autoClose": 1, "openClip": BANNER_CLIP})],
               [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0)], active=False)


def wait_popup(prefab, name):
    """The result menu's companion: a tap anywhere on the menu, or the back key, goes on."""
    return in_front(obj(name, [transform(), script("UIPanel"),
                               script("PanelReplyPopup", {"replyButton": kit.ref(prefab, name + "/Reply Button")})],
               [kit.press_feedback(obj("Reply Button", [transform(0, -10), {"class": "BoxCollider", "fields": {
                   "m_IsTrigger": True, "m_Size": [300, 420, 1]}}],
                   [text("Caption", 0, -190, "ResultTapToContinue", size=16, colour=(0.8, 0.85, 1, 1))]))], active=False))


def stage_companion(prefab, name, x=0, y=178, size=22):
    return in_front(obj(name, [transform(), script("UIPanel"), script("PanelStageCompanion", {
        "nameLabel": kit.ref(prefab, name + "/Name", "UILabel")})], [value("Name", x, y, size=size, colour=GOLD)], active=False))


def chips_panel(prefab, name, y, x=0):
    """The chips the player holds (counted up after a won match)."""
    return in_front(obj(name, [transform(), script("UIPanel"), script("PanelMoney", {
        "moneyLabel": kit.ref(prefab, name + "/Chips/Amount", "UILabel")})],
        [obj("Chips", [transform(x, y)], [sprite("Back", 0, 0, 150, 28, "white", (0.1, 0.12, 0.2, 1), depth=6),
                                        sprite("Mark", -58, 0, 18, 18, "icon_chips", depth=7),
                                        text("Caption", -24, 0, "ResultChips", size=14, depth=7),
                                        value("Amount", 32, 0, size=16, depth=7)])], active=False))


def score_cell(prefab, path, x, y):
    """One frame of the result sheet: number, three roll places with their strike and spare marks, the total."""
    at = path + "/"
    ref = lambda p, c=None: kit.ref(prefab, at + p, c)
    rolls = []
    for i, rx in enumerate((-16, 0, 16)):
        rolls += [value("Roll%d" % i, rx, 4, size=13, depth=6),
                  obj("Strike%d" % i, [transform(rx, 4)], [kit.label("Mark", 0, 0, "X", colour=GOLD, depth=6, size=13)], active=False),
                  obj("Spare%d" % i, [transform(rx, 4)], [kit.label("Mark", 0, 0, "/", colour=(0.5, 0.85, 1, 1), depth=6, size=13)],
                      active=False)]
    return obj(path.split("/")[-1], [transform(x, y), script("PanelScoreFrame", {
        "frameNumberLabel": ref("Number", "UILabel"), "rollLabels": [ref("Roll%d" % i, "UILabel") for i in range(3)],
        "totalLabel": ref("Total", "UILabel"), "strikeMarks": [ref("Strike%d" % i) for i in range(3)],
        "spareMarks": [ref("Spare%d" % i) for i in range(3)]})],
        [sprite("Box", 0, 0, 56, 56, "frame", (0.7, 0.75, 0.9, 1), depth=5), value("Number", 0, 20, size=11, colour=(0.7, 0.75, 0.9, 1), depth=6)]
        + rolls + [value("Total", 0, -15, size=16, depth=6)])


def stage_menu(prefab):
    name = "Stage Result Menu"
    p = name + "/"
    cells = [score_cell(prefab, p + "Sheet/Frame%d" % (i + 1), -116 + 58 * (i % 5), 30 - 60 * (i // 5)) for i in range(10)]
    fields = {"totalLabel": kit.ref(prefab, p + "Total", "UILabel"), "bestLabel": kit.ref(prefab, p + "Best", "UILabel"),
              "rankLabel": kit.ref(prefab, p + "Rank", "UILabel"), "newBestMark": kit.ref(prefab, p + "NewBest"),
              "frames": [kit.ref(prefab, p + "Sheet/Frame%d" % (i + 1), "PanelScoreFrame") for i in range(10)],
              # Out of view while a popup's level is over it: its sorted widgets would cover the popup.
              "parkWhenHidden": 1}
    return panel(name, "PanelStageResult", fields, [
        sprite("Frame", 0, 0, 310, 440, "frame", PANEL_BLUE, depth=0), text("Title", 0, 150, "StageResultTitle", size=18),
        obj("Sheet", [transform(0, 70)], cells),
        value("Total", 0, -30, size=30, colour=GOLD), value("Best", -70, -70, size=18), value("Rank", 70, -70, size=18),
        obj("NewBest", [transform(0, -104)], [sprite("Back", 0, 0, 140, 24, "white", (0.85, 0.25, 0.2, 1), depth=5),
                                             text("Caption", 0, 0, "StageResultNewBest", size=16, depth=6)], active=False)])


def bonus_level_popup(prefab, name):
    """The next bonus level is near: the player's level, the bonus level, how far and what it pays."""
    p = name + "/"
    ref = lambda path: kit.ref(prefab, p + path, "UILabel")
    return panel(name, "PanelPopupLevelInfo", {
        "distanceLabel": ref("Distance"), "currentLevelLabel": ref("Current"), "nextLevelLabel": ref("Next"),
        "bonusLevelLabel": ref("Bonus"), "farBonusObject": kit.ref(prefab, p + "Far"), "bonusNoteLabel": ref("Note")},
        [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0), sprite("Frame", 0, 0, 280, 250, "frame", PANEL_BLUE, depth=1),
         text("Title", 0, 95, "BonusLevelTitle", size=22, colour=GOLD), value("Distance", 0, 60, size=16, width=250),
         text("CurrentCaption", -80, 25, "BonusLevelNow", size=14), value("Current", -80, 0, size=24),
         text("NextCaption", 0, 25, "BonusLevelNext", size=14), value("Next", 0, 0, size=24),
         # The bonus level keeps its caption; dots between it and the next level when it is further.
         text("BonusCaption", 80, 25, "BonusLevelBonus", size=14), obj("Far", [transform()], [kit.label("Dots", 40, 0, "...", size=20)]),
         value("Bonus", 80, 0, size=24, colour=GOLD), value("Note", 0, -40, size=16, width=250),
         close_button("OkButton", 0, -90)], extra=[script("BackKeyCloser")])


def invitation_popup(prefab, name):
    """The friend the player invited answered while the game ran: who, and the way to the lobby's invitations."""
    return panel(name, "PanelInvitationNote", {"nameLabel": kit.ref(prefab, name + "/Name", "UILabel")},
                 [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0), sprite("Frame", 0, 0, 280, 200, "frame", PANEL_BLUE, depth=1),
                  text("Title", 0, 65, "InvitationNoteTitle", size=20, colour=GOLD), value("Name", 0, 25, size=20),
                  text("Text", 0, -10, "InvitationNoteText", size=14, width=250), close_button("OkButton", 0, -65)],
                 extra=[script("BackKeyCloser")])


def ranking_popup(prefab, name, script_name, title_key):
    """A change of the match ranking: the tier (or position) before and after."""
    p = name + "/"
    return panel(name, script_name, {"beforeLabel": kit.ref(prefab, p + "Before", "UILabel"),
                                     "afterLabel": kit.ref(prefab, p + "After", "UILabel")},
                 [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0), sprite("Frame", 0, 0, 280, 210, "frame", PANEL_BLUE, depth=1),
                  text("Title", 0, 70, title_key, size=22, colour=GOLD), value("Before", -70, 10, size=20),
                  kit.label("Arrow", 0, 10, ">", depth=4, size=24), value("After", 70, 10, size=20, colour=GOLD),
                  close_button("OkButton", 0, -65)], extra=[script("BackKeyCloser")])


def tip_label(made):
    made["components"].append(script("RandomTipLabel"))
    return made


def stage_hint(prefab):
    """Before the first stage throws: how to throw and a tip; a tap anywhere closes it."""
    return obj("Stage Hint", [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelBase"),
                              {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [320, 480, 1]}}, script("ClickCloser"),
                              # The tap that closes it clicks, as a button does.
                              script("ClickSound", {"clip": kit.CLICK})],
               [sprite("Frame", 0, 12, 280, 214, "frame", PANEL_BLUE, depth=1), text("Title", 0, 85, "StageHintTitle", size=22, colour=GOLD),
                text("Swipe", 0, 40, "StageHintSwipe", size=15, width=250), text("Tilt", 0, 0, "StageHintTilt", size=15, width=250),
                # One of the tables' tips, drawn when the hint first shows.
                tip_label(value("Tip", 0, -34, size=13, colour=GOLD, width=250)),
                text("Tap", 0, -72, "StageHintTap", size=13, colour=(0.8, 0.85, 1, 1))], active=False)


SPARK_MATERIAL = "Effects/TouchSpark.asset"


# The touch effect's sparks: gold, gone well before the next popup settles.
SPARK_RGBA = (255, 217, 76, 255)
SPARK_SECONDS = 0.3


def spark_material():
    # The glint the screens' atlas maker draws (Atlas/Spark.png), tinted by each spark's colour.
    return {"class": "Material", "shader": "Particles/Alpha Blended",
            "properties": {"_MainTex": {"texture": {"asset": "Atlas/Spark.asset"}}}}


def touch_effect(name):
    """The result menu's companion: sparks and a chime wherever a finger comes down while it is
    open."""
    sparks = kit.spark_burst("Sparks", SPARK_RGBA, SPARK_SECONDS, 14, SPARK_MATERIAL)
    return obj(name, [transform(), script("PanelTouchEffect", {
        "particles": kit.ref(STAGE, name + "/Sparks", "ParticleSystem"), "sound": {"asset": "Sounds/pickup.asset"}})],
        [sparks], active=False)


def stage_screens():
    p = STAGE
    return obj(p, [], [
        stage_hint(p),
        outcome_banner(p, "Stage Outcome", "StageOutcomeTitle", (0.2, 0.35, 0.7, 0.95), False),
        backdrop("Stage Outcome Side"),
        stage_menu(p),
        wait_popup(p, "Stage Result Wait"),
        stage_companion(p, "Stage Companion"),
        chips_panel(p, "Stage Extra", -150),
        touch_effect("Stage Touch Effect"),
        bonus_level_popup(p, "Bonus Level Popup"),
        invitation_popup(p, "Invitation Popup")])


# The match result screen (PanelResult, Content/Game/Screens/make_ingame.py) fills the screen: the
# menu's row goes below its buttons' row, inside its frame's border, the chips below its level
# bar beside the experience gained, clear of the reward buttons' amounts.
MENU_ROW = -208
MATCH_CHIPS_ROW, MATCH_CHIPS_X = -130, 70


def match_menu(prefab):
    """The result menu: rematch, new opponent and leave (the phase shows those that apply)."""
    name = "Match Result Menu"
    return in_front(obj(name, [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelBase")], [
        caption_button("Rematch Button", -100, MENU_ROW, "ResultRematchButton", w=94, h=22),
        caption_button("New Opponent Button", 0, MENU_ROW, "ResultNewOpponentButton", w=94, h=22),
        caption_button("Leave Button", 100, MENU_ROW, "ResultLeaveButton", w=94, h=22, colour=(0.6, 0.3, 0.3, 1))], active=False))


def reply_band(prefab, name, y, h, text_key, button_key, size):
    """A reply popup as a band: its message on the left, the button whose tap (or the back key)
    replies on the right, inside the frame's border."""
    button_made = caption_button("Reply Button", 104, 0, button_key, w=84, h=h - 10, colour=(0.6, 0.3, 0.3, 1))
    button_made["children"][1]["components"][0]["fields"]["m_LocalScale"] = [size, size, 1]
    return in_front(obj(name, [transform(0, y), script("UIPanel"),
                               script("PanelReplyPopup", {"replyButton": kit.ref(prefab, name + "/Reply Button")})],
                        [sprite("Frame", 0, 0, 304, h, "frame", PANEL_BLUE, depth=1),
                         text("Text", -44, 0, text_key, size=size, width=200), button_made],
                        active=False))


def match_cancel(prefab):
    """The ready screen's companion while the rival is searched, below the search box: its reply
    gives the search up."""
    return reply_band(prefab, "Match Cancel", -204, 40, "MatchCancelText", "MatchCancelButton", 14)


# The result screen's one free row, between the players' cards and the outcome's mark.
RESULT_WAIT_ROW = 22


def match_wait(prefab, name):
    """The result menu's companion while the rival has not answered: its reply leaves the result."""
    return reply_band(prefab, name, RESULT_WAIT_ROW, 28, "MatchResultWaitText", "ResultLeaveButton", 12)


def match_result_panels(prefab):
    """The match's result panels, in the prefab's order."""
    p = prefab
    return [
        outcome_banner(p, "Match Won", "MatchWonTitle", (0.2, 0.55, 0.3, 0.95), True),
        outcome_banner(p, "Match Lost", "MatchLostTitle", (0.6, 0.2, 0.2, 0.95), True),
        outcome_banner(p, "Match Drawn", "MatchDrawnTitle", (0.35, 0.35, 0.45, 0.95), True),
        backdrop("Match Outcome Side"),
        match_menu(p),
        match_wait(p, "Match Result Wait"),
        match_cancel(p),
        # The ready screen's further companion, which shows nothing of its own.
        obj("Match Extra", [script("PanelBasic")], active=False),
        # Beside the result screen's title, clear of the ready screen's.
        stage_companion(p, "Match Stage", 110, 216, 12),
        chips_panel(p, "Match Money", MATCH_CHIPS_ROW, MATCH_CHIPS_X),
        bonus_level_popup(p, "Match Bonus Level Popup"),
        ranking_popup(p, "Match Tier Popup", "PanelTierChange", "TierChangeTitle"),
        ranking_popup(p, "Match Rank Up Popup", "PanelRankUp", "RankUpTitle"),
        invitation_popup(p, "Match Invitation Popup")]


def match_screens(current):
    """The match screens prefab with its result panels replaced by this module's, the match-ready
    part (the ready screen, its cancel popup and companions) kept as it stands."""
    ours = {made["name"]: made for made in match_result_panels(MATCH)}
    # The menu's and the panels' older, empty forms, which nothing else refers to.
    dropped = {"Match Level Up Popup"}
    # Each keeps its place among the others; a new one goes at the end.
    children = [ours.pop(child.get("name"), child) for child in current["children"] if child.get("name") not in dropped]
    return dict(current, children=children + list(ours.values()))


def challenge_arrived(name="PanelChallengeArrived"):
    """A friend's challenge arrived during a game: a band along the top, clear of the throwing
    finger, with the sender and the way to the lobby or on with the game (make_popups.py places it
    with the shared popups, the invitation popup holder opens it)."""
    ref = lambda path, c=None: kit.ref(name, path, c)
    made = in_front(panel(name, "PanelChallengeArrived", {
        "textLabel": ref("Band/Text", "UILabel"), "leaveButton": ref("Band/LeaveButton"),
        "acceptButton": ref("Band/PlayOnButton")},
        [obj("Band", [transform(0, 178)], [
            sprite("Frame", 0, 0, 304, 100, "frame", PANEL_BLUE, depth=1),
            text("Title", 0, 32, "ChallengeArrivedTitle", size=18, colour=GOLD), value("Text", 0, 8, size=14, width=290),
            caption_button("LeaveButton", -72, -26, "ChallengeArrivedLeave", w=110, h=30, colour=(0.6, 0.3, 0.3, 1)),
            caption_button("PlayOnButton", 72, -26, "ChallengeArrivedPlayOn", w=110, h=30)])]))
    # Opened beside the game's screens rather than on a level of its own: nearer the camera than
    # the first levels, so that its buttons take the touches over the screens' colliders.
    made["components"][0]["fields"]["m_LocalPosition"][2] = -300
    return made


POPUPS = "Result Popups"


def reward_popup(prefab):
    """A reward the server granted (the popup controller's queue): its kind and amount, a ball's picture."""
    name = "PanelRewardReceived"
    p = name + "/"
    kinds = []
    for k in range(5):
        children = [text("Name", 0, 30, "RewardKind%d" % k, size=20, colour=GOLD, depth=5)]
        if k == 4:
            children.append(obj("BallIcon", [transform(0, 75, 48, 48), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 5})]))
        else:
            children.append(sprite("Mark", 0, 75, 36, 36, kit.KIND_ICONS[k], depth=5))
        kinds.append(obj("Kind%d" % k, [transform()], children, active=False))
    return panel(name, "PanelRewardReceived", {
        "kindObjects": [kit.ref(prefab, p + "Kind%d" % k) for k in range(5)],
        "ballIcon": kit.ref(prefab, p + "Kind4/BallIcon", "UITexture"), "amountLabel": kit.ref(prefab, p + "Amount", "UILabel")},
        [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0), sprite("Frame", 0, 20, 260, 250, "frame", PANEL_BLUE, depth=1),
         text("Title", 0, 125, "RewardReceivedTitle", size=20)] + kinds +
        [value("Amount", 0, -10, size=18, width=240), close_button("OkButton", 0, -70)], extra=[script("BackKeyCloser")])


def item_choice_popup(prefab):
    """Before a match is accepted: the item value the server holds for it; going on accepts."""
    name = "PanelItemChoice"
    return panel(name, "PanelItemChoice", {"valueLabel": kit.ref(prefab, name + "/Value", "UILabel")},
                 [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0), sprite("Frame", 0, 0, 270, 200, "frame", PANEL_BLUE, depth=1),
                  text("Title", 0, 65, "ItemChoiceTitle", size=20, colour=GOLD), value("Value", 0, 20, size=18, width=240),
                  text("Text", 0, -15, "ItemChoiceText", size=14, width=240), close_button("PlayButton", 0, -65, "ItemChoicePlay")],
                 extra=[script("BackKeyCloser")])


def loss_offer_popup(prefab):
    """After a lost match: a chips product for the match's stake, its value and price, and buy."""
    name = "PanelMatchOfferPopup"
    ref = lambda path, c=None: kit.ref(prefab, name + "/" + path, c)
    return panel(name, "PanelMatchOfferPopup", {
        "matchValueLabel": ref("Stake/Amount", "UILabel"), "firstValueLabel": ref("Value", "UILabel"),
        "secondValueLabel": ref("Price", "UILabel"), "buyButton": ref("BuyButton")},
        [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0), sprite("Frame", 0, 0, 280, 260, "frame", PANEL_BLUE, depth=1),
         text("Title", 0, 100, "LossOfferTitle", size=22, colour=GOLD), text("Text", 0, 68, "LossOfferText", size=14, width=250),
         obj("Stake", [transform(0, 35)], [text("Caption", -40, 0, "LossOfferStake", size=16), value("Amount", 40, 0, size=18)]),
         # The product's value and its price, each under its caption's column as the stake is.
         text("ValueCaption", -40, 5, "LossOfferValue", size=16), value("Value", 40, 5, size=16),
         text("PriceCaption", -40, -20, "LossOfferPrice", size=16), value("Price", 40, -20, size=16),
         caption_button("BuyButton", -60, -85, "LossOfferBuy", w=100, h=36, colour=(0.3, 0.65, 0.35, 1)),
         close_button("CloseButton", 60, -85, "LossOfferClose", w=100, h=36)], extra=[script("BackKeyCloser")])


def item_notice_popup(prefab):
    """An item (an achievement) completed: its name, and its picture once it has downloaded."""
    name = "PanelItemNotice"
    ref = lambda path, c: kit.ref(prefab, name + "/" + path, c)
    # Opened during a game too: over the in-game overlay's widgets (depths up to 10).
    # Out of view while a popup is over it, which it would draw over. The picture, a draw call of
    # its own, is above every atlas widget in depth: the atlas's one draw call, frame included,
    # goes at the depth of its highest widget.
    return raised(panel(name, "PanelItemNotice", {"pictureWidget": ref("Picture", "UITexture"), "textLabel": ref("Text", "UILabel"),
                                                  "parkWhenHidden": 1},
                        [sprite("Shade", 0, 0, 320, 480, "white", DIM, depth=0),
                         sprite("Frame", 0, 0, 260, 230, "frame", PANEL_BLUE, depth=1),
                         text("Title", 0, 85, "ItemNoticeTitle", size=20, colour=GOLD),
                         obj("Picture", [transform(0, 30, 64, 64), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 6})], active=False),
                         value("Text", 0, -22, size=18, width=230), close_button("OkButton", 0, -75)],
                        extra=[script("BackKeyCloser")]), 11)


def result_popups():
    return obj(POPUPS, [], [reward_popup(POPUPS), item_choice_popup(POPUPS), loss_offer_popup(POPUPS), item_notice_popup(POPUPS)])


def main():
    import json
    folder = sys.argv[1]
    kit.write(folder, "Clips/%s.asset" % BANNER_CLIP, banner_clip())
    os.makedirs(os.path.join(folder, "Effects"), exist_ok=True)
    kit.write(folder, SPARK_MATERIAL, spark_material())
    kit.write(folder, "Prefabs/%s.prefab" % STAGE, kit.popup_tweens(stage_screens()))
    kit.write(folder, "Prefabs/%s.prefab" % POPUPS, kit.popup_tweens(result_popups()))
    with open(os.path.join(folder, "Prefabs", MATCH + ".prefab"), encoding="utf-8") as f:
        current = json.load(f)
    kit.write(folder, "Prefabs/%s.prefab" % MATCH, kit.popup_tweens(match_screens(current)))


if __name__ == "__main__":
    main()
