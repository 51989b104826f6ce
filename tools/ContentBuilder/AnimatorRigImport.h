#pragma once
// What a scene needs to animate a generic rig with an Animator: a clip's compiled form for the
// animator (from the clip's own keyframe curves) and a generic or human avatar of a prefab's hierarchy.
#include <string>

#include <nlohmann/json.hpp>

class AnimationClip;
class Avatar;
class GameObject;

// The clip's position, rotation, scale and float curves compiled (tools/AnimatorCompiler/ClipCompiler.h
// describes the options) into the clip's m_MuscleClip. False with the reason.
bool ImportMuscleClip(AnimationClip& clip, const nlohmann::json& options, std::string& error);

// An avatar of root's hierarchy: a node per transform with its local pose as it stands,
// rootMotion (empty for none) the transform whose motion becomes root motion. human null makes a
// generic avatar; otherwise it describes the human (tools/ContentBuilder/README.md), built by the
// avatar builder, whose message is the reason when it refuses. False with the reason.
bool ImportAvatar(Avatar& avatar, GameObject& root, const std::string& rootMotion, const nlohmann::json& human,
                  std::string& error);
