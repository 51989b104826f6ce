#!/usr/bin/python3
"""Writes the built-in GUI skin's images (and the permission dialog's icon): small framed squares drawn as nine-slices (a frame
of `frame` pixels kept at its size around an interior that stretches). Run again after a change;
the images are committed beside the skin's description."""
import os
import sys

from PIL import Image

# name: (size, frame width, frame colour, interior colour)
IMAGES = {
    "box": (16, 3, (170, 170, 170, 255), (40, 40, 48, 230)),
    "button": (16, 4, (220, 220, 220, 255), (70, 90, 140, 255)),
    "button hover": (16, 4, (255, 255, 255, 255), (90, 115, 175, 255)),
    "button active": (16, 4, (255, 255, 255, 255), (40, 55, 95, 255)),
    "button on": (16, 4, (240, 200, 80, 255), (70, 90, 140, 255)),
    "button on hover": (16, 4, (255, 220, 110, 255), (90, 115, 175, 255)),
    "toggle": (16, 2, (200, 200, 200, 255), (30, 30, 30, 255)),
    "toggle hover": (16, 2, (255, 255, 255, 255), (30, 30, 30, 255)),
    "toggle active": (16, 2, (255, 255, 255, 255), (60, 60, 60, 255)),
    "toggle on": (16, 2, (200, 200, 200, 255), (80, 200, 90, 255)),
    "toggle on hover": (16, 2, (255, 255, 255, 255), (80, 200, 90, 255)),
    "toggle on active": (16, 2, (255, 255, 255, 255), (50, 150, 60, 255)),
    "textfield": (16, 2, (150, 150, 150, 255), (20, 20, 20, 255)),
    "textfield hover": (16, 2, (200, 200, 200, 255), (20, 20, 20, 255)),
    "textfield on": (16, 2, (240, 200, 80, 255), (20, 20, 20, 255)),
    "window": (32, 6, (120, 120, 130, 255), (50, 50, 58, 240)),
    "window on": (32, 6, (160, 160, 175, 255), (50, 50, 58, 240)),
    "horizontalslider": (16, 3, (110, 110, 110, 255), (60, 60, 60, 255)),
    "verticalslider": (16, 3, (110, 110, 110, 255), (60, 60, 60, 255)),
    "slider thumb": (12, 2, (230, 230, 230, 255), (150, 150, 150, 255)),
    "slidert humb hover": (12, 2, (255, 255, 255, 255), (180, 180, 180, 255)),
    "slider thumb active": (12, 2, (255, 255, 255, 255), (120, 120, 120, 255)),
    "horizontal scrollbar": (16, 3, (90, 90, 90, 255), (45, 45, 45, 255)),
    "horizontal scrollbar thumb": (16, 3, (200, 200, 200, 255), (130, 130, 130, 255)),
    "vertical scrollbar": (16, 3, (90, 90, 90, 255), (45, 45, 45, 255)),
    "vertical scrollbar thumb": (16, 3, (200, 200, 200, 255), (130, 130, 130, 255)),
    # The permission dialog's icon, written into the built-in file as "WarningSign.psd".
    "WarningSign": (32, 5, (250, 200, 40, 255), (90, 60, 10, 255)),
}


def framed(size, frame, edge, inside):
    image = Image.new("RGBA", (size, size), edge)
    image.paste(Image.new("RGBA", (size - 2 * frame, size - 2 * frame), inside), (frame, frame))
    return image


def main(folder):
    for name, (size, frame, edge, inside) in IMAGES.items():
        framed(size, frame, edge, inside).save(os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
