#!/usr/bin/env python3
"""Purchases that survive failures, the web-API server's ledger the oracle: the player on the
shop level (Shop/) buys the store stand-in's product by a tap, and the grant goes wrong in one of
three ways: the purchase server holds it and the run is killed (SIGKILL) once the purchase's
entry is kept on disk; the server answers it with HTTP 500; the server credits it but the reply
is lost. Each time the next run's store announces the open transaction again, the kept entry is
granted (a lost reply's resend answered "already credited"), the purchase is credited once, and
only then is the transaction finished.

  check_shop.py PLAYER DATA SETTINGS GAMESETUP TOOLS
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile


CASES = [
    # name, the grant's steps, run 1 killed, run 1's end, run 2's end
    # (the held grant may be credited by the resend or, when the resend comes after the hold's
    # end, by the held one, the resend then answered "already credited")
    ("held and its run killed", [{"fail": "slow", "seconds": 8}, {}], True, None, ("Shop: finished True 0", "Shop: finished False 2")),
    ("answered with HTTP 500", [{"fail": "html500"}, {}], False, "Shop: finished False 0", ("Shop: finished True 0",)),
    ("credited with its reply lost", [{"fail": "lostreply"}, {}], False, "Shop: finished False 0", ("Shop: finished False 2",)),
]


def main():
    player, data, settings, game_setup, tools = sys.argv[1:6]
    results = [run_case(player, data, settings, game_setup, tools, *case) for case in CASES]
    return 0 if all(results) else 1


def run_case(player, data, settings, game_setup, tools, name, steps, kill, first_end, second_end):
    here = os.path.dirname(os.path.abspath(__file__))
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    work = tempfile.mkdtemp(prefix="korva-shop-")
    api = None
    logs = []
    try:
        scenario = os.path.join(work, "scenario.json")
        with open(scenario, "w") as f:
            json.dump({"101": steps}, f)
        ledger = os.path.join(work, "ledger.log")
        api = subprocess.Popen([sys.executable, os.path.join(tools, "WebApiServer", "web_api_server.py"), "--setup", game_setup,
                                "--ledger", ledger, "--log", os.path.join(work, "posts.log"), "--scenario", scenario],
                               stdout=subprocess.PIPE, text=True)
        first = api.stdout.readline()
        if not first.startswith("PORT "):
            print("FAILED (%s): the web-API server did not start" % name)
            return False
        address = "http://127.0.0.1:%d/" % int(first.split()[1])
        run_data = os.path.join(work, "Data")
        shutil.copytree(data, run_data)
        with open(game_setup, encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if not line.startswith(("webApiAddress", "webApiAllowedBases"))]
        lines += ["webApiAddress = " + address, "webApiAllowedBases = " + address]
        with open(os.path.join(run_data, "GameSetup.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        calls_log = os.path.join(work, "calls.log")
        with open(settings, encoding="utf-8") as f:
            service = f.read()
        with open(os.path.join(run_data, "ServiceSettings.txt"), "w", encoding="utf-8") as f:
            f.write(service + "pluginCallLog = %s\n" % calls_log)
        with open(os.path.join(run_data, "ShellSettings.txt"), "w") as f:
            f.write("frameRate = 60\n")
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"), XDG_CACHE_HOME=os.path.join(work, "caches"))

        def start(script):
            return subprocess.Popen([player, "--data", run_data, "--frames", "20000", "--wait-limit", "60",
                                     "--touches", os.path.join(here, "Shop", script)],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment)

        # Run 1: bought; the grant goes wrong.
        run = start("buy.txt")
        log = []
        killed = False
        for raw in run.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            log.append(line)
            if kill and line == "Shop: kept":
                os.kill(run.pid, signal.SIGKILL)
                killed = True
                break
        run.stdout.read()
        run.wait(timeout=60)
        logs.append("\n".join(log))
        check("Shop: kept" in log, "run 1 never kept the purchase's entry")
        if kill:
            check(killed and run.returncode == -signal.SIGKILL, "run 1 was not killed: %s" % run.returncode)
            check(not any(l.startswith("Shop: finished") for l in log), "run 1 finished before the kill")
        else:
            check(run.returncode == 0, "run 1 exited with %d" % run.returncode)
            check([l for l in log if l.startswith("Shop: finished")] == [first_end], "run 1's end: %s" % [l for l in log if l.startswith("Shop: finished")])

        def finishes():
            if not os.path.exists(calls_log):
                return []
            with open(calls_log, encoding="utf-8") as f:
                return [l for l in f if "_storeKitFinishPendingTransaction(" in l]

        check(finishes() == [], "the transaction was finished before the credit")

        # Run 2: the store announces the open transaction; the kept entry is granted.
        run = start("resume.txt")
        output, _ = run.communicate(timeout=240)
        log = output.decode("utf-8", "replace").splitlines()
        logs.append("\n".join(log))
        check(run.returncode == 0, "run 2 exited with %d" % run.returncode)
        ended = [l for l in log if l.startswith("Shop: finished")]
        check(len(ended) == 1 and ended[0] in second_end, "run 2's purchase did not end once as %s: %s" % (second_end, ended))
        check("Shop: ready pending True" in log, "run 2 did not find the kept entry")
        with open(ledger, encoding="utf-8") as f:
            credits = [json.loads(l) for l in f if l.strip()]
        check(len(credits) == 1, "credited %d times: %s" % (len(credits), credits))
        check(credits and credits[0].get("product") == "gem10" and credits[0].get("login") == "K000001",
              "the credit: %s" % credits)
        check(len(finishes()) == 1, "the transaction was finished %d times after the credit" % len(finishes()))
        if failures:
            for number, text in enumerate(logs):
                print("---- run %d ----" % (number + 1))
                print(text[-5000:])
            for failure in failures:
                print("FAILED (%s): %s" % (name, failure))
            return False
        print("a purchase whose grant was %s was credited once by the next run, then finished" % name)
        return True
    finally:
        if api is not None:
            api.kill()
            api.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
