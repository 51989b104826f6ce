#!/usr/bin/env python3
"""check_unwritable_state.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [CASE...]

Saved state the game cannot write, in the real player on the built start scene against the local
peers of tools/GameRun. A new player signs up (tools/GameRun/stage_game.py); each case starts
from a copy of that device, or from none:

  fifo       the preferences file is a FIFO: reported once as it is read, the game goes on from
             memory as a new player through the first-play match (its search given up from the
             cancel popup) to the lobby
  immutable  the preferences file is immutable (chattr +i; skipped where the filesystem or the
             user cannot make it so): the returning player reaches the lobby, the first failed
             save reported once with its reason
  home       the data home is a plain file: a new player goes through the first-play match to the
             lobby, the preferences reported once as having no folder and the data folder once as
             unusable, the run keeping its data in a folder of its own under TMPDIR (removed at
             its end); a pending-purchase list in the working folder is neither read nor touched
  stale      temporaries an interrupted save left beside the preferences are removed at the start
  caches     the caches home is a plain file: reported, the run caches in a folder of its own under
             TMPDIR (removed at its end), the set downloaded into it; nothing lands in the player's
             working folder

In each, no exception reaches the game's code (the analytics visit and the title's saves go on)."""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = ("fifo", "immutable", "home", "stale", "caches")
STALE = ("PlayerPrefs.txt.q7Zr2K", "PlayerPrefs.txt.000000")
# A new player's start: the title's end, the first-play panel tapped away, the first match, whose
# search for a rival is given up from its cancel popup's button (check_match_cancel.py's place,
# once the popup's opening clip has run), back to the lobby.
NEW_PLAYER = ("1 wait title screen: step 16 Finish\n10 0 began 160 240\n11 0 ended 160 240\n"
              "11 wait phase MatchReadyPhase entered\n71 0 began 264 444\n72 0 ended 264 444\n"
              "73 wait phase LobbyPhase entered\n100 quit\n")
# What a pending-purchase list in the working folder holds: a run whose data folder is unusable
# must not take it for its own.
DECOY = b'{"list":[{"order":"O-decoy-1","productid":"com.korva.gems.small","receipt":"ZGVjb3k=","transaction":"T-decoy"}]}'
RETURNING = "1 wait phase LobbyPhase entered\n30 quit\n"


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-15000:] if output else ""))


def make_immutable(path):
    result = subprocess.run(["chattr", "+i", path], capture_output=True, text=True)
    if result.returncode != 0:
        raise Skipped("chattr +i is refused here: " + (result.stderr.strip() or "status %d" % result.returncode))


def prefs_errors(lines):
    return [line for line in lines if line.startswith("PlayerPrefs: ")]


def check_no_exception(how, output):
    for line in output.splitlines():
        if "PreferencesException" in line or re.search(r"\bUnhandled\b|\bException:", line):
            fail("%s: an exception reached the game: %s" % (how, line), output)


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    chosen = sys.argv[6:] or list(CASES)
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from game_run import GameRun
    with tempfile.TemporaryDirectory() as work:
        home, caches, accounts = stage_game.sign_up(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        for how in chosen:
            run = GameRun(tools, player, data, setup, os.path.join(work, how))
            user = os.path.join(run.home, "Korva", "korva-player")
            prefs = os.path.join(user, "PlayerPrefs.txt")
            cwd, temporary = os.path.join(work, how, "cwd"), os.path.join(work, how, "tmp")
            os.makedirs(cwd)
            os.makedirs(temporary)
            if how == "home":
                with open(os.path.join(cwd, "pending_purchases.json"), "wb") as f:
                    f.write(DECOY)
            if how == "home":
                with open(run.home, "w") as f:
                    f.write("a file where the data home should be\n")
            else:
                shutil.copytree(home, run.home)
            if how == "caches":
                with open(run.caches, "w") as f:
                    f.write("a file where the caches home should be\n")
            else:
                shutil.copytree(caches, run.caches)
            if how == "fifo":
                os.remove(prefs)
                os.mkfifo(prefs)
            elif how == "stale":
                for name in STALE:
                    shutil.copy(prefs, os.path.join(user, name))
            try:
                if how == "immutable":
                    try:
                        make_immutable(prefs)
                    except Skipped as skipped:
                        print("unwritable state: immutable: skipped (%s)" % skipped)
                        continue
                with run:
                    tables = stage_game.serve_tables(run, setup, table_set)
                    if how != "caches":
                        stage_game.own_notices(run, setup, run.caches)
                    scenario = {"accounts": {login: {"userId": stage_game.USER, "name": login} for login in accounts}}
                    run.start(tables=tables, table_version=stage_game.TABLE_VERSION, accounts=accounts, game_scenario=scenario)
                    script = NEW_PLAYER if how in ("fifo", "home") else RETURNING
                    status, output = run.play(script, frames=60000, extra=("--wait-limit", "60"),
                                              env={"TMPDIR": temporary}, cwd=cwd)
                    downloads = run.downloads()
            finally:
                if how == "immutable":
                    subprocess.run(["chattr", "-i", prefs], capture_output=True)
            if os.environ.get("KORVA_DUMP_LOG"):
                with open(os.path.join(os.environ["KORVA_DUMP_LOG"], "unwritable-%s.log" % how), "w") as out:
                    out.write(output)
            if status != 0:
                fail("%s: the player ended with status %d" % (how, status), output)
            check_no_exception(how, output)
            lines = output.splitlines()
            errors = prefs_errors(lines)
            kept = "the preferences are kept in memory only and the game goes on"
            expected = {
                "fifo": r"PlayerPrefs: cannot read %s \(not a regular file\); it is left as it is and not saved over; %s$"
                        % (re.escape(prefs), kept),
                "immutable": r"PlayerPrefs: cannot write %s \(Operation not permitted\); %s$" % (re.escape(prefs), kept),
                "home": r"PlayerPrefs: no folder to save the preferences in \(%s cannot be made\); %s$"
                        % (re.escape(os.path.join(run.home, "Korva", "korva-player")), kept),
            }
            if how in expected:
                if len(errors) != 1 or not re.match(expected[how], errors[0]):
                    fail("%s: one line about the preferences, matching %s: %s" % (how, expected[how], errors), output)
                if how == "fifo" and not stat.S_ISFIFO(os.lstat(prefs).st_mode):
                    fail("fifo: the FIFO is left as it is")
            elif errors and how != "stale":
                fail("%s: the preferences are written: %s" % (how, errors), output)
            if how == "stale":
                left = [name for name in STALE if os.path.exists(os.path.join(user, name))]
                removed = [line for line in errors if line.endswith(", left by an interrupted save")]
                if left or len(removed) != len(STALE) or len(errors) != len(STALE):
                    fail("stale: the temporaries are removed and said so: left %s, lines %s" % (left, errors), output)
            if how == "home":
                pattern = (r"The data folder %s cannot be used \(%s is no folder\); this run keeps its data in "
                           r"%s/korva-data-\w{6}, removed when it ends$" % (re.escape(os.path.join(run.home, "Korva", "korva-player")),
                                                                             re.escape(run.home), re.escape(temporary)))
                if sum(1 for line in lines if re.match(pattern, line)) != 1:
                    fail("home: one line for the data folder matching %s" % pattern, output)
                if any(line.startswith("title: completing the pending purchase") for line in lines):
                    fail("home: the working folder's pending purchase is taken for the player's", output)
                with open(os.path.join(cwd, "pending_purchases.json"), "rb") as f:
                    if f.read() != DECOY:
                        fail("home: the working folder's pending purchase is written over")
                os.remove(os.path.join(cwd, "pending_purchases.json"))
                if os.listdir(temporary):
                    fail("home: the run's own data folder is removed at its end: %s" % os.listdir(temporary))
            if how == "caches":
                pattern = (r"The caches folder %s/Korva/korva-player cannot be used \(%s is no folder\); this run caches in "
                           r"(%s/korva-caches-\w{6}), removed when it ends$" % (re.escape(run.caches), re.escape(run.caches),
                                                                                 re.escape(temporary)))
                said = [m for m in (re.match(pattern, line) for line in lines) if m]
                if len(said) != 1:
                    fail("caches: one line for the caches folder matching %s" % pattern, output)
                if not any(line.endswith("/%d/stage_table.txt" % stage_game.TABLE_VERSION) for line in downloads):
                    fail("caches: the tables are downloaded: %s" % downloads)
                if "title: data tables loaded (version %d)" % stage_game.TABLE_VERSION not in lines:
                    fail("caches: the downloaded set is loaded from the run's own folder", output)
                if os.listdir(temporary):
                    fail("caches: the run's own caches folder is removed at its end: %s" % os.listdir(temporary))
            if os.listdir(cwd):
                fail("%s: nothing lands in the working folder: %s" % (how, os.listdir(cwd)))
            print("unwritable state: %s: reported once, the game went on" % how)
    print("unwritable state: %d cases done" % len(chosen))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
