#!/usr/bin/env python3
"""Runs the player headless on the kit's controls level at a fixed 60 frames per second with a touch
script and the audio mix captured (--audio-wav), then checks its log, screenshots (Pillow) and
sound (numpy): a press blends a button to the pressed colour in 0.2 s and the release back; turning
a button's isEnabled off blends to the disabled colour in 0.15 s, a button starting disabled shows
it from the first frame; a tint switched off mid-blend shows exactly the default; a release outside
its button sends OnPress false and plays the release sound, but no click and no click sound; a
real click sends the button's message, hides the activation target and plays the click sound once.
Checking a radio checkbox unchecks and announces the checked one first, tapping the checked one
again does nothing; a slider drag sets the value under the finger (from the layout), the colour
companion tints at 0.25 to halfway between red and yellow, and the volume set to 0.2 by touch and
the checked option come back in a second run; popups open above the control at viewport y 0.3 and
below at 0.7 with a label per item (translated where localized), an item press announces the
untranslated item once with the caption translated, closing fades for 0.15 s with the colliders
off at once, and clearing the selection announces nothing.

Usage: check_kit_controls.py <player> <data folder> <Tests/EndToEnd/KitControls>"""
import json
import os
import sys
import wave

import numpy as np
from PIL import Image

from level_run import LevelRun

WIDTH, HEIGHT = 320, 640
FRAMES = 330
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
110 0 began {Low}
112 0 ended {Low}
120 0 began {Mid}
122 0 ended {Mid}
130 0 began {Mid}
132 0 ended {Mid}
140 0 began {plain_press}
142 0 moved {plain_drag}
144 0 ended {plain_drag}
150 0 began {volume}
152 0 ended {volume}
170 0 began {Lower}
172 0 ended {Lower}
185 screenshot {popup}
190 0 began {item}
192 0 ended {item}
200 0 began {outside}
202 0 ended {outside}
220 0 began {Upper}
222 0 ended {Upper}
240 0 began {outside}
242 0 ended {outside}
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
    pending = [((0, 0), child) for child in panel["children"]]
    while pending:
        (ox, oy), child = pending.pop()
        fields = [c for c in child["components"] if c.get("class") == "Transform"][0]["fields"]
        x, y = ox + fields["m_LocalPosition"][0], oy + fields["m_LocalPosition"][1]
        placed[child["name"]] = ((x, y), fields["m_LocalScale"][:2])
        pending.extend(((x, y), c) for c in child.get("children", []) if c["name"] not in ("Check", "Bar", "Face", "Caption"))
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


def check_controls(lines, placed, final, popup_png):
    def events(kind):
        return [(int(l[3]), l[4:]) for l in lines if l[1] == kind]

    # Checkboxes: each announces its unchecked start; then Low, then Mid (Low first); the second tap on Mid is silent.
    boxes = [" ".join(e) for _, e in events("checkbox")]
    check(sorted(boxes[:3]) == ["High False", "Low False", "Mid False"], "the checkboxes started with %s" % boxes[:3])
    check(boxes[3:] == ["Low True", "Low False", "Mid True"], "the radio taps announced %s" % boxes[3:])
    low_off = [f for f, e in events("checkbox") if e == ["Low", "False"]][-1]
    check([f for f, e in events("checkbox") if e == ["Mid", "True"]] == [low_off], "Mid's check and Low's uncheck are not one frame")

    # Sliders: announced at start with force, then the values under the finger.
    plain = [float(e[1]) for _, e in events("slider") if e[0] == "Plain"]
    check(plain[:1] == [0.5], "the plain slider's start announcement: %s" % plain[:1])
    check(len(plain) >= 3 and abs(plain[1] - 0.25) <= 0.006 and abs(plain[-1] - 0.65) <= 0.006,
          "the drag gave %s, expected 0.25 then 0.65" % plain)
    swatch = colours(lines, "Swatch")
    check(swatch and close(swatch[max(swatch)], (1.0, 0.46078432, 0.007843138, 1.0), 1e-6),
          "the colour companion at 0.25 shows %s" % (swatch.get(max(swatch)) if swatch else None,))
    check(close(tuple(int(v) for v in final[screen_point(placed["Swatch"][0])[1], screen_point(placed["Swatch"][0])[0]]), (255, 117, 2), 2),
          "the swatch's pixel is not the blend of red and yellow")

    # Popups.
    lists = events("list")
    labels = events("label")
    lower_labels = {" ".join(e[3:]) for f, e in labels if e[0] == "Lower"}
    upper_labels = {" ".join(e[3:]) for f, e in labels if e[0] == "Upper"}
    # English.txt: Greeting's text on this platform (its " Mobile" key) and Title's.
    check(sorted(lower_labels) == ["Hello, bowler", "Strike!"], "the localized list's labels: %s" % sorted(lower_labels))
    check(sorted(upper_labels) == ["Blue", "Green", "Red"], "the plain list's labels: %s" % sorted(upper_labels))
    lower_top = placed["Lower"][0][1] + 10
    upper_bottom = placed["Upper"][0][1] - 10
    # Positions of the last frame each was listed: the opening tweens are done.
    last = {}
    for f, e in labels:
        last[(e[0], " ".join(e[3:]))] = (float(e[1]), float(e[2]))
    check(all(last[("Lower", t)][1] - 20 >= lower_top - 0.01 for t in lower_labels), "viewport y 0.3 did not open above: %s" % last)
    check(all(last[("Upper", t)][1] <= upper_bottom + 0.01 for t in upper_labels), "viewport y 0.7 did not open below: %s" % last)
    check(abs(last[("Lower", "Strike!")][1] - (lower_top + 52 - 4 - 24)) <= 0.5, "the second item is not where the layout puts it")
    picks = [(f, e) for f, e in events("popup")]
    said = [" ".join(e) for f, e in picks]
    check(sorted(said[:2]) == ["Lower Greeting caption Hello, bowler", "Upper Red caption none"] and said[2:] == ["Lower Title caption Strike!"],
          "the popups announced %s (each its first item at start, then the pressed item once, untranslated)" % said)
    # Closing: the list stays 0.15 s, fading, its colliders off from the first frame.
    closing = [(f, e) for f, e in lists if e[0] == "Lower" and e[2] == "False"]
    check(closing and all(e[6] == "0" for f, e in closing), "colliders stayed on while closing: %s" % closing[:2])
    if closing:
        span = (closing[-1][0] - closing[0][0] + 1) / FPS
        check(0.13 <= span <= 0.2, "the closing list stayed %.3f s" % span)
        alphas = [float(e[4]) for f, e in closing]
        check(alphas == sorted(alphas, reverse=True) and alphas[-1] < 0.2, "the closing list did not fade: %s" % alphas)
    cleared = [f for f, e in events("cleared")]
    check(cleared and not [f for f, e in picks if f == cleared[0]], "clearing the selection announced it")
    shot = np.asarray(Image.open(popup_png).convert("RGB"))
    above = screen_point((placed["Lower"][0][0], lower_top + 20))
    check(shot[above[1], above[0]].any(), "the open list is not drawn above the lower popup")


def main():
    player, data, folder = sys.argv[1:4]
    placed = layout(folder)
    points = {name: "%d %d" % screen_point(pos) for name, (pos, size) in placed.items()}
    points["outside"] = "300 600"
    # Sliders: the bar is 200 long from the slider's origin; a value v lies at origin + 200 v.
    def on_slider(name, value):
        (x, y), _ = placed[name]
        return "%d %d" % screen_point((x + 200 * value, y))
    points["plain_press"], points["plain_drag"], points["volume"] = on_slider("Plain", 0.25), on_slider("Plain", 0.65), on_slider("Volume", 0.2)
    # The lower popup's list opens above it: 2 items of a 20-unit line and 4 of padding make it 52
    # high above the control's top edge; item 1's line starts 4 + 24 below the list's top.
    (lx, ly), _ = placed["Lower"]
    top = ly + 10 + 52
    points["item"] = "%d %d" % screen_point((lx - 50 + 14, top - 4 - 24 - 10))
    with LevelRun(data, "korva-kitcontrols-") as run:
        run.shell(width=WIDTH, height=HEIGHT)
        pressed_png, final_png, wav, popup_png = (run.path(n) for n in ("pressed.png", "final.png", "sound.wav", "popup.png"))
        status, log = run.play(player, TOUCHES.format(pressed=pressed_png, popup=popup_png, **points), frames=FRAMES,
                               extra=["--screenshot", final_png, "--audio-wav", wav])
        if status != 0 or not all(os.path.exists(p) for p in (pressed_png, final_png, wav)):
            print(log[-4000:])
            raise SystemExit("FAILED: the player exited with %d or left no screenshot or capture" % status)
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

        check_controls(lines, placed, final, popup_png)

        # A second run on the same preferences starts where the first left.
        _, again = run.play(player, None, frames=5)
        second = [l.split() for l in again.splitlines() if l.startswith("probe start")]
        check(["probe", "start", "volume", "0.2"] in second, "the volume did not survive the restart: %s" % second)
        check(["probe", "start", "Mid", "True"] in second, "the checked option did not survive the restart: %s" % second)
    if failures:
        print("\n".join(failures))
        raise SystemExit("FAILED: %d" % len(failures))
    print("kit controls: all checks passed")


if __name__ == "__main__":
    main()
