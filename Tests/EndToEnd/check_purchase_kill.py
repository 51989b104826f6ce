#!/usr/bin/env python3
"""check_purchase_kill.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET KILL_LIBRARY

A paid purchase that survives a kill while its entry is being kept, in the real player on the
built start scene against the local peers of tools/GameRun and the store's stand-in. A new
player signs up; the next run buys the chips page's product from the lobby's shop (the purchase
server gives the order, the store takes the payment) and is killed (SIGKILL, KILL_LIBRARY
preloaded) on the flush of pending_purchases.json.part, before the entry is moved into place and
before the grant goes out. Two cases:

  kept  the run after, on the same device: the entry left in the temporary is taken, the order
        credited once (the web API's ledger), the store's transaction finished once (the
        stand-ins' call log) and the lobby reached; nothing is left pending.
  lost  the temporary is gone too (the entry lost, as a kill before its first write leaves it),
        the store being the platform store's stand-in, which keeps the unfinished transaction
        and announces it at the next start: that run asks the purchase server for an order again
        and grants the transaction's receipt under it, credited once, the store's transaction
        finished once and the lobby reached; a third start has nothing to complete.

Touch places are the start scene's layout places (service_runs.py's tap)."""
import json
import os
import shutil
import signal
import sys
import tempfile

PLAYER, DATA, SETUP, TOOLS, TABLE_SET, KILL_LIBRARY = sys.argv[1:7]
sys.path.insert(0, os.path.join(TOOLS, "GameRun"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stage_game  # noqa: E402
from game_run import GameRun  # noqa: E402
from service_runs import ServiceRuns, calls, tap  # noqa: E402

PRODUCT = "com.korva.gems.large"
TRANSACTION = {"productIdentifier": PRODUCT, "transactionIdentifier": "T-kept-1", "base64EncodedReceipt": "UkVDRUlQVC1rZXB0"}
SERVICES = ("pluginCallLog = plugin-calls.log\n"
            "storeKitPlugin = answer _storeKitPurchaseProduct 2 productPurchaseAwaitingConfirmation %s\n"
            % json.dumps(TRANSACTION, separators=(",", ":")))
RANDOM_MATCH = (0, 80)    # the home screen's way to the match screen
CHIPS_SHOP = (-138, 196)  # the status bar's first shop button
CHIPS_TAB = (0, -224)     # the shop's chips page
# The chips page's first product's buy button (make_content.product_slot's, the page at 0.75).
BUY = (71, 146)
PART = "pending_purchases.json.part"


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-20000:] if output else ""))


def ledger(run):
    if not os.path.exists(run.ledger):
        return []
    with open(run.ledger, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


STORE_SERVICES = ("pluginCallLog = plugin-calls.log\n"
                  "storeKitPlugin = product %s 4.99 USD $ Many gems\n" % PRODUCT)
STORE_PENDING = "storeKitPending.archive"


def store_pending(user):
    """The store stand-in's unfinished transactions: (state, product, identifier, receipt)."""
    path = os.path.join(user, STORE_PENDING)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f.readlines()[1:] if line.strip()]
    return [(row[0], row[1], row[2], row[4]) for row in rows]


def buy_killed(run):
    """The buying run, killed on the entry's flush: its output."""
    buy = ("1 wait hot deals: 0 of 1 queued at location 0\n" + tap(90, RANDOM_MATCH) + "91 wait lobby: screen 1\n" +
           tap(120, CHIPS_SHOP) + tap(180, CHIPS_TAB) + tap(240, BUY) + "900 quit\n")
    status, first = run.play(buy, frames=20000, extra=("--wait-limit", "60"),
                             env={"LD_PRELOAD": KILL_LIBRARY, "KORVA_KILL_ON_FSYNC": "/" + PART})
    if status != -signal.SIGKILL:
        fail("the buying run is killed on the entry's flush (status %d)" % status, first)
    if not any(c.startswith("_storeKitPurchaseProduct(") for c in calls(run)):
        fail("the store was asked for the product: %s" % calls(run), first)
    user = os.path.join(run.home, "Korva", "korva-player")
    if not os.path.exists(os.path.join(user, PART)) or os.path.exists(os.path.join(user, "pending_purchases.json")):
        fail("the kill leaves the entry in the temporary alone: %s" % sorted(os.listdir(user)), first)
    if ledger(run):
        fail("nothing is credited before the grant: %s" % ledger(run), first)
    if len(starts(run)) != 1:
        fail("one order asked for: %s" % [p.get("path") for p in run.web_posts()], first)
    return first


def starts(run):
    return [p for p in run.web_posts() if p.get("path", "").endswith("iap/purchase_start")]


def nothing_pending(user, output):
    left = sorted(name for name in os.listdir(user) if name.startswith("pending_purchases"))
    if left not in ([], ["pending_purchases.json"]):
        fail("nothing but the (empty) list is left: %s" % left, output)
    if left:
        with open(os.path.join(user, left[0]), encoding="utf-8") as f:
            if json.load(f).get("list"):
                fail("nothing is left pending", output)


def to_lobby(run):
    status, output = run.play("1 wait phase LobbyPhase entered\n60 quit\n", frames=20000, extra=("--wait-limit", "60"))
    if status != 0:
        fail("the next run ends with status %d" % status, output)
    return output


def kept_case(run, login, user):
    buy_killed(run)
    second = to_lobby(run)
    lines = second.splitlines()
    if not any(line == "Kept 1 pending purchase(s) from %s, left by an interrupted save" % os.path.join(user, PART)
               for line in lines):
        fail("the next run takes the entry from the temporary", second)
    if "title: the pending purchase (product 2) is credited" not in lines:
        fail("the title credits the kept purchase", second)
    credits = ledger(run)
    if len(credits) != 1 or credits[0].get("login") != login:
        fail("the order is credited once, to the player: %s" % credits, second)
    finished = [c for c in calls(run) if c.startswith("_storeKitFinishPendingTransaction(")]
    if len(finished) != 1 or TRANSACTION["transactionIdentifier"] not in finished[0]:
        fail("the store's transaction is finished once: %s" % finished, second)
    if any("has no kept purchase" in line for line in lines):
        fail("the store's transaction is matched with its kept entry", second)
    nothing_pending(user, second)


def lost_case(run, login, user):
    first = buy_killed(run)
    paid = [t for t in store_pending(user) if t[0] == "pending"]
    if len(paid) != 1 or paid[0][1] != PRODUCT:
        fail("the store keeps the paid transaction open: %s" % paid, first)
    _, _, identifier, receipt = paid[0]
    os.remove(os.path.join(user, PART))
    second = to_lobby(run)
    lines = second.splitlines()
    said = "The store transaction %s (%s) has no kept purchase; its order is asked for again from its receipt" % (identifier, PRODUCT)
    if sum(1 for line in lines if line.startswith(said)) != 1:
        fail("the next run says once that the transaction has no kept purchase: %s" % said, second)
    if "title: the pending purchase (product 2) is credited" not in lines:
        fail("the title credits the transaction's purchase", second)
    if len(starts(run)) != 2:
        fail("a second order is asked for: %s" % [p.get("path") for p in run.web_posts()], second)
    credits = ledger(run)
    if len(credits) != 1 or credits[0].get("login") != login or credits[0].get("receipt") != receipt or \
            credits[0].get("product") != PRODUCT:
        fail("the transaction's receipt is credited once, to the player: %s" % credits, second)
    finished = [c for c in calls(run) if c.startswith("_storeKitFinishPendingTransaction(")]
    if len(finished) != 1 or identifier not in finished[0]:
        fail("the store's transaction is finished once: %s" % finished, second)
    if any(t[0] == "pending" for t in store_pending(user)):
        fail("the store holds nothing open: %s" % store_pending(user), second)
    nothing_pending(user, second)
    third = to_lobby(run)
    if any(line.startswith(("title: completing", "The store transaction")) for line in third.splitlines()) or \
            len(ledger(run)) != 1:
        fail("a third start has nothing to complete: %s" % ledger(run), third)


CASES = {"kept": (kept_case, SERVICES), "lost": (lost_case, STORE_SERVICES)}


def main():
    chosen = sys.argv[7:] or list(CASES)
    with tempfile.TemporaryDirectory() as work:
        runs = ServiceRuns(TOOLS, PLAYER, DATA, SETUP, TABLE_SET, work)
        _, _, accounts = runs.sign_up()
        login = list(accounts)[0]
        for name in chosen:
            case, services = CASES[name]
            with GameRun(TOOLS, PLAYER, DATA, SETUP, os.path.join(work, name)) as run:
                shutil.copytree(os.path.join(work, "r1", "home"), run.home)
                shutil.copytree(os.path.join(work, "r1", "caches"), run.caches)
                tables = stage_game.serve_tables(run, SETUP, TABLE_SET)
                stage_game.own_notices(run, SETUP, run.caches)
                run.start(tables=tables, table_version=stage_game.TABLE_VERSION, accounts=accounts, services=services,
                          game_scenario={"accounts": {login: {"userId": 7, "name": login}}})
                case(run, login, os.path.join(run.home, "Korva", "korva-player"))
            print("purchase kill: %s: credited once by the next run, then finished" % name)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
