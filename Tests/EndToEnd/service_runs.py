"""The runs check_services.py and check_video_offers.py make against the local peers of
tools/GameRun (the game's table set) and the plugins' stand-ins, whose call log (pluginCallLog)
records each entry point with its arguments:

    runs = ServiceRuns(tools, player, data, setup, table_set, work)
    output, first_calls, accounts = runs.sign_up(services)     # run "r1": a new player
    with runs.device("r2", accounts=accounts, services=...) as run:   # from r1's device folders
        output = runs.play(run, script)

Touch places are the start scene's layout places on the 320 x 480 touch screen: x = 160 +
layout x, y = 240 - layout y."""
import contextlib
import json
import os
import shutil

import stage_game
from game_run import GameRun


def tap(frame, place):
    """A tap whose touch ends in frame + 1, where a wait for what it leads to begins."""
    x, y = 160 + place[0], 240 - place[1]
    return "%d 0 began %d %d\n%d 0 ended %d %d\n" % (frame, x, y, frame + 1, x, y)


def calls(run):
    """The plugins' entry points the run called, in order."""
    path = os.path.join(run.copy, "plugin-calls.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def play(run, script, frames=20000):
    """The run's player by the touch script; its output, or the check ends on a failed run."""
    status, output = run.play(script, frames=frames, extra=("--wait-limit", "60"))
    if status != 0:
        print(output[-20000:])
        raise SystemExit("FAILED: the player ended with status %d" % status)
    return output


class ServiceRuns:
    def __init__(self, tools, player, data, setup, table_set, work):
        self.tools, self.player, self.data, self.setup, self.table_set, self.work = tools, player, data, setup, table_set, work

    def sign_up(self, services=""):
        """A new player's first start to the title's end: (output, plugin calls, web API accounts)."""
        with GameRun(self.tools, self.player, self.data, self.setup, os.path.join(self.work, "r1")) as run:
            tables = stage_game.serve_tables(run, self.setup, self.table_set)
            run.start(tables=tables, table_version=stage_game.TABLE_VERSION, services=services)
            output = play(run, "1 wait title screen: step 16 Finish\n5 quit\n")
            with open(run.accounts, encoding="utf-8") as f:
                return output, calls(run), json.load(f)

    @contextlib.contextmanager
    def device(self, name, **start):
        """A run on the signed-up device's folders with the notices of its own, its peers started
        with the table set and start's settings (accounts, services, scenarios)."""
        with GameRun(self.tools, self.player, self.data, self.setup, os.path.join(self.work, name)) as run:
            shutil.copytree(os.path.join(self.work, "r1", "home"), run.home)
            shutil.copytree(os.path.join(self.work, "r1", "caches"), run.caches)
            tables = stage_game.serve_tables(run, self.setup, self.table_set)
            stage_game.own_notices(run, self.setup, run.caches)
            run.start(tables=tables, table_version=stage_game.TABLE_VERSION, **start)
            yield run
