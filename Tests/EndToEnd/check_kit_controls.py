#!/usr/bin/env python3
"""Runs the player headless on the kit's controls level at a fixed 60 frames per second with a touch
script and the audio mix captured (--audio-wav), then checks its log, screenshots (Pillow) and
sound (numpy): a press blends a button to the pressed colour in 0.2 s and the release back; turning
a button's isEnabled off blends to the disabled colour in 0.15 s, a button starting disabled shows
it from the first frame; a tint switched off mid-blend shows exactly the default; a release outside
its button sends OnPress false and plays the release sound, but no click and no click sound; a
real click sends the button's message, hides the activation target and plays the click sound once.

Usage: check_kit_controls.py <player> <data folder> <Tests/EndToEnd/KitControls>"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 320, 480
FRAMES = 140
FPS = 60.0
TOUCHES = """10 0 began {Tint}
10 1 began {MidBlend}
30 screenshot {pressed}
40 0 ended {Tint}
40 1 ended {MidBlend}
60 0 began {Clicker}
60 1 began {Releaser}
62 0 moved {outside}
62 1 moved {outside}
64 0 ended {outside}
64 1 ended {outside}
100 0 began {Clicker}
102 0 ended {Clicker}
"""
WHITE = (1.0, 1.0, 1.0, 1.0)
PRESSED = (0.5, 0.5, 0.5, 1.0)
DISABLED = (0.25, 0.25, 1.0, 1.0)
TONES = {"click": 440.0, "release": 880.0}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def layout(folder):
    """Level position and size of every object under the controls panel, from the scene."""
    with open(os.path.join(folder, "Content", "Levels", "KitControls.scene")) as source:
        scene = json.load(source)
    root = [o for o in scene["objects"] if o["name"] == "UI Root"][0]
    panel = [c for c in root["children"] if c["name"] == "Controls"][0]
    placed = {}
    for child in panel["children"]:
        fields = [c for c in child["components"] if c.get("class") == "Transform"][0]["fields"]
        placed[child["name"]] = (fields["m_LocalPosition"][:2], fields["m_LocalScale"][:2])
    return placed


def screen_point(position):
    # One level unit per pixel, the origin at the screen's centre, y up.
    return int(WIDTH / 2 + position[0]), int(HEIGHT / 2 - position[1])


def colours(lines, name):
    """Frame -> logged colour of a widget."""
    return {int(l[3]): tuple(float(v) for v in l[5:9]) for l in lines if l[1] == "colour" and l[4] == name}


def blend(start, end, seconds, elapsed):
    f = min(1.0, elapsed / seconds)
    return tuple(a + (b - a) * f for a, b in zip(start, end))


def close(a, b, tolerance):
    return max(abs(x - y) for x, y in zip(a, b)) <= tolerance


def check_blend(series, first, start, end, seconds, what):
    """From frame `first` on (still at start), the colour follows a straight blend to end over the
    given seconds and holds there; it has not arrived a frame early."""
    frames = int(round(seconds * FPS))
    check(close(series.get(first, (9,) * 4), start, 1e-6), "%s: not at %s on frame %d: %s" % (what, start, first, series.get(first)))
    for k in range(1, frames + 4):
        expected = blend(start, end, seconds, k / FPS)
        got = series.get(first + k)
        check(got is not None and close(got, expected, 0.004), "%s: frame +%d shows %s, expected %s" % (what, k, got, expected))
    check(not close(series.get(first + frames - 1, start), end, 0.01), "%s: arrived before %s s" % (what, seconds))
    check(close(series.get(first + frames, start), end, 1e-6), "%s: not at %s after %s s" % (what, end, seconds))


def first_change(series, start_value, after=0):
    frames = sorted(f for f in series if f > after)
    for previous, frame in zip(frames, frames[1:]):
        if not close(series[frame], start_value, 1e-6):
            return previous
    return None


def tone_activity(path, frequency):
    """Start times (s) of the 10 ms hops whose 50 ms Hann window holds the tone's band at an RMS
    above a tenth of the clip's."""
    with wave.open(path) as capture:
        rate = capture.getframerate()
        channels = capture.getnchannels()
        samples = np.frombuffer(capture.readframes(capture.getnframes()), dtype="<i2").astype(float)
    mono = samples.reshape(-1, channels).mean(axis=1)
    window, hop = int(rate * 0.05), int(rate * 0.01)
    hann = np.hanning(window)
    band = np.abs(np.fft.rfftfreq(window, 1.0 / rate) - frequency) < 40
    active = []
    for start in range(0, len(mono) - window, hop):
        spectrum = np.abs(np.fft.rfft(mono[start:start + window] * hann))
        rms = np.sqrt(2 * (spectrum[band] ** 2).sum() / ((hann ** 2).sum() * window))
        if rms > 1600:
            active.append(start / float(rate))
    return active


def main():
    player, data, folder = sys.argv[1:4]
    placed = layout(folder)
    points = {name: "%d %d" % screen_point(pos) for name, (pos, size) in placed.items()}
    points["outside"] = "300 440"
    work = tempfile.mkdtemp(prefix="korva-kitcontrols-")
    try:
        run_data = os.path.join(work, "Data")
        shutil.copytree(data, run_data)
        with open(os.path.join(run_data, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = %d\nscreenHeight = %d\nscreenScale = 1\nframeRate = 60\n" % (WIDTH, HEIGHT))
        pressed_png, final_png, wav = (os.path.join(work, n) for n in ("pressed.png", "final.png", "sound.wav"))
        touches = os.path.join(work, "touches.txt")
        with open(touches, "w") as script:
            script.write(TOUCHES.format(pressed=pressed_png, **points))
        run = subprocess.run([player, "--data", run_data, "--frames", str(FRAMES), "--touches", touches, "--screenshot", final_png,
                              "--audio-wav", wav], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        log = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0 or not all(os.path.exists(p) for p in (pressed_png, final_png, wav)):
            print(log[-4000:])
            raise SystemExit("FAILED: the player exited with %d or left no screenshot or capture" % run.returncode)
        lines = [line.split() for line in log.splitlines() if line.startswith("probe ")]

        # Tint: pressed in 0.2 s, released over it (a touch has no hover) back to white in 0.2 s.
        tint = colours(lines, "Tint")
        press = first_change(tint, WHITE)
        check(press is not None, "Tint never blended")
        if press is not None:
            check_blend(tint, press, WHITE, PRESSED, 0.2, "Tint pressed")
            release = first_change(tint, tint[press + 12], press + 12)
            check(release is not None, "Tint never blended back")
            if release is not None:
                check_blend(tint, release, tint[press + 12], WHITE, 0.2, "Tint released")

        # Disabler: isEnabled off at the logged frame, 0.15 s to the disabled colour.
        disabled_at = [int(l[3]) for l in lines if l[1] == "disabled"]
        check(len(disabled_at) == 1, "Disabler was not switched off once: %s" % disabled_at)
        if disabled_at:
            check_blend(colours(lines, "Disabler"), disabled_at[0], WHITE, DISABLED, 0.15, "Disabler")

        # StartsDisabled: the disabled colour from its first frame, no blend.
        starts = colours(lines, "StartsDisabled")
        check(starts and all(close(c, DISABLED, 1e-6) for c in starts.values()),
              "StartsDisabled left the disabled colour: %s" % sorted(set(starts.values())))

        # MidBlend: pressed with Tint, its tint component switched off mid-blend: exactly white.
        mid = colours(lines, "MidBlend")
        off_at = [int(l[4]) for l in lines if l[1] == "tint" and l[2] == "off"]
        check(len(off_at) == 1, "MidBlend's tint was not switched off once")
        if off_at:
            check(not close(mid[off_at[0] - 1], WHITE, 0.01), "MidBlend was not blending when its tint went off")
            check(all(mid[f] == WHITE for f in mid if f >= off_at[0]), "MidBlend is not exactly white after its tint went off")

        # Events: the first gesture on Clicker and Releaser ends outside (no click), the second clicks.
        events = [(int(l[3]), " ".join(l[4:])) for l in lines if l[1] in ("event", "message")]
        names = [e for _, e in events]
        check(names == ["Clicker OnPress True", "Releaser OnPress True", "Clicker OnPress False", "Releaser OnPress False",
                        "Clicker OnPress True", "Clicker OnPress False", "Clicker", "Clicker OnClick"],
              "the button events arrived as %s" % names)
        release_time = ([f for f, e in events if e == "Releaser OnPress False"] or [0])[0] / FPS
        click_time = ([f for f, e in events if e == "Clicker OnClick"] or [0])[0] / FPS

        # Sound: the release tone once at the release outside; the click tone once, at the click.
        for tone, at in (("release", release_time), ("click", click_time)):
            active = tone_activity(wav, TONES[tone])
            check(active, "no %s tone in the capture" % tone)
            if not active:
                continue
            onset = active[0] + 0.05
            check(abs(onset - at) <= 0.1, "the %s tone begins at %.2f s, its event was at %.2f s" % (tone, onset, at))
            heard = len(active) * 0.01
            check(0.2 <= heard <= 0.36, "the %s tone sounds %.2f s, not once (its clip is 0.25 s)" % (tone, heard))

        # Screenshots: read back where the layout puts each button.
        def pixel(image, name):
            return tuple(int(v) for v in image[screen_point(placed[name][0])[1], screen_point(placed[name][0])[0]])

        shot = np.asarray(Image.open(pressed_png).convert("RGB"))
        for name, colour in (("Tint", PRESSED), ("Disabler", DISABLED), ("StartsDisabled", DISABLED), ("MidBlend", WHITE),
                             ("Lamp", (0, 1, 0, 1))):
            expected = tuple(int(c * 255) for c in colour[:3])
            check(close(pixel(shot, name), expected, 2), "held: %s shows %s, expected %s" % (name, pixel(shot, name), expected))
        final = np.asarray(Image.open(final_png).convert("RGB"))
        check(pixel(final, "Tint") == (255, 255, 255), "at the end Tint shows %s" % (pixel(final, "Tint"),))
        check(pixel(final, "Lamp") == (0, 0, 0), "the click did not hide Lamp: %s" % (pixel(final, "Lamp"),))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join(failures))
        raise SystemExit("FAILED: %d" % len(failures))
    print("kit controls: all checks passed")


if __name__ == "__main__":
    main()
