#!/usr/bin/env python3
"""check_user_folders.py CMAKE CTEST MODULE

Two CTest runs in one build folder at once keep their tests' user folders apart: on a small
project whose tests take their folders from MODULE (cmake/KorvaUserFolders.cmake), one run's test
writes into its folder and waits while a second run, its folder setup included, runs whole; the
first test then finds its file still there. The folders differ from run to run, the setup of a
run removes those of runs that have ended (and folders of no run), never those of a run still
going, and arguments reach the tests' commands unchanged."""
import os
import subprocess
import sys
import tempfile
import time

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(UserFoldersCheck NONE)
enable_testing()
include("{module}")
korva_give_tests_own_user_folders()
add_test(NAME Hold COMMAND "{python}" "{script}" hold "{shared}")
add_test(NAME Quick COMMAND "{python}" "{script}" quick "{shared}" "a;b" "" "$dollar" "back\\\\slash" "quote\\"d")
"""
# What Quick must be given after its folder argument.
QUICK_ARGUMENTS = ["a;b", "", "$dollar", "back\\slash", 'quote"d']
# A guard against a hang only: the check never waits this long when it works.
HANG_LIMIT = 300


def wait_for(path):
    deadline = time.monotonic() + HANG_LIMIT
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def hold(shared):
    """A test of the first run: writes into its data folder, waits for the second run to end."""
    folder = os.environ["XDG_DATA_HOME"]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "marker"), "w") as out:
        out.write("hold")
    with open(os.path.join(shared, "hold-folder.tmp"), "w") as out:
        out.write(folder)
    os.replace(os.path.join(shared, "hold-folder.tmp"), os.path.join(shared, "hold-folder"))
    if not wait_for(os.path.join(shared, "go")):
        print("FAILED: never told to go on")
        return 1
    if not os.path.exists(os.path.join(folder, "marker")):
        print("FAILED: the file in %s was removed while the test ran" % folder)
        return 1
    return 0


def quick(shared, arguments):
    """A test of the other runs: records its folders and arguments, makes its data folder."""
    os.makedirs(os.environ["XDG_DATA_HOME"], exist_ok=True)
    with open(os.path.join(shared, "quick-folders"), "a") as out:
        out.write(os.environ["XDG_DATA_HOME"] + "\n" + os.environ["XDG_CACHE_HOME"] + "\n")
    if arguments != QUICK_ARGUMENTS:
        print("FAILED: the command was given %r, not %r" % (arguments, QUICK_ARGUMENTS))
        return 1
    return 0


def main():
    if sys.argv[1] == "hold":
        return hold(sys.argv[2])
    if sys.argv[1] == "quick":
        return quick(sys.argv[2], sys.argv[3:])
    cmake, ctest, module = sys.argv[1:4]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)
            print("FAILED: " + message)

    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "source")
        build = os.path.join(work, "build")
        shared = os.path.join(work, "shared")
        for folder in (source, shared):
            os.makedirs(folder)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as out:
            out.write(PROJECT.format(module=module, python=sys.executable, script=os.path.abspath(__file__),
                                     shared=shared))
        configure = subprocess.run([cmake, "-S", source, "-B", build], capture_output=True, text=True)
        if configure.returncode != 0:
            print(configure.stdout + configure.stderr)
            print("FAILED: the project did not configure")
            return 1
        root = os.path.join(build, "user-folders")
        # Left behind by a run whose ctest has ended (no process has this id) and by a layout
        # without runs.
        ended = os.path.join(root, "run-999999999-1", "Hold", "data")
        unkeyed = os.path.join(root, "Hold", "data")
        for folder in (ended, unkeyed):
            os.makedirs(folder)

        def run(pattern):
            return [ctest, "--test-dir", build, "--output-on-failure", "-R", pattern]

        first = subprocess.Popen(run("^Hold$"), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if not wait_for(os.path.join(shared, "hold-folder")):
            first.kill()
            print(first.communicate()[0])
            print("FAILED: the first run's test never started")
            return 1
        second = subprocess.run(run("^Quick$"), capture_output=True, text=True)
        check(second.returncode == 0, "the second run failed:\n" + second.stdout + second.stderr)
        with open(os.path.join(shared, "go"), "w"):
            pass
        output = first.communicate()[0]
        check(first.returncode == 0, "the first run failed:\n" + output)

        with open(os.path.join(shared, "hold-folder")) as held:
            hold_folder = held.read()
        with open(os.path.join(shared, "quick-folders")) as recorded:
            quick_data, quick_caches = recorded.read().split()[:2]
        hold_run = os.path.dirname(os.path.dirname(hold_folder))
        quick_run = os.path.dirname(os.path.dirname(quick_data))
        check(os.path.dirname(hold_run) == root and os.path.basename(hold_run).startswith("run-"),
              "the first run's folder %s is not a run's folder under %s" % (hold_run, root))
        check(os.path.dirname(quick_run) == root and hold_run != quick_run,
              "the two runs share %s" % quick_run)
        check(quick_data == os.path.join(quick_run, "Quick", "data") and
              quick_caches == os.path.join(quick_run, "Quick", "caches"),
              "Quick was given %s and %s" % (quick_data, quick_caches))
        check(not os.path.exists(os.path.dirname(ended)) and not os.path.exists(os.path.dirname(unkeyed)),
              "the folders of no running ctest were left: %s" % sorted(os.listdir(root)))

        # A later run removes both, as their ctest runs have ended.
        third = subprocess.run(run("^Quick$"), capture_output=True, text=True)
        check(third.returncode == 0, "the third run failed:\n" + third.stdout + third.stderr)
        left = sorted(os.listdir(root))
        check(len(left) == 1 and os.path.join(root, left[0]) not in (hold_run, quick_run),
              "after the third run the folders are %s" % left)
    if failures:
        return 1
    print("two runs at once kept their folders apart; ended runs' folders were removed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
