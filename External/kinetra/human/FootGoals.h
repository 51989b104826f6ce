#pragma once
// A foot's IK goal from the retargeted pose: fully weighted, optionally held where it stood
// (it follows the animated foot only as fast as the foot and the body move), then spread apart
// by the human's feet spacing.
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "External/kinetra/records/AvatarWorkspace.h"

namespace kinetra
{
struct FootGoalInput
{
    float m_DeltaTime = 0.0f;
    bool m_StabilizeFeet = false;
    bool m_FirstEval = true;
    math::xform m_AvatarX;          // this frame's start
    math::xform m_PredictedAvatarX; // after this frame's root motion
    float m_LinearSpeed = 0.0f;     // the foot's own speeds, per second
    float m_AngularSpeed = 0.0f;
    float m_Scale = 1.0f;           // the human's height
    float m_FeetSpacing = 0.0f;
};

// storedFoot is the foot's goal of the last evaluation; it is rewritten while stabilizing and
// never includes the spacing, so a held foot does not drift sideways frame after frame.
void UpdateFootGoal(bool left, const FootGoalInput& input, math::xform& storedFoot, HumanGoal& goal);
// What the spacing adds to a foot goal of the given rotation (horizontal, outward).
math::float4 FeetSpacingOffset(bool left, const math::float4& rotation, float scale, float spacing);
// The same for the animator's records: goal 0 or 1 of the output pose, the memory's stored foot,
// the workspace's foot speeds and predicted avatar transform, the human's height and spacing.
void UpdateFootGoal(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    const AvatarWorkspace& workspace, AvatarOutput& output);
}
