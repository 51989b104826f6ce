#!/usr/bin/python3
"""Two players on one machine over the legacy networking layer.

  check_legacy_network.py PLAYER DATA

Starts a host player (LEGACYNET_ROLE=host) that binds a port the system picks and prints it,
then a client player connecting to that port; reads both logs' "NetProbe: " lines. Prints one
"ok ..." or "FAIL ..." line per check and exits 1 when any failed.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

failures = 0


def check(condition, text):
    global failures
    print(("ok " if condition else "FAIL ") + text)
    if not condition:
        failures += 1


def probe_lines(text):
    return [line.split("NetProbe: ", 1)[1].strip() for line in text.splitlines() if "NetProbe: " in line]


def main():
    player, data = [os.path.abspath(a) for a in sys.argv[1:3]]
    with tempfile.TemporaryDirectory() as folder:
        host_log = open(os.path.join(folder, "host.log"), "w+")
        host_env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "host"), LEGACYNET_ROLE="host")
        host = subprocess.Popen([player, "--data", data, "--frames", "2000000"], cwd=data, env=host_env,
                                stdout=host_log, stderr=subprocess.STDOUT)
        port = None
        # The host prints the port it bound; the wait ends on that line or on the host's exit.
        while port is None and host.poll() is None:
            host_log.flush()
            with open(host_log.name) as reading:
                found = re.search(r"NetProbe: PORT (\d+)", reading.read())
            if found:
                port = found.group(1)
            else:
                time.sleep(0.05)
        check(port is not None and port != "0", "host bound port %s" % port)
        client_lines = []
        if port is not None:
            client_env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "client"), LEGACYNET_ROLE="client",
                              LEGACYNET_PORT=port)
            client = subprocess.run([player, "--data", data, "--frames", "2000000"], cwd=data, env=client_env,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            client_text = client.stdout.decode("utf-8", "replace")
            client_lines = probe_lines(client_text)
            check(client.returncode == 0, "client exit status %d" % client.returncode)
        try:
            host.wait(timeout=60)
        except subprocess.TimeoutExpired:
            host.kill()
            host.wait()
        host_log.seek(0)
        host_lines = probe_lines(host_log.read())
        check(host.returncode == 0, "host exit status %s" % host.returncode)

    print("host:", host_lines[:12])
    print("client:", [l for l in client_lines if not l.startswith("seen")][:12])
    check("OnServerInitialized(0)" in host_lines, "host: OnServerInitialized(0)")
    check("OnPlayerConnected(1)" in host_lines, "host: OnPlayerConnected(1)")
    check("OnConnectedToServer" in client_lines, "client: OnConnectedToServer")
    # The buffered call was made before the client existed: it reaches the late joiner from the server.
    check(any(l.startswith("Say 'buffered hello from the host' from 0 view SceneID: 1 Level Prefix: 0") for l in client_lines),
          "client: the buffered call's text, from player 0 on the scene view")
    check(any(l.startswith("Say 'direct hello to 1' from 0") for l in client_lines), "client: the direct call")
    check(any(l == "Reply 'thanks' 42 from 1" for l in host_lines), "host: the client's call to the server with its arguments")
    # The host moved its view's Transform 200 times by 0.25; the client saw it arrive in order.
    seen = [float(l.split()[1]) for l in client_lines if l.startswith("seen ")]
    check(len(seen) >= 2 and seen == sorted(seen) and abs(seen[-1] - 50.0) < 1e-3,
          "client: the synchronized Transform followed the host to x = 50 in order (%d states, last %s)" %
          (len(seen), seen[-1] if seen else None))
    check("OnPlayerDisconnected(1)" in host_lines, "host: OnPlayerDisconnected(1)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
