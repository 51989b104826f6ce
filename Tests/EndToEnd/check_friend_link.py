#!/usr/bin/env python3
"""Runs the player headless on the screens test level with the friend screen open before a
player who has not linked a social account: in a first run the harness logs where the link
button is; in a second a tap on the link button asks the social network's
stand-in for the friends (its log shows the login with the friends scope, answered as
ServiceSettings.txt scripts it) and the button goes.

Usage: check_friend_link.py <player> <data folder>"""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import harness_lines, centres, changes, run_level  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 120
TAP_FRAME = 60

FIXTURE = """# A player without a social link on the friend screen, the social network's stand-in initialised.
player.displayName = Tester
at 1 social
at 3 friends 1 2
at 8 open PanelFriendInvitations
"""

SERVICES = 'plazaPlugin = answer iosLogin 2 OnLogin {"user_id":"42","access_token":"t"}\n'

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, touches):
    return run_level(player, data, work, name, FIXTURE, touches, FRAMES, (WIDTH, HEIGHT),
                     files={"ServiceSettings.txt": SERVICES})


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-friend-link-")
    try:
        log = run(player, data, work, "look", None)
        lines = harness_lines(log)
        check(any(line.startswith("harness social ready") for line in lines), "the stand-in did not initialise")
        link = centres(lines).get("PanelFriendInvitations/LinkButton")
        if link is None:
            print("\n".join(lines)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for the link button")
        check("Plugin call: iosLogin" not in log, "nothing asks the network before the tap")

        script = "%d 0 began %d %d\n%d 0 ended %d %d\n" % (TAP_FRAME, link[0], link[1], TAP_FRAME + 1, link[0], link[1])
        log = run(player, data, work, "tap", script)
        lines = harness_lines(log)
        calls = [line[len("Plugin call: "):] for line in log.splitlines() if line.startswith("Plugin call: iosLogin")]
        check(calls == ['iosLogin("email,user_friends")'], "the link's login with the friends scope: %s" % calls)
        button = changes(lines, "button", "PanelFriendInvitations/LinkButton")
        hidden = [f for f, s in button if s == "hidden" and f > TAP_FRAME]
        check(hidden and hidden[0] < TAP_FRAME + 20, "the link button goes on the answer: %s" % button)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        sys.exit(1)
    print("friend link run: ok")


if __name__ == "__main__":
    main()
