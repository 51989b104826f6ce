#!/usr/bin/env python3
"""Writes the social screens of the game's start scene (Prefabs/Social Screens.prefab, placed under
its centre anchor): the social-link reward panel (which the play menu's link reward opens), the
player search (its popup F, which the friend screen's search button opens), the prizes and league
popups of the match screen, the league panel with the league's prizes and rank to share, and the
new balls popup, laid out one unit per pixel of the 320 x 480 screen. The other prefabs' generators take from here the panels they hold
of this area: the timer purchase and the friend gift popup (make_chips_popups.py, in its
640-point layouts), the friend screen's tabs and search button and the invite-friends popup its
tabs open (make_popups.py), and the lobby's openers (make_lobby.py). Every panel here closes by
its close button and by the back key. Run it after changing a layout.

Usage: make_social.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402
import make_chips as chips  # noqa: E402

obj, script, sprite, label, button, transform, ref = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform, kit.ref

ROOT = "Social Screens"
kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}


def r(path, component=None):
    """A reference by the whole path from the prefab's root."""
    return kit.ref(path, None, component)


def closable(made, x, y, depth=9, companions=None):
    """The panel closes by its close button (a click) and by the device's back key, with the
    companions (references) it is opened with."""
    with_them = {"companions": companions} if companions else None
    made["components"].append(script("BackKeyCloser", with_them))
    made["children"].append(kit.press_feedback(obj("CloseButton", [transform(x, y), {"class": "BoxCollider", "fields": {
        "m_IsTrigger": True, "m_Size": [34, 34, 1]}}, script("ClickCloser", with_them)],
        [sprite("Face", 0, 0, 30, 30, "button", (0.7, 0.25, 0.25, 1), depth=depth - 1), label("Caption", 0, 0, "x", depth=depth)])))
    return made


def social_link_reward(at):
    made = kit.social_link_reward()
    made = kit.under_root(made, at[:-1], {"PanelSocialLinkReward"})
    made["active"] = False
    return closable(made, 127, 87)


def player_search(at):
    """The search field and button with its hint, the results below (each with add friend), and
    the searching and no-result notes."""
    name = "PanelPlayerSearch"
    p = at + name + "/"
    slot = p + "Results/Slot/"
    template = obj("Slot", [transform(), script("PlayerSearchResultSlot", {
        "gradeIcon": r(slot + "Grade", "UISprite"), "picture": r(slot + "Picture", "UITexture"),
        "socialMark": r(slot + "Social"), "noSocialMark": r(slot + "NoSocial"),
        "nameLabel": r(slot + "NameLabel", "UILabel"), "addFriendButton": r(slot + "AddButton")})], [
        sprite("Frame", 0, 0, 280, 36, depth=7), sprite("Grade", -120, 0, 20, 20, "frame", depth=8),
        obj("Picture", [transform(-92, 0, 26, 26), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 8})]),
        obj("Social", [transform(-70, 8)], [label("Mark", 0, 0, "s", size=10, depth=9)], active=False),
        obj("NoSocial", [transform(-70, 8)], [label("Mark", 0, 0, "-", size=10, depth=9)], active=False),
        label("NameLabel", -5, 0, codes=False, size=14, depth=9), button("AddButton", 105, 0, "Add", w=56, h=26)], active=False)
    field = obj("Input", [transform(-40, 90), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [180, 32, 1]}},
                          script("UIInput", {"label": r(p + "Input/Text", "UILabel")})],
                [sprite("Face", 0, 0, 180, 32, "white", (0.2, 0.25, 0.35, 1), depth=7), label("Text", 0, 0, "", codes=False, depth=9, size=14)])
    made = obj(name, [transform(), script("UIPanel"), script("PanelPlayerSearch", {
        "input": r(p + "Input", "UIInput"), "searchButton": r(p + "SearchButton"), "hint": r(p + "Hint"),
        "resultSlotPrefab": r(p + "Results/Slot"), "searchingPrefab": r(p + "Results/Searching"),
        "noResultPrefab": r(p + "Results/NoResult"), "resultGrid": r(p + "Results", "UIGrid")})], [
        sprite("Frame", 0, 0, 310, 300, depth=6), label("Title", 0, 125, "Find players", depth=9),
        field, button("SearchButton", 100, 90, "Search", w=80, h=32),
        obj("Hint", [transform(0, 60)], [label("Text", 0, 0, "A name or a nine-digit number", size=12, depth=9)]),
        obj("Results", [transform(0, 30), script("UIGrid", {"arrangement": 1, "cellWidth": 280, "cellHeight": 40})], [
            template,
            obj("Searching", [transform()], [label("Text", 0, 0, "Searching...", size=14, depth=9)], active=False),
            obj("NoResult", [transform()], [label("Text", 0, 0, "Nobody found", size=14, depth=9)], active=False)])],
        active=False)
    return closable(made, 131, 125)


def nearby_ranking(at):
    """The ranking rewards around the player's rank: four rows, each a mark per reward kind (3, 1,
    2, 5) and the amount, "-" until the table gives the row; a row tapped opens its reward on its
    own (make_small_popups.py)."""
    name = "PanelNearbyRankingPopup"
    p = at + name + "/"
    kinds = (3, 1, 2, 5)
    rows = []
    for i in range(4):
        marks = [obj("Kind%d" % k, [transform(-60, 0)], [sprite("Mark", 0, 0, 16, 16, kit.KIND_ICONS[k], depth=9)], active=False)
                 for k in kinds]
        # Each row is the button to its reward on its own.
        rows.append(kit.row_press(obj("Row%d" % i, [transform(0, 50 - 34 * i), {"class": "BoxCollider", "fields": {
            "m_IsTrigger": True, "m_Size": [220, 30, 1]}}], [sprite("Frame", 0, 0, 220, 30, depth=7)] + marks +
            [label("AmountLabel", 20, 0, "-", size=16, depth=9)]), p + "Row%d/Frame" % i))
    fields = {"kind%dMarks" % k: [r(p + "Row%d/Kind%d" % (i, k)) for i in range(4)] for k in kinds}
    fields.update({"amountLabels": [r(p + "Row%d/AmountLabel" % i, "UILabel") for i in range(4)],
                   "closeButton": r(p + "CloseButton"), "rowButtons": [r(p + "Row%d" % i) for i in range(4)]})
    made = obj(name, [transform(), script("UIPanel"), script(name, fields)], [
        sprite("Frame", 0, 0, 260, 230, depth=6), label("Title", 0, 90, "Prizes near your rank", size=16, depth=9)] + rows,
        active=False)
    return own_close(made, 107, 90)


def league_share(at):
    """The player's place in the league now and before, with the share block."""
    name = "PanelLeagueSharePopup"
    p = at + name + "/"
    block, fields = chips.share_block(at + name, -70)
    fields.update({"closeButton": r(p + "CloseButton"), "currentPlaceLabel": r(p + "CurrentPlaceLabel", "UILabel"),
                   "previousPlaceLabel": r(p + "PreviousPlaceLabel", "UILabel")})
    made = obj(name, [transform(), script("UIPanel"), script(name, fields)], [
        # Under the share block's buttons and badges, drawn from depth 1.
        sprite("Frame", 0, 0, 300, 240), label("Title", 0, 95, "Your league place", size=16),
        label("NowText", -70, 50, "Now", size=14), label("CurrentPlaceLabel", -70, 25, size=16),
        label("BeforeText", 70, 50, "Before", size=14), label("PreviousPlaceLabel", 70, 25, size=16),
        block], active=False)
    return own_close(made, 125, 95)


GOLD = (1, 0.85, 0.2, 1)


def progress_track(at, y, width=200):
    """A marker moved along a line between its start and end (the progress to the next rank)."""
    return obj("Track", [transform(0, y)], [
        sprite("Line", 0, 0, width, 4, "white", depth=8), obj("Start", [transform(-width / 2, 0)]),
        obj("End", [transform(width / 2, 0)]), kit.track_marker(-width / 2, 0, depth=9)])


def rank_panel(at):
    """The league panel (ranking type 1): its rank icon, tier, score, the season's time left and the
    progress to the next rank; its button opens the ranking popup (with the news badge), the other
    two the league's prizes and the rank to share (the start scene's ScreenOpeners)."""
    name = "PanelRank"
    p = at + name + "/"
    made = obj(name, [transform(), script("UIPanel"), script(name, {
        "rankIcon": r(p + "RankIcon", "UISprite"), "fallbackObject": r(p + "Fallback"), "tierLabel": r(p + "TierLabel", "UILabel"),
        "scoreLabel": r(p + "ScoreLabel", "UILabel"), "remainingTimeLabel": r(p + "RemainingTimeLabel", "UILabel"),
        "topRankAnchor": r(p + "TopAnchor", "Transform"), "otherAnchor": r(p + "OtherAnchor", "Transform"),
        "progressMarker": r(p + "Track/Marker", "Transform"), "progressStart": r(p + "Track/Start", "Transform"),
        "progressEnd": r(p + "Track/End", "Transform"), "popupButton": r(p + "RankingButton"),
        "newsBadge": r(p + "RankingButton/News")})], [
        # Under the buttons, drawn from depth 1.
        sprite("Frame", 0, 0, 300, 250), label("Title", 0, 100, "League", depth=9),
        obj("TopAnchor", [transform(-100, 62)]), obj("OtherAnchor", [transform(-100, 50)]),
        sprite("RankIcon", -100, 50, 36, 36, "frame", depth=8),
        obj("Fallback", [transform(-100, 50)], [label("Text", 0, 0, "-", depth=9)], active=False),
        label("TierLabel", -100, 25, size=12, depth=9),
        label("ScoreText", 0, 62, "Score", size=14, depth=9), label("ScoreLabel", 70, 62, size=16, depth=9),
        label("RemainingTimeLabel", 35, 32, width=190, size=14, depth=9),
        progress_track(p, 0),
        button("RankingButton", -95, -60, "Ranking", w=88, h=34), button("RewardsButton", 0, -60, "Prizes", w=88, h=34),
        button("ShareButton", 95, -60, "Share", w=88, h=34)], active=False)
    made["children"][-3]["children"].append(
        obj("News", [transform(40, 14)], [sprite("Dot", 0, 0, 14, 14, "button", (0.85, 0.2, 0.2, 1), depth=10)], active=False))
    return closable(made, 127, 100)


def rank_reward_preview(at):
    """The league's first three prizes: per row a mark for reward kinds 3, 1 and 2 or the ball's
    picture (kind 4), and the amount."""
    name = "PanelRankRewardPreviewPopup"
    p = at + name + "/"
    kinds = (3, 1, 2)
    rows = []
    for i in range(3):
        marks = [obj("Kind%d" % k, [transform(-60, 0)], [sprite("Mark", 0, 0, 16, 16, kit.KIND_ICONS[k], depth=9)], active=False)
                 for k in kinds]
        ball = obj("Ball", [transform(-60, 0, 26, 26), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 9})], active=False)
        rows.append(obj("Row%d" % i, [transform(0, 35 - 36 * i)], [sprite("Frame", 0, 0, 220, 32, depth=7)] + marks +
                        [ball, label("AmountLabel", 20, 0, "-", size=16, depth=9)]))
    fields = {"kind%dMarks" % k: [r(p + "Row%d/Kind%d" % (i, k)) for i in range(3)] for k in kinds}
    fields.update({"ballPictures": [r(p + "Row%d/Ball" % i, "UITexture") for i in range(3)],
                   "amountLabels": [r(p + "Row%d/AmountLabel" % i, "UILabel") for i in range(3)],
                   "closeButton": r(p + "CloseButton")})
    made = obj(name, [transform(), script("UIPanel"), script(name, fields)], [
        sprite("Frame", 0, 0, 260, 210, depth=6), label("Title", 0, 80, "League prizes", size=16, depth=9)] + rows,
        active=False)
    return own_close(made, 107, 80)


def rank_share(at):
    """The league rank with its progress replayed from the previous ranking, and the share block."""
    name = "PanelRankSharePopup"
    p = at + name + "/"
    block, fields = chips.share_block(at + name, -75)
    fields.update({"rankIcon": r(p + "RankIcon", "UISprite"), "marker": r(p + "Track/Marker", "Transform"),
                   "start": r(p + "Track/Start", "Transform"), "end": r(p + "Track/End", "Transform"),
                   "closeButton": r(p + "CloseButton")})
    made = obj(name, [transform(), script("UIPanel"), script(name, fields)], [
        # Under the share block's buttons and badges, drawn from depth 1.
        sprite("Frame", 0, 0, 300, 250), label("Title", 0, 100, "Your league rank", size=16, depth=9),
        sprite("RankIcon", 0, 58, 36, 36, "frame", depth=8), progress_track(p, 15), block], active=False)
    return own_close(made, 125, 100)


def new_balls(at):
    """Up to three balls newly on offer, one layout per count, and the way to the shop's balls."""
    name = "PanelPopupNewBalls"
    p = at + name + "/"
    layouts, icons = [], []
    for count in (1, 2, 3):
        layout = "Layout%d" % count
        children = []
        for i in range(count):
            x = (i - (count - 1) / 2) * 90
            children += [sprite("Back%d" % i, x, 15, 70, 70, "frame", depth=7),
                         obj("Icon%d" % i, [transform(x, 15, 64, 64), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 8})])]
            icons.append(r(p + layout + "/Icon%d" % i, "UITexture"))
        layouts.append(obj(layout, [transform()], children, active=False))
    made = obj(name, [transform(), script("UIPanel"), script(name, {
        "layouts": [r(p + "Layout%d" % n) for n in (1, 2, 3)], "icons": icons, "shopButton": r(p + "ShopButton")})], [
        sprite("Frame", 0, 0, 310, 240), label("Title", 0, 95, "New balls", depth=9)] + layouts +
        [button("ShopButton", 0, -75, "To the shop", w=160, h=40)], active=False)
    return closable(made, 131, 97)


def own_close(made, x, y):
    """A close button the panel's own click handler takes, and the back key."""
    made["components"].append(script("BackKeyCloser"))
    made["children"].append(kit.press_feedback(obj("CloseButton", [transform(x, y), {"class": "BoxCollider", "fields": {
        "m_IsTrigger": True, "m_Size": [34, 34, 1]}}],
        [sprite("Face", 0, 0, 30, 30, "button", (0.7, 0.25, 0.25, 1), depth=8), label("Caption", 0, 0, "x", depth=9)])))
    return made


def auto_hide_banner():
    """A banner that hides itself once its clip has played; kept hidden until something shows it."""
    return obj("AutoHideBanner", [transform(0, 300), {"class": "Animation", "fields": {
        "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/OutcomeBanner.asset"}]}}, script("UIPanel"),
        script("AutoHideBanner")], [sprite("Band", 0, 0, 320, 60, "white", (0.16, 0.2, 0.3, 0.9), depth=1)], active=False)


def social_screens():
    at = ROOT + "/"
    return obj(ROOT, [transform()], [social_link_reward(at), player_search(at), nearby_ranking(at), league_share(at),
                                     rank_panel(at), rank_reward_preview(at), rank_share(at), new_balls(at),
                                     auto_hide_banner()])


# ---- panels other prefabs hold (each laid out for a 640-point screen, as their neighbours) ----

def currency_bar():
    """The free-chips screen's companion along its foot: gold, and the chips counting to a new
    balance with the balance clips."""
    name = "PanelCurrencyBar"
    balance = obj("SecondBalance", [transform(70, -240), {"class": "Animation", "fields": {
        "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in kit.BALANCE_CLIPS]}}],
        [label("SecondBalanceLabel", 0, 0, depth=12)])
    return obj(name, [transform(), script("UIPanel"), script(name, {
        "firstBalanceLabel": ref(name, "FirstBalanceLabel", "UILabel"),
        "secondBalanceLabel": ref(name, "SecondBalance/SecondBalanceLabel", "UILabel"),
        "balanceAnimation": ref(name, "SecondBalance", "Animation"),
        "increaseClip": "BalanceIncrease", "decreaseClip": "BalanceDecrease", "idleClip": "BalanceIdle"})], [
        sprite("Frame", 0, -240, 296, 44, depth=10), sprite("FirstIcon", -110, -240, 20, 20, "icon_gold", depth=12),
        label("FirstBalanceLabel", -60, -240, depth=12), sprite("SecondIcon", 20, -240, 20, 20, "icon_chips", depth=12), balance])


def timer_purchase():
    """The free-chips gift's timer restart, bought with gold: what the restart gives and its price."""
    name = "PanelPopupTimerPurchase"
    made = obj(name, [transform(), script("UIPanel"), script("PanelPopupTimerPurchase", {
        "buyButton": ref(name, "BuyButton"), "firstValueLabel": ref(name, "FirstValueLabel", "UILabel"),
        "secondValueLabel": ref(name, "SecondValueLabel", "UILabel"), "priceLabel": ref(name, "PriceLabel", "UILabel")})], [
        sprite("Frame", 0, 0, 300, 240, depth=6), label("Title", 0, 90, "Restart the gift's timer", width=280, depth=9),
        label("FirstText", -60, 40, "Chips", size=16, depth=9), label("FirstValueLabel", 60, 40, size=16, depth=9),
        label("SecondText", -60, 10, "Bonus", size=16, depth=9), label("SecondValueLabel", 60, 10, size=16, depth=9),
        label("PriceText", -60, -20, "Gold", size=16, depth=9), label("PriceLabel", 60, -20, size=16, depth=9),
        button("BuyButton", 0, -80, "Buy", w=140, h=40, depth=8)])
    return closable(made, 126, 96)


def friend_gift():
    """The friends who have not played for a while, each with a send button, and the reward a
    gift earns."""
    name = "PanelFriendGiftPopup"
    s = "Grid/Slot/"
    slot = obj("Slot", [transform(), script("FriendGiftSlot", {
        "gradeIcon": ref(name, s + "Grade", "UISprite"), "picture": ref(name, s + "Picture", "UITexture"),
        "nameLabel": ref(name, s + "NameLabel", "UILabel"), "sendButton": ref(name, s + "SendButton")})], [
        sprite("Frame", 0, 0, 280, 44, depth=7), sprite("Grade", -120, 0, 24, 24, "frame", depth=8),
        obj("Picture", [transform(-88, 0, 32, 32), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 8})]),
        label("NameLabel", 0, 0, codes=False, size=16, depth=9), button("SendButton", 100, 0, "Send", w=70, h=32, depth=9)], active=False)
    made = obj(name, [transform(), script("UIPanel"), script("PanelFriendGiftPopup", {
        "slotPrefab": ref(name, s[:-1]), "grid": ref(name, "Grid", "UIGrid"),
        "rewardLabel": ref(name, "RewardLabel", "UILabel"), "rewardAmountLabel": ref(name, "RewardAmountLabel", "UILabel")})], [
        sprite("Frame", 0, 0, 310, 400, depth=6), label("Title", 0, 170, "Send your friends a gift", width=280, depth=9),
        label("RewardLabel", -40, 135, size=16, depth=9), label("RewardAmountLabel", 80, 135, size=16, depth=9),
        obj("Grid", [transform(0, 95), script("UIGrid", {"arrangement": 1, "cellWidth": 280, "cellHeight": 48})], [slot])])
    return closable(made, 131, 170)


def invite_friends():
    """The friends to invite one by one, the invitations and friends counted, and the invitation
    milestones (their rewards while rewards are on, a plain note otherwise)."""
    name = "PanelPopupInviteFriends"
    s = "Friends/Slot/"
    slot = obj("Slot", [transform(), script("PanelPopupInviteFriendsSlot", {
        "picture": ref(name, s + "Picture", "UITexture"), "nameLabel": ref(name, s + "NameLabel", "UILabel"),
        "inviteButton": ref(name, s + "InviteButton")})], [
        sprite("Frame", 0, 0, 280, 40, depth=7),
        obj("Picture", [transform(-110, 0, 30, 30), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 8})]),
        label("NameLabel", -10, 0, codes=False, size=16, depth=9), button("InviteButton", 100, 0, "Invite", w=70, h=30)], active=False)
    milestone = kit.milestone_row(name, "Rewards/Milestones/Milestone", depth=7)
    made = obj(name, [transform(), script("UIPanel"), script("PanelPopupInviteFriends", {
        "rewardsBody": ref(name, "Rewards"), "alternativeBody": ref(name, "Plain"),
        "invitationCountLabel": ref(name, "InvitationCountLabel", "UILabel"), "friendCountLabel": ref(name, "FriendCountLabel", "UILabel"),
        "friendSlotPrefab": ref(name, s[:-1]), "milestoneSlotPrefab": ref(name, "Rewards/Milestones/Milestone"),
        "friendGrid": ref(name, "Friends", "UIGrid"), "milestoneGrid": ref(name, "Rewards/Milestones", "UIGrid")})], [
        sprite("Frame", 0, 0, 310, 460, depth=6), label("Title", 0, 205, "Invite your friends", depth=9),
        label("InvitationCountLabel", -80, 175, size=16, depth=9), label("FriendCountLabel", 80, 175, size=16, depth=9),
        obj("Rewards", [transform()], [obj("Milestones", [transform(0, 140), script("UIGrid", {
            "arrangement": 1, "cellWidth": 300, "cellHeight": 32, "sortByName": 1})], [milestone])]),
        obj("Plain", [transform(0, 140)], [label("Text", 0, 0, "Play with your friends", size=16, depth=9)], active=False),
        obj("Friends", [transform(0, -40), script("UIGrid", {"arrangement": 1, "cellWidth": 280, "cellHeight": 44})], [slot])])
    return closable(made, 131, 205)


# The friend screen's 640-point layout on the 480-point screen.
FRIEND_SCREEN_SCALE = 0.75


def refill_chips():
    """A chips refill for inviting friends: the refill's amount (as text and as a number), the
    periodic reward an invitation earns and the invite button."""
    name = "PanelPopupRefillChips"
    made = obj(name, [transform(), script("UIPanel"), script("PanelPopupRefillChips", {
        "titleLabel": ref(name, "TitleLabel", "UILabel"), "amountTextLabel": ref(name, "AmountTextLabel", "UILabel"),
        "amountNumberLabel": ref(name, "AmountNumberLabel", "UILabel"),
        "periodicRewardLabel": ref(name, "PeriodicRewardLabel", "UILabel"), "inviteButton": ref(name, "InviteButton")})], [
        sprite("Frame", 0, 0, 300, 240, depth=6), label("TitleLabel", 0, 90, width=280, depth=9),
        label("AmountTextLabel", 0, 45, size=16, width=280, depth=9), label("AmountNumberLabel", 0, 15, size=20, depth=9),
        label("RewardText", -50, -20, "Per friend", size=16, depth=9), label("PeriodicRewardLabel", 60, -20, size=16, depth=9),
        button("InviteButton", 0, -80, "Invite", w=140, h=40)])
    return closable(made, 130, 100)


def action_popup():
    """A one-button popup whose button runs the action its opener sets."""
    name = "PanelActionPopup"
    made = obj(name, [transform(), script("UIPanel"), script("PanelActionPopup", {"actionButton": ref(name, "ActionButton")})], [
        sprite("Frame", 0, 0, 280, 160, depth=6), button("ActionButton", 0, -30, "OK", w=140, h=40)])
    return closable(made, 120, 60)


def return_to_title():
    """A panel whose opening goes back to the title."""
    return obj("PanelReturnToTitle", [transform(), script("PanelReturnToTitle")])


def reward_preview(at):
    """The reward of linking the account (periodic reward type 1) beside the friend screen's link
    button, at `at` (its path below the screen)."""
    def at_ref(path, component=None):
        return ref(at, path, component)
    made = obj(at.split("/")[-1], [transform(110, -280), script("RewardPreviewSlot", {
        "rewardOnObject": at_ref("On"), "secondRewardOnObject": at_ref("On/Caption"), "rewardOffObject": at_ref("Off"),
        "generalRewardBlock": at_ref("On/General"), "kind1Block": at_ref("On/Kind1"),
        "kind0Icon": at_ref("On/General/Kind0"), "kind2Icon": at_ref("On/General/Kind2"),
        "ballIcon": at_ref("On/General/Ball", "UITexture"),
        "generalAmountLabel": at_ref("On/General/AmountLabel", "UILabel"), "kind1AmountLabel": at_ref("On/Kind1/AmountLabel", "UILabel")})], [
        obj("On", [transform()], [
            obj("Caption", [transform(0, 18)], [label("Text", 0, 0, "Link reward", size=12)]),
            obj("General", [transform()], [
                obj("Kind0", [transform(-30, 0)], [sprite("Mark", 0, 0, 16, 16, "icon_gold", depth=3)], active=False),
                obj("Kind2", [transform(-30, 0)], [sprite("Mark", 0, 0, 16, 16, "icon_ticket", depth=3)], active=False),
                obj("Ball", [transform(-30, 0, 18, 18), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 3})], active=False),
                label("AmountLabel", 10, 0, size=14)], active=False),
            obj("Kind1", [transform()], [sprite("Mark", -30, 0, 16, 16, "icon_chips", depth=3),
                                         label("AmountLabel", 10, 0, size=14)], active=False)]),
        obj("Off", [transform()], [label("Text", 0, 0, "Link with friends", size=12)], active=False)])
    return made


def friend_screen():
    """The friend screen, scaled to the screen, with its two tabs (to the invite-friends popup once
    linked, else the link), its search button (the player search) and its gifts button (the friend
    gift popup, which the start scene's ScreenOpeners opens)."""
    name = "PanelFriendInvitations"
    made = kit.friend_screen()
    made["components"][0] = kit.transform(0, 0, FRIEND_SCREEN_SCALE, FRIEND_SCREEN_SCALE)
    made["components"][2]["fields"].update({
        "firstTabButton": ref(name, "FirstTabButton"), "secondTabButton": ref(name, "SecondTabButton"),
        "popupButton": ref(name, "SearchButton"),
        "connectedFriendsPopup": r("PanelPopupInviteFriends", "PanelPopupInviteFriends")})
    for child in made["children"]:
        if child["name"] == "Lists":
            template = [c for c in child["children"] if c["name"] == "FriendTemplate"][0]
            at = name + "/Lists/FriendTemplate/"
            template["components"][1]["fields"].update({"clearStateMark": r(at + "ClearMark"), "setStateMark": r(at + "SetMark")})
            template["children"] += [obj("ClearMark", [transform(-130, 0)], [label("Text", 0, 0, "-", size=16)]),
                                     obj("SetMark", [transform(-130, 0)], [label("Text", 0, 0, "on", colour=(0.4, 1, 0.4, 1), size=16)],
                                         active=False)]
    made["children"].append(reward_preview(name + "/LinkRewardPreview"))
    # The tabs in a row of their own under the counts, above the search field and the lists.
    made["children"] += [button("FirstTabButton", -114, 245, "Friends", w=72, h=28), button("SecondTabButton", -38, 245, "Invite", w=72, h=28),
                         button("SearchButton", 38, 245, "Search", w=72, h=28), button("GiftButton", 114, 245, "Gifts", w=72, h=28)]
    return made


def friend_screen_back():
    """The friend screen's way back to the lobby (the invitation's reply companion; the back key too)."""
    name = "PanelInvitationBack"
    return obj(name, [transform(), script("UIPanel"), script("PanelReplyPopup", {"replyButton": ref(name, "ReplyButton")})],
               [button("ReplyButton", -110, -222, "Lobby", w=80, h=28)])


# ---- the lobby's openers (Lobby.prefab; the start scene's ScreenOpeners wire them) ----

# The top bar's captions: "Free chips" is 103 wide at the font's 20, more than its face; at 16 it is 82.
TOP_BAR_CAPTION = 16


def top_bar_openers():
    """Beside the top bar's home and back button: the free-chips screen and the tutorial."""
    return [button("FreeChipsButton", 10, 150, "Free chips", w=100, h=30, size=TOP_BAR_CAPTION),
            button("TutorialButton", 110, 150, "How to", w=80, h=30, size=TOP_BAR_CAPTION)]


def match_openers():
    """Beside the match screen's play button: the ball change popup and, above it, the balls newly
    on offer; along its foot the prizes near the player's rank, the league place to share and the
    league panel."""
    return [button("BallButton", 132, 0, "Ball", w=50, h=30), button("NewBallsButton", 132, 40, "New", w=50, h=30),
            button("PrizesButton", -107, -218, "Prizes", w=100, h=26), button("LeagueButton", 0, -218, "League", w=100, h=26),
            button("RankButton", 107, -218, "Rank", w=100, h=26)]


def grade_openers():
    """Beside the grade panel's chips: what the next grade needs."""
    return [button("ChipsNeededButton", 88, -45, "?", w=26, h=24)]


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Prefabs"), exist_ok=True)
    kit.write(folder, "Prefabs/%s.prefab" % ROOT, kit.popup_tweens(social_screens()))


if __name__ == "__main__":
    main()
