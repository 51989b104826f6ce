#!/usr/bin/env python3
"""Runs a program of the AddressSanitizer build with leak detection and fails when a leak's
allocation stack passes through the project's own code.

    check_leaks.py [--expect TEXT] [--status N] [--damage FOLDER FILE] [--silent-url VARIABLE]
                   [--terminate-after TEXT] [--cwd FOLDER] PROGRAM ARGUMENT...

With --expect the program's output must hold TEXT (to tell how the run ended), and with --status
the program must end with status N (default 0) apart from the leak report: an error exit must
free what it made too. --damage copies the data folder FOLDER and cuts its FILE to half its length
(to nothing when it is short); "{data}" in the arguments names the copy.
--silent-url puts into the environment variable the URL of a listener on 127.0.0.1 that takes
requests and never answers, so a download is still under way when the program ends.
--terminate-after sends SIGTERM once a line of the output holds TEXT. --cwd runs the program in
FOLDER ("{data}" allowed). Documents and caches go to a folder of the run's own.

Leaks wholly inside other libraries are listed but pass: the scripting runtime is never shut
down (it cannot start again in a process, and its own clean-up waits for threads that never
park), and Mesa's driver keeps a few blocks past its unloading, where their stacks can no longer
be read."""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile

LEAK_STATUS = 23
OWN_FRAME = re.compile(r"[\s/](Runtime|Platform|PlatformDependent|Classes|tools|Game|External)/\w")


def damaged_copy(folder, name, work):
    copy = os.path.join(work, "Data")
    shutil.copytree(folder, copy, symlinks=True)
    path = os.path.join(copy, name)
    if not os.path.isfile(path):
        raise SystemExit("check_leaks: %s has no file %s" % (folder, name))
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2] if len(data) > 64 else b"")
    return copy


def run_program(arguments, environment, terminate_after, folder):
    process = subprocess.Popen(arguments, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace", cwd=folder)
    lines = []
    signalled = False
    for line in process.stdout:
        lines.append(line)
        if terminate_after is not None and not signalled and terminate_after in line:
            process.send_signal(signal.SIGTERM)
            signalled = True
    process.wait(timeout=600)
    return process.returncode, "".join(lines)


def main():
    arguments = sys.argv[1:]
    expected = None
    status = 0
    damage = None
    silent_variable = None
    terminate_after = None
    folder = None
    while len(arguments) >= 2 and arguments[0].startswith("--"):
        if arguments[0] == "--expect":
            expected = arguments[1]
        elif arguments[0] == "--status":
            status = int(arguments[1])
        elif arguments[0] == "--damage" and len(arguments) >= 3:
            damage = (arguments[1], arguments[2])
            arguments = arguments[1:]
        elif arguments[0] == "--silent-url":
            silent_variable = arguments[1]
        elif arguments[0] == "--terminate-after":
            terminate_after = arguments[1]
        elif arguments[0] == "--cwd":
            folder = arguments[1]
        else:
            break
        arguments = arguments[2:]
    if not arguments:
        print(__doc__)
        return 2
    work = tempfile.mkdtemp(prefix="korva-leaks-")
    listener = None
    try:
        environment = dict(os.environ)
        environment["XDG_DATA_HOME"] = os.path.join(work, "documents")
        environment["XDG_CACHE_HOME"] = os.path.join(work, "caches")
        if damage is not None:
            copy = damaged_copy(damage[0], damage[1], work)
            arguments = [a.replace("{data}", copy) for a in arguments]
            folder = folder.replace("{data}", copy) if folder is not None else None
        if silent_variable is not None:
            # Connections wait in the backlog: the request is sent, and no answer ever comes.
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.bind(("127.0.0.1", 0))
            listener.listen(16)
            environment[silent_variable] = "http://127.0.0.1:%d/silent/pins.korva3d" % listener.getsockname()[1]
        return check(arguments, environment, expected, status, terminate_after, folder)
    finally:
        if listener is not None:
            listener.close()
        shutil.rmtree(work, ignore_errors=True)


def check(arguments, environment, expected, status, terminate_after, folder):
    environment["ASAN_OPTIONS"] = ":".join(
        [o for o in environment.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith("detect_leaks")]
        + ["detect_leaks=1"])
    environment["LSAN_OPTIONS"] = "exitcode=%d:max_leaks=0" % LEAK_STATUS
    returncode, output = run_program(arguments, environment, terminate_after, folder)
    report = output[output.find("ERROR: LeakSanitizer"):] if "ERROR: LeakSanitizer" in output else ""
    if returncode not in (status, LEAK_STATUS) or (returncode == LEAK_STATUS and not report):
        print(output[-6000:])
        print("check_leaks: the program ended with status %d, not %d" % (returncode, status))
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
