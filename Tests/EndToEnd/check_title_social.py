#!/usr/bin/env python3
"""check_title_social.py PLAYER DATA_FOLDER SETUP TOOLS

The title's social link in the real player on the built start scene, against the local peers of
tools/GameRun. The social network's stand-in (ServiceSettings.txt) answers its initialisation with
a login held, so the title's link step sends request 9.

  run 1 (new player): request 9 names the new id K000002 and the social id; its reply names
        another login id, K000050: the title logs out and phase 2 starts again from step 0, whose
        request 0 and login carry K000050 (no account creation this time; the user notice, request 11,
        is asked for on both passes since a social login is held); its own request 9 is
        answered with that id, the link holds and the game server sees the login of K000050; lobby.
  run 2 (same device): the saved id is K000050: request 0, 2, 11, 4 and 9 carry it; lobby."""
import json
import os
import shutil
import sys
import tempfile


class Failure(Exception):
    pass


def fail(message, output=""):
    raise Failure("FAIL: " + message + ("\n" + output[-20000:] if output else ""))


SERVICES = 'plazaPlugin = answer iosInit 1 OnInitComplete {"user_id":"42","access_token":"t"}\n'
OTHER = "K000050"


def serve_set(run, setup):
    """The address table alone, naming an empty notice list."""
    run.start_download_server()
    run.serve("tables/address_table.txt", scrambled(
        "<Row><language>English</language><address>%s</address></Row>" % run.url("notices/list.json"),
        setup_value(setup, "tableKey")))
    run.serve("notices/list.json", json.dumps({"version": 1, "notices": []}))


def steps_of(output):
    return [int(line.split()[3]) for line in output.splitlines() if line.startswith("title screen: step ")]


def play(run, script):
    status, output = run.play(script, frames=20000)
    if status != 0:
        fail("the player ended with status %d" % status, output)
    return output


def posts_of(run):
    return [(p["type"], json.loads(p["json"]) if p["json"] else None) for p in run.web_posts()]


def check_runs():
    player, data, setup, tools = sys.argv[1:5]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun
    global scrambled, setup_value
    from stage_game import own_notices, scrambled, setup_value

    keys = setup_value(setup, "webApiKeys").replace(",", " ").split()
    login_key, social_key = keys[0], keys[5]
    accounts = {OTHER: {"nickname": "Linked", "level": 3, "balance0": 0, "balance1": 500, "userid": 50}}
    with tempfile.TemporaryDirectory() as work:
        # ---- run 1: a new player whose social account is another login id's ----
        with GameRun(tools, player, data, setup, os.path.join(work, "r1")) as run:
            serve_set(run, setup)
            run.start(tables=["tables/address_table.txt"], table_version=7, accounts=accounts, services=SERVICES,
                      web_scenario={"9": [{"reply": {login_key: OTHER}}, {}]})
            output = play(run, "1 wait phase LobbyPhase entered\n2 quit\n")
            posts = posts_of(run)
            kinds = [kind for kind, _ in posts]
            if kinds != [0, 2, 3, 11, 4, 9, 0, 2, 11, 4, 9]:
                fail("the other id's login from request 0 on, without an account creation: %s" % kinds, output)
            links = [body for kind, body in posts if kind == 9]
            if [(b[login_key], b[social_key]) for b in links] != [("K000002", "42"), (OTHER, "42")]:
                fail("request 9 carries the login id and the social id: %s" % links)
            if [body[login_key] for kind, body in posts if kind in (0, 4)] != ["", "K000002", OTHER, OTHER]:
                fail("after the link the title signs in with the other id: %s" % posts)
            if "title: the social account belongs to %s: signing in again" % OTHER not in output:
                fail("the title reports the account switch", output)
            steps = steps_of(output)
            restart = [i for i, s in enumerate(steps) if s == 0]
            if len(restart) != 2 or steps[restart[1] - 1] != 10 or steps[-1] != 16:
                fail("the link step (10) is followed by phase 2's step 0 and a whole sequence: %s" % steps, output)
            logged = [line for line in output.splitlines() if line.startswith("title: logged in as ")]
            if len(logged) != 2 or not logged[1].startswith("title: logged in as %s (user 50, level 3, money 500" % OTHER):
                fail("the second login fills the record of the other id: %s" % logged, output)
            logins = [c["args"][0] for c in run.game_calls() if c.get("rmi") == 3001]
            if logins != [OTHER]:
                fail("the game server sees only the other id's login: %s" % logins)
            home, caches = run.home, run.caches
            with open(run.accounts, encoding="utf-8") as f:
                accounts = json.load(f)

        # ---- run 2: the same device keeps the other id ----
        run = GameRun(tools, player, data, setup, os.path.join(work, "r2"))
        shutil.copytree(home, run.home)
        shutil.copytree(caches, run.caches)
        with run:
            serve_set(run, setup)
            own_notices(run, setup, run.caches)
            run.start(tables=["tables/address_table.txt"], table_version=7, accounts=accounts, services=SERVICES)
            output = play(run, "1 wait phase LobbyPhase entered\n2 quit\n")
            posts = posts_of(run)
            if [(kind, body[login_key]) for kind, body in posts] != [(0, OTHER), (2, OTHER), (11, OTHER), (4, OTHER), (9, OTHER)]:
                fail("the saved login id is the other one: %s" % posts, output)


def main():
    try:
        check_runs()
    except Failure as failure:
        print(failure)
        sys.exit(1)
    print("PASS")


main()
