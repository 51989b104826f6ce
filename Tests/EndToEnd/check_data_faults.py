#!/usr/bin/env python3
"""check_data_faults.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET [CASE...] [--update-golden]

Damaged data from the peers, in the real player on the built start scene against the local peers
of tools/GameRun. A new player signs up (tools/GameRun/stage_game.py); each case starts from a
copy of that device:

  poor     the account holds no chips: the lobby's low-funds check opens the popup controller's
           lobby popup (the chips-needed popup), shot and read back with Pillow; its close button
           leads on to the stage-select screen, whose stage of a 500-chip fee opens the chips shop.
  ranges   the account check answers a state of 10^30, then the login a money of 10^30: each is
           refused by its member's name with the retry popup (shot), whose tap starts again; the
           third pass reaches the lobby.
  refetch  a newer table set whose ball table comes with flipped bits on its first download (the
           download server's /swap/): the table is reported damaged and not used, the set is
           downloaded again, and the lobby is reached with the good table.
  cut      a set whose stage table is cut short on every download: reported damaged, downloaded
           again, then reported as staying damaged with the retry popup, which says the data
           arrived damaged (its English text from the language file; shot against its golden).
  digit    the same with one bit of a stage fee's digit flipped (500 arrives as 400), a table whose
           form is good: the set's digests (tools/TableBuilder's) tell it, with the same popup.

Damaged tables are made here from the built set, by flipping bits and cutting bytes."""
import json
import os
import shutil
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ENGLISH = os.path.join(HERE, "..", "..", "Content", "Game", "Screens", "Resources", "English.txt")
# The retry popup of a set that stays damaged (Content/Game/Screens/make_content.py's message
# popup: its 340 x 280 frame around the screen's centre, on the 320 x 480 touch screen).
DAMAGED_POPUP_BOX = (0, 100, 320, 380)
HUGE = 10 ** 30
# The retry popup's lone OK (check_title.py).
RETRY_TAP = "{f} 0 began 160 330\n{g} 0 ended 160 330\n"
# The chips-needed popup's close button (Content/Game/Start/make_chips_popups.py) and the stage-select
# screen's centred enter button (tools/GameRun/stage_game.py).
CLOSE = (160, 368)
ENTER = (160, 361)


def english(key):
    with open(ENGLISH, encoding="utf-8") as f:
        found = [line.split("=", 1)[1].strip() for line in f if line.split("=", 1)[0].strip() == key]
    if not found:
        fail("the language file has no %s" % key)
    return found[0]


def tap(frame, place):
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % ((frame,) + place + (frame + 1,) + place)


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-15000:] if output else ""))


def newer_version():
    """A table version above the game's set's, which a device holding that set fetches."""
    import stage_game
    return stage_game.TABLE_VERSION + 1


def scrambled_key(setup):
    import stage_game
    return stage_game.setup_value(setup, "tableKey").encode("utf-8")


def xor(data, key):
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def flipped(table, key, positions):
    """The scrambled table with one bit flipped at each position of its plain text (a fraction of
    its length), so that the damage falls on the text whatever the key."""
    plain = bytearray(xor(table, key))
    for share, bit in positions:
        plain[int(len(plain) * share)] ^= 1 << bit
    return xor(bytes(plain), key)


def check_chips_popup_drawn(path):
    """The chips-needed popup is drawn over the lobby: the light edges of its frame, 316 x 400,
    on the left, top and bottom, and of its package slot's frame left of and above the popup's
    centre (Content/Game/Screens/make_chips.py's layout, scaled by 0.75 as
    Content/Game/Start/make_chips_popups.py places it, on the 320 x 480 touch screen)."""
    image = Image.open(path).convert("RGB")
    scale = image.width / 320.0

    def light(x, y):
        return min(image.getpixel((int(x * scale), int(y * scale)))) >= 200

    for what, place, across in (("package frame", (109, 250), (1, 0)), ("package frame", (160, 201), (0, 1)),
                                ("frame", (42.5, 250), (1, 0)), ("frame", (160, 91), (0, 1)),
                                ("frame", (160, 388.5), (0, 1))):
        # The edge is two points wide: one of the points across it is light.
        if not any(light(place[0] + across[0] * d, place[1] + across[1] * d) for d in (-1.5, -1, -0.5, 0, 0.5, 1, 1.5)):
            fail("the chips-needed popup's %s is not drawn at %s" % (what, place))


class Device:
    def __init__(self, tools, player, data, setup, table_set, work):
        import stage_game
        self.tools, self.player, self.data, self.setup, self.table_set = tools, player, data, setup, table_set
        self.work = work
        self.home, self.caches, self.accounts = stage_game.sign_up(tools, player, data, setup, table_set,
                                                                   os.path.join(work, "sign-up"))

    def run(self, name, script, accounts=None, web_scenario=None, version=None, served=None, frames=60000):
        """One run on a copy of the device: (status, output, run). served: {path: bytes} served
        besides the set; version: the version reply's table version, with the set listed (and
        the paths renamed as served names) when newer than the device's."""
        import stage_game
        from game_run import GameRun
        run = GameRun(self.tools, self.player, self.data, self.setup, os.path.join(self.work, name))
        shutil.copytree(self.home, run.home)
        shutil.copytree(self.caches, run.caches)
        accounts = accounts if accounts is not None else self.accounts
        scenario = {"accounts": {login: {"userId": stage_game.USER, "name": login} for login in accounts}}
        with run:
            tables = stage_game.serve_tables(run, self.setup, self.table_set)
            stage_game.own_notices(run, self.setup, run.caches)
            for path, data in (served or {}).items():
                run.serve(path, data)
            listed = [(served or {}).get("listed:" + path, path) for path in tables]
            run.start(tables=listed, table_version=version or stage_game.TABLE_VERSION, accounts=accounts,
                      web_scenario=web_scenario, game_scenario=scenario)
            status, output = run.play(script, frames=frames, extra=("--wait-limit", "60"))
            downloads = run.downloads()
        if os.environ.get("KORVA_DUMP_LOG"):
            with open(os.path.join(os.environ["KORVA_DUMP_LOG"], name + ".log"), "w") as out:
                out.write(output)
        if status != 0:
            fail("%s: the player ended with status %d" % (name, status), output)
        return output, downloads

    def table(self, name):
        with open(os.path.join(self.table_set, name), "rb") as f:
            return f.read()


def case_poor(device, work):
    accounts = json.loads(json.dumps(device.accounts))
    for account in accounts.values():
        account["balance1"] = 0
    shot = os.path.join(work, "poor.png")
    # The popup's close button, then the home screen's "Stage" and the centred slot's enter.
    script = ("0 wait popups: the lobby popup opens\n40 screenshot %s\n" % shot + tap(50, CLOSE) +
              tap(80, (160, 210)) + tap(120, ENTER) + "121 wait stage select: the fee of stage 3 is not paid\n130 quit\n")
    output, _ = device.run("poor", script, accounts=accounts)
    if "PopupController: the lobby popup is not set" in output:
        fail("poor: the lobby popup is set in the start scene", output)
    check_chips_popup_drawn(shot)
    lines = output.splitlines()
    if "stage select: the fee of stage 3 is not paid, shop of currency 1" not in lines or \
            any(line.startswith("ShopUI: no") for line in lines):
        fail("poor: past the popup, the stage's fee of 500 chips opens the shop of chips", output)
    return shot


def case_ranges(device, work):
    shots = [os.path.join(work, "range-%d.png" % n) for n in (1, 2)]
    # Each popup shot and tapped well after its open tween (touches wait for its end).
    script = ("1 wait title: retry popup\n60 screenshot %s\n" % shots[0] + RETRY_TAP.format(f=62, g=63) +
              "63 wait title: retry popup\n123 screenshot %s\n" % shots[1] + RETRY_TAP.format(f=125, g=126) +
              "126 wait phase LobbyPhase entered\n140 quit\n")
    scenario = {"2": [{"reply": {"state": HUGE}}, {}], "4": [{"reply": {"money": HUGE}}, {}]}
    output, _ = device.run("ranges", script, web_scenario=scenario)
    for want in ("title: account check: member \"state\" is out of range: 1E+30",
                 "title: login: member \"money\" is out of range: 1E+30"):
        if want not in output.splitlines():
            fail("ranges: missing line: " + want, output)
    import check_title
    for shot in shots:
        check_title.check_message_popup(shot)
    return shots


def newer_set(device, damaged, always):
    """The set as a newer version, the one table damaged on its first download (/swap/) or on
    every one."""
    import stage_game
    path = "%d/%s" % (stage_game.TABLE_VERSION, damaged[0])
    if always:
        return {path: damaged[1]}
    return {path + ".first": damaged[1], "listed:" + path: "swap/1/" + path}


def case_refetch(device, work):
    key = scrambled_key(device.setup)
    name = "ball_table.txt"
    bad = flipped(device.table(name), key, [(0.3, 6), (0.55, 4), (0.8, 1)])
    output, downloads = device.run("refetch", "1 wait phase LobbyPhase entered\n10 quit\n", version=newer_version(),
                                   served=newer_set(device, (name, bad), always=False))
    lines = output.splitlines()
    damaged = [line for line in lines if line.startswith("Table %s is damaged (" % name)]
    if len(damaged) != 1 or not damaged[0].endswith("); none of it is used"):
        fail("refetch: the flipped ball table is reported damaged once: %s" % damaged, output)
    for want in ("title: damaged tables %s; the table set is downloaded again" % name,
                 "title: data tables loaded (version %d)" % newer_version()):
        if want not in lines:
            fail("refetch: missing line: " + want, output)
    fetched = [line for line in downloads if line.endswith("/" + name)]
    if len(fetched) != 2:
        fail("refetch: the ball table is downloaded twice: %s" % downloads)
    if any("the table set stays damaged" in line for line in lines):
        fail("refetch: the good second download is not reported", output)


def stays_damaged(device, work, case, bad, reason=None):
    """The stage table served as bad on every download of a newer set: reported damaged on each
    of its two loads (for reason, when given), downloaded twice, then the retry popup (shot)."""
    name = "stage_table.txt"
    shot = os.path.join(work, case + ".png")
    output, downloads = device.run(case, "1 wait title: retry popup\n60 screenshot %s\n62 quit\n" % shot,
                                   version=newer_version(), served=newer_set(device, (name, bad), always=True))
    lines = output.splitlines()
    damaged = [line for line in lines if line.startswith("Table %s is damaged (" % name)]
    if len(damaged) != 2:
        fail("%s: the stage table is reported damaged on each of its two loads" % case, output)
    if reason and any(line != "Table %s is damaged (%s); none of it is used" % (name, reason) for line in damaged):
        fail("%s: the damage is put down to %s: %s" % (case, reason, damaged), output)
    for want in ("title: damaged tables %s; the table set is downloaded again" % name,
                 "title: the table set stays damaged after downloading it again (%s)" % name):
        if want not in lines:
            fail("%s: missing line: %s" % (case, want), output)
    if "phase LobbyPhase entered (1)" in lines:
        fail("%s: a set that stays damaged never reaches the lobby" % case, output)
    if len([line for line in downloads if line.endswith("/" + name)]) != 2:
        fail("%s: the stage table is downloaded twice: %s" % (case, downloads))
    # The popup puts it down to the data, not to the connection.
    if "title: retry popup: " + english("MessageDataDamaged") not in lines:
        fail("%s: the retry popup says the data arrived damaged: %s"
             % (case, [line for line in lines if line.startswith("title: retry popup")]), output)
    return output, shot


def case_cut(device, work):
    good = device.table("stage_table.txt")
    _, shot = stays_damaged(device, work, "cut", good[:len(good) * 2 // 3])
    import check_title
    import golden
    check_title.check_message_popup(shot)
    problem = golden.compare(shot, "data-damaged.png", box=DAMAGED_POPUP_BOX, share=0.01,
                             update="--update-golden" in sys.argv)
    if problem:
        fail("cut: " + problem)
    return shot


def case_digit(device, work):
    """One bit of one digit of a stage's fee (500 read as 400): the table's form is still good,
    only the set's digests tell it."""
    key = scrambled_key(device.setup)
    plain = bytearray(xor(device.table("stage_table.txt"), key))
    at = plain.find(b">500<")
    if at < 0:
        fail("digit: the built stage table has no fee of 500")
    plain[at + 1] ^= 1
    _, shot = stays_damaged(device, work, "digit", xor(bytes(plain), key),
                                 "its bytes do not match the set's digest")
    import check_title
    import golden
    check_title.check_message_popup(shot)
    problem = golden.compare(shot, "data-damaged.png", box=DAMAGED_POPUP_BOX, share=0.01)
    if problem:
        fail("digit: " + problem)
    return shot


CASES = {"poor": case_poor, "ranges": case_ranges, "refetch": case_refetch, "cut": case_cut, "digit": case_digit}


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    chosen = [name for name in sys.argv[6:] if not name.startswith("--")] or list(CASES)
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    sys.path.insert(0, HERE)
    keep = os.environ.get("KORVA_KEEP_SHOTS")
    with tempfile.TemporaryDirectory() as work:
        device = Device(tools, player, data, setup, table_set, work)
        for name in chosen:
            try:
                CASES[name](device, work)
            finally:
                if keep:
                    for shot in os.listdir(work):
                        if shot.endswith(".png"):
                            shutil.copy(os.path.join(work, shot), keep)
            print("data faults: %s passed" % name)
    print("data faults: %d cases passed" % len(chosen))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
    except Exception as error:  # check_title's own failures
        if type(error).__name__ != "Failure":
            raise
        print(error)
        sys.exit(1)
