#!/usr/bin/env python3
"""check_http.py PLAYER DATA_FOLDER SETUP TOOLS

Runs the player headless on a copy of the HTTP level's data folder with the game setup SETUP
(Content/Game/GameSetup.txt) pointed at two local peers of TOOLS: tools/WebApiServer (table
version 7, whose version check lists a picture) and tools/DownloadServer (serving that picture, a
PNG made with Pillow). The touch script Http/input.txt taps once and waits for the picture.
Checks the probe's lines (the reply's version, the picture's size) and the peers' logs: one
version-check post that decrypts to the request's members, one GET of the picture."""
import json
import os
import subprocess
import sys

from PIL import Image

from level_run import LevelRun, probe_lines


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output)
    sys.exit(1)


def start(arguments):
    peer = subprocess.Popen([sys.executable] + arguments, stdout=subprocess.PIPE, text=True)
    first = peer.stdout.readline()
    if not first.startswith("PORT "):
        peer.kill()
        fail("a peer did not start: %s" % arguments[0])
    return peer, int(first.split()[1])


def main():
    player, data, setup, tools = sys.argv[1:5]
    here = os.path.dirname(os.path.abspath(__file__))
    with LevelRun(data, "korva-http-") as run:
        served = run.path("served")
        os.makedirs(served)
        Image.new("RGBA", (24, 12), (200, 40, 10, 255)).save(os.path.join(served, "Banner.PNG"))
        downloads, download_port = start([os.path.join(tools, "DownloadServer", "download_server.py"),
                                          "--root", served, "--log", run.path("downloads.log")])
        picture = "http://127.0.0.1:%d/Banner.PNG" % download_port
        api, api_port = start([os.path.join(tools, "WebApiServer", "web_api_server.py"), "--setup", setup,
                               "--log", run.path("posts.log"), "--table-version", "7", "--table", picture])
        try:
            with open(setup, encoding="utf-8") as original:
                lines = [line for line in original.read().splitlines()
                         if not line.startswith(("webApiAddress", "webApiAllowedBases", "downloadAddress"))]
            address = "http://127.0.0.1:%d/" % api_port
            lines += ["webApiAddress = " + address, "webApiAllowedBases = " + address]
            run.write("GameSetup.txt", "\n".join(lines) + "\n")
            run.shell()
            status, output = run.play(player, None, frames=2000, extra=["--touches", os.path.join(here, "Http", "input.txt")],
                                      env={"TZ": "UTC"})
        finally:
            api.kill()
            downloads.kill()
            api.wait()
            downloads.wait()
        if status != 0:
            fail("the player ended with status %d" % status, output)
        lines = probe_lines(output, "Http: ")
        for expected in ("version 7", "picture 24x12 stored True"):
            if expected not in lines:
                fail("the probe did not print \"%s\": %s" % (expected, lines), output)
        with open(run.path("posts.log"), encoding="utf-8") as log:
            posts = [json.loads(line) for line in log]
        if len(posts) != 1 or posts[0]["type"] != 0 or posts[0]["query"] != "reqnumber=0":
            fail("one version-check post, the first of its type: %s" % posts)
        body = json.loads(posts[0]["json"])
        if list(body.items()) != [("build", 8), ("clientversion", 10008), ("tableversionnum", 0), ("loginflag", 1), ("uid", "")]:
            fail("the version check's members: %s" % posts[0]["json"])
        with open(run.path("downloads.log")) as log:
            requests = log.read().split("\n")
        if requests[:1] != ["GET /Banner.PNG"] or len([r for r in requests if r]) != 1:
            fail("one GET of the picture: %s" % requests)
    print("PASS")


main()
