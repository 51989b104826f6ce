#!/usr/bin/env python3
"""Every text key the game's scripts look up has an English text.

The localization shows a key it lacks as the key itself, so a key a script names and English.txt
lacks puts the raw key on the player's screen. The keys are read from the scripts' own source:
the first argument of each lookup (Get, Format, Localize) on the localization, resolved through
the string constants and constant arrays the scripts declare, both sides of a choice (a ? b : c).
A key built at run time from a pattern (string.Format of a constant, or a constant prefix and a
value) is checked for every value the shipped content gives it, from the tables, the prefabs'
fields or an enumeration. A pattern the check does not know, or a lookup whose key it cannot
read, is named so that it is given its values here.

Usage: check_text_keys.py <repository root>"""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_language_keys import keys as language_keys  # noqa: E402

LOOKUP = re.compile(r"\b(Localization\.instance|Localization|(?P<local>[A-Za-z_]\w*))\.(Get|Format|Localize)\(")
LOCALIZATION_LOCAL = re.compile(r"\bLocalization\s+([A-Za-z_]\w*)\s*[=,)]")
CONSTANT = re.compile(r"\b(?:const|static\s+readonly)\s+string\s+([A-Za-z_]\w*)\s*=\s*([^;]+);")
CONSTANT_ARRAY = re.compile(r"\bstatic\s+readonly\s+string\[\]\s+([A-Za-z_]\w*)\s*=\s*(?:new\s+string\[\]\s*)?\{([^}]*)\}")
# A method that only returns a key (overrides of one name are all taken: any may run).
RETURNING = re.compile(r"\bstring\s+([A-Za-z_]\w*)\(\)\s*\{\s*return\s+([^;]+);\s*\}")
CLASS = re.compile(r"\b(?:class|struct)\s+([A-Za-z_]\w*)")
STRING = re.compile(r'^"((?:[^"\\]|\\.)*)"$')
# Where the content gives a run-time key its values: the pattern with {0} for the value.
WILD = "{0}"


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r'//[^\n]*|("(?:[^"\\\n]|\\.)*")', lambda m: m.group(1) or "", text)


def argument(text, start):
    """The first argument of the call whose '(' is just before start, and whether it was found."""
    depth, i, in_string = 0, start, False
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return text[start:i].strip()
            depth -= 1
        elif c == "," and depth == 0:
            return text[start:i].strip()
        i += 1
    return None


def split_top(expression, separator):
    parts, depth, current, in_string, i = [], 0, "", False, 0
    while i < len(expression):
        c = expression[i]
        if in_string:
            current += c
            if c == "\\" and i + 1 < len(expression):
                current += expression[i + 1]
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            current += c
        elif c in "([{":
            depth += 1
            current += c
        elif c in ")]}":
            depth -= 1
            current += c
        elif depth == 0 and expression.startswith(separator, i):
            parts.append(current.strip())
            current = ""
            i += len(separator)
            continue
        else:
            current += c
        i += 1
    parts.append(current.strip())
    return parts


class Scripts:
    def __init__(self, root):
        self.constants = {}  # (class, name) -> expression
        self.arrays = {}  # (class, name) -> [expression]
        self.methods = {}  # name -> [(classes, expression)]
        self.files = []
        for path in sorted((root / "Game").rglob("*.cs")):
            text = strip_comments(path.read_text(encoding="utf-8-sig"))
            classes = CLASS.findall(text)
            self.files.append((path, text, classes))
            for name, value in CONSTANT.findall(text):
                for owner in classes:
                    self.constants.setdefault((owner, name), (classes, value.strip()))
            for name, value in RETURNING.findall(text):
                self.methods.setdefault(name, []).append((classes, value.strip()))
            for name, values in CONSTANT_ARRAY.findall(text):
                for owner in classes:
                    self.arrays.setdefault((owner, name), (classes, [v.strip() for v in split_top(values, ",") if v.strip()]))

    def lookup(self, table, classes, name):
        if "." in name:
            owner, _, member = name.rpartition(".")
            return table.get((owner.split(".")[-1], member))
        for owner in classes:
            if (owner, name) in table:
                return table[(owner, name)]
        return None

    def keys(self, expression, classes, depth=0):
        """The keys an expression can be: plain texts, or patterns with {0} for a run-time part.
        None when the expression is not built from the scripts' constants."""
        expression = expression.strip()
        if depth > 20:
            return None
        while expression.startswith("(") and argument(expression, 1) == expression[1:-1].strip():
            expression = expression[1:-1].strip()
        choice = split_top(expression, "?")
        if len(choice) == 2:
            branches = split_top(choice[1], ":")
            if len(branches) == 2:
                found = [self.keys(b, classes, depth + 1) for b in branches]
                return None if None in found else found[0] + found[1]
        literal = STRING.match(expression)
        if literal:
            return [literal.group(1)]
        call = re.match(r"^string\.Format\((.*)\)$", expression, re.S)
        if call:
            args = split_top(call.group(1), ",")
            if args and args[0].endswith("InvariantCulture"):
                args = args[1:]
            patterns = self.keys(args[0], classes, depth + 1) if args else None
            if patterns is None:
                return None
            return [re.sub(r"\{\d+(?:[:,][^}]*)?\}", WILD, p) for p in patterns]
        pieces = split_top(expression, "+")
        if len(pieces) > 1:
            results = [""]
            known = False
            for piece in pieces:
                found = self.keys(piece, classes, depth + 1)
                if found is None:
                    found = [WILD]
                else:
                    known = True
                results = [r + f for r in results for f in found]
            return [re.sub(r"(\{0\})+", WILD, r) for r in results] if known else None
        element = re.match(r"^([A-Za-z_][\w.]*)\[.*\]$", expression, re.S)
        if element:
            entry = self.lookup(self.arrays, classes, element.group(1))
            if entry is None:
                return None
            owner_classes, values = entry
            found = [self.keys(v, owner_classes, depth + 1) for v in values]
            return None if None in found else [k for f in found for k in f]
        method = re.match(r"^([A-Za-z_]\w*)\(\)$", expression)
        if method:
            bodies = self.methods.get(method.group(1))
            if not bodies:
                return None
            found = [self.keys(value, owner_classes, depth + 1) for owner_classes, value in bodies]
            return None if None in found else [k for f in found for k in f]
        if re.match(r"^[A-Za-z_][\w.]*$", expression):
            entry = self.lookup(self.constants, classes, expression)
            if entry is None:
                return None
            owner_classes, value = entry
            return self.keys(value, owner_classes, depth + 1)
        return None

    def lookups(self):
        """(file, line, expression, keys or None) of every lookup on the localization."""
        for path, text, classes in self.files:
            if path.name == "Localization.cs":
                continue
            locals_ = set(LOCALIZATION_LOCAL.findall(text))
            for match in LOOKUP.finditer(text):
                local = match.group("local")
                if local is not None and local not in locals_:
                    continue
                if match.group(1) == "Localization" and match.group(3) != "Localize":
                    continue
                expression = argument(text, match.end())
                if not expression:
                    continue
                # A key the script compares with what came back is one it reads as optional.
                if re.search(r"[!=]=\s*%s\b" % re.escape(expression), text):
                    continue
                line = text.count("\n", 0, match.start()) + 1
                yield path, line, expression, self.keys(expression, classes)


def table_column(tables, table, column):
    return [str(row[column]) for row in tables["tables"][table] if column in row]


def prefab_fields(root, field):
    values = set()
    for path in (root / "Content").rglob("*.prefab"):
        for value in re.findall(r'"%s":\s*(-?\d+)' % field, path.read_text(encoding="utf-8")):
            values.add(value)
    return sorted(values)


def enum_members(path, name):
    """(member, value) of an enumeration of the scripts."""
    text = strip_comments(path.read_text(encoding="utf-8-sig"))
    body = re.search(r"enum\s+%s\s*\{([^}]*)\}" % name, text).group(1)
    return re.findall(r"([A-Za-z_]\w*)\s*=\s*(-?\d+)", body)


def fill(pattern, values):
    """The keys of a pattern, each value a tuple for the pattern's run-time parts in order."""
    keys = []
    for value in values:
        key = pattern
        for part in value:
            key = key.replace(WILD, str(part), 1)
        keys.append(key)
    return keys


def pattern_keys(root):
    """The keys each run-time key pattern makes in the shipped game."""
    game = root / "Game"
    tables = json.loads((root / "Content" / "Game" / "Tables" / "tables.json").read_text(encoding="utf-8"))
    # The in-game item slots' codes, as the lane screens' prefabs and the item enumeration give them.
    items = sorted(set(prefab_fields(root, "itemCode"))
                   | {v for _, v in enum_members(game / "Data" / "CommonDefine.cs", "InGameItem")}, key=int)
    # The goods kinds a reward row can pay.
    kinds = [v for _, v in enum_members(game / "Data" / "CommonDefine.cs", "GoodsKind")]
    # The title screen's steps by name, and "None" for no step.
    steps = ["None"] + [m for m, _ in enum_members(game / "Flow" / "TitlePhase.cs", "StepId")]
    # Each reminder's id and its count of variants, as the push manager asks for them.
    push = strip_comments((game / "Data" / "PushManager.cs").read_text(encoding="utf-8-sig"))
    reminders = [(i, v) for i, n in re.findall(r"\bText\((\d+),\s*(\d+)\)", push) for v in range(int(n))]
    return {
        "ItemTitle{0}": fill("ItemTitle{0}", [(i,) for i in items]),
        "ItemDescription{0}": fill("ItemDescription{0}", [(i,) for i in items]),
        "RewardKind{0}": fill("RewardKind{0}", [(k,) for k in kinds]),
        "TitleStep{0}": fill("TitleStep{0}", [(s,) for s in steps]),
        "TitleStepText{0}": fill("TitleStepText{0}", [(s,) for s in steps]),
        # Places 1 to 3 have texts of their own; the others share the numbered one.
        "SharePlace{0}": fill("SharePlace{0}", [(p,) for p in (1, 2, 3)]),
        # The strikes in a row a game can hold: none to twelve.
        "StrikeRun{0}": fill("StrikeRun{0}", [(n,) for n in range(13)]),
        "Push/Reminder{0}_{0}": fill("Push/Reminder{0}_{0}", reminders),
    }


def main():
    root = pathlib.Path(sys.argv[1])
    english = language_keys(root / "Content" / "Game" / "Screens" / "Resources" / "English.txt")
    scripts = Scripts(root)
    patterns = pattern_keys(root)
    problems, unread, checked = [], [], 0
    for path, line, expression, found in scripts.lookups():
        where = "%s:%d" % (path.relative_to(root), line)
        if found is None:
            unread.append("%s: %s" % (where, expression))
            continue
        for key in found:
            if WILD not in key:
                checked += 1
                if key not in english:
                    problems.append("%s: \"%s\" has no English text" % (where, key))
                continue
            if not patterns.get(key):
                problems.append("%s: the key pattern \"%s\" has no values in this check" % (where, key))
                continue
            for made in patterns[key]:
                checked += 1
                if made not in english:
                    problems.append("%s: \"%s\" has no English text" % (where, made))
    for problem in problems:
        print(problem)
    for entry in unread:
        print("not read (a key from data or a parameter): " + entry)
    print("%d keys checked against %d English texts, %d lookups not read, %d problems"
          % (checked, len(english), len(unread), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
