#!/usr/bin/env python3
"""check_bundle_refetch.py PLAYER DATA_FOLDER DOWNLOAD_SERVER

The game's bundle downloader fetching its bundles again from the engine's bundle cache: the real
player on a copy of the game lane's data folder (its probe prepares the bundle table as the title
does), three runs sharing one cache folder and one local download server. The first run downloads
the three bundles of the table; the second, with the same versions, loads them from the cache
without a server hit; the third raises the ball bundle's version and downloads that one alone.
Each run's probe must see the bundles' assets. Read from the server's request log and the
player's log."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_game_lane as lane  # noqa: E402

BUNDLES = ("pinset", "ball", "hurdle")


def run(player, data, cache, base, versions):
    tables = os.path.join(cache, "Korva", "korva-player")
    os.makedirs(tables, exist_ok=True)
    lane.write_table(tables, "ball_table.txt", [[("id", 1), ("image", "ball1"), ("name", "ball1"), ("model", "ball_glow"),
                                                 ("minPower", 750), ("maxPower", 1000), ("leftGain", 100), ("rightGain", 100),
                                                 ("mass", 100), ("loft", 0)]])
    lane.write_table(tables, "pin_table.txt", [[("id", 1), ("image", "pins1"), ("name", "classic"), ("model", "classic")]])
    lane.write_table(tables, "hurdle_table.txt", [[("id", 101), ("type", 1), ("rack", 1), ("pins", 6), ("log", 1)]])
    lane.write_table(tables, "bundle_table.txt", [
        [("name", name), ("enabled", 1), ("location", base + name + ".korva3d"), ("version", versions[name])]
        for name in BUNDLES])
    env = dict(os.environ, XDG_CACHE_HOME=cache, XDG_DATA_HOME=os.path.join(os.path.dirname(cache), "data"))
    # The probe reports the bundles within a few frames of their arrival; nothing is thrown.
    result = subprocess.run([player, "--data", data, "--frames", "300"], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, env=env, timeout=300)
    output = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        lane.fail("the player ended with status %d" % result.returncode, output)
    return output


def main():
    player, data, server_script = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as folder:
        copy, local_player = lane.prepare(player, data, os.path.join(folder, "run"))
        cache = os.path.join(folder, "cache")
        server_log = os.path.join(folder, "server.log")
        server, port = lane.start_server(server_script, os.path.join(data, "Bundles"), server_log)
        try:
            base = "http://127.0.0.1:%d/" % port
            runs = [("first", {"pinset": 1, "ball": 1, "hurdle": 1}, {"pinset": 1, "ball": 1, "hurdle": 1}),
                    ("again", {"pinset": 1, "ball": 1, "hurdle": 1}, {"pinset": 0, "ball": 0, "hurdle": 0}),
                    ("ball version 2", {"pinset": 1, "ball": 2, "hurdle": 1}, {"pinset": 0, "ball": 1, "hurdle": 0})]
            seen = 0
            for what, versions, hits in runs:
                output = run(local_player, copy, cache, base, versions)
                with open(server_log) as log:
                    requests = [line.split()[1] for line in log if line.strip()][seen:]
                seen += len(requests)
                lines = lane.probe_lines(output)
                if "Exception" in output:
                    lane.fail(what + ": a script threw", output)
                if "bundles loaded, complete True" not in lines:
                    lane.fail(what + ": the probe did not get the bundles' assets", output)
                if "ball effect ball_glow(Clone) active False under Effect Anchor" not in lines:
                    lane.fail(what + ": the ball's effect from its bundle is missing", output)
                asked = {name: requests.count("/%s.korva3d" % name) for name in BUNDLES}
                if asked != hits or len(requests) != sum(hits.values()):
                    lane.fail("%s: the server was asked %s, expected %s" % (what, requests, hits), output)
                # A download is written into the engine's cache; a cached version starts none.
                for name in BUNDLES:
                    url = "%s%s.korva3d" % (base, name)
                    started = output.count("starting www download: " + url + "\n")
                    stored = output.count(url + " cached to ")
                    if started != hits[name] or stored != hits[name]:
                        lane.fail("%s: %s downloaded %d times, stored in the cache %d times" % (what, name, started, stored),
                                  output)
        finally:
            server.terminate()
            server.wait()
    print("bundle refetch: the second run loads all three bundles from the cache without a server hit, "
          "a raised version downloads that bundle alone")


if __name__ == "__main__":
    main()
