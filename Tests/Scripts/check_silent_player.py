#!/usr/bin/env python3
"""check_silent_player.py GAME_RUN_FOLDER

A player whose log and frame log both stop growing is killed by the game runs' driver
(tools/GameRun/game_run.py, Launched.finish), and what it raises tells where it stood: every
thread's native stack by gdb (or a line saying why there are none: no gdb, gdb unable to attach,
gdb not done in its time) and the last lines of its log. The player is a stand-in: a process
with a second thread blocked on a lock, silent after sixty lines. One that logs nothing but
keeps writing frames is slow, not hung: it is left to end, unless its run's deadline comes first,
when it is killed with the same report. A player run under a prefix that waits for it as its
child (faketime) has both processes' stacks taken at once, within one wait, and both killed."""
import contextlib
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, sys.argv[1])
import game_run  # noqa: E402

# Any tracer may attach, so the installed gdb's case holds where ptrace is kept to a process's
# own descendants (Yama's ptrace_scope 1).
STAND_IN = """import ctypes, sys, threading
ctypes.CDLL(None).prctl(0x59616d61, ctypes.c_ulong(-1), 0, 0, 0)  # PR_SET_PTRACER, PR_SET_PTRACER_ANY
held = threading.Lock()
held.acquire()
threading.Thread(target=held.acquire, name="blocked").start()
for number in range(60):
    print("line %d" % number)
sys.stdout.flush()
held.acquire()
"""

# Stand-ins for gdb, on a PATH of their own: one refused by the process, one that never ends
# (its child holds its output open too).
FAKE_GDB = {
    "refused": "#!/bin/sh\necho 'ptrace: Operation not permitted.'\nexit 1\n",
    "stuck": "#!/bin/sh\n%s 1000 &\nwait\n" % shutil.which("sleep"),
}


# As faketime runs the player: the stand-in as a child, waited for. Its first line is the child's pid.
UNDER_A_PREFIX = """import subprocess, sys
child = subprocess.Popen([sys.executable, "-c", sys.argv[1]])
print("child %d" % child.pid)
sys.stdout.flush()
child.wait()
"""

# A gdb that gives its stacks only once as many gdbs as there are processes have started: one
# gdb after another, the first waits out its time.
BARRIER_GDB = """#!/bin/sh
while [ $# -gt 0 ]; do
    [ "$1" = "-p" ] && pid=$2
    shift
done
touch "{folder}/$$"
for step in $(seq 1 6000); do
    [ "$(ls "{folder}" | wc -l)" -ge 2 ] && break
    sleep 0.05
done
echo "Thread 1 (stand-in gdb's stack of $pid)"
"""


# Silent in its log, writing a frame every 50 ms for 6 s, then done.
FRAMING = """import sys, time
print("started")
sys.stdout.flush()
with open(sys.argv[1], "w") as frames:
    for frame in range(120):
        frames.write("%d\\n" % frame)
        frames.flush()
        time.sleep(0.05)
"""


def silent_report(folder, path, command=(sys.executable, "-c", STAND_IN)):
    """Runs the stand-in to its silence under PATH path; returns (the Silent raised, the process)."""
    log = os.path.join(folder, "player.log")
    process = subprocess.Popen(list(command), stdout=open(log, "wb"), stderr=subprocess.STDOUT)
    launched = game_run.Launched(process, log, os.path.join(folder, "frames.txt"))
    before = os.environ["PATH"]
    os.environ["PATH"] = path
    try:
        launched.finish(1)
    except game_run.Silent as silent:
        return silent, process
    finally:
        os.environ["PATH"] = before
        launched.kill()
    raise AssertionError("a silent player was not reported")


def main():
    failures = []
    game_run.Launched.STACK_WAIT = 30
    with tempfile.TemporaryDirectory() as folder:
        fakes = {}
        for name, text in FAKE_GDB.items():
            fakes[name] = os.path.join(folder, name)
            os.makedirs(fakes[name])
            script = os.path.join(fakes[name], "gdb")
            with open(script, "w", encoding="utf-8") as out:
                out.write(text)
            os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR)
        empty = os.path.join(folder, "empty")
        os.makedirs(empty)
        installed = shutil.which("gdb") is not None
        cases = [
            # (name, PATH, stack wait, what the stacks' part must hold)
            ("installed gdb", os.environ["PATH"], 120,
             ["Thread 2 ", "Thread 1 "] if installed else ["gdb could not be run"]),
            ("no gdb", empty, 30, ["gdb could not be run"]),
            ("refused gdb", fakes["refused"], 30, ["gdb could not attach (status 1)", "ptrace: Operation not permitted."]),
            ("stuck gdb", fakes["stuck"], 2, ["gdb did not finish within 2 s"]),
        ]
        for name, path, wait, wanted in cases:
            game_run.Launched.STACK_WAIT = wait
            silent, process = silent_report(folder, path)
            text = str(silent)
            if not isinstance(silent, subprocess.TimeoutExpired):
                failures.append("%s: the report is no TimeoutExpired, which the runs catch" % name)
            missing = [part for part in wanted if part not in silent.stacks]
            if missing:
                failures.append("%s: the stacks miss %s:\n%s" % (name, missing, silent.stacks))
            if "process %d:" % process.pid not in text:
                failures.append("%s: the report does not name process %d:\n%s" % (name, process.pid, text))
            tail = silent.tail.splitlines()
            if tail != ["line %d" % number for number in range(20, 60)] or silent.tail not in text:
                failures.append("%s: the report does not end with the log's last 40 lines:\n%s" % (name, text))
            if process.returncode is None or process.returncode >= 0:
                failures.append("%s: the player was not killed (status %s)" % (name, process.returncode))
        log, frames = os.path.join(folder, "framing.log"), os.path.join(folder, "framing.txt")
        framing = game_run.Launched(subprocess.Popen([sys.executable, "-c", FRAMING, frames], stdout=open(log, "wb"),
                                                     stderr=subprocess.STDOUT), log, frames)
        cases.append(("framing",))
        try:
            status, output = framing.finish(3)
            if status != 0 or output != "started\n":
                failures.append("framing: the player ended with status %d, its log %r" % (status, output))
        except game_run.Silent as silent:
            failures.append("framing: a player still drawing frames was killed:\n%s" % silent)
        finally:
            framing.kill()

        # Still drawing frames at its run's deadline: killed, and the report says so.
        cases.append(("past its deadline",))
        game_run.Launched.STACK_WAIT = 30
        process = subprocess.Popen([sys.executable, "-c", FRAMING, frames], stdout=open(log, "wb"), stderr=subprocess.STDOUT)
        overdue = game_run.Launched(process, log, frames)
        before = os.environ["PATH"]
        os.environ["PATH"] = empty
        try:
            overdue.finish(30, deadline=time.monotonic() + 1)
            failures.append("past its deadline: the player was left to end")
        except game_run.Overdue as report:
            text = str(report)
            told = "process %d:\nno stacks of process %d: gdb could not be run" % (process.pid, process.pid)
            if not isinstance(report, game_run.Silent) or "still running at its run's deadline" not in text or told not in text:
                failures.append("past its deadline: the report does not say it, with the process's stacks:\n%s" % text)
            if process.returncode is None or process.returncode >= 0:
                failures.append("past its deadline: the player was not killed (status %s)" % process.returncode)
        finally:
            os.environ["PATH"] = before
            overdue.kill()

        # Under a prefix: one gdb per process, at once (the barrier gdb answers only then), and
        # the child killed with its parent.
        cases.append(("under a prefix",))
        barrier = os.path.join(folder, "barrier")
        os.makedirs(os.path.join(barrier, "gdb"))
        os.makedirs(os.path.join(barrier, "started"))
        script = os.path.join(barrier, "gdb", "gdb")
        with open(script, "w", encoding="utf-8") as out:
            out.write(BARRIER_GDB.format(folder=os.path.join(barrier, "started")))
        os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR)
        game_run.Launched.STACK_WAIT = 60
        silent, process = silent_report(folder, os.path.join(barrier, "gdb") + ":" + os.environ["PATH"],
                                        (sys.executable, "-c", UNDER_A_PREFIX, STAND_IN))
        with open(os.path.join(folder, "player.log"), encoding="utf-8") as f:
            first = f.readline().split()
        child = int(first[1]) if first[:1] == ["child"] else None
        text = str(silent)
        for pid in (process.pid, child):
            if pid is None or "process %d:\nThread 1 (stand-in gdb's stack of %d)" % (pid, pid) not in text:
                failures.append("under a prefix: no stacks of process %s, within one wait:\n%s" % (pid, silent.stacks))
        if child is not None and game_run.running(child):
            failures.append("under a prefix: the player under it was left running")
            with contextlib.suppress(OSError):
                os.kill(child, signal.SIGKILL)
    for failure in failures:
        print(failure)
    failed = {failure.split(":")[0] for failure in failures}
    print("silent player: %d of %d cases reported as expected" % (len(cases) - len(failed), len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
