#!/usr/bin/env python3
"""The lobby's stage-select screen (the "Stage Screen" of Prefabs/Lobby.prefab, written by
make_lobby.py through stage_select()): the draggable, clipped row of slots with its grid and
centring, the two slot templates (single-player and match stages) with every face, mark, badge,
label and button wired, the arrows; and, written by main(), the slots' flip clips
(Clips/SlotFlipBack.asset, Clips/SlotFlipFront.asset), the stage entry popup (Prefabs/Stage
Entry.prefab) and its reward badges' clips. Laid out for the 320 x 480 screen.

Usage: make_stage_select.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402
import make_result_screens as screens  # noqa: E402

obj, script, sprite, label, button, transform = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform

NAME = "Stage Screen"
# The row of slots' height: its cards (250 high) begin below the title, which begins below the top
# bar's buttons (their foot at 135). The row's panel stays at height 0, where scrolling puts it
# back; its clip window and grid lie at the row's height in it.
ROW_Y = -26
CELL = 250
FLIP_CLIPS = ("SlotFlipBack", "SlotFlipFront")
# The slots' marks: the atlas's plain sprites in the colours of the tiers and currencies.
TIER_COLOURS = {1: (0.95, 0.8, 0.2, 1), 3: (0.75, 0.75, 0.8, 1), 2: (0.8, 0.5, 0.25, 1), 5: (0.4, 0.8, 1, 1)}
CURRENCY_COLOURS = {1: (0.95, 0.8, 0.2, 1), 0: (0.3, 0.85, 0.4, 1)}
# The atlas's icons of the same things: the currencies by type, the reward kinds (gold, chips,
# tickets) and the season's tiers.
CURRENCY_ICONS = {1: "icon_chips", 0: "icon_gold"}
REWARD_ICONS = {0: "icon_gold", 1: "icon_chips", 2: "icon_ticket"}
TIER_ICONS = {1: "Gold I", 3: "Silver I", 2: "Bronze I", 5: "Diamond I"}


def flip_clip(back):
    """The card turns edge on and back, its faces swapped half-way by the slot."""
    keys = [(0, 1), (0.15, 0.02), (0.3, 1)]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, 1, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


def mark(name, x, y, icon, size=18, active=False):
    made = sprite(name, x, y, size, size, icon, depth=4)
    if not active:
        made["active"] = False
    return made


def flip_animation():
    return {"class": "Animation", "fields": {"m_PlayAutomatically": False,
                                             "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in FLIP_CLIPS]}}


def single_slot(root, ref):
    """The single-player stage's card: the front with the fee and the enter buttons, the back with
    the nearby ranking rows."""
    p = root + "/"
    f = p + "Front/"
    ranking = "Back/Ranking"
    rows = []
    for i in range(4):
        y = 50 - 30 * i
        rows.append(obj("Row%d" % i, [transform(0, y)], [
            mark("Tier1", -80, 0, TIER_ICONS[1]), mark("Tier3", -80, 0, TIER_ICONS[3]),
            mark("Tier2", -80, 0, TIER_ICONS[2]), mark("Tier5", -80, 0, TIER_ICONS[5]),
            label("Score", 20, 0, "", depth=5)]))
    ranking_fields = {
        "tier1Marks": [ref(p + ranking + "/Row%d/Tier1" % i) for i in range(4)],
        "tier3Marks": [ref(p + ranking + "/Row%d/Tier3" % i) for i in range(4)],
        "tier2Marks": [ref(p + ranking + "/Row%d/Tier2" % i) for i in range(4)],
        "tier5Marks": [ref(p + ranking + "/Row%d/Tier5" % i) for i in range(4)],
        "scoreLabels": [ref(p + ranking + "/Row%d/Score" % i, "UILabel") for i in range(4)],
        "localScale": [1, 1, 1]}
    normal = obj("NormalEntry", [transform()], [
        mark("FeeMark1", -60, -60, CURRENCY_ICONS[1]), mark("FeeMark0", -60, -60, CURRENCY_ICONS[0]),
        label("FeeLabel", 10, -60, depth=5), button("EnterButton", 0, -95, "Enter", w=160, h=36)])
    video = obj("VideoEntry", [transform()], [
        mark("FeeMark1", -60, -60, CURRENCY_ICONS[1]), mark("FeeMark0", -60, -60, CURRENCY_ICONS[0]),
        label("FeeLabel", 10, -60, depth=5), button("EnterButton", -45, -95, "Pay", w=80, h=36),
        button("VideoButton", 45, -95, "Video", w=80, h=36)], active=False)
    front = obj("Front", [transform()], [
        sprite("Frame", 0, 0, 220, 250, "frame", depth=0),
        obj("Picture1", [transform(-60, 70, 40, 40), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 1})]),
        obj("Picture2", [transform(60, 70, 40, 40), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 1})]),
        label("NameLabel", 0, 100, depth=5), label("FrameCountLabel", 0, 70, depth=5),
        label("PlayerCountLabel", 0, 45, depth=5), label("StageScoreLabel", -50, 20, depth=5),
        label("RankLabel", 50, 20, depth=5),
        mark("Tier1", -70, -10, TIER_ICONS[1]), mark("Tier3", -70, -10, TIER_ICONS[3]),
        mark("Tier2", -70, -10, TIER_ICONS[2]), mark("Tier5", -70, -10, TIER_ICONS[5]),
        label("TierScoreLabel", -20, -10, depth=5),
        mark("PreviousMark", 40, -10, TIER_ICONS[3]), label("PreviousLabel", 75, -10, depth=5),
        normal, video, button("FlipButton", 90, 105, "i", w=30, h=30),
        mark("Badge1", -95, 110, "icon_new", size=16), mark("Badge2", -75, 110, "icon_xp", size=16)])
    back = obj("Back", [transform()], [
        sprite("Frame", 0, 0, 220, 250, "frame", depth=0), label("Title", 0, 95, "Ranking", depth=5),
        obj("Ranking", [transform(), script("PanelStageSelectRankingList", ranking_fields)], rows),
        button("FlipButton", 0, -95, "Back", w=120, h=36)], active=False)
    fields = {
        "stageTexture1": ref(f + "Picture1", "UITexture"), "stageTexture2": ref(f + "Picture2", "UITexture"),
        "nameLabel": ref(f + "NameLabel", "UILabel"), "stageScoreLabel": ref(f + "StageScoreLabel", "UILabel"),
        "rankLabel": ref(f + "RankLabel", "UILabel"),
        "tierMarks": [ref(f + "Tier%d" % t) for t in (1, 3, 2, 5)],
        "tierScoreLabel": ref(f + "TierScoreLabel", "UILabel"),
        "previousEntryMark": ref(f + "PreviousMark"), "previousEntryLabel": ref(f + "PreviousLabel", "UILabel"),
        "normalEntryFace": ref(f + "NormalEntry"), "videoEntryFace": ref(f + "VideoEntry"),
        "feeMarkType1": ref(f + "NormalEntry/FeeMark1"), "feeMarkType0": ref(f + "NormalEntry/FeeMark0"),
        "feeLabel": ref(f + "NormalEntry/FeeLabel", "UILabel"),
        "playerCountLabel": ref(f + "PlayerCountLabel", "UILabel"), "frameCountLabel": ref(f + "FrameCountLabel", "UILabel"),
        "feeMarkType1b": ref(f + "VideoEntry/FeeMark1"), "feeMarkType0b": ref(f + "VideoEntry/FeeMark0"),
        "feeLabelB": ref(f + "VideoEntry/FeeLabel", "UILabel"),
        "enterButton": ref(f + "NormalEntry/EnterButton"), "flipBackButton": ref(f + "FlipButton"),
        "flipFrontButton": ref(p + "Back/FlipButton"), "enterButtonB": ref(f + "VideoEntry/EnterButton"),
        "videoButton": ref(f + "VideoEntry/VideoButton"),
        "rankingList": ref(p + ranking, "PanelStageSelectRankingList"),
        "flipAnimation": ref(root, component="Animation"), "backClip": FLIP_CLIPS[0], "frontClip": FLIP_CLIPS[1],
        "backFace": ref(p + "Back"), "frontFace": ref(p + "Front"),
        "badge1": ref(f + "Badge1"), "badge2": ref(f + "Badge2")}
    return obj("Single Slot", [transform(), flip_animation(), script("PanelStageSelectSingleSlot", fields)], [front, back],
               active=False)


def match_slot(root, ref):
    """A match stage's card: the open, too-high and too-low faces, the friends who play it, the
    back with the level badge."""
    p = root + "/"
    f = p + "Front/"
    friend = obj("Friend", [transform(), script("PanelStageSelectFriendSlot", {
        "picture": ref(f + "Friends/Friend/Picture", "UITexture"), "challengeButton": ref(f + "Friends/Friend/Challenge")})], [
        obj("Picture", [transform(0, 0, 28, 28), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 5})]),
        kit.press_feedback(obj("Challenge", [transform(), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [30, 30, 1]}}]))],
        active=False)
    friends = obj("Friends", [transform(0, -55), script("PanelStageSelectFriendList", {
        "grid": ref(f + "Friends/Grid", "UIGrid"), "entryTemplate": ref(f + "Friends/Friend")})], [
        obj("Grid", [transform(-35, 0), script("UIGrid", {"cellWidth": 35, "cellHeight": 35})]), friend])
    too_low = obj("TooLow", [transform()], [
        label("Caption", 0, -20, "Level too low", depth=5),
        obj("LevelMark", [transform(), script("PanelStageSelectLevelMark", {
            "levelMark": ref(f + "TooLow/LevelMark/Mark", "UISprite"),
            # Every level's mark is the level's star: the atlas draws no mark a level of its own.
            "experienceLabel": ref(f + "TooLow/LevelMark/Experience", "UILabel"), "markSpriteFormat": "icon_xp"})], [
            sprite("Mark", -60, -45, 16, 16, "icon_xp", depth=4), label("Experience", 10, -45, depth=5)])],
        active=False)
    front = obj("Front", [transform()], [
        sprite("Frame", 0, 0, 220, 250, "frame", depth=0),
        obj("Picture1", [transform(-60, 70, 40, 40), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 1})]),
        obj("Picture2", [transform(60, 70, 40, 40), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 1})]),
        label("NameLabel", 0, 100, depth=5), label("PrizeLabel", 0, 45, depth=5), label("StakeLabel", 0, 20, depth=5),
        label("PlayerCountLabel", 0, 0, depth=5), label("FrameCountLabel", 0, 70, depth=5),
        obj("Open", [transform()], [button("EnterButton", 0, -95, "Enter", w=160, h=36)], active=False),
        obj("TooHigh", [transform()], [label("Caption", 0, -20, "Level too high", depth=5)], active=False),
        too_low, friends, button("FlipButton", 90, 105, "i", w=30, h=30),
        mark("Badge1", -95, 110, "icon_new", size=16), mark("Badge2", -75, 110, "icon_xp", size=16)])
    b = p + "Back/Badge/"
    back = obj("Back", [transform()], [
        sprite("Frame", 0, 0, 220, 250, "frame", depth=0),
        obj("Badge", [transform(), script("PanelStageSelectLevelBadge", {
            "frameCountLabel": ref(b + "Frames", "UILabel"), "firstCaptionLabel": ref(b + "FirstCaption", "UILabel"),
            "prizeLabel": ref(b + "Prize", "UILabel"), "secondCaptionLabel": ref(b + "SecondCaption", "UILabel"),
            "rangeLabel": ref(b + "Range", "UILabel"), "localScale": [1, 1, 1]})], [
            label("FirstCaption", 0, 90, depth=5), label("Frames", 0, 65, depth=5), label("SecondCaption", 0, 35, depth=5),
            label("Prize", 0, 10, depth=5), label("Range", 0, -20, depth=5)]),
        button("FlipButton", 0, -95, "Back", w=120, h=36)], active=False)
    fields = {
        "stageTexture1": ref(f + "Picture1", "UITexture"), "stageTexture2": ref(f + "Picture2", "UITexture"),
        "nameLabel": ref(f + "NameLabel", "UILabel"), "prizeLabel": ref(f + "PrizeLabel", "UILabel"),
        "stakeLabel": ref(f + "StakeLabel", "UILabel"), "playerCountLabel": ref(f + "PlayerCountLabel", "UILabel"),
        "frameCountLabel": ref(f + "FrameCountLabel", "UILabel"),
        "enterButton": ref(f + "Open/EnterButton"), "flipBackButton": ref(f + "FlipButton"),
        "flipFrontButton": ref(p + "Back/FlipButton"),
        "levelBadge": ref(p + "Back/Badge", "PanelStageSelectLevelBadge"),
        "levelMark": ref(f + "TooLow/LevelMark", "PanelStageSelectLevelMark"),
        "friendList": ref(f + "Friends", "PanelStageSelectFriendList"),
        "flipAnimation": ref(root, component="Animation"), "backClip": FLIP_CLIPS[0], "frontClip": FLIP_CLIPS[1],
        "openFace": ref(f + "Open"), "tooHighFace": ref(f + "TooHigh"), "tooLowFace": ref(f + "TooLow"),
        "backFace": ref(p + "Back"), "frontFace": ref(p + "Front"),
        "badge1": ref(f + "Badge1"), "badge2": ref(f + "Badge2")}
    return obj("Match Slot", [transform(), flip_animation(), script("PanelStageSelectStageSlot", fields)], [front, back],
               active=False)


def stage_select(ref, prefix):
    """The screen; ref(path, component) makes a reference from the prefab's root, prefix is the
    screen's path below it."""
    p = prefix + "/"
    arrows = obj("Arrows", [transform(), script("UIPanel"), script("PanelStageSelectArrows", {
        "leftArrow": ref(p + "Arrows/Left"), "rightArrow": ref(p + "Arrows/Right")})], [
        button("Left", -140, ROW_Y, "<", w=34, h=60), button("Right", 140, ROW_Y, ">", w=34, h=60)])
    scroll = obj("Scroll", [transform(), script("UIPanel", {"mClipping": 3, "sortByDepth": 1, "mClipRange": [0, ROW_Y, 240, 270],
                                                                   "mClipSoftness": [4, 4]}),
                            script("UIDraggablePanel", {"scale": [1, 0, 0], "dragEffect": 2})], [
        obj("Grid", [transform(0, ROW_Y), script("UIGrid", {"cellWidth": CELL, "cellHeight": 260}),
                     script("UICenterOnChild")])])
    fields = {"centerOnChild": ref(p + "Scroll/Grid", "UICenterOnChild"),
              "draggablePanel": ref(p + "Scroll", "UIDraggablePanel"), "grid": ref(p + "Scroll/Grid", "UIGrid"),
              "matchSlotPrefab": ref(p + "Templates/Match Slot"), "singleSlotPrefab": ref(p + "Templates/Single Slot"),
              "arrows": ref(p + "Arrows", "PanelStageSelectArrows")}
    templates = obj("Templates", [transform(0, ROW_Y)], [single_slot(p + "Templates/Single Slot", ref),
                                                        match_slot(p + "Templates/Match Slot", ref)])
    return obj(NAME, [transform(), script("UIPanel"), script("PanelStageSelect", fields)],
               [label("Title", 0, 118, "Stages"), scroll, templates, arrows], active=False)


ENTRY = "Stage Entry"
# The popup, below the prefab's root, which also holds its play buttons' sparks.
POPUP = "Stage Entry Popup"
# Above the lobby's highest widget depth (9).
LOBBY_DEPTHS = 10
REWARD_CLIPS = ("RewardBadgeShow", "RewardBadgeHidden")
# The popup's centre, below the screen's so that its top (190 above it) stays below the lobby's
# status bar (its foot at 172); the fee line and the play buttons in the popup.
POPUP_Y = -40
FEE_Y = -46
PLAY_A = (0, -80)
PLAY_B = (-55, -120)
# The invitation, between the close button and its reward's badge.
INVITE = (0, 165)


def badge_clip(show):
    """The reward badge pops in, or rests small while hidden."""
    keys = [(0, 0.2), (0.2, 1.15), (0.3, 1)] if show else [(0, 1), (0.2, 1)]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, v, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


def stage_entry():
    """The popup before a single-player stage (Prefabs/Stage Entry.prefab under the start scene's
    centre anchor): the fee twice with its currency marks, the stage information, the video offer's
    two faces, the two reward badges, the invite, post and video-share buttons and the close button."""
    def ref(path, component=None):
        return kit.ref(ENTRY, POPUP + ("/" + path if path else ""), component)

    def play_button(name, x, y, caption, w, h):
        """A button that starts the stage: it sparks as the lobby's play buttons do."""
        made = button(name, x, y, caption, w=w, h=h)
        made["components"].append(script("ClickParticlePlayer", {
            "particles": [kit.ref(ENTRY, name + " Sparks", "ParticleSystem")], "delay": 0}))
        return made

    def badge(name, x, y):
        anim = {"class": "Animation", "fields": {"m_PlayAutomatically": False,
                                                 "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in REWARD_CLIPS]}}
        return obj(name, [transform(x, y), anim], [
            mark("Kind0", -20, 0, REWARD_ICONS[0]), mark("Kind1", -20, 0, REWARD_ICONS[1]),
            mark("Kind2", -20, 0, REWARD_ICONS[2]), label("Amount", 15, 0, depth=5)])

    # From the top: the close button, the invitation and its reward (the stage reward), the stage
    # (its name the title), the player, the season, the fee and play, the record, the post row;
    # each line centred.
    info = obj("Info", [transform(0, 120), script("StageInfoView", {
        "nameLabel": ref("Info/Name", "UILabel"), "frameCountLabel": ref("Info/Frames", "UILabel"),
        "playerCountLabel": ref("Info/Players", "UILabel")})], [
        label("Name", 0, 24, depth=5), label("Frames", 0, 0, depth=5), label("Players", 0, -24, depth=5)])
    player = kit.press_feedback(obj("Player", [transform(0, 72), script("StagePlayerInfoView", {
        "picture": ref("Player/Picture", "UITexture"), "nameLabel": ref("Player/Name", "UILabel"),
        "levelLabel": ref("Player/Level", "UILabel"), "grade": ref("Player/Grade", "UISprite"), "button": ref("Player")}),
        {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [240, 30, 1]}}], [
        obj("Picture", [transform(-105, 0, 24, 24), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 3})]),
        label("Name", -15, 0, depth=5, codes=False), mark("LevelIcon", 52, 0, "icon_xp", size=14, active=True),
        label("Level", 70, 0, depth=5), sprite("Grade", 105, 0, 20, 20, "white", depth=4)]))
    season = obj("Season", [transform(0, 44), script("StageSeasonView", {
        "remainingLabel": ref("Season/Remaining", "UILabel"), "riseObject": ref("Season/Rise"),
        "riseLabel": ref("Season/Rise/Label", "UILabel"), "rankLabel": ref("Season/Rank", "UILabel"),
        "rewardTitleLabel": ref("Season/RewardTitle", "UILabel"),
        "rewardKinds": [ref("Season/Kind%d" % k) for k in (1, 3, 2, 5)],
        "kind1AmountLabel": ref("Season/Kind1Amount", "UILabel"), "otherAmountLabel": ref("Season/OtherAmount", "UILabel")})], [
        label("Remaining", 0, 0, depth=5), obj("Rise", [transform(95, 0)], [label("Label", 0, 0, depth=5)], active=False),
        label("Rank", 0, -22, depth=5), label("RewardTitle", 0, -44, depth=5),
        mark("Kind1", -25, -66, kit.KIND_ICONS[1]), mark("Kind3", -25, -66, kit.KIND_ICONS[3]),
        mark("Kind2", -25, -66, kit.KIND_ICONS[2]), mark("Kind5", -25, -66, kit.KIND_ICONS[5]),
        label("Kind1Amount", 25, -66, depth=5), label("OtherAmount", 25, -66, depth=5)])
    # The record, then the share row, inside the frame's border under the play button.
    record = obj("Record", [transform(0, -118), script("StageRecordView", {
        "scoreLabel": ref("Record/Score", "UILabel"), "recordLabel": ref("Record/Text", "UILabel"),
        "newRecordMark": ref("Record/NewRecord")})], [
        # The last game's score under its caption.
        label("ScoreCaption", -100, 12, "Last", depth=5, size=10), label("Score", -100, -4, depth=5, size=16),
        label("Text", 5, 0, depth=5, size=16), mark("NewRecord", 108, 0, "icon_record")])
    fields = {
        "playerInfoView": ref("Player", "StagePlayerInfoView"), "recordView": ref("Record", "StageRecordView"),
        "seasonView": ref("Season", "StageSeasonView"),
        "playButtonA": ref("PlayA"), "playButtonB": ref("VideoOn/PlayB"), "videoButton": ref("VideoOn/Video"),
        "videoUnavailableObject": ref("VideoOff"), "videoAvailableObject": ref("VideoOn"),
        "feeIcon1Currency1": ref("VideoOff/Fee1"), "feeIcon1Currency0": ref("VideoOff/Fee0"),
        "feeLabel1": ref("VideoOff/FeeLabel", "UILabel"),
        "feeIcon2Currency1": ref("VideoOn/Fee1"), "feeIcon2Currency0": ref("VideoOn/Fee0"),
        "feeLabel2": ref("VideoOn/FeeLabel", "UILabel"),
        "stageInfoView": ref("Info", "StageInfoView"), "inviteButton": ref("Invite"),
        "stageRewardKinds": [ref("StageReward/Kind%d" % i) for i in range(3)],
        "stageRewardLabel": ref("StageReward/Amount", "UILabel"), "stageRewardAnimation": ref("StageReward", "Animation"),
        "postButton": ref("Post"),
        "shareRewardKinds": [ref("ShareReward/Kind%d" % i) for i in range(3)],
        "shareRewardLabel": ref("ShareReward/Amount", "UILabel"), "shareRewardAnimation": ref("ShareReward", "Animation"),
        "videoShareButton": ref("VideoShare"), "rewardShowClip": REWARD_CLIPS[0], "rewardHiddenClip": REWARD_CLIPS[1]}
    off = obj("VideoOff", [transform()], [
        mark("Fee1", -30, FEE_Y, CURRENCY_ICONS[1]), mark("Fee0", -30, FEE_Y, CURRENCY_ICONS[0]),
        label("FeeLabel", 20, FEE_Y, depth=5)])
    on = obj("VideoOn", [transform()], [
        mark("Fee1", -30, FEE_Y, CURRENCY_ICONS[1]), mark("Fee0", -30, FEE_Y, CURRENCY_ICONS[0]),
        label("FeeLabel", 20, FEE_Y, depth=5), play_button("PlayB", PLAY_B[0], PLAY_B[1], "Pay", w=90, h=36),
        button("Video", 55, PLAY_B[1], "Video", w=90, h=36)], active=False)
    # The popups' way out: its close button, or the back key, without paying.
    close = button("CloseButton", -104, 163, "X", w=30, h=30)
    close["components"].append(script("ClickCloser"))
    # Opened on the lobby's level, its widgets drawn above the stage list's.
    popup = screens.raised(obj(POPUP, [transform(0, POPUP_Y), script("UIPanel", {"sortByDepth": 1}), script("PanelStageEntry", fields),
                                       script("BackKeyCloser")], [
        sprite("Frame", 0, 0, 260, 380, "frame", depth=0), player, info, season, record, off, on, close,
        play_button("PlayA", PLAY_A[0], PLAY_A[1], "Play", w=160, h=40),
        button("Invite", INVITE[0], INVITE[1], "Invite", w=96, h=26, size=16), badge("StageReward", 85, 163), badge("ShareReward", 85, SHARE_ROW),
        button("Post", 5, SHARE_ROW, "Post", w=80, h=30), button("VideoShare", -80, SHARE_ROW, "Replay", w=80, h=30)],
        active=False), LOBBY_DEPTHS)
    # The sparks beside the popup, not in it: a play changes the phase, which closes it at once.
    import make_lobby  # here: make_lobby imports this module
    sparks = [make_lobby.play_spark_burst(name + " Sparks", x, y + POPUP_Y) for name, (x, y) in (("PlayA", PLAY_A), ("PlayB", PLAY_B))]
    return obj(ENTRY, [transform()], [popup] + sparks)


# The entry popup's bottom row: its share buttons and the share's reward.
SHARE_ROW = -148


def main():
    folder = sys.argv[1]
    for clip in FLIP_CLIPS:
        kit.write(folder, "Clips/%s.asset" % clip, flip_clip(clip == FLIP_CLIPS[0]))
    for clip in REWARD_CLIPS:
        kit.write(folder, "Clips/%s.asset" % clip, badge_clip(clip == REWARD_CLIPS[0]))
    kit.write(folder, "Prefabs/%s.prefab" % ENTRY, kit.popup_tweens(stage_entry()))


if __name__ == "__main__":
    main()
