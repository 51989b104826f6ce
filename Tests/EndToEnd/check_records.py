#!/usr/bin/env python3
"""check_records.py PLAYER DATA_FOLDER SETUP TOOLS

Runs the player headless on the records level against tools/WebApiServer, three times. Runs 1
and 2 share a preferences folder: run 1 joins (a new login id) and logs in, run 2 restores that
id, logs in with it, links a social account of another login id (which is saved, and logs the
player out keeping items and hints). Run 3 starts from a preferences file whose device key text
has 7 characters. The saved login id is read from the player's preferences file and deciphered
with openssl (Triple DES CBC, the key made of the device identifier's characters, the vector the
first 8 characters of the device key text)."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

DEFAULT_KEY = "KorvaBowlingDeviceKey01"


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output)
    sys.exit(1)


def unescape(text):
    if text == "\\e":
        return ""
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"\\": "\\", "s": " ", "t": "\t", "n": "\n", "r": "\r"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_prefs(path):
    prefs = {}
    with open(path, encoding="utf-8") as store:
        lines = store.read().split("\n")
    if lines[0] != "KorvaPlayerPrefs 1":
        fail("not a preferences file: %s" % path)
    for line in lines[1:]:
        if line:
            kind, key, value = line.split(" ")
            prefs[unescape(key)] = unescape(value)
    return prefs


def decipher(saved, device, key_text):
    import base64
    key = bytes(ord(device[i % len(device)]) for i in range(24)).hex()
    iv = bytes(ord(c) for c in key_text[:8]).hex()
    run = subprocess.run(["openssl", "enc", "-d", "-des-ede3-cbc", "-K", key, "-iv", iv],
                         input=base64.b64decode(saved), capture_output=True)
    if run.returncode != 0:
        fail("openssl does not decipher the saved login id: %s" % run.stderr)
    return run.stdout.decode("utf-8")


def run_player(player, copy, here, data_home, folder):
    environment = dict(os.environ, TZ="UTC", XDG_DATA_HOME=data_home, XDG_CACHE_HOME=os.path.join(folder, "caches"))
    run = subprocess.run([player, "--data", copy, "--frames", "3000", "--touches", os.path.join(here, "Records", "input.txt")],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240, env=environment)
    output = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0:
        fail("the player ended with status %d" % run.returncode, output)
    lines = [line[len("Records: "):] for line in output.splitlines() if line.startswith("Records: ")]
    if "done" not in lines:
        fail("the probe did not finish: %s" % lines, output)
    return lines, output


def prefs_file(data_home):
    found = glob.glob(os.path.join(data_home, "**", "PlayerPrefs.txt"), recursive=True)
    if len(found) != 1:
        fail("one preferences file under %s: %s" % (data_home, found))
    return found[0]


def main():
    player, data, setup, tools = sys.argv[1:5]
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as folder:
        api = subprocess.Popen([sys.executable, os.path.join(tools, "WebApiServer", "web_api_server.py"), "--setup", setup,
                                "--accounts", os.path.join(folder, "accounts.json"), "--log", os.path.join(folder, "posts.log")],
                               stdout=subprocess.PIPE, text=True)
        first = api.stdout.readline()
        if not first.startswith("PORT "):
            api.kill()
            fail("the web-API server did not start")
        try:
            copy = os.path.join(folder, "Data")
            shutil.copytree(data, copy)
            with open(setup, encoding="utf-8") as original:
                lines = [line for line in original.read().splitlines() if not line.startswith(("webApiAddress", "webApiAllowedBases"))]
            address = "http://127.0.0.1:%d/" % int(first.split()[1])
            lines += ["webApiAddress = " + address, "webApiAllowedBases = " + address]
            with open(os.path.join(copy, "GameSetup.txt"), "w", encoding="utf-8") as game_setup:
                game_setup.write("\n".join(lines) + "\n")
            with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
                settings.write("frameRate = 60\n")

            home = os.path.join(folder, "home1")
            first_lines, output = run_player(player, copy, here, home, folder)
            device = [l for l in first_lines if l.startswith("device ")][0][len("device "):]
            joined = [l for l in first_lines if l.startswith("logged in ")]
            if "restored []" not in first_lines or len(joined) != 1:
                fail("run 1 joins and logs in: %s" % first_lines, output)
            login_id = joined[0].split()[2]
            prefs = read_prefs(prefs_file(home))
            key_text = prefs["SaveDeviceKey"]
            expected_key = device if len(device) >= 8 else DEFAULT_KEY
            if key_text != expected_key:
                fail("the device key text is the identifier: %r, %r" % (key_text, device))
            if decipher(prefs["SavedLoginId"], device, key_text) != login_id:
                fail("the saved login id deciphers to the joined one (%s)" % login_id)

            second_lines, output = run_player(player, copy, here, home, folder)
            expected = ["restored [%s]" % login_id, "logged in %s level 1 money 1000" % login_id,
                        "social False [K777777] logged in False", "kept items 2 hints 1"]
            for line in expected:
                if line not in second_lines:
                    fail("run 2 printed no \"%s\": %s" % (line, second_lines), output)
            prefs = read_prefs(prefs_file(home))
            if decipher(prefs["SavedLoginId"], device, key_text) != "K777777":
                fail("the social account's login id is saved")
            if prefs.get("hintCountInGame") != "1":
                fail("the hint count is saved: %s" % prefs)

            # A device key text of 7 characters is replaced by the default text, which keys the save.
            seeded = os.path.join(folder, "home2", os.path.relpath(prefs_file(home), home))
            os.makedirs(os.path.dirname(seeded))
            with open(seeded, "w", encoding="utf-8") as store:
                store.write("KorvaPlayerPrefs 1\ns SaveDeviceKey 1234567\n")
            third_lines, output = run_player(player, copy, here, os.path.join(folder, "home2"), folder)
            joined = [l for l in third_lines if l.startswith("logged in ")]
            if "restored []" not in third_lines or len(joined) != 1:
                fail("run 3 joins and logs in: %s" % third_lines, output)
            prefs = read_prefs(seeded)
            if prefs["SaveDeviceKey"] != DEFAULT_KEY:
                fail("the 7-character device key text is replaced by the default: %r" % prefs["SaveDeviceKey"])
            if decipher(prefs["SavedLoginId"], device, DEFAULT_KEY) != joined[0].split()[2]:
                fail("run 3's login id deciphers under the default key text")
        finally:
            api.kill()
            api.wait()
    print("PASS")


main()
