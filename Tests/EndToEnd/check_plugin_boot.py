#!/usr/bin/env python3
"""The player on the plugin boot level (PluginBoot/): its start-up scene's PluginManager makes one
plugin object with the ad network's, the offer wall's and the second interstitial client's
children and the banner hidden; four taps turn advertising on (an interstitial requested, loaded,
heard and shown by both clients), turn it off (nothing requested or shown, whoever asks), and
connect the offer wall with the game setup's id and secret, and record through the video recorder
(its recording client made from the settings asset on that first use; pausing and resuming
twice each), under de_DE; a sixth loads a thumbnail from a file (Pillow's PNG) and makes the
recording client's requests to tools/DownloadServer (their URLs, bodies and headers read from its
posts log). Read from the player's log: the stand-ins' call log, the ad plugin's own lines and the
probe's.

  check_plugin_boot.py PLAYER DATA SETTINGS GAMESETUP
"""
import json
import os
import shutil
import subprocess
import sys

from PIL import Image

from level_run import Checks, LevelRun

TAPS = [10, 30, 50, 70, 90, 110]
FRAMES = 3000
DOWNLOAD_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "DownloadServer",
                               "download_server.py")
SECRETS = {"interstitialAppId": "boot-app", "interstitialAppSignature": "boot-signature-9",
           "offerWallAppId": "wall-app", "offerWallSecretKey": "wall-secret-4"}


def main():
    player, data, settings, game_setup = sys.argv[1:5]
    check = Checks()
    failures = check.failures
    run = LevelRun(data, "korva-plugin-boot-")
    served = run.path("served")
    os.makedirs(served)
    with open(os.path.join(served, "video.json"), "w") as reply:
        reply.write('{"videoId":7}')
    server = subprocess.Popen(["/usr/bin/python3", DOWNLOAD_SERVER, "--root", served, "--posts", run.path("posts.log")],
                              stdout=subprocess.PIPE)
    try:
        port = int(server.stdout.readline().decode().split()[1])
        shutil.copy(settings, os.path.join(run.data, "ServiceSettings.txt"))
        Image.new("RGBA", (6, 4), (10, 200, 30, 255)).save(os.path.join(run.data, "thumb.png"))
        with open(game_setup, encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines()
                     if line.split("=")[0].strip() not in SECRETS and line.split("=")[0].strip() != "clipcastApiAddress"]
        lines += ["%s = %s" % item for item in SECRETS.items()]
        lines.append("clipcastApiAddress = http://127.0.0.1:%d/" % port)
        run.write("GameSetup.txt", "\n".join(lines) + "\n")
        script = "".join("%d 0 began 100 100\n%d 0 ended 100 100\n" % (frame, frame + 2) for frame in TAPS)
        # The last request is made from the answer to the one before.
        script += "%d wait probe listed\n%d quit\n" % (TAPS[-1] + 3, TAPS[-1] + 4)
        status, log = run.play(player, script, frames=FRAMES, env={"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
        check(status == 0, "the player exited with %d" % status)
        lines = log.splitlines()
        steps = [i for step in range(1, 7) for i, line in enumerate(lines) if line.startswith("probe step %d " % step)]
        check(len(steps) == 6, "not every step ran: %s" % steps)
        if len(steps) != 6:
            steps = [len(lines)] * 6
        check("probe boot 1 PluginManager [Adlet,OfferWallPlugin,New Game Object] ads False" in lines,
              "the boot line: %s" % [line for line in lines if line.startswith("probe boot")])

        def between(first, last, text):
            return [i for i in range(first, last) if text in lines[i]]

        # Boot: the banner made (hidden) and requested; the second client started with its id only.
        check(between(0, steps[0], "AdletPlugin: createBannerViewEx"), "the banner was not made before the first tap")
        banner = [line for line in lines[:steps[0]] if line in ("AdletPlugin: createBannerViewEx", "AdletPlugin: hideBannerView",
                                                                "AdletPlugin: showBannerView", "AdletPlugin: requestAd")]
        check(banner == ["AdletPlugin: createBannerViewEx", "AdletPlugin: hideBannerView", "AdletPlugin: requestAd"],
              "the banner made hidden, then requested: %s" % banner)
        check(between(steps[0], steps[1], "AdletPlugin: showBannerView"), "the banner was not shown with advertising on")
        check(between(steps[2], steps[3], "AdletPlugin: hideBannerView"), "turning advertising off did not hide the banner")
        check(not between(steps[2], steps[3], "AdletPlugin: showBannerView"), "the banner was shown with advertising off")
        check(between(0, steps[0], 'Plugin call: _promoBoardInit("boot-app", "***")'), "the interstitial client was not started")
        check(between(0, steps[0], "Plugin call: _SetCallbackHandler(\"OfferWallPlugin\")"), "the offer wall's receiver was not named")
        # Advertising on: requested, loaded, heard, shown by both clients.
        check(between(steps[0], steps[1], "AdletPlugin: createIntertitial"), "no interstitial requested with advertising on")
        check(between(steps[0], steps[1], "probe interstitial received"), "the loaded interstitial was not heard")
        check(between(steps[1], steps[2], "AdletPlugin: showInterstitial"), "the ad network's interstitial was not shown")
        check(between(steps[1], steps[2], 'Plugin call: _promoBoardShowInterstitial("lobby")'), "the second client's interstitial was not shown")
        # Advertising off: nothing requested or shown, whoever asks.
        done = [i for i, line in enumerate(lines) if line == "probe ads off done"]
        check(len(done) == 1, "the off step did not finish")
        last = done[0] if done else steps[3]
        for text in ("AdletPlugin: createIntertitial", "AdletPlugin: showInterstitial", "_promoBoardShowInterstitial"):
            check(not between(steps[2], last, text), "with advertising off: " + text)
        check(not between(steps[2], steps[3], "probe interstitial"), "an interstitial heard with advertising off")
        # The offer wall: the option, the connect (secret masked), the points, the user id.
        connect = [line[len("Plugin call: "):] for line in lines[steps[3]:steps[4]] if line.startswith("Plugin call: ")]
        check(connect[:3] == ['_SetFlagKeyValue("TJC_OPTION_ENABLE_LOGGING", "false")', '_RequestOfferlyConnect("wall-app", "***")', '_GetOfferPoints()'],
              "the offer wall's connect: %s" % connect)
        check('_SetUserID("player-77")' in connect, "the user id was not handed on after the connect")
        check("probe offer points 120" in lines, "the points did not arrive")
        # The recorder: nothing of the recording client before its first use, which makes its one
        # object and starts it once, switching off single-core devices and limiting recordings
        # to 20 minutes before anything is recorded; the upload's payload read in de_DE.
        clip = [line[len("Plugin call: "):] for line in lines if line.startswith("Plugin call: Clipcast") or line.startswith("Plugin call: InitClipcast")]
        check(clip[:6] == ['InitClipcast("clip-id", "***", "korva://clip")', "ClipcastSetDisableSingleCoreDevices(true)",
                           "ClipcastSetMaxRecordingMinutesLength(20)", "ClipcastIsSupported()", "ClipcastIsRecordingSupported()",
                           "ClipcastStartRecording()"], "the recording client's calls: %s" % clip)
        check(clip.count('InitClipcast("clip-id", "***", "korva://clip")') == 1, "the recording client was started more than once")
        check(clip.count("ClipcastPauseRecording()") == 1 and clip.count("ClipcastResumeRecording()") == 1,
              "pausing twice and resuming twice: %s" % clip)
        check('ClipcastSetMetadata("{\\"score\\":182}")' in clip, "the metadata entry: %s" % clip)
        check(not [l for l in lines[:steps[4]] if "Clipcast" in l], "the recording client was used before the recorder")
        check("probe clipcast before False" in lines and "probe clipcast objects 1 recording True" in lines, "the recording client's object")
        check("probe upload progress 7 0.25" in lines, "the upload's progress did not arrive as (7, 0.25)")
        for secret in ("boot-signature-9", "wall-secret-4", "clip-secret-3"):
            check(secret not in log, "the secret %s is in the log" % secret)
        check("-> native entry point" not in log, "an entry point is missing")
        # The thumbnail: the file's image, a missing file's and a null path's errors.
        check("probe thumbnail 6x4" in lines, "the thumbnail did not load")
        errors = [line for line in lines if line.startswith("probe clipcast error ")]
        check("probe clipcast error Clipcast: no file path for the thumbnail." in errors, "the null path: %s" % errors)
        check(len([e for e in errors if e.startswith("probe clipcast error Clipcast failed: ")]) == 1,
              "one failure for the missing file: %s" % errors)
        # The requests: below the service's address with the client id (the stand-in has no
        # token), the data and the lower-cased method as the JSON body, and the headers.
        check('probe request answer {"videoId":7}' in lines and 'probe listed {"videoId":7}' in lines, "the answers")
        check(not [line for line in lines if line.startswith("probe missing answer")], "the missing reply answered")
        posts = []
        if os.path.exists(run.path("posts.log")):
            with open(run.path("posts.log")) as log_file:
                posts = [json.loads(line) for line in log_file if line.strip()]
        by_path = {post["path"]: post for post in posts}
        check(sorted(by_path) == ["/reply/missing.json?client_id=clip-id", "/reply/video.json?client_id=clip-id",
                                  "/reply/video.json?page=2&client_id=clip-id"], "the request paths: %s" % sorted(by_path))
        first = by_path.get("/reply/video.json?client_id=clip-id")
        if first:
            body = first["body"].encode("latin-1")
            check(json.loads(body.decode("utf-8")) == {"title": "Strike \u00e9", "frames": 10, "_method": "post"}, "the body: %s" % body)
            headers = {name: value for name, value in first["headers"]}
            for name, value in (("Accept", "application/json"), ("Content-Type", "application/json"), ("X-Version", "v1.1"),
                                ("Content-Length", str(len(body)))):
                check(headers.get(name) == value, "the header %s: %s" % (name, headers.get(name)))
            check("Authorization" not in headers, "a token header without a token")
        # After the quit.
        check("probe after quit instance False" in lines and "probe after quit done" in lines, "the quit's probe did not run or found an instance")
        check(not [line for line in lines if line.startswith("probe after quit progress")], "an event raised after the quit")
        check(len([line for line in lines if line.startswith("probe upload progress")]) == 1, "the earlier handler heard a message after the quit")
        listed = by_path.get("/reply/video.json?page=2&client_id=clip-id")
        check(listed and json.loads(listed["body"]) == {"_method": "list"}, "the method in lower case: %s" % listed)
        if failures:
            print(log[-8000:])
            for failure in failures:
                print("FAILED: " + failure)
            return 1
        print("plugin boot level: advertising followed its switch, the offer wall connected")
        return 0
    finally:
        server.terminate()
        server.wait()
        run.close()


if __name__ == "__main__":
    sys.exit(main())
