#pragma once
// The IK pass over a retargeted human skeleton: spine, chest, neck, head and eyes turned toward
// the look-at position, limbs stretched and bent toward their goals, hands and feet given their
// goal rotations; every weight is consumed, and the feet goals kept for the next evaluation.
#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "External/kinetra/records/AvatarWorkspace.h"

namespace kinetra
{
// The rotation (applied on the left of the bone's world rotation) that brings the look point
// (origin, looking along -rotate(lookRotation, axis), at the target's distance) onto target,
// scaled by weight.x.
void TurnBoneTowardsTarget(math::float4& out, const math::xform& bone, const math::float4& origin,
                           const math::float4& lookRotation, const math::float4& axis, const math::float4& target,
                           const math::float4& weight);
// global must be the global pose of local; both are updated.
void SolveBodyIK(const Human& human, HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
// Node 0 of local takes the pose's root; the solve runs when any weight is set; the foot goals
// are stored in memory (without the feet spacing when feetSpaced, the foot pass having added it)
// and every weight of the pose is reset to 0.
void RunBodyIKPass(const AvatarConstant& avatar, HumanPose& pose, AvatarMemory& memory, bool feetSpaced,
                   SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
// The same on the animator's records: the output's whole pose on the workspace's human skeleton
// (feet spaced when its states ask for foot IK); nothing without a controller.
void RunBodyIKPass(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, const ControllerConstant* controller);
}
