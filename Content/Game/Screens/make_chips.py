#!/usr/bin/env python3
"""Writes the free-chips screen (with its not-ready panel), the chips-needed popup, the
select-friends popup and the invitation notice (Prefabs/PanelFreeChips.prefab,
PanelPopupChipsNeeded.prefab, PanelPopupSelectFriends.prefab, PanelPopupInviteNotice.prefab) for
the screens test level, with make_content.py's helpers and layout (one unit per screen pixel
around the centre of a 320 x 640 screen). make_content.py places them in the level and makes the
notice and the select-friends popup the popup controller's daily popups.

Usage: make_chips.py <Content/Game/Screens>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_content import KIND_ICONS, back_closes, milestone_row, button, label, obj, over_frame, ref, script, sprite, transform, write  # noqa: E402


def checked_button(name, x, y, caption, w=120, h=40, path=None):
    """A button with a check; its mark (a sprite child) shows while checked."""
    made = button(name, x, y, caption, w=w, h=h)
    made["children"].append(sprite("Mark", w // 2 - 10, 0, 14, 14, "icon_check", depth=4))
    made["components"].append(script("UICheckbox", {"checkSprite": ref(path, "Mark", "UISprite")}))
    return made


def friend_template(name, path, slot_class):
    """A hidden friend row: the name and a checked row button that picks it."""
    at = name + "/" + path
    return obj(path.split("/")[-1], [transform(), script(slot_class, {
        "nameLabel": ref(at, "NameLabel", "UILabel"), "clickTarget": ref(at, "Row"), "check": ref(at, "Row", "UICheckbox")})],
        [sprite("Frame", 0, 0, 300, 40), label("NameLabel", -50, 0, codes=False, size=16),
         checked_button("Row", 100, 0, "Pick", w=80, h=30, path=at + "/Row")], active=False)


def free_chips():
    name = "PanelFreeChips"
    offers = "Offers/"

    def row(row_name, y, children):
        return obj(row_name, [transform(0, y)], [sprite("Back", 0, 0, 300, 60, "white", (0.18, 0.22, 0.32, 1), depth=1)] + children)

    # The switch row holds the timed gift.
    rows = [row("SwitchRow", 0, [label("Text", -70, 0, "Free gift", size=16, depth=2), button("GiftButton", 90, 0, "Gift", w=90, h=36)]),
            row("VideoRowA", 0, [label("VideoRewardLabel", -70, 0, size=16), button("VideoButtonA", 90, 0, "Watch", w=90, h=36)]),
            row("BlogRow", 0, [label("BlogRewardLabel", -70, 0, size=16), button("BlogLoginButton", 90, 0, "Post", w=90, h=36)]),
            row("VideoRowB", 0, [label("Text", -70, 0, "Video", size=16), button("VideoButtonB", 90, 0, "Watch", w=90, h=36)]),
            row("SocialRow", 0, [label("Text", -70, 0, "Friends", size=16), button("SocialPopupButton", 90, 0, "Open", w=90, h=36)])]
    t = "Tab1Root/"
    invite = friend_template(name, t + "InviteTemplate", "FreeChipsInviteSlot")
    milestone = milestone_row(name, t + "RewardsOn/MilestoneTemplate")
    tab1 = obj("Tab1Root", [transform()], [
        label("InviteCountLabel", -80, 220, size=16), label("FriendCountLabel", 80, 220, size=16),
        button("SocialLoginButton", 0, 180, "Link", w=120, h=32),
        checked_button("SelectAllButton", -80, 140, "All", w=110, h=32, path=name + "/" + t + "SelectAllButton"),
        button("SendButton", 80, 140, "Invite", w=110, h=32),
        obj("InviteGrid", [transform(0, 90), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 44})]),
        invite,
        obj("RewardsOn", [transform()], [
            obj("RewardGrid", [transform(0, -150), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 32})]),
            milestone]),
        obj("RewardsOff", [transform(0, -150)], [label("Text", 0, 0, "Invite your friends", size=16)])], active=False)
    effect = obj("RewardEffect", [transform(0, -60)], [sprite("Back", 0, 0, 200, 40, "white", (0.9, 0.7, 0.1, 1), depth=5),
                                                       label("RewardAmountLabel", 0, 0, depth=6)], active=False)
    return obj(name, [transform(), script("UIPanel"), script("PanelFreeChips", {
        "tab0Button": ref(name, "Tab0Button"), "tab1Button": ref(name, "Tab1Button"),
        "tab0Check": ref(name, "Tab0Button", "UICheckbox"), "tab1Check": ref(name, "Tab1Button", "UICheckbox"),
        "offerGrid": ref(name, "Offers", "UIGrid"),
        "switchRow": ref(name, offers + "SwitchRow"), "videoRowA": ref(name, offers + "VideoRowA"),
        "blogRow": ref(name, offers + "BlogRow"), "videoRowB": ref(name, offers + "VideoRowB"),
        "socialRow": ref(name, offers + "SocialRow"),
        "giftButton": ref(name, offers + "SwitchRow/GiftButton"),
        "notReadyPanel": ref(name, "NotReady", "PanelPlainPopup"),
        "rewardEffect": ref(name, "RewardEffect"), "rewardAmountLabel": ref(name, "RewardEffect/RewardAmountLabel", "UILabel"),
        "videoButtonA": ref(name, offers + "VideoRowA/VideoButtonA"), "videoButtonB": ref(name, offers + "VideoRowB/VideoButtonB"),
        "videoRewardLabel": ref(name, offers + "VideoRowA/VideoRewardLabel", "UILabel"),
        "blogLoginButton": ref(name, offers + "BlogRow/BlogLoginButton"),
        "blogRewardLabel": ref(name, offers + "BlogRow/BlogRewardLabel", "UILabel"),
        "socialPopupButton": ref(name, offers + "SocialRow/SocialPopupButton"),
        "tab1Root": ref(name, "Tab1Root"), "rewardsOnRoot": ref(name, t + "RewardsOn"), "rewardsOffRoot": ref(name, t + "RewardsOff"),
        "inviteCountLabel": ref(name, t + "InviteCountLabel", "UILabel"), "friendCountLabel": ref(name, t + "FriendCountLabel", "UILabel"),
        "rewardSlotPrefab": ref(name, t + "RewardsOn/MilestoneTemplate"), "inviteSlotPrefab": ref(name, t + "InviteTemplate"),
        "rewardGrid": ref(name, t + "RewardsOn/RewardGrid", "UIGrid"), "inviteGrid": ref(name, t + "InviteGrid", "UIGrid"),
        "socialLoginButton": ref(name, t + "SocialLoginButton"), "selectAllButton": ref(name, t + "SelectAllButton"),
        "sendButton": ref(name, t + "SendButton"), "selectAllCheck": ref(name, t + "SelectAllButton", "UICheckbox")})],
        [sprite("Frame", 0, 0, 316, 620),
         checked_button("Tab0Button", -75, 275, "Free", w=140, h=40, path=name + "/Tab0Button"),
         checked_button("Tab1Button", 75, 275, "Invite", w=140, h=40, path=name + "/Tab1Button"),
         obj("Offers", [transform(0, 200), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 66})], rows),
         effect, tab1, not_ready()])


def not_ready():
    return obj("NotReady", [transform(0, -120), script("PanelPlainPopup")],
               [sprite("Frame", 0, 0, 260, 80, depth=6), label("Label", 0, 0, "Not yet", size=16, depth=7)], active=False)


def cash_slot(name, path, x):
    at = name + "/" + path
    return obj(path, [transform(x, -20), script("CashShopSlot", {
        "nameLabel": ref(at, "NameLabel", "UILabel"), "amountLabel": ref(at, "AmountLabel", "UILabel"),
        "priceLabel": ref(at, "PriceLabel", "UILabel"), "bonusBadge": ref(at, "BonusBadge"),
        "bonusLabel": ref(at, "BonusBadge/BonusLabel", "UILabel"), "buyButton": ref(at, "BuyButton")})],
        [sprite("Frame", 0, 0, 140, 150, depth=1), label("NameLabel", 0, 55, size=14, codes=False), label("AmountLabel", 0, 25, size=16),
         label("PriceLabel", 0, 0, size=14, codes=False),
         obj("BonusBadge", [transform(40, 65)], [sprite("Back", 0, 0, 50, 18, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                label("BonusLabel", 0, 0, size=12, depth=5)]),
         over_frame(button("BuyButton", 0, -45, "Buy", w=100, h=36))])


def chips_needed():
    name = "PanelPopupChipsNeeded"
    frame = (316, 400)
    return obj(name, [transform(), script("UIPanel"), script("PanelPopupChipsNeeded", {
        "PackageSlotFirst": ref(name, "First", "CashShopSlot"), "PackageSlotSecond": ref(name, "Second", "CashShopSlot"),
        "PackageSlotSingle": ref(name, "Single", "CashShopSlot"), "ShortfallLabel": ref(name, "ShortfallLabel", "UILabel"),
        "RewardBlock": ref(name, "RewardBlock"), "FrameTransform": ref(name, "Frame", "Transform"),
        "InviteButton": ref(name, "RewardBlock/InviteButton"),
        "RewardTextLabel": ref(name, "RewardBlock/RewardTextLabel", "UILabel"),
        "RewardAmountLabel": ref(name, "RewardBlock/RewardAmountLabel", "UILabel"),
        # The frame's scale is its size: the popup sets it on each opening.
        "frameScaleWithHint": list(frame) + [1], "frameScaleWithoutHint": list(frame) + [1],
        "positionWithHint": [0, 0, 0], "positionWithoutHint": [0, 0, 0]})],
        [sprite("Frame", 0, 0, *frame), label("Title", 0, 160, "More chips needed", size=18),
         # The chips still missing, beside the chips' icon.
         sprite("ShortfallIcon", -40, 120, 20, 20, KIND_ICONS[1], depth=2), label("ShortfallLabel", 8, 120), cash_slot(name, "First", -75), cash_slot(name, "Second", 75), cash_slot(name, "Single", 0),
         obj("RewardBlock", [transform(0, -140)], [label("RewardTextLabel", -40, 0, size=14), label("RewardAmountLabel", 40, 0, size=14),
                                                  button("InviteButton", 100, 0, "Invite", w=80, h=30)], active=False)])


def select_friends():
    """The bulk invitation: counts and milestones (rewards on) or a plain line, select-all and
    invite, and the friend rows the popup lays out below them."""
    name = "PanelPopupSelectFriends"
    r = "RewardsBlock/"
    return obj(name, [transform(), script("UIPanel"), script("PanelPopupSelectFriends", {
        "rewardsBlock": ref(name, "RewardsBlock"), "noRewardsBlock": ref(name, "NoRewardsBlock"),
        "invitedCountLabel": ref(name, r + "InvitedCountLabel", "UILabel"),
        "friendsCountLabel": ref(name, r + "FriendsCountLabel", "UILabel"),
        "hintA": ref(name, "HintA"), "hintB": ref(name, "HintB"),
        "selectAllButton": ref(name, "SelectAllButton"), "selectAllCheck": ref(name, "SelectAllButton", "UICheckbox"),
        "inviteButton": ref(name, "InviteButton"),
        "friendSlotPrefab": ref(name, "FriendTemplate"), "friendGrid": ref(name, "FriendGrid", "UIGrid"),
        "rewardSlotPrefab": ref(name, r + "MilestoneTemplate"), "rewardGrid": ref(name, r + "RewardGrid", "UIGrid")})],
        [sprite("Frame", 0, 0, 316, 560), label("Title", 0, 255, "Invite friends", size=18),
         obj("RewardsBlock", [transform()], [
             label("InvitedCountLabel", -80, 225, size=14), label("FriendsCountLabel", 80, 225, size=14),
             obj("RewardGrid", [transform(0, -120), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 32})]),
             milestone_row(name, r + "MilestoneTemplate")]),
         obj("NoRewardsBlock", [transform(0, -150)], [label("Text", 0, 0, "Invite your friends", size=16)]),
         obj("HintA", [transform(0, 225)], [label("Text", 0, 0, "Pick friends", size=14)]),
         obj("HintB", [transform(0, 205)], [label("Text", 0, 0, "All are picked", size=14)]),
         checked_button("SelectAllButton", -80, 185, "All", w=110, h=32, path=name + "/SelectAllButton"),
         button("InviteButton", 80, 185, "Invite", w=110, h=32),
         obj("FriendGrid", [transform(0, 135), script("UIGrid", {"arrangement": 1, "cellWidth": 300, "cellHeight": 44})]),
         friend_template(name, "FriendTemplate", "PanelPopupSelectFriendsSlot")])


def invite_notice():
    """The invitation campaign's notice: invite (the daily invitation popup) or not today, which the
    device's back key takes too."""
    name = "PanelPopupInviteNotice"
    return back_closes(obj(name, [transform(), script("UIPanel"), script("PanelPopupInviteNotice", {
        "rewardsBody": ref(name, "RewardsBody"), "alternativeBody": ref(name, "AlternativeBody"),
        "inviteButton": ref(name, "InviteButton"), "notTodayButton": ref(name, "NotTodayButton")})],
        [sprite("Frame", 0, 0, 280, 200),
         obj("RewardsBody", [transform(0, 40)], [label("Text", 0, 0, "Invite friends for chips", size=16)]),
         obj("AlternativeBody", [transform(0, 40)], [label("Text", 0, 0, "Invite your friends", size=16)]),
         button("NotTodayButton", -70, -50, "Not today", w=120, h=36), button("InviteButton", 70, -50, "Invite", w=120, h=36)]),
        button=ref(name, "NotTodayButton"))


def share_block(name, y):
    """The share block of the share popups: the social and micro-blog buttons, each with its
    reward badge (an icon per currency kind and the amount)."""
    def badge(badge_name, x):
        at = "ShareBlock/" + badge_name + "/"
        return obj(badge_name, [transform(x, 30)], [sprite("Back", 0, 0, 70, 20, "white", (0.9, 0.2, 0.2, 1), depth=4)] +
                   [obj("Kind%d" % k, [transform(-24, 0)], [sprite("Mark", 0, 0, 14, 14, KIND_ICONS[k], depth=5)], active=False)
                    for k in range(3)] +
                   [label("AmountLabel", 8, 0, size=12, depth=5)], active=False), at

    social, social_at = badge("SocialBadge", -70)
    blog, blog_at = badge("BlogBadge", 70)
    fields = {"socialButton": ref(name, "ShareBlock/SocialButton"), "socialRewardBadge": ref(name, "ShareBlock/SocialBadge"),
              "socialRewardKindIcons": [ref(name, social_at + "Kind%d" % k) for k in range(3)],
              "socialRewardLabel": ref(name, social_at + "AmountLabel", "UILabel"),
              "blogButton": ref(name, "ShareBlock/BlogButton"), "blogRewardBadge": ref(name, "ShareBlock/BlogBadge"),
              "blogRewardKindIcons": [ref(name, blog_at + "Kind%d" % k) for k in range(3)],
              "blogRewardLabel": ref(name, blog_at + "AmountLabel", "UILabel")}
    block = obj("ShareBlock", [transform(0, y)], [button("SocialButton", -70, 0, "Share", w=120, h=36),
                                                  button("BlogButton", 70, 0, "Post", w=120, h=36), social, blog])
    return block, fields


def grade_up():
    """The grade-up popup: title, the old and new grade with their icons, the stage the new grade
    opens and the share block."""
    name = "PanelGradeUpSharePopup"
    block, fields = share_block(name, -130)
    fields.update({"titleLabel": ref(name, "TitleLabel", "UILabel"), "subtitleLabel": ref(name, "SubtitleLabel", "UILabel"),
                   "oldGradeLabel": ref(name, "OldGradeLabel", "UILabel"), "oldGradeIcon": ref(name, "OldGradeIcon", "UISprite"),
                   "newGradeLabel": ref(name, "NewGradeLabel", "UILabel"), "newGradeIcon": ref(name, "NewGradeIcon", "UISprite"),
                   "unlockedStageLabel": ref(name, "UnlockedStageLabel", "UILabel")})
    return obj(name, [transform(), script("UIPanel"), script("PanelGradeUpSharePopup", fields)],
               [sprite("Frame", 0, 0, 316, 360), label("TitleLabel", 0, 150, size=18), label("SubtitleLabel", 0, 120, size=14),
                sprite("OldGradeIcon", -80, 50, 48, 48, "frame", depth=3), label("OldGradeLabel", -80, 0, size=14),
                label("Arrow", 0, 50, ">", size=20),
                sprite("NewGradeIcon", 80, 50, 48, 48, "frame", depth=3), label("NewGradeLabel", 80, 0, size=14),
                label("UnlockedStageLabel", 0, -50, size=14), block])


def kind_marks(at, names, x=-40):
    """One small mark per reward kind, all hidden until the popup shows one."""
    return [obj(n, [transform(x, 0)], [sprite("Mark", 0, 0, 14, 14, KIND_ICONS[i % 4], depth=4)], active=False)
            for i, n in enumerate(names)]


def reward_share(name):
    """A ranking history's share popup: one or two rewards (an icon per reward kind 1, 2, 3, 5 and
    the amount) with the place, a close button and the share block."""
    block, fields = share_block(name, -130)

    def group(path, y):
        kinds = ["Kind%d" % k for k in (1, 2, 3, 5)]
        return (obj(path.split("/")[-1], [transform(0, y)], kind_marks(path, kinds) + [label("AmountLabel", 20, 0, size=14)]),
                {"kindIcons": [ref(name, path + "/" + k) for k in kinds], "amountLabel": ref(name, path + "/AmountLabel", "UILabel")})

    one, one_fields = group("OneReward/Group", 0)
    first, first_fields = group("TwoRewards/First", 20)
    second, second_fields = group("TwoRewards/Second", -20)
    fields.update({"closeButton": ref(name, "CloseButton"), "oneRewardLayout": ref(name, "OneReward"),
                   "onePlaceLabel": ref(name, "OneReward/PlaceLabel", "UILabel"), "oneGroup": one_fields,
                   "twoRewardLayout": ref(name, "TwoRewards"), "twoPlaceLabel": ref(name, "TwoRewards/PlaceLabel", "UILabel"),
                   "firstGroup": first_fields, "secondGroup": second_fields})
    return back_closes(obj(name, [transform(), script("UIPanel"), script("PanelRewardSharePopup", fields)],
               [sprite("Frame", 0, 0, 316, 340), label("Title", 0, 140, "Season reward", size=18),
                obj("OneReward", [transform(0, 30)], [label("PlaceLabel", 0, 50, size=16), one], active=False),
                obj("TwoRewards", [transform(0, 30)], [label("PlaceLabel", 0, 60, size=16), first, second], active=False),
                button("CloseButton", 130, 140, "X", w=36, h=36), block]))


def season_share(name):
    """A finished season's share popup: the rank icon, up to three rewards (a mark per reward
    type 1 to 3, a ball picture and the amount) or the no-reward line, a close button and the share
    block."""
    block, fields = share_block(name, -130)

    def view(path, y):
        return (obj(path.split("/")[-1], [transform(0, y)], kind_marks(path, ["Type1", "Type2", "Type3"]) +
                    [obj("Ball", [transform(-40, 0, 16, 16), script("UITexture", {"mPivot": 4})], active=False),
                     label("AmountLabel", 20, 0, size=14)]),
                {"typeMarks": [ref(name, path + "/Type%d" % t) for t in (1, 2, 3)],
                 "ballTexture": ref(name, path + "/Ball", "UITexture"), "amountLabel": ref(name, path + "/AmountLabel", "UILabel")})

    views = [view("Rewards/%s" % n, y) for n, y in (("First", 20), ("Second", -10), ("Third", -40))]
    fields.update({"rankIcon": ref(name, "RankIcon", "UISprite"), "rewardRoot": ref(name, "Rewards"),
                   "rewardTitle": ref(name, "RewardTitle"), "noRewardRoot": ref(name, "NoReward"),
                   "firstView": views[0][1], "secondView": views[1][1], "thirdView": views[2][1],
                   "closeButton": ref(name, "CloseButton")})
    return back_closes(obj(name, [transform(), script("UIPanel"), script("PanelSeasonRewardSharePopup", fields)],
               [sprite("Frame", 0, 0, 316, 340), sprite("RankIcon", 0, 100, 48, 48, "frame", depth=3),
                obj("RewardTitle", [transform(0, 50)], [label("Text", 0, 0, "Your rewards", size=16)], active=False),
                obj("Rewards", [transform(0, 0)], [v for v, _ in views], active=False),
                obj("NoReward", [transform(0, 0)], [label("Text", 0, 0, "No reward this season", size=16)], active=False),
                button("CloseButton", 130, 140, "X", w=36, h=36), block]))


def cash_package():
    """The fixed chips package: what it gives, its price and the buy button."""
    name = "PanelPopupCashPackage"
    return obj(name, [transform(), script("UIPanel"), script("PanelPopupCashPackage", {
        "AmountLabel": ref(name, "AmountLabel", "UILabel"), "PriceLabel": ref(name, "PriceLabel", "UILabel"),
        "BuyButton": ref(name, "BuyButton")})],
        [sprite("Frame", 0, 0, 280, 220), label("Title", 0, 80, "Chips package", size=18),
         label("AmountLabel", 0, 30, size=16), label("PriceLabel", 0, 0, size=14, codes=False),
         button("BuyButton", 0, -60, "Buy", w=120, h=40)])


def item_share():
    """A completed item's share popup: its downloaded picture, its name, its reward (the ball,
    the kind-1 or the currency block with the kind-0 or kind-2 icon) and the share block."""
    name = "PanelPopupItemShare"
    block, fields = share_block(name, -130)
    fields.update({"itemPicture": ref(name, "Picture", "UITexture"), "nameLabel": ref(name, "NameLabel", "UILabel"),
                   "ballBlock": ref(name, "Ball"), "ballIcon": ref(name, "Ball/Icon", "UITexture"),
                   "ballAmountLabel": ref(name, "Ball/AmountLabel", "UILabel"),
                   "kind1Block": ref(name, "Kind1"), "kind1AmountLabel": ref(name, "Kind1/AmountLabel", "UILabel"),
                   "currencyBlock": ref(name, "Currency"), "kind0Icon": ref(name, "Currency/Kind0"),
                   "kind2Icon": ref(name, "Currency/Kind2"), "currencyAmountLabel": ref(name, "Currency/AmountLabel", "UILabel")})
    return obj(name, [transform(), script("UIPanel"), script("PanelItemSharePopup", fields)],
               [sprite("Frame", 0, 0, 316, 340), label("Title", 0, 140, "Item completed", size=18),
                obj("Picture", [transform(0, 70, 64, 64), script("UITexture", {"mPivot": 4})], active=False),
                label("NameLabel", 0, 20, size=16),
                obj("Ball", [transform(0, -30)], [obj("Icon", [transform(-40, 0, 20, 20), script("UITexture", {"mPivot": 4})]),
                                                  label("AmountLabel", 10, 0, size=14)], active=False),
                obj("Kind1", [transform(0, -30)], [label("AmountLabel", 10, 0, size=14)], active=False),
                obj("Currency", [transform(0, -30)], kind_marks("Currency", ["Kind0", "Kind2"]) + [label("AmountLabel", 10, 0, size=14)],
                    active=False),
                block])


def main():
    folder = sys.argv[1]
    write(folder, "Prefabs/PanelFreeChips.prefab", free_chips())
    write(folder, "Prefabs/PanelPopupChipsNeeded.prefab", chips_needed())
    write(folder, "Prefabs/PanelPopupSelectFriends.prefab", select_friends())
    write(folder, "Prefabs/PanelPopupInviteNotice.prefab", invite_notice())


if __name__ == "__main__":
    main()
