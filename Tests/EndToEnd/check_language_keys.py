#!/usr/bin/env python3
"""Every language file of the start content holds every key of the English one.

The localization shows a key it lacks as the key itself, so a text missing from one language
shows its raw key to that language's players. Read as the game reads them: "key = text" lines,
"//" comments, a byte-order mark before the first key, the key ending at the first '=' after
any leading ones, lines without text skipped."""
import pathlib
import sys


def keys(path):
    found = set()
    text = path.read_text(encoding="utf-8")
    if text.startswith("\ufeff"):
        text = text[1:]
    for line in text.splitlines():
        if line.startswith("//"):
            continue
        start = len(line) - len(line.lstrip("="))
        equals = line.find("=", start)
        if equals < 0 or equals + 1 >= len(line):
            continue
        found.add(line[start:equals].strip())
    return found


def main():
    folder = pathlib.Path(sys.argv[1])
    english = keys(folder / "English.txt")
    problems = []
    files = sorted(p for p in folder.glob("*.txt") if p.name != "English.txt")
    if not files:
        problems.append("no language file beside English.txt in " + str(folder))
    for path in files:
        missing = sorted(english - keys(path))
        if missing:
            problems.append("%s lacks %d of English's keys: %s" % (path.name, len(missing), ", ".join(missing[:12])
                                                                   + (" ..." if len(missing) > 12 else "")))
    for problem in problems:
        print(problem)
    print("%d language files against %d English keys, %d problems" % (len(files), len(english), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
