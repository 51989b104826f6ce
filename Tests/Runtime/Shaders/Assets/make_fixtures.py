#!/usr/bin/env python3
"""Writes the stored forms the shader-asset tests read, as hex, from the file layout alone.

Usage: make_fixtures.py scriptmapper ID:NAME...   the script mapper's shader map
       make_fixtures.py material-duplicates       a material whose maps repeat names
       make_fixtures.py material-plain            a material without repeats
       make_fixtures.py material-colors SHADER    a material of that shader with colours and floats
       make_fixtures.py computeshader             a compute shader with one kernel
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


def resource(name, bind_point):
    return string(name) + struct.pack("<i", bind_point)


def computeshader():
    out = string("Blur")
    out += struct.pack("<i", 1)  # kernels
    out += string("CSMain")
    out += struct.pack("<i", 1) + resource("Globals", 0)                 # cbs
    out += struct.pack("<i", 1) + resource("_Input", 3)                  # textures
    out += struct.pack("<i", 1) + struct.pack("<ii", 2, 1)               # builtinSamplers
    out += struct.pack("<i", 1) + resource("_InBuffer", 4)               # inBuffers
    out += struct.pack("<i", 1) + resource("_Result", 0)                 # outBuffers
    code = bytes([1, 2, 3, 4, 5])
    out += struct.pack("<i", len(code)) + code + b"\0" * (-len(code) % 4)
    out += struct.pack("<i", 2)  # constantBuffers
    out += string("Unused") + struct.pack("<i", 8) + struct.pack("<i", 0)
    out += string("Globals") + struct.pack("<i", 16) + struct.pack("<i", 1)
    # type, offset, arraySize, rowCount, colCount
    out += string("_Radius") + struct.pack("<5i", 0, 12, 0, 1, 1)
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
    elif kind == "material-colors":
        data = material("Colors", int(argv[2]), [], [],
                        [("_Gloss", 0.75), ("_Undeclared", 4.5)],
                        [("_Color", (0.5, 0.5, 0.5, 0.5)), ("_Bright", (2.0, 0.5, 0.04, 1.0)),
                         ("_Tint", (0.5, 0.5, 0.5, 0.5))])
    elif kind == "computeshader":
        data = computeshader()
    else:
        raise SystemExit("unknown fixture " + kind)
    sys.stdout.write(data.hex())


if __name__ == "__main__":
    main(sys.argv)
