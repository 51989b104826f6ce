"""What a game run of scripts/play.sh leaves, read back for its checks: the files its closing lines
name ("play: <what it shows>: <path>"), the temporary folder it ran under, and the lines of a game
log that report a fault (an error, a warning or an exception)."""
import os
import re

CLOSING = re.compile(r"play: (.+): (/\S+)$")
# The scripts' log calls at a fault's level, as the stack trace under each message names them.
FAULT_CALLS = ("KorvaEngine.Debug:LogError(", "KorvaEngine.Debug:LogWarning(", "KorvaEngine.Debug:LogException(",
               "KorvaEngine.Debug:LogErrorFormat(", "KorvaEngine.Debug:LogWarningFormat(")
# The engine's own lines at a fault's level (they carry no trace), and exceptions.
FAULT_LINES = re.compile(r"does not have receiver|could not be loaded|^\s*(Unhandled )?[\w.]*Exception\b[:(]")


def closing_files(output):
    """[(what, path)] of a run's closing lines."""
    return [m.groups() for m in (CLOSING.match(line) for line in output.splitlines()) if m]


def missing_files(output):
    """The closing lines' paths that do not exist, and a note when there are none at all."""
    files = closing_files(output)
    if not files:
        return ["no closing line names a file"]
    return ["%s (%s)" % (path, what) for what, path in files if not os.path.exists(path)]


def log_faults(text):
    """The messages of a game log logged as errors, warnings or exceptions."""
    lines = text.splitlines()
    faults = []
    for number, line in enumerate(lines):
        if line.startswith(FAULT_CALLS):
            # The message, then Debug:Internal_Log, then the call.
            faults.append(lines[number - 2] if number >= 2 else line)
        elif FAULT_LINES.search(line):
            faults.append(line)
    return faults


def left_in(folder):
    """What a run left in its temporary folder."""
    return sorted(os.listdir(folder))
