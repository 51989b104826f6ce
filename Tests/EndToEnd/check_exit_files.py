#!/usr/bin/env python3
"""check_exit_files.py PLAYER DATA_FOLDER

The files the player writes at its exit are complete and valid: the lane run as scripts/play.sh
runs it (--screenshot, --audio-wav), then
- the PNG's chunks each carry a right CRC, IHDR comes first and IEND ends the file, its image data
  is one whole zlib stream, and the pixels unfiltered here (every filter type, numpy) are the
  pixels Pillow decodes; the frame is not one flat colour;
- the WAV reads with Python's wave, its RIFF and data sizes agree with the file's length and the
  frames it holds, and it is not silent."""
import array
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy
from PIL import Image


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def png_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("the PNG has no PNG signature")
    chunks = []
    at = 8
    while at < len(data):
        if at + 12 > len(data):
            fail("the PNG ends inside a chunk header at byte %d" % at)
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        end = at + 8 + length
        if end + 4 > len(data):
            fail("the PNG's %s chunk runs past the file's end" % kind)
        body = data[at + 8:end]
        (crc,) = struct.unpack(">I", data[end:end + 4])
        if zlib.crc32(kind + body) != crc:
            fail("the PNG's %s chunk at byte %d has a wrong CRC" % (kind, at))
        chunks.append((kind, body))
        at = end + 4
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        fail("the PNG does not begin with IHDR and end with IEND: %s" % [c[0] for c in chunks])
    return chunks


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfilter(raw, width, height, channels):
    stride = width * channels
    if len(raw) != height * (stride + 1):
        fail("the PNG's image data holds %d bytes, not %d" % (len(raw), height * (stride + 1)))
    rows = numpy.frombuffer(raw, numpy.uint8).reshape(height, stride + 1)
    out = numpy.zeros((height, stride), numpy.uint8)
    previous = numpy.zeros(stride, numpy.int32)
    for y in range(height):
        kind = int(rows[y, 0])
        line = rows[y, 1:].astype(numpy.int32)
        if kind == 0:
            row = line
        elif kind == 1:
            row = line.reshape(width, channels).cumsum(axis=0).reshape(stride) % 256
        elif kind == 2:
            row = (line + previous) % 256
        elif kind in (3, 4):
            row = numpy.zeros(stride, numpy.int32)
            for x in range(stride):
                left = int(row[x - channels]) if x >= channels else 0
                up = int(previous[x])
                upleft = int(previous[x - channels]) if x >= channels else 0
                guess = (left + up) // 2 if kind == 3 else paeth(left, up, upleft)
                row[x] = (int(line[x]) + guess) % 256
        else:
            fail("row %d of the PNG has the unknown filter type %d" % (y, kind))
        out[y] = row
        previous = row.astype(numpy.int32)
    return out.reshape(height, width, channels)


def check_png(path):
    with open(path, "rb") as f:
        data = f.read()
    chunks = png_chunks(data)
    width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colour, compression, filtering, interlace) != (8, 6, 0, 0, 0):
        fail("the PNG is not 8-bit RGBA without interlacing: %s" % ((depth, colour, compression, filtering, interlace),))
    stream = zlib.decompressobj()
    raw = stream.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    if not stream.eof or stream.unused_data:
        fail("the PNG's image data is not one whole zlib stream")
    ours = unfilter(raw, width, height, 4)
    image = Image.open(path)
    image.load()
    if image.mode != "RGBA" or image.size != (width, height):
        fail("Pillow reads the PNG as %s %s, not RGBA %dx%d" % (image.mode, image.size, width, height))
    theirs = numpy.asarray(image)
    if not numpy.array_equal(ours, theirs):
        fail("Pillow's pixels differ from the PNG's image data at %d places" % int((ours != theirs).any(axis=2).sum()))
    if len(numpy.unique(theirs.reshape(-1, 4), axis=0)) < 2:
        fail("the last frame is one flat colour")
    return width, height


def check_wav(path):
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        header = f.read(12)
    riff, riff_size, kind = struct.unpack("<4sI4s", header)
    if riff != b"RIFF" or kind != b"WAVE" or riff_size != size - 8:
        fail("the WAV's RIFF header says %d bytes of a %d-byte file" % (riff_size, size))
    with wave.open(path) as sound:
        channels, width, frames = sound.getnchannels(), sound.getsampwidth(), sound.getnframes()
        samples = sound.readframes(frames)
    if width != 2 or frames == 0 or len(samples) != frames * channels * width:
        fail("the WAV holds %d bytes for %d frames of %d channels, %d bytes each" % (len(samples), frames, channels, width))
    if size < 44 + len(samples):
        fail("the WAV's data runs past its end")
    if max(abs(s) for s in array.array("h", samples)) < 1000:
        fail("the WAV is silent")
    return frames


def main():
    player, data = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "lane.png")
        wav = os.path.join(folder, "lane.wav")
        run = subprocess.run([player, "--data", data, "--frames", "240", "--screenshot", png, "--audio-wav", wav],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            fail("the player ended with status %d" % run.returncode, output)
        width, height = check_png(png)
        frames = check_wav(wav)
    print("exit files: PNG %dx%d, WAV %d frames" % (width, height, frames))


if __name__ == "__main__":
    main()
