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
import tempfile

# Tap places in points: the request buttons are 100 pixels (50 points) square down the left
# edge; the banner button is the widget in the middle; the picker's toggle and its button 5
# (row 1, column 1 of the grid) are at their canvas places, which are points at scale 2.
TAPS = [(25, 25 + 50 * row) for row in range(5)] + [(160, 240), (185, 455), (75, 265)]
EXPECTED = [(3026, [1]), (3027, ["testfrnd1", 220]), (3028, ["testfrnd1", 220]), (3029, ["testfrnd2"]), (3030, ["testfrnd2"])]


def main():
    player, data, game_setup, tools, netlib, service_settings = sys.argv[1:7]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    work = tempfile.mkdtemp(prefix="korva-dev-panels-")
    peer = None
    log = ""
    try:
        scenario = os.path.join(work, "scenario.json")
        with open(scenario, "w") as f:
            json.dump({"accounts": {"dev": {"userId": 41, "friends": []}}}, f)
        calls_log = os.path.join(work, "calls.log")
        peer = subprocess.Popen([sys.executable, os.path.join(tools, "GameServer", "game_server.py"), "--game", scenario,
                                 "--calls-log", calls_log], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        first = peer.stdout.readline().decode().strip()
        if not first.startswith("PORT "):
            print("FAIL: the game server did not start: %r" % first)
            return 1
        port = int(first[5:])
        run_data = os.path.join(work, "Data")
        shutil.copytree(data, run_data)
        shutil.copy(service_settings, os.path.join(run_data, "ServiceSettings.txt"))
        with open(game_setup, encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if not line.startswith("gameServerAddress")]
        lines.append("gameServerAddress = 127.0.0.1:%d" % port)
        with open(os.path.join(run_data, "GameSetup.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 2\nframeRate = 60\n")
        touches = os.path.join(work, "touches.txt")
        with open(touches, "w") as script:
            script.write("1 wait DevPanels: logged in\n")
            frame = 10
            for x, y in TAPS:
                script.write("%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, x, y, frame + 2, x, y))
                frame += 10
            script.write("%d quit\n" % (frame + 30))
        environment = dict(os.environ, KORVA_DEV_LOGIN="dev", LD_LIBRARY_PATH=netlib,
                           XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "caches"))
        run = subprocess.run([player, "--data", run_data, "--frames", "20000", "--wait-limit", "60", "--touches", touches],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240, env=environment)
        log = run.stdout.decode("utf-8", "replace")
        lines = log.splitlines()
        check(run.returncode == 0, "the player exited with %d" % run.returncode)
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
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.stdout.write(log[-4000:])
        return 1
    print("dev panels run: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
