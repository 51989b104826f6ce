#!/usr/bin/env python3
"""Writes the slot machine's screens (Prefabs/Slot Machine.prefab: the machine with its state views,
lever, three reels, multiplier roller, ticket options, ticket balance and win display, and the
paytable popup with its two row templates), their keyframe clips (SlotMachine/Animations) and
sounds (SlotMachine/Sounds), placed under the start scene's centre anchor. Laid out one unit per
screen pixel around the centre of the 320 x 480 screen, with the screens content's atlas and font.
Run it after changing a layout.

Usage: make_slot_machine.py <Content/Game/Start>"""
import json
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screens"))
import make_content as kit  # noqa: E402

kit.ATLAS = {"asset": "Atlas/Screens.prefab", "component": "UIAtlas"}
kit.FONT = {"asset": "Fonts/KitFont20.prefab", "component": "UIFont"}
obj, script, sprite, label, button, transform = kit.obj, kit.script, kit.sprite, kit.label, kit.button, kit.transform

ROOT = "Slot Machine"
SCREEN = "Slot Machine Screen"
PAYTABLE = "Slot Paytable"
# The phone's back key (KeyCode.Escape).
ESCAPE = 27
# The reels' window (centre), one reel's icons and the distance between two of them.
REEL_Y = 10
REEL_XS = (-90, -30, 30)
ICONS = 6
SPACING = 60
# The atlas's symbols in the order of the game's icon ids (1 to 6).
SYMBOLS = ["slot_cherry", "slot_bell", "slot_bar", "slot_seven", "slot_pin", "slot_ball"]
# The paytable's rows' width, and its frame's depth, above every widget of the reels' panel.
ROW_WIDTH = 250
PAYTABLE_DEPTH = 5
# The lever: the handle's rest and pulled points.
LEVER_X, LEVER_REST_Y, LEVER_PULLED_Y = 125, 40, -60
# The ticket options (keys are ticket types) and the ten-spin button.
TICKETS = (("Ticket0", 0, -65, "Small"), ("Ticket1", 1, 65, "Big"))
TICKET_Y = 74
TEN_SPINS = (0, -95)
# Clips of the state views, by state 0 .. 4; the special ones play while ticket option 3 is in force.
STATE_CLIPS = ["SlotIdle", "SlotSpin", "SlotRoll", "SlotReveal", "SlotWin"]
SPECIAL_CLIPS = ["SlotSpecialIdle", "", "", "", "SlotSpecialWin"]
SOUNDS = {"slot_click": (1800, 0.03), "slot_pull": (300, 0.25), "slot_reel_stop": (600, 0.08),
          "slot_spin_loop": (220, 0.5), "slot_stop_start": (440, 0.1), "slot_roll": (900, 0.05),
          "slot_roll_stop": (1200, 0.12), "slot_win": (660, 0.3), "slot_tick": (2000, 0.02)}


def ref(path, component=None, root=ROOT):
    return kit.ref(root, path, component)


def clip_ref(name):
    return {"asset": "SlotMachine/Sounds/%s.asset" % name}


def panel(name, script_name, fields, children, active=False):
    return obj(name, [transform(), script("UIPanel"), script(script_name, fields)], children, active=active)


def scale_clip(keys, loop):
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 2 if loop else 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, v, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


# Each clip ends where it started, so a screenshot after it shows the layout as written.
CLIPS = {"SlotIdle": scale_clip([(0, 1), (0.6, 1.08), (1.2, 1)], True),
         "SlotSpin": scale_clip([(0, 1), (0.1, 0.9), (0.2, 1)], False),
         "SlotRoll": scale_clip([(0, 1), (0.15, 1.15), (0.3, 1)], False),
         "SlotReveal": scale_clip([(0, 1), (0.2, 1.3), (0.4, 1)], False),
         "SlotWin": scale_clip([(0, 1), (0.25, 1.2), (0.5, 1)], False),
         "SlotSpecialIdle": scale_clip([(0, 1), (0.3, 1.15), (0.6, 1)], True),
         "SlotSpecialWin": scale_clip([(0, 1), (0.2, 1.4), (0.4, 1)], False)}


def animation(clips):
    return {"class": "Animation", "fields": {"m_PlayAutomatically": False,
                                             "m_Animations": [{"asset": "SlotMachine/Animations/%s.asset" % c} for c in clips]}}


def state_view(path, visible, animated):
    # The builder takes a bool array's entries as 0 and 1.
    view = {"target": ref(path), "visible": [int(v) for v in visible]}
    if animated:
        view.update({"animation": ref(path, "Animation"), "normalClips": STATE_CLIPS, "specialClips": SPECIAL_CLIPS})
    return view


def reel(index, x):
    name = "Reel%d" % index
    icons = [obj("Icon%d" % i, [transform(0, 0)],
                 [sprite("Face", 0, 0, 40, 40, SYMBOLS[i], depth=3)]) for i in range(ICONS)]
    path = SCREEN + "/Reels/" + name
    return obj(name, [transform(x, 0), script("SlotMachineReel", {
        "icons": [ref(path + "/Icon%d" % i, "Transform") for i in range(ICONS)], "spacing": SPACING,
        "stopClip": clip_ref("slot_reel_stop")})], icons)


def checkbox(name, x, y, text, key, group):
    path = group + "/" + name
    # The chosen ticket's mark: a tick, so it is not read as a ticket beside the price's.
    mark = sprite("Mark", -42, 8, 16, 16, "icon_check", depth=4)
    return kit.press_feedback(obj(name, [transform(x, y), {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [110, 44, 1]}},
                      script("UICheckbox", {"checkSprite": ref(path + "/Mark", "UISprite"), "startsChecked": 0,
                                            "radioButtonRoot": ref(group, "Transform")}),
                      # The chosen ticket's face lights up.
                      script("CheckboxTint", {"widget": ref(path + "/Face", "UISprite"), "checkedColour": [0.35, 0.5, 0.95, 1],
                                              "uncheckedColour": [0.3, 0.3, 0.4, 1]}),
                      script("SlotMachineTicketOptionItem", {"checkbox": ref(path, "UICheckbox"),
                                                            "rateLabel": ref(path + "/Rate", "UILabel"),
                                                            "priceLabel": ref(path + "/Price", "UILabel")})],
               [sprite("Face", 0, 0, 110, 44, "button", (0.3, 0.3, 0.4, 1), depth=1), mark,
                # A spin's price is in tickets; the rate is captioned by its format.
                label("Caption", 6, 8, text, depth=3), sprite("PriceMark", -44, -11, 12, 12, "icon_ticket", depth=3),
                label("Price", -36, -11, depth=3, size=12, pivot=kit.LEFT), label("Rate", 26, -11, depth=3, size=12)]))


def grade(g, caption, colour):
    name = "Grade%d" % g
    return obj(name, [transform()], [sprite("Band", 0, 0, 240, 70, "white", colour, depth=6),
                                     label("Caption", -60, 14, caption, colour=kit.DARK, depth=8),
                                     label("Multiplier", 70, 14, colour=kit.DARK, depth=8),
                                     label("Count", 0, -14, colour=kit.DARK, depth=8),
                                     obj("Sparks", [transform(), {"class": "ParticleSystem", "fields": {
                                         "playOnAwake": False, "looping": False, "randomSeed": 11 + g}}])],
               active=False)


def result_view():
    path = SCREEN + "/Result"
    grades = [grade(0, "Win", (0.75, 0.75, 0.8, 1)), grade(1, "Big win", (0.95, 0.75, 0.3, 1)),
              grade(2, "Jackpot", (0.95, 0.4, 0.5, 1))]
    fields = {"showClip": clip_ref("slot_win"), "tickClip": clip_ref("slot_tick"),
              "delayedClips": [clip_ref("slot_win"), clip_ref("slot_win"), clip_ref("slot_win")],
              "delays": [0.5, 0.5, 0.5], "displayTime0": 3.0, "displayTime1": 3.0, "displayTime2": 3.0}
    for g in range(3):
        fields["gradeObject%d" % g] = ref(path + "/Grade%d" % g)
        fields["particles%d" % g] = [ref(path + "/Grade%d/Sparks" % g, "ParticleSystem")]
        fields["countLabel%d" % g] = ref(path + "/Grade%d/Count" % g, "UILabel")
        fields["multiplierLabel%d" % g] = ref(path + "/Grade%d/Multiplier" % g, "UILabel")
        fields["gradeClip%d" % g] = clip_ref("slot_roll_stop")
    return obj("Result", [transform(0, -185), script("SlotMachineResultView", fields)],
               [sprite("Frame", 0, 0, 250, 80, "frame", depth=5)] + grades, active=False)


def lever():
    path = SCREEN + "/Lever"
    return obj("Lever", [transform(), script("SlotMachineLever", {
        "handle": ref(path + "/Handle"), "restPoint": ref(path + "/Rest", "Transform"),
        "pulledPoint": ref(path + "/Pulled", "Transform"), "priceFreeObject": ref(path + "/Free"),
        "priceObject": ref(path + "/Price"), "priceLabel": ref(path + "/Price/Label", "UILabel"),
        "clickClip": clip_ref("slot_click"), "pullClip": clip_ref("slot_pull")})], [
        sprite("Shaft", LEVER_X, (LEVER_REST_Y + LEVER_PULLED_Y) / 2, 8, LEVER_REST_Y - LEVER_PULLED_Y, "white",
               (0.6, 0.6, 0.65, 1), depth=1),
        obj("Rest", [transform(LEVER_X, LEVER_REST_Y)]), obj("Pulled", [transform(LEVER_X, LEVER_PULLED_Y)]),
        kit.press_feedback(obj("Handle", [transform(LEVER_X, LEVER_REST_Y),
                       {"class": "BoxCollider", "fields": {"m_IsTrigger": True, "m_Size": [44, 44, 1]}}],
            # A round knob: the pale lamp the knob's red tints.
            [sprite("Knob", 0, 0, 36, 36, "status_light", (0.85, 0.2, 0.25, 1), depth=3)])),
        obj("Free", [transform(LEVER_X, -122)], [label("Caption", 0, 0, "Free", size=14)], active=False),
        # A pull's price is in tickets.
        obj("Price", [transform(LEVER_X, -122)], [sprite("Mark", -22, 0, 14, 14, "icon_ticket", depth=2),
                                                  label("Label", 0, 0, size=14)])])


def screen():
    p = SCREEN + "/"
    group = p + "Tickets"
    reels = obj("Reels", [transform(-30, REEL_Y), script("UIPanel", {"mClipping": 2, "mClipRange": [0, 0, 176, 56],
                                                                     "sortByDepth": 1})],
                [sprite("Window", 0, 0, 176, 56, "white", (0.12, 0.12, 0.16, 1), depth=2)] +
                [reel(i, x + 30) for i, x in enumerate(REEL_XS)])
    reel_set = obj("Reel Set", [transform(), script("SlotMachineReelSet", {
        "reels": [ref(p + "Reels/Reel%d" % i, "SlotMachineReel") for i in range(len(REEL_XS))],
        "spinLoopClip": clip_ref("slot_spin_loop"), "stopStartClip": clip_ref("slot_stop_start")})])
    roller = obj("Roller", [transform(-30, -40), script("SlotMachineMultiplierRoller", {
        "label": ref(p + "Roller/Label", "UILabel"), "rollClip": clip_ref("slot_roll"),
        "stopClip": clip_ref("slot_roll_stop")})], [sprite("Plate", 0, 0, 90, 30, "frame", depth=1),
                                                    label("Label", 0, 0, "x1", depth=3)])
    tickets = obj("Tickets", [transform(), script("SlotMachineTicketOptions", {
        "entries": [{"item": ref(group + "/" + n, "SlotMachineTicketOptionItem"), "key": key} for n, key, _, _ in TICKETS],
        "tenSpinButton": ref(p + "TenSpins")})],
        [checkbox(n, x, TICKET_Y, text, key, group) for n, key, x, text in TICKETS])
    # The marquee lights change with the state; the frame above the reels pulses with them.
    marquee = obj("Marquee", [transform(-30, 45), animation(STATE_CLIPS + [c for c in SPECIAL_CLIPS if c])],
                  [sprite("Lights", 0, 0, 180, 10, "white", (1, 0.85, 0.3, 1), depth=1)])
    spinning = obj("Spinning", [transform(-30, -22)], [label("Caption", 0, 0, "Good luck!", size=12)])
    views = [state_view(p + "Marquee", [True] * 5, True), state_view(p + "Spinning", [False, True, True, False, False], False),
             state_view(p + "PaytableButton", [True, False, False, False, True], False)]
    fields = {"pullHint": ref(p + "PullHint"), "paytableButton": ref(p + "PaytableButton"),
              "rateLabel": ref(p + "RateLabel", "UILabel"), "stateViews": views,
              "multiplierRoller": ref(p + "Roller", "SlotMachineMultiplierRoller"),
              "resultView": ref(p + "Result", "SlotMachineResultView"), "lever": ref(p + "Lever", "SlotMachineLever"),
              "reelSet": ref(p + "Reel Set", "SlotMachineReelSet"), "ticketOptions": ref(group, "SlotMachineTicketOptions"),
              "freeSpinBadge": ref(p + "FreeSpin"), "paytablePanel": ref(PAYTABLE, "PanelSlotMachinePaytable")}
    balance = obj("Ticket Balance", [transform(-120, -122), script("SlotMachineTicketBalance", {
        "balanceLabel": ref(p + "Ticket Balance/Label", "UILabel"), "shopButton": ref(p + "Ticket Balance/Shop")})],
        [sprite("Mark", -26, 0, 14, 14, "icon_ticket", depth=2), label("Label", 0, 0, size=14),
         button("Shop", 40, 0, "+", w=24, h=20)])
    return panel(SCREEN, "PanelSlotMachine", fields, [
        label("RateLabel", 100, 112, size=14), marquee, reels, reel_set, roller, spinning, tickets,
        obj("FreeSpin", [transform(0, TICKET_Y)], [label("Caption", 0, 0, "Free spin!")], active=False),
        lever(), label("PullHint", LEVER_X, -85, "Pull!", size=14),
        button("TenSpins", TEN_SPINS[0], TEN_SPINS[1], "10 spins", w=160, h=40),
        button("PaytableButton", 5, 150, "Paytable", w=100, h=30),
        button("BackButton", -110, 150, "Back", w=80, h=30), balance, result_view()])


def paytable_row(name, colour):
    path = PAYTABLE + "/Rows/" + name
    return obj(name, [transform(), script("SlotMachinePaytableRow", {
        "icon0": ref(path + "/Icon0", "UISprite"), "icon1": ref(path + "/Icon1", "UISprite"),
        "icon2": ref(path + "/Icon2", "UISprite"), "payoutLabel": ref(path + "/Payout", "UILabel")})],
        [sprite("Band", 0, 0, ROW_WIDTH, 34, "white", colour, depth=PAYTABLE_DEPTH + 1)] +
        [sprite("Icon%d" % i, -100 + 34 * i, 0, 28, 28, "white", depth=PAYTABLE_DEPTH + 2) for i in range(3)] +
        [label("Payout", 70, 0, colour=kit.DARK, depth=PAYTABLE_DEPTH + 3)])


def raised(made, by):
    """The object with every widget below it drawn `by` depths higher."""
    for component in made["components"]:
        fields = component.get("fields", {})
        if "mDepth" in fields:
            fields["mDepth"] += by
    for child in made.get("children", []):
        raised(child, by)
    return made


def paytable():
    p = PAYTABLE + "/"
    # The table lays its rows out rightwards and downwards from its origin: the top left of the rows.
    rows = obj("Rows", [transform(-ROW_WIDTH // 2, 150), script("UITable", {"columns": 1, "padding": [0, 2]})],
               [paytable_row("FirstTemplate", (0.95, 0.8, 0.35, 1)), paytable_row("SecondTemplate", (0.8, 0.8, 0.85, 1))])
    made = panel(PAYTABLE, "PanelSlotMachinePaytable", {
        "firstRowTemplate": ref(p + "Rows/FirstTemplate"), "secondRowTemplate": ref(p + "Rows/SecondTemplate"),
        "rowsTable": ref(p + "Rows", "UITable")}, [
        sprite("Frame", 0, 0, 280, 360, "frame", depth=PAYTABLE_DEPTH), rows,
        raised(close_button(p + "CloseButton"), PAYTABLE_DEPTH)])
    # Its draw calls queued by their highest depth, above the reels' clipped panel (which is too).
    made["components"][1]["fields"] = {"sortByDepth": 1}
    return made


def close_button(path):
    """The paytable's close, which the phone's back key presses too."""
    made = button("CloseButton", 0, -150, "Close", w=100, h=30)
    made["components"] += [script("ClickCloser", {"panel": ref(PAYTABLE, "PanelSlotMachinePaytable")}),
                           script("UIButtonKeyBinding", {"keyCode": ESCAPE})]
    return made


def write_sound(folder, name, frequency, seconds):
    """A short sine burst, fading out."""
    rate = 22050
    count = int(rate * seconds)
    frames = b"".join(struct.pack("<h", int(12000 * (1 - i / count) * math.sin(2 * math.pi * frequency * i / rate)))
                      for i in range(count))
    with wave.open(os.path.join(folder, "SlotMachine", "Sounds", name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)
    kit.write(folder, "SlotMachine/Sounds/%s.asset" % name, {"class": "AudioClip", "import": {"wav": name + ".wav"}, "fields": {"m_3D": False}})


def main():
    folder = sys.argv[1]
    for sub in ("Prefabs", "SlotMachine/Animations", "SlotMachine/Sounds"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    for name, clip in CLIPS.items():
        kit.write(folder, "SlotMachine/Animations/%s.asset" % name, clip)
    for name, (frequency, seconds) in SOUNDS.items():
        write_sound(folder, name, frequency, seconds)
    kit.write(folder, "Prefabs/Slot Machine.prefab", kit.popup_tweens(obj(ROOT, [transform()], [screen(), paytable()])))


if __name__ == "__main__":
    main()
