#!/usr/bin/env python3
"""Runs a program of the AddressSanitizer build with leak detection and fails when a leak's
allocation stack passes through the project's own code.

    check_leaks.py [--expect TEXT] PROGRAM ARGUMENT...

With --expect the program's output must hold TEXT (to tell how the run ended).

Leaks wholly inside other libraries are listed but pass: the scripting runtime is never shut
down (it cannot start again in a process, and its own clean-up waits for threads that never
park), and Mesa's driver keeps a few blocks past its unloading, where their stacks can no longer
be read. The program's own status must be 0 apart from the leak report."""
import os
import re
import subprocess
import sys

LEAK_STATUS = 23
OWN_FRAME = re.compile(r"[\s/](Runtime|Platform|PlatformDependent|Classes|tools|Game|External)/\w")


def main():
    arguments = sys.argv[1:]
    expected = None
    if len(arguments) >= 2 and arguments[0] == "--expect":
        expected = arguments[1]
        arguments = arguments[2:]
    if not arguments:
        print(__doc__)
        return 2
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = ":".join(
        [o for o in environment.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith("detect_leaks")]
        + ["detect_leaks=1"])
    environment["LSAN_OPTIONS"] = "exitcode=%d:max_leaks=0" % LEAK_STATUS
    run = subprocess.run(arguments, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, errors="replace", timeout=600)
    output = run.stdout
    report = output[output.find("ERROR: LeakSanitizer"):] if "ERROR: LeakSanitizer" in output else ""
    if run.returncode not in (0, LEAK_STATUS) or (run.returncode == LEAK_STATUS and not report):
        print(output[-6000:])
        print("check_leaks: the program ended with status %d" % run.returncode)
        return 1
    if expected is not None and expected not in output:
        print(output[-6000:])
        print("check_leaks: the output does not hold %r" % expected)
        return 1
    ours = []
    others = 0
    for block in re.split(r"\n(?=(?:Direct|Indirect) leak of)", report)[1:]:
        if OWN_FRAME.search(block):
            ours.append(block.strip())
        else:
            others += 1
    print("check_leaks: %d leak records outside the project's code" % others)
    if ours:
        print("check_leaks: %d leak records pass through the project's code:\n" % len(ours))
        print("\n\n".join(ours[:20]))
        return 1
    print("check_leaks: nothing the project allocated is left at exit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
