#!/usr/bin/python3
"""The player on the test-screens level (PluginScreens/): the store panel on the demo base and
install attribution's screen, driven by touch script on the plugin stand-ins. On 480 x 320 the
buttons are 225 x 30 (half the width less 15); two fingers and a double tap each show and hide
the console, which blocks the columns; the panel asks the stand-in, buys one of the received
products with the quantity 1, restores and cancels downloads; the attribution screen sends its
purchase with its price, then, with "abc" typed as the price, without one; the social console
initialises, logs in only once initialised and uploads a screenshot to the graph (the web-API
peer in its plain mode, set by the game's setup: one multipart POST, read with Python's email
parser, its PNG decoded by Pillow at the screen's size); the video panel opens its zone plainly and with
options; the ads panel, at twice the size, caches an interstitial and shows more apps. On 960 x 640 and
1024 x 768 the buttons are 70 high: a tap 120 points down presses the second button there (a
gap at 30). Read from the stand-in's call log and the probe's lines.

The social level also holds the social module's dialog skin component: it fetches the game
data's skin bundle (BUNDLES) once from the download peer at the module's download address, and
the skin keeps the asset file's window colour and its built-in picture (32 x 32, as the PNG in
tools/BundleBuilder/BuiltinSkin).

  check_plugin_screens.py PLAYER DATA SETTINGS TOUCHES BUNDLES
"""
import email.parser
import email.policy
import io
import json
import os
import shutil
import subprocess
import sys

from PIL import Image

from level_run import Checks, LevelRun

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


def main():
    player, data, settings, touches, bundles = sys.argv[1:6]
    check = Checks()
    failures = check.failures
    run = LevelRun(data, "korva-plugin-screens-")
    graph = None
    downloads = None
    try:
        shutil.copy(settings, os.path.join(run.data, "ServiceSettings.txt"))
        # The game reads its setup beside the program: the player runs from beside the copy.
        local_player = run.path(os.path.basename(player))
        try:
            os.link(player, local_player)
        except OSError:
            shutil.copy2(player, local_player)
        player = local_player
        graph_log = run.path("graph.log")
        graph = subprocess.Popen([sys.executable, os.path.join(TOOLS, "WebApiServer", "web_api_server.py"), "--plain",
                                  "--log", graph_log], stdout=subprocess.PIPE, text=True)
        line = graph.stdout.readline()
        if not line.startswith("PORT "):
            graph.kill()
            print("the graph peer did not start: " + line)
            return 1
        downloads_log = run.path("downloads.log")
        downloads = subprocess.Popen([sys.executable, os.path.join(TOOLS, "DownloadServer", "download_server.py"),
                                      "--root", bundles, "--log", downloads_log], stdout=subprocess.PIPE, text=True)
        download_line = downloads.stdout.readline()
        if not download_line.startswith("PORT "):
            downloads.kill()
            print("the download peer did not start: " + download_line)
            return 1
        run.write("GameSetup.txt", "socialGraphAddress = http://127.0.0.1:%d/\nsocialModuleAddress = http://127.0.0.1:%d/\n"
                  % (int(line.split()[1]), int(download_line.split()[1])))

        def play(width, height, script):
            run.shell(width=width, height=height)
            status, log = run.play(player, None, frames=900, extra=["--touches", script])
            check(status == 0, "the player at %dx%d exited with %d" % (width, height, status))
            lines = log.splitlines()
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
        check("Social test console: answer: ok" in lines, "the upload's answer did not reach the console")
        skin = [line for line in lines if line.startswith("skin probe ")]
        check(skin == ["skin probe PlazaDialogSkin window text RGBA(0.820, 0.880, 1.000, 1.000) picture window 32x32"],
              "the dialogs' skin: %s" % skin)
        downloads.terminate()
        downloads.wait()
        with open(downloads_log) as log:
            fetched = [entry.strip() for entry in log if entry.strip()]
        check(fetched == ["GET /plazadialogskin.korva3d"], "the skin's downloads: %s" % fetched)
        graph.terminate()
        graph.wait()
        with open(graph_log) as log:
            posts = [json.loads(entry) for entry in log if entry.strip()]
        check([(post["method"], post["path"]) for post in posts] == [("POST", "/me/photos")],
              "the graph's requests: %s" % [(post["method"], post["path"]) for post in posts])
        if posts:
            headers = dict((name.lower(), value) for name, value in posts[0]["headers"])
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                ("Content-Type: %s\r\n\r\n" % headers.get("content-type", "")).encode("latin-1") +
                posts[0]["body"].encode("latin-1"))
            parts = {part.get_param("name", header="content-disposition"): part for part in message.iter_parts()}
            check(sorted(parts) == ["access_token", "image", "message"], "the upload's fields: %s" % sorted(parts))
            if "image" in parts:
                check(parts["image"].get_filename() == "screenshot.png", "the file's name: %s" % parts["image"].get_filename())
                picture = Image.open(io.BytesIO(parts["image"].get_payload(decode=True)))
                picture.load()
                check(picture.format == "PNG" and picture.size == (480, 320), "the screenshot: %s %s" % (picture.format, picture.size))
                check(len(set(picture.convert("RGB").getdata())) > 1, "the screenshot is one colour: the console was not drawn")
            if "message" in parts:
                check(parts["message"].get_payload(decode=True) == b"A screenshot from the social test console",
                      "the caption: %r" % parts["message"].get_payload(decode=True))
            if "access_token" in parts:
                check(parts["access_token"].get_payload(decode=True) == b"t", "the upload carries the login's token")
        video = [call for call in calls if call.startswith(("init(", "showImpact("))]
        check(video == ['init("16384", false, false, "ReelImpact", false)', 'showImpact("defaultZone", "", "")',
                        'showImpact("defaultZone", "ship", "noOfferScreen:true,openAnimated:true,sid:test1234,'
                        'muteVideoSounds:true,useDeviceOrientationForVideo:true")'], "the video panel: %s" % video)
        ads = [call for call in calls if call.startswith("_promoBoard")]
        check(ads == ['_promoBoardInit("0123456789abcdef01234567", "***")', '_promoBoardCacheInterstitial("Default")',
                      "_promoBoardShowMoreApps()"], "the ads panel: %s" % ads)

        second = run.touches("20 0 began 100 120\n22 0 ended 100 120\n50 quit\n", "second.txt")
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
        print("plugin screens: geometry, console, store panel, attribution screen and the social console's upload as expected")
        return 0
    finally:
        if graph is not None and graph.poll() is None:
            graph.terminate()
            graph.wait()
        if downloads is not None and downloads.poll() is None:
            downloads.terminate()
            downloads.wait()
        run.close()


if __name__ == "__main__":
    sys.exit(main())
