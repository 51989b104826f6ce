#!/usr/bin/env python3
"""check_purchase_kill.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET KILL_LIBRARY

A paid purchase that survives a kill while its entry is being kept, in the real player on the
built start scene against the local peers of tools/GameRun and the store's stand-in. A new
player signs up; the next run buys the chips page's product from the lobby's shop (the purchase
server gives the order, the store takes the payment) and is killed (SIGKILL, KILL_LIBRARY
preloaded) on the flush of pending_purchases.json.part, before the entry is moved into place and
before the grant goes out. The run after, on the same device: the entry left in the temporary is
taken, the order credited once (the web API's ledger), the store's transaction finished once
(the stand-ins' call log) and the lobby reached; nothing is left pending. The device fetches a
newer set whose cash products are on sale (the built set lists none as on sale), its digest
listing the builder's with the changed table's line.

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


def xor(data, key):
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def products_on_sale(run):
    """Serves the set's product table with every product on sale, and its digest."""
    name = "shop_product_table.txt"
    key = stage_game.setup_value(SETUP, "tableKey").encode("utf-8")
    with open(os.path.join(TABLE_SET, name), "rb") as f:
        plain = xor(f.read(), key).decode("utf-8")
    if "<onSale>" in plain:
        fail("the built product table sets onSale itself; serve it as it is")
    data = xor(plain.replace("</Row>", "<onSale>1</onSale></Row>").encode("utf-8"), key)
    folder = os.path.join(run.served, str(stage_game.TABLE_VERSION))
    with open(os.path.join(folder, stage_game.DIGESTS), encoding="utf-8") as f:
        listing = stage_game.with_digest(f.read(), name, data)
    run.serve("%d/%s" % (stage_game.TABLE_VERSION, name), data)
    run.serve("%d/%s" % (stage_game.TABLE_VERSION, stage_game.DIGESTS), listing)


def main():
    with tempfile.TemporaryDirectory() as work:
        runs = ServiceRuns(TOOLS, PLAYER, DATA, SETUP, TABLE_SET, work)
        _, _, accounts = runs.sign_up()
        login = list(accounts)[0]
        with GameRun(TOOLS, PLAYER, DATA, SETUP, os.path.join(work, "kill")) as run:
            shutil.copytree(os.path.join(work, "r1", "home"), run.home)
            shutil.copytree(os.path.join(work, "r1", "caches"), run.caches)
            tables = stage_game.serve_tables(run, SETUP, TABLE_SET)
            stage_game.own_notices(run, SETUP, run.caches)
            products_on_sale(run)
            run.start(tables=tables, table_version=stage_game.TABLE_VERSION + 1, accounts=accounts, services=SERVICES,
                      game_scenario={"accounts": {login: {"userId": 7, "name": login}}})
            user = os.path.join(run.home, "Korva", "korva-player")
            # The match screen, whose status bar holds the shop button.
            buy = ("1 wait hot deals: 0 of 1 queued at location 0\n" + tap(90, RANDOM_MATCH) + "91 wait lobby: screen 1\n" +
                   tap(120, CHIPS_SHOP) + tap(180, CHIPS_TAB) + "235 screenshot %s\n" % os.path.join(work, "chips.png") +
                   tap(240, BUY) + "900 quit\n")
            status, first = run.play(buy, frames=20000, extra=("--wait-limit", "60"),
                                     env={"LD_PRELOAD": KILL_LIBRARY, "KORVA_KILL_ON_FSYNC": "/" + PART})
            if status != -signal.SIGKILL:
                if os.environ.get("KORVA_KEEP_SHOTS") and os.path.exists(os.path.join(work, "chips.png")):
                    shutil.copy(os.path.join(work, "chips.png"), os.environ["KORVA_KEEP_SHOTS"])
                fail("the buying run is killed on the entry's flush (status %d)" % status, first)
            if "purchaseProduct(" not in "".join(calls(run)) and not any(c.startswith("_storeKitPurchaseProduct(") for c in calls(run)):
                fail("the store was asked for the product: %s" % calls(run), first)
            if not os.path.exists(os.path.join(user, PART)) or os.path.exists(os.path.join(user, "pending_purchases.json")):
                fail("the kill leaves the entry in the temporary alone: %s" % sorted(os.listdir(user)), first)
            if ledger(run):
                fail("nothing is credited before the grant: %s" % ledger(run), first)
            started = [p for p in run.web_posts() if p.get("path", "").endswith("iap/purchase_start")]
            if len(started) != 1:
                fail("one order asked for: %s" % [p.get("path") for p in run.web_posts()], first)

            status, second = run.play("1 wait phase LobbyPhase entered\n60 quit\n", frames=20000, extra=("--wait-limit", "60"))
            if status != 0:
                fail("the next run ends with status %d" % status, second)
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
            if any("arrived without a purchase under way" in line for line in lines):
                fail("the store's transaction is matched with its kept entry", second)
            left = sorted(name for name in os.listdir(user) if name.startswith("pending_purchases"))
            if left not in ([], ["pending_purchases.json"]):
                fail("nothing but the (empty) list is left: %s" % left, second)
            if left:
                with open(os.path.join(user, left[0]), encoding="utf-8") as f:
                    if json.load(f).get("list"):
                        fail("nothing is left pending")
    print("purchase kill: the purchase killed on its entry's flush is credited once by the next run, then finished")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
