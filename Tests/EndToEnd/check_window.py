#!/usr/bin/env python3
"""check_window.py PLAYER DATA_FOLDER SETUP TOOLS TABLE_SET GOLDEN_DIR [--update]

The game in an X11 window on a private Xvfb, played with the mouse as a person would (xdotool),
against the local peers (tools/GameRun): a new player's start-up, the title's first-play panel
clicked away (into the first stage, where the run ends); the same device started again, its title
leading to the lobby, its "Stage" button and the stage-select screen's enter button clicked, the
stage's hint clicked away, a throw made by a mouse swipe once the game logs the player's turn,
and the pins counted. The players' only scripts are their ends: each quits once its last step is logged.
The "Stage" button is held down a moment before it is released: the window then shows it pressed
(shrunk), and its click is in the run's WAV (numpy cross-correlation with the click's clip).

Checked: the lobby as the window shows it (grabbed from the X server) against its golden PNG
(Golden/window_lobby.png, per-channel tolerance); the lobby and the stage entered after the
clicks; the swipe's throw knocked pins down (the game's logged roll), and the window then shows
the lane, not one flat colour. --update writes the golden PNG instead.

Skips (exit 77) without Xvfb or xdotool, or where Xvfb cannot start."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab

SKIP = 77
USER = 7
TOLERANCE = 24          # per channel, for the renderer's rounding
STAGE_BUTTON = (160, 210, 200, 40)  # the lobby's "Stage" button: centre and size in points
CLICK_HEARD = 0.5
MOST_DIFFERENT = 0.01   # share of pixels allowed past the tolerance


class Failure(Exception):
    pass


def fail(message, log=None):
    text = "FAIL: " + message
    if log:
        with open(log, "rb") as f:
            text += "\n" + f.read().decode("utf-8", "replace")[-20000:]
    raise Failure(text)


def start_xvfb(work):
    """A private display on a number Xvfb picks itself; returns (process, ":N") or (None, reason)."""
    read, write = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "wb")
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=log, stderr=subprocess.STDOUT)
    os.close(write)
    number = b""
    deadline = time.monotonic() + 20
    os.set_blocking(read, False)
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        try:
            number += os.read(read, 16)
        except BlockingIOError:
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
    os.close(read)
    if not number.strip():
        xvfb.kill()
        xvfb.wait()
        with open(os.path.join(work, "xvfb.log"), "rb") as f:
            return None, "Xvfb did not start: " + f.read().decode("utf-8", "replace").strip()
    return xvfb, ":" + number.decode().strip()


class Watcher:
    """The player's log as it grows: waits for lines, each wait with its time-out."""

    def __init__(self, launched, log):
        self.launched, self.log = launched, log

    def wait(self, pattern, timeout=120, optional=False):
        """The first match of pattern in the log; None after timeout when optional, else a failure."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(self.log, "rb") as f:
                for line in f.read().decode("utf-8", "replace").splitlines():
                    found = regex.search(line)
                    if found:
                        return found
            if self.launched.process.poll() is not None:
                fail("the player ended (status %d) before logging %r" % (self.launched.process.returncode, pattern),
                     self.log)
            time.sleep(0.1)
        if optional:
            return None
        fail("no log line %r within %d s" % (pattern, timeout), self.log)


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True, timeout=30)


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True,
                         check=True, timeout=30).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def pixel(window, x, y):
    """The window's pixel of a point on the game's 320 x 480 point screen."""
    scale = geometry(window)[2] / 320.0
    return int(round(x * scale)), int(round(y * scale))


def click(window, x, y):
    """A person's tap at a point: the pointer moved there, pressed, held a moment, released."""
    x, y = pixel(window, x, y)
    xdotool("mousemove", "--window", window, x, y, "sleep", "0.1", "mousedown", "1", "sleep", "0.08", "mouseup", "1")


def button_box(window):
    """The "Stage" button's rectangle in the window's pixels."""
    x, y, w, h = STAGE_BUTTON
    left, top = pixel(window, x - w / 2, y - h / 2)
    right, bottom = pixel(window, x + w / 2, y + h / 2)
    return left, top, right, bottom


def hold(window, display, idle):
    """The "Stage" button pressed and held: drawn shrunk while held (its rectangle differs from the
    idle window's), then released, which clicks it."""
    x, y = pixel(window, STAGE_BUTTON[0], STAGE_BUTTON[1])
    xdotool("mousemove", "--window", window, x, y, "sleep", "0.1", "mousedown", "1", "sleep", "0.6")
    box = button_box(window)
    # A loaded machine draws the press's first frames late: the window is looked at again while the
    # button stays held, up to a limit that only a button never drawn pressed reaches.
    deadline = time.monotonic() + 30
    while True:
        share = differing_share(grab(window, display).crop(box), idle.crop(box))
        if share >= 0.05 or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    xdotool("mouseup", "1")
    print("window: %.1f %% of the held button's pixels differ from its idle look" % (100 * share))
    if share < 0.05:
        fail("the held \"Stage\" button is drawn as at rest (%.1f %% of its pixels differ)" % (100 * share))


def check_click(wav):
    """The buttons' click clip is heard in the run's capture."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import game_sound
    rate, samples = game_sound.read_wav(wav)
    here = os.path.dirname(os.path.abspath(__file__))
    click_clip = game_sound.decode_clip(os.path.join(here, "..", "..", "Content", "Game", "Screens", "UISounds", "click.ogg"), rate)
    score = game_sound.ncc_peak(samples, click_clip)
    print("window: the click scores %.2f in the capture" % score)
    if score < CLICK_HEARD:
        fail("the buttons' click is not in the capture (score %.2f)" % score)


def swipe(window):
    """A full backswing straight up the middle, as a finger would throw: down 48 points, then up
    72, a step each twentieth of a second. The throw's power is the backswing's, not the
    stroke's speed, and steps slower than the frames keep every one seen on a loaded machine."""
    scale = geometry(window)[2] / 320.0
    x, y = pixel(window, 160, 300)
    steps = ["mousemove", "--window", window, x, y, "sleep", "0.1", "mousedown", "1"]
    for _ in range(8):
        y += 6 * scale
        steps += ["sleep", "0.05", "mousemove", "--window", window, x, int(y)]
    for _ in range(9):
        y -= 8 * scale
        steps += ["sleep", "0.05", "mousemove", "--window", window, x, int(y)]
    steps += ["sleep", "0.05", "mouseup", "1"]
    xdotool(*steps)


def still(window, display, limit=120):
    """The window once it stopped moving: four grabs a second apart that differ in under half the
    share the golden comparison allows (the status bar's counter changes about 0.2 % every
    second; a slide moves far more). On a loaded machine a slide takes more seconds: a fixed wait
    caught it half way."""
    deadline = time.monotonic() + limit
    last, same = grab(window, display), 0
    while same < 3:
        if time.monotonic() > deadline:
            fail("the window did not keep still for three seconds within %d s" % limit)
        time.sleep(1)
        image = grab(window, display)
        share = differing_share(image, last)
        print("still: %.4f" % share, flush=True)
        same = same + 1 if share < MOST_DIFFERENT / 2 else 0
        last = image
    return last


def grab(window, display):
    """The window's pixels as the X server has them."""
    x, y, w, h = geometry(window)
    return ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=display).convert("RGB")


def differing_share(image, other):
    """The share of pixels of two pictures of one size that differ by more than the tolerance."""
    difference = ImageChops.difference(image, other).convert("L").point(lambda v: 255 if v > TOLERANCE else 0)
    return sum(1 for v in difference.getdata() if v) / float(image.size[0] * image.size[1])


def compare(image, golden, update):
    if update:
        image.save(golden)
        print("check_window: wrote %s" % golden)
        return
    expected = Image.open(golden).convert("RGB")
    if expected.size != image.size:
        fail("the window is %s, its golden PNG %s" % (image.size, expected.size))
    share = differing_share(image, expected)
    if share > MOST_DIFFERENT:
        fail("%.1f %% of the window's pixels differ from %s by more than %d" % (100 * share, golden, TOLERANCE))


def main():
    player, data, setup, tools, table_set, golden_dir = sys.argv[1:7]
    update = "--update" in sys.argv[7:]
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print("check_window: skipped: %s is not installed (scripts/setup.sh installs xvfb and xdotool)" % tool)
            return SKIP
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    from game_run import GameRun
    with tempfile.TemporaryDirectory() as work:
        xvfb, display = start_xvfb(work)
        if xvfb is None:
            print("check_window: skipped: %s" % display)
            return SKIP
        try:
            os.environ["DISPLAY"] = display
            with GameRun(tools, player, data, setup, work) as run:
                tables = stage_game.serve_tables(run, setup, table_set)
                run.start(tables=tables, table_version=stage_game.TABLE_VERSION,
                          game_scenario={"accounts": {"K000001": {"userId": USER, "name": "Bowler 1"}}})
                # A new player's first start: the title's first-play panel clicked away leads into
                # the first stage; the run quits once that is set up.
                first = run.launch("0 wait phase MatchReadyPhase entered\n30 quit\n", frames=1000000,
                                   extra=("--window", "--wait-limit", "600"))
                sign_up(Watcher(first, first.log))
                finish(first)
                # The same device again: the returning player's title leads to the lobby.
                end = "0 wait Game session: roll player %d frame 1 pins\n240 quit\n" % USER
                wav = os.path.join(work, "window.wav")
                launched = run.launch(end, frames=1000000, extra=("--window", "--wait-limit", "600", "--audio-wav", wav))
                play(Watcher(launched, launched.log), display, golden_dir, update)
                finish(launched)
                check_click(wav)
        finally:
            xvfb.kill()
            xvfb.wait()
    return 0


def finish(launched):
    status, _ = launched.finish(120)
    if status != 0:
        fail("the player ended with status %d" % status, launched.log)


def player_window(watch):
    # A search walks every window of the display; one that goes away meanwhile (the last run's
    # window, dropped as its connection closes) ends xdotool with an X error and no answer, which
    # under load failed the run at once: it is asked again until the deadline.
    deadline = time.monotonic() + 60
    while True:
        search = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^korva-player$"],
                                capture_output=True, text=True, timeout=60)
        found = search.stdout.split()
        if found:
            return found[-1]
        if time.monotonic() > deadline:
            fail("no player window appeared (xdotool: %s)" % (search.stderr.strip() or "no window"), watch.log)
        time.sleep(0.2)


def sign_up(watch):
    window = player_window(watch)
    watch.wait(r"title screen: step 16 Finish")
    time.sleep(1)
    click(window, 160, 240)
    watch.wait(r"phase MatchReadyPhase entered")


def play(watch, display, golden_dir, update):
    import stage_game
    window = player_window(watch)
    watch.wait(r"phase LobbyPhase entered \(1\)")
    # The lobby's screens slide in; the picture is taken once they are still.
    idle = still(window, display)
    compare(idle, os.path.join(golden_dir, "window_lobby.png"), update)
    hold(window, display, idle)
    # The stage-select screen's enter button of the centred slot, as the headless stage run taps it,
    # and then the entry popup's play button, each once its screen stands still, as a person taps:
    # a popup takes no touch while it opens, and on a loaded machine a fixed wait ended mid-way.
    still(window, display)
    click(window, *stage_game.ENTER)
    watch.wait(r"stage entry: open")
    still(window, display)
    click(window, *stage_game.PLAY)
    watch.wait(r"stage ready: stage \d+ asked for")
    time.sleep(1.5)
    click(window, 160, 240)
    watch.wait(r"Game session: turn player %d frame 1 roll 1" % USER)
    # As a person would, the swipe is tried again when the ball did not leave the hand.
    for _ in range(3):
        time.sleep(1)
        swipe(window)
        if watch.wait(r"stage play: the ball reached the lane", timeout=20, optional=True):
            break
    rolled = watch.wait(r"Game session: roll player %d frame 1 pins (\d+)" % USER)
    if int(rolled.group(1)) == 0:
        fail("the swipe's throw knocked no pin down", watch.log)
    lane = grab(window, display)
    if len(set(lane.getdata())) < 16:
        fail("the window shows %d colours after the throw" % len(set(lane.getdata())))
    print("window: the lobby as its golden PNG; the swipe knocked %s pins down" % rolled.group(1))


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("check_window: stopped by SIGTERM"))
    try:
        sys.exit(main())
    except Failure as error:
        print(error)
        sys.exit(1)
