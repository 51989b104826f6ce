#!/usr/bin/env python3
"""A purchase that survives its run being killed, the web-API server's ledger the oracle: the
player on the shop level (Shop/) buys the store stand-in's product by a tap; the purchase
server holds the grant, and the run is killed (SIGKILL) once the purchase's entry is kept on
disk. The next run's store announces the open transaction again; the kept entry is granted,
credited once, and only then is the transaction finished.

  check_shop.py PLAYER DATA SETTINGS GAMESETUP TOOLS
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile


def main():
    player, data, settings, game_setup, tools = sys.argv[1:6]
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
            json.dump({"101": [{"fail": "slow", "seconds": 8}, {}]}, f)
        ledger = os.path.join(work, "ledger.log")
        api = subprocess.Popen([sys.executable, os.path.join(tools, "WebApiServer", "web_api_server.py"), "--setup", game_setup,
                                "--ledger", ledger, "--log", os.path.join(work, "posts.log"), "--scenario", scenario],
                               stdout=subprocess.PIPE, text=True)
        first = api.stdout.readline()
        if not first.startswith("PORT "):
            print("FAILED: the web-API server did not start")
            return 1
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

        # Run 1: bought, killed while the grant is held.
        run = start("buy.txt")
        log = []
        killed = False
        for raw in run.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            log.append(line)
            if line == "Shop: kept":
                os.kill(run.pid, signal.SIGKILL)
                killed = True
                break
        run.stdout.read()
        run.wait(timeout=60)
        logs.append("\n".join(log))
        check(killed, "run 1 never kept the purchase's entry")
        check(run.returncode == -signal.SIGKILL, "run 1 was not killed: %s" % run.returncode)
        check(not any(l.startswith("Shop: finished") for l in log), "run 1 finished before the kill")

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
        check(len(ended) == 1, "run 2's purchase did not end once: %s" % ended)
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
                print("FAILED: " + failure)
            return 1
        print("the purchase killed while its grant was held was credited once by the next run, then finished")
        return 0
    finally:
        if api is not None:
            api.kill()
            api.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
