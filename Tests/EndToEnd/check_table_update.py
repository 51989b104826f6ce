#!/usr/bin/env python3
"""check_table_update.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET SOURCE

A device holding an older table set fetches the game's set (TABLE_SET, built from SOURCE) in the
real player, against the local peers of tools/GameRun:

  run 1 (a new player): the web API's version check gives the version below TABLE_SET's and
        lists the older set: the source's tables with one tip more in the random text table (as
        the devices of version 7 hold the tilt tip the stage hint already says), built by
        tools/TableBuilder; the title caches it and records its version.
  run 2 (the same device): the version check gives TABLE_SET's version; the title logs the
        change from the older version, fetches the set and loads it: every cached table is the
        served file byte for byte, the older tip gone, and the recorded version is the new one."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

OLDER_TIP = {"key": "hint_older", "English": "A tip of the older set."}


def fail(message, output=""):
    print("FAIL: " + message + ("\n" + output[-12000:] if output else ""))
    sys.exit(1)


def cached(caches):
    """The cached table folder's files (the one holding the version file): name -> bytes."""
    for top, _, names in os.walk(caches):
        if "table_version" in names:
            files = {}
            for name in names:
                with open(os.path.join(top, name), "rb") as f:
                    files[name] = f.read()
            return files
    return {}


def main():
    player, data, setup, tools, table_set, source = sys.argv[1:7]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun, new_account, serve_table_set, table_set_version
    version = table_set_version(table_set)
    with open(os.path.join(table_set, "index.txt"), encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    with tempfile.TemporaryDirectory(dir=os.getcwd()) as work:
        with open(source, encoding="utf-8") as f:
            older = json.load(f)
        older["version"] = version - 1
        older["tables"]["random_text_table.txt"].append(OLDER_TIP)
        older_source = os.path.join(work, "older.json")
        with open(older_source, "w", encoding="utf-8") as f:
            json.dump(older, f, ensure_ascii=False)
        built = subprocess.run([sys.executable, os.path.join(tools, "TableBuilder", "table_builder.py"), "--source", older_source,
                                "--setup", setup, "--out", os.path.join(work, "sets")], capture_output=True, text=True)
        if built.returncode != 0:
            fail("the older set does not build: " + built.stdout + built.stderr)
        older_set = built.stdout.strip()
        try:
            accounts, home, caches = new_account(tools, player, data, setup, os.path.join(work, "r1"), older_set, version - 1)
        except RuntimeError as failure:
            fail(str(failure))
        held = cached(caches)
        with open(os.path.join(older_set, "random_text_table.txt"), "rb") as f:
            older_tips = f.read()
        if held.get("table_version") != str(version - 1).encode() or held.get("random_text_table.txt") != older_tips:
            fail("run 1 caches the older set as version %d: %s" % (version - 1, sorted(held)))

        run = GameRun(tools, player, data, setup, os.path.join(work, "r2"))
        shutil.copytree(home, run.home)
        shutil.copytree(caches, run.caches)
        with run:
            tables = serve_table_set(run, table_set)
            run.start(tables=tables, table_version=version, accounts=accounts)
            status, output = run.play("1 wait title: data tables loaded\n5 quit\n", frames=8000)
        if status != 0:
            fail("run 2 ended with status %d" % status, output)
        change = "title: table version %d -> %d, %d files" % (version - 1, version, len(names))
        if not any(line.startswith(change) for line in output.splitlines()):
            fail("run 2 logs no \"%s\"" % change, output)
        if "title: data tables loaded (version %d)" % version not in output:
            fail("run 2 loads no set of version %d" % version, output)
        held = cached(run.caches)
        if held.get("table_version") != str(version).encode():
            fail("the device records version %s after run 2, not %d" % (held.get("table_version"), version), output)
        for name in names:
            with open(os.path.join(table_set, name), "rb") as f:
                if held.get(name) != f.read():
                    fail("the cached %s is not the served set's" % name, output)


if __name__ == "__main__":
    main()
    print("table update run: OK")
