#!/usr/bin/env python3
"""The player on the ad panel level (AdPanel/): the development ad panel's five buttons in a row
at 320 x 480. On start the banner is made hidden and the offer wall connected with the game
setup's id (its secret masked, never in the log); taps on the banner button hide and show the
banner, then the interstitial is prepared and shown, the offer wall shown and its full-screen ad
requested. Read from the player's log: the ad plugin's own lines and the stand-ins' call log.

  check_ad_panel.py PLAYER DATA SERVICE_SETTINGS
"""
import os
import shutil
import subprocess
import sys
import tempfile

# The buttons' centres in screen pixels: 64 apart around the middle of the 320 wide screen.
X = {"offer wall": 32, "full screen": 96, "banner": 160, "create interstitial": 224, "show interstitial": 288}
TAPS = ["banner", "banner", "create interstitial", "show interstitial", "offer wall", "full screen"]
SECRET = "wall-secret-4"


def main():
    player, data, service_settings = sys.argv[1:4]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    work = tempfile.mkdtemp(prefix="korva-ad-panel-")
    try:
        run_data = os.path.join(work, "Data")
        shutil.copytree(data, run_data)
        shutil.copy(service_settings, os.path.join(run_data, "ServiceSettings.txt"))
        with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 1\nframeRate = 60\n")
        with open(os.path.join(run_data, "GameSetup.txt"), "w") as setup:
            setup.write("offerWallAppId = wall-app\nofferWallSecretKey = %s\n" % SECRET)
        touches = os.path.join(work, "touches.txt")
        with open(touches, "w") as script:
            frame = 20
            for name in TAPS:
                script.write("%d 0 began %d 240\n%d 0 ended %d 240\n" % (frame, X[name], frame + 1, X[name]))
                frame += 10
            script.write("%d quit\n" % (frame + 10))
        run = subprocess.run([player, "--data", run_data, "--frames", "400", "--touches", touches],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240,
                             env=dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home")))
        log = run.stdout.decode("utf-8", "replace")
        lines = log.splitlines()
        check(run.returncode == 0, "the player exited with %d" % run.returncode)
        check(SECRET not in log, "the offer wall's secret was logged")
        check('Plugin call: _RequestOfferlyConnect("wall-app", "***")' in lines, "the offer wall was not connected with the setup's id")
        banner = [line for line in lines if line in ("AdletPlugin: hideBannerView", "AdletPlugin: showBannerView")]
        check(banner == ["AdletPlugin: hideBannerView", "AdletPlugin: hideBannerView", "AdletPlugin: showBannerView"],
              "the banner made hidden, then a tap hides and the next shows it: %s" % banner)
        ads = [line for line in lines if line in ("AdletPlugin: createIntertitial", "AdletPlugin: showInterstitial",
                                                   "Plugin call: _ShowOffers()", "Plugin call: _GetFullScreenAd()")]
        check(ads == ["AdletPlugin: createIntertitial", "AdletPlugin: showInterstitial", "Plugin call: _ShowOffers()",
                      "Plugin call: _GetFullScreenAd()"], "each tap reached its ad, once, in order: %s" % ads)
        if failures:
            sys.stdout.write(log[-6000:])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("ad panel run: all checks passed")


if __name__ == "__main__":
    main()
