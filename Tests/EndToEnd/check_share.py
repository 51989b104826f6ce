#!/usr/bin/env python3
"""check_share.py PLAYER DATA_FOLDER

The share level in the player, twice with the same home folder, under de_DE: a tap on its share
button makes the share helper capture the screen and post it on the micro-blogging stand-in,
which answers with a status carrying the posted text. The call log must hold the post with the
English share text and the screenshot's path, the screenshot must be a PNG of the screen's size
(Pillow), the preferences must hold the share time in a form Python reads; the second run, within
the day, must capture and post nothing. While the first run plays, inotify watches the home
folder: the screenshot must appear by a rename, never be written in place under its name (the
share helper polls for the name and must not find half a picture)."""
import ctypes
import datetime
import glob
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading

from PIL import Image

# The game's English texts (Content/Game/Screens/Resources/English.txt): ResultShare2 with no
# stage selected and the score 0, then ResultPostSuffix, whose leading space the text reader trims.
POSTED = "I bowled 0 on !#bowling"


def fail(message, output=""):
    if output:
        print(output[-6000:])
    print("FAIL: " + message)
    sys.exit(1)


IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_TO, IN_CREATE, IN_ISDIR = 0x2, 0x8, 0x80, 0x100, 0x40000000


class FolderWatch:
    """The inotify events (mask, name) of a folder and every folder made under it."""

    def __init__(self, root):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        if self.fd < 0:
            fail("inotify_init1: errno %d" % ctypes.get_errno())
        self.folders = {}
        self.events = []
        self.stopping = False
        self.add(root)
        self.thread = threading.Thread(target=self.loop, daemon=True)
        self.thread.start()

    def add(self, folder):
        wd = self.libc.inotify_add_watch(self.fd, folder.encode(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE)
        if wd >= 0:
            self.folders[wd] = folder
        # Folders made before the watch took hold.
        for entry in os.scandir(folder):
            if entry.is_dir(follow_symlinks=False) and entry.path not in self.folders.values():
                self.add(entry.path)

    def loop(self):
        while not self.stopping:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if not ready:
                continue
            data = os.read(self.fd, 65536)
            offset = 0
            while offset + 16 <= len(data):
                wd, mask, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + length].rstrip(b"\0").decode("utf-8", "replace")
                offset += 16 + length
                self.events.append((mask, name))
                if mask & IN_CREATE and mask & IN_ISDIR and wd in self.folders:
                    self.add(os.path.join(self.folders[wd], name))

    def stop(self):
        self.stopping = True
        self.thread.join()
        os.close(self.fd)


def run(player, copy, here, home, watch=None):
    environment = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", XDG_DATA_HOME=home,
                       XDG_CACHE_HOME=os.path.join(home, "caches"))
    os.makedirs(home, exist_ok=True)
    watcher = FolderWatch(home) if watch is not None else None
    try:
        result = subprocess.run([player, "--data", copy, "--frames", "100000", "--touches", os.path.join(here, "Share", "input.txt")],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240, env=environment)
    finally:
        if watcher is not None:
            watcher.stop()
            watch.extend(watcher.events)
    output = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        fail("the player ended with status %d" % result.returncode, output)
    lines = output.splitlines()
    if not any(line.startswith("Share: tap at frame") for line in lines):
        fail("the tap did not reach the share button", output)
    posts = [line for line in lines if line.startswith("Plugin call: _murmurPostStatusUpdateWithImage(")]
    return output, lines, posts


# As the plugin call log quotes its arguments: control characters as \u escapes.
def quoted(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return '"' + "".join("\\u%04x" % ord(c) if ord(c) < 0x20 else c for c in escaped) + '"'


def json_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def preferences(home):
    found = glob.glob(os.path.join(home, "**", "PlayerPrefs.txt"), recursive=True)
    if len(found) != 1:
        fail("one preferences file under %s: %s" % (home, found))
    entries = {}
    with open(found[0], encoding="utf-8") as f:
        for line in f.read().splitlines()[1:]:
            kind, key, value = line.split(" ", 2)
            entries[key] = value
    return entries


def main():
    player, data = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "Data")
        shutil.copytree(data, copy)
        with open(os.path.join(copy, "ShellSettings.txt"), "w") as settings:
            settings.write("screenWidth = 320\nscreenHeight = 480\nscreenScale = 2\nframeRate = 60\n")
        reply = '{"id":7,"text":%s}' % json_text("RT " + POSTED)
        with open(os.path.join(copy, "ServiceSettings.txt"), "w", encoding="utf-8") as settings:
            settings.write("murmurPlugin = answer _murmurPostStatusUpdateWithImage 2 requestSucceeded %s\n" % reply)
        home = os.path.join(folder, "home")
        started = datetime.datetime.now(datetime.timezone.utc)

        events = []
        output, lines, posts = run(player, copy, here, home, events)
        shots = glob.glob(os.path.join(home, "**", "share_result.png"), recursive=True)
        if len(shots) != 1:
            fail("one screenshot under the home folder: %s" % shots, output)
        named = [mask for mask, name in events if name == "share_result.png"]
        if not any(mask & IN_MOVED_TO for mask in named):
            fail("the screenshot was not renamed into place: %s" % events)
        if any(mask & (IN_MODIFY | IN_CLOSE_WRITE) for mask in named):
            fail("the screenshot was written in place under its name: %s" % events)
        expected = "Plugin call: _murmurPostStatusUpdateWithImage(%s, %s)" % (quoted(POSTED), quoted(shots[0]))
        if posts != [expected]:
            fail("the posts %s, not [%s]" % (posts, expected), output)
        with Image.open(shots[0]) as shot:
            if shot.format != "PNG" or shot.size != (640, 960):
                fail("the screenshot is a %s of %s, not a PNG of 640 x 960" % (shot.format, shot.size))
        if "Share: helper gone at frame" not in output:
            fail("the helper did not finish on the reply", output)
        saved = preferences(home).get("LastShareTime")
        if saved is None:
            fail("no share time in the preferences", output)
        moment = datetime.datetime.fromisoformat(saved.strip().replace("Z", "+00:00"))
        now = datetime.datetime.now(datetime.timezone.utc)
        if moment.tzinfo is None or not started - datetime.timedelta(seconds=1) <= moment <= now + datetime.timedelta(seconds=1):
            fail("the share time %r is not the run's (%s .. %s)" % (saved, started, now))

        output, lines, posts = run(player, copy, here, home)
        if posts:
            fail("the second share within the day posted: %s" % posts, output)
        if "ShareHelper: shared less than a day ago; nothing is captured" not in lines:
            fail("the second share did not finish at once", output)
        if any("does not read" in line for line in lines):
            fail("the stored share time did not read back under de_DE", output)
    print("share: posted once with a 640 x 960 screenshot, time %s stored, the second share within the day captured nothing" % saved)


if __name__ == "__main__":
    main()
