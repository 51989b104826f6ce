#!/usr/bin/env python3
"""The pixels a procedural package's outputs should have, computed from the package format's
description (Platform/ProceduralKit/ProceduralKit.h), independently of the kit.

usage: procedural_reference.py DESCRIPTION.json [VALUES.json]
VALUES maps input UIDs (as strings) to component lists, and "image:<uid>" to
{"width": w, "height": h, "rgba": "<hex, top row first>"} for image inputs.
Prints one line per output: "<uid> <width> <height> <RGBA hex, bottom row first>".
"""
import json
import sys


def to_byte(v):
    v = min(max(v, 0.0), 1.0)
    return int(v * 255.0 + 0.5)


def noise_hash(ix, iy, seed):
    m = 0xFFFFFFFF
    h = (ix * 374761393 + iy * 668265263 + seed * 2246822519) & m
    h = ((h ^ (h >> 13)) * 1274126177) & m
    h = h ^ (h >> 16)
    return h & 0xFF


def main(argv):
    description = json.load(open(argv[1]))
    values = json.loads(open(argv[2]).read()) if len(argv) > 2 else {}
    inputs = {}
    for graph in description["graphs"]:
        for item in graph.get("inputs", []):
            default = list(item.get("default", [])) + [0.0] * 4
            inputs[item["uid"]] = (item["type"], default[:4])
    for uid, components in values.items():
        if not uid.startswith("image:"):
            kind, _ = inputs[int(uid)]
            inputs[int(uid)] = (kind, (list(components) + [0.0] * 4)[:4])

    def operand(op, x, y, width, height):
        uid = op.get("input", 0)
        constant = (list(op.get("constant", [])) + [0.0] * 4)[:4]
        if uid == 0:
            return constant
        kind, value = inputs[uid]
        if kind == 5:
            # Without a texture the engine hands the kit a white image.
            image = values.get("image:%d" % uid, {"width": 1, "height": 1, "rgba": "ffffffff"})
            iw, ih = image["width"], image["height"]
            data = bytes.fromhex(image["rgba"])
            sx = x * iw // width
            sy = y * ih // height
            row = ih - 1 - sy  # top row first
            offset = (row * iw + sx) * 4
            return [data[offset + c] / 255.0 for c in range(4)]
        if kind in (4, 8, 9, 10):
            return [float(int(v)) for v in value]
        return value

    for graph in description["graphs"]:
        for out in graph.get("outputs", []):
            w, h = out["width"], out["height"]
            ops = out["operands"]
            pixels = bytearray()
            for y in range(h):
                for x in range(w):
                    gen = out["generator"]
                    if gen == "solid":
                        texel = operand(ops[0], x, y, w, h)
                    elif gen == "gradient":
                        a = operand(ops[0], x, y, w, h)
                        b = operand(ops[1], x, y, w, h)
                        t = x / (w - 1) if w > 1 else 0.0
                        texel = [a[c] + (b[c] - a[c]) * t for c in range(4)]
                    elif gen == "checker":
                        cell = max(1, int(operand(ops[2], x, y, w, h)[0]))
                        texel = operand(ops[1] if (x // cell + y // cell) % 2 else ops[0], x, y, w, h)
                    elif gen == "noise":
                        seed = int(operand(ops[0], x, y, w, h)[0])
                        cell = max(1, int(operand(ops[1], x, y, w, h)[0]))
                        ix, iy = x // cell, y // cell
                        fx, fy = (x % cell) / cell, (y % cell) / cell
                        v00 = noise_hash(ix, iy, seed) / 255.0
                        v10 = noise_hash(ix + 1, iy, seed) / 255.0
                        v01 = noise_hash(ix, iy + 1, seed) / 255.0
                        v11 = noise_hash(ix + 1, iy + 1, seed) / 255.0
                        bottom = v00 + (v10 - v00) * fx
                        top = v01 + (v11 - v01) * fx
                        v = bottom + (top - bottom) * fy
                        texel = [v, v, v, 1.0]
                    elif gen == "blend":
                        a = operand(ops[0], x, y, w, h)
                        b = operand(ops[1], x, y, w, h)
                        f = operand(ops[2], x, y, w, h)[0]
                        texel = [a[c] + (b[c] - a[c]) * f for c in range(4)]
                    pixels += bytes(to_byte(v) for v in texel)
            print(out["uid"], w, h, pixels.hex())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
