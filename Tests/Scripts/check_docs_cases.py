#!/usr/bin/env python3
"""check_docs_cases.py CHECK_DOCS

The documents check against small trees: each case writes README.md and docs/ files into a fresh
folder and names the problems the check must report (a part of each line), none for a sound tree."""
import importlib.util
import os
import sys
import tempfile

LONG = "word " * 61  # 305 characters

CASES = [
    ("a sound tree",
     {"README.md": "# Top\n\nSee [docs](docs/a.md#second-part) and ![x](pic.png) and [web](https://example.org/none).\n",
      "docs/a.md": "# A\n\n## Second part\n\nBack [up](../README.md#top).\n", "pic.png": ""},
     []),
    ("a missing file",
     {"README.md": "[gone](docs/gone.md)\n"},
     ["README.md:1: docs/gone.md does not exist"]),
    ("a missing heading",
     {"README.md": "[part](docs/a.md#third)\n", "docs/a.md": "# A\n"},
     ["README.md:1: docs/a.md#third names no heading of docs/a.md"]),
    ("an anchor of its own",
     {"README.md": "[row](bench/README.md#row-2)\n", "bench/README.md": "<a id=\"row-2\"></a>\n"},
     []),
    ("a link out of the tree",
     {"README.md": "[out](../../etc/passwd)\n"},
     ["leaves the repository"]),
    ("a long line",
     {"README.md": "# A\n\n" + LONG + "\n"},
     ["README.md:3: a line of 305 characters"]),
    ("a long line in code is allowed",
     {"README.md": "# A\n\n```\n" + LONG + "\n```\n\n    " + LONG + "\n"},
     []),
    ("a long line in docs",
     {"README.md": "", "docs/sub/b.md": "- " + LONG + "\n"},
     ["docs/sub/b.md:1: a line of 307 characters"]),
    ("a README too long",
     {"README.md": "line\n" * 151},
     ["README.md: 151 lines, more than 150"]),
    ("a link inside backticks is text",
     {"README.md": "`[not](a/link.md)`\n"},
     []),
]


def main():
    spec = importlib.util.spec_from_file_location("check_docs", sys.argv[1])
    check_docs = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(check_docs)
    failures = []
    for name, files, expected in CASES:
        with tempfile.TemporaryDirectory() as outer:
            root = os.path.join(outer, "tree")
            for path, text in files.items():
                target = os.path.join(root, path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "w", encoding="utf-8") as f:
                    f.write(text)
            problems = check_docs.check(root)
        missing = [part for part in expected if not any(part in problem for problem in problems)]
        if missing or len(problems) != len(expected):
            failures.append("%s: expected %s, got %s" % (name, expected, problems))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
