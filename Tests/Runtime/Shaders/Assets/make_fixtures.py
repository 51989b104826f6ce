#!/usr/bin/env python3
"""Writes the stored forms the shader-asset tests read, as hex, from the file layout alone.

Usage: make_fixtures.py scriptmapper ID:NAME...   the script mapper's shader map
       make_fixtures.py material-duplicates       a material whose maps repeat names
       make_fixtures.py material-plain            a material without repeats
References are written as (instance ID, 0): the tests read outside a serialized file.
"""
import struct
import sys


def string(text):
    data = text.encode("utf-8")
    return struct.pack("<i", len(data)) + data + b"\0" * (-len(data) % 4)


def reference(instance_id):
    return struct.pack("<ii", instance_id, 0)


def scriptmapper(pairs):
    out = struct.pack("<i", len(pairs))
    for instance_id, name in pairs:
        out += reference(instance_id) + string(name)
    return out


def material(name, shader, keywords, texenvs, floats, colors):
    out = string(name) + reference(shader)
    out += struct.pack("<i", len(keywords)) + b"".join(string(k) for k in keywords)
    out += struct.pack("<i", len(texenvs))
    for prop, texture, scale, offset in texenvs:
        out += string(prop) + reference(texture) + struct.pack("<4f", *scale, *offset)
    out += struct.pack("<i", len(floats))
    for prop, value in floats:
        out += string(prop) + struct.pack("<f", value)
    out += struct.pack("<i", len(colors))
    for prop, rgba in colors:
        out += string(prop) + struct.pack("<4f", *rgba)
    return out


def main(argv):
    kind = argv[1]
    if kind == "scriptmapper":
        pairs = []
        for item in argv[2:]:
            instance_id, name = item.split(":", 1)
            pairs.append((int(instance_id), name))
        data = scriptmapper(pairs)
    elif kind == "material-duplicates":
        data = material("Dup", 0, ["LIGHTMAP_ON"],
                        [("_DupTex", 0, (2.0, 3.0), (0.5, 0.25)), ("_DupTex", 0, (9.0, 9.0), (9.0, 9.0))],
                        [("_DupGloss", 0.25), ("_DupGloss", 0.75)],
                        [("_DupColor", (0.5, 0.5, 0.5, 0.5)), ("_DupColor", (1.0, 1.0, 1.0, 1.0))])
    elif kind == "material-plain":
        data = material("Plain", 0, ["LIGHTMAP_ON", "FOG_X"],
                        [("_PlainTex", 0, (2.0, 3.0), (0.5, 0.25))],
                        [("_PlainGloss", 0.25), ("_PlainUndeclared", 4.5)],
                        [("_PlainColor", (0.5, 0.25, 0.125, 1.0))])
    else:
        raise SystemExit("unknown fixture " + kind)
    sys.stdout.write(data.hex())


if __name__ == "__main__":
    main(sys.argv)
