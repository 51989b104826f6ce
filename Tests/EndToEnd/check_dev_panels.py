#!/usr/bin/env python3
"""The player on the development panels level (DevPanels/) at 640 x 960 (320 x 480 points at
scale 2), logged in to the game server peer: taps on the request column's five buttons reach the
peer as 3026 to 3030 with their test values, a tap on the ad panel's banner button hides the
banner, and the hurdle picker, laid out on its 320 x 480 canvas and so at doubled places, opens
and puts hurdle 5 up with uploads switched off. Read from the player's log and the peer's calls
log.

  check_dev_panels.py PLAYER DATA GAMESETUP TOOLS NETLIB SERVICE_SETTINGS
"""
import json
import os
import shutil
import subprocess
import sys

from level_run import Checks, LevelRun

# Tap places in points: the request buttons are 100 pixels (50 points) square down the left
# edge; the banner button is the widget in the middle; the picker's toggle and its button 5
# (row 1, column 1 of the grid) are at their canvas places, which are points at scale 2.
TAPS = [(25, 25 + 50 * row) for row in range(5)] + [(160, 240), (185, 455), (75, 265)]
EXPECTED = [(3026, [1]), (3027, ["testfrnd1", 220]), (3028, ["testfrnd1", 220]), (3029, ["testfrnd2"]), (3030, ["testfrnd2"])]


def main():
    player, data, game_setup, tools, netlib, service_settings = sys.argv[1:7]
    check = Checks()
    run = LevelRun(data, "korva-dev-panels-")
    peer = None
    log = ""
    try:
        scenario = run.path("scenario.json")
        with open(scenario, "w") as f:
            json.dump({"accounts": {"dev": {"userId": 41, "friends": []}}}, f)
        calls_log = run.path("calls.log")
        peer = subprocess.Popen([sys.executable, os.path.join(tools, "GameServer", "game_server.py"), "--game", scenario,
                                 "--calls-log", calls_log], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        first = peer.stdout.readline().decode().strip()
        if not first.startswith("PORT "):
            print("FAIL: the game server did not start: %r" % first)
            return 1
        port = int(first[5:])
        shutil.copy(service_settings, os.path.join(run.data, "ServiceSettings.txt"))
        with open(game_setup, encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if not line.startswith("gameServerAddress")]
        lines.append("gameServerAddress = 127.0.0.1:%d" % port)
        run.write("GameSetup.txt", "\n".join(lines) + "\n")
        run.shell(width=320, height=480, scale=2)
        script, frame = "1 wait DevPanels: logged in\n", 10
        for x, y in TAPS:
            script += "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, x, y, frame + 2, x, y)
            frame += 10
        status, log = run.play(player, script + "%d quit\n" % (frame + 30), frames=20000, extra=["--wait-limit", "60"],
                               env={"KORVA_DEV_LOGIN": "dev", "LD_LIBRARY_PATH": netlib})
        lines = log.splitlines()
        check(status == 0, "the player exited with %d" % status)
        calls = []
        if os.path.exists(calls_log):
            with open(calls_log, encoding="utf-8") as f:
                for line in f:
                    call = json.loads(line)
                    if 3026 <= call.get("rmi", 0) <= 3030:
                        calls.append((call["rmi"], call.get("args")))
        check(calls == EXPECTED, "the request taps reached the peer as %s" % calls)
        banner = [line for line in lines if line in ("AdletPlugin: hideBannerView", "AdletPlugin: showBannerView")]
        check(banner == ["AdletPlugin: hideBannerView", "AdletPlugin: hideBannerView"],
              "the banner made hidden, then the tap hides it: %s" % banner)
        picked = [line for line in lines if line.startswith("HurdlePicker: ")]
        check(len(picked) == 1 and picked[0].startswith("HurdlePicker: hurdle 5 ") and picked[0].endswith(", uploads off"),
              "the picker's tap on button 5: %s" % picked)
        print("requests %s; banner %s; picker %s" % (calls, banner, picked))
    finally:
        if peer is not None:
            peer.terminate()
            peer.wait()
        run.close()
    check.show_log(log)
    return check.report("dev panels run: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
