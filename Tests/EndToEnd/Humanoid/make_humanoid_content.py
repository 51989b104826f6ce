#!/usr/bin/env python3
"""Writes the humanoid level's content files (run from anywhere; the files land beside this one).

The figure is the symmetric T-pose figure of the human model's own tests: 24 body bones and 15
finger bones a hand, every transform unturned, the figure's left on -x and its face toward +z.
The clips keep the root's height in the pose and the states leave the feet to the clips (the
clips have no goal curves). Its transforms carry the human bones' names (fingers "LeftThumb1" .. "RightLittle3"). The clips
are humanoid curves (tools/AnimatorCompiler/README.md): Idle breathes and sways, Walk swings legs
and arms while its root moves 1.2 forward a cycle, Reach raises the right arm.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FINGERS = ("Thumb", "Index", "Middle", "Ring", "Little")
PHALANGES = ("Proximal", "Intermediate", "Distal")

# name, parent, human bone, global position
FIGURE = [("Hips", None, "Hips", (0, 1.0, 0)), ("Spine", "Hips", "Spine", (0, 1.1, 0)),
          ("Chest", "Spine", "Chest", (0, 1.3, 0)), ("Neck", "Chest", "Neck", (0, 1.5, 0)),
          ("Head", "Neck", "Head", (0, 1.6, 0)), ("Jaw", "Head", "Jaw", (0, 1.58, 0.05)),
          ("LeftEye", "Head", "LeftEye", (-0.03, 1.65, 0.08)), ("RightEye", "Head", "RightEye", (0.03, 1.65, 0.08))]
for side, sx in (("Left", -1), ("Right", 1)):
    FIGURE += [(side + "Shoulder", "Chest", side + "Shoulder", (0.05 * sx, 1.45, 0)),
               (side + "UpperArm", side + "Shoulder", side + "UpperArm", (0.18 * sx, 1.45, 0)),
               (side + "LowerArm", side + "UpperArm", side + "LowerArm", (0.45 * sx, 1.45, 0)),
               (side + "Hand", side + "LowerArm", side + "Hand", (0.7 * sx, 1.45, 0))]
    for f, finger in enumerate(FINGERS):
        base = (0.73 * sx, 1.45, 0.04) if f == 0 else (0.78 * sx, 1.45, 0.03 - 0.02 * f)
        step = (0.02 * sx, 0, 0.02) if f == 0 else (0.025 * sx, 0, 0)
        previous = side + "Hand"
        for p, phalanx in enumerate(PHALANGES):
            name = "%s%s%d" % (side, finger, p + 1)
            FIGURE.append((name, previous, "%s %s %s" % (side, finger, phalanx), tuple(base[i] + step[i] * p for i in range(3))))
            previous = name
    FIGURE += [(side + "UpperLeg", "Hips", side + "UpperLeg", (0.1 * sx, 0.95, 0)),
               (side + "LowerLeg", side + "UpperLeg", side + "LowerLeg", (0.1 * sx, 0.5, 0.01)),
               (side + "Foot", side + "LowerLeg", side + "Foot", (0.1 * sx, 0.08, 0)),
               (side + "Toes", side + "Foot", side + "Toes", (0.1 * sx, 0.02, 0.12))]
POSITION = {name: position for name, _, _, position in FIGURE}


def write(relative, value):
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(json.dumps(value, indent=1) + "\n")


def node(name):
    parent = next(p for n, p, _, _ in FIGURE if n == name)
    origin = POSITION[parent] if parent else (0, 0, 0)
    local = [round(POSITION[name][i] - origin[i], 6) for i in range(3)]
    children = [node(n) for n, p, _, _ in FIGURE if p == name]
    entry = {"name": name, "components": [{"class": "Transform", "fields": {"m_LocalPosition": local}}]}
    if children:
        entry["children"] = children
    return entry


# The bones whose segments the script's skinned mesh covers, each to the child named beside it.
SEGMENTS = [("Hips", "Spine"), ("Spine", "Chest"), ("Chest", "Neck"), ("Neck", "Head"), ("Head", None)]
for side in ("Left", "Right"):
    SEGMENTS += [(side + "Shoulder", side + "UpperArm"), (side + "UpperArm", side + "LowerArm"), (side + "LowerArm", side + "Hand"), (side + "Hand", None),
                 (side + "UpperLeg", side + "LowerLeg"), (side + "LowerLeg", side + "Foot"), (side + "Foot", side + "Toes")]


def path_of(name):
    parts = [name]
    while True:
        parent = next(p for n, p, _, _ in FIGURE if n == parts[0])
        if parent is None:
            return "Figure/" + "/".join(parts)
        parts.insert(0, parent)


def prefab():
    bones = [{"object": path_of(b), "component": "Transform"} for b, _ in SEGMENTS]
    tips = [{"object": path_of(t), "component": "Transform"} if t else None for _, t in SEGMENTS]
    watched = {key: {"object": path_of(name), "component": "Transform"}
               for key, name in (("hips", "Hips"), ("leftHand", "LeftHand"), ("rightHand", "RightHand"),
                                 ("leftFoot", "LeftFoot"), ("rightFoot", "RightFoot"), ("head", "Head"))}
    fields = dict(watched, bones=bones, tips=tips,
                  skin={"object": "Figure/Skin", "component": "SkinnedMeshRenderer"},
                  target={"object": "Figure/Target", "component": "Transform"})
    return {"name": "Figure",
            "components": [{"class": "Animator", "fields": {"m_Avatar": {"asset": "Avatars/Figure.asset"},
                                                            "m_Controller": {"asset": "Controllers/Humanoid.asset"},
                                                            "m_CullingMode": 0}},
                           {"script": "HumanoidCheck", "fields": fields}],
            "children": [node("Hips"),
                         {"name": "Target", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0.45, 1.3, 0.35]}}]},
                         {"name": "Skin", "components": [{"class": "SkinnedMeshRenderer",
                                                          "fields": {"m_Materials": [{"asset": "Materials/Figure.asset"}],
                                                                     "m_UpdateWhenOffscreen": True}}]}]}


def curve(attribute, keys):
    """A float curve on the root path; keys (time, value), slopes 0 unless given as a third."""
    out = []
    for key in keys:
        slope = key[2] if len(key) > 2 else 0
        out.append({"time": key[0], "value": key[1], "inSlope": slope, "outSlope": slope})
    return {"path": "", "attribute": attribute, "curve": {"m_Curve": out}}


def clip(options, curves):
    return {"class": "AnimationClip", "import": {"muscleClip": dict(options, humanoid=True)}, "fields": {"m_FloatCurves": curves}}


def swing(attribute, amplitude, phase, period=1.0):
    # A loop through +a, -a (or the reverse) in four keys, slopes 0 at the turns.
    a = amplitude if phase == 0 else -amplitude
    return curve(attribute, [(0, 0, 4 * a / period), (period / 4, a), (3 * period / 4, -a), (period, 0, 4 * a / period)])


def hold(attribute, value, stop=1.0):
    return curve(attribute, [(0, value), (stop, value)])


def clips():
    idle = clip({"loop": True, "keepOriginalPositionY": True}, [hold("RootT.y", 1.0, 2.0), hold("RootQ.w", 1.0, 2.0), swing("Spine Front-Back", 0.1, 0, 2.0),
                                 swing("Chest Left-Right", 0.05, 1, 2.0), hold("Left Arm Down-Up", -0.4, 2.0),
                                 hold("Right Arm Down-Up", -0.4, 2.0)])
    walk = clip({"loop": True, "keepOriginalPositionY": True},
                [curve("RootT.z", [(0, 0, 1.2), (1, 1.2, 1.2)]), hold("RootT.y", 1.0), hold("RootQ.w", 1.0),
                 swing("Left Upper Leg Front-Back", 0.5, 0), swing("Right Upper Leg Front-Back", 0.5, 1),
                 hold("Left Lower Leg Stretch", 0.6), hold("Right Lower Leg Stretch", 0.6),
                 swing("Left Arm Front-Back", 0.4, 1), swing("Right Arm Front-Back", 0.4, 0),
                 hold("Left Arm Down-Up", -0.5), hold("Right Arm Down-Up", -0.5)])
    reach = clip({"keepOriginalPositionY": True}, [hold("RootT.y", 1.0), hold("RootQ.w", 1.0), curve("Right Arm Down-Up", [(0, 0), (1, 0.6)]),
                      curve("Right Arm Front-Back", [(0, 0), (1, 0.5)]), curve("Right Forearm Stretch", [(0, 0), (1, 0.4)])])
    write("Clips/Idle.asset", idle)
    write("Clips/Walk.asset", walk)
    write("Clips/Reach.asset", reach)


def controller():
    right_arm = ["Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
                 "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up",
                 "Right Hand In-Out"]
    graph = {
        "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Mirror", "type": "bool"}],
        "clips": [{"name": "Idle", "asset": "Clips/Idle.asset", "duration": 2}, {"name": "Walk", "asset": "Clips/Walk.asset", "duration": 1},
                  {"name": "Reach", "asset": "Clips/Reach.asset", "duration": 1}],
        "layers": [{"name": "Base", "stateMachine": 0, "weight": 1, "ikPass": False},
                   {"name": "Reach", "stateMachine": 1, "weight": 0, "blending": "additive", "bodyMask": right_arm, "ikPass": False},
                   {"name": "IK", "stateMachine": 2, "weight": 1, "bodyMask": [], "ikPass": True}],
        "stateMachines": [
            {"defaultState": "Locomotion",
             "states": [
                 {"name": "Locomotion", "loop": True, "ikOnFeet": False,
                  "motion": {"blend1d": {"parameter": "Speed", "children": [{"threshold": 0, "motion": {"clip": "Idle"}},
                                                                            {"threshold": 1, "motion": {"clip": "Walk"}}]}},
                  "transitions": [{"to": "Mirrored", "duration": 0, "conditions": [{"mode": "if", "parameter": "Mirror"}]}]},
                 {"name": "Mirrored", "loop": True, "mirror": True, "ikOnFeet": False, "motion": {"clip": "Walk"},
                  "transitions": [{"to": "Locomotion", "duration": 0, "conditions": [{"mode": "ifNot", "parameter": "Mirror"}]}]}]},
            {"states": [{"name": "Reach", "loop": False, "ikOnFeet": False, "motion": {"clip": "Reach"}}]},
            {"states": [{"name": "Hold", "loop": True, "ikOnFeet": False, "motion": {"clip": "Idle"}}]}]}
    write("Controllers/Humanoid.json", graph)
    write("Controllers/Humanoid.asset", {"class": "AnimatorController", "import": {"controller": "Humanoid.json"}})


def avatar():
    bones = {human: name for name, _, human, _ in FIGURE}
    human = {"bones": bones, "limits": {"RightLowerArm": {"min": [-90, 0, -80], "max": [90, 0, 80]}},
             "armTwist": 0.5, "foreArmTwist": 0.5, "upperLegTwist": 0.5, "legTwist": 0.5,
             "armStretch": 0.05, "legStretch": 0.05, "feetSpacing": 0}
    write("Avatars/Figure.asset", {"class": "Avatar", "import": {"prefab": "Prefabs/Figure.prefab", "human": human}})


write("Prefabs/Figure.prefab", prefab())
clips()
controller()
avatar()
