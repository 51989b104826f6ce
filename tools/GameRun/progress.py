#!/usr/bin/env python3
"""What a game run prints while the player plays: a line at each step its log shows (the title's
steps, the lobby, each roll with the total so far, the result screen, the lobby again), and when
no step came for QUIET seconds a line saying what the run still waits on, so that a slow machine
never looks hung.

    with Progress(log_path, stage_steps(user), prefix="play: "):
        status, output = launched.finish(280)

From the command line (scripts/play.sh --lane and --examples), while the process PID runs:

    progress.py lane LOG PID          the lane demo's throws and pins from its log
    progress.py examples DIR PID      each screenshot of the examples' touch script as it is written
"""
import os
import re
import signal
import sys
import threading
import time

QUIET = 10

# The title's steps worth a line (title screen: step N Name); the others pass in well under a second.
TITLE_STEPS = {"OpenTitle": "the title opens", "CheckVersion": "title: the version check with the web API",
               "DownloadBundles": "title: downloading the bundles", "LoadTables": "title: loading the tables",
               "Login": "title: logging in", "ConnectServer": "title: connecting to the game server",
               "Finish": "title: done"}
TITLE = re.compile(r"title screen: step \d+ (\w+)$")
ROLL = re.compile(r"Game session: roll player (\d+) frame (\d+) pins (\d+) gutter (\w+)")
SHEET = re.compile(r"Game session: sheet player (\d+) total (\d+)")


class Rolls:
    """Names each roll of one player from the game's roll and sheet lines: the frame, the pins and
    what they made of the rack (a strike, a spare, a gutter ball), with the total the sheet after
    it gives."""

    def __init__(self, user):
        self.user, self.frame, self.standing, self.ball, self.pending = user, 0, 10, 0, None
        # The roll is at a full rack set up for it: all ten down is a strike, not a spare.
        self.fresh = True

    def roll(self, match):
        if int(match.group(1)) != self.user:
            return None
        frame, pins = int(match.group(2)), int(match.group(3))
        if frame != self.frame:
            self.frame, self.standing, self.ball, self.fresh = frame, 10, 0, True
        self.ball += 1
        self.standing -= pins
        mark = ""
        if self.standing <= 0:
            mark = ", a strike" if self.fresh else ", a spare"
            self.standing, self.fresh = 10, True
        else:
            self.fresh = False
            if match.group(4) == "True":
                mark = ", a gutter ball"
        self.pending = "frame %d, ball %d: %d pin%s%s" % (frame, self.ball, pins, "" if pins == 1 else "s", mark)
        return None

    def sheet(self, match):
        if int(match.group(1)) != self.user or self.pending is None:
            return None
        text, self.pending = "%s (total %s)" % (self.pending, match.group(2)), None
        return text


def title_step(match):
    return TITLE_STEPS.get(match.group(1))


def title_steps():
    return [(TITLE, title_step)]


def stage_steps(user):
    """The steps of a stage run from the title back to the lobby."""
    rolls = Rolls(user)
    return title_steps() + [
        (re.compile(r"phase LobbyPhase entered \(1\)"), "in the lobby"),
        (re.compile(r"stage select: open"), "lobby: the stage-select screen"),
        (re.compile(r"stage entry: the fee is paid"), "the stage starts"),
        (ROLL, rolls.roll), (SHEET, rolls.sheet),
        (re.compile(r"stage result: total"), "the stage's result screen"),
        (re.compile(r"phase LobbyPhase entered \(2\)"), "back in the lobby"),
    ]


def match_steps(user):
    """The steps of one player's match run from the title to the result screen."""
    rolls = Rolls(user)
    return title_steps() + [
        (re.compile(r"phase LobbyPhase entered \(1\)"), "in the lobby"),
        (re.compile(r"phase MatchReadyPhase entered \(1\)"), "asking for a random match"),
        (re.compile(r"phase MatchPlayPhase entered \(1\)"), "paired: the match starts"),
        (ROLL, rolls.roll), (SHEET, rolls.sheet),
        (re.compile(r"phase MatchResultPhase entered \(1\)"), "the match's result screen"),
    ]


def sign_up_steps():
    return title_steps() + [(re.compile(r"phase MatchReadyPhase entered"), "signed up")]


class Silence:
    """When any of several followers last printed: the players of one match wait on each other, so
    one line says what the run still waits on, not one per player."""

    def __init__(self):
        self.lock = threading.Lock()
        self.last_at = time.monotonic()


class Progress:
    """Follows a player's log on a thread of its own while the run plays (a context manager).
    quiet: the seconds without a step after which a line says what the run waits on; None for
    none (a person playing in a window takes their time)."""

    def __init__(self, log, steps, prefix="play: ", out=None, quiet=QUIET, first="the player starts", silence=None,
                 watch=None):
        self.log, self.steps, self.prefix, self.quiet = log, steps, prefix, quiet
        # Called at each look at the log: the steps seen elsewhere (texts to say).
        self.watch = watch
        self.silence = silence or Silence()
        self.out = out or sys.stdout
        self.first = first
        self.stopping = threading.Event()
        self.thread = None
        self.last, self.started = None, 0.0

    def say(self, text, step=True):
        with self.silence.lock:
            self.out.write(self.prefix + text + "\n")
            self.out.flush()
            self.silence.last_at = time.monotonic()
        if step:
            self.last = text

    def __enter__(self):
        self.started = time.monotonic()
        if self.first:
            self.say(self.first)
        self.thread = threading.Thread(target=self.follow, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.thread.join()
        return False

    def line(self, text):
        for pattern, message in self.steps:
            match = pattern.match(text)
            if not match:
                continue
            said = message(match) if callable(message) else message
            if said:
                self.say(said)

    def follow(self):
        position, partial = 0, b""
        while True:
            stopping = self.stopping.wait(0.25)
            try:
                with open(self.log, "rb") as f:
                    f.seek(position)
                    data = f.read()
            except OSError:
                data = b""
            position += len(data)
            lines = (partial + data).split(b"\n")
            partial = lines.pop()
            for raw in lines:
                self.line(raw.decode("utf-8", "replace").rstrip("\r"))
            for said in (self.watch() if self.watch else []):
                self.say(said)
            if stopping:
                return
            now = time.monotonic()
            if self.quiet is not None and now - self.silence.last_at >= self.quiet:
                self.say("still at \"%s\", %d s into the run" % (self.last or "the start", now - self.started), step=False)


def lane_steps():
    """The lane demo's lines worth one: its start, each throw and the pins it left, the frame's end."""
    said = lambda match: match.group(1)
    return [(re.compile(r"LaneBowler: (\d+ pins, first throw at frame \d+|throw \d+ at frame \d+)"), said),
            (re.compile(r"(pins down: .*)"), said), (re.compile(r"LaneBowler: (frame over, .*)"), said)]


def written_shots(folder, described):
    """A watch naming each screenshot once the player has written it whole, with what it shows."""
    seen = set()

    def watch():
        said = []
        try:
            # In the order they were written: several may come between two looks.
            names = sorted((os.stat(os.path.join(folder, n)).st_mtime_ns, n) for n in os.listdir(folder)
                           if n.endswith(".png") and n not in seen)
        except OSError:
            return said
        for _, name in names:
            try:
                with open(os.path.join(folder, name), "rb") as f:
                    f.seek(-8, os.SEEK_END)
                    whole = f.read() == b"IEND\xaeB`\x82"
            except OSError:
                whole = False
            if whole:
                seen.add(name)
                said.append("%s: %s" % (name, described.get(name, "a screenshot of the touch script")))
        return said
    return watch


def running(pid):
    try:
        os.kill(pid, 0)
    except OSError:
        return False
    return True


def main():
    """Follows a run until its process ends; a SIGTERM (the caller's Ctrl-C) stops it silently."""
    mode, path, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(0))
    if mode == "lane":
        follower = Progress(path, lane_steps(), first=None)
    elif mode == "examples":
        import examples_shots
        follower = Progress(os.devnull, [], first=None, watch=written_shots(path, examples_shots.SHOTS))
    else:
        sys.exit("progress.py: no mode " + mode)
    with follower:
        while running(pid):
            time.sleep(0.25)
    return 0


if __name__ == "__main__":
    sys.exit(main())
