#!/usr/bin/env python3
"""check_table_version.py BUILDER SOURCE SETUP PUBLISHED

The game's table set and its version: a client keeps its cached set unless the version check
serves a higher version, so a set that changes under the version it was published with stays
stale on every device that holds it. Builds SOURCE (tables.json) with BUILDER
(tools/TableBuilder/table_builder.py) and SETUP's key, digests the set as published.txt describes
and checks that PUBLISHED records that digest for the source's version, and that this version is
the highest recorded."""
import hashlib
import os
import re
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def set_digest(folder):
    with open(os.path.join(folder, "index.txt"), encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    sha = hashlib.sha256()
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        sha.update(("%s %d\n" % (name, len(data))).encode("utf-8"))
        sha.update(data)
    return sha.hexdigest()


def main():
    builder, source, setup, published = sys.argv[1:5]
    record = {}
    with open(published, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            match = re.fullmatch(r"(\d+) ([0-9a-f]{64})\s*", line)
            if not match:
                fail("%s line %d is no version and digest: %r" % (published, number, line))
            record[int(match.group(1))] = match.group(2)
    with tempfile.TemporaryDirectory(dir=os.getcwd()) as work:
        built = subprocess.run([sys.executable, builder, "--source", source, "--setup", setup, "--out", work],
                               capture_output=True, text=True)
        if built.returncode != 0:
            fail("the table builder failed: " + built.stdout + built.stderr)
        folder = built.stdout.strip()
        version = int(os.path.basename(folder))
        digest = set_digest(folder)
    if version not in record:
        fail("version %d of %s is not in %s: record it as \"%d %s\"" % (version, source, published, version, digest))
    if record[version] != digest:
        fail("the table set changed but kept version %d (published as %s, built now as %s): clients holding "
             "version %d keep their set; give %s a higher version and record its digest in %s"
             % (version, record[version], digest, version, source, published))
    if version != max(record):
        fail("version %d is below the published %d: clients holding that keep it" % (version, max(record)))


if __name__ == "__main__":
    main()
    print("table version: OK")
