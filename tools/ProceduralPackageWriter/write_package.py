#!/usr/bin/env python3
"""Writes a procedural package (the kit's format, Platform/ProceduralKit/ProceduralKit.h) from a
JSON description:

{"graphs": [{"name": "Tiles",
             "inputs": [{"uid": 1, "name": "tint", "type": 3, "default": [1, 0, 0, 1]}],
             "outputs": [{"uid": 100, "width": 8, "height": 8, "generator": "checker",
                          "operands": [{"input": 1}, {"constant": [0, 0, 1, 1]}, {"constant": [2]}]}]}]}

Generators: solid, gradient, checker, noise, blend. An operand names an input by UID or gives a
constant (missing components are 0).

usage: write_package.py DESCRIPTION.json OUTPUT.kpkg
"""
import json
import struct
import sys

GENERATORS = {"solid": (0, 1), "gradient": (1, 2), "checker": (2, 3), "noise": (3, 2), "blend": (4, 3)}
INPUT_TYPES = {0, 1, 2, 3, 4, 5, 8, 9, 10}


def text(value):
    data = value.encode("utf-8")
    if len(data) > 255:
        raise ValueError("name longer than 255 bytes: %r" % value)
    return struct.pack("<H", len(data)) + data


def four(values):
    values = list(values)[:4]
    return struct.pack("<4f", *(values + [0.0] * (4 - len(values))))


def package_bytes(description):
    out = bytearray(b"KPKG" + struct.pack("<II", 1, len(description["graphs"])))
    for graph in description["graphs"]:
        inputs = graph.get("inputs", [])
        outputs = graph.get("outputs", [])
        out += text(graph["name"]) + struct.pack("<II", len(inputs), len(outputs))
        for item in inputs:
            if item["type"] not in INPUT_TYPES or item["uid"] == 0:
                raise ValueError("bad input %r" % item)
            out += struct.pack("<IB", item["uid"], item["type"]) + text(item["name"]) + four(item.get("default", []))
        for item in outputs:
            code, operand_count = GENERATORS[item["generator"]]
            operands = item["operands"]
            if len(operands) != operand_count:
                raise ValueError("%s takes %d operands" % (item["generator"], operand_count))
            out += struct.pack("<IHHB", item["uid"], item["width"], item["height"], code)
            for operand in operands:
                out += struct.pack("<I", operand.get("input", 0)) + four(operand.get("constant", []))
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        description = json.load(source)
    with open(argv[2], "wb") as target:
        target.write(package_bytes(description))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
