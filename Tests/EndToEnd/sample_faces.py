#!/usr/bin/env python3
"""Where the sample level's block shows each face, and the colour the Diffuse shader's forward
formula (tools/BundleBuilder/BuiltinShaders/README.md) gives it: _Color * (ambient +
2 * intensity * max(0, N.L)) for the level's one directional light, the main light, and the
render settings' default ambient of 0.2, which reaches the shader through the harmonics. With
--vertex-lit, the vertex-lit pass's formula that devices without programs draw: half of that,
_Color * (ambient / 2 + intensity * max(0, N.L)). Prints one line per face turned to the camera:
"column row r g b" (row 0 at the top of the image, colours 0 to 255).

Usage: sample_faces.py WIDTH HEIGHT [--vertex-lit]
The scene's numbers are those of Content/Sample/Levels/SampleLane.scene and its material."""
import sys

import numpy as np


def rotate(q, v):
    x, y, z, w = q
    u = np.array([x, y, z])
    return 2.0 * np.dot(u, v) * u + (w * w - np.dot(u, u)) * v + 2.0 * w * np.cross(u, v)


BLOCK_POSITION = np.array([0.0, 0.0, 5.0])
BLOCK_ROTATION = (0.239118, 0.369644, 0.099046, 0.892399)
SUN_ROTATION = (0.172987, 0.085832, -0.015134, 0.98106)
SUN_INTENSITY = 0.5
COLOR = np.array([0.8, 0.6, 0.4])
AMBIENT = 0.2
FIELD_OF_VIEW = 60.0  # the camera's default, at the origin looking along +z


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    scale = 0.5 if sys.argv[3:] == ["--vertex-lit"] else 1.0
    focal = 1.0 / np.tan(np.radians(FIELD_OF_VIEW / 2))
    aspect = width / height
    to_light = -rotate(SUN_ROTATION, np.array([0.0, 0.0, 1.0]))
    for axis in range(3):
        for sign in (-1.0, 1.0):
            local = np.zeros(3)
            local[axis] = sign
            normal = rotate(BLOCK_ROTATION, local)
            center = BLOCK_POSITION + 0.5 * normal
            if np.dot(normal, -center) <= 0:  # turned away from the camera at the origin
                continue
            ndc_x = focal / aspect * center[0] / center[2]
            ndc_y = focal * center[1] / center[2]
            column = int((ndc_x + 1) / 2 * width)
            row = int((1 - ndc_y) / 2 * height)
            lit = scale * COLOR * (AMBIENT + 2.0 * SUN_INTENSITY * max(0.0, float(np.dot(normal, to_light))))
            r, g, b = np.round(np.clip(lit, 0, 1) * 255).astype(int)
            print(column, row, r, g, b)


if __name__ == "__main__":
    main()
