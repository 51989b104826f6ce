#!/usr/bin/env python3
"""check_parallel_runs.py HOST ASSEMBLY...

Two runs of the managed test host at once, over the same caches and documents folders in the
environment (as ctest's parallel jobs, or two fixtures started by hand, give them): each must keep
its files in folders of its own (KorvaEngine.Tests.RunFoldersTests claims them by process id), both
must pass, and neither may leave its folders behind."""
import os
import subprocess
import sys
import tempfile

FIXTURE = "KorvaEngine.Tests.RunFoldersTests"


def main():
    with tempfile.TemporaryDirectory(prefix="korva-parallel-runs-") as work:
        env = dict(os.environ, KORVA_TEST_FIXTURE=FIXTURE,
                   XDG_CACHE_HOME=os.path.join(work, "caches"), XDG_DATA_HOME=os.path.join(work, "data"))
        runs = [subprocess.Popen(sys.argv[1:], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                for _ in range(2)]
        failed = False
        for run in runs:
            output, _ = run.communicate(timeout=600)
            if run.returncode != 0 or "1 passed, 0 failed" not in output:
                print("FAIL: a run over the shared folders did not pass alone:\n" + output)
                failed = True
        left = [os.path.join(root, name) for root, dirs, files in os.walk(work) for name in dirs + files]
        left = [path for path in left if os.path.basename(path) not in ("caches", "data")]
        if left:
            print("FAIL: the runs left their files behind: %s" % left)
            failed = True
        if failed:
            sys.exit(1)
        print("two runs at once kept their folders apart and removed them")


main()
