#pragma once
// Sharing the twist about a limb bone's own axis with the next bone down: forearms and lower
// legs carry part of the hand's or foot's twist, by the human's twist parameters.
#include "External/kinetra/constants/AvatarConstant.h"

namespace kinetra
{
// Bone a keeps factor × its twist (about x of its joint frame); bone b keeps its rotation
// relative to a's parent. scratch is overwritten.
void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int boneA, int boneB,
                     const math::float4& factor);
// The end bone keeps its rotation relative to the mid bone's parent while the mid bone takes half
// of the end bone's twist about x of its own joint frame.
void ShareEndTwistWithMid(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int boneMid, int boneEnd);
// The limb of IK goal 0 to 3 (left foot, right foot, left hand, right hand), as body bones.
struct LimbBones
{
    int top, mid, end;
};
const LimbBones& GoalLimb(int goal);
// The goal's end bone takes the world rotation q (global holds its parent's), then shares its
// twist with the mid bone.
void SetGoalEndRotation(const Human& human, const math::float4& q, int goal, SkeletonPose& local,
                        const SkeletonPose& global, SkeletonPose& scratch);
// Forearms by the forearm twist, upper arms by the arm twist, lower and upper legs likewise.
void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch);
}
