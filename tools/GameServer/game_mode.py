"""The game server's own calls for game_server.py --game: logins from a scenario's accounts,
scripted replies and timed pushes (also cut short), two clients asking for a match on one stage
paired, the match start once both are ready, and the throws relayed between them
(3043 -> 4054, 3044 -> 4055, 3011 -> 4015, 3012 -> 4002). Every request goes to the calls log
as one JSON line. The argument lists and their encoding are game_protocol's."""
import datetime
import json
import threading
import uuid

import game_protocol as gp

EPOCH = datetime.datetime(1, 1, 1, tzinfo=datetime.timezone.utc)


def utc_now_packed():
    delta = datetime.datetime.now(datetime.timezone.utc) - EPOCH
    ticks = (delta.days * 86400 + delta.seconds) * 10_000_000 + delta.microseconds * 10
    return ticks | 1 << 62


def actor(account):
    return [account.get("userId", 0), 0, account.get("login", ""), account.get("profileText", ""),
            0, 0, 0, 0, 0, 0, 0, 0, 0]


def opponent(account):
    return [account.get("userId", 0), account.get("login", ""), account.get("socialId", ""), False,
            account.get("name", ""), account.get("level", 1), account.get("profileText", ""), 0, 0, 0, 0, 0, 0,
            0, account.get("experience", 0), 0, 0, 0, 1, account.get("pinSetId", 0)]


class Game:
    def __init__(self, scenario_path, calls_log):
        with open(scenario_path, encoding="utf-8") as f:
            scenario = json.load(f)
        self.accounts = scenario.get("accounts", {})
        self.replies = scenario.get("replies", {})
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

    def accepts_version(self, version):
        return version == self.version

    def note(self, entry):
        if self.log_file:
            if "client" in entry:
                entry["port"] = entry.pop("client").sock.getsockname()[1]
            with self.lock:
                self.log_file.write(json.dumps(entry, ensure_ascii=False) + "\n")
                self.log_file.flush()

    def send(self, client, number, values, cut=0):
        # "MOVE_PORT" stands for the second listener's port, "MOVE_PORT+n" for it plus n.
        values = [self.move_port + int(v[10:] or 0) if isinstance(v, str) and v.startswith("MOVE_PORT") else v
                  for v in values]
        data = gp.encode_call(number, values)
        if cut:
            data = data[:max(2, len(data) - cut)]
        self.note({"host": client.host, "sent": number, "args": values, "cut": cut})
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
        for number_values in self.replies.get(str(number), []):
            self.send(client, number_values[0], number_values[1])

    def on_3001(self, client, values):
        login = values[0]
        account = self.accounts.get(login)
        if account is None or account.get("refuse"):
            self.send(client, 4001, [False, actor({}), [], 0])
            return
        account = dict(account, login=login)
        with self.lock:
            self.players[client.host] = account
        self.send(client, 4001, [True, actor(account), account.get("items", []), utc_now_packed()])
        friends = [[key, f.get("number", 0), f.get("type", 0), f.get("text1", ""), f.get("text2", ""),
                    f.get("flag1", 0), f.get("flag2", 0), 0] for key, f in account.get("friends", [])]
        self.later(account.get("friendsDelayMs", 0), lambda: self.send(client, 4033, [friends]))
        for push in self.pushes:
            if push.get("login", login) == login:
                self.later(push.get("afterMs", 0),
                           lambda push=push: self.send(client, push["message"], push["args"], push.get("cut", 0)))

    @staticmethod
    def later(ms, action):
        if ms <= 0:
            action()
        else:
            timer = threading.Timer(ms / 1000.0, action)
            timer.daemon = True
            timer.start()

    def on_3003(self, client, values):
        kind, stage = values[0], values[1]
        self.send(client, 4003, [True, 0])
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
            mine, theirs = self.players.get(client.host, {}), self.players.get(other.host, {})
        self.send(client, 4004, [opponent(theirs), [theirs.get("ballId", 0), 0, 0, 0], 0, [], [], [], 0, 0])
        self.send(other, 4004, [opponent(mine), [mine.get("ballId", 0), 0, 0, 0], 0, [], [], [], 0, 0])

    def on_3005(self, client, values):
        with self.lock:
            for key, waiting in list(self.waiting.items()):
                if waiting is client:
                    del self.waiting[key]
            other = self.opponents.pop(client.host, None)
            if other is not None:
                self.opponents.pop(other.host, None)
        if other is not None:
            self.send(other, 4008, [])

    def on_3007(self, client, values):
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
