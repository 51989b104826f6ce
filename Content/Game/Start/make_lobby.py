#!/usr/bin/env python3
"""Writes the lobby's screens (Prefabs/Lobby.prefab: the status bar, the top bar, the home screen
with play menu and shortcuts, the match screen with its side menu and grade panel and the item
list the side menu opens, the stage-select screen, make_stage_select.py) and those of the
slot machine's phase and the roulette (Prefabs/Games.prefab; the slot machine's own screen is
make_slot_machine.py's, the roulette's make_rankings.py's), placed under the start scene's centre anchor. Laid out one unit per screen pixel around the centre of the 320 x 480
screen, with the screens test level's atlas and font. Run it after changing a layout.

Usage: make_lobby.py <Content/Game/Start>"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402
import make_stage_select  # noqa: E402
import make_social  # noqa: E402
import make_small_popups  # noqa: E402

# The screens content's atlas, font and clips, linked into the start content (Atlas, Fonts, Clips).
kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
obj, script, sprite, label, button, transform = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform

LOBBY = "Lobby"
GAMES = "Games"
ROOT = LOBBY
# The stage the match screen plays (Content/Game/Tables).
MATCH_STAGE = 2
# The sparks a play button gives off when tapped (the result menu's material). They are the
# lobby's own, not the button's panel's, so they fly on while the tapped screen closes.
PLAY_SPARKS = (255, 236, 140, 255)
PLAY_SPARK_SECONDS = 0.4
PLAY_SPARK_MATERIAL = "Effects/TouchSpark.asset"


def ref(path, component=None):
    return kit.ref(ROOT, path, component)


def panel(name, script_name, fields, children, panel_fields=None, closers=()):
    return obj(name, [transform(), script("UIPanel", panel_fields), script(script_name, fields)] + list(closers), children,
               active=False)


def status_bar():
    name = "Status Bar"
    p = name + "/"
    bar = kit.gauge("ExperienceBar", 0, 178, 200, 8, (0.3, 0.8, 0.3, 1), depth=1)
    balance = obj("SecondBalance", [transform(80, 196), {"class": "Animation", "fields": {
        "m_PlayAutomatically": False,
        "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in kit.BALANCE_CLIPS]}}],
        [label("SecondBalanceLabel", 0, 0)])
    fields = {"nameLabel": ref(p + "NameLabel", "UILabel"), "pictureWidget": ref(p + "Picture", "UITexture"),
              "gradeWidget": ref(p + "Grade", "UISprite"), "levelLabel": ref(p + "LevelLabel", "UILabel"),
              "experienceBar": ref(p + "ExperienceBar", "UIFilledSprite"),
              "firstBalanceLabel": ref(p + "FirstBalanceLabel", "UILabel"),
              "secondBalanceLabel": ref(p + "SecondBalance/SecondBalanceLabel", "UILabel"),
              "firstShopButton": ref(p + "FirstShopButton"), "secondShopButton": ref(p + "SecondShopButton"),
              "playerButton": ref(p + "PlayerButton"), "balanceAnimation": ref(p + "SecondBalance", "Animation"),
              "increaseClip": "BalanceIncrease", "decreaseClip": "BalanceDecrease", "idleClip": "BalanceIdle",
              "inviteBadge": ref(p + "InviteBadge", "InviteFriendBadge")}
    # The time left on the player's gift timer, beside the experience bar.
    wait = label("WaitLabel", 128, 181, size=10)
    wait["components"].append(script("WaitCountdownLabel", {"label": ref(p + "WaitLabel", "UILabel")}))
    # The friend invited to a match, below the top bar's buttons while the invitation runs.
    invite = obj("InviteBadge", [transform(0, 120), script("InviteFriendBadge", {
        "pictureWidget": ref(p + "InviteBadge/Picture", "UITexture"), "nameLabel": ref(p + "InviteBadge/Name", "UILabel")})],
        [obj("Picture", [transform(-40, 0, 14, 14), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 3})]),
         label("Name", 10, 0, depth=3, codes=False, size=12)], active=False)
    return panel(name, "PanelLobbyStatus", fields, [invite,
        sprite("Frame", 0, 205, 316, 66),
        obj("Picture", [transform(-135, 222, 28, 28), script("UITexture", {"mPivot": kit.CENTRE})]),
        label("NameLabel", -50, 222, codes=False), sprite("Grade", 135, 222, 24, 24, "frame", depth=1), label("LevelLabel", 80, 222),
        bar, wait, label("FirstBalanceLabel", -80, 196), balance,
        # What each number counts: the level's star, the gold coin, the chips.
        sprite("LevelIcon", 62, 222, 16, 16, "icon_xp", depth=2), sprite("GoldIcon", -110, 196, 18, 18, "icon_gold", depth=2),
        sprite("ChipsIcon", 38, 196, 18, 18, "icon_chips", depth=2),
        button("FirstShopButton", -138, 196, "+", w=24, h=20), button("SecondShopButton", 138, 196, "+", w=24, h=20),
        button("PlayerButton", 0, 196, "Me", w=44, h=20)])


def top_bar():
    name = "Top Bar"
    return panel(name, "PanelLobbyTop", {"homeButton": ref(name + "/HomeButton"), "backButton": ref(name + "/BackButton")},
                 [button("HomeButton", -110, 150, "Home", w=80, h=30, size=make_social.TOP_BAR_CAPTION),
                  button("BackButton", -110, 150, "Back", w=80, h=30, size=make_social.TOP_BAR_CAPTION)] +
                 make_social.top_bar_openers())


def play_menu():
    """The home screen's play menu, with the friend requests on its invitation button, the rewards
    for linking the social account and for inviting on either side of it and the next paying
    level's reward below it."""
    name = "Play Menu"
    p = name + "/"
    buttons = [("FirstModeButton", 80, "Random match"), ("SecondModeButton", 30, "Stage"),
               ("InvitationButton", -20, "Invite a friend"), ("ThirdModeButton", -70, "Second match")]
    fields = {"firstModeButton": ref(name + "/FirstModeButton"), "secondModeButton": ref(name + "/SecondModeButton"),
              "invitationButton": ref(name + "/InvitationButton"), "thirdModeButton": ref(name + "/ThirdModeButton")}
    made = [button(b, 0, y, text, w=200, h=40) for b, y, text in buttons]
    for b in (made[0], made[1], made[3]):
        sparkle(b)
    made[2]["children"].append(obj("Requests", [transform(), script("FriendRequestBadge", {
        "badgeObject": ref(p + "InvitationButton/Requests/Badge"),
        "countLabel": ref(p + "InvitationButton/Requests/Badge/Count", "UILabel")})], [count_badge("Badge", 92, 14)]))
    social = reward_kind_view("SocialRewardView", p, "SocialReward", -133, -20,
                              {"flagSetObject": ref(p + "SocialReward/Linked"), "flagClearObject": ref(p + "SocialReward/NotLinked")},
                              [label("Linked", -10, 10, "linked", size=12), label("NotLinked", -10, 10, "link", size=12)], mark_x=16)
    # A tap on what linking earns opens the social-link reward panel.
    social["components"].insert(1, {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [50, 60, 1]}})
    kit.press_feedback(social)
    made += [social, reward_kind_view("InviteRewardView", p, "InviteReward", 133, -20), next_level_view(p, 0, -108)]
    fields.update(social_link_fields(p))
    made += social_link_parts(p)
    return panel(name, "PanelLobbyPlayMenu", fields, made)


def social_link_fields(p):
    """The play menu's references to its social-link parts (social_link_parts)."""
    return {"socialLinkButton": ref(p + "SocialLinkButton"), "inviteRewardButton": ref(p + "InviteRewardButton"),
            "linkedObject": ref(p + "LinkedMark"), "rewardAvailableObject": ref(p + "InviteRewardLabel"),
            "unlinkedRewardObject": ref(p + "UnlinkedReward"), "unlinkedPlainObject": ref(p + "UnlinkedPlain"),
            "friendList": ref(p + "FriendList", "FriendInviteList"),
            "inviteRewardLabel": ref(p + "InviteRewardLabel", "UILabel"),
            "inviteRewardView": ref(p + "InviteReward", "InviteRewardView"),
            "socialPageAddress": "https://social.korva-bowling.invalid/page"}


def social_link_parts(p):
    """Left of the mode buttons the link button (while not linked, with what linking earns) or the
    linked mark; right of them the invitation reward's claim button and amount (linked, not yet
    claimed); above them, once claimed, up to four friends to invite."""
    slot = p + "FriendList/Grid/Slot/"
    template = obj("Slot", [transform(), script("FriendInviteSlot", {
        "pictureWidget": ref(slot + "Picture", "UITexture"), "inviteButton": ref(slot + "InviteButton")})], [
        obj("Picture", [transform(-12, 0, 22, 22), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 3})]),
        button("InviteButton", 14, 0, "+", w=24, h=22)], active=False)
    friends = obj("FriendList", [transform(0, 118), script("FriendInviteList", {
        "grid": ref(p + "FriendList/Grid", "UIGrid"), "slotTemplate": ref(p + "FriendList/Grid/Slot"),
        "extraObjects": [ref(p + "FriendList/Title")]})], [
        label("Title", -130, 0, "Invite", size=12),
        obj("Grid", [transform(-66, 0), script("UIGrid", {"cellWidth": 60, "cellHeight": 24})], [template])], active=False)
    # Clear of the screen's edge: the caption above the button is wider than the button.
    return [button("SocialLinkButton", -128, 40, "Link", w=46, h=26, size=16),
            label("UnlinkedReward", -128, 62, "+reward", size=12), label("UnlinkedPlain", -128, 62, "friends", size=12),
            label("LinkedMark", -128, 40, "linked", size=12),
            button("InviteRewardButton", 135, 40, "Claim", w=46, h=26), label("InviteRewardLabel", 135, 62, size=12),
            friends]


def shortcuts():
    name = "Shortcuts"
    children = []
    for i, (b, x, text) in enumerate((("SlotMachineButton", -80, "Slots"), ("RouletteButton", 80, "Roulette"))):
        badge = obj("Badge%d" % i, [transform(x + 50, -150)],
                    [sprite("Dot", 0, 0, 26, 26, "button", (0.85, 0.2, 0.2, 1), depth=4), label("Count", 0, 0, "0", depth=5)],
                    active=False)
        children += [button(b, x, -170, text, w=130, h=44), badge]
    fields = {"slotMachineButton": ref(name + "/SlotMachineButton"), "rouletteButton": ref(name + "/RouletteButton"),
              "badgeObjects": [ref(name + "/Badge0"), ref(name + "/Badge1")],
              "countLabels": [ref(name + "/Badge0/Count", "UILabel"), ref(name + "/Badge1/Count", "UILabel")]}
    return panel(name, "PanelLobbyShortcuts", fields, children)


def sparkle(made):
    """The button sparks (play_sparks) when tapped."""
    made["components"].append(script("ClickParticlePlayer", {
        "particles": [ref(made["name"] + " Sparks", "ParticleSystem")], "delay": 0}))
    return made


def play_spark_burst(name, x, y):
    return kit.spark_burst(name, PLAY_SPARKS, PLAY_SPARK_SECONDS, 16, PLAY_SPARK_MATERIAL, x, y)


def play_sparks():
    """The play buttons' sparks, each at its button (their panels lie at the centre)."""
    places = [("FirstModeButton", 0, 80), ("SecondModeButton", 0, 30), ("ThirdModeButton", 0, -70), ("PlayButton", 0, 0)]
    return [play_spark_burst(name + " Sparks", x, y) for name, x, y in places]


def entry_screen(name, script_name, title, caption, stage, children=()):
    return panel(name, script_name, {"playButton": ref(name + "/PlayButton"), "stageId": stage},
                 [label("Title", 0, 80, title), sparkle(button("PlayButton", 0, 0, caption, w=200, h=50))] + list(children))


def slot_shortcut():
    """The match screen's companion: the slot machine, with the plays waiting (slot-machine plays
    or draws, whichever are more) on its badge, and the invitation."""
    name = "Slot Shortcut"
    p = name + "/PlayCount/"
    plays = obj("PlayCount", [transform(), script("PlayCountBadge", {
        "badgeObject": ref(p + "Badge"), "countLabel": ref(p + "Badge/Count", "UILabel")})], [
        obj("Badge", [transform(-30, -150)],
            [sprite("Dot", 0, 0, 26, 26, "button", (0.85, 0.2, 0.2, 1), depth=4), label("Count", 0, 0, "0", depth=5)],
            active=False)])
    return panel(name, "PanelSlotShortcut", {"slotMachineButton": ref(name + "/SlotMachineButton"),
                                             "invitationButton": ref(name + "/InvitationButton"),
                                             "invitationOnlyObject": ref(name + "/InvitationButton")},
                 [button("SlotMachineButton", -80, -170, "Slots", w=130, h=44), plays,
                  button("InvitationButton", 80, -170, "Invite", w=130, h=44)])


def next_level_view(at, x, y):
    """NextLevelRewardView below path at: the three kinds' amounts and the level it needs."""
    kinds = [obj("Kind%d" % k, [transform(-80 + 80 * k, 0)], [sprite("Icon", -12, 0, 18, 18, kit.KIND_ICONS[k], depth=2),
                                                               label("Amount", 0, 0, size=14, pivot=kit.LEFT)])
             for k in range(3)]
    return obj("NextLevel", [transform(x, y), script("NextLevelRewardView", {
        "kindObjects": [ref(at + "NextLevel/Badge/Kind%d" % k) for k in range(3)],
        "amountLabels": [ref(at + "NextLevel/Badge/Kind%d/Amount" % k, "UILabel") for k in range(3)],
        "badgeObject": ref(at + "NextLevel/Badge"), "levelLabel": ref(at + "NextLevel/LevelLabel", "UILabel")})],
        [obj("Badge", [transform()], kinds), label("LevelLabel", 0, -18, width=300, size=14)])


def count_badge(name, x, y):
    return obj(name, [transform(x, y)], [sprite("Dot", 0, 0, 20, 20, "button", (0.85, 0.2, 0.2, 1), depth=4),
                                         label("Count", 0, 0, size=14, depth=5)], active=False)


def reward_kind_view(script_name, at, name, x, y, extra=None, children=(), mark_x=0):
    """A RewardKindView (the invite or social-link reward): one object per kind, the amounts. Two
    rows in the play menu's narrow side columns: the kind's icon (after the social view's
    caption), then the amount over the kind's name."""
    p = at + name + "/"
    fields = {"otherKindsObject": ref(p + "Other"), "kind1Object": ref(p + "Kind1"), "kind0Object": ref(p + "Kind0"),
              "kind2Object": ref(p + "Kind2"), "kind1AmountLabel": ref(p + "Kind1/Amount", "UILabel"),
              "amountLabel": ref(p + "Other/Amount", "UILabel"), "kindNameLabel": ref(p + "KindName", "UILabel")}
    fields.update(extra or {})
    return obj(name, [transform(x, y), script(script_name, fields)], [
        obj("Other", [transform()], [label("Amount", 0, -8, size=12)]),
        obj("Kind1", [transform()], [sprite("Mark", mark_x, 10, 16, 16, "icon_chips", depth=2),
                                     label("Amount", 0, -8, size=12)]),
        obj("Kind0", [transform()], [sprite("Mark", mark_x, 10, 16, 16, "icon_gold", depth=2)]),
        obj("Kind2", [transform()], [sprite("Mark", mark_x, 10, 16, 16, "icon_ticket", depth=2)]),
        label("KindName", 0, -21, size=10)] + list(children))


def side_menu():
    """The match screen's side menu, one row above the shortcuts; the shop button carries the
    shop's badge (new mark or notice count, the sale's time left above it)."""
    name = "Side Menu"
    p = name + "/"
    back = button("BackButton", -117, -118, "Back", w=74, h=34)
    back["active"] = False
    shop = button("ShopButton", 39, -118, "Shop", w=74, h=34)
    shop["children"].append(obj("Badge", [transform(), script("ShopButtonBadge", {
        "countObject": ref(p + "ShopButton/Badge/Count"), "countLabel": ref(p + "ShopButton/Badge/Count/Count", "UILabel"),
        "newMarkObject": ref(p + "ShopButton/Badge/New"), "offerTimeLabel": ref(p + "ShopButton/Badge/OfferTime", "UILabel")})],
        [count_badge("Count", 32, 18), obj("New", [transform(30, 18)], [label("Mark", 0, 0, "new", size=12, depth=5)], active=False),
         label("OfferTime", 0, 24, size=12)]))
    return panel(name, "PanelLobbySideMenu", {
        "specialShopButton": ref(p + "SpecialShopButton"), "backButton": ref(p + "BackButton"),
        "itemButton": ref(p + "ItemButton"), "shopButton": ref(p + "ShopButton"), "popupButton": ref(p + "PopupButton")}, [
        button("SpecialShopButton", -117, -118, "Special", w=74, h=34), back,
        button("ItemButton", -39, -118, "Items", w=74, h=34), shop, button("PopupButton", 117, -118, "News", w=74, h=34)])


# The grade panel's marker track (layout x from, to, y).
GRADE_TRACK = (-120, 100, -72)


def grade_panel(at):
    """The match screen's grade, part of the screen below path at (it redraws itself from its
    first frame): its picture, name and chips (a tap on the picture or name opens the grade
    status), the marker along the six grades' track, and the button to the player's own profile."""
    name = "Grade Panel"
    p = at + name + "/"
    x0, x1, y = GRADE_TRACK
    return obj(name, [transform(), script("PanelLobbyGrade", {
        "gradeSprite": ref(p + "Grade", "UISprite"), "gradeLabel": ref(p + "GradeLabel", "UILabel"),
        "progressMarker": ref(p + "Marker", "Transform"), "trackStart": ref(p + "TrackStart", "Transform"),
        "trackEnd": ref(p + "TrackEnd", "Transform"), "gradePointLabel": ref(p + "GradePointLabel", "UILabel"),
        "playerButton": ref(p + "PlayerButton")})], [
        sprite("Grade", -135, -45, 22, 22, "frame", depth=1), label("GradeLabel", -70, -45, size=16),
        sprite("GradePointIcon", 4, -45, 16, 16, "icon_chips", depth=2), label("GradePointLabel", 40, -45, size=16),
        button("PlayerButton", 130, -60, "Me", w=44, h=30),
        sprite("Track", (x0 + x1) / 2, y, x1 - x0, 4, "white", (0.5, 0.5, 0.5, 1), depth=1),
        obj("TrackStart", [transform(x0, y)]), obj("TrackEnd", [transform(x1, y)]),
        kit.track_marker(x0, y)] + make_social.grade_openers() +
        [make_small_popups.grade_status_opener()])


def last_pins(at):
    """Above the match screen's title, the last game's pins standing when its last turn began: a
    lit pin for each pin standing, a dim one for each down; none before a game."""
    name = "Last Pins"
    p = at + name + "/"
    dots = []
    for i in range(10):
        x = -90 + 20 * i
        dots.append(obj("On%d" % i, [transform(x, 112)], [sprite("Pin", 0, 0, 16, 16, "slot_pin", depth=2)], active=False))
        dots.append(obj("Off%d" % i, [transform(x, 112)], [sprite("Pin", 0, 0, 16, 16, "slot_pin", (0.3, 0.3, 0.35, 0.7), depth=2)],
                        active=False))
    return obj(name, [transform(), script("FlagArrayView", {
        "onObjects": [ref(p + "On%d" % i) for i in range(10)], "offObjects": [ref(p + "Off%d" % i) for i in range(10)]})], dots)


# The item book's panel draws each material's widgets in one call, queued by its deepest widget:
# its pictures lie deeper than every atlas widget (8) and caption (9), or the atlas's call, frame
# included, would cover them.
BOOK_PICTURE_DEPTH = 10


def item_list():
    """The item list the side menu's item button opens (the achievement notifier's list panel):
    the player's overall progress, one page of items at a time with its page buttons; its close
    button and the back key close it."""
    name = "Item List"
    p = name + "/"
    slot = p + "Grid/Slot/"
    gauge = kit.gauge("ProgressGauge", 0, 150, 240, 10, (0.3, 0.8, 0.3, 1), depth=8)
    template = obj("Slot", [transform(), script("ItemCollectionSlot", {
        "picture": ref(slot + "Picture", "UITexture"), "shortNameLabel": ref(slot + "ShortName", "UILabel"),
        "longNameLabel": ref(slot + "LongName", "UILabel"), "shortSecondLabel": ref(slot + "ShortSecond", "UILabel"),
        "longSecondLabel": ref(slot + "LongSecond", "UILabel"), "completedMark": ref(slot + "Completed"),
        "progressGauge": ref(slot + "Gauge", "UISprite"), "progressLabel": ref(slot + "ProgressLabel", "UILabel"),
        "ballReward": ref(slot + "BallReward"), "ballIcon": ref(slot + "BallReward/Icon", "UITexture"),
        "currencyReward": ref(slot + "CurrencyReward"), "rewardKindIcon": ref(slot + "CurrencyReward/Kind", "UISprite"),
        "rewardAmountLabel": ref(slot + "CurrencyReward/Amount", "UILabel")})], [
        obj("Picture", [transform(-120, 0, 32, 32), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": BOOK_PICTURE_DEPTH})]),
        label("ShortName", -10, 10, size=14, depth=9), label("LongName", -10, 10, size=12, depth=9),
        label("ShortSecond", -10, -8, size=12, depth=9), label("LongSecond", -10, -8, size=10, depth=9),
        obj("Completed", [transform(110, 0)], [label("Mark", 0, 0, "done", size=12, depth=9)]),
        sprite("Gauge", 60, -8, 60, 6, "white", (0.3, 0.8, 0.3, 1), depth=8), label("ProgressLabel", 60, 6, size=12, depth=9),
        obj("BallReward", [transform(110, 0)], [obj("Icon", [transform(0, 0, 24, 24), script("UITexture", {"mPivot": kit.CENTRE,
                                                                                                          "mDepth": BOOK_PICTURE_DEPTH})])]),
        obj("CurrencyReward", [transform(110, 0)], [sprite("Kind", 0, 6, 14, 14, "frame", depth=8), label("Amount", 0, -8, size=12, depth=9)])],
        active=False)
    return panel(name, "PanelItemCollection", {
        "progressGauge": ref(p + "ProgressGauge", "UIFilledSprite"), "progressLabel": ref(p + "ProgressLabel", "UILabel"),
        "pageLabel": ref(p + "PageLabel", "UILabel"), "previousButton": ref(p + "PreviousButton"),
        "nextButton": ref(p + "NextButton"), "slotPrefab": ref(p + "Grid/Slot"), "grid": ref(p + "Grid", "UIGrid")}, [
        sprite("Frame", 0, 0, 310, 400, depth=6), label("Title", 0, 180, "Items", depth=9), gauge,
        label("ProgressLabel", 0, 132, size=14, depth=9),
        obj("Grid", [transform(0, 100), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 40, "sortByName": 1})],
            [template]),
        label("PageLabel", 0, -170, size=14, depth=9),
        button("PreviousButton", -110, -170, "<", w=50, h=30), button("NextButton", 110, -170, ">", w=50, h=30),
        kit.press_feedback(obj("CloseButton", [transform(135, 180), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [30, 30, 1]}},
                            script("ClickCloser")], [label("Caption", 0, 0, "x", depth=9)]))], panel_fields={"sortByDepth": 1},
        closers=[script("BackKeyCloser")])


def lobby():
    # The special shop's entry; no screen of the game is its special shop yet.
    return obj(LOBBY, [transform(), script("ShopEntryController")], [
        status_bar(), top_bar(), play_menu(), shortcuts(), slot_shortcut(), side_menu(), item_list(),
        entry_screen("Match Screen", "PanelLobbyMatch", "Online match", "Find an opponent", MATCH_STAGE,
                     [grade_panel("Match Screen/")] + make_social.match_openers() + [last_pins("Match Screen/")]),
        make_stage_select.stage_select(ref, make_stage_select.NAME)] + play_sparks())


def games_status_bar():
    """The balances over the slot machine and the roulette."""
    name = "Games Status Bar"
    p = name + "/"
    return panel(name, "PanelStatusBar", {
        "firstBalanceLabel": ref(p + "FirstBalanceLabel", "UILabel"), "secondBalanceLabel": ref(p + "SecondBalanceLabel", "UILabel"),
        "ticketLabel": ref(p + "TicketLabel", "UILabel"), "firstShopButton": ref(p + "FirstShopButton"),
        "ticketShopButton": ref(p + "TicketShopButton")}, [
        sprite("Frame", 0, 210, 316, 50), label("FirstBalanceLabel", -78, 210), label("SecondBalanceLabel", 15, 210),
        label("TicketLabel", 105, 210),
        # What each number counts, as the lobby's status bar marks it: the gold coin, the chips, the tickets.
        sprite("GoldIcon", -120, 210, 18, 18, "icon_gold", depth=2), sprite("ChipsIcon", -30, 210, 18, 18, "icon_chips", depth=2),
        sprite("TicketIcon", 66, 210, 18, 18, "icon_ticket", depth=2),
        button("FirstShopButton", -145, 210, "+", w=20, h=20), button("TicketShopButton", 145, 210, "+", w=20, h=20)])


def back_popup(name):
    """The one-button popup whose reply goes back to the lobby."""
    return panel(name, "PanelReplyPopup", {"replyButton": ref(name + "/ReplyButton")},
                 [button("ReplyButton", 110, 150, "Lobby", w=80, h=30)])


def games():
    # References inside a prefab start from its root's name.
    global ROOT
    ROOT = GAMES
    made = obj(GAMES, [transform()], [games_status_bar(), back_popup("Slot Back Popup"),
                                       back_popup("Roulette Back Popup")])
    ROOT = LOBBY
    return made


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Prefabs"), exist_ok=True)
    kit.write(folder, "Prefabs/Lobby.prefab", lobby())
    kit.write(folder, "Prefabs/Games.prefab", kit.popup_tweens(games()))


if __name__ == "__main__":
    main()
