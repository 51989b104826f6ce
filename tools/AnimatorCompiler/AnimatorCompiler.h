#pragma once
// Compiles an animator graph written as JSON into a controller's compiled form: the constant in
// its stream form, the allocator size it needs, the names of its identifiers and the clips its
// leaves play, in the order of their motion indices.
//
// {
//   "parameters": [ {"name": "Speed", "type": "float" | "int" | "bool", "default": 0} ],
//   "clips": [ {"name": "Walk", "duration": 1.2} ],
//   "layers": [ {"name": "Base", "stateMachine": 0, "weight": 1, "blending": "override" | "additive",
//                "mask": [ {"node": "Arm", "weight": 1} ], "bodyMask": ["Root", "Spine Front-Back", "LeftHandGoal"],
//                "ikPass": true} ],
//   "stateMachines": [ {
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "tag": "", "speed": 1, "cycleOffset": 0, "mirror": false, "loop": true,
//                  "ikOnFeet": true, "motion": MOTION, "transitions": [TRANSITION] } ],
//     "anyStateTransitions": [TRANSITION] } ]
// }
// "bodyMask" (all of the human unless given) names the human parts a layer blends: "Root", body
// muscles by name, "LeftFootGoal" .. "RightHandGoal" and "LeftFingers", "RightFingers". "ikPass"
// makes the layer call "OnAnimatorIK" and run the IK pass.
// MOTION: {"clip": name} | {"blend1d": {"parameter": p, "children": [{"threshold": t, "motion": MOTION}]}}
//       | {"blend2d": {"type": "directional" | "cartesian", "parameters": [px, py],
//                      "children": [{"position": [x, y], "motion": MOTION}]}}
// TRANSITION: {"to": state, "name": "", "userName": "", "duration": 0, "offset": 0, "atomic": true,
//              "conditions": [{"mode": "if" | "ifNot" | "greater" | "less" | "exitTime" | "equals" | "notEqual",
//                              "parameter": p, "threshold": 0, "exitTime": 0.9}]}
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct CompiledController
{
    std::vector<std::uint8_t> constant;
    std::uint32_t controllerSize = 0;
    std::map<std::uint32_t, std::string> names;
    std::vector<std::string> clips;  // clip names by motion index
    std::uint32_t layerCount = 0;
    std::uint32_t parameterCount = 0;
};

// False with the reason (naming the state, transition or parameter at fault).
bool CompileAnimatorController(const nlohmann::json& graph, CompiledController& result, std::string& error);
