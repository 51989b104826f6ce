#!/usr/bin/env python3
"""check_play_interrupt.py STAGE_GAME PLAYER DATA_FOLDER SETUP TABLE_SET

Ctrl-C two seconds into scripts/play.sh --window's game run: tools/GameRun/stage_game.py --window
on a private Xvfb, in a process group of its own as a terminal's foreground job is, and SIGINT sent
to the whole group as the terminal sends it. Checked: the run ends within a minute with status 130;
it ends with one line saying it stopped, every line it printed is one of its own "play:" lines (no
traceback, none of a peer's); no process of the group is left (the player and the local peers it
started among them); and the temporary folder it ran under (TMPDIR) holds nothing. Skips (exit 77) without Xvfb or where it cannot start."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_window import start_xvfb  # noqa: E402

SKIP = 77


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def group_members(group):
    """The processes still in a process group, from /proc."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the name: state, parent, group.
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


def main():
    stage_game, player, data, setup, table_set = sys.argv[1:6]
    if shutil.which("Xvfb") is None:
        print("SKIP: no Xvfb")
        return SKIP
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as temporary:
        xvfb, display = start_xvfb(work)
        if xvfb is None:
            print("SKIP: " + display)
            return SKIP
        try:
            output_path = os.path.join(work, "output.txt")
            with open(output_path, "wb") as out:
                run = subprocess.Popen([sys.executable, stage_game, "--player", player, "--data", data, "--setup", setup,
                                        "--tables", table_set, "--output", os.path.join(work, "window"), "--",
                                        "--window"],
                                       stdout=out, stderr=subprocess.STDOUT, start_new_session=True,
                                       env=dict(os.environ, TMPDIR=temporary, DISPLAY=display, PYTHONUNBUFFERED="1"))
            time.sleep(2)
            if run.poll() is not None:
                with open(output_path, "rb") as f:
                    fail("the run ended (status %d) before the Ctrl-C" % run.returncode,
                         f.read().decode("utf-8", "replace"))
            os.killpg(run.pid, signal.SIGINT)
            try:
                status = run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
                fail("the run did not end within a minute of the Ctrl-C")
            # The group's others may take a moment to go after the driver's end.
            deadline = time.monotonic() + 10
            while group_members(run.pid) and time.monotonic() < deadline:
                time.sleep(0.2)
            left = group_members(run.pid)
            with open(output_path, "rb") as f:
                output = f.read().decode("utf-8", "replace")
            lines = output.splitlines()
            if left:
                for pid in left:
                    os.kill(pid, signal.SIGKILL)
                fail("processes %s of the run are left after the Ctrl-C" % left, output)
            if status != 130:
                fail("the run ended with status %d after the Ctrl-C, not 130" % status, output)
            stopped = [line for line in lines if line.startswith("play: stopped by Ctrl-C")]
            if len(stopped) != 1 or lines[-1] != stopped[0]:
                fail("the run does not end with one line saying it stopped", output)
            foreign = [line for line in lines if not line.startswith("play: ")]
            if foreign:
                fail("the run printed lines not its own: %s" % foreign, output)
            leftover = sorted(os.listdir(temporary))
            if leftover:
                fail("the run left %s in the temporary folder" % leftover, output)
        finally:
            xvfb.kill()
            xvfb.wait()
    print("play interrupt: one line (%s), status 130, no process and no temporary file left" % stopped[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
