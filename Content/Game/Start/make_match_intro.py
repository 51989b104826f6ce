#!/usr/bin/env python3
"""Writes the networked match's intro into Prefabs/Match Screens.prefab: a band across the lane
announcing the match (its frame count from the language files' pattern) that pops in, rests and
goes for the length of its clip (Clips/MatchIntro.asset); the match ready phase opens it once the
opponent is found and the match goes on when the clip has ended. Laid out for the 320 x 480
screen, with the start content's atlas and font. Run it after make_result_screens.py.

Usage: make_match_intro.py <Content/Game/Start>"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_result_screens as screens  # noqa: E402  (sets the kit's atlas and font)

kit = screens.kit
obj, script, sprite, transform = kit.obj, kit.script, kit.sprite, kit.transform
INTRO_CLIP = "MatchIntro"
NAME = "Match Intro"


def intro_clip():
    """The band pops in, rests and shrinks away, 1.8 seconds in all."""
    keys = [(0, 0.2), (0.2, 1.1), (0.32, 1), (1.5, 1), (1.8, 0)]
    return {"class": "AnimationClip", "fields": {"m_WrapMode": 1, "m_ScaleCurves": [{"path": "", "curve": {"m_Curve": [
        {"time": t, "value": [v, v, 1], "inSlope": [0, 0, 0], "outSlope": [0, 0, 0]} for t, v in keys]}}]}}


def match_intro(prefab):
    """Drawn over the ready screen, which it leaves in view."""
    at = NAME + "/Band"
    return screens.in_front(obj(NAME, [transform(), script("UIPanel", {"sortByDepth": 1}), script("PanelMatchIntro", {
        "introAnimation": kit.ref(prefab, at, "Animation"), "introClip": INTRO_CLIP,
        "textLabel": kit.ref(prefab, at + "/Text", "UILabel")})],
        [obj("Band", [transform(0, 20), {"class": "Animation", "fields": {
            "m_PlayAutomatically": False, "m_Animations": [{"asset": "Clips/%s.asset" % INTRO_CLIP}]}}],
            [sprite("Back", 0, 0, 320, 110, "white", (0.12, 0.2, 0.45, 0.92), depth=1),
             screens.text("Title", 0, 22, "MatchIntroTitle", size=30, colour=screens.GOLD),
             screens.value("Text", 0, -20, size=16, width=300)])], active=False))


def main():
    folder = sys.argv[1]
    kit.write(folder, "Clips/%s.asset" % INTRO_CLIP, intro_clip())
    path = os.path.join(folder, "Prefabs", screens.MATCH + ".prefab")
    with open(path, encoding="utf-8") as f:
        current = json.load(f)
    kept = [child for child in current["children"] if child.get("name") != NAME]
    kit.write(folder, "Prefabs/%s.prefab" % screens.MATCH, dict(current, children=kept + [match_intro(screens.MATCH)]))


if __name__ == "__main__":
    main()
