#!/usr/bin/python3
"""The player on the test-screens level (PluginScreens/): the store panel on the demo base and
install attribution's screen, driven by touch script on the plugin stand-ins. On 480 x 320 the
buttons are 225 x 30 (half the width less 15); two fingers and a double tap each show and hide
the console, which blocks the columns; the panel asks the stand-in, buys one of the received
products with the quantity 1, restores and cancels downloads; the attribution screen sends its
purchase with its price, then, with "abc" typed as the price, without one; the social console
initialises and logs in only once initialised; the video panel opens its zone plainly and with
options; the ads panel, at twice the size, caches an interstitial and shows more apps. On 960 x 640 and
1024 x 768 the buttons are 70 high: a tap 120 points down presses the second button there (a
gap at 30). Read from the stand-in's call log and the probe's lines.

  check_plugin_screens.py PLAYER DATA SETTINGS TOUCHES
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    player, data, settings, touches = sys.argv[1:5]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    work = tempfile.mkdtemp(prefix="korva-plugin-screens-")
    try:
        run_data = os.path.join(work, "Data")
        shutil.copytree(data, run_data)
        shutil.copy(settings, os.path.join(run_data, "ServiceSettings.txt"))

        def play(width, height, script):
            with open(os.path.join(run_data, "ShellSettings.txt"), "w") as shell:
                shell.write("screenWidth = %d\nscreenHeight = %d\nscreenScale = 1\nframeRate = 60\n" % (width, height))
            done = subprocess.run([player, "--data", run_data, "--frames", "900", "--touches", script],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
            check(done.returncode == 0, "the player at %dx%d exited with %d" % (width, height, done.returncode))
            lines = done.stdout.decode("utf-8", "replace").splitlines()
            check(not any("Exception:" in line for line in lines),
                  "an exception at %dx%d: %s" % (width, height, [line for line in lines if "Exception:" in line][:3]))
            calls = [line[len("Plugin call: "):] for line in lines
                     if line.startswith("Plugin call: ") and not line.startswith("Plugin call: IsAppTrackingEnabled_")]
            probe = [line.split(" frame ")[0][len("probe "):] for line in lines if line.startswith("probe ")]
            return calls, probe, lines

        calls, probe, lines = play(480, 320, touches)
        check(probe[-5:] == ["buttons 225x30 console %s" % state for state in ("False", "True", "False", "True", "False")],
              "the geometry and the console: %s" % probe)
        store = [call for call in calls if call.startswith("_storeKit")]
        check(store[:2] == ["_storeKitCanMakePayments()",
                            '_storeKitRequestProductData("anotherProduct,tt,testProduct,sevenDays,oneMonthSubsciber")'],
              "the left column: %s" % store[:2])
        check(len(store) > 2 and store[2] in ('_storeKitPurchaseProduct("testProduct", 1)', '_storeKitPurchaseProduct("sevenDays", 1)'),
              "the purchase: %s" % store[2:3])
        # The tap while the console shows presses nothing.
        check(store[3:] == ["_storeKitRestoreCompletedTransactions()", "_storeKitCancelDownloads()"],
              "after the console: %s" % store[3:])
        check("can make payments: True" in lines and "received total products: 2" in lines, "the panel's log lines")
        tracklet = [call for call in calls if call.startswith(("Upload", "SetAppTracking", "SetTracklet"))]
        check(tracklet == ['UploadPurchaseEvent_("", 0.99, "USD")', 'UploadPurchaseEventNoPrice_("", "USD")',
                           "SetAppTrackingEnabled_(false)"], "the attribution screen: %s" % tracklet)
        social = [call for call in calls if call.startswith("ios")]
        check(social == ['iosInit(true, true, true, true, "")', 'iosLogin("email,publish_actions")'],
              "the social console: %s" % social)
        check(any(line.startswith('Social test console: answer: {"is_logged_in":true,"user_id":"42"') for line in lines),
              "the login's answer did not reach the console")
        video = [call for call in calls if call.startswith(("init(", "showImpact("))]
        check(video == ['init("16384", false, false, "ReelImpact", false)', 'showImpact("defaultZone", "", "")',
                        'showImpact("defaultZone", "ship", "noOfferScreen:true,openAnimated:true,sid:test1234,'
                        'muteVideoSounds:true,useDeviceOrientationForVideo:true")'], "the video panel: %s" % video)
        ads = [call for call in calls if call.startswith("_promoBoard")]
        check(ads == ['_promoBoardInit("0123456789abcdef01234567", "***")', '_promoBoardCacheInterstitial("Default")',
                      "_promoBoardShowMoreApps()"], "the ads panel: %s" % ads)

        second = os.path.join(work, "second.txt")
        with open(second, "w") as script:
            script.write("20 0 began 100 120\n22 0 ended 100 120\n50 quit\n")
        for width, height, buttons in ((480, 320, "225x30"), (960, 640, "465x70"), (1024, 768, "497x70")):
            calls, probe, lines = play(width, height, second)
            check(probe[-1:] == ["buttons %s console False" % buttons], "the buttons at %dx%d: %s" % (width, height, probe))
            pressed = [call for call in calls if call.startswith("_storeKit")]
            want = [] if buttons.endswith("x30") else [
                '_storeKitRequestProductData("anotherProduct,tt,testProduct,sevenDays,oneMonthSubsciber")']
            check(pressed == want, "a tap at 120 on %dx%d: %s" % (width, height, pressed))
        if failures:
            print("\n".join(failures))
            return 1
        print("plugin screens: geometry, console, store panel and attribution screen as expected")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
