#pragma once
// Creation of an avatar constant around a skeleton, its default pose and an optional human.
#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/memory/Allocator.h"

namespace kinetra
{
// The constant points at the given records (they must outlive it or be imaged with it). With a
// human that has a skeleton, the human-skeleton index array holds one -1 entry per human node.
AvatarConstant* CreateAvatarConstant(const Skeleton& skeleton, const SkeletonPose& pose, const Human* human,
                                     memory::Allocator& allocator);
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);
}

namespace kinetra
{
// The length of the foot bone's axes (its height above the sole); 0 for an unmapped foot.
float FootBottomHeight(const Human& human, bool left);
// The turn between an IK goal's rotation and its bone's (0 left foot, 1 right foot, 2 left hand,
// 3 right hand); callers pass only those.
math::float4 GoalOrientationOffset(int goal);
// The mean translation of the nodes animated in this evaluation (flag bits 0x7F7000) with fewer
// ancestors than maximumDepth (-1: any); zero when no node qualifies.
math::float4 MeanAnimatedNodePosition(const Skeleton& skeleton, const SkeletonPose& pose, const std::uint32_t* flags,
                                      std::int32_t maximumDepth);
}
