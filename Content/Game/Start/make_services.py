#!/usr/bin/env python3
"""Writes the start scene's service objects: Prefabs/Services.prefab (placed at the scene's root)
with the rewarded-video plugin (placed inactive; RewardedVideoSetup gives it the setup's game id
and starts it), the attribution component, the reminders of the push manager, the push
registration, the interstitial
plugin's message receiver and the event loggers of the interstitial, micro-blogging and store
plugins; and Prefabs/Hot Deals.prefab (placed under the centre
anchor) with the hot-deal manager and its popup, laid out for the start scene's 320 x 480 screen
with the screens content's atlas, font and click. Run it after changing a layout.

Usage: make_services.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402

FIRST_PASS = "KorvaFirstPass.dll"
SERVICES = "Services"
DEALS = "Hot Deals"
POPUP = "PanelHotDealPopup"


def services():
    video = kit.obj("ReelImpactPlugin", [kit.transform(), kit.script("ReelImpactPlugin", assembly=FIRST_PASS)], active=False)
    video["layer"] = 0
    made = kit.obj(SERVICES, [kit.transform(), kit.script("RewardedVideoSetup", {
        "plugin": {"object": SERVICES + "/ReelImpactPlugin", "component": "ReelImpactPlugin"}})], [
        video,
        kit.obj("Tracklet", [kit.transform(), kit.script("Tracklet")]),
        kit.obj("PushManager", [kit.transform(), kit.script("PushManager")]),
        # Registers the device with the platform and reports its token to the push server at login.
        kit.obj("PushRegistration", [kit.transform(), kit.script("PushRegistration")]),
        # The interstitial plugin answers the object of this name.
        kit.obj("PromoBoardManager", [kit.transform(), kit.script("Promoboard.PBManager", assembly=FIRST_PASS)]),
        # The plugins' events in the log: interstitials, micro-blogging, the store.
        kit.obj("Event Loggers", [kit.transform(), kit.script("Promoboard.PromoboardEventLogger", assembly=FIRST_PASS),
                                  kit.script("MurmurEventLogger", assembly=FIRST_PASS),
                                  kit.script("StoreKitEventLogger", assembly=FIRST_PASS)])])
    for child in [made] + made["children"]:
        child["layer"] = 0
    return made


def hot_deals():
    at = DEALS + "/" + POPUP

    def r(path, component=None):
        return kit.ref(at, path, component)

    close = kit.button("CloseButton", 105, 95, "X", w=36, h=30)
    close["components"].append(kit.script("ClickCloser"))
    popup = kit.back_closes(kit.obj(POPUP, [kit.transform(), kit.script("UIPanel", {"sortByDepth": 1}), kit.script("PanelHotDealPopup", {
        "nameLabel": r("NameLabel", "UILabel"), "descriptionLabel": r("DescriptionLabel", "UILabel"),
        "image": r("Image", "UITexture"), "timerLabel": r("TimerLabel", "UILabel"), "limitedBadge": r("LimitedBadge"),
        "firstValueLabel": r("FirstValueLabel", "UILabel"), "secondValueLabel": r("SecondValueLabel", "UILabel"),
        "buyButton": r("BuyButton")})], [
        kit.sprite("Frame", 0, 0, 260, 230), kit.label("Title", 0, 95, "Hot deal!", size=18),
        kit.obj("Image", [kit.transform(-80, 40, 56, 56), kit.script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 6})]),
        kit.label("NameLabel", 30, 58, codes=False, size=16), kit.label("DescriptionLabel", 30, 34, width=140, size=12),
        kit.label("FirstValueLabel", 30, 10, size=14), kit.label("SecondValueLabel", 30, -10, size=14),
        kit.label("TimerLabel", 0, -40, size=14),
        kit.obj("LimitedBadge", [kit.transform(-90, 95)], [kit.sprite("Back", 0, 0, 56, 18, "white", (0.9, 0.2, 0.2, 1), depth=4),
                                                           kit.label("Text", 0, 0, "Limited", size=12, depth=5)], active=False),
        kit.button("BuyButton", 0, -80, "Buy", w=110, h=36), close], active=False))
    return kit.obj(DEALS, [kit.transform(), kit.script("HotDealManager", {
        "popup": {"object": at, "component": "PanelHotDealPopup"}})], [popup])


def main():
    folder = sys.argv[1]
    kit.write(folder, "Prefabs/Services.prefab", services())
    kit.write(folder, "Prefabs/Hot Deals.prefab", kit.popup_tweens(hot_deals()))


if __name__ == "__main__":
    main()
