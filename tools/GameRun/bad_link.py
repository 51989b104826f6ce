"""A bad network link between two network namespaces of this machine, for the game's runs over it.

    with BadLink(work, delay="100+20", loss=5) as link:
        run = GameRun(..., host=link.peer_address, peer_prefix=link.peers, player_prefix=link.players)

The peers' namespace and the players' namespace each have one veth end; a third namespace, the
wire, holds the other ends, each on a bridge of its own with a tap device, and the two taps are
joined by vde_switch (a hub on tap A) and wirefilter (to tap B), which delays every frame both
ways by the delay in milliseconds, plus or minus the jitter (the kernel here has no netem). An
nftables rule on the wire's bridges drops the given percentage of IP packets as they leave either
host, once per direction. The namespaces, the switch and the filter are removed on leaving, whether
the run passed or not.

BadLink.unavailable() says why such a link cannot be made here (not root, a tool missing, network
namespaces refused), or None."""
import os
import shutil
import subprocess
import sys
import time

PEER_ADDRESS = "10.0.77.1"
PLAYER_ADDRESS = "10.0.77.2"
TOOLS = ("ip", "nft", "vde_switch", "wirefilter")
COMMAND_TIMEOUT = 20


def _run(arguments, stdin=None):
    done = subprocess.run(arguments, input=stdin, capture_output=True, text=True, timeout=COMMAND_TIMEOUT)
    if done.returncode != 0:
        raise OSError("%s: %s" % (" ".join(arguments), (done.stderr or done.stdout).strip()))
    return done.stdout


class BadLink:
    def __init__(self, work, delay="100+20", loss=5):
        self.work, self.delay, self.loss = work, delay, loss
        tag = "%d" % os.getpid()
        self.wire, self.peer_ns, self.player_ns = ("korva-%s-%s" % (role, tag) for role in ("wire", "peers", "players"))
        self.peer_address, self.player_address = PEER_ADDRESS, PLAYER_ADDRESS
        self.peers = ["ip", "netns", "exec", self.peer_ns]
        self.players = ["ip", "netns", "exec", self.player_ns]
        self.made = []
        self.processes = []
        self.switch_log = os.path.join(work, "vde_switch.log")
        self.filter_log = os.path.join(work, "wirefilter.log")

    @staticmethod
    def unavailable():
        if not hasattr(os, "geteuid") or os.geteuid() != 0:
            return "network namespaces need root"
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        if missing:
            return "missing %s (scripts/setup.sh installs iproute2, nftables, vde-switch, vde-wirefilter)" % \
                ", ".join(missing)
        name = "korva-probe-%d" % os.getpid()
        try:
            _run(["ip", "netns", "add", name])
        except (OSError, subprocess.TimeoutExpired) as error:
            return "ip netns add failed: %s" % error
        _run(["ip", "netns", "del", name])
        return None

    def __enter__(self):
        try:
            self._make()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _make(self):
        for ns in (self.wire, self.peer_ns, self.player_ns):
            _run(["ip", "netns", "add", ns])
            self.made.append(ns)
            _run(["ip", "-n", ns, "link", "set", "lo", "up"])
        wire = ["ip", "-n", self.wire]
        _run(wire + ["link", "add", "wp", "type", "veth", "peer", "name", "p0", "netns", self.peer_ns])
        _run(wire + ["link", "add", "wc", "type", "veth", "peer", "name", "c0", "netns", self.player_ns])
        for tap, bridge, veth in (("ta", "bp", "wp"), ("tb", "bc", "wc")):
            _run(wire + ["tuntap", "add", tap, "mode", "tap"])
            _run(wire + ["link", "add", bridge, "type", "bridge"])
            _run(wire + ["link", "set", veth, "master", bridge])
            _run(wire + ["link", "set", tap, "master", bridge])
            for device in (tap, bridge, veth):
                _run(wire + ["link", "set", device, "up"])
        for ns, device, address in ((self.peer_ns, "p0", self.peer_address),
                                    (self.player_ns, "c0", self.player_address)):
            _run(["ip", "-n", ns, "addr", "add", address + "/24", "dev", device])
            _run(["ip", "-n", ns, "link", "set", device, "up"])
        # Loss on IP only: ARP gets through, so a lost packet is the link's, not a lookup's.
        _run(["ip", "netns", "exec", self.wire, "nft", "-f", "-"], stdin="""
table bridge korva_loss {
  chain forward {
    type filter hook forward priority 0; policy accept;
    iifname { "wp", "wc" } ether type ip numgen random mod 100 < %d counter drop
  }
}
""" % self.loss)
        socket_dir = os.path.join(self.work, "vde")
        self._spawn(["vde_switch", "--hub", "--tap", "ta", "--sock", socket_dir], self.switch_log)
        self._await(lambda: os.path.exists(os.path.join(socket_dir, "ctl")), "vde_switch's socket", self.switch_log)
        self._spawn(["wirefilter", "-v", "%s:tap://tb" % socket_dir, "-d", self.delay], self.filter_log)
        self._await(self._reachable, "the peers' side over the link", self.filter_log)

    def _spawn(self, command, log):
        # Standard input stays open: both read commands from it and end at its end.
        with open(log, "wb") as out:
            process = subprocess.Popen(["ip", "netns", "exec", self.wire] + command, stdin=subprocess.PIPE,
                                       stdout=out, stderr=subprocess.STDOUT)
        self.processes.append(process)

    def _await(self, ready, what, log, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for process in self.processes:
                if process.poll() is not None:
                    raise OSError("%s ended with status %d: %s" % (process.args[4], process.returncode, _tail(log)))
            if ready():
                return
            time.sleep(0.2)
        raise OSError("no %s within %d s: %s" % (what, timeout, _tail(log)))

    def _reachable(self):
        return self.round_trip() is not None

    def round_trip(self):
        """Seconds for one TCP connection attempt from the players' side to a closed port of the
        peers' side (refused: one round trip), or None when nothing came back within 3 s."""
        probe = ("import socket,time\ns=socket.socket();s.settimeout(3);t=time.monotonic()\n"
                 "try:\n s.connect((%r,9))\nexcept ConnectionRefusedError:\n print(time.monotonic()-t)\n"
                 "except OSError:\n pass\n" % self.peer_address)
        out = subprocess.run(self.players + [sys.executable, "-c", probe], capture_output=True, text=True,
                             timeout=COMMAND_TIMEOUT).stdout.strip()
        return float(out) if out else None

    def dropped(self):
        """Packets the loss rule has dropped so far."""
        listing = _run(["ip", "netns", "exec", self.wire, "nft", "list", "table", "bridge", "korva_loss"])
        words = listing.split()
        return int(words[words.index("packets") + 1])

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait()
        self.processes = []
        for ns in reversed(self.made):
            try:
                _run(["ip", "netns", "del", ns])
            except (OSError, subprocess.TimeoutExpired) as error:
                sys.stderr.write("bad_link: %s\n" % error)
        self.made = []


def _tail(path):
    try:
        with open(path, "rb") as f:
            return f.read()[-2000:].decode("utf-8", "replace").strip()
    except OSError:
        return ""
