#!/usr/bin/env python3
"""Every sprite the shipped content and the game's code name is in its atlas.

A widget whose sprite its atlas lacks draws nothing, without a word at run time. Named by:
- the content's prefabs and scenes: in a component that names its atlas (a sprite, a font),
  every sprite name of its fields, checked against that atlas; in any other component, its
  fields of sprite names (an image button's, a popup list's, a sprite cycler's), checked
  against the atlases of its content folder;
- the game's code: the string tables whose entries it sets as sprite names (CODE_TABLES),
  checked against the start content's atlases.
The atlases are the UIAtlas prefabs the content ships, as the game loads them.

Usage: check_sprite_names.py <source root>"""
import json
import pathlib
import re
import sys

# The code's tables of sprite names: (file under Game/, the table or constant's name).
CODE_TABLES = [
    ("Data/AccountInfoManager.cs", "sGradeIconNames"),  # the grade icons
    ("Data/RankNames.cs", "Names"),  # the league ranks' icons
    ("Screens/Shop/ShopProductSlot.cs", "IconNames"),
    ("Data/SlotMachineInfoManager.cs", "IconNames"),
    ("Screens/SlotMachine/SlotMachinePaytableRow.cs", "BlankSprite"),
    ("Screens/ItemCollectionSlot.cs", "KindSprites"),
]
# Fields outside an atlas's component that hold sprite names.
NAME_FIELD = re.compile(r"^(?:[a-z]+SpriteName|spriteNames)$")
SPRITE_KEYS = ("mSpriteName", "spriteName")


def code_names(game, path, name):
    """The string literals of a table's initializer (nested ones too) or a constant's value."""
    text = (game / path).read_text(encoding="utf-8")
    match = re.search(r"\b%s\s*=\s*" % re.escape(name), text)
    if match is None:
        return None
    rest = text[match.end():]
    if rest.startswith('"'):
        return [re.match(r'"([^"]*)"', rest).group(1)]
    end = rest.find(";")
    return re.findall(r'"([^"]*)"', rest[:end])


def nested_names(value):
    """Every sprite name under a component's fields."""
    if isinstance(value, dict):
        for key, item in value.items():
            if key in SPRITE_KEYS and isinstance(item, str):
                yield item
            else:
                yield from nested_names(item)
    elif isinstance(value, list):
        for item in value:
            yield from nested_names(item)


def field_names(fields):
    for key, value in fields.items():
        if NAME_FIELD.match(key):
            yield from ([value] if isinstance(value, str) else value)


def components(node):
    for component in node.get("components", []):
        yield component
    for child in node.get("children", []):
        yield from components(child)


class ContentFolder:
    def __init__(self, root):
        self.root = root
        self.atlases = {}

    def atlas(self, asset):
        """The sprite names of an atlas prefab, by its content path, or None without one."""
        if asset not in self.atlases:
            path = self.root / asset
            names = None
            if path.is_file():
                for component in components(json.loads(path.read_text(encoding="utf-8"))):
                    if component.get("script") == "UIAtlas":
                        names = {sprite["name"] for sprite in component.get("fields", {}).get("mSprites", [])}
            self.atlases[asset] = names
        return self.atlases[asset]

    def files(self):
        return sorted(p for p in self.root.rglob("*") if p.suffix in (".prefab", ".scene") and p.is_file())


def main():
    source = pathlib.Path(sys.argv[1])
    problems = []
    checked = 0
    start_atlases = set()
    for project in sorted((source / "Content").glob("**/project.json")):
        folder = ContentFolder(project.parent)
        unattached = []
        widget_atlases = set()
        for path in folder.files():
            where = path.relative_to(source)
            for component in components(json.loads(path.read_text(encoding="utf-8"))):
                fields = component.get("fields", {})
                atlas = fields.get("mAtlas")
                if isinstance(atlas, dict) and "asset" in atlas:
                    names = folder.atlas(atlas["asset"])
                    if names is None:
                        problems.append("%s: %s names the atlas %s, which is not in its content"
                                        % (where, component.get("script"), atlas["asset"]))
                        continue
                    if fields.get("mSpriteName") is not None:
                        widget_atlases.add(atlas["asset"])
                    for name in nested_names(fields):
                        checked += 1
                        if name and name not in names:
                            problems.append("%s: %s's sprite \"%s\" is not in %s"
                                            % (where, component.get("script"), name, atlas["asset"]))
                else:
                    unattached += [(where, component.get("script"), name) for name in field_names(fields)]
        known = set()
        for asset in widget_atlases:
            known |= folder.atlas(asset)
        for where, script, name in unattached:
            checked += 1
            if name and name not in known:
                problems.append("%s: %s's sprite \"%s\" is in none of %s"
                                % (where, script, name, ", ".join(sorted(widget_atlases))))
        if project.parent == source / "Content" / "Game" / "Start":
            start_atlases = known
    if not start_atlases:
        problems.append("the start content's widgets name no atlas")
    for path, table in CODE_TABLES:
        names = code_names(source / "Game", path, table)
        if not names:
            problems.append("Game/%s: no table %s of sprite names" % (path, table))
            continue
        for name in names:
            checked += 1
            if name not in start_atlases:
                problems.append("Game/%s: %s's sprite \"%s\" is not in the start content's atlas" % (path, table, name))
    for problem in problems:
        print(problem)
    print("%d sprite names checked, %d problems" % (checked, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
