#!/usr/bin/env python3
"""Makes the game's music loops, the announcer's voice lines and the buttons' click as Ogg Vorbis
clips with their asset files: the music and effects synthesised with numpy, the voice spoken by
espeak-ng in English and in each of the game's other languages (voice_lines.py), each encoded
by oggenc. A clip is made again only when its recipe (notes, text, voice,
tool options) differs from the one recorded in made.json beside it, so an unchanged line is never
spoken twice and a build without espeak-ng keeps the committed clips.

Usage: make_game_sounds.py <Content/Game/Start/Audio> <Content/Game/Screens/UISounds> [--stamp FILE]

As a module the checks take VOICE_LINES, MUSIC and the clip names from here."""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import voice_lines  # noqa: E402

RATE = 22050
# Raised whenever the synthesis below changes, so every synthesised clip is made again.
SYNTH_VERSION = 2
OGG_OPTIONS = ["-Q", "-q", "3", "--serial", "1"]
ESPEAK_OPTIONS = ["-s", "150", "-a", "160"]

# Phase music (the start scene's phase settings name it): (seconds per beat, root note in Hz, scale steps of the tune, bass
# pattern, lead timbre). Each loop is eight bars of four beats; every phase sounds different.
MUSIC = {
    "title": (0.30, 261.63, [0, 4, 7, 12, 7, 4, 2, 4], [0, 0, 5, 7], "bell"),
    "lobby": (0.25, 293.66, [0, 2, 4, 7, 9, 7, 4, 2], [0, 5, 3, 4], "square"),
    "match": (0.18, 220.00, [0, 3, 5, 7, 10, 7, 5, 3], [0, 0, 3, 5], "saw"),
    "stage": (0.22, 246.94, [0, 4, 5, 7, 11, 7, 5, 4], [0, 4, 5, 3], "triangle"),
    "result": (0.40, 329.63, [0, 4, 7, 11, 12, 11, 7, 4], [0, 3, 4, 4], "bell"),
    "slot": (0.15, 392.00, [0, 7, 4, 9, 2, 11, 5, 12], [0, 2, 4, 2], "square"),
}

# The announcer's lines: field name -> texts (one clip each, the variants of the announcement).
# A field holding a list of announcements (the strike streak) has one text per entry.
VOICE_LINES = {
    "gameStart": ["Let's bowl!"],
    "leadingSlightly": ["You are just ahead."],
    "leadingClearly": ["You are way ahead!"],
    "trailing": ["You are behind. Keep going!"],
    "strikeStreak": ["Strike!", "Double!", "Turkey!", "Four in a row!", "Five in a row!"],
    "fewPins": ["Just a few."],
    "somePins": ["Not bad."],
    "manyPins": ["So close!"],
    "spare": ["Spare!"],
    "openFrame": ["Open frame."],
    "tookLead": ["You take the lead!"],
    "lostLead": ["You lost the lead."],
    "gutter": ["Gutter ball."],
    "itemEvent": ["Item!"],
    "firstRollRelease": ["Here it goes."],
    "laterRollRelease": ["Pick it up."],
    "gameEnd": ["Game over."],
    "won": ["You win!"],
    "lost": ["You lose."],
    "draw": ["It is a draw."],
    "opponentStrike": ["Your rival strikes."],
    "opponentSpare": ["Your rival picks up the spare."],
    "opponentGutter": ["Your rival is in the gutter."],
    "prefixClips": ["Wow!", "Oh!"],
}

# Short effects: name -> (folder key, notes in Hz, seconds per note, timbre).
EFFECTS = {
    "click": ("ui", [1760.0], 0.05, "bell"),
    "spare_effect": ("sounds", [784.0, 1046.5], 0.12, "bell"),
    "strike_effect_1": ("sounds", [523.25, 659.25, 784.0], 0.1, "bell"),
    "strike_effect_2": ("sounds", [587.33, 739.99, 880.0], 0.1, "bell"),
    "strike_effect_3": ("sounds", [659.25, 830.61, 987.77], 0.1, "bell"),
    "strike_effect_4": ("sounds", [698.46, 880.0, 1046.5], 0.1, "bell"),
    "strike_effect_5": ("sounds", [783.99, 987.77, 1174.66], 0.1, "bell"),
}


def voice_clip_names(field, suffix=None):
    """The clip names of an announcer field's lines, in order (English without a suffix)."""
    return ["voice_%s_%d%s" % (field, n, "_" + suffix if suffix else "") for n in range(len(VOICE_LINES[field]))]


def tone(frequency, seconds, timbre, amplitude):
    t = numpy.arange(int(seconds * RATE)) / RATE
    phase = frequency * t
    if timbre == "square":
        wave_ = numpy.sign(numpy.sin(2 * numpy.pi * phase)) * 0.5
    elif timbre == "saw":
        wave_ = 2.0 * (phase - numpy.floor(phase + 0.5)) * 0.6
    elif timbre == "triangle":
        wave_ = 2.0 * numpy.abs(2.0 * (phase - numpy.floor(phase + 0.5))) - 1.0
    else:
        wave_ = numpy.sin(2 * numpy.pi * phase) + 0.3 * numpy.sin(4 * numpy.pi * phase)
    # A quick attack and an exponential decay keep the notes apart and free of clicks.
    envelope = numpy.minimum(1.0, t / 0.005) * numpy.exp(-3.0 * t / max(seconds, 1e-3))
    envelope[-64:] *= numpy.linspace(1.0, 0.0, min(64, len(envelope)))
    return amplitude * wave_ * envelope


def semitones(root, step):
    return root * 2.0 ** (step / 12.0)


def music(beat, root, tune, bass, timbre):
    """Eight bars of four beats: the tune's notes on the beats (every other bar an octave up for
    its second half), a bass note per bar, and a tick on the off-beats; quiet enough for the
    announcer to be heard over it."""
    bar = 4 * beat
    out = numpy.zeros(int(8 * bar * RATE) + 1)
    for b in range(8):
        start = int(b * bar * RATE)
        low = tone(semitones(root / 2.0, bass[b % len(bass)]), bar, "sine" if timbre != "bell" else "triangle", 0.14)
        out[start:start + len(low)] += low[:len(out) - start]
        for k in range(4):
            step = tune[(b * 4 + k) % len(tune)] + (12 if b % 2 and k >= 2 else 0)
            note = tone(semitones(root, step), beat, timbre, 0.14)
            at = int((b * bar + k * beat) * RATE)
            out[at:at + len(note)] += note[:len(out) - at]
            tick = tone(root * 12.0, 0.02, "sine", 0.03)
            at = int((b * bar + (k + 0.5) * beat) * RATE)
            out[at:at + len(tick)] += tick[:len(out) - at]
    return out[:int(8 * bar * RATE)]


def effect(notes, seconds, timbre):
    out = numpy.concatenate([tone(f, seconds * 2, timbre, 0.5)[:int(seconds * RATE)] for f in notes[:-1]] +
                            [tone(notes[-1], seconds * 3, timbre, 0.5)])
    return out


def write_wav(path, samples):
    pcm = numpy.clip(numpy.round(samples * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def encode(wav, ogg):
    subprocess.run(["oggenc"] + OGG_OPTIONS + ["-o", ogg, wav], check=True)


def write_asset(ogg):
    with open(os.path.splitext(ogg)[0] + ".asset", "w", encoding="utf-8") as out:
        out.write('{ "class": "AudioClip", "import": { "ogg": "%s" }, "fields": { "m_3D": false } }\n'
                  % os.path.basename(ogg))


class Maker:
    def __init__(self, folder):
        self.folder = folder
        self.record_path = os.path.join(folder, "made.json")
        self.record = {}
        if os.path.exists(self.record_path):
            with open(self.record_path, encoding="utf-8") as f:
                self.record = json.load(f)
        self.made = {}
        self.work = tempfile.mkdtemp(prefix="korva-sounds-")

    def clip(self, name, recipe, make):
        """Makes folder/name.ogg with make(wav path) unless the recorded recipe is this one."""
        key = hashlib.sha256(json.dumps(recipe, sort_keys=True).encode("utf-8")).hexdigest()
        ogg = os.path.join(self.folder, name + ".ogg")
        self.made[name] = key
        if self.record.get(name) == key and os.path.exists(ogg):
            return
        wav = os.path.join(self.work, name + ".wav")
        make(wav)
        encode(wav, ogg)
        write_asset(ogg)
        print("make_game_sounds: made %s" % os.path.relpath(ogg))

    def finish(self):
        with open(self.record_path, "w", encoding="utf-8") as out:
            json.dump(self.made, out, indent=1, sort_keys=True)
            out.write("\n")


def speak(text, voice):
    def make(wav):
        if shutil.which("espeak-ng") is None:
            raise SystemExit("make_game_sounds: espeak-ng is needed to speak \"%s\" (scripts/setup.sh installs it)" % text)
        subprocess.run(["espeak-ng", "-v", voice] + ESPEAK_OPTIONS + ["-w", wav, "--", text], check=True)
    return make


def synthesised(samples_of):
    return lambda wav: write_wav(wav, samples_of())


def main():
    args = sys.argv[1:]
    stamp = None
    if "--stamp" in args:
        stamp = args[args.index("--stamp") + 1]
        del args[args.index("--stamp"):args.index("--stamp") + 2]
    sounds, ui = args
    folders = {"sounds": Maker(sounds), "ui": Maker(ui)}
    try:
        for name, (beat, root, tune, bass, timbre) in MUSIC.items():
            recipe = {"synth": SYNTH_VERSION, "music": [beat, root, tune, bass, timbre], "ogg": OGG_OPTIONS}
            folders["sounds"].clip("music_" + name, recipe,
                                   synthesised(lambda a=(beat, root, tune, bass, timbre): music(*a)))
        for name, (where, notes, seconds, timbre) in EFFECTS.items():
            recipe = {"synth": SYNTH_VERSION, "effect": [notes, seconds, timbre], "ogg": OGG_OPTIONS}
            folders[where].clip(name, recipe, synthesised(lambda a=(notes, seconds, timbre): effect(*a)))
        languages = [(None, "en", VOICE_LINES)] + [(suffix, voice, voice_lines.lines(language))
                                                   for language, (voice, suffix, _) in voice_lines.TRANSLATIONS.items()]
        for suffix, voice, lines in languages:
            for field, texts in lines.items():
                if len(texts) != len(VOICE_LINES[field]):
                    raise SystemExit("make_game_sounds: %s has %d lines for %s, not %d" % (voice, len(texts), field, len(VOICE_LINES[field])))
                for name, text in zip(voice_clip_names(field, suffix), texts):
                    recipe = {"text": text, "voice": voice, "espeak": ESPEAK_OPTIONS, "ogg": OGG_OPTIONS}
                    folders["sounds"].clip(name, recipe, speak(text, voice))
    finally:
        # Gone whether every clip was made or one failed.
        for maker in folders.values():
            shutil.rmtree(maker.work, ignore_errors=True)
    for maker in folders.values():
        maker.finish()
    if stamp:
        with open(stamp, "w", encoding="utf-8") as out:
            out.write("made\n")


if __name__ == "__main__":
    main()
