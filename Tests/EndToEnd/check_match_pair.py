#!/usr/bin/env python3
"""check_match_pair.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

An online match between two live players in two real players side by side (tools/GameRun): two
new players sign up against one web-API server (so two logins, K000001 and K000002), then the
peers are started once for the match and both players run at once, each with its own data copy
(GameSetup.txt), XDG_DATA_HOME, XDG_CACHE_HOME and touch script. Each asks for the random match
on the five-frame stage by touch (the lobby's "Random match", then the match screen's play
button), the game-server peer pairs the two and referees the match with its ten-pin scorer; each
makes its throws once its game logs its turn. Each shoots its result screen once the screen's
level bar has stopped; once both shots are written both players are ended (SIGTERM, as a user
closes the game), so that neither sees the other leave before its shot.

Checked: each login's web-API types (0, 3, 4) and then 3001 first at the game server; every
throw's ball and pin samples (3043, 3044) and pins (3011) reach the peer and are relayed to the
other player (4054, 4055, 4015); both logs end with the same two sheets, the ones the rules give
(Tests/Managed/Bowling/score_oracle.py) from the logged pins, equal to the peer's totals; both
result phases show the peer's winner (or draw) and each player's chips its 4018, its money less
the fee plus its stake; each result screen matches its golden PNG (Golden/match-pair-<name>.png,
golden.py's tolerance; --update writes them from the run)."""
import os
import re
import signal
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_match  # noqa: E402
import golden  # noqa: E402
from check_match import Failure, fail, check_sheets, sheet_text, FRAMES, STAGE, FEE  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "GameRun"))
import match_game  # noqa: E402
from match_game import PLAYERS, TURNS, shot_script, start_match  # noqa: E402

# Ended by SIGTERM, the shell's status.
TERMINATED = 143


def script(user, plan, strokes, turns=TURNS, end="phase MatchResultPhase entered (1)", after=None):
    return match_game.match_script(strokes, user, plan, turns, end, after)


def wait_for_shots(launched, shots, limit):
    try:
        match_game.wait_for_shots(launched, shots, limit)
    except match_game.MatchError as error:
        fail(str(error))


def game_lines(output):
    return [line for line in output.splitlines()
            if line.startswith(("Game session: ", "lobby: ", "phase ", "MatchResultPhase: ", "MatchPlayPhase: "))]


def check_player(name, status, output, calls, users, want_status=0):
    """One player's log: its sheets after every roll; returns (its frames, the other's frames, last sheets)."""
    if status != want_status:
        fail("%s: the player ended with status %d, not %d" % (name, status, want_status), output)
    lines = game_lines(output)
    for line in ("lobby: screen 1", "lobby: stage %d chosen, mode 0, to phase 4" % STAGE,
                 "phase MatchReadyPhase entered (1)", "phase MatchPlayPhase entered (1)",
                 "phase MatchResultPhase entered (1)"):
        if line not in lines:
            fail("%s: missing line: %s" % (name, line), output)
    user = PLAYERS[name][1]
    other = [u for u in users if u != user][0]
    frames = {user: check_sheets(lines, user, output)[0], other: check_sheets(lines, other, output)[0]}
    sheets = {}
    for line in lines:
        match = re.fullmatch(r"Game session: sheet player (\d+) (.*)", line)
        if match:
            sheets[int(match.group(1))] = match.group(2)
    for u in users:
        if len(frames[u]) != FRAMES or sheets.get(u) != sheet_text(frames[u]):
            fail("%s: player %d's last sheet %r, the rules give %r" % (name, u, sheets.get(u), sheet_text(frames[u])),
                 output)
    return frames, sheets, lines


def check_relay(calls, hosts):
    """Every throw of each host: samples then pins, each relayed to the other host."""
    requests = {h: [c for c in calls if c.get("host") == h and "rmi" in c] for h in hosts}
    for host in hosts:
        if not requests[host] or requests[host][0]["rmi"] != 3001:
            fail("host %s's first game-server request is not the login 3001" % host)
        other = [h for h in hosts if h != host][0]
        samples = {3043: 0, 3044: 0}
        for call in requests[host]:
            if call["rmi"] in samples:
                samples[call["rmi"]] += 1
            elif call["rmi"] == 3011:
                if samples[3043] == 0 or samples[3044] == 0:
                    fail("host %s reported a throw (3011) without its samples before it: %s" % (host, samples))
                samples = {3043: 0, 3044: 0}
        sent = [c for c in calls if c.get("host") == other and "sent" in c]
        for rmi, relayed in ((3043, 4054), (3044, 4055)):
            mine = [c["args"] for c in requests[host] if c["rmi"] == rmi]
            theirs = [c["args"] for c in sent if c["sent"] == relayed]
            if not mine or mine != theirs:
                fail("host %s's %d samples (%d) are not the %d relayed to the other (%d)" %
                     (host, rmi, len(mine), relayed, len(theirs)))
    pins = {h: [(c["args"][0], c["args"][3]) for c in calls if c.get("host") == h and c.get("sent") == 4015]
            for h in hosts}
    reported = [(c["args"][0], c["args"][3]) for c in calls if c.get("rmi") == 3011]
    for host in hosts:
        if pins[host] != reported:
            fail("the pins relayed to host %s %s are not the reported %s" % (host, pins[host], reported))
    return reported


def sign_up_two(tools, player, data, setup, table_set, work, **run_options):
    """match_game's sign-ups of both players, checked: two accounts, web-API types 0, 3, 4 each.
    Returns each one's device folders (by name), the accounts and each one's money."""
    try:
        signed, accounts, money, sign_up_types = match_game.sign_up_two(tools, player, data, setup, table_set, work,
                                                                        **run_options)
    except match_game.MatchError as error:
        fail(str(error))
    if sorted(accounts) != sorted(login for login, _, _ in PLAYERS.values()):
        fail("the sign-ups made the accounts %s" % sorted(accounts))
    if [t for t in sign_up_types if t in (0, 3, 4)] != [0, 3, 4] * 2:
        fail("the sign-ups' web-API requests %s are not 0, 3, 4 twice" % sign_up_types)
    return signed, accounts, money


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    from game_run import GameRun
    with tempfile.TemporaryDirectory() as work:
        signed, accounts, money = sign_up_two(tools, player, data, setup, table_set, os.path.join(work, "sign-up"))
        users = [user for _, user, _ in PLAYERS.values()]
        run = GameRun(tools, player, data, setup, os.path.join(work, "match"))
        with run:
            start_match(run, signed, accounts, money, setup, table_set)
            shots = {name: os.path.join(work, "result-%s.png" % name) for name in PLAYERS}
            launched = match_game.launch_pair(run, shots)
            wait_for_shots(launched, shots, 800)
            results = match_game.close_pair(launched)
            calls = run.game_calls()
        update = "--update" in sys.argv[6:]
        winner = check_players(results, calls, users, money, TERMINATED)
        for name, shot in shots.items():
            differs = check_match.check_result_shot(shot, "match-pair-%s.png" % name, winner == PLAYERS[name][1], update)
            if differs:
                fail("%s's result screen: %s" % (name, differs))
    return 0


def check_players(results, calls, users, money, want_status=0):
    logins = {host: c["args"][0] for c in calls if c.get("rmi") == 3001 for host in [c["host"]]}
    hosts = sorted(logins)
    if sorted(logins.values()) != sorted(login for login, _, _ in PLAYERS.values()):
        fail("the game server's logins %s" % logins)
    seen = {}
    for name, (status, output) in results.items():
        try:
            seen[name] = check_player(name, status, output, calls, users, want_status)
        except Failure as error:
            # Each waits on the other: the other's log says what this one waited for.
            other = [n for n in results if n != name][0]
            raise Failure("%s\n---- %s's log ----\n%s" % (error, other, results[other][1][-15000:]))
    first, second = (seen[name] for name in PLAYERS)
    if first[1] != second[1]:
        fail("the two players' last sheets differ: %s and %s" % (first[1], second[1]))
    reported = check_relay(calls, hosts)
    logged = [(int(m.group(1)), int(m.group(2))) for m in
              (re.fullmatch(r"Game session: roll player (\d+) frame \d+ pins (\d+) .*", line) for line in first[2]) if m]
    if logged != reported:
        fail("the first player's rolls %s are not the reported %s" % (logged, reported))
    if len(reported) != 2 * len(TURNS):
        fail("%d throws, the plans have %d" % (len(reported), 2 * len(TURNS)))

    totals = {u: check_match.score_oracle.sheet(FRAMES, [10] * FRAMES, first[0][u])[2] for u in users}
    result = [c for c in calls if "result" in c]
    if len(result) != 1 or {int(k): v for k, v in result[0]["result"].items()} != totals:
        fail("the peer's results %s, the rules give %s" % (result, totals))
    winner = max(totals, key=totals.get) if len(set(totals.values())) > 1 else 0
    ends = [c["args"][1] for c in calls if c.get("sent") == 4017]
    if ends != [winner, winner]:
        fail("the peer's ends (4017) name the winners %s, the rules give %d" % (ends, winner))
    host_of = {login: host for host, login in logins.items()}
    for name, (login, user, _) in PLAYERS.items():
        chips = [c["args"][0] for c in calls if c.get("sent") == 4018 and c["host"] == host_of[login]]
        stake = FEE if winner == user else 0 if winner == 0 else -FEE
        if chips != [money[login] + stake]:
            fail("%s's chips (4018) %s are not %d %+d" % (name, chips, money[login], stake))
        other = [u for u in users if u != user][0]
        outcome = "won" if winner == user else "draw" if winner == 0 else "lost"
        line = "MatchResultPhase: %s, winner %d, score %d to %d, chips %d" % (outcome, winner, totals[user],
                                                                               totals[other], chips[0])
        if line not in seen[name][2]:
            fail("%s's result phase does not show %r: %s" %
                 (name, line, [l for l in seen[name][2] if l.startswith("MatchResultPhase")]))
    print("match pair: totals %s, winner %d" % (totals, winner))
    return winner


if __name__ == "__main__":
    # A test time-out's SIGTERM unwinds the runs, so the players and peers are stopped too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("check_match_pair: stopped by SIGTERM"))
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
