#!/usr/bin/env python3
"""Writes the chips popups of the game's start scene (Prefabs/Chips Popups.prefab, placed under
its centre anchor): the free-chips screen, the chips-needed popup, the invitation notice and the
select-friends popup (the popup controller's two daily popups, which the lobby opens; the notice's
"not today" and the popup's close button take the back key), the
grade-up popup (the controller's, which the lobby opens when the grade grows), the balances bar
that the free-chips screen opens with, the chips package
(the controller's offer, which the lobby's offer routine opens), a ranking history's share popup
per ranking type (the controller's history popups), a finished season's per type (its season
result popups) and a completed item's (the achievement notifier's reward panel, with a close
button and the back key), each as the
screens test level has it (Content/Game/Screens/make_chips.py), with the start content's atlas
and font. Those layouts are made for a 640-point-high screen; each panel is scaled to the game's 480.
Run it after changing a layout.

Usage: make_chips_popups.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402
import make_chips as chips  # noqa: E402
import make_social  # noqa: E402

kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}

ROOT = "Chips Popups"
SCALE = 480.0 / 640.0
PANELS = {"PanelFreeChips": chips.free_chips, "PanelPopupChipsNeeded": chips.chips_needed,
          "PanelPopupInviteNotice": chips.invite_notice, "PanelPopupSelectFriends": chips.select_friends,
          "PanelGradeUpSharePopup": chips.grade_up, "PanelPopupCashPackage": chips.cash_package,
          "PanelPopupItemShare": chips.item_share,
          "PanelRewardSharePopup0": lambda: chips.reward_share("PanelRewardSharePopup0"),
          "PanelRewardSharePopup1": lambda: chips.reward_share("PanelRewardSharePopup1"),
          "PanelSeasonRewardSharePopup0": lambda: chips.season_share("PanelSeasonRewardSharePopup0"),
          "PanelSeasonRewardSharePopup1": lambda: chips.season_share("PanelSeasonRewardSharePopup1"),
          "PanelPopupTimerPurchase": make_social.timer_purchase, "PanelFriendGiftPopup": make_social.friend_gift,
          "PanelCurrencyBar": make_social.currency_bar,
          # Nothing of the game opens these three yet: the refill's values are set by no table.
          "PanelPopupRefillChips": make_social.refill_chips, "PanelActionPopup": make_social.action_popup,
          "PanelReturnToTitle": make_social.return_to_title}


def closable(made):
    """The chips-needed popup opens by itself in the lobby (its low-funds check): a close button
    below the packages, and the back key, let the player past it without buying."""
    close = kit.button("CloseButton", 0, -170, "Close", w=120, h=40)
    close["components"].append(kit.script("ClickCloser"))
    made["children"].append(close)
    made["components"].append(kit.script("BackKeyCloser"))
    return made


def popups():
    placed = []
    for name, make in PANELS.items():
        made = make()
        if name == "PanelFreeChips":
            # A gift not ready yet offers to buy the timer's restart.
            made["components"][2]["fields"]["notReadyPanel"] = kit.ref("PanelPopupTimerPurchase", None, "PanelPopupTimerPurchase")
            make_social.closable(made, 133, -286, companions=[kit.ref("PanelCurrencyBar", None, "PanelCurrencyBar")])
        if name == "PanelPopupSelectFriends":
            # Opened by itself in the lobby, its invite sending nothing while no friend is picked:
            # its corner and the back key let the player past it without inviting.
            make_social.closable(made, 135, 255)
        if name == "PanelPopupItemShare":
            # Opened by itself after a game: a player who does not share leaves it by its corner.
            make_social.closable(made, 135, 147)
            # Its draw calls in the order of their widgets' depths, the downloaded picture's after
            # the atlas's one (frame and close button, depth 8, included), which else covers it.
            [c for c in made["components"] if c.get("script") == "UIPanel"][0]["fields"] = {"sortByDepth": 1}
            picture = [c for c in made["children"] if c["name"] == "Picture"][0]
            [c for c in picture["components"] if c.get("script") == "UITexture"][0]["fields"]["mDepth"] = 9
        made = kit.under_root(made, ROOT, PANELS)
        if name == "PanelPopupChipsNeeded":
            made = closable(made)
        made["active"] = False
        # The panel manager moves panels between its levels: each panel carries the scale itself.
        made["components"][0] = kit.transform(0, 0, SCALE, SCALE)
        placed.append(made)
    return kit.obj(ROOT, [kit.transform()], placed)


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Prefabs"), exist_ok=True)
    kit.write(folder, "Prefabs/Chips Popups.prefab", kit.popup_tweens(popups()))


if __name__ == "__main__":
    main()
