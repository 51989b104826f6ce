#!/usr/bin/env python3
"""check_failing_run_names_its_folder.py PLAYER_LOAD_FUZZER DATA_FOLDER

A failing run of the player load fuzzer keeps its folder (the data folder of links beside the
input, the bundle cases' cache) for a look, and says where it is before the first case, since a
crash ends the run with no word of it. Here the run fails on purpose: it is asked, after the first
level, for a level the build does not have. The folder named must be there, under the run's
TMPDIR, with the data folder in it."""
import os
import re
import subprocess
import sys
import tempfile

NAMED = re.compile(r"player load fuzzer: the run's folder is (\S+) \(")


def main():
    fuzzer, data = sys.argv[1:3]
    with tempfile.TemporaryDirectory(prefix="korva-fuzz-kept-") as folder:
        # The run's abort is on purpose: the runtime's crash handler is kept from attaching a debugger
        # for the stacks, whose commands it writes to /tmp.
        debug = ",".join(option for option in (os.environ.get("MONO_DEBUG", ""), "no-gdb-backtrace") if option)
        environment = dict(os.environ, TMPDIR=folder, KORVA_FUZZ_DATA=data, KORVA_FUZZ_FILE="mainData",
                           KORVA_FUZZ_LEVEL="99", MONO_DEBUG=debug)
        run = subprocess.Popen([fuzzer, "-artifact_prefix=%s/" % folder, os.path.join(data, "mainData")], cwd=folder,
                               env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            stdout, _ = run.communicate(timeout=240)
        finally:
            run.kill()
            run.wait()
        output = stdout.decode("utf-8", "replace")
        failures = []
        if run.returncode == 0:
            failures.append("the run asked for level 99 did not fail")
        # The run ends in an abort, which the scripting runtime's crash handler sees: nothing of it
        # may stay behind, in the run's TMPDIR or in /tmp, where the handler writes its debugger's
        # commands under the process's ID.
        debugger_commands = "/tmp/mono-gdb-commands.%d" % run.pid
        if os.path.exists(debugger_commands):
            os.remove(debugger_commands)
            failures.append("the failing run left %s" % debugger_commands)
        named = NAMED.findall(output)
        if len(named) != 1:
            failures.append("the run named its folder %d times, not once" % len(named))
        else:
            kept = named[0]
            if os.path.dirname(kept) != folder:
                failures.append("the folder %s is not in the run's TMPDIR %s" % (kept, folder))
            if not os.path.exists(os.path.join(kept, "Data", "mainData")):
                failures.append("the folder named, %s, does not hold the run's data folder" % kept)
            if "the build has no level 99 (the run's folder, kept: %s)" % kept not in output:
                failures.append("the failure does not name the folder it keeps")
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print(output[-6000:])
        return 1
    print("a failing player load fuzzer run names the folder it keeps")
    return 0


if __name__ == "__main__":
    sys.exit(main())
