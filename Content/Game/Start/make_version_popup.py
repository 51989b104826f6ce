#!/usr/bin/env python3
"""Writes the title's version popup (Prefabs/Version Popup.prefab, placed under the start scene's
centre anchor): the version check's answer that this client is too old, which stays, since nothing
goes on with it, and its button to the application's store page (the page's address is the
build's setting on the popup). Laid out for the 320 x 480 screen with the start content's atlas
and font, its texts from the language files. Run it after changing the layout.

Usage: make_version_popup.py <Content/Game/Start>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_result_screens as screens  # noqa: E402  (sets the kit's atlas and font)

kit = screens.kit
obj, sprite, transform = kit.obj, kit.sprite, kit.transform
NAME = "Version Popup"
STORE_PAGE = "https://store.korva-bowling.invalid/app"


def version_popup():
    return screens.panel(NAME, "PanelPopupUpdate", {"storeButton": kit.ref(NAME, "StoreButton"), "storeAddress": STORE_PAGE}, [
        sprite("Shade", 0, 0, 320, 480, "white", screens.DIM, depth=0),
        sprite("Frame", 0, 0, 280, 220, "frame", screens.PANEL_BLUE, depth=1),
        screens.text("Title", 0, 75, "VersionPopupTitle", size=22, colour=screens.GOLD),
        screens.text("Text", 0, 20, "VersionPopupText", size=15, width=250),
        screens.caption_button("StoreButton", 0, -65, "VersionPopupStore", w=140, h=40, colour=(0.3, 0.65, 0.35, 1))])


def main():
    kit.write(sys.argv[1], "Prefabs/%s.prefab" % NAME, kit.popup_tweens(version_popup()))


if __name__ == "__main__":
    main()
