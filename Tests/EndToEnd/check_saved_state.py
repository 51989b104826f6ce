#!/usr/bin/env python3
"""check_saved_state.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

Damaged saved state in the real player on the built start scene, against the local peers of
tools/GameRun. A new player signs up (tools/GameRun/stage_game.py); a pending purchase file is
added to the device as the purchase manager keeps it. Each run starts from a copy of that device
with every file the game keeps in its user folders damaged one way: the preferences (which hold
the saved login and the play record), the pending purchases and a cached table, each

  cut     cut short (a third of it gone)
  garbage overwritten by bytes that are no such file
  folder  a folder in its place
  link    a link that loops, which nothing, root included, can read

The game must start with a message naming each damaged file, go on with its defaults through the
title to its last step, fetch again what it caches (the table set), and keep the damaged file's
bytes beside it (moved or copied to "<file>.damaged") where it could read them. A last run puts
a folder in place of the cached table version: the set is fetched again and its version written
where the folder was."""
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PENDING = ('{"list":[{"receipt":"UkVDRUlQVC0x","order":"O-saved-1","transaction":"T-1",'
           '"product":"com.korva.gems.small"}]}')
TABLE = "stage_table.txt"
DAMAGES = ("cut", "garbage", "folder", "link", "version")


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-15000:] if output else ""))


def damage(path, how):
    """Damages the file; returns the bytes left in its place (None for a folder or a link)."""
    with open(path, "rb") as f:
        original = f.read()
    os.remove(path)
    left = {"cut": original[:len(original) * 2 // 3], "garbage": bytes((i * 97 + 13) % 256 for i in range(300))}.get(how)
    if left is not None:
        with open(path, "wb") as f:
            f.write(left)
    elif how == "folder":
        os.makedirs(os.path.join(path, "inside"))
    else:
        os.symlink(os.path.basename(path), path)
    return left


# What the log says of each file, by damage (regular expressions over one line).
def expected(files, how):
    prefs, pending = re.escape(files["prefs"]), re.escape(files["pending"])
    lines = {
        "prefs": {"cut": r"PlayerPrefs: %s is damaged \(bad entries on lines \d+ were skipped\); copied to %s\.damaged" % (prefs, prefs),
                  "garbage": r"PlayerPrefs: %s is damaged \(unknown header\); moved to %s\.damaged" % (prefs, prefs),
                  "folder": r"PlayerPrefs: %s is damaged \(a folder stands in its place\); moved to %s\.damaged" % (prefs, prefs),
                  "link": r"PlayerPrefs: %s is damaged \(.*\); moved to %s\.damaged" % (prefs, prefs)},
        "pending": {"cut": r"The file %s is damaged \(no pending purchase list\); it is moved to %s\.damaged" % (pending, pending),
                    "garbage": r"The file %s is damaged \(no pending purchase list\); it is moved to %s\.damaged" % (pending, pending),
                    "folder": r"The file %s is damaged \(a folder stands in its place\); it is moved to %s\.damaged" % (pending, pending),
                    "link": r"The file %s is damaged \(.*\); it is moved to %s\.damaged" % (pending, pending)},
        "table": {how: r"Table %s is damaged \(.*\); none of it is used" % re.escape(TABLE)},
    }
    return {name: lines[name][how] for name in lines}


VERSION_LINE = "TableDownloader: a folder stands in place of the version file; the tables are fetched again"


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    chosen = sys.argv[6:] or list(DAMAGES)
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from game_run import GameRun
    with tempfile.TemporaryDirectory() as work:
        home, caches, accounts = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        for how in chosen:
            run = GameRun(tools, player, data, setup, os.path.join(work, how))
            shutil.copytree(home, run.home)
            shutil.copytree(caches, run.caches)
            user = os.path.join(run.home, "Korva", "korva-player")
            cache = os.path.join(run.caches, "Korva", "korva-player")
            files = {"prefs": os.path.join(user, "PlayerPrefs.txt"), "pending": os.path.join(user, "pending_purchases.json"),
                     "table": os.path.join(cache, TABLE)}
            version = os.path.join(cache, "table_version")
            if how == "version":
                files = {"version": version}
            with open(os.path.join(user, "pending_purchases.json"), "w") as f:
                f.write(PENDING)
            with run:
                tables = stage_game.serve_tables(run, setup, table_set)
                stage_game.own_notices(run, setup, run.caches)
                damaged = {name: damage(path, "folder" if how == "version" else how) for name, path in files.items()}
                scenario = {"accounts": {login: {"userId": stage_game.USER, "name": login} for login in accounts}}
                run.start(tables=tables, table_version=stage_game.TABLE_VERSION, accounts=accounts, game_scenario=scenario)
                status, output = run.play("1 wait title screen: step 16 Finish\n30 quit\n", frames=60000,
                                          extra=("--wait-limit", "60"))
                downloads = run.downloads()
            if os.environ.get("KORVA_DUMP_LOG"):
                with open(os.path.join(os.environ["KORVA_DUMP_LOG"], "saved-%s.log" % how), "w") as out:
                    out.write(output)
            if status != 0:
                fail("%s: the player ended with status %d" % (how, status), output)
            lines = output.splitlines()
            patterns = {"version": re.escape(VERSION_LINE)} if how == "version" else expected(files, how)
            for name, pattern in patterns.items():
                if not any(re.match(pattern, line) for line in lines):
                    fail("%s: no line for the %s file matches %s" % (how, name, pattern), output)
            if not any(line.endswith("/%d/%s" % (stage_game.TABLE_VERSION, TABLE)) for line in downloads):
                fail("%s: the cached tables are fetched again: %s" % (how, downloads))
            if how == "version":
                with open(version) as f:
                    if f.read() != str(stage_game.TABLE_VERSION):
                        fail("version: the fetched set's version is written where the folder was")
                print("saved state: version: reported, the tables fetched again, the version written")
                continue
            # What could be read is kept beside the file.
            for name in ("prefs", "pending"):
                aside = files[name] + ".damaged"
                if damaged[name] is not None:
                    with open(aside, "rb") as f:
                        if f.read() != damaged[name]:
                            fail("%s: the %s file's damaged bytes are kept in %s" % (how, name, aside))
                elif not os.path.lexists(aside):
                    fail("%s: the %s file's damaged stand-in is moved to %s" % (how, name, aside))
            print("saved state: %s: every file reported, the title finished, the tables fetched again" % how)
    print("saved state: %d cases passed" % len(chosen))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
