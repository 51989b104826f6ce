"""The game server's own calls for game_server.py --game: logins from a scenario's accounts,
scripted replies (each request's list of [message, args], or {"when": [its first args], "send":
[message, args]} for a reply to some requests only) and timed pushes (also cut short, or with "extra" bytes after their arguments), two clients asking for a match on one stage
paired, the match start once both are ready, and the throws relayed between them
(3043 -> 4054, 3044 -> 4055, 3011 -> 4015, 3012 -> 4002). Every request goes to the calls log
as one JSON line (with "t", seconds on the server's clock). The argument lists and their encoding
are game_protocol's. The login's answer (4001) gives the server's date and time: now, or the
scenario's "serverTime" (ISO text, read as UTC).

A scenario with "frames" (frames per stage id, {"2": 5}; 10 for a stage it does not name) or an
"opponent" has its matches refereed by the ten-pin scorer (ten_pin.py): each pin report (3011)
of the player whose turn it is goes onto that player's sheet and back to every player of the
match as 4015, the next thrower follows as 4016, and once every sheet is done the chips (4018,
each player's balance) and the end (4017: reason 0, the winner's user id or 0 for a draw, the
stake) go to every player. A report out of turn is logged and dropped. Chips: every player puts
"fee" (scenario "start") in; the winner takes both stakes, a draw gives each its own back; a
player starts with its account's "money" (1000); an account's "matchRanking" ({"rank", "score",
"position"}) is its match ranking's state after the game (4050, before the 4018), its
"itemValue" the pending item value its opponent-found message carries (4004). A player whose
connection drops has left: the
others get 4008 and, while the game runs, their chips (4018) and the end (4017: reason 1, not
completed), the one who stayed the winner with both stakes.

"opponent" is a recorded opponent: a random match request (3003 kind 0) is paired with it at
once, it is always ready and always takes a rematch (3006). Its turns are replayed from its
"throws" in order: each {"down": [indices of the standing pins it knocks down], "gutter": bool,
"ball": [[t, x, y, z], ...], "pins": [[t, [[x, y, z, ax, ay, az], ...]], ...]} (times in seconds
from the throw's start, positions times 100, angles in degrees) goes out as 4054 and 4055 at those
times after "thinkMs" (default 500), and its result as 4015 "settleMs" (default 2500) after the
last sample. "opponentFirst" makes it throw first. A status request (3050) is answered with 4064,
"status" (default 100) for every id asked for; "status": null leaves it unanswered. A slot-machine
spin (3017) is answered with its result (4029) as the scenario's "replies" give it; without one,
with a refusal (false, the ticket option echoed), which re-arms the machine, for the server decides
every outcome and this one has none to give.

A stage game (3003 of kind 1 on the wire, the game's play mode 2) is played alone and refereed here: the scenario's "stage" object
gives its "frames" (default 10); "refuse" (default 0) stage requests are answered 4003 false with
"refuseCode"; the others 4003 true and 4004, and the ready request 3007 4005. Each 3011 is scored
by ten_pin's sheet (a calls-log line {"stage": user id, "roll": pins, "frames": rolls per frame,
"totals": running totals}); once the last frame is complete the game ends with 4017 (end reason 0),
or, the first time when "continueFrom" is given, 4065 true with that frame, from which the sheet
is rewound and played again. "endAfterRolls" ends the game with 4017 after that many rolls
instead, before its last frame. "hurdle" names the hurdle id of every frame (4004); "chips" is
the player's chip balance sent (4018) before the 4017; "ranking" ({"best", "rank", "position"})
the stage ranking's state after the game (4050, its score the better of "best" and the game's
total), sent before both. Faults: "endExtra" adds that many bytes after the 4017's arguments,
"noAnswer" leaves the stage request unanswered.

The scenario's "damage" flips one bit (chosen by its "seed") in each of the server's first
"serverChunks" writes to its connections, and in "clientPercent" of the chunks each connection
reads (5: its 20th, 40th ...), as a bad line would; a frame the server then
cannot read closes that connection (a calls-log line {"host", "damaged": what})."""
import datetime
import heapq
import itertools
import json
import sys
import threading
import time
import traceback
import uuid

import game_protocol as gp
import ten_pin

EPOCH = datetime.datetime(1, 1, 1, tzinfo=datetime.timezone.utc)


def utc_now_packed(at=None):
    """The server's date and time for 4001: now, or the scenario's "serverTime" (ISO text, UTC)."""
    when = datetime.datetime.fromisoformat(at).replace(tzinfo=datetime.timezone.utc) if at else \
        datetime.datetime.now(datetime.timezone.utc)
    delta = when - EPOCH
    ticks = (delta.days * 86400 + delta.seconds) * 10_000_000 + delta.microseconds * 10
    return ticks | 1 << 62


def actor(account):
    return [account.get("userId", 0), 0, account.get("login", ""), account.get("profileText", ""),
            0, 0, 0, 0, 0, 0, 0, 0, 0]


def opponent(account):
    return [account.get("userId", 0), account.get("login", ""), account.get("socialId", ""), False,
            account.get("name", ""), account.get("level", 1), account.get("profileText", ""), 0, 0, 0, 0, 0, 0,
            0, account.get("experience", 0), 0, 0, 0, 1, account.get("pinSetId", 0)]


class Scheduler:
    """Runs actions at their due times on one thread, in the order of their times (equal times in
    the order given): a timer per action would let threads scheduled late overtake earlier ones,
    and a client then gets the scenario's timed pushes out of order."""

    def __init__(self):
        self.due = []
        self.order = itertools.count()
        self.wake = threading.Condition()
        threading.Thread(target=self.run, daemon=True).start()

    def add(self, ms, action):
        with self.wake:
            heapq.heappush(self.due, (time.monotonic() + ms / 1000.0, next(self.order), action))
            self.wake.notify()

    def run(self):
        while True:
            with self.wake:
                while not self.due or self.due[0][0] > time.monotonic():
                    self.wake.wait(self.due[0][0] - time.monotonic() if self.due else None)
                action = heapq.heappop(self.due)[2]
            try:
                action()
            except Exception:  # one failed send must not stop the later ones
                traceback.print_exc(file=sys.stderr)


class Game:
    def __init__(self, scenario_path, calls_log):
        self.scheduler = Scheduler()
        with open(scenario_path, encoding="utf-8") as f:
            scenario = json.load(f)
        self.accounts = scenario.get("accounts", {})
        self.replies = scenario.get("replies", {})
        self.server_time = scenario.get("serverTime")
        self.pushes = scenario.get("pushes", [])
        self.start = scenario.get("start", {"fee": 100, "value": 100})
        self.throws_per_game = scenario.get("throwsPerGame", 1)
        self.version = uuid.UUID(gp.PROTOCOL_VERSION).bytes_le
        self.lock = threading.Lock()
        self.log_file = open(calls_log, "a", encoding="utf-8") if calls_log else None
        self.players = {}       # host -> account
        self.waiting = {}       # (kind, stage) -> client
        self.opponents = {}     # host -> client
        self.ready = set()
        self.throws = {}        # host -> pin reports sent in the game
        self.move_port = 0      # the second listener's port; "MOVE_PORT" in a push's args
        self.frames = scenario.get("frames")
        self.recorded = scenario.get("opponent")
        self.refereed = self.frames is not None or self.recorded is not None
        self.opponent_first = scenario.get("opponentFirst", False)
        self.status_value = scenario.get("status", 100)
        self.chips = {}         # login -> balance
        self.matches = {}       # host -> Match
        self.clock = time.monotonic()
        self.stage = scenario.get("stage", {})
        self.stage_refusals = self.stage.get("refuse", 0)
        self.stages = {}        # host -> the stage game's state
        self.damage = scenario.get("damage", {})

    def accepts_version(self, version):
        return version == self.version

    def note(self, entry):
        entry["t"] = round(time.monotonic() - self.clock, 3)
        if self.log_file:
            if "client" in entry:
                entry["port"] = entry.pop("client").sock.getsockname()[1]
            with self.lock:
                self.log_file.write(json.dumps(entry, ensure_ascii=False) + "\n")
                self.log_file.flush()

    def send(self, client, number, values, cut=0, extra=0):
        # "MOVE_PORT" stands for the second listener's port, "MOVE_PORT+n" for it plus n, also
        # inside a record's fields.
        def port(v):
            if isinstance(v, list):
                return [port(item) for item in v]
            return self.move_port + int(v[10:] or 0) if isinstance(v, str) and v.startswith("MOVE_PORT") else v
        values = [port(v) for v in values]
        data = gp.encode_call(number, values)
        if cut:
            data = data[:max(2, len(data) - cut)]
        data += bytes([0xA5]) * extra
        self.note({"host": client.host, "sent": number, "args": values, "cut": cut, "extra": extra})
        if client.session is not None:
            client.session.relay(number, data[2:], 1)
        else:
            client.send_call(number, data[2:], 1)

    def on_request(self, client, payload):
        try:
            number, values, rest = gp.decode_call(payload)
        except (gp.Short, ValueError) as error:
            self.note({"host": client.host, "error": str(error), "hex": payload.hex()})
            return
        self.note({"host": client.host, "rmi": number, "args": values, "client": client})
        handler = getattr(self, "on_%d" % number, None)
        if handler is not None:
            handler(client, values)
        for reply in self.replies.get(str(number), []):
            # {"when": [first args...], "send": [message, args]} answers only requests whose
            # arguments start so (a ranking page by its first position, say).
            if isinstance(reply, dict):
                if list(values[:len(reply["when"])]) != reply["when"]:
                    continue
                reply = reply["send"]
            self.send(client, reply[0], reply[1])

    def on_3001(self, client, values):
        login = values[0]
        account = self.accounts.get(login)
        if account is None or account.get("refuse"):
            self.send(client, 4001, [False, actor({}), [], 0])
            return
        account = dict(account, login=login)
        with self.lock:
            self.players[client.host] = account
        self.send(client, 4001, [True, actor(account), account.get("items", []), utc_now_packed(self.server_time)])
        friends = [[key, f.get("number", 0), f.get("type", 0), f.get("text1", ""), f.get("text2", ""),
                    f.get("flag1", 0), f.get("flag2", 0), 0] for key, f in account.get("friends", [])]
        self.later(account.get("friendsDelayMs", 0), lambda: self.send(client, 4033, [friends]))
        for push in self.pushes:
            if push.get("login", login) == login:
                self.later(push.get("afterMs", 0),
                           lambda push=push: self.send(client, push["message"], push["args"], push.get("cut", 0),
                                                       push.get("extra", 0)))

    def later(self, ms, action):
        if ms <= 0:
            action()
        else:
            self.scheduler.add(ms, action)

    def on_3003(self, client, values):
        kind, stage = values[0], values[1]
        if kind == STAGE_GAME:
            self.start_stage(client, stage)
            return
        self.send(client, 4003, [True, 0])
        if self.recorded is not None and kind == 0:
            self.start_match([client, None], stage)
            return
        with self.lock:
            other = self.waiting.pop((kind, stage), None)
            if other is None or other is client or not other.alive:
                self.waiting[(kind, stage)] = client
                return
            self.opponents[client.host] = other
            self.opponents[other.host] = client
            for host in (client.host, other.host):
                self.ready.discard(host)
                self.throws[host] = 0
        if self.refereed:
            self.start_match([other, client], stage)
            return
        with self.lock:
            mine, theirs = self.players.get(client.host, {}), self.players.get(other.host, {})
        self.send(client, 4004, [opponent(theirs), [theirs.get("ballId", 0), 0, 0, 0], 0, [], [], [], 0, 0])
        self.send(other, 4004, [opponent(mine), [mine.get("ballId", 0), 0, 0, 0], 0, [], [], [], 0, 0])

    # ---- refereed matches ----

    def account_of(self, client):
        if client is None:
            return dict(self.recorded, login=self.recorded.get("login", "recorded"))
        with self.lock:
            return self.players.get(client.host, {})

    def balance(self, account):
        login = account.get("login", "")
        with self.lock:
            return self.chips.setdefault(login, account.get("money", 1000))

    def add_chips(self, account, amount):
        login = account.get("login", "")
        with self.lock:
            self.chips[login] = self.chips.setdefault(login, account.get("money", 1000)) + amount
            return self.chips[login]

    def start_match(self, clients, stage):
        """A match of these players (None: the recorded opponent), first asker first; every live
        one is told of the others (4004)."""
        match = Match(self, clients, stage)
        with self.lock:
            for client in clients:
                if client is not None:
                    self.matches[client.host] = match
        match.announce()

    def match_of(self, client):
        with self.lock:
            return self.matches.get(client.host)

    def on_3006(self, client, values):
        match = self.match_of(client)
        if match is not None:
            match.rematch(client)

    def on_3017(self, client, values):
        if "3017" not in self.replies:
            self.send(client, 4029, [False, 0, values[0], 0, 0, 0])

    def on_3050(self, client, values):
        if self.status_value is None:
            return
        self.send(client, 4064, [[[user_id, self.status_value] for user_id in values[0]]])

    def forget_games(self, client):
        """Drops the client's stage game, refereed match, waiting request and opponent; returns
        the match and the opponent it had."""
        with self.lock:
            self.stages.pop(client.host, None)
            match = self.matches.pop(client.host, None)
            for key, waiting in list(self.waiting.items()):
                if waiting is client:
                    del self.waiting[key]
            other = self.opponents.pop(client.host, None)
            if other is not None:
                self.opponents.pop(other.host, None)
        return match, other

    def on_3005(self, client, values):
        match, other = self.forget_games(client)
        if match is not None:
            match.abandon(client)
        if other is not None:
            self.send(other, 4008, [])

    def on_drop(self, client):
        """A client's connection dropped: it has left. Its waiting request goes; in a refereed
        match the others are told (4008) and, while the game runs, the game ends for them (below)."""
        match, other = self.forget_games(client)
        if match is not None:
            match.leave(client)
        elif other is not None and other.alive:
            self.send(other, 4008, [])

    def on_3007(self, client, values):
        match = self.match_of(client)
        if match is not None:
            match.set_ready(client)
            return
        with self.lock:
            game = self.stages.get(client.host)
        if game is not None:
            self.send(client, 4005, [0, 1, self.start["fee"], self.start["value"]])
            return
        with self.lock:
            other = self.opponents.get(client.host)
            self.ready.add(client.host)
            both = other is not None and other.host in self.ready
        if both:
            # The first to ask for the match throws first.
            first = min(client.host, other.host)
            for player in (client, other):
                self.send(player, 4005, [0, 1 if player.host == first else 0, self.start["fee"], self.start["value"]])

    def relay(self, client, number, values):
        with self.lock:
            other = self.opponents.get(client.host)
        if other is not None:
            self.send(other, number, values)
        return other

    def on_3043(self, client, values):
        self.relay(client, 4054, values)

    def on_3044(self, client, values):
        self.relay(client, 4055, values)

    def on_3012(self, client, values):
        self.relay(client, 4002, values)

    def on_3011(self, client, values):
        with self.lock:
            game = self.stages.get(client.host)
        if game is not None:
            self.stage_roll(client, game, values)
            return
        match = self.match_of(client)
        if match is not None:
            match.report(client, values)
            return
        other = self.relay(client, 4015, values)
        if other is None:
            return
        with self.lock:
            self.throws[client.host] = self.throws.get(client.host, 0) + 1
            done = all(self.throws.get(h, 0) >= self.throws_per_game for h in (client.host, other.host))
            if done:
                self.throws[client.host] = self.throws[other.host] = -1
        if done:
            for player in (client, other):
                self.send(player, 4017, [0, self.players.get(client.host, {}).get("userId", 0), 0])

    # ---- stage games ----

    def start_stage(self, client, stage):
        if self.stage.get("noAnswer"):
            self.note({"host": client.host, "stage request": stage, "unanswered": True})
            return
        with self.lock:
            refused = self.stage_refusals > 0
            if refused:
                self.stage_refusals -= 1
            else:
                self.stages[client.host] = {"stage": stage, "sheet": ten_pin.Sheet(self.stage.get("frames", 10)),
                                            "rolls": 0, "continued": False, "client": client}
            account = self.players.get(client.host, {})
        if refused:
            self.send(client, 4003, [False, self.stage.get("refuseCode", 1)])
            return
        self.send(client, 4003, [True, 0])
        # A stage game has no opponent: the record is the player's own.
        hurdle = self.stage.get("hurdle", 0)
        hurdles = {frame: hurdle for frame in range(1, self.stage.get("frames", 10) + 1)} if hurdle else {}
        self.send(client, 4004, [opponent(account), [account.get("ballId", 0), 0, 0, 0], 0, [], hurdles, {}, 0, 0])

    def stage_roll(self, client, game, values):
        user_id, pins = values[0], values[2]
        sheet = game["sheet"]
        try:
            sheet.add(pins)
        except ValueError as error:
            self.note({"host": client.host, "stage": user_id, "error": str(error)})
            return
        game["rolls"] += 1
        self.note({"host": client.host, "stage": user_id, "roll": pins, "frames": sheet.frames,
                   "totals": sheet.running_totals(), "total": sheet.total()})
        early = self.stage.get("endAfterRolls", 0)
        if early and game["rolls"] >= early:
            self.end_stage(client, user_id)
        elif sheet.finished():
            resume = self.stage.get("continueFrom", 0)
            if resume and not game["continued"]:
                game["continued"] = True
                sheet.rewind(resume)
                self.send(client, 4065, [True, resume])
            else:
                self.end_stage(client, user_id)

    def end_stages(self):
        """Ends every stage game now, wherever it is (the "stageend" command); returns how many."""
        with self.lock:
            games = list(self.stages.items())
        for host, game in games:
            self.end_stage(game["client"], self.players.get(host, {}).get("userId", 0))
        return len(games)

    def end_stage(self, client, user_id):
        with self.lock:
            game = self.stages.pop(client.host, None)
        ranking = self.stage.get("ranking")
        if ranking:
            # The stage ranking (type 0) after the game, active: its score the better of the
            # earlier best and this game's total.
            best = max(ranking.get("best", 0), game["sheet"].total() if game else 0)
            self.send(client, 4050, [[0, 1, ranking.get("rank", 0), best, 0, 0, ranking.get("position", 0),
                                      [0, 0, 0], [0, 0, 0]]])
        if "chips" in self.stage:
            self.send(client, 4018, [self.stage["chips"]])
        self.send(client, 4017, [0, user_id, 0], extra=self.stage.get("endExtra", 0))


# The wire's kind of a stage game request.
STAGE_GAME = 1
# The end reason of a game a player left (4017): not completed.
LEFT = 1


class Player:
    def __init__(self, client, account):
        self.client, self.account = client, account
        self.user_id = account.get("userId", 0)
        self.sheet = None
        self.ready = False
        self.rematch = False


class Match:
    """One refereed match: its players in throwing order, their sheets, the turn, the chips."""

    def __init__(self, game, clients, stage):
        self.game, self.stage = game, stage
        self.players = [Player(c, game.account_of(c)) for c in clients]
        frames = game.frames or {}
        self.frame_count = int(frames.get(str(stage), 10))
        self.fee = game.start["fee"]
        self.value = game.start["value"]
        self.lock = threading.RLock()
        self.turn = 0
        self.running = False
        self.generation = 0         # one per game: a replay of an earlier game stops
        self.standing = []
        self.recorded_throws = list((game.recorded or {}).get("throws", []))
        self.next_recorded = 0

    def live(self):
        return [p for p in self.players if p.client is not None]

    def player_of(self, client):
        for p in self.players:
            if p.client is client:
                return p
        return None

    def broadcast(self, number, values):
        for p in self.live():
            self.game.send(p.client, number, values)

    def announce(self):
        for p in self.live():
            for other in self.players:
                if other is not p:
                    account = other.account
                    # The last value: the item value the server holds for this player's match.
                    self.game.send(p.client, 4004, [opponent(account), [account.get("ballId", 0), 0, 0, 0], 0, [], [], [],
                                                    0, p.account.get("itemValue", 0)])

    def set_ready(self, client):
        with self.lock:
            p = self.player_of(client)
            if p is None or self.running:
                return
            p.ready = True
            if not all(q.ready or q.client is None for q in self.players):
                return
            self.start()

    def start(self):
        # The recorded opponent throws first only when the scenario says so; live players in the
        # order they asked for the match.
        if self.game.opponent_first:
            self.players.sort(key=lambda q: q.client is not None)
        else:
            self.players.sort(key=lambda q: q.client is None)
        self.generation += 1
        self.running = True
        self.turn = 0
        for p in self.players:
            p.sheet = ten_pin.Sheet(self.frame_count)
            p.rematch = False
            self.game.add_chips(p.account, -self.fee)
        first = self.players[0]
        for p in self.live():
            self.game.send(p.client, 4005, [0, 1 if p is first else 0, self.fee, self.value])
        self.new_rack()
        self.begin_turn()

    def current(self):
        return self.players[self.turn]

    def new_rack(self):
        self.standing = [True] * 10

    def begin_turn(self):
        p = self.current()
        if p.client is None:
            generation = self.generation
            threading.Thread(target=self.replay, args=(generation,), daemon=True).start()

    def report(self, client, values):
        with self.lock:
            p = self.player_of(client)
            if not self.running or p is None or p is not self.current() or values[0] != p.user_id:
                self.game.note({"host": client.host, "refused": 3011, "args": values,
                                "reason": "not this player's turn" if self.running else "no game running"})
                return
            self.roll(p, values[3], list(values[4]), bool(values[5]))

    def roll(self, p, pins, states, gutter):
        sheet = p.sheet
        try:
            sheet.add(pins)
        except ValueError as error:
            self.game.note({"refused": 3011, "user": p.user_id, "reason": str(error)})
            return
        self.broadcast(4015, [p.user_id, 0, pins, pins, states, gutter])
        self.game.note({"sheet": p.user_id, "frames": sheet.frames, "totals": sheet.running_totals(),
                        "total": sheet.total()})
        if all(q.sheet.finished() for q in self.players):
            self.finish()
            return
        if sheet.frame_complete(len(sheet.frames) - 1):
            for step in range(1, len(self.players) + 1):
                candidate = (self.turn + step) % len(self.players)
                if not self.players[candidate].sheet.finished():
                    self.turn = candidate
                    break
            self.new_rack()
        elif sheet.standing() == sheet.pins:
            # A strike or a spare in the last frame racks all pins again.
            self.new_rack()
        self.broadcast(4016, [self.current().user_id])
        self.begin_turn()

    def finish(self):
        self.running = False
        totals = {p.user_id: p.sheet.total() for p in self.players}
        best = max(totals, key=totals.get)
        if list(totals.values()).count(totals[best]) > 1:
            best = None
        for p in self.players:
            if best is None:
                self.game.add_chips(p.account, self.fee)
            elif p.user_id == best:
                self.game.add_chips(p.account, self.fee * len(self.players))
        winner_id = best if best is not None else 0
        self.game.note({"result": totals, "winner": winner_id,
                        "chips": {p.user_id: self.game.balance(p.account) for p in self.players}})
        for p in self.live():
            ranking = p.account.get("matchRanking")
            if ranking:
                # The player's match ranking (type 1) after the game, active.
                self.game.send(p.client, 4050, [[1, 1, ranking.get("rank", 0), ranking.get("score", 0), 0, 0,
                                                 ranking.get("position", 0), [0, 0, 0], [0, 0, 0]]])
            self.game.send(p.client, 4018, [self.game.balance(p.account)])
            self.game.send(p.client, 4017, [0, winner_id, self.fee])

    def rematch(self, client):
        with self.lock:
            p = self.player_of(client)
            if p is None or self.running:
                return
            p.rematch = True
            for q in self.players:
                if q.client is None:
                    q.rematch = True
            for q in self.players:
                if q.rematch:
                    self.broadcast(4010, [q.user_id, True, 0, True])
            if not all(q.rematch for q in self.players):
                return
            for q in self.players:
                q.ready = False
            self.announce()

    def abandon(self, client):
        with self.lock:
            self.running = False
            self.generation += 1
            self.players = [p for p in self.players if p.client is not client]

    def leave(self, client):
        """A player's connection dropped: the others are told it left (4008); a game running ends
        there (4017, end reason 1: not completed), one player left takes the stakes as the winner,
        with its chips (4018) first as at a regular end."""
        with self.lock:
            p = self.player_of(client)
            if p is None:
                return
            running = self.running
            self.running = False
            self.generation += 1
            stakes = self.fee * len(self.players)
            self.players = [q for q in self.players if q is not p]
            for q in self.live():
                self.game.send(q.client, 4008, [])
            if not running:
                self.game.note({"left": p.user_id, "running": False})
                return
            winner = self.players[0] if len(self.players) == 1 else None
            if winner is not None:
                self.game.add_chips(winner.account, stakes)
            else:
                for q in self.players:
                    self.game.add_chips(q.account, self.fee)
            winner_id = winner.user_id if winner is not None else 0
            self.game.note({"left": p.user_id, "running": True, "winner": winner_id,
                            "chips": {q.user_id: self.game.balance(q.account) for q in self.players + [p]}})
            for q in self.live():
                self.game.send(q.client, 4018, [self.game.balance(q.account)])
                self.game.send(q.client, 4017, [LEFT, winner_id, self.fee])

    # ---- the recorded opponent ----

    def replay(self, generation):
        recorded = self.game.recorded or {}
        time.sleep(recorded.get("thinkMs", 500) / 1000.0)
        with self.lock:
            if generation != self.generation or not self.running:
                return
            p = self.current()
            if self.next_recorded < len(self.recorded_throws):
                throw = self.recorded_throws[self.next_recorded]
            else:
                throw = {"down": [], "gutter": True}
                self.game.note({"recorded": "no throws left: a gutter ball"})
            self.next_recorded += 1
        events = [(t, 4054, [p.user_id, int(round(t * 100)), [x, y, z]]) for t, x, y, z in throw.get("ball", [])]
        events += [(t, 4055, [p.user_id, int(round(t * 100)), pins]) for t, pins in throw.get("pins", [])]
        events.sort(key=lambda e: (e[0], e[1]))
        began = time.monotonic()
        for t, number, values in events:
            wait = began + t - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            with self.lock:
                if generation != self.generation:
                    return
                self.broadcast(number, values)
        time.sleep(recorded.get("settleMs", 2500) / 1000.0)
        with self.lock:
            if generation != self.generation or not self.running or self.current() is not p:
                return
            down = [i for i in throw.get("down", []) if 0 <= i < len(self.standing) and self.standing[i]]
            for i in down:
                self.standing[i] = False
            self.roll(p, len(down), list(self.standing), bool(throw.get("gutter", False)))
