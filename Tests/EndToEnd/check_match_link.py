#!/usr/bin/env python3
"""check_match_link.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET

The two-player match of check_match_pair.py over a bad network: the peers run in one network
namespace, listening on its link address only, both players in another, and the link between
the two delays every packet by 100 ms plus or minus 20 ms each way and drops 5 % of them
(tools/GameRun/bad_link.py: vde_switch and wirefilter for the delay, nftables for the loss). The
two sign up over the link too.

Checked: everything check_match_pair.py checks (logins, every throw's samples and pins relayed,
both logs ending with the same two sheets, the ones the rules give from the logged pins, equal to
the peer's totals, winner and chips); from the peer's call log, the throws arrived in order and
none twice: each host's pin reports (3011) are its own player's logged rolls in the order thrown,
none refused, each throw's ball and pin samples (3043, 3044) with strictly rising times; and the
link was bad (a round trip of at least the two delays' lower bounds, packets dropped).

Skips (exit 77) where the link cannot be made: not root, no ip netns, a tool missing."""
import os
import re
import signal
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_match_pair  # noqa: E402
from check_match import Failure, fail  # noqa: E402
from check_match_pair import PLAYERS, TURNS  # noqa: E402

SKIP = 77
DELAY, JITTER, LOSS = 100, 20, 5


def check_order(calls, results, logins):
    """Each host's throws at the peer: in the order its player threw them, none twice."""
    refused = [c for c in calls if "refused" in c]
    if refused:
        fail("the peer refused requests: %s" % refused)
    host_of = {login: host for host, login in logins.items()}
    for name, (login, user, _) in PLAYERS.items():
        host = host_of[login]
        mine = [c for c in calls if c.get("host") == host and c.get("rmi") in (3043, 3044, 3011)]
        reported = [c["args"][3] for c in mine if c["rmi"] == 3011]
        output = results[name][1]
        thrown = [int(m.group(1)) for m in
                  (re.fullmatch(r"Game session: roll player %d frame \d+ pins (\d+) .*" % user, line)
                   for line in output.splitlines()) if m]
        if reported != thrown or len(reported) != len(TURNS):
            fail("%s's pin reports at the peer %s are not its %d throws %s in order" %
                 (name, reported, len(TURNS), thrown))
        times = {3043: [], 3044: []}
        throw = 1
        for call in mine:
            if call["rmi"] == 3011:
                throw += 1
                times = {3043: [], 3044: []}
                continue
            times[call["rmi"]].append(call["args"][1])
            if len(set(times[call["rmi"]])) != len(times[call["rmi"]]) or times[call["rmi"]] != sorted(times[call["rmi"]]):
                fail("%s's throw %d: the %d samples' times %s do not rise" % (name, throw, call["rmi"], times[call["rmi"]]))


def main():
    player, data, setup, tools, table_set = sys.argv[1:6]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from bad_link import BadLink
    from game_run import GameRun
    reason = BadLink.unavailable()
    if reason:
        print("check_match_link: skipped: %s" % reason)
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        users = [user for _, user, _ in PLAYERS.values()]
        with BadLink(work, delay="%d+%d" % (DELAY, JITTER), loss=LOSS) as link:
            trips = [link.round_trip() for _ in range(5)]
            # The players' saved logins are enciphered by their device's hardware address, so they
            # sign up where they play: in the players' namespace, over the link.
            options = {"host": link.peer_address, "peer_prefix": link.peers, "player_prefix": link.players}
            signed, accounts, money = check_match_pair.sign_up_two(tools, player, data, setup, table_set,
                                                                   os.path.join(work, "sign-up"), **options)
            run = GameRun(tools, player, data, setup, os.path.join(work, "match"), **options)
            with run:
                check_match_pair.start_match(run, signed, accounts, money, setup, table_set)
                launched = {name: run.launch(check_match_pair.script(user, plan, stage_game.STROKES), frames=400000,
                                             extra=("--wait-limit", "300"), device=name)
                            for name, (login, user, plan) in PLAYERS.items()}
                results = {name: launched[name].finish(1500) for name in PLAYERS}
                calls = run.game_calls()
            dropped = link.dropped()
        # Refused and lost probes leave None; a refusal can never come back sooner than both ways' least delay.
        answered = [t for t in trips if t is not None]
        if not answered or min(answered) < 2 * (DELAY - JITTER) / 1000.0:
            fail("the link's round trips %s are not delayed by %d ms each way" % (trips, DELAY - JITTER))
        if dropped == 0:
            fail("the link dropped no packet in the whole match")
        check_match_pair.check_players(results, calls, users, money)
        logins = {c["host"]: c["args"][0] for c in calls if c.get("rmi") == 3001}
        check_order(calls, results, logins)
        print("match over a bad link: round trips %s s, %d packets dropped" %
              (["%.3f" % t for t in answered], dropped))
    return 0


if __name__ == "__main__":
    # A test time-out's SIGTERM unwinds the runs and the link, so players, peers and namespaces go too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("check_match_link: stopped by SIGTERM"))
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
