#pragma once
// A node's local rotation seen through its joint frame (Axes): three angles (twist about x, then
// y and z), signed per axis and normalised by the joint's limits into muscle values, and back.
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"

namespace kinetra
{
// The node's local rotation from three muscle values (x, y, z); translation and scale kept.
// ±1 reaches the limits; values are not clamped. A node without axes is left alone.
void MusclesToNodeRotation(const Skeleton& skeleton, SkeletonPose& pose, const math::float4& muscles, std::int32_t node);
// The muscle values of the node's local rotation (fourth lane 0).
math::float4 NodeRotationToMuscles(const Skeleton& skeleton, const SkeletonPose& pose, std::int32_t node);

// The joint rotation of three muscle values, and the angles of a joint rotation, for one Axes.
math::float4 MusclesToAxesRotation(const Axes& axes, const math::float4& muscles);
math::float4 AxesRotationToAngles(const Axes& axes, const math::float4& rotation);
}
