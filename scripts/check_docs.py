#!/usr/bin/env python3
"""check_docs.py [REPOSITORY]

Checks the project's documents: README.md, every file under docs/ and bench/README.md. Every
relative link and image resolves to a file of the tree (and a #fragment to a heading or an
<a id> anchor of it), no line outside a code block is longer than LINE_LIMIT characters, and
README.md stays within README_LIMIT lines. Web links are not fetched. Prints each problem as
"file:line: what" and exits 1 if there is any."""
import glob
import os
import re
import sys

LINE_LIMIT = 300
README_LIMIT = 150

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
ANCHOR = re.compile(r"<a\s+id=\"([^\"]+)\"")
FENCE = re.compile(r"^\s*(```|~~~)")


def documents(root):
    found = [os.path.join(root, "README.md"), os.path.join(root, "bench", "README.md")]
    found += sorted(glob.glob(os.path.join(root, "docs", "**", "*.md"), recursive=True))
    return [path for path in found if os.path.isfile(path)]


def slug(heading):
    """The fragment a heading gets: lower case, punctuation dropped, spaces as hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def prose_lines(text):
    """(number, line, in_code) for each line: fenced blocks are code, and so are lines indented by
    four spaces that follow a blank line or another such line."""
    in_fence = False
    after_blank_or_code = True
    for number, line in enumerate(text.split("\n"), 1):
        if FENCE.match(line):
            in_fence = not in_fence
            yield number, line, True
            continue
        code = in_fence or (line.startswith("    ") and after_blank_or_code)
        yield number, line, code
        after_blank_or_code = code or not line.strip()


def anchors(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = set()
    for _, line, code in prose_lines(text):
        if code:
            continue
        if line.startswith("#"):
            found.add(slug(line.lstrip("#")))
        found.update(ANCHOR.findall(line))
    return found


def check(root):
    problems = []
    root = os.path.abspath(root)
    for path in documents(root):
        name = os.path.relpath(path, root)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        lines = text.split("\n")
        if text.endswith("\n"):
            lines = lines[:-1]
        if name == "README.md" and len(lines) > README_LIMIT:
            problems.append("%s: %d lines, more than %d" % (name, len(lines), README_LIMIT))
        for number, line, code in prose_lines(text):
            if code:
                continue
            if len(line) > LINE_LIMIT:
                problems.append("%s:%d: a line of %d characters, more than %d" % (name, number, len(line), LINE_LIMIT))
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"[a-z][a-z0-9+.-]*:", target):
                    continue
                file_part, _, fragment = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                if not linked.startswith(root + os.sep) and linked != root:
                    problems.append("%s:%d: %s leaves the repository" % (name, number, target))
                elif not os.path.exists(linked):
                    problems.append("%s:%d: %s does not exist" % (name, number, target))
                elif fragment and linked.endswith(".md") and fragment not in anchors(linked):
                    problems.append("%s:%d: %s names no heading of %s" % (name, number, target,
                                                                          os.path.relpath(linked, root)))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("check_docs: %d documents, every link resolves and every line is within its limit" % len(documents(root)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
