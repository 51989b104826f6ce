#!/usr/bin/env python3
"""The player on the social level (Social/): four taps make its probe initialise the social
network through the game's social manager (the front end's loader delivering the device
implementation), log in, send one app request and read the login state. ServiceSettings.txt
scripts the plugin stand-in's login data and the request's completion. Read from the player's log:
the native calls, the one login summary (its expiry checked with Python's datetime) and the one
callback of the app request.

  check_social.py PLAYER DATA SETTINGS GAMESETUP
"""
import datetime
import json
import os
import shutil
import sys

from level_run import Checks, LevelRun

TAPS = [10, 30, 50, 70]
FRAMES = 90


def main():
    player, data, settings, game_setup = sys.argv[1:5]
    check = Checks()
    with LevelRun(data, "korva-social-") as run:
        shutil.copy(settings, os.path.join(run.data, "ServiceSettings.txt"))
        shutil.copy(game_setup, os.path.join(run.data, "GameSetup.txt"))
        script = "".join("%d 0 began 100 100\n%d 0 ended 100 100\n" % (frame, frame + 2) for frame in TAPS)
        status, log = run.play(player, script, frames=FRAMES)
        check(status == 0, "the player exited with %d" % status)
        lines = log.splitlines()
        for step in range(1, 5):
            check(any(line.startswith("probe step %d " % step) for line in lines), "no step %d" % step)
        check("probe before init user '' logged in False" in lines, "the state before the initialisation")
        check("probe social ready, logged in False" in lines, "the initialisation did not complete")

        calls = [line[len("Plugin call: "):] for line in lines if line.startswith("Plugin call: ")]
        check(calls == ['iosInit(true, true, true, true, "")', 'iosLogin("email,user_friends")',
                        'iosAppRequest(1, "Come bowling", ["100"], 1, null, null, 0, false, 0, "lane", "Invite")'],
              "the native calls: %s" % calls)

        logins = [line[len("probe login answer "):] for line in lines if line.startswith("probe login answer ")]
        check(len(logins) == 1, "login answers: %s" % logins)
        if len(logins) == 1:
            text, _, error = logins[0].rpartition(" error ")
            summary = json.loads(text)
            expiry = datetime.datetime.fromtimestamp(1700000000, datetime.timezone.utc).replace(tzinfo=None).isoformat()
            check(summary == {"is_logged_in": True, "user_id": "42", "access_token": "t", "access_token_expires_at": expiry},
                  "the login summary: %s" % summary)
            check(error == "none", "the login answer's error: %s" % error)
        requests = [line for line in lines if line.startswith("probe app request answer ")]
        check(requests == ['probe app request answer {"request":"9","to":["100"]} error none'],
              "one app request callback: %s" % requests)
        check("probe user 42 logged in True token t" in lines, "the state after the login")
        check.show_log(log, 6000)
    for failure in check.failures:
        print("FAIL: " + failure)
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
