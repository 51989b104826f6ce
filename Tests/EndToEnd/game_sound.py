"""Finds the game's clips in a capture of its mix: each clip decoded by oggdec (not the engine's
decoder), brought to the capture's rate by scipy, and slid along a stretch of the capture; the
score is the peak normalised cross-correlation (1 for the clip alone, near 0 for a stretch that
does not hold it). The times come from the game's log lines

    Phase manager: phase N music CLIP at T
    Announcer: says CLIP at T

T being the player's real time since start-up, which at the shell's fixed frame rate is the
capture's own time."""
import os
import re
import subprocess
import tempfile
import wave
from math import gcd

import numpy
from scipy import signal

MUSIC_LINE = re.compile(r"Phase manager: phase (\d+) music (\S+) at ([\d.]+)")
SPEECH_LINE = re.compile(r"Announcer: says (\S+) at ([\d.]+)")


def read_wav(path):
    """(rate, mono samples in -1..1) of a 16-bit WAV file."""
    with wave.open(path, "rb") as sound:
        rate, channels, width = sound.getframerate(), sound.getnchannels(), sound.getsampwidth()
        raw = sound.readframes(sound.getnframes())
    if width != 2:
        raise ValueError("%s has %d-byte samples" % (path, width))
    samples = numpy.frombuffer(raw, dtype="<i2").astype(numpy.float64) / 32768.0
    return rate, samples.reshape(-1, channels).mean(axis=1)


def decode_clip(ogg, rate):
    """The Ogg clip's samples at the given rate."""
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "clip.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, ogg], check=True)
        clip_rate, samples = read_wav(wav)
    if clip_rate != rate:
        common = gcd(clip_rate, rate)
        samples = signal.resample_poly(samples, rate // common, clip_rate // common)
    return samples


def wav_clip(path, rate):
    """A WAV clip's samples at the capture's rate."""
    clip_rate, clip = read_wav(path)
    common = gcd(clip_rate, rate)
    return signal.resample_poly(clip, rate // common, clip_rate // common) if clip_rate != rate else clip


def without_tones(samples, rate, clips):
    """The capture with each clip's strongest frequency notched out (the lane's clips are tones),
    so that a clip sounding with them is measured against the rest of the mix."""
    for clip in clips:
        frequency = numpy.argmax(numpy.abs(numpy.fft.rfft(clip))) * rate / len(clip)
        b, a = signal.iirnotch(frequency, 30.0, fs=rate)
        samples = signal.filtfilt(b, a, samples)
    return samples


def ncc_scores(long, short):
    """The normalised cross-correlation of short against each stretch of long as long as it."""
    dots = signal.correlate(long, short, mode="valid", method="fft")
    energy = numpy.concatenate(([0.0], numpy.cumsum(long ** 2)))
    local = numpy.sqrt(numpy.maximum(energy[len(short):] - energy[:-len(short)], 1e-12))
    return dots / (local * max(numpy.linalg.norm(short), 1e-12))


def peak(samples, rate, clip, span):
    """(time, score) of the clip's best match in the span (start, end) of the capture."""
    scores = ncc_scores(stretch(samples, rate, *span), clip)
    return span[0] + int(scores.argmax()) / rate, float(scores.max())


def ncc_peak(long, short):
    """The peak over every lag of the normalised cross-correlation of short against the stretches
    of long as long as it (long must be at least as long as short)."""
    if len(long) < len(short):
        raise ValueError("the stretch is shorter than the clip")
    return float(ncc_scores(long, short).max())


def stretch(samples, rate, start, end):
    return samples[max(int(start * rate), 0):max(int(end * rate), 0)]


def music_score(samples, rate, clip, start, end):
    """How well the stretch start..end of the capture matches a stretch of the looped clip."""
    part = stretch(samples, rate, start, end)
    looped = numpy.concatenate([clip] * (2 + int(len(part) / max(len(clip), 1))))
    return ncc_peak(looped, part)


def speech_score(samples, rate, clip, at, slack=0.3):
    """How well the clip is heard starting near the time at."""
    part = stretch(samples, rate, at - slack, at + len(clip) / rate + slack)
    if len(part) < len(clip):
        return 0.0
    return ncc_peak(part, clip)


def log_events(output):
    """([(phase, clip, time)], [(clip, time)]) from the game's log."""
    music = [(int(m.group(1)), m.group(2), float(m.group(3))) for m in MUSIC_LINE.finditer(output)]
    speech = [(m.group(1), float(m.group(2))) for m in SPEECH_LINE.finditer(output)]
    return music, speech
