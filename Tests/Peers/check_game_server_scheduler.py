#!/usr/bin/env python3
"""check_game_server_scheduler.py GAME_SERVER_FOLDER

The game-server peer's scheduler runs timed sends in the order of their due times, equal times in
the order they were given, each once, and a failing action does not stop the later ones."""
import sys
import threading

sys.path.insert(0, sys.argv[1])
import game_mode  # noqa: E402


def main():
    scheduler = game_mode.Scheduler()
    ran = []
    done = threading.Event()
    # Due times in milliseconds, given in this order; many equal ones, as a scenario's pushes.
    plan = [(60, "f"), (20, "b"), (20, "c"), (40, "d"), (20, "e"), (10, "a")] + [(80, "z%02d" % i) for i in range(40)]
    expected = ["a", "b", "c", "e", "d", "f"] + ["z%02d" % i for i in range(40)]

    def failing():
        raise RuntimeError("a send that fails (expected in this check)")

    scheduler.add(30, failing)
    for ms, name in plan:
        scheduler.add(ms, lambda name=name: ran.append(name))
    scheduler.add(200, done.set)
    if not done.wait(30):
        print("FAILED: the scheduler did not run its last action within 30 s; ran %s" % ran)
        return 1
    if ran != expected:
        print("FAILED: ran %s, expected %s" % (ran, expected))
        return 1
    print("PASSED: %d actions in the order of their times, equal times as given" % len(ran))
    return 0


if __name__ == "__main__":
    sys.exit(main())
