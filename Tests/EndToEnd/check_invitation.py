#!/usr/bin/env python3
"""Runs the player headless on the screens test level with a friend-match request arriving as
the game server's message would bring it, and checks the invitation popup: it names the inviter,
the stage's entry fee and prize; in a first run, left alone, it lapses after its 2 s and the
message popup says code 1801 once; in a second a tap on the decline button (its place from a
first run's log) sends request 3034 with the inviter's key, the invitation's number and its stage
(read from the player's log: there is no game server, so the request says it was not sent) and
closes the popup without the lapse message.

Usage: check_invitation.py <player> <data folder>"""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import harness_lines, centres, label_texts, panel_states, run_level  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 260
LIFETIME = 2
OPEN_FRAME = 12
DECLINE_FRAME = 40

FIXTURE = """# A request of bob's for stage 12 (entry fee 5000, prize 9000), answered in the lobby's popup.
player.money = 100000
player.displayName = Tester
at 5 stage 12 5000 9000 3
at 10 invite bob Bob {lifetime} 12 99
at {open} open PanelMatchInvitation
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, touches):
    return run_level(player, data, work, name, FIXTURE.format(lifetime=LIFETIME, open=OPEN_FRAME), touches, FRAMES,
                     (WIDTH, HEIGHT))


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-invitation-")
    try:
        log = run(player, data, work, "lapse", None)
        lines = harness_lines(log)
        texts = {path: [t for _, t in label_texts(lines, "PanelMatchInvitation/" + path)]
                 for path in ("InviterLabel", "EntryFeeLabel", "PrizeLabel")}
        check(texts["InviterLabel"][:1] == ["Bob invites you to a match!"], "the inviter reads %s" % texts["InviterLabel"])
        check(texts["EntryFeeLabel"][:1] == ["Entry fee: 5000"], "the entry fee reads %s" % texts["EntryFeeLabel"])
        check(texts["PrizeLabel"][:1] == ["9000"], "the prize reads %s" % texts["PrizeLabel"])
        popup = panel_states(lines, "PanelMatchInvitation")
        message = panel_states(lines, "PanelPopupMessage")
        shown = [f for f, s in message if s == "shown"]
        check(len(shown) == 1, "the lapse message shows once: %s" % message)
        closed = [f for f, s in popup if s == "hidden" and f > OPEN_FRAME]
        # Opened at frame 12 with 2 s left of its lifetime from frame 10: it lapses near frame 130.
        check(closed and 120 <= closed[0] <= 140, "the popup closes at the lapse: %s" % popup)
        codes = [t for _, t in label_texts(lines, "PanelPopupMessage/MessageLayout6/CodeMessageLabel")]
        check(codes == ["The match could not start."], "message 1801 uses the plain code text: %s" % codes)

        places = centres(lines)
        decline = places.get("PanelMatchInvitation/DeclineButton")
        if decline is None:
            print("\n".join(lines)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for the decline button")
        script = "%d 0 began %d %d\n%d 0 ended %d %d\n" % (DECLINE_FRAME, decline[0], decline[1], DECLINE_FRAME + 1, decline[0], decline[1])
        log = run(player, data, work, "decline", script)
        lines = harness_lines(log)
        sent = re.findall(r"Game-server request 3034 \(([^)]*)\)", log)
        check(sent == ["bob,99,12"], "the decline's request 3034 carries key, number and stage: %s" % sent)
        popup = panel_states(lines, "PanelMatchInvitation")
        check(any(s == "hidden" and DECLINE_FRAME < f < DECLINE_FRAME + 30 for f, s in popup), "declined, the popup closes: %s" % popup)
        check(not [f for f, s in panel_states(lines, "PanelPopupMessage") if s == "shown"], "a decline shows no lapse message")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("invitation: texts, the lapse's message 1801 once and the decline's request 3034 as expected")


if __name__ == "__main__":
    main()
