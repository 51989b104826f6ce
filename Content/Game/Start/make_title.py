#!/usr/bin/env python3
"""Writes the launch splash (Prefabs/Splash.prefab, holding the start screen, and its pictures under
Splash/), the title screen (Prefabs/Title Screen.prefab), the tutorial screen (Prefabs/Tutorial
Screen.prefab), both placed under the start scene's centre anchor, and the match versus panel
(Prefabs/Match Ready.prefab, placed in Prefabs/Match Screens.prefab), with their clips, laid out
one unit per screen pixel around the centre of the 320 x 480 screen with the screens content's
atlas and font. Run it after changing a layout.

Usage: make_title.py <Content/Game/Start>"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402

kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
obj, script, sprite, label, button, transform = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform

GOLD = (0.95, 0.8, 0.2, 1)


def key(t, value):
    return {"time": t, "value": value, "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]}


def scale_clip(keys, loop=False):
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 2 if loop else 1, "m_ScaleCurves": [
        {"path": "", "curve": {"m_Curve": [key(t, [v, v, 1]) for t, v in keys]}}]}}


def move_clip(path, keys):
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_PositionCurves": [
        {"path": path, "curve": {"m_Curve": [key(t, [x, y, 0]) for t, x, y in keys]}}]}}


CLIPS = {
    # The logo grows in and settles.
    "TitleIntro": scale_clip([(0, 0.2), (0.6, 1.15), (0.9, 1)]),
    # The stakes' reveal holds the panel while the counts run (to 2.42 s), then shrinks it away.
    "VersusReveal": scale_clip([(0, 1), (2.6, 1), (2.9, 0.01)]),
    "VersusCancel": scale_clip([(0, 1), (0.3, 0.01)]),
    # The search box slides off once an opponent is found.
    "VersusSearchExit": move_clip("", [(0, 0, -150), (0.4, 320, -150)]),
    # The demonstration ball: aimed left and right, then thrown up the lane.
    "TutorialAim": move_clip("Ball", [(0, 0, -120), (0.5, -60, -120), (1.0, 60, -120), (1.5, 0, -120)]),
    "TutorialThrow": move_clip("Ball", [(0, 0, -120), (0.8, 0, 110), (1.0, 0, 110)]),
}


def animation(clips):
    return {"class": "Animation", "fields": {"m_PlayAutomatically": False,
                                             "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in clips]}}


# The splash's pictures in the order shown: (id, file, seconds). Short, as every launch waits them out.
SPLASH = [(0, "splash_maker", 1.0), (1, "splash_lane", 1.0)]


def splash_picture(name):
    """A 160 x 240 picture, drawn at twice its size: the maker's pin, or a lane with its ball."""
    image = Image.new("RGB", (160, 240), (16, 22, 40))
    draw = ImageDraw.Draw(image)
    if name == "splash_maker":
        draw.ellipse((62, 40, 98, 76), fill=(240, 240, 235))
        draw.rectangle((72, 74, 88, 92), fill=(240, 240, 235))
        draw.ellipse((54, 88, 106, 170), fill=(240, 240, 235))
        draw.rectangle((72, 80, 88, 86), fill=(200, 40, 40))
    else:
        draw.polygon([(62, 20), (98, 20), (140, 240), (20, 240)], fill=(205, 165, 100))
        for x in (70, 80, 90):
            draw.ellipse((x - 3, 24, x + 3, 36), fill=(245, 245, 240))
        draw.ellipse((66, 180, 94, 208), fill=(40, 70, 200))
    return image


def splash_screen():
    """Phase 1's background: the splash's pictures with the start screen above them. The start
    screen is active within the inactive splash, so the start phase finds it open and leaves the
    move on to the title to the splash's last picture."""
    name = "Splash"
    ref = lambda path, component=None: kit.ref(name, path, component)  # noqa: E731
    marker = obj("Start Marker", [transform(0, -200), script("StartPhaseMarker")],
                 [label("Text", 0, 0, "New player", colour=(1, 1, 1, 1), size=16)])
    return obj(name, [transform(), script("UIPanel"), script("PanelSplash", {
        "picture": ref("Picture", "UITexture"), "extra": ref("Maker"),
        "pictures": [{"id": i, "texture": {"asset": "Splash/%s.asset" % f}, "seconds": s} for i, f, s in SPLASH],
        "sequence": [i for i, _, _ in SPLASH]})], [
        obj("Picture", [transform(0, 0, 320, 480), script("UITexture", {"mPivot": kit.CENTRE, "mDepth": 0})]),
        label("Maker", 0, -120, "KORVA GAMES", colour=(1, 1, 1, 1), depth=1, size=24),
        obj("Start Panel", [script("StartPanel")], [marker])], active=False)


def title_screen():
    name = "Title Screen"
    ref = lambda path, component=None: kit.ref(name, path, component)  # noqa: E731
    logo = label("Logo", 0, 110, "KORVA BOWLING", size=28)
    logo["components"].append(animation(["TitleIntro"]))
    # A dot running round a ring while the title works: the atlas's busy_ frames.
    busy = sprite("Busy", 0, -175, 24, 24, "busy_1", depth=2)
    busy["components"].append(script("UISpriteAnimation", {"mPrefix": "busy_", "mFPS": 4}))
    return obj(name, [transform(), script("UIPanel"), script("PanelTitle", {
        "busyIndicator": ref("Busy"), "statusLabel": ref("Status", "UILabel"),
        "descriptionLabel": ref("Description", "UILabel"), "versionLabel": ref("Version", "UILabel"),
        "titleAnimation": ref("Logo", "Animation"), "titleClip": "TitleIntro",
        "versionFormat": "Ver. {0}", "tableProgressFormat": "{0} %", "bundleProgressFormat": "{0} %"})], [
        sprite("Backdrop", 0, 0, 300, 440, "frame", (0.2, 0.25, 0.4, 1)),
        logo,
        label("Status", 0, -110, depth=3),
        label("Description", 0, -140, width=280, depth=3, size=14),
        busy,
        label("Version", 0, -205, depth=3, size=14)], active=False)


def tutorial_screen():
    name = "Tutorial Screen"
    ref = lambda path, component=None: kit.ref(name, path, component)  # noqa: E731
    close = button("Close", 0, -190, "OK")
    close["components"].append(script("ClickCloser"))
    root = obj(name, [transform(), script("UIPanel"), animation(["TutorialAim", "TutorialThrow"]),
                      script("PanelTutorial", {
                          "demoAnimation": ref("", "Animation"), "delayedObject": ref("Close"),
                          "deviceClips": ["TutorialAim", "TutorialThrow"], "webPlayerClips": ["TutorialThrow"],
                          "repeatCounts": [2, 1],
                          "deviceObjects": [ref("Touch Hint")], "webPlayerObjects": [ref("Mouse Hint")]})], [
        sprite("Backdrop", 0, 0, 300, 440, "frame", (0.15, 0.3, 0.2, 1)),
        sprite("Lane", 0, 0, 60, 300, "tutorial_lane", depth=1),
        sprite("Ball", 0, -120, 24, 24, "icon_ball", depth=2),
        label("Touch Hint", 0, 170, "Swipe up to throw", depth=3),
        label("Mouse Hint", 0, 170, "Drag up to throw", depth=3),
        close], active=False)
    # The back key takes the OK button once the demonstration shows it.
    return kit.back_closes(root, ref("Close"))


def card(name, x, panel):
    ref = lambda path, component=None: kit.ref(panel, name + "/" + path, component)  # noqa: E731
    return obj(name, [transform(x, 70), script("MatchPlayerCard", {
        "nameLabel": ref("Name", "UILabel"), "levelLabel": ref("Level", "UILabel"),
        "shortStakeLabel": ref("Short Stake", "UILabel"), "longStakeLabel": ref("Long Stake", "UILabel"),
        "streakMark": ref("Streak Mark"), "streakLabel": ref("Streak Mark/Streak", "UILabel"),
        "stakeFormat": "{0:N0}"})], [
        sprite("Frame", 0, 0, 136, 150, "frame", (0.3, 0.35, 0.55, 1), depth=1),
        label("Name", 0, 45, depth=3, codes=False),
        sprite("Level Mark", -28, 15, 16, 16, "icon_xp", depth=3),
        label("Level", 0, 15, depth=3),
        sprite("Stake Mark", -52, -25, 16, 16, "icon_chips", depth=3),
        label("Short Stake", 0, -25, depth=3),
        label("Long Stake", 6, -25, depth=3, size=14),
        obj("Streak Mark", [transform(0, -55)], [sprite("Badge", 0, 0, 40, 20, "white", GOLD, depth=2),
                                                 label("Streak", 0, 0, colour=kit.DARK, depth=3, size=14)])],
               active=False)


def versus_panel():
    name = "Match Ready"
    ref = lambda path, component=None: kit.ref(name, path, component)  # noqa: E731
    search = obj("Search Box", [transform(0, -150), animation(["VersusSearchExit"]),
                                script("MatchSearchBox", {"exitClip": "VersusSearchExit"})],
                 [label("Searching", 0, 0, "Looking for an opponent...", depth=3)], active=False)
    wait = obj("Invite Wait Box", [transform(0, -150), script("MatchInviteWaitBox", {
        "remainingLabel": kit.ref(name, "Invite Wait Box/Remaining", "UILabel"), "remainingFormat": "{0} s"})],
               [label("Waiting", 0, 15, "Waiting for your friend", depth=3), label("Remaining", 0, -15, depth=3)],
               active=False)
    prize = obj("Prize", [transform(0, -70), script("MatchPrizeCounter", {"prizeLabel": kit.ref(name, "Prize/Amount", "UILabel")})],
                [label("Caption", 0, 18, "Prize", depth=3, size=14), label("Amount", 0, -8, "0", depth=3)], active=False)
    return obj(name, [transform(), script("UIPanel"), animation(["VersusReveal", "VersusCancel"]),
                      script("PanelMatchReady", {
                          "localCard": ref("Local Card", "MatchPlayerCard"), "opponentCard": ref("Opponent Card", "MatchPlayerCard"),
                          "prizeCounter": ref("Prize", "MatchPrizeCounter"), "searchBox": ref("Search Box", "MatchSearchBox"),
                          "inviteWaitBox": ref("Invite Wait Box", "MatchInviteWaitBox"),
                          "stakeObjects": [ref("Stakes")], "betThresholds": [100000, 10000, 0],
                          "thresholdDecorations": [ref("Gold Pile"), ref("Silver Pile"), ref("Bronze Pile")],
                          "revealCloseClip": "VersusReveal", "cancelCloseClip": "VersusCancel",
                          "hiddenOnOpponent": ref("Searching Title")})], [
        sprite("Backdrop", 0, 0, 310, 460, "frame", (0.12, 0.14, 0.25, 1)),
        label("Searching Title", 0, 180, "Random match", depth=3),
        card("Local Card", -78, name),
        card("Opponent Card", 78, name),
        label("Versus", 0, 70, "VS", colour=GOLD, depth=4),
        obj("Stakes", [transform(0, -25)], [label("Caption", 0, 0, "Stakes in the pot", depth=3, size=14)], active=False),
        prize,
        sprite("Gold Pile", -110, -70, 28, 28, "chips_pile_gold", depth=2),
        sprite("Silver Pile", -110, -70, 28, 28, "chips_pile_silver", depth=2),
        sprite("Bronze Pile", -110, -70, 28, 28, "chips_pile_bronze", depth=2),
        search, wait], active=False)


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Clips"), exist_ok=True)
    os.makedirs(os.path.join(folder, "Splash"), exist_ok=True)
    for _, picture, _ in SPLASH:
        splash_picture(picture).save(os.path.join(folder, "Splash", picture + ".png"), optimize=True)
        kit.write(folder, "Splash/%s.asset" % picture, {"class": "Texture2D", "import": {"png": picture + ".png"}})
    kit.write(folder, "Prefabs/Splash.prefab", splash_screen())
    for clip, made in CLIPS.items():
        kit.write(folder, "Clips/%s.asset" % clip, made)
    kit.write(folder, "Prefabs/Title Screen.prefab", title_screen())
    kit.write(folder, "Prefabs/Tutorial Screen.prefab", tutorial_screen())
    kit.write(folder, "Prefabs/Match Ready.prefab", versus_panel())


if __name__ == "__main__":
    main()
