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
