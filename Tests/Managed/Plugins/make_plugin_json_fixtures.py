#!/usr/bin/env python3
"""Writes the Python-made texts of the plugin JSON corpus (Tests/Fuzz/corpus/plugin_json/python_*.json)
with json.dumps, so that the readers are checked on texts no code of ours wrote."""
import json
import os
import sys

TREES = {
    "python_indented.json": ({"name": "korva", "frames": [[10, 0], [7, 3], [9, 0]], "score": 53.5,
                              "tags": ["a", "b"], "empty": {}, "none": None, "ok": True},
                             {"indent": 2}),
    "python_ascii.json": ({"caf\u00e9": "\u00e9t\u00e9 \u20ac \U0001f3b3", "vt": "\u000b", "nul": "\u0000",
                           "del": "\u007f", "ls": "\u2028", "quote": "\"\\/"},
                          {"ensure_ascii": True}),
    "python_unicode.json": (["\u00e9t\u00e9", "\ud55c\uad6d\uc5b4", "\U0001f3b3", " lead and trail ", "\t"],
                            {"ensure_ascii": False}),
    "python_numbers.json": ([0.1, 1e-07, 123456.789e3, 2 ** 53 + 1, -12, 1e22, 0.5],
                            {"separators": (",", ":")}),
    "python_nested.json": (None, {"separators": (", ", ": "), "sort_keys": True}),
}


def nested(depth):
    tree = {"leaf": [1, "x", None]}
    for level in range(depth):
        tree = {"level": level, "child": [tree]} if level % 2 else [tree, level]
    return tree


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "Fuzz", "corpus", "plugin_json")
    for name, (tree, options) in TREES.items():
        if tree is None:
            tree = nested(40)
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as out:
            out.write(json.dumps(tree, **options))


if __name__ == "__main__":
    main()
