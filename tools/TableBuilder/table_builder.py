#!/usr/bin/env python3
"""Builds the game's data-table set from one JSON source (see README.md beside this file).

table_builder.py --source TABLES.json --setup GameSetup.txt --out DIR [--version N]

Writes DIR/<version>/<file> for every table of the source: the rows as tagged text
("<Table>", one "<Row>" per row with a tag per field, "</Table>"), UTF-8, XORed with the setup's
tableKey; DIR/<version>/index.txt, the set's file names one a line in source order (what the
web-API server's version check lists); and DIR/<version>/digests.txt, each file's SHA-256 as
sha256sum writes it ("<hex>  <name>"), which the game fetches beside the tables and checks each
table against before it reads it. Prints the folder it wrote. Exits 1 with a message on a
source it cannot represent: a value holding '<' (the tag reader ends a value there), a field or
file name that is not a plain name, a value that is no text, number or boolean.
"""
import argparse
import hashlib
import json
import os
import re
import sys

NAME = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
FILE = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
INDEX, DIGESTS = "index.txt", "digests.txt"


class SourceError(Exception):
    pass


def read_setup(path):
    values = {}
    with open(path, encoding="utf-8") as setup:
        for line in setup:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            name, value = line.split("=", 1)
            values[name.strip()] = value.strip()
    return values


def value_text(value, where):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(value)
    if isinstance(value, str):
        if "<" in value:
            raise SourceError("%s: a value cannot hold '<'" % where)
        return value
    raise SourceError("%s: %r is no text, number or boolean" % (where, value))


def table_text(name, rows):
    lines = ["<Table>"]
    for number, row in enumerate(rows, 1):
        if not isinstance(row, dict):
            raise SourceError("%s row %d is no object" % (name, number))
        fields = []
        for field, value in row.items():
            if not NAME.match(field):
                raise SourceError("%s row %d: field name %r" % (name, number, field))
            fields.append("<%s>%s</%s>" % (field, value_text(value, "%s row %d field %s" % (name, number, field)), field))
        lines.append("<Row>" + "".join(fields) + "</Row>")
    lines.append("</Table>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def scramble(data, key):
    out = bytearray(data)
    for i in range(len(out)):
        out[i] ^= key[i % len(key)]
    return bytes(out)


def build(source, key, out, version=None):
    version = source.get("version") if version is None else version
    if not isinstance(version, int) or version <= 0:
        raise SourceError("the version must be a positive integer")
    tables = source.get("tables")
    if not isinstance(tables, dict) or not tables:
        raise SourceError("no tables")
    folder = os.path.join(out, str(version))
    os.makedirs(folder, exist_ok=True)
    names, digests = [], []
    for name, rows in tables.items():
        if not FILE.match(name) or name in (".", "..", INDEX, DIGESTS):
            raise SourceError("table file name %r" % name)
        if not isinstance(rows, list):
            raise SourceError("%s: the rows must be a list" % name)
        data = scramble(table_text(name, rows), key)
        with open(os.path.join(folder, name), "wb") as table:
            table.write(data)
        names.append(name)
        digests.append("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name))
    with open(os.path.join(folder, INDEX), "w", encoding="utf-8") as index:
        index.write("".join(n + "\n" for n in names))
    with open(os.path.join(folder, DIGESTS), "w", encoding="utf-8") as listing:
        listing.write("".join(digests))
    return folder


def main():
    parser = argparse.ArgumentParser(description="Builds the game's data-table set.")
    parser.add_argument("--source", required=True)
    parser.add_argument("--setup", required=True, help="GameSetup.txt, whose tableKey scrambles the tables")
    parser.add_argument("--out", required=True)
    parser.add_argument("--version", type=int)
    args = parser.parse_args()
    key = read_setup(args.setup).get("tableKey", "").encode("utf-8")
    if not key:
        print("table_builder: %s sets no tableKey" % args.setup, file=sys.stderr)
        return 1
    try:
        with open(args.source, encoding="utf-8") as source:
            folder = build(json.load(source), key, args.out, args.version)
    except (SourceError, ValueError, OSError) as error:
        print("table_builder: %s: %s" % (args.source, error), file=sys.stderr)
        return 1
    print(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
