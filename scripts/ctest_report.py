#!/usr/bin/env python3
"""ctest_report.py JUNIT_FILE...

The end of scripts/test.sh's report when tests failed: for every failed test of each CTest run
(the JUnit files its runs wrote), its name and the tail of its output, then a list of every failed
test by name as the last lines, so that the failing tests are known from the report's end
whatever the sanitized stages printed after them. A run whose file is missing is named too."""
import os
import sys
import xml.etree.ElementTree as ElementTree

TAIL_LINES = 40


def failures(path):
    """[(test name, its output's tail)] of a JUnit file's failed tests."""
    found = []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.get("status") != "fail" and case.find("failure") is None and case.find("error") is None:
            continue
        out = case.find("system-out")
        lines = (out.text or "").rstrip("\n").split("\n") if out is not None else []
        found.append((case.get("name"), lines[-TAIL_LINES:]))
    return found


def main():
    failed, unread = [], []
    for path in sys.argv[1:]:
        run = os.path.basename(os.path.dirname(os.path.abspath(path)))
        try:
            cases = failures(path)
        except (OSError, ElementTree.ParseError):
            unread.append(run)
            continue
        for name, tail in cases:
            print("==== %s: %s failed; the last %d lines of its output ====" % (run, name, len(tail)))
            for line in tail:
                print("    " + line)
            failed.append("%s: %s" % (run, name))
    if failed or unread:
        print("test.sh: %d failed test%s:" % (len(failed), "" if len(failed) == 1 else "s"))
        for name in failed:
            print("  " + name)
        for run in unread:
            print("  %s: no test results were written" % run)
    return 1 if failed or unread else 0


if __name__ == "__main__":
    sys.exit(main())
