#!/usr/bin/env python3
"""check_tables.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET NETLIB

Runs the player headless (60 frames a second) on a copy of the tables level's data folder with
the game setup SETUP pointed at the local peers of TOOLS: tools/WebApiServer, whose version check
gives table version 7 and lists the files of TABLE_SET (tools/TableBuilder's build/GameTables/<version>, served as version 7),
tools/DownloadServer serving them, and tools/GameServer, which the game's server connection joins
and logs in to (3001) and whose calls log records the game's requests (the networking library's native helper from
NETLIB). The touch script Tables/tables.txt waits for the loaded
set, taps to pick stage 3, taps to open a kind-0 question box, backgrounds the player and quits.
Checks the probe's lines (set 7 fetched and loaded, the scenery loaded inactive and shown a later
frame, the screen's centre red before the swap and blue after it (Pillow), the reminders of the pause in delay order with the season's first, none after the
return), the download server's log (every file of the set once, in the index's order), the game
server's calls log (the opened box reported once, 3047 with its id 1) and the WAV capture (the box's 660 Hz tone starts a second after the tap, by numpy)."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy
from PIL import Image

PREFIX = "Tables: "


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-6000:])
    sys.exit(1)


def start(arguments):
    # stdin held open: the game server stops when it closes.
    peer = subprocess.Popen([sys.executable] + arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    first = peer.stdout.readline()
    if not first.startswith("PORT "):
        peer.kill()
        fail("a peer did not start: %s" % arguments[0])
    return peer, int(first.split()[1])


def frame_of(lines, pattern, output):
    for line in lines:
        match = re.fullmatch(pattern + r" frame (\d+)", line)
        if match:
            return match, int(match.groups()[-1])
    fail("no probe line matches " + pattern, output)


def tone_onset(path, frequency):
    """The first 10 ms window (seconds) where the tone's power stands well above silence."""
    with wave.open(path) as capture:
        rate, channels = capture.getframerate(), capture.getnchannels()
        samples = numpy.frombuffer(capture.readframes(capture.getnframes()), dtype="<i2").astype(float)
    left = samples[::channels] / 32768.0
    window = rate // 100
    t = numpy.arange(window) / rate
    probe = numpy.exp(-2j * numpy.pi * frequency * t)
    for start in range(0, len(left) - window, window):
        amplitude = 2 * abs(numpy.dot(left[start:start + window], probe)) / window
        if amplitude > 0.1:
            return start / rate
    return None


def main():
    player, data, setup, tools, table_set, netlib = sys.argv[1:7]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(table_set, "index.txt"), encoding="utf-8") as index:
        names = [line.strip() for line in index if line.strip()]
    with tempfile.TemporaryDirectory() as folder:
        served = os.path.join(folder, "served")
        shutil.copytree(table_set, os.path.join(served, "7"))
        downloads, download_port = start([os.path.join(tools, "DownloadServer", "download_server.py"),
                                          "--root", served, "--log", os.path.join(folder, "downloads.log")])
        api, api_port = start([os.path.join(tools, "WebApiServer", "web_api_server.py"), "--setup", setup,
                               "--log", os.path.join(folder, "posts.log"), "--table-version", "7",
                               "--table-list", os.path.join(table_set, "index.txt"),
                               "--table-base", "http://127.0.0.1:%d/7/" % download_port])
        scenario = os.path.join(folder, "game_scenario.json")
        with open(scenario, "w", encoding="utf-8") as out:
            json.dump({"accounts": {"K000001": {"userId": 7, "name": "Bowler 1"}}}, out)
        calls_log = os.path.join(folder, "game_calls.log")
        game, game_port = start([os.path.join(tools, "GameServer", "game_server.py"), "--game", scenario,
                                 "--calls-log", calls_log])
        try:
            copy = os.path.join(folder, "Data")
            shutil.copytree(data, copy)
            with open(setup, encoding="utf-8") as original:
                lines = [line for line in original.read().splitlines()
                         if not line.startswith(("webApiAddress", "webApiAllowedBases", "downloadAddress"))]
            address = "http://127.0.0.1:%d/" % api_port
            lines += ["webApiAddress = " + address, "webApiAllowedBases = " + address]
            with open(os.path.join(copy, "GameSetup.txt"), "w", encoding="utf-8") as game_setup:
                game_setup.write("\n".join(lines) + "\n")
            with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
                settings.write("frameRate = 60\n")
            wav = os.path.join(folder, "tables.wav")
            environment = dict(os.environ, TZ="UTC", XDG_CACHE_HOME=os.path.join(folder, "caches"),
                               XDG_DATA_HOME=os.path.join(folder, "data"), KORVA_TABLES_GAME_PORT=str(game_port),
                               LD_LIBRARY_PATH=netlib)
            before, after = os.path.join(folder, "before.png"), os.path.join(folder, "after.png")
            script = os.path.join(folder, "tables.txt")
            with open(os.path.join(here, "Tables", "tables.txt")) as source, open(script, "w") as target:
                target.write(source.read().replace("@BEFORE@", before).replace("@AFTER@", after))
            run = subprocess.run([player, "--data", copy, "--frames", "2000", "--wait-limit", "120", "--audio-wav", wav,
                                  "--touches", script],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300, env=environment)
        finally:
            for peer in (api, downloads, game):
                peer.kill()
                peer.wait()
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("the player ended with status %d" % run.returncode, output)
        if "Exception" in output:
            fail("a script threw", output)
        lines = [line[len(PREFIX):] for line in output.splitlines() if line.startswith(PREFIX)]
        frame_of(lines, r"cached version 0", output)
        frame_of(lines, r"version 7 with %d files" % len(names), output)
        frame_of(lines, r"loaded version 7: stages 3 products 7 countdown 2\.5 stage 3 Ten Frames", output)
        with open(os.path.join(folder, "downloads.log")) as log:
            requests = [line.split()[1] for line in log if line.strip()]
        # The set's digest listing (the builder's, served with it), then every file.
        if requests != ["/7/digests.txt"] + ["/7/" + name for name in names]:
            fail("the digests, then every file of the set once, in order: %s" % requests, output)
        _, selected = frame_of(lines, r"select stage 3", output)
        _, loaded = frame_of(lines, r"scenery lane_night loaded inactive", output)
        _, shown = frame_of(lines, r"scenery shown lane_night active True", output)
        if not selected <= loaded < shown:
            fail("the scenery loads inactive after the choice and shows a later frame: %d, %d, %d" % (selected, loaded, shown), output)
        if len([line for line in lines if line.startswith("scenery lane_night loaded inactive")]) != shown - loaded:
            fail("the scenery stays inactive until it is shown", output)
        # The screen's centre: the old scenery's red cube, then the new one's blue cube.
        for path, name, (channel, other) in ((before, "before", (0, 2)), (after, "after", (2, 0))):
            if not os.path.exists(path):
                fail("no screenshot " + name, output)
            with Image.open(path) as image:
                pixel = image.convert("RGB").getpixel((image.size[0] // 2, image.size[1] // 2))
            if pixel[channel] < pixel[other] + 60:
                fail("the centre %s the swap is %s" % (name, pixel), output)
        match, paused = frame_of(lines, r"pause True reminders ([0-9. ]+)", output)
        delays = [float(value) for value in match.group(1).split()]
        if len(delays) != 6 or abs(delays[0] - 2.0) > 0.05 or delays != sorted(delays) or \
                any(abs(a - b) > 0.05 for a, b in zip(delays[1:], [24, 72, 168, 336, 672])):
            fail("the pause's reminders: %s" % delays, output)
        # The reminder component stands before the probe on its object, so the probe hears each
        # pause after it: the set is there on the way out and gone on the return.
        frame_of(lines, r"pause False reminders ", output)
        _, opened = frame_of(lines, r"open box 1", output)
        with open(calls_log, encoding="utf-8") as log:
            calls = [json.loads(line) for line in log if line.strip()]
        reports = [call["args"] for call in calls if call.get("rmi") == 3047]
        if reports != [[1]]:
            fail("the opened box is reported once to the game server (3047, box 1): %s" % reports, output)
        onset = tone_onset(wav, 660.0)
        if onset is None or abs(onset - (opened / 60.0 + 1.0)) > 0.05:
            fail("the box's tone starts at %s s, expected %.3f" % (onset, opened / 60.0 + 1.0), output)
    print("PASS")


main()
