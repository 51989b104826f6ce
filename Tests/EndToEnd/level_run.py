"""The one way the level checks run the player on a copy of a level's data and read its log.

    checks = Checks()
    with LevelRun(data, "korva-mirror-") as run:
        run.shell(width=320, height=480)                  # the copy's ShellSettings.txt
        status, log = run.play(player, "20 screenshot %s\\n70 quit\\n" % run.path("a.png"), frames=200)
        checks(status == 0, "the player exited with %d" % status)
        for words in probe_lines(log, "Mirror: "):
            ...
        checks.show_log(log)                             # its tail, when something failed
    sys.exit(checks.report("mirror run: all checks passed"))

The players take their user folders (XDG_DATA_HOME, XDG_CACHE_HOME) from the environment, where
CTest gives each test folders of its own (korva_give_tests_own_user_folders); a check whose runs
must not share them passes folders of the run's own in env.
"""
import os
import shutil
import subprocess
import sys
import tempfile


class Checks:
    """The failures of one check, collected as its conditions are tested."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def show_log(self, log, tail=4000):
        """The log's last characters, when something failed: what the player did before."""
        if self.failures:
            sys.stdout.write(log[-tail:])

    def report(self, passed):
        """Prints each failure, or the passed line; the exit status."""
        for failure in self.failures:
            print("FAIL:", failure)
        if self.failures:
            return 1
        print(passed)
        return 0


class LevelRun:
    """A work folder, removed on leaving, holding a copy of the level's data (when given) as Data."""

    def __init__(self, data, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.data = os.path.join(self.work, "Data")
        if data is not None:
            shutil.copytree(data, self.data)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        """Removes the work folder (leaving the with block does)."""
        shutil.rmtree(self.work, ignore_errors=True)

    def path(self, name):
        """A file's path in the work folder (beside the data copy)."""
        return os.path.join(self.work, name)

    def write(self, name, text):
        """Writes a file of the data copy (GameSetup.txt, ServiceSettings.txt ...)."""
        with open(os.path.join(self.data, name), "w", encoding="utf-8") as out:
            out.write(text)

    def shell(self, width=None, height=None, scale=1, frame_rate=60, more=""):
        """The copy's ShellSettings.txt: the screen (when a width is given), the frame rate (None
        leaves the player's own) and more settings' lines."""
        text = ""
        if width is not None:
            text = "screenWidth = %d\nscreenHeight = %d\nscreenScale = %d\n" % (width, height, scale)
        if frame_rate is not None:
            text += "frameRate = %d\n" % frame_rate
        self.write("ShellSettings.txt", text + more)

    def touches(self, text, name="touches.txt"):
        """Writes a touch script into the work folder; its path."""
        path = self.path(name)
        with open(path, "w") as script:
            script.write(text)
        return path

    def play(self, player, touches, frames, extra=(), env=None, timeout=240):
        """Runs the player on the data copy with the touch script's text (None for none); returns
        (exit status, output with standard error)."""
        arguments = [player, "--data", self.data, "--frames", str(frames)] + list(extra)
        if touches is not None:
            arguments += ["--touches", self.touches(touches)]
        run = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                             env=dict(os.environ, **(env or {})))
        return run.returncode, run.stdout.decode("utf-8", "replace")


def probe_lines(log, prefix):
    """What follows the prefix on each of the log's lines that start with it, in order."""
    return [line[len(prefix):] for line in log.splitlines() if line.startswith(prefix)]
