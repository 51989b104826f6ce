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
// Forearms by the forearm twist, upper arms by the arm twist, lower and upper legs likewise.
void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch);
}
