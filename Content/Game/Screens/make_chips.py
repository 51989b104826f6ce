#!/usr/bin/env python3
"""Writes the free-chips screen (with its not-ready panel) and the chips-needed popup
(Prefabs/PanelFreeChips.prefab, PanelPopupChipsNeeded.prefab) for the screens test level, with
make_content.py's helpers and layout (one unit per screen pixel around the centre of a 320 x 640
screen). make_content.py places them in the level.

Usage: make_chips.py <Content/Game/Screens>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ranking  # noqa: E402,F401  (first: make_content imports it, and it make_content's helpers)
from make_content import button, label, obj, ref, script, sprite, transform, write  # noqa: E402


def checked_button(name, x, y, caption, w=120, h=40, path=None):
    """A button with a check; its mark (a sprite child) shows while checked."""
    made = button(name, x, y, caption, w=w, h=h)
    made["children"].append(sprite("Mark", w // 2 - 10, 0, 10, 10, "white", (0.3, 1, 0.4, 1), depth=4))
    made["components"].append(script("UICheckbox", {"checkSprite": ref(path, "Mark", "UISprite")}))
    return made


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
    invite = obj("InviteTemplate", [transform(), script("FreeChipsInviteSlot", {
        "nameLabel": ref(name, t + "InviteTemplate/NameLabel", "UILabel"),
        "clickTarget": ref(name, t + "InviteTemplate/Row"),
        "check": ref(name, t + "InviteTemplate/Row", "UICheckbox")})],
        [sprite("Frame", 0, 0, 300, 40), label("NameLabel", -50, 0, codes=False, size=16),
         checked_button("Row", 100, 0, "Pick", w=80, h=30, path=name + "/" + t + "InviteTemplate/Row")], active=False)
    m = t + "RewardsOn/MilestoneTemplate/"
    milestone = obj("MilestoneTemplate", [transform(), script("PeriodicRewardSlot", {
        "openMark": ref(name, m + "OpenMark"), "alternativeOpenMark": ref(name, m + "VariantMark"),
        "doneMark": ref(name, m + "DoneMark"), "countLabel": ref(name, m + "CountLabel", "UILabel"),
        "kindGroups": [ref(name, m + "Kind%d" % k) for k in range(3)],
        "kindAmountLabels": [ref(name, m + "Kind%d/AmountLabel" % k, "UILabel") for k in range(3)]})],
        [sprite("Frame", 0, 0, 300, 30), label("CountLabel", -120, 0, size=14),
         obj("OpenMark", [transform(-60, 0)], [label("Text", 0, 0, "Open", size=14)]),
         obj("VariantMark", [transform(-60, 0)], [label("Text", 0, 0, "+", size=14)]),
         obj("DoneMark", [transform(-60, 0)], [label("Text", 0, 0, "Done", size=14)])] +
        [obj("Kind%d" % k, [transform(60, 0)], [label("AmountLabel", 0, 0, size=14)]) for k in range(3)], active=False)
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
        [sprite("Frame", 0, 0, 140, 150), label("NameLabel", 0, 55, size=14, codes=False), label("AmountLabel", 0, 25, size=16),
         label("PriceLabel", 0, 0, size=14, codes=False),
         obj("BonusBadge", [transform(40, 65)], [sprite("Back", 0, 0, 50, 18, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                label("BonusLabel", 0, 0, size=12, depth=5)]),
         button("BuyButton", 0, -45, "Buy", w=100, h=36)])


def chips_needed():
    name = "PanelPopupChipsNeeded"
    return obj(name, [transform(), script("UIPanel"), script("PanelPopupChipsNeeded", {
        "PackageSlotFirst": ref(name, "First", "CashShopSlot"), "PackageSlotSecond": ref(name, "Second", "CashShopSlot"),
        "PackageSlotSingle": ref(name, "Single", "CashShopSlot"), "ShortfallLabel": ref(name, "ShortfallLabel", "UILabel"),
        "RewardBlock": ref(name, "RewardBlock"), "FrameTransform": ref(name, "Frame", "Transform"),
        "InviteButton": ref(name, "RewardBlock/InviteButton"),
        "RewardTextLabel": ref(name, "RewardBlock/RewardTextLabel", "UILabel"),
        "RewardAmountLabel": ref(name, "RewardBlock/RewardAmountLabel", "UILabel"),
        "frameScaleWithHint": [1, 1, 1], "frameScaleWithoutHint": [1, 1, 1],
        "positionWithHint": [0, 0, 0], "positionWithoutHint": [0, 0, 0]})],
        [sprite("Frame", 0, 0, 316, 400), label("Title", 0, 160, "More chips needed", size=18),
         label("ShortfallLabel", 0, 120), cash_slot(name, "First", -75), cash_slot(name, "Second", 75), cash_slot(name, "Single", 0),
         obj("RewardBlock", [transform(0, -140)], [label("RewardTextLabel", -40, 0, size=14), label("RewardAmountLabel", 40, 0, size=14),
                                                  button("InviteButton", 100, 0, "Invite", w=80, h=30)], active=False)])


def main():
    folder = sys.argv[1]
    write(folder, "Prefabs/PanelFreeChips.prefab", free_chips())
    write(folder, "Prefabs/PanelPopupChipsNeeded.prefab", chips_needed())


if __name__ == "__main__":
    main()
