#pragma once
// One limb (top, mid and end node: upper leg, knee, foot or upper arm, elbow, hand) pulled toward
// an IK goal: stretched a little when the goal is nearly out of reach, bent at the middle joint
// to the goal's distance, then turned at the top so that the end points at the goal.
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"

namespace kinetra
{
// Lengthens the two segments by up to 1 + stretch as the goal nears the limb's reach.
void StretchLimbToGoal(std::int32_t top, std::int32_t mid, std::int32_t end, const math::float4& goal,
                       const math::float4& stretch, SkeletonPose& local, const SkeletonPose& global);
// Weight 1 reaches a goal within reach; weight 0 leaves the limb exactly as it was. Both poses
// are updated along the chain from top to end (global[parent(top)] must be current).
void BendLimbToGoal(const Skeleton& skeleton, std::int32_t top, std::int32_t mid, std::int32_t end,
                    const math::float4& goal, float weight, SkeletonPose& local, SkeletonPose& global);
}
