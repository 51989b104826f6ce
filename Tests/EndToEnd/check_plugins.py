#!/usr/bin/env python3
"""The player on the plugin level (Plugins/): three taps make its probe call every plugin's
stand-in, name the offer wall's receiver, and load the second level, where a fourth calls the
store again. The log must list each call with its arguments (secrets masked), and the answers
ServiceSettings.txt scripts must reach their receivers, a missing receiver only logged. It runs
with LANG set to C, de_DE.UTF-8 and tr_TR.UTF-8: numbers read and written the same in each.

  check_plugins.py PLAYER DATA SETTINGS
"""
import os
import re
import shutil
import sys

from level_run import LevelRun

TAPS = [10, 30, 50, 70]
FRAMES = 100
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def run_level(player, data, settings, lang):
    del FAILURES[:]
    with LevelRun(data, "korva-plugins-") as run:
        shutil.copy(settings, os.path.join(run.data, "ServiceSettings.txt"))
        script = "".join("%d 0 began 100 100\n%d 0 ended 100 100\n" % (frame, frame + 2) for frame in TAPS)
        status, log = run.play(player, script, frames=FRAMES, env={"LANG": lang, "LC_ALL": lang})
        check(status == 0, "the player exited with %d" % status)
        lines = log.splitlines()
        for step in range(1, 5):
            check(any(line.startswith("probe step %d " % step) for line in lines), "no step %d" % step)

        calls = [line[len("Plugin call: "):] for line in lines if line.startswith("Plugin call: ")]
        expected_calls = [
            '_storeKitCanMakePayments()',
            '_storeKitRequestProductData("a,b")',
            '_SetCallbackHandler("Nope")',
            '_RequestOfferlyConnect("offer-app", "***")',
            '_GetOfferPoints()',
            'iosInit(true, false, true, false, "")',
            'iosLogin("email,user_friends")',
            'iosPZAppEventsLogEvent("level_done", 2.5, 1, ["stage"], ["3"])',
            'SetTrackletClientID_("client-9")',
            'UploadPurchaseEvent_("bowler", 0.99, null)',
            'init("game-1", true, false, "VideoAds", false)',
            'canShowImpact()',
            'getSDKVersion()',
            '_promoBoardInit("promo-app", "***")',
            '_promoBoardCacheInterstitial("lobby")',
            'InitClipcast("clip-id", "***", "korva://clip")',
            'ClipcastStartRecording()',
            'ClipcastFaceCamSetPreviewBorderColor(1, 0.5, 0.25, 1)',
            '_sharingShareItems("[\\"Bowled a 300\\"]", "[]")',
            '_murmurInit("murmur-key", "***")',
            '_murmurShowOauthLoginDialog()',
            '_SetCallbackHandler("OfferWall")',
            '_GetOfferPoints()',
            '_storeKitRequestProductData("c")',
        ]
        check(calls == expected_calls, "the call log:\n  %s\nnot\n  %s" % ("\n  ".join(calls), "\n  ".join(expected_calls)))
        for secret in ("offer-secret-7", "promo-signature-5", "clip-secret-3", "murmur-secret-1"):
            check(secret not in log, "the secret %s is in the log" % secret)
        check("probe canMakePayments True" in lines, "the scripted bool result did not arrive")
        check("probe canShowImpact True" in lines, "the scripted bool result of canShowImpact did not arrive")
        check("probe sdkVersion null" in lines, "an unscripted text result is not null")

        answers = [re.sub(r"^probe answer frame \d+ ", "", line) for line in lines if line.startswith("probe answer frame ")]
        expected_answers = [
            'StoreKitManager productsReceived [{"productIdentifier":"a"},{"productIdentifier":"b"}]',
            'KorvaPlazaSDKPlugin OnLogin {"user_id":"42","access_token":"t"}',
            'VideoAds onCampaignsAvailable ',
            'PromoBoardManager didCacheInterstitial lobby',
            'Clipcast ClipcastRecordingStarted ',
            'SharingManager sharingFinishedWithActivityType mail',
            'MurmurManager loginSucceeded bowler',
            'OfferWall OfferPointsLoaded 120',
        ]
        for answer in expected_answers:
            check(answer in answers, "the answer %r did not arrive (answers: %s)" % (answer, answers))
        # After the second level loaded, the store's answer still reaches its manager.
        check(answers.count('StoreKitManager productsReceived [{"productIdentifier":"a"},{"productIdentifier":"b"}]') == 2,
              "the store's answer after the level load did not arrive once more")
        nope = [i for i, line in enumerate(lines) if line.startswith("SendMessage: object Nope not found!")]
        check(len(nope) == 1, "the missing receiver was logged %d times" % len(nope))
        offer = [i for i, line in enumerate(lines) if line.endswith("OfferWall OfferPointsLoaded 120")]
        check(nope and offer and offer[0] > nope[0], "the answer after the missing receiver's did not arrive")

        for level in (0, 1):
            for manager in ("StoreKitManager", "SharingManager", "MurmurManager"):
                line = "probe managers level %d %s 1 under KorvaPluginManagers" % (level, manager)
                check(line in lines, "not: " + line)
        check("-> native entry point" not in log, "an entry point is missing")
        culture = {"C": "", "de_DE.UTF-8": "de-DE", "tr_TR.UTF-8": "tr-TR"}[lang]
        check("probe json %s 1 [0.5,1.5] [0.5, 1.5]" % culture in lines, "the toolkit's numbers under %s" % lang)
        if FAILURES:
            print(log[-6000:])
            for failure in FAILURES:
                print("FAILED (LANG=%s): %s" % (lang, failure))
            return False
        print("plugin level, LANG=%s: %d calls, %d answers, as expected" % (lang, len(calls), len(answers)))
        return True


def main():
    player, data, settings = sys.argv[1:4]
    passed = [run_level(player, data, settings, lang) for lang in ("C", "de_DE.UTF-8", "tr_TR.UTF-8")]
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
