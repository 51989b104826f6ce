#!/usr/bin/env python3
"""Two players through the game server peer (tools/GameServer --game): two runs of the player on
the protocol level (Protocol/), each logged in with its own account, a tap queueing each for a
match on one stage. The peer pairs them; each is ready, its intro finishes a frame later and its
ready request goes; the start comes with its bonus; each sends one ball sample and its pin
report, which the peer relays to the other, quantised to hundredths; the game ends for both.
Read from the players' logs and the peer's calls log.

  check_protocol.py PLAYER DATA GAMESETUP TOOLS NETLIB
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ACCOUNTS = {"alice": {"userId": 11, "profileText": "gold", "friends": []},
            "bob": {"userId": 12, "profileText": "silver", "friends": []}}


def main():
    player, data, game_setup, tools, netlib = sys.argv[1:6]
    here = os.path.dirname(os.path.abspath(__file__))
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    work = tempfile.mkdtemp(prefix="korva-protocol-")
    peer = None
    try:
        scenario = os.path.join(work, "scenario.json")
        with open(scenario, "w") as f:
            json.dump({"accounts": ACCOUNTS}, f)
        calls_log = os.path.join(work, "calls.log")
        peer = subprocess.Popen([sys.executable, os.path.join(tools, "GameServer", "game_server.py"), "--game", scenario,
                                 "--calls-log", calls_log], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        first = peer.stdout.readline().decode().strip()
        if not first.startswith("PORT "):
            print("FAILED: the game server did not start: %r" % first)
            return 1
        port = int(first[5:])

        runs = {}
        for login in ACCOUNTS:
            run_data = os.path.join(work, login, "Data")
            shutil.copytree(data, run_data)
            with open(game_setup, encoding="utf-8") as f:
                lines = [line for line in f.read().splitlines() if not line.startswith("gameServerAddress")]
            lines.append("gameServerAddress = 127.0.0.1:%d" % port)
            with open(os.path.join(run_data, "GameSetup.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            environment = dict(os.environ, KORVA_PROTOCOL_LOGIN=login, LD_LIBRARY_PATH=netlib,
                               XDG_DATA_HOME=os.path.join(work, login, "data"), XDG_CACHE_HOME=os.path.join(work, login, "caches"))
            runs[login] = subprocess.Popen([player, "--data", run_data, "--frames", "20000", "--wait-limit", "60",
                                            "--touches", os.path.join(here, "Protocol", "input.txt")],
                                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment)
        logs = {}
        for login, run in runs.items():
            output, _ = run.communicate(timeout=240)
            logs[login] = output.decode("utf-8", "replace")
            check(run.returncode == 0, "%s's player exited with %d" % (login, run.returncode))

        for login, log in logs.items():
            lines = [line[len("Protocol: "):] for line in log.splitlines() if line.startswith("Protocol: ")]
            states = [int(line.split()[1]) for line in lines if line.startswith("state ")]
            # A state that lasts less than a frame (connected; logging in when the friend list
            # comes at once) is not seen.
            check(states[:2] == [0, 1] and 5 in states and states == sorted(states) and 3 not in states,
                  "%s's connection states %s, not 0, 1, (4,) 5" % (login, states))
            matches = [(int(m.group(1)), int(m.group(2))) for m in (re.match(r"match (\d+) frame (\d+)$", line) for line in lines) if m]
            seen = [m for m, _ in matches]
            # Once the game has ended (6) the other probe may quit first: the peer then tells this
            # one its opponent left (4008), which takes its match state back to 0.
            if 6 in seen and seen[-1] == 0 and seen[seen.index(6) + 1:] == [0]:
                seen = seen[:-1]
            check(seen == sorted(seen) and seen[0] == 0 and seen[-1] == 6 and all(m in seen for m in (2, 3, 4, 5)),
                  "%s's match states %s, not 0, (1,) 2, 3, 4, 5, 6" % (login, matches))
            intro = [int(line.split()[-1]) for line in lines if line.startswith("intro finished frame ")]
            ready = [frame for state, frame in matches if state == 4]
            check(len(intro) == 1 and ready and ready[0] > intro[0], "%s's ready request before its intro ended: %s %s" % (login, intro, ready))
            check("started fee 100 value 100 bonus 100" in lines, "%s's start values: %s" % (login, [l for l in lines if l.startswith("started")]))
            # The peer relays the other's sample: 1.237 s and the ball's place, in hundredths.
            check("remote ball 0 1.23 1.23 -0.5 20" in lines, "%s did not hear the other's ball sample: %s" % (login, lines))
            check("remote pins 0 3 3 3 False" in lines, "%s did not hear the other's pins" % login)
            check(any(line.startswith("game finished ") for line in lines), "%s's game did not end" % login)
            check("finished" in lines, "%s's match state did not end at 6" % login)

        with open(calls_log, encoding="utf-8") as f:
            calls = [json.loads(line) for line in f if line.strip()]
        requests = [c["rmi"] for c in calls if "rmi" in c]
        for number in (3001, 3003, 3007, 3043, 3011):
            check(requests.count(number) == 2, "the peer heard %s %d times: %s" % (number, requests.count(number), requests))
        order = [3003, 3007, 3043]
        for earlier, later in zip(order, order[1:]):
            last = max(i for i, r in enumerate(requests) if r == earlier) if earlier in requests else -1
            firstlater = min(i for i, r in enumerate(requests) if r == later) if later in requests else -1
            check(0 <= last < firstlater, "requests out of match order at %d" % later)
        sent = [c for c in calls if "sent" in c]
        relayed = [c["args"] for c in sent if c["sent"] == 4054]
        check(relayed == [[0, 123, [123, -50, 2000]]] * 2, "the relayed samples: %s" % relayed)
        check([c["sent"] for c in sent].count(4017) == 2, "the game's end was not sent to both")
        if failures:
            for login, log in logs.items():
                print("---- %s ----" % login)
                print(log[-5000:])
            for failure in failures:
                print("FAILED: " + failure)
            return 1
        print("two players through the game server: queued, paired, started, samples relayed, finished")
        return 0
    finally:
        if peer is not None:
            peer.kill()
            peer.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
