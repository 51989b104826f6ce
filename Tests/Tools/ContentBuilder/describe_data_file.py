#!/usr/bin/env python3
"""Describes a serialized file the content builder wrote, read with nothing but struct: one line
per object ("<local id> <class id>"), one per external file ("external <path name>"), and for
each game object its name and its components' class IDs ("gameobject <name>: <class id> ...").
Written from the file format alone, as a check of the builder that shares no code with the
engine's reader."""
import struct
import sys

HEADER_SIZE = 20
GAME_OBJECT = 1


def read_cstring(data, offset):
    end = data.index(b"\0", offset)
    return data[offset:end].decode("utf-8"), end + 1


def describe(path):
    data = open(path, "rb").read()
    metadata_size, file_size, version, data_offset = struct.unpack(">IIII", data[:16])
    assert version == 9, "version %d" % version
    assert file_size == len(data), "size %d in the header, %d on disk" % (file_size, len(data))
    offset = HEADER_SIZE
    engine_version, offset = read_cstring(data, offset)
    (build_target, type_tree_count, long_identifiers, object_count) = struct.unpack_from("<iiii", data, offset)
    offset += 16
    assert type_tree_count == 0 and long_identifiers == 0
    objects = []
    for _ in range(object_count):
        local_id, start, size, class_id, short_class, zero = struct.unpack_from("<iIIiHH", data, offset)
        offset += 20
        assert short_class == class_id & 0xFFFF and zero == 0
        objects.append((local_id, data_offset + start, size, class_id))
    (external_count,) = struct.unpack_from("<i", data, offset)
    offset += 4
    externals = []
    for _ in range(external_count):
        _, offset = read_cstring(data, offset)
        offset += 20  # GUID and type
        name, offset = read_cstring(data, offset)
        externals.append(name)
    classes = {local_id: class_id for local_id, _, _, class_id in objects}
    lines = ["%d %d" % (local_id, class_id) for local_id, _, _, class_id in objects]
    lines += ["external " + name for name in externals]
    for local_id, start, size, class_id in objects:
        if class_id != GAME_OBJECT:
            continue
        position = start
        (count,) = struct.unpack_from("<i", data, position)
        position += 4
        components = []
        for _ in range(count):
            component_class, file_index, component_id = struct.unpack_from("<iii", data, position)
            position += 12
            assert file_index == 0, "a component in another file"
            assert classes.get(component_id) == component_class, "component %d is not a %d" % (component_id, component_class)
            components.append(str(component_class))
        position += 4  # layer
        (name_length,) = struct.unpack_from("<i", data, position)
        position += 4
        name = data[position:position + name_length].decode("utf-8")
        lines.append("gameobject %s: %s" % (name, " ".join(components)))
    return lines


if __name__ == "__main__":
    print("\n".join(describe(sys.argv[1])))
