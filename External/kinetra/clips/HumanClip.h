#pragma once
// Humanoid clip evaluation: the clip's curves sampled into a muscle-space pose, the body root
// split into this step's motion (between two motion frames that follow the root on the ground)
// and the pose relative to the current motion frame; the loop correction that makes the end of a
// looping clip meet its start, the level and heading offsets, the root options, the previous feet
// and a target for matching, all mirrored when the clip or the caller asks.
#include <cstdint>

#include "External/kinetra/clips/GenericClip.h"

namespace kinetra
{
// The root at clip time from slots 7 to 13, each curve sampled alone (missing translation 0,
// missing rotation lanes 0 and w 1; rotation normalised, unit scale).
void SampleClipRoot(math::xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time);
// The same for goal 0 to 3 (left foot, right foot, left hand, right hand).
void SampleClipGoal(math::xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time, int goal);
// The output's pose from the values already sampled into its m_Values: root, goal transforms and
// muscles; a slot without a curve (or past the sampled values) gives the default.
void ValuesToHumanPose(const ClipMuscleConstant& constant, ClipOutput& output);
// The whole evaluation of one humanoid clip for one step.
void EvaluateClip(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output, ClipMemory& memory);
}
