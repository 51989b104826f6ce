#!/usr/bin/env python3
"""Writes the start scene's ranking, profile and equipment screens (Prefabs/Rankings.prefab, placed
under its centre anchor): the ranking popup with its player card and the rate popup, the league
button box of the lobby's match screen, the player's profile, the settings it opens, the language
popup the settings open, the ball change popup and the roulette of the equipment phase with its
ten-piece wheel. The ranking popup, card, rate popup and roulette are the screens test level's
(Content/Game/Screens/make_ranking.py); the others are laid out here the same way, one unit per
pixel of that level's 320 x 640 screen, and each panel is scaled by 0.75 to the start scene's
480 lines. It also draws the language popup's flag pictures (Resources/Flags, loaded by their
two-letter names) and the default profile picture every screen shows for a player without one
(Resources/Pictures/DefaultProfile). Run it after changing a layout.

Usage: make_rankings.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_ranking  # noqa: E402
import make_content as kit  # noqa: E402

kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
obj, script, sprite, label, button, transform, ref = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform, kit.ref

ROOT = "Rankings"
AT = ROOT
# Each panel's own scale: the panel manager moves an opened panel under its level's root keeping
# its local transform, so a holder's scale would not stay with it.
SCALE = 0.75
STAGE_BOX = "PanelRankStage"
PROFILE = "PanelProfile"
SETTINGS = "PanelSetting"
LANGUAGE = "PanelPopupLanguage"
BALLS = "PanelPopupChangeBall"
GREEN = (0.3, 0.8, 0.3, 1)


def closer(name, x, y, caption="X", w=40, h=30):
    made = button(name, x, y, caption, w=w, h=h)
    made["components"].append(script("ClickCloser"))
    return made


def panel(name, fields, children):
    return obj(name, [transform(), script("UIPanel"), script(name, fields)], children, active=False)


def checkbox(name, x, y, caption, w=70, h=30):
    made = button(name, x, y, caption, w=w, h=h)
    made["components"].append(script("UICheckbox"))
    return made


def stage_box():
    """The lobby match screen's ranking box: the league button with its rank, or the ranking button."""
    at = STAGE_BOX
    return panel(at, {
        "rankIcon": ref(at, "LeagueButton/RankIcon", "UISprite"), "rankTitleLabel": ref(at, "LeagueButton/TitleLabel", "UILabel"),
        "fallbackObject": ref(at, "LeagueButton/Fallback"), "friendMatchAnchor": ref(at, "FriendAnchor", "Transform"),
        "otherAnchor": ref(at, "OtherAnchor", "Transform"), "leagueButton": ref(at, "LeagueButton"),
        "rankingButton": ref(at, "RankingButton"), "leagueNewsBadge": ref(at, "LeagueButton/News"),
        "rankingNewsBadge": ref(at, "RankingButton/News")}, [
        obj("FriendAnchor", [transform(-60, 160)]), obj("OtherAnchor", [transform(-60, 160)]),
        kit.press_feedback(obj("LeagueButton", [transform(0, 160), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [200, 50, 1]}}], [
            sprite("Face", 0, 0, 200, 50, "button", (0.35, 0.3, 0.6, 1), depth=1),
            sprite("RankIcon", -70, 0, 30, 30, "frame", depth=2),
            obj("Fallback", [transform(-70, 0)], [label("Text", 0, 0, "-", depth=3)], active=False),
            label("TitleLabel", 20, 0, "League", depth=3),
            obj("News", [transform(90, 20)], [sprite("Dot", 0, 0, 16, 16, "button", (0.85, 0.2, 0.2, 1), depth=4)], active=False)])),
        kit.press_feedback(obj("RankingButton", [transform(0, 160), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [200, 50, 1]}}], [
            sprite("Face", 0, 0, 200, 50, "button", (0.35, 0.3, 0.6, 1), depth=1), label("Caption", 0, 0, "Ranking", depth=3),
            obj("News", [transform(90, 20)], [sprite("Dot", 0, 0, 16, 16, "button", (0.85, 0.2, 0.2, 1), depth=4)], active=False)],
            active=False))])


def profile():
    at = PROFILE
    gauge = kit.gauge("ExperienceBar", 0, 190, 200, 10, GREEN)
    item = obj("ItemPrefab", [transform(), script("ProfileItemSlot", {"picture": ref(at, "Items/ItemPrefab/Picture", "UITexture")})],
               [obj("Picture", [transform(0, 0, 40, 40), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 3})])])
    row_at = at + "/History/RowPrefab"

    def cell(name, x):
        c = row_at + "/" + name
        return obj(name, [transform(x, 0), script("MatchHistoryPlayerCell", {
            "picture": ref(c, "Picture", "UITexture"), "winMarks": [ref(c, "Win")], "lossMarks": [ref(c, "Loss")],
            "drawMarks": [ref(c, "Draw")]})], [
            obj("Picture", [transform(0, 0, 20, 20), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 3})]),
            label("Win", 30, 0, "W", colour=GREEN, size=14, depth=3), label("Loss", 30, 0, "L", colour=(1, 0.4, 0.4, 1), size=14, depth=3),
            label("Draw", 30, 0, "D", size=14, depth=3)])
    history_row = obj("RowPrefab", [transform(), script("MatchHistoryRow", {
        "leftCell": ref(row_at, "Left", "MatchHistoryPlayerCell"), "rightCell": ref(row_at, "Right", "MatchHistoryPlayerCell")})],
        [cell("Left", -100), label("Versus", 0, 0, "vs", size=14, depth=3), cell("Right", 60)], active=False)
    return kit.back_closes(panel(at, {
        "picture": ref(at, "Picture", "UITexture"), "levelLabel": ref(at, "LevelLabel", "UILabel"),
        "experienceBar": ref(at, "ExperienceBar", "UIFilledSprite"), "nameLabel": ref(at, "NameLabel", "UILabel"),
        "gradeTexture": ref(at, "Grade", "UITexture"), "gradeIcon": ref(at, "GradeIcon", "UISprite"),
        "socialNameLabel": ref(at, "SocialNameLabel", "UILabel"), "socialConnectButton": ref(at, "ConnectButton"),
        "socialRewardBadge": ref(at, "ConnectReward"), "socialRewardLabel": ref(at, "ConnectReward/Amount", "UILabel"),
        "rankingMarker": ref(at, "RankTrack", "RankingProgressMarker"), "rankIcon": ref(at, "RankIcon", "UISprite"),
        "unrankedMark": ref(at, "Unranked"), "rankTypeLabel": ref(at, "RankTypeLabel", "UILabel"),
        "secondRankTypeLabel": ref(at, "SecondRankTypeLabel", "UILabel"), "statisticsLabel": ref(at, "StatisticsLabel", "UILabel"),
        "recordLabel": ref(at, "RecordLabel", "UILabel"), "recordValueLabel": ref(at, "RecordValueLabel", "UILabel"),
        "totalLabel": ref(at, "TotalLabel", "UILabel"), "dailyLabel": ref(at, "DailyLabel", "UILabel"),
        "history": ref(at, "History", "MatchHistoryList"), "itemCountLabel": ref(at, "ItemCountLabel", "UILabel"),
        "itemSlotPrefab": ref(at, "Items/ItemPrefab"), "itemGrid": ref(at, "Items", "UIGrid"),
        "leaderboardButton": ref(at, "LeaderboardButton"), "achievementButton": ref(at, "AchievementButton"),
        "extraPanelButton": ref(at, "SettingsButton"), "itemNoticeButton": ref(at, "ItemsButton"),
        "extraPanel": ref(AT + "/" + SETTINGS, "", SETTINGS)}, [
        sprite("Frame", 0, 0, 316, 620),
        obj("Picture", [transform(-110, 240, 50, 50), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 2})]),
        label("NameLabel", 0, 255, width=160, codes=False), label("LevelLabel", -130, 190, size=16), gauge,
        obj("Grade", [transform(110, 240, 40, 40), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 2})]),
        sprite("GradeIcon", 110, 200, 20, 20, "frame", depth=2),
        label("SocialNameLabel", 0, 220, codes=False, size=16),
        # The grade points (the chips) along the six grade steps.
        obj("GradeTrack", [transform(0, 171), script("ProfileGradeGauge", {
            "marker": ref(at, "GradeTrack/Marker", "Transform"), "start": ref(at, "GradeTrack/Start", "Transform"),
            "end": ref(at, "GradeTrack/End", "Transform"), "pointsLabel": ref(at, "GradeTrack/Points", "UILabel")})],
            [sprite("Line", 0, 0, 160, 3, "white", depth=1), obj("Start", [transform(-80, 0)]), obj("End", [transform(80, 0)]),
             kit.track_marker(-80, 0, size=12), sprite("PointsIcon", 98, 0, 14, 14, kit.KIND_ICONS[1], depth=3),
             label("Points", 124, 0, size=12, depth=3)]),
        button("ConnectButton", 0, 150, "Connect", w=140, h=34),
        obj("ConnectReward", [transform(100, 150)], [label("Amount", 0, 0, size=14, depth=4)]),
        obj("RankTrack", [transform(0, 110), script("RankingProgressMarker", {
            "marker": ref(at, "RankTrack/Marker", "Transform"), "start": ref(at, "RankTrack/Start", "Transform"),
            "end": ref(at, "RankTrack/End", "Transform")})],
            [sprite("Line", 0, 0, 200, 4, "white", depth=1), obj("Start", [transform(-100, 0)]), obj("End", [transform(100, 0)]),
             kit.track_marker(-100, 0)]),
        sprite("RankIcon", -120, 80, 28, 28, "frame", depth=2),
        obj("Unranked", [transform(-120, 80)], [label("Text", 0, 0, "-", depth=3)], active=False),
        label("RankTypeLabel", 0, 80, size=16), label("SecondRankTypeLabel", 0, 58, size=16),
        label("RecordLabel", 0, 30, width=280, size=16), label("RecordValueLabel", 0, 8, size=16),
        label("TotalLabel", 0, -14, size=16), label("DailyLabel", 0, -36, size=16),
        label("StatisticsLabel", 0, -80, width=280, size=12),
        label("ItemCountLabel", 0, -130, size=16),
        obj("Items", [transform(-100, -170), script("UIGrid", {"arrangement": 0, "cellWidth": 50, "cellHeight": 50})], [item]),
        obj("History", [transform(0, -215), script("MatchHistoryList", {"grid": ref(at, "History", "UIGrid"),
                                                                       "rowPrefab": ref(at, "History/RowPrefab")}),
                        script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 24})], [history_row]),
        button("LeaderboardButton", -100, -265, "Top", w=90, h=34), button("AchievementButton", -100, -265, "Awards", w=90, h=34),
        button("ItemsButton", 0, -265, "Items", w=90, h=34), button("SettingsButton", 100, -265, "Settings", w=90, h=34),
        closer("CloseButton", 135, 285)]))


def settings():
    """The account line, the three option pairs with the language button, the version and the
    rate and support buttons."""
    at = SETTINGS
    options = at + "/Options/"
    option_fields = {"popupButton": ref(options + "LanguageButton", "")}
    option_children = []
    for name, on, off, y in (("Sound", "soundOn", "soundOff", 120), ("Local", "localPushOn", "localPushOff", 80),
                             ("Server", "serverPushOn", "serverPushOff", 40)):
        option_fields[on] = ref(options + name + "On", "", "UICheckbox")
        option_fields[off] = ref(options + name + "Off", "", "UICheckbox")
        option_children += [label(name + "Label", -90, y, name, size=16), checkbox(name + "On", 20, y, "On"),
                            checkbox(name + "Off", 100, y, "Off")]
    option_children.append(button("LanguageButton", 0, 0, "Language", w=160, h=34))
    info = at + "/Info/"
    return kit.back_closes(panel(at, {}, [
        sprite("Frame", 0, 0, 316, 620), label("Title", 0, 270, "Settings"),
        obj("Account", [transform(0, 200), script("PanelSettingsAccount", {
            "nameLabel": ref(at, "Account/NameLabel", "UILabel"), "linkButton": ref(at, "Account/LinkButton")})],
            [label("NameLabel", -40, 0, codes=False, size=16), button("LinkButton", 100, 0, "Link", w=80, h=30)]),
        obj("Options", [transform(), script("PanelSettingsGameOptions", option_fields)], option_children),
        obj("Info", [transform(0, -150), script("PanelSettingsInfo", {
            "versionLabel": ref(info + "VersionLabel", "", "UILabel"), "secondLabel": ref(info + "SecondLabel", "", "UILabel"),
            "popupButton": ref(info + "RateButton", ""), "supportButton": ref(info + "SupportButton", "")})],
            [label("VersionLabel", 0, 40, size=16), label("SecondLabel", 0, 15, size=14),
             button("RateButton", -70, -30, "Rate us", w=120, h=34), button("SupportButton", 70, -30, "Support", w=120, h=34)]),
        closer("CloseButton", 135, 285)]))


def language():
    at = LANGUAGE
    slot_at = at + "/List/Grid/SlotPrefab"
    slot = kit.press_feedback(obj("SlotPrefab", [transform(), script("PanelPopupLanguageSlot", {
        "flagPicture": ref(slot_at, "Flag", "UITexture"), "nameLabel": ref(slot_at, "NameLabel", "UILabel"),
        "selectedObject": ref(slot_at, "Selected"), "unselectedObject": ref(slot_at, "Unselected"),
        "appliedMark": ref(slot_at, "Applied"), "button": ref(slot_at, "")}),
        {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [280, 36, 1]}}], [
        sprite("Selected", 0, 0, 280, 36, "white", (0.25, 0.45, 0.8, 1), depth=1),
        sprite("Unselected", 0, 0, 280, 36, "white", (0.15, 0.17, 0.25, 1), depth=1),
        obj("Flag", [transform(-115, 0, 30, 20), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 2})]),
        label("NameLabel", 0, 0, codes=False, size=16, depth=3),
        obj("Applied", [transform(115, 0)], [label("Text", 0, 0, "*", colour=GREEN, depth=3)])]))
    # The draggable panel drags its own clipping panel: the window between the title and the
    # buttons, the first row's top edge at its top.
    top, bottom = 209, -195
    window = obj("List", [transform(0, (top + bottom) / 2), script("UIPanel", {
        "mClipping": 2, "sortByDepth": 1, "mClipRange": [0, 0, 300, top - bottom]}),
        script("UIDraggablePanel", {"scale": [0, 1, 0], "dragEffect": 2, "showScrollBars": 0})], [
        obj("Grid", [transform(0, 190 - (top + bottom) / 2), script("UIGrid", {"arrangement": 1, "cellWidth": 280, "cellHeight": 38})],
            [slot])])
    return kit.back_closes(panel(at, {"slotPrefab": ref(slot_at, ""), "grid": ref(at, "List/Grid", "UIGrid"),
                      "draggablePanel": ref(at, "List", "UIDraggablePanel"),
                      "confirmButton": ref(at, "ConfirmButton"), "closeButton": ref(at, "CloseButton")}, [
        # The frame under the buttons' faces: the panel's one atlas draw call orders them by depth.
        sprite("Frame", 0, 0, 316, 520), label("Title", 0, 230, "Language", depth=7), window,
        button("ConfirmButton", -70, -220, "OK", w=120, h=40), button("CloseButton", 70, -220, "Cancel", w=120, h=40)]))


# The flag pictures of the language popup's slots, by the two-letter names the slots load them by,
# drawn in large fields of colour so that they read at the slot's 30 x 20.
FLAG_SIZE = (60, 40)
FLAG_CODES = ("us", "fr", "es", "it", "ru", "cn", "tw", "tr", "de", "kr", "jp")
RED, WHITE, BLUE, YELLOW = (206, 17, 38), (255, 255, 255), (0, 56, 168), (255, 206, 0)


def flag(code):
    from PIL import Image, ImageDraw
    w, h = FLAG_SIZE
    image = Image.new("RGB", FLAG_SIZE, WHITE)
    draw = ImageDraw.Draw(image)

    def bands(colours, across):
        for i, colour in enumerate(colours):
            if across:
                draw.rectangle([0, i * h // len(colours), w, (i + 1) * h // len(colours) - 1], fill=colour)
            else:
                draw.rectangle([i * w // len(colours), 0, (i + 1) * w // len(colours) - 1, h], fill=colour)

    def star(cx, cy, r, colour):
        import math
        points = [(cx + (r if k % 2 == 0 else r * 0.4) * math.sin(k * math.pi / 5),
                   cy - (r if k % 2 == 0 else r * 0.4) * math.cos(k * math.pi / 5)) for k in range(10)]
        draw.polygon(points, fill=colour)

    if code == "us":
        bands([RED, WHITE] * 3 + [RED], True)
        draw.rectangle([0, 0, 25, 22], fill=(60, 59, 110))
    elif code == "fr":
        bands([(0, 85, 164), WHITE, (239, 65, 53)], False)
    elif code == "es":
        bands([(170, 21, 27), YELLOW, YELLOW, (170, 21, 27)], True)
    elif code == "it":
        bands([(0, 146, 70), WHITE, RED], False)
    elif code == "ru":
        bands([WHITE, BLUE, (213, 43, 30)], True)
    elif code == "cn":
        image.paste((222, 41, 16), [0, 0, w, h])
        star(12, 11, 8, YELLOW)
    elif code == "tw":
        image.paste((254, 0, 0), [0, 0, w, h])
        draw.rectangle([0, 0, 29, 19], fill=(0, 0, 149))
        draw.ellipse([9, 4, 20, 15], fill=WHITE)
    elif code == "tr":
        image.paste((227, 10, 23), [0, 0, w, h])
        draw.ellipse([10, 8, 34, 32], fill=WHITE)
        draw.ellipse([15, 10, 35, 30], fill=(227, 10, 23))
        star(40, 20, 6, WHITE)
    elif code == "de":
        bands([(0, 0, 0), (221, 0, 0), YELLOW], True)
    elif code == "kr":
        draw.pieslice([18, 8, 42, 32], 180, 360, fill=(205, 46, 58))
        draw.pieslice([18, 8, 42, 32], 0, 180, fill=(0, 71, 160))
        for x0, y0 in ((4, 4), (48, 4), (4, 30), (48, 30)):
            draw.rectangle([x0, y0, x0 + 7, y0 + 5], fill=(0, 0, 0))
    elif code == "jp":
        draw.ellipse([18, 8, 42, 32], fill=(188, 0, 45))
    else:
        raise SystemExit("no flag drawn for %s" % code)
    return image


def write_flags(folder):
    """Each flag of the slots' table of languages (PanelPopupLanguageSlot), as a picture of the resources."""
    target = os.path.join(folder, "Resources", "Flags")
    os.makedirs(target, exist_ok=True)
    for code in FLAG_CODES:
        flag(code).save(os.path.join(target, code + ".png"), optimize=True)
        kit.write(folder, "Resources/Flags/%s.asset" % code, {"class": "Texture2D", "import": {"png": code + ".png"}})


# The default profile picture (AccountInfoManager.DefaultPicturePath): a pale head and shoulders on
# slate blue, in large fields so that it reads at the cards' 30 x 30.
PROFILE_SIZE = (64, 64)
SLATE, PALE = (70, 100, 150), (215, 222, 235)


# The picture of a social player without an id (AccountInfoManager.NoIdPicturePath): the same
# figure in greys, as no picture can be had for them.
DIM, GREY = (88, 92, 100), (160, 164, 172)
# The grade pictures a grade name names (Pictures/Grade0 to Grade6, one a grade step): a disc of
# the step's colour, the atlas's grade icon colour, ringed pale on slate, as large at 32 x 32.
GRADE_SIZE = (32, 32)


def default_profile(field=SLATE, figure=PALE):
    from PIL import Image, ImageDraw
    w, h = PROFILE_SIZE
    image = Image.new("RGB", PROFILE_SIZE, field)
    draw = ImageDraw.Draw(image)
    draw.ellipse([w // 2 - 13, 10, w // 2 + 13, 36], fill=figure)
    draw.ellipse([w // 2 - 26, 40, w // 2 + 26, h + 30], fill=figure)
    return image


def grade_colours(folder):
    with open(os.path.join(folder, "Atlas", "atlas.json"), encoding="utf-8") as atlas:
        images = {image["name"]: image for image in kit.json.load(atlas)["images"]}
    return [tuple(images["grade_icon_%d" % step]["icon"]["colour"][:3]) for step in range(7)]


def grade_picture(colour):
    from PIL import Image, ImageDraw
    w, h = GRADE_SIZE
    image = Image.new("RGB", GRADE_SIZE, SLATE)
    draw = ImageDraw.Draw(image)
    draw.ellipse([2, 2, w - 3, h - 3], fill=PALE)
    draw.ellipse([6, 6, w - 7, h - 7], fill=colour)
    return image


def write_pictures(folder):
    target = os.path.join(folder, "Resources", "Pictures")
    os.makedirs(target, exist_ok=True)
    pictures = [("DefaultProfile", default_profile()), ("NoIdProfile", default_profile(DIM, GREY))]
    pictures += [("Grade%d" % step, grade_picture(colour)) for step, colour in enumerate(grade_colours(folder))]
    for name, image in pictures:
        image.save(os.path.join(target, name + ".png"), optimize=True)
        kit.write(folder, "Resources/Pictures/%s.asset" % name, {"class": "Texture2D", "import": {"png": name + ".png"}})


def ball_change():
    at = BALLS
    made = kit.ball_shop()
    # The shop's equipment page with the popup's ball and pin-set slots and both balances, named
    # as this popup.
    text = kit.json.dumps(made).replace('"PanelShopBall/', '"%s/' % at).replace('"PanelShopBallSlot"', '"PanelPopupChangeBallSlot"')
    text = text.replace('"ShopPinSlot"', '"PanelPopupChangePinSlot"')
    made = kit.json.loads(text)
    made["name"] = at
    for component in made["components"]:
        if component.get("script") == "PanelShopBall":
            component["script"] = at
            component["fields"].update({"balance0Label": ref(at, "Balance0Label", "UILabel"),
                                        "balance1Label": ref(at, "Balance1Label", "UILabel")})
    # Each balance beside its kind's icon, as the equipment screen's status bar marks them.
    made["children"] += [sprite("Balance0Icon", -106, 280, 16, 16, "icon_gold", depth=2), label("Balance0Label", -80, 280, size=16),
                         sprite("Balance1Icon", 4, 280, 16, 16, "icon_chips", depth=2), label("Balance1Label", 40, 280, size=16),
                         closer("CloseButton", 131, 280)]
    made["active"] = False
    return kit.back_closes(made)


def roulette():
    made = make_ranking.roulette()
    made["active"] = False
    # The equipment phase's way back to the lobby, where the lobby's games screens have it.
    made["children"].append(button("BackButton", -147, 200, "Back", w=106, h=40))
    return made


def rankings():
    # References start at the prefab's root: the panels' own start at their panel.
    group = kit.under_root(make_ranking_group(), AT, {make_ranking.GROUP})
    panels = [stage_box(), profile(), settings(), language(), ball_change(), roulette()]
    names = {p["name"] for p in panels}
    placed = [group] + [kit.under_root(p, AT, names) for p in panels]
    for panel_object in group["children"] + placed[1:]:
        panel_object["components"][0]["fields"]["m_LocalScale"] = [SCALE, SCALE, 1]
    return obj(ROOT, [transform()], placed)


def make_ranking_group():
    rank, info, rate = make_ranking.ranking_popup(), make_ranking.player_info_popup(), make_ranking.rate_popup()
    rank["active"] = info["active"] = rate["active"] = False
    for made in (rank, info, rate):
        kit.back_closes(made)
    return obj(make_ranking.GROUP, [transform()], [rank, info, rate])


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Prefabs"), exist_ok=True)
    kit.write(folder, "Prefabs/%s.prefab" % ROOT, kit.popup_tweens(rankings()))
    write_flags(folder)
    write_pictures(folder)


if __name__ == "__main__":
    main()
