#!/usr/bin/env python3
"""Writes the ranking screens' prefabs for the screens test level: the ranking popup with its
league tab (top tier, two league lists, the player's status) and ranking tab (three lists, the
player's score, place and reward), each list a grid of entry rows and page buttons
(Prefabs/PanelPopupLeagueRank.prefab), the player card a row opens (Prefabs/PanelPlayerInfoPopup.prefab)
and the roulette with its wheel of ten pieces and its result (Prefabs/PanelRoulette.prefab).
make_content.py places them on the level. Laid out one unit per screen pixel around the centre
of the 320 x 640 screen.

Usage: make_ranking.py <Content/Game/Screens>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_content import (CENTRE, DARK, KIND_ICONS, LEFT, RIGHT, TEXT, button, gauge, label, obj, ref, row_press, script, spin_press, sprite, tab_press,  # noqa: E402
                          track_marker, transform, write)

RANK = "PanelPopupLeagueRank"
INFO = "PanelPlayerInfoPopup"
RATE = "PanelRateRewardPopup"
ROULETTE = "PanelRoulette"
# The ranking popup and its card share one prefab (a prefab's references stay inside it); the
# root is no panel, so opening the card may close the popup.
GROUP = "Ranking"
RANK_AT = GROUP + "/" + RANK
INFO_AT = GROUP + "/" + INFO
GOLD = (1, 0.8, 0.2, 1)
SILVER = (0.75, 0.75, 0.8, 1)
BRONZE = (0.8, 0.5, 0.3, 1)
OWN = (0.2, 0.45, 0.25, 1)
OTHER = (0.15, 0.17, 0.25, 1)
ROW = 22
LIST_TOP = 150
# The ranking tab's window ends here, above its block's last rows.
LIST_BOTTOM = -200


def tab(name, x, y, caption, w=140, h=34):
    made = tab_press(button(name, x, y, caption, w=w, h=h))
    made["components"].append(script("UICheckbox"))
    return made


def mark(name, x, y, colour, w=14, h=14, depth=3):
    """A flat mark of a colour, or the atlas's icon of that name."""
    if isinstance(colour, str):
        return sprite(name, x, y, max(w, 16), max(h, 16), colour, depth=depth)
    return sprite(name, x, y, w, h, "white", colour, depth=depth)


# The reward kinds' icons by the rankings' kind numbers, and the top three places' medals.
KIND = {k: KIND_ICONS[k] for k in (1, 2, 3, 5)}
MEDALS = {1: "Gold I", 2: "Silver I", 3: "Bronze I"}


def entry_row(at, kind):
    """One list row: backgrounds, medals or place, name, score; the row's collider opens the card."""
    fields = {"positionLabel": ref(at, "PositionLabel", "UILabel"), "nameLabel": ref(at, "NameLabel", "UILabel"),
              "scoreLabel": ref(at, "ScoreLabel", "UILabel"), "button": ref(at, "Button"),
              "ownBackground": ref(at, "OwnBackground"), "otherBackground": ref(at, "OtherBackground"),
              "medals": [ref(at, "Medal%d" % k) for k in (1, 2, 3)],
              "gradePicture": ref(at, "Grade", "UITexture"), "profilePicture": ref(at, "Picture", "UITexture")}
    if kind != "PanelPopupLeagueRankRankingSlot" and kind != "PanelPopupLeagueRankTopTierSlot":
        fields["leagueRankIcon"] = ref(at, "LeagueRank", "UISprite")
    # The collider lies over the row; its backgrounds show the press.
    touch = row_press(obj("Button", [transform(), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [300, ROW - 2, 1]}}]),
                      at + "/OwnBackground", at + "/OtherBackground")
    return obj("EntryPrefab", [transform(), script(kind, fields)], [
        sprite("OwnBackground", 0, 0, 300, ROW - 2, "white", OWN, depth=1),
        sprite("OtherBackground", 0, 0, 300, ROW - 2, "white", OTHER, depth=1),
        mark("Medal1", -130, 0, MEDALS[1]), mark("Medal2", -130, 0, MEDALS[2]), mark("Medal3", -130, 0, MEDALS[3]),
        label("PositionLabel", -128, 0, size=14, depth=4),
        obj("Grade", [transform(-100, 0, 14, 14), script("UITexture", {"mPivot": CENTRE, "mDepth": 3})]),
        obj("Picture", [transform(-82, 0, 14, 14), script("UITexture", {"mPivot": CENTRE, "mDepth": 3})]),
        label("NameLabel", -10, 0, codes=False, size=14, depth=4), label("ScoreLabel", 110, 0, size=14, depth=4),
        sprite("LeagueRank", 140, 0, 12, 12, "frame", depth=3), touch], active=False)


def list_parts(page, at):
    """The grid and the hidden templates a list page copies."""
    return ({"grid": ref(at, "Grid", "UIGrid"), "entryPrefab": ref(at, "EntryPrefab"),
             "previousButtonPrefab": ref(at, "PreviousPrefab"), "nextButtonPrefab": ref(at, "NextPrefab")},
            [obj("Grid", [transform(0, LIST_TOP), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": ROW})]),
             button("PreviousPrefab", 0, 0, "Previous", w=300, h=ROW - 2), button("NextPrefab", 0, 0, "Next", w=300, h=ROW - 2)])


def scrolled_list(at, fields, parts):
    """The list parts with the grid in a clipped window that a finger or the bar on its right
    scrolls: a block of twenty rows with its buttons is longer than the window."""
    # The window's top is the first row's top edge, so the list at rest lies where the grid puts it.
    top, bottom = LIST_TOP + (ROW - 2) // 2, LIST_BOTTOM
    height = top - bottom
    grid = parts[0]
    grid["components"][0]["fields"]["m_LocalPosition"] = [0, LIST_TOP - (top + bottom) / 2, 0]
    window = obj("List", [transform(0, (top + bottom) / 2), script("UIPanel", {
        "mClipping": 2, "sortByDepth": 1, "mClipRange": [0, 0, 300, height]}),
        script("UIDraggablePanel", {"scale": [0, 1, 0], "dragEffect": 2, "showScrollBars": 0,
                                    "verticalScrollBar": ref(at, "ScrollBar", "UIScrollBar")})], [grid])
    bar = at + "/ScrollBar/"

    def part(name, colour, depth):
        made = sprite(name, 0, 0, 6, height, "white", colour, depth)
        made["components"][1]["fields"]["mPivot"] = 1
        made["components"].append({"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [4, 1, 1], "m_Center": [0, -0.5, 0]}})
        return made
    scroll_bar = obj("ScrollBar", [transform(154, top), script("UIScrollBar", {
        "mBG": ref(bar + "Track", "", "UISprite"), "mFG": ref(bar + "Thumb", "", "UISprite"), "mDir": 1})],
        [part("Track", (0.3, 0.3, 0.35, 1), 5), part("Thumb", GOLD, 6)])
    fields.update({"grid": ref(at, "List/Grid", "UIGrid"), "draggablePanel": ref(at, "List", "UIDraggablePanel")})
    return [window, scroll_bar] + parts[1:]


def ranking_page():
    at = RANK_AT + "/RankingPage"
    fields, parts = list_parts("RankingPage", at)
    parts = scrolled_list(at, fields, parts)
    fields.update({"subTabButtons": [ref(at, "Sub%d" % i) for i in range(3)],
                   "subTabCheckboxes": [ref(at, "Sub%d" % i, "UICheckbox") for i in range(3)],
                   "scoreLabel": ref(at, "ScoreLabel", "UILabel"), "positionLabel": ref(at, "PositionLabel", "UILabel"),
                   "remainingTimeLabel": ref(at, "RemainingLabel", "UILabel"), "rewardBox": ref(at, "RewardBox"),
                   "noRewardObject": ref(at, "NoReward"),
                   "rewardIcons": [ref(at, "RewardBox/Kind%d" % k) for k in (1, 3, 2, 5)],
                   "rewardAmountLabel": ref(at, "RewardBox/AmountLabel", "UILabel")})
    kinds = [mark("Kind%d" % k, -40, 0, KIND[k]) for k in (1, 3, 2, 5)]
    return obj("RankingPage", [transform(), script("PanelPopupLeagueRankRankingTab", fields)],
               [tab("Sub%d" % i, -100 + 100 * i, 235, "List %d" % (i + 1), w=90, h=30) for i in range(3)] +
               [label("RemainingLabel", -80, 205, size=16), label("ScoreLabel", 40, 205, size=16),
                label("PositionLabel", 120, 205, size=16),
                obj("RewardBox", [transform(0, 180)], kinds + [label("AmountLabel", 10, 0, size=14)]),
                obj("NoReward", [transform(0, 180)], [label("Text", 0, 0, "No reward yet", size=14)])] +
               parts + [entry_row(at + "/EntryPrefab", "PanelPopupLeagueRankRankingSlot")], active=False)


def top_tier_page(at):
    fields, parts = list_parts("TopTier", at)
    fields.update({"leagueRankIcon": ref(at, "RankIcon", "UISprite"), "leagueRankNameLabel": ref(at, "RankNameLabel", "UILabel"),
                   "rewardIcons": [ref(at, "Kind%d" % k) for k in (3, 1, 2)] + [ref(at, "Ball")],
                   "rewardAmountLabel": ref(at, "AmountLabel", "UILabel"),
                   "remainingTimeLabel": ref(at, "RemainingLabel", "UILabel")})
    return obj("TopTier", [transform(), script("PanelPopupLeagueRankTopTierPage", fields)],
               [label("RemainingLabel", -80, 200, size=16), sprite("RankIcon", 20, 200, 16, 16, "frame", depth=2),
                label("RankNameLabel", 70, 200, size=14),
                mark("Kind3", -60, 178, KIND[3]), mark("Kind1", -60, 178, KIND[1]), mark("Kind2", -60, 178, KIND[2]),
                obj("Ball", [transform(-60, 178, 14, 14), script("UITexture", {"mPivot": CENTRE, "mDepth": 3})]),
                label("AmountLabel", 0, 178, size=14)] + parts +
               [entry_row(at + "/EntryPrefab", "PanelPopupLeagueRankTopTierSlot")], active=False)


def league_list_page(at):
    fields, parts = list_parts("LeagueList", at)
    return obj("LeagueList", [transform(), script("PanelPopupLeagueRankLeagueListPage", fields)],
               parts + [entry_row(at + "/EntryPrefab", "PanelPopupLeagueRankLeagueSlot")], active=False)


def reward_rows(at, prefix, y):
    """Three reward rows: kind marks, a ball picture and an amount each."""
    rows, fields = [], {}
    for key, kind in (("Kind3Icons", 3), ("Kind1Icons", 1), ("Kind2Icons", 2)):
        fields[prefix + key] = [ref(at, "Row%d/Kind%d" % (i, kind)) for i in range(3)]
    fields[prefix + "BallPictures"] = [ref(at, "Row%d/Ball" % i, "UITexture") for i in range(3)]
    fields[prefix + "AmountLabels"] = [ref(at, "Row%d/AmountLabel" % i, "UILabel") for i in range(3)]
    for i in range(3):
        rows.append(obj("Row%d" % i, [transform(0, y - 24 * i)], [
            label("Place", -100, 0, "%d." % (i + 1), size=14), mark("Kind3", -60, 0, KIND[3]), mark("Kind1", -60, 0, KIND[1]),
            mark("Kind2", -60, 0, KIND[2]),
            obj("Ball", [transform(-60, 0, 14, 14), script("UITexture", {"mPivot": CENTRE, "mDepth": 3})]),
            label("AmountLabel", 10, 0, size=14)]))
    return rows, fields


def status_page(at):
    own, over = at + "/OwnView", at + "/OverviewView"
    top_rows, top_fields = reward_rows(own + "/TopRank", "top", 0)
    over_rows, over_fields = reward_rows(over, "overview", 120)
    fields = {"ownViewRoot": ref(at, "OwnView"), "overviewRoot": ref(at, "OverviewView"),
              "leagueRankIcon": ref(own, "RankIcon", "UISprite"), "leagueRankNameLabel": ref(own, "RankNameLabel", "UILabel"),
              "ownRemainingTimeLabel": ref(own, "RemainingLabel", "UILabel"),
              "kind3Icon": ref(own, "Reward/Kind3"), "kind1Icon": ref(own, "Reward/Kind1"), "kind2Icon": ref(own, "Reward/Kind2"),
              "ballPicture": ref(own, "Reward/Ball", "UITexture"), "rewardAmountLabel": ref(own, "Reward/AmountLabel", "UILabel"),
              "viewButton": ref(at, "ViewButton"), "infoButton": ref(at, "InfoButton"),
              "currentRankLabel": ref(own, "CurrentRankLabel", "UILabel"), "scoreLabel": ref(own, "ScoreLabel", "UILabel"),
              "progressMarker": ref(own, "Progress/Marker", "Transform"), "progressStart": ref(own, "Progress/Start", "Transform"),
              "progressEnd": ref(own, "Progress/End", "Transform"),
              "nextRankBox": ref(own, "NextRank"), "topRankBox": ref(own, "TopRank"),
              "nextRankIcon": ref(own, "NextRank/Icon", "UISprite"), "nextRankNameLabel": ref(own, "NextRank/NameLabel", "UILabel"),
              "nextRankNameLabel2": ref(own, "NextRank/NameLabel2", "UILabel"),
              "pointsNeededLabel": ref(own, "NextRank/PointsNeededLabel", "UILabel"),
              "nextRankRewardLabel": ref(own, "NextRank/RewardLabel", "UILabel"),
              "overviewRemainingTimeLabel": ref(over, "RemainingLabel", "UILabel"),
              "boundaryRewardLabels": [ref(over, "Boundary%d" % r, "UILabel") for r in (16, 11, 6, 1)],
              "thresholdLabels": [ref(over, "Threshold%d" % r, "UILabel") for r in (15, 10, 5)],
              "topThresholdLabel": ref(over, "TopThreshold", "UILabel")}
    fields.update(top_fields)
    fields.update(over_fields)
    own_view = obj("OwnView", [transform()], [
        label("RemainingLabel", 0, 200, size=16), sprite("RankIcon", -100, 160, 32, 32, "frame", depth=2),
        label("RankNameLabel", 0, 160), label("CurrentRankLabel", 0, 130, size=14),
        label("ScoreCaption", -4, 105, "Score", size=14, pivot=RIGHT), label("ScoreLabel", 4, 105, size=16, pivot=LEFT),
        obj("Reward", [transform(0, 75)], [mark("Kind3", -40, 0, KIND[3]), mark("Kind1", -40, 0, KIND[1]), mark("Kind2", -40, 0, KIND[2]),
                                           obj("Ball", [transform(-40, 0, 14, 14), script("UITexture", {"mPivot": CENTRE, "mDepth": 3})]),
                                           label("AmountLabel", 20, 0, size=14)]),
        obj("Progress", [transform(0, 40)], [sprite("Bar", 0, 0, 240, 6, "white", (0.4, 0.4, 0.5, 1), depth=1),
                                             obj("Start", [transform(-120, 0)]), obj("End", [transform(120, 0)]),
                                             track_marker(-120, 0, size=14)]),
        obj("NextRank", [transform(0, -20)], [sprite("Icon", -100, 0, 24, 24, "frame", depth=2), label("NameLabel", 0, 10, size=14),
                                              label("NameLabel2", 0, -40, size=14), label("PointsNeededLabel", 0, -15, size=14),
                                              label("RewardCaption", -4, -65, "Reward", size=14, pivot=RIGHT),
                                              label("RewardLabel", 4, -65, size=14, pivot=LEFT)]),
        obj("TopRank", [transform(0, -20)], top_rows)])
    overview = obj("OverviewView", [transform()], [label("RemainingLabel", 0, 200, size=16)] + over_rows + [
        label("Boundary%d" % r, -70, 20 - 22 * i, size=14) for i, r in enumerate((16, 11, 6, 1))] + [
        label("Threshold%d" % r, 70, 20 - 22 * i, size=14) for i, r in enumerate((15, 10, 5))] + [
        label("TopThreshold", 70, -46, size=14)], active=False)
    return obj("Entered", [transform(), script("PanelPopupLeagueRankStatusPage", fields)],
               [own_view, overview, button("ViewButton", -70, -150, "Switch", w=110, h=32),
                button("InfoButton", 70, -150, "Info", w=110, h=32)], active=False)


def league_page():
    at = RANK_AT + "/LeaguePage"
    fields = {"topTierPage": ref(at, "TopTier"), "leagueListPage": ref(at, "LeagueList"),
              "notEnteredStatusPage": ref(at, "NotEntered"), "enteredStatusPage": ref(at, "Entered"),
              "subTabButtons": [ref(at, "Sub%d" % i) for i in range(4)],
              "subTabCheckboxes": [ref(at, "Sub%d" % i, "UICheckbox") for i in range(4)],
              "topTierList": ref(at, "TopTier", "PanelPopupLeagueRankTopTierPage"),
              "leagueList": ref(at, "LeagueList", "PanelPopupLeagueRankLeagueListPage"),
              "leagueStatus": ref(at, "Entered", "PanelPopupLeagueRankStatusPage")}
    not_entered = obj("NotEntered", [transform()], [label("Text", 0, 100, "Play a game to enter the league", width=280, size=16)],
                      active=False)
    return obj("LeaguePage", [transform(), script("PanelPopupLeagueRankLeagueTab", fields)],
               [tab("Sub%d" % i, -114 + 76 * i, 235, text, w=72, h=30) for i, text in enumerate(["Top", "L2", "L3", "Me"])] +
               [top_tier_page(at + "/TopTier"), league_list_page(at + "/LeagueList"), not_entered, status_page(at + "/Entered")],
               active=False)


def ranking_popup():
    fields = {"leaguePage": ref(RANK_AT, "LeaguePage"), "rankingPage": ref(RANK_AT, "RankingPage"),
              "leagueTabButton": ref(RANK_AT, "LeagueTab"), "rankingTabButton": ref(RANK_AT, "RankingTab"),
              "leagueTabCheckbox": ref(RANK_AT, "LeagueTab", "UICheckbox"), "rankingTabCheckbox": ref(RANK_AT, "RankingTab", "UICheckbox"),
              "leagueTab": ref(RANK_AT, "LeaguePage", "PanelPopupLeagueRankLeagueTab"),
              "rankingTab": ref(RANK_AT, "RankingPage", "PanelPopupLeagueRankRankingTab")}
    fields["playerInfoPopup"] = ref(INFO_AT, "", INFO)
    close = button("CloseButton", 130, 280, "X", w=40, h=30)
    close["components"].append(script("ClickCloser"))
    return obj(RANK, [transform(), script("UIPanel"), script(RANK, fields)],
               [sprite("Frame", 0, 0, 316, 620), tab("LeagueTab", -80, 280, "League", w=120), tab("RankingTab", 50, 280, "Ranking", w=120),
                close, league_page(), ranking_page()])


def player_info_popup():
    # Its frame lies at 5, in the atlas's draw call with the faces and the bar: they lie above it.
    close = button("CloseButton", -70, -110, "OK", depth=6)
    close["components"].append(script("ClickCloser"))
    bar = gauge("ExperienceBar", 0, 55, 200, 10, (0.3, 0.8, 0.3, 1), depth=6)
    # Sorted by depth as the list it opens over is: a sorting panel's draw calls are queued after
    # every unsorted one, whatever its level, so an unsorted card would lie under the list's rows.
    # The card's widgets lie above the rows' deepest (4).
    return obj(INFO, [transform(), script("UIPanel", {"sortByDepth": 1}), script(INFO, {
        "gradeTexture": ref(INFO_AT, "Grade", "UITexture"), "picture": ref(INFO_AT, "Picture", "UITexture"),
        "levelLabel": ref(INFO_AT, "LevelLabel", "UILabel"), "experienceBar": ref(INFO_AT, "ExperienceBar", "UIFilledSprite"),
        "nameLabel": ref(INFO_AT, "NameLabel", "UILabel"), "rankIcon": ref(INFO_AT, "RankIcon", "UISprite"),
        "rankTypeLabel": ref(INFO_AT, "RankTypeLabel", "UILabel"), "recordLabel": ref(INFO_AT, "RecordLabel", "UILabel"),
        "valueLabel": ref(INFO_AT, "ValueLabel", "UILabel"), "scoreLabel": ref(INFO_AT, "ScoreLabel", "UILabel"),
        "challengeButton": ref(INFO_AT, "ChallengeButton")})],
        [sprite("Frame", 0, 0, 300, 280, depth=5), obj("Picture", [transform(-110, 100, 40, 40), script("UITexture", {"mPivot": CENTRE, "mDepth": 6})]),
         label("NameLabel", 0, 100, width=160, codes=False, depth=7),
         obj("Grade", [transform(110, 100, 32, 32), script("UITexture", {"mPivot": CENTRE, "mDepth": 6})]),
         label("LevelLabel", -120, 55, depth=7), bar, sprite("RankIcon", -90, 15, 28, 28, "frame", depth=6),
         label("RankTypeLabel", 0, 15, depth=7), label("RecordLabel", 0, -20, width=280, size=16, depth=7),
         label("ValueLabel", 0, -45, depth=7), label("ScoreLabel", 0, -70, depth=7),
         button("ChallengeButton", 70, -110, "Challenge", w=110, depth=6), close])


def rate_popup():
    at = GROUP + "/" + RATE
    close = button("CloseButton", 70, -80, "Later")
    close["components"].append(script("ClickCloser"))
    return obj(RATE, [transform(), script("UIPanel"), script(RATE, {
        "rateButton": ref(at, "RateButton"), "rewardLabel": ref(at, "Rewards/RewardLabel", "UILabel"),
        "rewardItems": [ref(at, "Rewards"), ref(at, "RewardMark"), ref(at, "RewardText")], "noRewardItem": ref(at, "NoReward")})],
        [sprite("Frame", 0, 0, 280, 220, depth=5), label("Title", 0, 80, "Rate the game", depth=7),
         obj("Rewards", [transform(0, 30)], [label("RewardLabel", 20, 0, depth=7)]),
         sprite("RewardMark", -40, 30, 20, 20, "icon_gold", depth=6),
         label("RewardText", 0, 0, "for your rating", size=14, depth=7),
         obj("NoReward", [transform(0, 20)], [label("Text", 0, 0, "Tell us what you think", size=14, depth=7)]),
         button("RateButton", -70, -80, "Rate", w=110), close])


def roulette():
    at = ROULETTE
    piece_at = at + "/Wheel/PiecePrefab"

    # Each amount with its kind's icon: gold (kind 1), chips (2), items (5). On a piece the icon
    # stands below the amount, in the result left of it.
    icons = (("Kind1", "icon_gold", TEXT), ("Kind2", "icon_chips", (0.6, 0.9, 1, 1)), ("Kind5", "icon_item", (1, 0.6, 0.9, 1)))

    def kinds(base, on_piece):  # noqa: ARG001
        icon_at, size, amount_at = ((0, -16), 14, (0, 0)) if on_piece else ((-22, 0), 18, (10, 0))
        made = [obj(kind, [transform()], [sprite("Icon", icon_at[0], icon_at[1], size, size, icon, depth=5),
                                          label("AmountLabel", amount_at[0], amount_at[1], size=14, colour=colour, depth=5)])
                for kind, icon, colour in icons]
        made.append(obj("Kind4", [transform()], [obj("Ball", [transform(0, 0, 20, 20), script("UITexture", {"mPivot": CENTRE, "mDepth": 5})])]))
        return made

    def kind_fields(base):
        return {"kind1Object": ref(base, "Kind1"), "kind4Object": ref(base, "Kind4"), "kind5Object": ref(base, "Kind5"),
                "kind2Object": ref(base, "Kind2"), "kind1AmountLabel": ref(base, "Kind1/AmountLabel", "UILabel"),
                "kind5AmountLabel": ref(base, "Kind5/AmountLabel", "UILabel"),
                "kind2AmountLabel": ref(base, "Kind2/AmountLabel", "UILabel"), "ballPicture": ref(base, "Kind4/Ball", "UITexture")}

    piece_fields = kind_fields(piece_at + "/Face")
    piece_fields.update({"evenBackground": ref(piece_at, "Even"), "oddBackground": ref(piece_at, "Odd")})
    piece = obj("PiecePrefab", [transform(), script("PanelRoulettePiece", piece_fields)], [
        sprite("Even", 0, 60, 34, 60, "white", (0.7, 0.25, 0.25, 1), depth=2),
        sprite("Odd", 0, 60, 34, 60, "white", (0.95, 0.9, 0.8, 1), depth=2),
        obj("Face", [transform(0, 75)], kinds(piece_at + "/Face", True))], active=False)
    result_at = at + "/Result"
    result_fields = kind_fields(result_at)
    result_fields["messageLabel"] = ref(result_at, "MessageLabel", "UILabel")
    result = obj("Result", [transform(0, -130), script("PanelRouletteResult", result_fields)],
                 kinds(result_at, False) + [label("MessageLabel", 0, -30, width=280, size=16)], active=False)
    fields = {"wheel": ref(at, "Wheel", "Transform"), "piecePrefab": ref(at, "Wheel/PiecePrefab"),
              "singleSpinButton": ref(at, "Buttons/SingleSpin"), "multipleSpinButton": ref(at, "Buttons/MultipleSpin"),
              "singlePriceLabel": ref(at, "Buttons/SinglePrice", "UILabel"),
              "multiplePriceLabel": ref(at, "Buttons/MultiplePrice", "UILabel"),
              "multipleCountLabel": ref(at, "Buttons/MultipleCount", "UILabel"),
              "resultView": ref(at, "Result", "PanelRouletteResult"), "buttonArea": ref(at, "Buttons"),
              "resultArea": ref(at, "Result"), "resultMarker": ref(at, "ResultMarker")}
    buttons = obj("Buttons", [transform()], [spin_press(button("SingleSpin", -75, -150, "Spin", w=130, h=44)),
                                             spin_press(button("MultipleSpin", 75, -150, "Many", w=130, h=44)),
                                             label("SinglePrice", -75, -185, size=16), label("MultiplePrice", 75, -185, size=16),
                                             label("MultipleCount", 75, -205, size=14)])
    return obj(ROULETTE, [transform(), script("UIPanel"), script(ROULETTE, fields)],
               [sprite("Frame", 0, 0, 316, 620), label("Title", 0, 270, "Roulette"),
                # The wheel turns on its ringed hub under an arrow pointing down at the prize; the
                # result rings the arrow.
                obj("Wheel", [transform(0, 60)], [sprite("Hub", 0, 0, 30, 30, "mark_current", depth=3), piece]),
                sprite("Pointer", 0, 160, 24, 24, "icon_turn", depth=6),
                obj("ResultMarker", [transform(0, 160)], [sprite("Glow", 0, 0, 40, 40, "mark_current", depth=5)], active=False),
                buttons, result])


PANELS = [RANK, INFO, RATE, ROULETTE]


def placed(centre):  # noqa: ARG001
    """The ranking group and the roulette as the level places them."""
    return [{"prefab": "Prefabs/%s.prefab" % GROUP, "name": GROUP, "layer": "UI"},
            {"prefab": "Prefabs/%s.prefab" % ROULETTE, "name": ROULETTE, "layer": "UI", "active": False}]


def main():
    folder = sys.argv[1]
    rank, info, rate = ranking_popup(), player_info_popup(), rate_popup()
    rank["active"] = info["active"] = rate["active"] = False
    write(folder, "Prefabs/%s.prefab" % GROUP, obj(GROUP, [transform()], [rank, info, rate]))
    write(folder, "Prefabs/%s.prefab" % ROULETTE, roulette())


if __name__ == "__main__":
    main()
