#!/usr/bin/env python3
"""check_ctest_report.py CMAKE CTEST CTEST_REPORT

The end of scripts/test.sh's report against a small CTest project: one test passes, one fails
after printing 100 numbered lines, one runs past its time-out. The report names both failed tests,
gives the failing one's last 40 lines (61 to 100) and not its earlier ones, says nothing of the
passing test, and its last lines list the failed tests by name; a run whose results file is missing
is named as such; with no failure it prints nothing."""
import os
import subprocess
import sys
import tempfile

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(report NONE)
enable_testing()
add_test(NAME Passes COMMAND sh -c "echo all good")
add_test(NAME Fails COMMAND sh -c "for i in $(seq 1 100); do echo line $i; done; exit 3")
add_test(NAME TimesOut COMMAND sh -c "echo waiting; sleep 30")
set_tests_properties(TimesOut PROPERTIES TIMEOUT 1)
"""


def fail(message, output=""):
    print("FAIL: " + message)
    print(output)
    sys.exit(1)


def report(script, *files):
    run = subprocess.run([sys.executable, script] + list(files), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    return run.returncode, run.stdout


def main():
    cmake, ctest, script = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        source, build = os.path.join(folder, "source"), os.path.join(folder, "run")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)
        subprocess.run([cmake, "-S", source, "-B", build], check=True, stdout=subprocess.DEVNULL)
        results = os.path.join(build, "ctest-results.xml")
        subprocess.run([ctest, "--test-dir", build, "--output-junit", results], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        status, output = report(script, results, os.path.join(folder, "missing", "ctest-results.xml"))
        lines = output.rstrip("\n").split("\n")
        if status == 0:
            fail("the report of failed tests ends with status 0", output)
        if "Passes" in output or "all good" in output:
            fail("the report names the passing test", output)
        if "line 100" not in output or "line 61" not in output or "line 60\n" in output + "\n":
            fail("the failing test's tail is not its last 40 lines", output)
        if "waiting" not in output:
            fail("the timed-out test's output is not shown", output)
        if lines[-3:] != ["  run: Fails", "  run: TimesOut", "  missing: no test results were written"]:
            fail("the last lines do not list the failed tests and the missing results", output)
        passing = os.path.join(folder, "passing.xml")
        with open(passing, "w") as f:
            f.write('<testsuite tests="1" failures="0"><testcase name="Passes" status="run"/></testsuite>')
        status, output = report(script, passing)
        if status != 0 or output:
            fail("a run without failures is reported", output)
    print("check_ctest_report: the failed tests and their output tails are named last")


if __name__ == "__main__":
    main()
