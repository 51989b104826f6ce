#!/usr/bin/env python3
"""Writes the shared popups of the game's start scene (Prefabs/Popups.prefab, placed under its
centre anchor): the shop with its frame, title, equipment page and waiting panel (ShopUI), the received
friend-match invitation (InvitePanels) and the friend screen that waits on an invitation
(InvitePopup) and the message popup, the mission track, the other player's profile and the
level-up popup with its new-ball offer (PopupController's), each panel as the screens test level has it (Content/Game/Screens/make_content.py),
with the screens content's atlas, font and texts. Run it after changing a layout.

Usage: make_popups.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402
import make_social  # noqa: E402
import make_result_screens  # noqa: E402

kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}

ROOT = "Shared Popups"
PANELS = {"PanelShopBall": kit.ball_shop, "PanelShopWaiting": kit.shop_waiting, "PanelShopNoticePopup": kit.shop_frame,
          "PanelShopResult": kit.shop_title, "PanelShopTabs": kit.shop_tabs, "PanelShopPackageList": kit.package_page,
          "PanelUserProfile": kit.user_profile,
          "PanelMatchInvitation": kit.match_invitation, "PanelFriendInvitations": make_social.friend_screen,
          "PanelPopupInviteFriends": make_social.invite_friends, "PanelInvitationBack": make_social.friend_screen_back,
          "PanelPopupMissionProgress": kit.mission_popup,
          "PanelPlayerProfilePopup": kit.player_profile_popup,
          # A holder (kept active) of the level-up popup and the new-ball offer it opens.
          "LevelUpPopups": kit.level_up_popups,
          "PanelChallengeArrived": make_result_screens.challenge_arrived,
          # Last, so that it draws over the others.
          "PanelPopupMessage": lambda: kit.message_popup("PanelPopupMessage")}
PANELS.update({page: (lambda page=page, product_type=product_type, video=video: kit.product_page(page, product_type, video))
               for page, product_type, video in kit.PRODUCT_PAGES})
# The message popup stays last.
PANELS["PanelPopupMessage"] = PANELS.pop("PanelPopupMessage")
# The shop's panels are laid out on the screens level's 640-point screen; each is scaled to the
# start scene's 480 (on the panel itself: the panel manager moves an opened panel under its
# level's root keeping its local transform), so that the frame's close button and the tab bar
# lie on the screen.
SHOP_SCALE = 0.75
SHOP_PANELS = {"PanelShopBall", "PanelShopWaiting", "PanelShopNoticePopup", "PanelShopResult", "PanelShopTabs",
               "PanelShopPackageList"} | {page for page, _, _ in kit.PRODUCT_PAGES}


def panel(name, component):
    return {"object": "%s/%s" % (ROOT, name), "component": component}


def popups():
    placed = []
    for name, make in PANELS.items():
        # The panel's own references, which start at the panel, from the prefab's root instead.
        made = kit.under_root(make(), ROOT, PANELS)
        made["active"] = name == "LevelUpPopups"
        if name in SHOP_PANELS:
            # Uniform: the ball page's models turn in depth.
            made["components"][0]["fields"]["m_LocalScale"] = [SHOP_SCALE, SHOP_SCALE, SHOP_SCALE]
        placed.append(made)
    return kit.obj(ROOT, [kit.transform(),
                          kit.script("ShopUI", {
                              "pages": kit.shop_pages(panel),
                              "fixedPanel": panel("PanelShopTabs", "PanelShopTabs"),
                              "noticePopup": panel("PanelShopNoticePopup", "PanelShopNoticePopup"),
                              "resultPanel": panel("PanelShopResult", "PanelShopResult"),
                              "waitingPanel": panel("PanelShopWaiting", "PanelShopWaiting")}),
                          kit.script("InvitePanels", {"invitationPanel": panel("PanelMatchInvitation", "PanelMatchInvitation")}),
                          kit.script("InvitePopup", {"waitingScreen": panel("PanelFriendInvitations", "PanelFriendInvitations"),
                                                     "replyCompanion": panel("PanelInvitationBack", "PanelReplyPopup"),
                                                     "incomingNotice": panel("PanelChallengeArrived", "PanelChallengeArrived")})],
                   placed)


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Prefabs"), exist_ok=True)
    kit.write_popup_clips(folder)
    kit.write(folder, "Prefabs/Popups.prefab", kit.popup_tweens(popups()))


if __name__ == "__main__":
    main()
