#!/usr/bin/env python3
"""check_referee.py TOOLS

The game server peer's refereeing of a match (tools/GameServer/game_mode.py) between two live
players, driven through its request handler with the game's encoded calls and read from what it
sends each player: both asked for the same stage are paired (4004 to each), the game starts once
both are ready (4005, the first to ask throws first), each pin report of the thrower goes to both
as 4015, the next thrower follows as 4016 (the same player until the frame is over), a report out
of turn is dropped, and after both sheets are over both get their balance (4018) and the end
(4017) with the higher total's user id and the stake, the winner taking both stakes. Two games
of three frames: one won by the second player, one drawn (each stake back). Expected values are
worked out here from the rules."""
import json
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(sys.argv[1], "GameServer"))
import game_mode  # noqa: E402
import game_protocol as gp  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Client:
    """Stands in for a connection: what the server sends it, decoded."""

    def __init__(self, host):
        self.host, self.alive, self.session, self.got = host, True, None, []

        class Sock:
            @staticmethod
            def getsockname():
                return ("127.0.0.1", 40000 + host)
        self.sock = Sock()

    def send_call(self, number, data, mode):
        decoded, values, rest = gp.decode_call(struct.pack("<H", number) + data)
        self.got.append((decoded, values))

    def take(self, number=None):
        got, self.got = self.got, []
        return [(n, v) for n, v in got if number is None or n == number]


def request(game, client, number, values):
    game.on_request(client, gp.encode_call(number, values))


def play_game(game, first, second, rolls_first, rolls_second, frames):
    """Plays the rolls frame by frame, each player's frame in turn; returns the 4016 names seen."""
    users = {first: 11, second: 22}
    turns = []
    order = [(first, rolls_first), (second, rolls_second)]
    for frame in range(frames):
        for client, rolls in order:
            for pins in rolls[frame]:
                other = second if client is first else first
                # A report of the other player, out of turn, changes nothing.
                request(game, other, 3011, [users[other], 0, 1, 1, [True] * 10, False])
                request(game, client, 3011, [users[client], 0, pins, pins, [True] * 10, False])
                for c in (first, second):
                    relayed = [v for n, v in c.got if n == 4015]
                    if relayed != [[users[client], 0, pins, pins, [True] * 10, False]]:
                        fail("player %d got %s for a roll of %d by %d" % (users[c], relayed, pins, users[client]))
                names = [v[0] for n, v in first.got if n == 4016]
                turns.extend(names)
                if [v[0] for n, v in second.got if n == 4016] != names:
                    fail("the two players were told different next throwers")
                first.got = [g for g in first.got if g[0] not in (4015, 4016)]
                second.got = [g for g in second.got if g[0] not in (4015, 4016)]
    return turns


def main():
    with tempfile.TemporaryDirectory(prefix="korva-referee-") as work:
        referee_two_games(work)


def referee_two_games(work):
    scenario = {"accounts": {"ann": {"userId": 11, "money": 500}, "bob": {"userId": 22, "money": 300}},
                "frames": {"4": 3}, "start": {"fee": 50, "value": 50}}
    path = os.path.join(work, "scenario.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(scenario, out)
    game = game_mode.Game(path, os.path.join(work, "calls.log"))
    ann, bob = Client(1), Client(2)
    request(game, ann, 3001, ["ann", 0])
    request(game, bob, 3001, ["bob", 0])
    request(game, ann, 3003, [0, 4, True, False])
    request(game, bob, 3003, [0, 4, True, False])
    for me, other in ((ann, 22), (bob, 11)):
        found = [v for n, v in me.got if n == 4004]
        if len(found) != 1 or found[0][0][0] != other:
            fail("player %s was not told of its opponent %d: %s" % (me.host, other, found))
    ann.take()
    bob.take()
    request(game, ann, 3007, [11, False])
    if ann.take(4005) or bob.take(4005):
        fail("the game started before both were ready")
    request(game, bob, 3007, [22, False])
    starts = ann.take(4005) + bob.take(4005)
    if [v[1] for _, v in starts] != [1, 0]:
        fail("the first to ask throws first: %s" % starts)

    # Ann: 3,4 | 10 | 2,1 = 7 + 13 + 3 = 23; Bob: 5,5 | 9,0 | 10,10,10 = 19 + 9 + 30 = 58.
    turns = play_game(game, ann, bob, [[3, 4], [10], [2, 1]], [[5, 5], [9, 0], [10, 10, 10]], 3)
    want_turns = [11, 22, 22, 11, 22, 22, 11, 11, 22, 22, 22]
    if turns != want_turns[:len(turns)] or len(turns) != len(want_turns):
        fail("the next throwers %s, the rules give %s" % (turns, want_turns))
    for me, balance in ((ann, 450), (bob, 350)):
        got = me.take()
        if got != [(4018, [balance]), (4017, [0, 22, 50])]:
            fail("player %s at the end got %s, not its balance %d and the end won by 22" % (me.host, got, balance))

    # A rematch both ask for: told of each other again, ready, a drawn game.
    request(game, ann, 3006, [11])
    request(game, bob, 3006, [22])
    if not [v for n, v in ann.take() if n == 4004] or not [v for n, v in bob.take() if n == 4004]:
        fail("the rematch did not find the players again")
    request(game, ann, 3007, [11, False])
    request(game, bob, 3007, [22, False])
    ann.take()
    bob.take()
    # Ann: 0,0 | 10 | 1,1 = 0 + 12 + 2; Bob: 10 | 1,1 | 0,0 = 12 + 2 + 0: 14 each.
    play_game(game, ann, bob, [[0, 0], [10], [1, 1]], [[10], [1, 1], [0, 0]], 3)
    for me, balance in ((ann, 450), (bob, 350)):
        got = me.take()
        if got != [(4018, [balance]), (4017, [0, 0, 50])]:
            fail("player %s at the drawn end got %s, not its balance %d back and no winner" % (me.host, got, balance))
    with open(os.path.join(work, "calls.log"), encoding="utf-8") as log:
        refused = [json.loads(line) for line in log if '"refused"' in line]
    # One out-of-turn report before each of the 12 and 10 rolls of the two games.
    if len(refused) != 22 or any(entry["reason"] != "not this player's turn" for entry in refused):
        fail("the out-of-turn reports were not all refused as such: %s" % refused[:3])
    print("ok: two refereed games, %d out-of-turn reports dropped" % len(refused))


main()
