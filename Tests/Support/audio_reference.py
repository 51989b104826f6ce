#!/usr/bin/env python3
"""Independent audio fixtures and measurements for the audio tests.

  sine OUT --freq F --rate R --seconds S [--amp A] [--channels C] [--bits 8|16]
      a sine WAV written with Python's wave module (every channel the same)
  mod OUT
      a four-channel ProTracker module: one 32-byte sine-cycle sample played at period 428
      (C-2) on channel 1 for one pattern
  samples IN [--limit N]
      the file's samples as floats decoded by tools other than ours (wave, aifc via sox, sox for
      Ogg Vorbis, lame for MPEG): "rate R", "channels C", "frames N", then one value per line
  analyze IN [--threshold T] [--from FRAME]
      per channel of a WAV: "rms C V", "peak_hz C F" (FFT peak, Hann window), "first C FRAME"
      (first frame whose magnitude exceeds T), and "bin_hz B"
  biquad GAIN --type lowpass|highpass --cutoff F0 --q Q --freq F --rate R
      the magnitude of the audio-EQ-cookbook biquad's response at F
  effect DRY WET --type echo|distortion|chorus --values V,V,...
      the textbook effect applied with numpy to the first channel of DRY (aligned on its first
      sound), against WET's first channel (aligned on its own): "error E", the RMS of the
      difference over WET's RMS, "wet_rms R" and "model_rms M".
      echo: delay ms, decay, dry, wet (a feedback delay line: each repeat decay times the last);
      distortion: level (the soft clip x (1 + k) / (1 + k |x|), k = 2 level / (1 - level), on
      the signal before the mix's gain, taken from DRY's peak over the known amplitude A);
      chorus without modulation: dry, tap 1, tap 2, tap 3, delay ms (each tap the signal delayed)
  bursts OUT --freq F --rate R --parts AMP:SECONDS,...
      a 16-bit mono sine whose amplitude steps from part to part (the phase runs on); prints
      "frames N"
  limit DRY WET --scale S [--ceiling-db D] [--lookahead-ms A] [--release-ms R]
      a look-ahead peak limiter modelled with numpy over S times DRY's first channel (the gain
      each frame needs to stay under the ceiling, its least over the look-ahead, an exponential
      release, a moving mean over the look-ahead, the signal delayed by the look-ahead less one
      frame), against every channel of WET: "error E" (the largest difference), "peak P" (WET's
      largest magnitude), "full N" (WET's samples at full scale), "limited F" (the share of
      frames the model turned down)
  decay WAV --from MS --to MS
      the first channel's level in 20 ms windows from MS to MS after its first sound, and the
      least-squares slope of that level: "slope_db_per_s S" (a reverb's decay time is the time
      its level takes to fall 60 dB)
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

import numpy


def write_wav(path, rate, channels, bits, frames):
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(bits // 8)
        out.setframerate(rate)
        data = bytearray()
        for value in frames:
            for _ in range(channels):
                if bits == 8:
                    data += struct.pack("<B", int(round(value * 127)) + 128)
                else:
                    data += struct.pack("<h", int(round(value * 32767)))
        out.writeframes(bytes(data))


def read_wav(path):
    with wave.open(path, "rb") as source:
        channels = source.getnchannels()
        width = source.getsampwidth()
        rate = source.getframerate()
        raw = source.readframes(source.getnframes())
    if width == 1:
        data = (numpy.frombuffer(raw, dtype=numpy.uint8).astype(numpy.float64) - 128.0) / 128.0
    elif width == 2:
        data = numpy.frombuffer(raw, dtype="<i2").astype(numpy.float64) / 32768.0
    elif width == 3:
        bytes_ = numpy.frombuffer(raw, dtype=numpy.uint8).reshape(-1, 3).astype(numpy.int32)
        values = bytes_[:, 0] | (bytes_[:, 1] << 8) | (bytes_[:, 2] << 16)
        values = numpy.where(values >= 1 << 23, values - (1 << 24), values)
        data = values.astype(numpy.float64) / 8388608.0
    else:
        data = numpy.frombuffer(raw, dtype="<i4").astype(numpy.float64) / 2147483648.0
    return rate, channels, data.reshape(-1, channels)


def decode_other(path):
    """Decodes with outside tools into a temporary WAV, then reads that."""
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "decoded.wav")
        if path.lower().endswith(".mp3"):
            subprocess.run(["lame", "--quiet", "--decode", path, target], check=True)
        else:
            subprocess.run(["sox", path, "-b", "16", "-e", "signed-integer", target], check=True)
        return read_wav(target)


def command_sine(args):
    count = int(args.rate * args.seconds)
    frames = [args.amp * math.sin(2 * math.pi * args.freq * i / args.rate) for i in range(count)]
    write_wav(args.out, args.rate, args.channels, args.bits, frames)


def command_mod(args):
    title = b"korva test".ljust(20, b"\0")
    sample_bytes = bytes(int(round(100 * math.sin(2 * math.pi * i / 32))) & 0xFF for i in range(32))
    header = bytearray(title)
    # Sample 1: name, length in words, finetune, volume, loop start, loop length (words).
    header += b"sine".ljust(22, b"\0") + struct.pack(">HBBHH", 16, 0, 64, 0, 16)
    for _ in range(30):
        header += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    header += bytes([1, 127]) + bytes([0] * 128) + b"M.K."
    pattern = bytearray()
    for row in range(64):
        for channel in range(4):
            if row == 0 and channel == 0:
                period = 428
                pattern += bytes([(1 & 0xF0) | (period >> 8), period & 0xFF, (1 & 0x0F) << 4, 0])
            else:
                pattern += b"\0\0\0\0"
    with open(args.out, "wb") as out:
        out.write(bytes(header) + bytes(pattern) + sample_bytes)


def command_samples(args):
    if args.path.lower().endswith(".wav"):
        rate, channels, data = read_wav(args.path)
    else:
        rate, channels, data = decode_other(args.path)
    print("rate", rate)
    print("channels", channels)
    print("frames", data.shape[0])
    flat = data.reshape(-1)
    if args.limit:
        flat = flat[: args.limit]
    sys.stdout.write("\n".join("%.7f" % v for v in flat))
    print()


def command_analyze(args):
    rate, channels, data = read_wav(args.path)
    data = data[args.start:]
    if args.frames:
        data = data[: args.frames]
    n = data.shape[0]
    print("bin_hz %.6f" % (rate / n if n else 0.0))
    for c in range(channels):
        column = data[:, c]
        print("rms %d %.6f" % (c, math.sqrt(float(numpy.mean(column * column))) if n else 0.0))
        loud = numpy.nonzero(numpy.abs(column) > args.threshold)[0]
        print("first %d %d" % (c, int(loud[0]) + args.start if loud.size else -1))
        if n:
            spectrum = numpy.abs(numpy.fft.rfft(column * numpy.hanning(n)))
            print("peak_hz %d %.6f" % (c, float(numpy.argmax(spectrum)) * rate / n))


def command_biquad(args):
    w0 = 2 * math.pi * args.cutoff / args.rate
    alpha = math.sin(w0) / (2 * args.q)
    cosine = math.cos(w0)
    if args.type == "lowpass":
        b = [(1 - cosine) / 2, 1 - cosine, (1 - cosine) / 2]
    else:
        b = [(1 + cosine) / 2, -(1 + cosine), (1 + cosine) / 2]
    a = [1 + alpha, -2 * cosine, 1 - alpha]
    z = numpy.exp(-1j * 2 * math.pi * args.freq / args.rate)
    response = (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    print("gain %.7f" % abs(response))


def command_effect(args):
    rate, _, dry = read_wav(args.dry)
    _, _, wet = read_wav(args.wet)
    values = [float(v) for v in args.values.split(",")]

    def aligned(column):
        loud = numpy.nonzero(numpy.abs(column) > 0.002)[0]
        return column[loud[0]:] if loud.size else column[:0]

    x, y = aligned(dry[:, 0]), aligned(wet[:, 0])
    n = min(len(x), len(y))
    x, y = x[:n], y[:n]
    if args.type == "echo":
        delay, decay, dry_mix, wet_mix = values
        d = int(round(delay * rate / 1000.0))
        model = dry_mix * x.copy()
        k, gain = 1, wet_mix
        while k * d < n:
            model[k * d:] += gain * x[: n - k * d]
            k, gain = k + 1, gain * decay
    elif args.type == "distortion":
        level, amplitude = values
        g = float(numpy.max(numpy.abs(x))) / amplitude
        k = 2 * level / (1 - level)
        s = x / g
        model = g * s * (1 + k) / (1 + k * numpy.abs(s))
    else:
        dry_mix, t1, t2, t3, delay = values
        d = int(round(delay * rate / 1000.0))
        model = dry_mix * x.copy()
        model[d:] += (t1 + t2 + t3) * x[: n - d]
    wet_rms = math.sqrt(float(numpy.mean(y * y))) if n else 0.0
    difference = math.sqrt(float(numpy.mean((model - y) ** 2))) if n else 0.0
    print("error %.6f" % (difference / wet_rms if wet_rms else 1.0))
    print("wet_rms %.6f" % wet_rms)
    print("model_rms %.6f" % (math.sqrt(float(numpy.mean(model * model))) if n else 0.0))


def command_decay(args):
    rate, _, data = read_wav(args.path)
    column = data[:, 0]
    loud = numpy.nonzero(numpy.abs(column) > 0.002)[0]
    if not loud.size:
        print("slope_db_per_s 0")
        return
    window = int(rate * 0.02)
    times, levels = [], []
    start = loud[0] + int(rate * args.start / 1000.0)
    end = loud[0] + int(rate * args.end / 1000.0)
    for first in range(start, min(end, len(column)) - window, window):
        part = column[first:first + window]
        times.append((first - loud[0]) / rate)
        levels.append(20 * math.log10(max(math.sqrt(float(numpy.mean(part * part))), 1e-9)))
    slope = numpy.polyfit(numpy.array(times), numpy.array(levels), 1)[0] if len(times) > 1 else 0.0
    print("slope_db_per_s %.4f" % slope)


def command_bursts(args):
    frames = []
    for part in args.parts.split(","):
        amplitude, seconds = (float(v) for v in part.split(":"))
        for _ in range(int(args.rate * seconds)):
            frames.append(amplitude * math.sin(2 * math.pi * args.freq * len(frames) / args.rate))
    write_wav(args.out, args.rate, 1, 16, frames)
    print("frames", len(frames))


def command_limit(args):
    rate, _, dry = read_wav(args.dry)
    _, channels, wet = read_wav(args.wet)
    x = args.scale * dry[:, 0]
    ceiling = 10.0 ** (args.ceiling_db / 20.0)
    window = max(1, int(round(rate * args.lookahead_ms / 1000.0)))
    step = 1.0 - math.exp(-1.0 / (rate * args.release_ms / 1000.0))
    magnitude = numpy.abs(x)
    need = numpy.where(magnitude > ceiling, ceiling / numpy.maximum(magnitude, 1e-30), 1.0)
    padded = numpy.concatenate([numpy.ones(window - 1), need])
    least = numpy.lib.stride_tricks.sliding_window_view(padded, window).min(axis=1)
    envelope = numpy.empty_like(least)
    level = 1.0
    for i, value in enumerate(least):
        level = min(value, level + (1.0 - level) * step)
        envelope[i] = level
    gain = numpy.convolve(numpy.concatenate([numpy.ones(window - 1), envelope]), numpy.ones(window) / window, "valid")
    delayed = numpy.concatenate([numpy.zeros(window - 1), x])[: len(x)]
    model = delayed * gain
    n = min(len(model), wet.shape[0])
    error = max(float(numpy.max(numpy.abs(wet[:n, c] - model[:n]))) for c in range(channels)) if n else 1.0
    print("error %.7f" % error)
    print("peak %.7f" % float(numpy.max(numpy.abs(wet))))
    print("full %d" % int(numpy.count_nonzero((wet >= 32767 / 32768.0) | (wet <= -1.0))))
    print("limited %.6f" % float(numpy.mean(gain[:n] < 0.999)) if n else "limited 0")


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    sine = sub.add_parser("sine")
    sine.add_argument("out")
    sine.add_argument("--freq", type=float, required=True)
    sine.add_argument("--rate", type=int, required=True)
    sine.add_argument("--seconds", type=float, required=True)
    sine.add_argument("--amp", type=float, default=1.0)
    sine.add_argument("--channels", type=int, default=1)
    sine.add_argument("--bits", type=int, default=16)
    sine.set_defaults(run=command_sine)
    mod = sub.add_parser("mod")
    mod.add_argument("out")
    mod.set_defaults(run=command_mod)
    samples = sub.add_parser("samples")
    samples.add_argument("path")
    samples.add_argument("--limit", type=int, default=0)
    samples.set_defaults(run=command_samples)
    analyze = sub.add_parser("analyze")
    analyze.add_argument("path")
    analyze.add_argument("--threshold", type=float, default=0.001)
    analyze.add_argument("--start", type=int, default=0)
    analyze.add_argument("--frames", type=int, default=0)
    analyze.set_defaults(run=command_analyze)
    biquad = sub.add_parser("biquad")
    biquad.add_argument("--type", choices=["lowpass", "highpass"], required=True)
    biquad.add_argument("--cutoff", type=float, required=True)
    biquad.add_argument("--q", type=float, required=True)
    biquad.add_argument("--freq", type=float, required=True)
    biquad.add_argument("--rate", type=float, required=True)
    biquad.set_defaults(run=command_biquad)
    effect = sub.add_parser("effect")
    effect.add_argument("dry")
    effect.add_argument("wet")
    effect.add_argument("--type", choices=["echo", "distortion", "chorus"], required=True)
    effect.add_argument("--values", required=True)
    effect.set_defaults(run=command_effect)
    decay = sub.add_parser("decay")
    decay.add_argument("path")
    decay.add_argument("--from", dest="start", type=float, required=True)
    decay.add_argument("--to", dest="end", type=float, required=True)
    decay.set_defaults(run=command_decay)
    bursts = sub.add_parser("bursts")
    bursts.add_argument("out")
    bursts.add_argument("--freq", type=float, required=True)
    bursts.add_argument("--rate", type=int, required=True)
    bursts.add_argument("--parts", required=True)
    bursts.set_defaults(run=command_bursts)
    limit = sub.add_parser("limit")
    limit.add_argument("dry")
    limit.add_argument("wet")
    limit.add_argument("--scale", type=float, required=True)
    limit.add_argument("--ceiling-db", type=float, default=-1.0)
    limit.add_argument("--lookahead-ms", type=float, default=2.0)
    limit.add_argument("--release-ms", type=float, default=100.0)
    limit.set_defaults(run=command_limit)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
