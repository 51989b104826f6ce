#pragma once
// Animator controllers for the content builder: a JSON animator graph (tools/AnimatorCompiler)
// compiled into the controller's constant, with the names of its identifiers.
#include <string>

#include <nlohmann/json.hpp>

class AnimatorController;

// file, text: the graph's path in the content folder and its text. Each of the graph's "clips"
// names its clip asset ("asset": path); fields receives "m_AnimationClips", one reference per
// motion index. False with the reason.
bool ImportAnimatorController(const std::string& file, const std::string& text, AnimatorController& controller,
                              nlohmann::json& fields, std::string& error);
