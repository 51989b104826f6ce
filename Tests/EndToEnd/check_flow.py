#!/usr/bin/python3
"""check_flow.py PLAYER DATA SCRIPT: runs the player headless on the flow level at 60 frames per
second with the touch script (its @SHOT@ replaced by a file in a temporary folder), its audio
mix captured as WAV and its preferences in a folder of its own, then checks:
- the log: the phases' set-up and boot's entry; the tap opening the menu panel through the panel
  manager (the touch blocker up while its 0.3 s clip plays); the script's wait holding the back
  key until the probe logged the menu as shown; Escape closing it; phase 3 entered once it had
  gone; the count-up label from 0 to 1000 over a second after half a second, never going back;
  the pause and the resume of the stay in the background; the quit with status 0;
- the WAV (numpy): silence before the tap, the click's 882 Hz tone after it, silence, then phase
  3's looped 441 Hz music, each tone at the RMS of a 0.5 sine;
- the screenshot (Pillow): the UI camera's clear colour.
Exits 0 when everything holds, else prints what differs."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np
from PIL import Image

FPS = 60
CLIP_FRAMES = 18  # the panel clips' 0.3 s
EFFECT_HZ, MUSIC_HZ = 882.0, 441.0
SINE_RMS = 0.5 / np.sqrt(2)
CLEAR = (26, 51, 77)  # the camera's (0.1, 0.2, 0.3)

problems = []


def check(condition, message):
    if not condition:
        problems.append(message)


def run(player, data, script_path, folder):
    run_data = os.path.join(folder, "data")
    shutil.copytree(data, run_data)
    with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
        settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 1\nframeRate = %d\n" % FPS)
    shot = os.path.join(folder, "shot.png")
    script = os.path.join(folder, "flow.txt")
    with open(script_path) as source, open(script, "w") as copy:
        copy.write(source.read().replace("@SHOT@", shot))
    audio = os.path.join(folder, "flow.wav")
    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "home"))
    result = subprocess.run([player, "--data", run_data, "--frames", "1000", "--touches", script,
                             "--audio-wav", audio], capture_output=True, text=True, timeout=240,
                            env=environment)
    return result, shot, audio


def probe_lines(output):
    """(frame, text) of every probe line, in order."""
    return [(int(m.group(1)), m.group(2)) for m in re.finditer(r"^FlowProbe: frame (\d+) (.*)$", output, re.M)]


def frame_of(lines, text):
    for frame, line in lines:
        if line == text:
            return frame
    problems.append("no probe line \"%s\"" % text)
    return None


def check_log(result):
    check(result.returncode == 0, "exit status %d" % result.returncode)
    check("Exception" not in result.stdout, "an exception was logged")
    lines = probe_lines(result.stdout)
    texts = [text for _, text in lines]
    check(texts[:3] == ["BootPhase init", "LobbyPhase init", "BootPhase enter 1"], "start-up: %s" % texts[:3])
    tap = frame_of(lines, "tap on Open Button")
    opened = frame_of(lines, "Menu OnOpen True")
    shown = frame_of(lines, "Menu shown")
    closing = frame_of(lines, "Menu OnClose")
    closed = frame_of(lines, "Menu closed")
    lobby = frame_of(lines, "LobbyPhase enter 1")
    if None in (tap, opened, shown, closing, closed, lobby):
        return None
    check(opened == tap, "the tap opens the menu in its frame")
    blocking = [(frame, text) for frame, text in lines if text.startswith("blocking ")]
    check([text for _, text in blocking] == ["blocking True", "blocking False"] * 2, "blocker: %s" % blocking)
    if len(blocking) == 4:
        check(tap <= blocking[0][0] <= tap + 3 and closing <= blocking[2][0] <= closing + 3,
              "the blocker comes up with each clip: %s" % blocking)
        for up, down in ((blocking[0][0], blocking[1][0]), (blocking[2][0], blocking[3][0])):
            check(CLIP_FRAMES <= down - up <= CLIP_FRAMES + 3, "the blocker stays for the clip: %d to %d" % (up, down))
    check(shown >= tap + CLIP_FRAMES, "the menu is shown after its clip (tap %d, shown %d)" % (tap, shown))
    # Without the wait the key (script frame 26) would come five frames after the tap (21).
    check(closing > shown, "the wait held the back key until the menu was shown (%d, %d)" % (shown, closing))
    check(CLIP_FRAMES <= closed - closing <= CLIP_FRAMES + 3, "the menu goes after its closing clip (%d, %d)" % (closing, closed))
    check(lobby == closed and texts.index("BootPhase exit") < texts.index("LobbyPhase enter 1"),
          "boot is left before the lobby is entered, once the menu has gone")
    pause = [text for _, text in lines if text.startswith("OnApplicationPause")]
    check(pause == ["OnApplicationPause True", "OnApplicationPause False"], "pause and resume: %s" % pause)
    check(texts[-1] == "OnApplicationQuit", "the quit is the probe's last line")
    counts = [(frame, text[len("count "):]) for frame, text in lines if text.startswith("count ") and frame >= lobby]
    values = [int(value) for _, value in counts if value.isdigit()]
    check(len(values) == len(counts) and values[0] == 0 and values[-1] == 1000, "count: %s" % counts)
    check(all(a <= b for a, b in zip(values, values[1:])), "the count never goes back: %s" % values)
    moving = [frame for frame, value in counts if value not in ("0",)]
    if moving:
        check(lobby + 29 <= moving[0] <= lobby + 32, "the count moves after its half second: %d, %d" % (lobby, moving[0]))
        ended = counts[-1][0]
        check(lobby + 89 <= ended <= lobby + 93, "the count ends a second later: %d, %d" % (lobby, ended))
    return tap, lobby


def window(samples, rate, start, end):
    return samples[max(0, int(start * rate)):max(0, int(end * rate))]


def rms(segment):
    return float(np.sqrt(np.mean(segment ** 2))) if len(segment) else 0.0


def peak_hz(segment, rate):
    spectrum = np.abs(np.fft.rfft(segment * np.hanning(len(segment))))
    return float(np.fft.rfftfreq(len(segment), 1.0 / rate)[spectrum.argmax()])


def check_audio(path, tap, lobby):
    with wave.open(path) as capture:
        rate = capture.getframerate()
        data = np.frombuffer(capture.readframes(capture.getnframes()), dtype="<i2")
        samples = data.reshape(-1, capture.getnchannels()).astype(np.float64).mean(axis=1) / 32768.0
    end = len(samples) / rate
    tap_s, lobby_s = tap / FPS, lobby / FPS
    quiet = rms(window(samples, rate, 0.0, tap_s - 0.15))
    check(quiet < 1e-3, "silence before the tap: RMS %.4f" % quiet)
    effect = window(samples, rate, tap_s, tap_s + 0.2)
    check(abs(peak_hz(effect, rate) - EFFECT_HZ) < 10 and abs(rms(effect) - SINE_RMS) < 0.02,
          "the click's tone: %.0f Hz, RMS %.4f" % (peak_hz(effect, rate), rms(effect)))
    gap = rms(window(samples, rate, tap_s + 0.45, lobby_s - 0.15))
    check(gap < 1e-3, "silence between the click and the lobby's music: RMS %.4f" % gap)
    music = window(samples, rate, lobby_s + 0.1, end - 0.05)
    check(len(music) > rate and abs(peak_hz(music, rate) - MUSIC_HZ) < 5 and abs(rms(music) - SINE_RMS) < 0.02,
          "the lobby's music: %.1f s, %.0f Hz, RMS %.4f" % (len(music) / rate, peak_hz(music, rate), rms(music)))


def main(player, data, script_path):
    folder = tempfile.mkdtemp()
    try:
        result, shot, audio = run(player, data, script_path, folder)
        frames = check_log(result)
        if frames is not None:
            check_audio(audio, *frames)
        check(os.path.exists(shot), "no screenshot")
        if os.path.exists(shot):
            image = Image.open(shot).convert("RGB")
            check(image.size == (320, 480), "screenshot size %s" % (image.size,))
            check(all(abs(a - b) <= 2 for a, b in zip(image.getpixel((10, 10)), CLEAR)),
                  "clear colour %s" % (image.getpixel((10, 10)),))
    finally:
        shutil.rmtree(folder)
    if problems:
        print("\n".join(problems))
        print(result.stdout[-6000:])
        return 1
    print("flow level: all checks hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
