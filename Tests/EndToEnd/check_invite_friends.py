#!/usr/bin/env python3
"""Runs the player headless on the screens test level against the game-server peer (its calls
log) and the social network's stand-in (its plugin call log), and by touch script invites friends
through the popup controller's daily popups and the chips-needed popup: the daily check opens the
invitation notice; its invite button asks the controller for the daily popup, the select-friends
popup, which lists the two friends not invited before (the third was) all checked; its invite
button sends one app request naming both and closes it, both told to the server (3019); a second
daily check that day opens nothing. The chips-needed popup's invite button, with the social
account linked, sends the network's own invitation dialog, an app request naming nobody. Button
places come from a first run without touches that opens the daily popup itself.

Usage: check_invite_friends.py <player> <data folder>"""
import json
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_free_chips import LOGIN, start_game_server, tap  # noqa: E402
from check_screens import centres, harness_lines, run_level  # noqa: E402

WIDTH, HEIGHT = 320, 640
FRAMES = 700
NOTICE_FRAME = 40
NOTICE_TAP = 70
# The discovery run opens the select-friends popup itself here.
DAILY_FRAME = 100
INVITE_TAP = 160
AGAIN_FRAME = 220
CHIPS_FRAME = 260
CHIPS_TAP = 300

FIXTURE = """# The daily invitation popups and the chips-needed popup's invitation, social account linked.
player.loginId = {login}
player.socialId = social-1
at 2 server 127.0.0.1:{port}
at 2 plugins
at 2 social
at 3 friends 1 3
at 3 invited f2
at 3 config RewardsEnabled 1
at 3 rewardrow 4 1 100
at 3 rewardrow 5 1 300
at 3 cash 1 chips.100 1 20 1 100 99
at 3 graderow 2 1000 4999 Silver
at 3 chips 300
at {notice} dailycheck
{discover}at {again} dailycheck
at {chips} chipsneeded 2
"""

# Every app request is answered as sent to the two friends the select-friends popup lists.
SERVICES = """pluginCallLog = plugin-calls.log
plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:{"request":"74","to":["f1","f3"]}
"""

NOTICE_INVITE = "PanelPopupInviteNotice/InviteButton"
SELECT_INVITE = "PanelPopupSelectFriends/InviteButton"
CHIPS_INVITE = "PanelPopupChipsNeeded/RewardBlock/InviteButton"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(player, data, work, name, touches):
    game, port = start_game_server(work, name)
    try:
        discover = "at %d daily\n" % DAILY_FRAME if touches is None else ""
        fixture = FIXTURE.format(login=LOGIN, port=port, notice=NOTICE_FRAME, discover=discover, again=AGAIN_FRAME,
                                 chips=CHIPS_FRAME)
        log = run_level(player, data, work, name, fixture, touches, FRAMES, (WIDTH, HEIGHT),
                        files={"ServiceSettings.txt": SERVICES}, env={"XDG_CACHE_HOME": os.path.join(work, name + "-cache")})
    finally:
        game.kill()
        game.wait()
    calls = [json.loads(line) for line in open(os.path.join(work, name + "-calls.log"))]
    plugin_log = os.path.join(work, name, "plugin-calls.log")
    plugin_calls = open(plugin_log).read().splitlines() if os.path.exists(plugin_log) else []
    return log, calls, plugin_calls


def panel_changes(lines, panel):
    return [(int(m.group(1)), m.group(2)) for line in lines
            for m in [re.match(r"harness frame (\d+) panel %s (\w+)$" % panel, line)] if m]


def main():
    player, data = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korva-invite-")
    try:
        first = harness_lines(run(player, data, work, "discover", None)[0])
        places = centres(first)
        missing = [path for path in (NOTICE_INVITE, SELECT_INVITE, CHIPS_INVITE) if path not in places]
        if missing:
            print("\n".join(first)[-4000:])
            raise SystemExit("FAILED: the harness logged no place for %s" % missing)
        script = tap(NOTICE_TAP, places[NOTICE_INVITE]) + tap(INVITE_TAP, places[SELECT_INVITE]) + tap(CHIPS_TAP, places[CHIPS_INVITE])
        log, calls, plugin_calls = run(player, data, work, "touch", script)
        lines = harness_lines(log)

        notice = panel_changes(lines, "PanelPopupInviteNotice")
        check([state for _, state in notice] == ["hidden", "shown", "hidden"] and notice[1][0] >= NOTICE_FRAME,
              "the notice opened by the first daily check only, closed by its button: %s" % notice)
        select = panel_changes(lines, "PanelPopupSelectFriends")
        check([state for _, state in select] == ["hidden", "shown", "hidden"] and NOTICE_TAP < select[1][0] < INVITE_TAP < select[2][0],
              "the notice's invite opened the select-friends popup, its invite closed it: %s" % select)
        rows = sorted(set(m.group(1) for line in lines
                          for m in [re.match(r"harness frame \d+ button PanelPopupSelectFriends/FriendGrid/(f\d)/Row \d+ \d+$", line)] if m))
        check(rows == ["f1", "f3"], "the two friends not invited before listed: %s" % rows)

        app_requests = [line for line in plugin_calls if line.startswith("iosAppRequest(")]
        check(len(app_requests) == 2, "two app requests: %s" % app_requests)
        if len(app_requests) == 2:
            named = re.search(r'\[("f\d",?)+\]', app_requests[0])
            check(named is not None and sorted(json.loads(named.group(0))) == ["f1", "f3"],
                  "the select-friends request names both listed friends: %s" % app_requests[0])
            check(re.search(r'"f\d"', app_requests[1]) is None, "the chips-needed request names nobody: %s" % app_requests[1])
        told = [c["args"] for c in calls if c.get("rmi") == 3019]
        check(told[:1] == [[["f1", "f3"]]], "both invitations told to the server (3019): %s" % told)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        raise SystemExit(1)
    print("invitations: the daily notice and select-friends popup, one daily a day, the chips-needed invitation as expected")


if __name__ == "__main__":
    main()
