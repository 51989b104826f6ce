#!/usr/bin/python3
"""Draws the recording test-button atlas: 256 x 256 RGBA, its regions at the places the overlay
reads them from (each with a two-pixel gutter before it), labels in DejaVu Sans (Debian's
fonts-dejavu-core).

  make_test_button_atlas.py OUT.png [FONT.ttf]
"""
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
GUTTER = 2
# name: (width, height, x, y), as the overlay's regions are made.
REGIONS = {
    "play-last": (112, 19, 0, 0),
    "face cam": (103, 19, 116, 0),
    "open-hub": (178, 23, 0, 23),
    "share": (134, 19, 0, 50),
    "start": (171, 23, 0, 73),
    "stop": (169, 23, 0, 100),
    "toggle on": (101, 42, 0, 127),
    "toggle off": (101, 42, 101, 127),
    "frame top": (256, 9, 0, 169),
    "frame middle": (256, 6, 0, 178),
    "button": (220, 64, 0, 190),
}
LABELS = {"play-last": "Play last", "face cam": "Face cam", "open-hub": "Open Clipcast", "share": "Share video",
          "start": "Start recording", "stop": "Stop recording"}


def box(name):
    width, height, x, y = REGIONS[name]
    # Regions at the atlas's right edge lose their gutter to the edge.
    left, top = min(x + GUTTER, 256 - width), y + GUTTER
    return left, top, min(left + width, 256) - 1, min(top + height, 256) - 1


def main():
    out = sys.argv[1]
    font = ImageFont.truetype(sys.argv[2] if len(sys.argv) > 2 else FONT, 16)
    atlas = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(atlas)
    draw.rectangle(box("frame top"), fill=(40, 40, 48, 230))
    draw.line([box("frame top")[0], box("frame top")[1], box("frame top")[2], box("frame top")[1]], fill=(200, 200, 210, 255), width=2)
    draw.rectangle(box("frame middle"), fill=(40, 40, 48, 230))
    draw.rounded_rectangle(box("button"), radius=10, fill=(30, 90, 200, 255), outline=(230, 230, 255, 255), width=2)
    for name, colour in (("toggle on", (40, 190, 70, 255)), ("toggle off", (120, 120, 120, 255))):
        left, top, right, bottom = box(name)
        draw.rounded_rectangle((left + 30, top + 8, right - 6, bottom - 8), radius=12, fill=colour)
        knob = right - 24 if name == "toggle on" else left + 34
        draw.ellipse((knob - 2, top + 10, knob + 20, bottom - 10), fill=(245, 245, 245, 255))
    for name, text in LABELS.items():
        left, top, right, bottom = box(name)
        draw.text((left + 1, top + (bottom - top - 16) // 2), text, font=font, fill=(255, 255, 255, 255))
    atlas.save(out)


if __name__ == "__main__":
    main()
