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
import sys

from level_run import Checks, LevelRun

# The buttons' centres in screen pixels: 64 apart around the middle of the 320 wide screen.
X = {"offer wall": 32, "full screen": 96, "banner": 160, "create interstitial": 224, "show interstitial": 288}
TAPS = ["banner", "banner", "create interstitial", "show interstitial", "offer wall", "full screen"]
SECRET = "wall-secret-4"


def main():
    player, data, service_settings = sys.argv[1:4]
    check = Checks()
    with LevelRun(data, "korva-ad-panel-") as run:
        shutil.copy(service_settings, os.path.join(run.data, "ServiceSettings.txt"))
        run.shell(width=320, height=480)
        run.write("GameSetup.txt", "offerWallAppId = wall-app\nofferWallSecretKey = %s\n" % SECRET)
        script, frame = "", 20
        for name in TAPS:
            script += "%d 0 began %d 240\n%d 0 ended %d 240\n" % (frame, X[name], frame + 1, X[name])
            frame += 10
        status, log = run.play(player, script + "%d quit\n" % (frame + 10), frames=400)
        lines = log.splitlines()
        check(status == 0, "the player exited with %d" % status)
        check(SECRET not in log, "the offer wall's secret was logged")
        check('Plugin call: _RequestOfferlyConnect("wall-app", "***")' in lines, "the offer wall was not connected with the setup's id")
        banner = [line for line in lines if line in ("AdletPlugin: hideBannerView", "AdletPlugin: showBannerView")]
        check(banner == ["AdletPlugin: hideBannerView", "AdletPlugin: hideBannerView", "AdletPlugin: showBannerView"],
              "the banner made hidden, then a tap hides and the next shows it: %s" % banner)
        ads = [line for line in lines if line in ("AdletPlugin: createIntertitial", "AdletPlugin: showInterstitial",
                                                   "Plugin call: _ShowOffers()", "Plugin call: _GetFullScreenAd()")]
        check(ads == ["AdletPlugin: createIntertitial", "AdletPlugin: showInterstitial", "Plugin call: _ShowOffers()",
                      "Plugin call: _GetFullScreenAd()"], "each tap reached its ad, once, in order: %s" % ads)
        check.show_log(log, 6000)
    return check.report("ad panel run: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
