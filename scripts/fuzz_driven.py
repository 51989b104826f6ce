#!/usr/bin/env python3
"""Runs the CTest cases of the driven fuzz targets for longer than CTest would let them.

    fuzz_driven.py BUILD_FOLDER REGEX SECONDS [JOBS]

Each case matching REGEX runs its own CTest command, environment and working folder, mutating
for SECONDS (KORVA_FUZZ_SECONDS, with an unbounded run count) from the seed in KORVA_FUZZ_SEED
(or the clock), at most JOBS at a time (default 1), and of them at most KORVA_FUZZ_PLAYER_JOBS
cases of the player-load fuzzer (each a whole player: the scripting runtime, the graphics device,
a level; up to a gigabyte resident in a long run), by default one per 3 GiB of the memory
available when it starts. CTest itself cannot: the cases' TIMEOUT
property, set for their short CI runs, wins over its --timeout. Each case's output goes to
<build>/fuzz-driven/long-<case>.log; the driver's closing line (cases run, seconds, failure or
none) is printed per case. Exits 1 when any case failed."""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time


def cases(build, pattern):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    found = []
    for test in json.loads(listing)["tests"]:
        if not re.search(pattern, test["name"]) or "command" not in test:
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        found.append((test["name"], test["command"], properties.get("ENVIRONMENT", []),
                      properties.get("WORKING_DIRECTORY", build)))
    return found


def run(case, build, seconds, seed):
    name, command, variables, folder = case
    environment = dict(os.environ)
    for variable in variables:
        key, _, value = variable.partition("=")
        environment[key] = value
    environment.update({
        "KORVA_FUZZ_RUNS": "2000000000",
        "KORVA_FUZZ_SECONDS": str(seconds),
        "KORVA_FUZZ_SEED": str(seed),
        "ASAN_OPTIONS": "detect_leaks=0:allocator_may_return_null=1",
        "UBSAN_OPTIONS": "print_stacktrace=1",
    })
    log_path = os.path.join(build, "fuzz-driven", "long-%s.log" % name)
    started = time.monotonic()
    with open(log_path, "w") as log:
        try:
            status = subprocess.run(command, cwd=folder, env=environment, stdout=log, stderr=subprocess.STDOUT,
                                    timeout=seconds * 2 + 300).returncode
        except subprocess.TimeoutExpired:
            status = "timed out"
        except OSError as error:  # one case that cannot start fails alone; the others go on
            log.write("fuzz driver: the case could not start: %s\n" % error)
            status = "not started"
    with open(log_path, errors="replace") as log:
        lines = [line.strip() for line in log if line.startswith("fuzz driver:") or "scene build fuzzer:" in line]
    closing = lines[-1] if lines else "(no closing line)"
    return name, status, time.monotonic() - started, closing, log_path


PLAYER_BUDGET = 3 << 30  # bytes of available memory per player-load case at once


def available_memory():
    with open("/proc/meminfo") as meminfo:
        for line in meminfo:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return PLAYER_BUDGET


def is_player(case):
    return os.path.basename(case[1][0]) == "player_load_fuzzer"


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    build, pattern, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    jobs = int(sys.argv[4]) if len(sys.argv) == 5 else 1
    seed = int(os.environ.get("KORVA_FUZZ_SEED", str(int(time.time()))))
    selected = cases(build, pattern)
    if not selected:
        print("fuzz_driven: no case matches %s in %s" % (pattern, build))
        return 1
    players = int(os.environ.get("KORVA_FUZZ_PLAYER_JOBS", "0")) or max(1, available_memory() // PLAYER_BUDGET)
    players = min(players, jobs)
    print("fuzz_driven: %d cases, %d at a time, at most %d of the player-load fuzzer" % (len(selected), jobs, players))
    sys.stdout.flush()
    failed = 0
    waiting = list(selected)
    running = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        while waiting or running:
            # The next case that fits: a player-load one only while fewer than `players` run.
            while waiting and len(running) < jobs:
                room = sum(is_player(c) for c in running.values()) < players
                case = next((c for c in waiting if room or not is_player(c)), None)
                if case is None:
                    break
                waiting.remove(case)
                running[pool.submit(run, case, build, seconds, seed)] = case
            done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            future = done.pop()
            del running[future]
            name, status, took, closing, log_path = future.result()
            if status != 0:
                failed += 1
                print("fuzz_driven: %s FAILED (status %s after %.0f s): %s; see %s" % (name, status, took, closing, log_path))
            else:
                print("fuzz_driven: %s passed in %.0f s: %s" % (name, took, closing))
            sys.stdout.flush()
    print("fuzz_driven: %d of %d cases failed (seed %d)" % (failed, len(selected), seed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
