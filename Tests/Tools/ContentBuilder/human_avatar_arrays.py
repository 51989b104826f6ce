#!/usr/bin/python3
"""The arrays of the human avatar the content builder makes of a prefab and an avatar asset,
from the builder's written rules alone: the avatar skeleton (the hips' ancestors, then the hips
and their descendants), the human skeleton (a root standing for the hips' parent, then every
mapped node and its ancestors up to the hips), the human skeleton's index array into the avatar
skeleton, the body bone index and the two hands' finger indices. Node identifiers are zlib's
CRC-32 of the names. Prints one record per line: a keyword then integers.

usage: human_avatar_arrays.py <prefab file> <avatar asset file>"""
import json
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "External", "kinetra", "fixtures"))
from make_human_reference import BONES  # noqa: E402  (the human bone names, in bone order)


def ident(name):
    return zlib.crc32(name.encode())


def main(prefab_path, asset_path):
    with open(prefab_path) as f:
        prefab = json.load(f)
    with open(asset_path) as f:
        mapping = json.load(f)["import"]["human"]["bones"]

    # The prefab's transforms, depth first, each with its parent's index.
    names, parents = [], []
    stack = [(prefab, -1)]
    while stack:
        entry, parent = stack.pop()
        names.append(entry["name"])
        parents.append(parent)
        here = len(names) - 1
        stack.extend((child, here) for child in reversed(entry.get("children", [])))

    def children(i):
        return [j for j, p in enumerate(parents) if p == i]

    # Avatar list: the hips' ancestors top first, then the hips and their descendants.
    hips = names.index(mapping["Hips"])
    ancestors = []
    p = parents[hips]
    while p >= 0:
        ancestors.insert(0, p)
        p = parents[p]
    avatar, stack = list(ancestors), [hips]
    while stack:
        i = stack.pop()
        avatar.append(i)
        stack.extend(reversed(children(i)))
    avatar_parent = [avatar.index(parents[i]) if parents[i] in avatar else -1 for i in avatar]
    avatar_id = [ident(names[i]) for i in avatar]

    # Marks: every avatar node carrying a mapped bone's transform name.
    mark = [-1] * len(avatar)
    for bone, name in enumerate(BONES):
        if name in mapping:
            for node, i in enumerate(avatar):
                if names[i] == mapping[name]:
                    mark[node] = bone
    hips_node = max(node for node, b in enumerate(mark) if b == 0)
    selected = set()
    for node, b in enumerate(mark):
        if b < 0:
            continue
        while node not in selected:
            selected.add(node)
            if node == hips_node or avatar_parent[node] < 0:
                break
            node = avatar_parent[node]

    human_id = [avatar_id[avatar_parent[hips_node]]]
    human_parent, human_axes, human_of = [-1], [-1], {}
    axes = 0
    for node in sorted(selected):
        human_of[node] = len(human_id)
        human_id.append(avatar_id[node])
        parent_id = avatar_id[avatar_parent[node]]
        human_parent.append(human_id.index(parent_id) if parent_id in human_id else -1)
        human_axes.append(axes if mark[node] >= 0 else -1)
        axes += mark[node] >= 0

    print("avatar", len(avatar))
    for node in range(len(avatar)):
        print("avatarnode", node, avatar_parent[node], avatar_id[node])
    print("human", len(human_id))
    for node in range(len(human_id)):
        # the human node's parent, axes, identifier and avatar node (first with that identifier, or -1)
        index = avatar_id.index(human_id[node]) if human_id[node] in avatar_id else -1
        print("humannode", node, human_parent[node], human_axes[node], human_id[node], index)
    for bone in range(len(BONES)):
        nodes = [human_id.index(avatar_id[n]) for n, b in enumerate(mark) if b == bone]
        print("bone", bone, nodes[-1] if nodes else -1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
