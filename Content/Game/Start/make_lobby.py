#!/usr/bin/env python3
"""Writes the lobby's screens (Prefabs/Lobby.prefab: the status bar, the top bar, the home screen
with play menu and shortcuts, the match screen and the stage-select screen, make_stage_select.py) and those of the
slot machine's phase and the roulette (Prefabs/Games.prefab; the slot machine's own screen is
make_slot_machine.py's, the roulette's make_rankings.py's), placed under the start scene's centre anchor. Laid out one unit per screen pixel around the centre of the 320 x 480
screen, with the screens test level's atlas and font. Run it after changing a layout.

Usage: make_lobby.py <Content/Game/Start>"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
# make_content and make_ranking import each other: make_ranking, whose top level takes names from
# make_content, goes first.
import make_ranking  # noqa: E402,F401
import make_content as kit  # noqa: E402
import make_stage_select  # noqa: E402

# The screens content's atlas, font and clips, linked into the start content (Atlas, Fonts, Clips).
kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
obj, script, sprite, label, button, transform = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform

LOBBY = "Lobby"
GAMES = "Games"
ROOT = LOBBY
# The stage the match screen plays (Content/Game/Tables).
MATCH_STAGE = 2


def ref(path, component=None):
    return kit.ref(ROOT, path, component)


def panel(name, script_name, fields, children):
    return obj(name, [transform(), script("UIPanel"), script(script_name, fields)], children, active=False)


def status_bar():
    name = "Status Bar"
    p = name + "/"
    bar = sprite("ExperienceBar", 0, 178, 200, 8, "white", (0.3, 0.8, 0.3, 1), depth=1)
    bar["components"][1]["fields"].update({"mType": 3, "mFillDirection": 0, "mFillAmount": 0})
    balance = obj("SecondBalance", [transform(80, 196), {"class": "Animation", "fields": {
        "m_PlayAutomatically": False,
        "m_Animations": [{"asset": "Clips/%s.asset" % c} for c in kit.BALANCE_CLIPS]}}],
        [label("SecondBalanceLabel", 0, 0)])
    fields = {"nameLabel": ref(p + "NameLabel", "UILabel"), "pictureWidget": ref(p + "Picture", "UITexture"),
              "gradeWidget": ref(p + "Grade", "UISprite"), "levelLabel": ref(p + "LevelLabel", "UILabel"),
              "experienceBar": ref(p + "ExperienceBar", "UISprite"),
              "firstBalanceLabel": ref(p + "FirstBalanceLabel", "UILabel"),
              "secondBalanceLabel": ref(p + "SecondBalance/SecondBalanceLabel", "UILabel"),
              "firstShopButton": ref(p + "FirstShopButton"), "secondShopButton": ref(p + "SecondShopButton"),
              "playerButton": ref(p + "PlayerButton"), "balanceAnimation": ref(p + "SecondBalance", "Animation"),
              "increaseClip": "BalanceIncrease", "decreaseClip": "BalanceDecrease", "idleClip": "BalanceIdle"}
    return panel(name, "PanelLobbyStatus", fields, [
        sprite("Frame", 0, 205, 316, 66),
        obj("Picture", [transform(-135, 222, 28, 28), script("UITexture", {"mPivot": kit.CENTRE})]),
        label("NameLabel", -50, 222), sprite("Grade", 135, 222, 24, 24, "frame", depth=1), label("LevelLabel", 80, 222),
        bar, label("FirstBalanceLabel", -80, 196), balance,
        button("FirstShopButton", -138, 196, "+", w=24, h=20), button("SecondShopButton", 138, 196, "+", w=24, h=20),
        button("PlayerButton", 0, 196, "Me", w=44, h=20)])


def top_bar():
    name = "Top Bar"
    return panel(name, "PanelLobbyTop", {"homeButton": ref(name + "/HomeButton"), "backButton": ref(name + "/BackButton")},
                 [button("HomeButton", -110, 150, "Home", w=80, h=30), button("BackButton", -110, 150, "Back", w=80, h=30)])


def play_menu():
    name = "Play Menu"
    buttons = [("FirstModeButton", 80, "Random match"), ("SecondModeButton", 30, "Stage"),
               ("InvitationButton", -20, "Invite a friend"), ("ThirdModeButton", -70, "Second match")]
    fields = {"firstModeButton": ref(name + "/FirstModeButton"), "secondModeButton": ref(name + "/SecondModeButton"),
              "invitationButton": ref(name + "/InvitationButton"), "thirdModeButton": ref(name + "/ThirdModeButton")}
    return panel(name, "PanelLobbyPlayMenu", fields, [button(b, 0, y, text, w=200, h=40) for b, y, text in buttons])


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


def entry_screen(name, script_name, title, caption, stage):
    return panel(name, script_name, {"playButton": ref(name + "/PlayButton"), "stageId": stage},
                 [label("Title", 0, 80, title), button("PlayButton", 0, 0, caption, w=200, h=50)])


def slot_shortcut():
    """The match screen's companion: the slot machine and the invitation."""
    name = "Slot Shortcut"
    return panel(name, "PanelSlotShortcut", {"slotMachineButton": ref(name + "/SlotMachineButton"),
                                             "invitationButton": ref(name + "/InvitationButton"),
                                             "invitationOnlyObject": ref(name + "/InvitationButton")},
                 [button("SlotMachineButton", -80, -170, "Slots", w=130, h=44),
                  button("InvitationButton", 80, -170, "Invite", w=130, h=44)])


def lobby():
    return obj(LOBBY, [transform()], [
        status_bar(), top_bar(), play_menu(), shortcuts(), slot_shortcut(),
        entry_screen("Match Screen", "PanelLobbyMatch", "Online match", "Find an opponent", MATCH_STAGE),
        make_stage_select.stage_select(ref, make_stage_select.NAME)])


def games_status_bar():
    """The balances over the slot machine and the roulette."""
    name = "Games Status Bar"
    p = name + "/"
    return panel(name, "PanelStatusBar", {
        "firstBalanceLabel": ref(p + "FirstBalanceLabel", "UILabel"), "secondBalanceLabel": ref(p + "SecondBalanceLabel", "UILabel"),
        "ticketLabel": ref(p + "TicketLabel", "UILabel"), "firstShopButton": ref(p + "FirstShopButton"),
        "ticketShopButton": ref(p + "TicketShopButton")}, [
        sprite("Frame", 0, 210, 316, 50), label("FirstBalanceLabel", -95, 210), label("SecondBalanceLabel", 0, 210),
        label("TicketLabel", 95, 210), button("FirstShopButton", -145, 210, "+", w=20, h=20),
        button("TicketShopButton", 145, 210, "+", w=20, h=20)])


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
    kit.write(folder, "Prefabs/Games.prefab", games())


if __name__ == "__main__":
    main()
