#!/usr/bin/env python3
"""list_inputs.py --out LIST [--tree DIR PATTERN]... [--flat DIR PATTERN]... [--file FILE]...

Writes LIST: every input file of a content build (the files under each --tree folder, the files
directly in each --flat folder, matching the folder's shell pattern, and each --file), one a line
with its size and the SHA-256 of its bytes, in path order. The file is rewritten only when that
text changes, so a build that depends on it runs again exactly when a file was added, removed or
given other bytes, whatever its modification time: a file moved or copied in with an old time is
older than the last build's output, which a build that compares times alone takes for up to date.
Script sources (*.cs, compiled into the assemblies) and Python caches are left out."""
import argparse
import fnmatch
import hashlib
import os
import sys


def digest(path):
    sha = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            sha.update(block)
    return sha.hexdigest()


def wanted(name, pattern):
    return fnmatch.fnmatchcase(name, pattern) and not name.endswith(".cs")


def inputs(trees, flats, files):
    found = set(os.path.abspath(f) for f in files)
    for folder, pattern in trees:
        for top, dirs, names in os.walk(folder):
            dirs[:] = [d for d in dirs if d != "__pycache__"]
            found.update(os.path.abspath(os.path.join(top, n)) for n in names if wanted(n, pattern))
    for folder, pattern in flats:
        if os.path.isdir(folder):
            found.update(os.path.abspath(os.path.join(folder, n)) for n in os.listdir(folder)
                         if wanted(n, pattern) and os.path.isfile(os.path.join(folder, n)))
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description="Lists a content build's inputs by their bytes.")
    parser.add_argument("--out", required=True)
    parser.add_argument("--tree", nargs=2, action="append", default=[], metavar=("DIR", "PATTERN"))
    parser.add_argument("--flat", nargs=2, action="append", default=[], metavar=("DIR", "PATTERN"))
    parser.add_argument("--file", action="append", default=[])
    args = parser.parse_args()
    try:
        text = "".join("%s\t%d\t%s\n" % (path, os.path.getsize(path), digest(path))
                       for path in inputs(args.tree, args.flat, args.file))
    except OSError as error:
        print("list_inputs: %s" % error, file=sys.stderr)
        return 1
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(args.out + ".new", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(args.out + ".new", args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
