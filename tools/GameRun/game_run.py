#!/usr/bin/env python3
"""The one driver of every run of the game against the local peers.

It starts tools/DownloadServer, tools/GameServer (--game), tools/WebApiServer and
tools/PushServer on free ports (each prints the port it bound to 0), copies the data folder,
writes into the copy GameSetup.txt
(the given setup with the peers' addresses), ShellSettings.txt (frameRate = 60) and
ServiceSettings.txt, runs build/korva-player on it with a touch script, and stops the peers after,
whether the run passed or not.

As a module (the game's end-to-end tests):

    with GameRun(tools, player, data, setup, work) as run:
        run.serve("tables/a.txt", b"...")
        run.start(web_scenario={...}, game_scenario={...}, tables=["tables/a.txt"])
        output = run.play(touches_text, frames=3000)
        run.web_posts()            # the web-API server's log, decrypted

From the command line:

    game_run.py --player build/korva-player --data build/GameData --touches FILE [--frames N]
                [--web-scenario F] [--game-scenario F] [--services F] [--work DIR]

prints the player's output and where the peers' logs went: the --work folder, kept; without
--work a temporary folder, removed after a passed run and kept after a failed one.
"""
import argparse
import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class PeerError(Exception):
    pass


class Silent(subprocess.TimeoutExpired):
    """A player killed for its silence (no log line, no frame), with where it stood then: every
    thread's native stack and the last lines of its log (its temporary folder, with the log, goes
    once the run ends)."""

    def __init__(self, command, timeout, stacks, tail):
        super().__init__(command, timeout)
        self.stacks, self.tail = stacks, tail

    def __str__(self):
        return "%s; it neither logged nor drew a frame that long\n--- its threads before the kill ---\n%s\n" \
               "--- the last lines of its log ---\n%s" % (super().__str__(), self.stacks, self.tail)


class Overdue(Silent):
    """A player still running at its run's deadline (the test's own limit), killed with the same
    report: it may have been slow, not hung."""

    def __str__(self):
        return "%s after %.0f s: still running at its run's deadline\n--- its threads before the kill ---\n%s\n" \
               "--- the last lines of its log ---\n%s" % (self.cmd, self.timeout, self.stacks, self.tail)


def file_size(path):
    """The file's size; -1 when there is none (yet)."""
    try:
        return os.path.getsize(path) if path else -1
    except OSError:
        return -1


def running(pid):
    """Whether the process pid runs (a zombie, left for an init that may not reap it, has ended)."""
    try:
        with open("/proc/%d/stat" % pid, encoding="utf-8", errors="replace") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except (OSError, IndexError):
        return False


def process_tree(pid):
    """pid and every process below it (a prefix such as faketime runs the player as its child)."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name, encoding="utf-8", errors="replace") as f:
                # The command's name, in parentheses, may itself hold spaces and parentheses.
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(name))
    tree, pending = [], [pid]
    while pending:
        tree.append(pending.pop(0))
        pending += sorted(children.get(tree[-1], []))
    return tree


# gdb's lines that tell nothing of where the threads stand.
GDB_NOISE = ("[New LWP", "[Thread debugging", "Using host libthread_db", "[Inferior", "Reading symbols", "Download failed")


def native_stacks(pids, wait):
    """Every thread's native stack of each running process of pids, by one gdb each, all started
    at once and all bounded by one wait of seconds (a faketime parent and its player take no
    longer than one), as {pid: text}; a process's text is a line saying why there are none when
    so. Each gdb runs in a session of its own, so that one still at work after the wait is ended
    with whatever it started."""
    started, stacks = {}, {}
    with contextlib.ExitStack() as outputs:
        for pid in pids:
            out = outputs.enter_context(tempfile.TemporaryFile())
            try:
                started[pid] = out, subprocess.Popen(
                    ["gdb", "-nx", "-batch", "-iex", "set auto-load off", "-iex", "set debuginfod enabled off",
                     "-iex", "set print entry-values no", "-p", str(pid), "-ex", "thread apply all bt"],
                    stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
            except OSError as error:
                stacks[pid] = "no stacks of process %d: gdb could not be run (%s)" % (pid, error.strerror or error)
        deadline = time.monotonic() + wait
        for pid, (out, gdb) in started.items():
            try:
                gdb.wait(timeout=max(0.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                with contextlib.suppress(OSError):
                    os.killpg(gdb.pid, signal.SIGKILL)
                gdb.wait()
                stacks[pid] = "no stacks of process %d: gdb did not finish within %d s" % (pid, wait)
                continue
            out.seek(0)
            text = out.read().decode("utf-8", "replace")
            lines = [line for line in text.splitlines() if line.strip() and not line.startswith(GDB_NOISE)]
            if not any(line.startswith("Thread ") for line in lines):
                stacks[pid] = "no stacks of process %d: gdb could not attach (status %d)\n%s" % (
                    pid, gdb.returncode, "\n".join(lines[-10:]))
            else:
                stacks[pid] = "\n".join(lines)
    return stacks


class Launched:
    """A running player: its process, the file its output goes to and the one it writes a line
    to for every frame (--frame-log)."""

    # How long the stacks of a silent player may take before it is killed anyway (gdb reads
    # a debug build's symbols first, slowly on a loaded machine).
    STACK_WAIT = 120
    # The lines of its log a silent player's report ends with.
    TAIL_LINES = 40

    def __init__(self, process, log, frames=None):
        self.process, self.log, self.frames = process, log, frames
        self.started = time.monotonic()

    def output(self):
        with open(self.log, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def finish(self, timeout, deadline=None):
        """Waits for the player's end; returns (status, output). The player is killed once neither
        its log nor its frame log has grown for timeout seconds: a loaded machine slows a player
        that keeps playing (its frame count and wait limit, on its stepped clock, bound it), and
        one slowed enough goes minutes without a log line between two throws, while a hung one
        draws no more frames. Its native stacks are taken first; they and its log's last lines
        are in the Silent raised. deadline (time.monotonic()): a player still running then is
        killed the same way, however it plays (Overdue), so that a test's own limit, not the
        test runner's kill, ends it and says where it stood; allow STACK_WAIT after it."""
        sizes, changed = None, time.monotonic()
        while True:
            try:
                status = self.process.wait(timeout=1)
                break
            except subprocess.TimeoutExpired:
                pass
            now_sizes = tuple(file_size(path) for path in (self.log, self.frames))
            now = time.monotonic()
            if now_sizes != sizes:
                sizes, changed = now_sizes, now
            elif now - changed > timeout:
                self._kill_with_report(Silent, timeout)
            if deadline is not None and now > deadline:
                self._kill_with_report(Overdue, now - self.started)
        return status, self.output()

    def _kill_with_report(self, kind, seconds):
        tree = process_tree(self.process.pid)
        stacks = native_stacks(tree, self.STACK_WAIT)
        self.kill()
        tail = "\n".join(self.output().splitlines()[-self.TAIL_LINES:])
        raise kind(self.process.args, seconds, "\n".join("process %d:\n%s" % (pid, stacks[pid]) for pid in tree), tail)

    def kill(self):
        """Kills the player with every process below it, and returns once they have ended: a
        prefix such as faketime waits for the player as its child, which its own kill would leave
        running."""
        below = []
        if self.process.poll() is None:
            tree = process_tree(self.process.pid)
            below = tree[1:]
            for pid in tree:
                with contextlib.suppress(OSError):
                    os.kill(pid, signal.SIGKILL)
        self.process.wait()
        # Not this process's children: no wait() tells their end.
        deadline = time.monotonic() + 30
        while any(running(pid) for pid in below) and time.monotonic() < deadline:
            time.sleep(0.05)


class GameRun:
    """host: the address the peers listen on and the players are given (loopback, or the peers'
    side of a test link, bad_link.py); peer_prefix and player_prefix: the commands each peer's and
    player's command line is run under (e.g. ip netns exec NAME); layout_dump: every player it
    launches writes the layout dumps beside its screenshots (KORVA_LAYOUT_DUMP, read by
    Tests/EndToEnd/check_layout.py)."""

    def __init__(self, tools, player, data, setup, work, host="127.0.0.1", peer_prefix=(), player_prefix=(),
                 layout_dump=False):
        self.tools, self.player, self.data, self.setup, self.work = tools, player, data, setup, work
        self.layout_dump = layout_dump
        self.host, self.peer_prefix, self.player_prefix = host, list(peer_prefix), list(player_prefix)
        self.served = os.path.join(work, "served")
        os.makedirs(self.served, exist_ok=True)
        self.peers = []
        self.by_name = {}
        self.players = []
        self.ports = {}
        self.copy = os.path.join(work, "Data")
        self.home = os.path.join(work, "home")
        self.caches = os.path.join(work, "caches")
        self.web_log = os.path.join(work, "web_posts.log")
        self.download_log = os.path.join(work, "downloads.log")
        self.calls_log = os.path.join(work, "game_calls.log")
        self.push_log = os.path.join(work, "push_registrations.log")
        self.accounts = os.path.join(work, "accounts.json")
        self.ledger = os.path.join(work, "ledger.log")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    # A file the download server serves, by its path below the server's root.
    def serve(self, path, data):
        target = os.path.join(self.served, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(data if isinstance(data, bytes) else data.encode("utf-8"))

    # Started by start() when not yet: served files that name other served files need its port first.
    # It serves the data folder's asset bundles under Bundles/, where the game's bundle table
    # places them below the download address.
    def start_download_server(self):
        bundles = os.path.join(self.data, "Bundles")
        if os.path.isdir(bundles) and not os.path.exists(os.path.join(self.served, "Bundles")):
            shutil.copytree(bundles, os.path.join(self.served, "Bundles"))
        if "download" not in self.ports:
            self._start("download", [os.path.join(self.tools, "DownloadServer", "download_server.py"),
                                     "--root", self.served, "--log", self.download_log])

    def url(self, path):
        return "http://%s:%d/%s" % (self.host, self.ports["download"], path.lstrip("/"))

    def _start(self, name, arguments, keep_stdin=False):
        arguments = self.peer_prefix + [sys.executable] + arguments + ["--host", self.host]
        peer = subprocess.Popen(arguments, stdout=subprocess.PIPE,
                                stdin=subprocess.PIPE if keep_stdin else subprocess.DEVNULL, text=True)
        self.peers.append(peer)
        self.by_name[name] = peer
        first = peer.stdout.readline()
        if not first.startswith("PORT "):
            raise PeerError("%s did not start: %r" % (name, first))
        self.ports[name] = int(first.split()[1])
        return self.ports[name]

    def start(self, web_scenario=None, game_scenario=None, tables=(), table_version=1, accounts=None,
              services="", setup_lines=(), logins=20, game_options=()):
        """Starts the peers and writes the data folder copy. tables: paths (with their query) on the
        download server that the version reply lists; accounts: the web API's accounts at start;
        logins: how many of the login ids the web API hands out (K000001 ...) the game server knows;
        game_options: more of the game server's arguments (e.g. --timeout-ms)."""
        self.start_download_server()
        scenario = dict(game_scenario or {})
        known = dict(scenario.get("accounts", {}))
        for number in range(1, logins + 1):
            known.setdefault("K%06d" % number, {"userId": 100 + number, "name": "Bowler %d" % number})
        for login in (accounts or {}):
            known.setdefault(login, {"userId": 900, "name": login})
        scenario["accounts"] = known
        game_file = os.path.join(self.work, "game_scenario.json")
        with open(game_file, "w", encoding="utf-8") as out:
            json.dump(scenario, out)
        game_port = self._start("game", [os.path.join(self.tools, "GameServer", "game_server.py"),
                                         "--game", game_file, "--calls-log", self.calls_log] + list(game_options),
                                keep_stdin=True)
        with open(self.accounts, "w", encoding="utf-8") as out:
            json.dump(accounts or {}, out)
        web = [os.path.join(self.tools, "WebApiServer", "web_api_server.py"), "--setup", self.setup,
               "--accounts", self.accounts, "--ledger", self.ledger, "--log", self.web_log,
               "--table-version", str(table_version), "--game-server", "%s:%d" % (self.host, game_port)]
        for path in tables:
            web += ["--table", self.url(path)]
        if web_scenario:
            web_file = os.path.join(self.work, "web_scenario.json")
            with open(web_file, "w", encoding="utf-8") as out:
                json.dump(web_scenario, out)
            web += ["--scenario", web_file]
        web_port = self._start("web", web)
        self._start("push", [os.path.join(self.tools, "PushServer", "push_server.py"), "--log", self.push_log])
        self._write_data(web_port, services, setup_lines)

    def _write_data(self, web_port, services, setup_lines):
        if os.path.exists(self.copy):
            shutil.rmtree(self.copy)
        shutil.copytree(self.data, self.copy)
        address = "http://%s:%d/" % (self.host, web_port)
        replaced = ("webApiAddress", "webApiAllowedBases", "downloadAddress", "gameServerAddress", "pushAddress")
        with open(self.setup, encoding="utf-8") as original:
            lines = [line for line in original.read().splitlines() if not line.startswith(replaced)]
        lines += ["webApiAddress = " + address, "webApiAllowedBases = " + address,
                  "downloadAddress = " + self.url(""), "gameServerAddress = %s:%d" % (self.host, self.ports["game"]),
                  "pushAddress = http://%s:%d/register" % (self.host, self.ports["push"])]
        lines += list(setup_lines)
        with open(os.path.join(self.copy, "GameSetup.txt"), "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        with open(os.path.join(self.copy, "ShellSettings.txt"), "w", encoding="utf-8") as out:
            out.write("frameRate = 60\n")
        with open(os.path.join(self.copy, "ServiceSettings.txt"), "w", encoding="utf-8") as out:
            out.write(services)

    def play(self, touches, frames=3000, extra=(), timeout=280, clock=None, device=None, env=None, cwd=None):
        """Runs the player on the copy with the touch script's text; returns (status, output).
        clock ("2026-06-01 12:00:00", UTC) starts the player's wall clock there, through faketime,
        for runs whose outcome depends on the day. device, env and cwd: see launch()."""
        launched = self.launch(touches, frames=frames, extra=extra, clock=clock, device=device, env=env, cwd=cwd)
        return launched.finish(timeout)

    def device(self, name=None):
        """A player's own folders: (data copy, XDG_DATA_HOME, XDG_CACHE_HOME, work folder). None is
        the run's own; a name gets a folder of its own below the work folder, its data copy made
        from the run's on first use, so players side by side keep their records and setups apart."""
        if name is None:
            return self.copy, self.home, self.caches, self.work
        folder = os.path.join(self.work, name)
        copy = os.path.join(folder, "Data")
        if not os.path.exists(copy):
            shutil.copytree(self.copy, copy)
        return copy, os.path.join(folder, "home"), os.path.join(folder, "caches"), folder

    def launch(self, touches, frames=3000, extra=(), clock=None, device=None, env=None, cwd=None):
        """Starts the player without waiting for it (several may run at once, each on its own
        device); stop() kills the ones still running. env: more of the player's environment
        (over the device's folders); cwd: its working folder (default the test's own)."""
        copy, home, caches, folder = self.device(device)
        script = os.path.join(folder, "touches.txt")
        with open(script, "w", encoding="utf-8") as out:
            out.write(touches)
        environment = dict(os.environ, TZ="UTC", XDG_DATA_HOME=home, XDG_CACHE_HOME=caches, **(env or {}))
        if self.layout_dump:
            environment["KORVA_LAYOUT_DUMP"] = "1"
        # Its frames tell the driver it still plays; a run that logs its frames itself is read there.
        extra = list(extra)
        frames_log = None
        for at, argument in enumerate(extra):
            if argument == "--frame-log" and at + 1 < len(extra):
                frames_log = extra[at + 1]
            elif argument.startswith("--frame-log="):
                frames_log = argument[len("--frame-log="):]
        if frames_log is None:
            frames_log = os.path.abspath(os.path.join(folder, "frames.txt"))
            extra += ["--frame-log", frames_log]
        command = [self.player, "--data", copy, "--frames", str(frames), "--touches", script] + extra
        if clock:
            command = ["faketime", "-f", "@" + clock] + command
        command = self.player_prefix + command
        launched = Launched(subprocess.Popen(command, stdout=open(os.path.join(folder, "player.log"), "wb"),
                                             stderr=subprocess.STDOUT, env=environment, cwd=cwd),
                            os.path.join(folder, "player.log"), os.path.abspath(os.path.join(cwd or "", frames_log)))
        self.players.append(launched)
        return launched

    def peer(self, name):
        """A started peer's process ("download", "game", "web" or "push")."""
        return self.by_name[name]

    def web_posts(self):
        if not os.path.exists(self.web_log):
            return []
        with open(self.web_log, encoding="utf-8") as log:
            return [json.loads(line) for line in log if line.strip()]

    def game_calls(self):
        if not os.path.exists(self.calls_log):
            return []
        with open(self.calls_log, encoding="utf-8") as log:
            return [json.loads(line) for line in log if line.strip()]

    def push_registrations(self):
        """The push peer's log: one {"path", "members"} (or "error") per registration posted."""
        if not os.path.exists(self.push_log):
            return []
        with open(self.push_log, encoding="utf-8") as log:
            return [json.loads(line) for line in log if line.strip()]

    def downloads(self):
        if not os.path.exists(self.download_log):
            return []
        with open(self.download_log, encoding="utf-8") as log:
            return [line.strip() for line in log if line.strip()]

    def stop(self):
        for launched in self.players:
            launched.kill()
        self.players = []
        for peer in self.peers:
            if peer.poll() is None:
                peer.kill()
            peer.wait()
        self.peers = []
        self.by_name = {}


@contextlib.contextmanager
def on_interrupt():
    """Ctrl-C, or a SIGTERM, as KeyboardInterrupt while the block runs, so that the runs' own exits
    stop their players and peers. The handlers are set explicitly: a shell starts a background job
    with SIGINT ignored, and its script forwards SIGTERM."""
    numbers = (signal.SIGINT, signal.SIGTERM)
    stopped = []

    def interrupted(signum, frame):
        # Once: a second Ctrl-C, or the shell's SIGTERM after the terminal's SIGINT, must not cut
        # the stopping short and leave processes or temporary folders behind.
        for number in numbers:
            signal.signal(number, signal.SIG_IGN)
        stopped.append(signum)
        raise KeyboardInterrupt
    before = {number: signal.signal(number, interrupted) for number in numbers}
    try:
        yield
    finally:
        if not stopped:
            for number, handler in before.items():
                signal.signal(number, handler)


def keep_logs(work, folder, skip=()):
    """Copies the logs of a run's work folder (the players' and the peers', every *.log below it) to
    folder, each at its path below work; skip: paths below work to leave out."""
    for top, _, names in os.walk(work):
        for name in names:
            path = os.path.join(top, name)
            relative = os.path.relpath(path, work)
            if not name.endswith(".log") or relative in skip:
                continue
            target = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)


def with_dumps(shots):
    """The shots' paths and the layout dumps a run with layout_dump writes beside each."""
    return [path for shot in shots for path in (shot, shot[:-len(".png")] + ".widgets.json",
                                                shot[:-len(".png")] + ".gui.json")]


def tell_files(files):
    """The closing lines of a run: each file it left, what it shows, and where it is."""
    for path, what in files:
        print("play: %s: %s" % (what, path))


def table_set_version(table_set):
    """A built table set's version: the name of its folder (tools/TableBuilder's DIR/<version>)."""
    return int(os.path.basename(os.path.normpath(table_set)))


def table_source_version():
    """The version of the game's table source (Content/Game/Tables/tables.json), the set the build
    makes in build/GameTables/<version>."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with open(os.path.join(root, "Content", "Game", "Tables", "tables.json"), encoding="utf-8") as f:
        return json.load(f)["version"]


def table_set_paths(table_set):
    """The download paths of a built table set's files (its index.txt), under its version folder."""
    version = os.path.basename(os.path.normpath(table_set))
    with open(os.path.join(table_set, "index.txt"), encoding="utf-8") as f:
        return {version + "/" + line.strip(): os.path.join(table_set, line.strip()) for line in f if line.strip()}


def serve_table_set(run, table_set):
    """Starts the run's download server with a built table set; returns the paths to list."""
    run.start_download_server()
    paths = table_set_paths(table_set)
    for path, source in paths.items():
        with open(source, "rb") as f:
            run.serve(path, f.read())
    return list(paths)


def new_account(tools, player, data, setup, work, table_set, version):
    """A first run of a new player through the title to its last step: (the web API's accounts,
    its home and caches folders) for a later run to start from."""
    with GameRun(tools, player, data, setup, work) as run:
        tables = serve_table_set(run, table_set)
        run.start(tables=tables, table_version=version)
        status, output = run.play("1 wait title screen: step 16 Finish\n5 quit\n", frames=8000)
        if status != 0:
            raise RuntimeError("the first run ended with status %d\n%s" % (status, output[-12000:]))
        with open(run.accounts, encoding="utf-8") as f:
            return json.load(f), run.home, run.caches


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description="Runs the game headless against the local peers.")
    parser.add_argument("--player", default=os.path.join(root, "build", "korva-player"))
    parser.add_argument("--data", default=os.path.join(root, "build", "GameData"))
    parser.add_argument("--setup", default=os.path.join(root, "Content", "Game", "GameSetup.txt"))
    parser.add_argument("--touches", required=True, help="the touch script")
    parser.add_argument("--frames", type=int, default=3000)
    parser.add_argument("--web-scenario", help="JSON file of the web API's replies (web_api_server.py)")
    parser.add_argument("--game-scenario", help="JSON file of the game server's scenario (game_mode.py)")
    parser.add_argument("--services", help="the services' settings file (ServiceSettings.txt)")
    parser.add_argument("--work", help="folder for the data copy and the peers' logs, kept (default: a new one, "
                                       "removed unless the run fails)")
    args = parser.parse_args()

    def load(path):
        if not path:
            return None
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    services = ""
    if args.services:
        with open(args.services, encoding="utf-8") as f:
            services = f.read()
    with open(args.touches, encoding="utf-8") as f:
        touches = f.read()
    work = args.work or tempfile.mkdtemp(prefix="korva-game-")
    os.makedirs(work, exist_ok=True)
    status = None
    try:
        with GameRun(os.path.join(root, "tools"), args.player, args.data, args.setup, work) as run:
            run.start(web_scenario=load(args.web_scenario), game_scenario=load(args.game_scenario), services=services)
            status, output = run.play(touches, frames=args.frames)
        sys.stdout.write(output)
    finally:
        if args.work or status != 0:
            print("game_run: player status %s; data, logs and peers' logs in %s" % (status, work))
        else:
            shutil.rmtree(work, ignore_errors=True)
            print("game_run: player status 0 (--work DIR keeps the data and the logs)")
    return status


if __name__ == "__main__":
    sys.exit(main())
