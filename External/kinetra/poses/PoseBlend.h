#pragma once
// Transform blends shared by the evaluators, and the skeleton-pose operations built on them.
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/math/Math.h"

namespace kinetra
{
// a towards b by w: translation lerp, short-way normalised rotation lerp, scale magnitudes
// |a|^(1-w)·|b|^w with the sign of b where w > 0.5, else of a.
math::xform InterpolateXform(const math::xform& a, const math::xform& b, float w);
// a composed with b weighted by w (the additive layer step).
math::xform ComposeWeightedXform(const math::xform& a, const math::xform& b, float w);
// The weighted blend of count transforms: weighted translations, sign-aligned rotation sum
// completed by the identity up to a total weight of 1, weighted geometric mean of the scales.
math::xform BlendXforms(const math::xform* inputs, const float* weights, std::uint32_t count);

// The steps of that blend: accumulator starts at t 0, q (0, 0, 0, 0), s 1 and total 0; each
// input is folded in; the summed rotation is then completed and normalised.
void FoldXform(math::xform& accumulator, float& totalWeight, const math::xform& input, float w);
math::float4 CompleteRotation(const math::float4& a, float totalWeight);

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// global[node] from the chain above it (up to and excluding stop's ancestors), without recursion.
void GlobalPoseAlongChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, std::int32_t node,
                          std::int32_t stop);
void LocalPoseAlongChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, std::int32_t node,
                         std::int32_t stop);
void SubtractSkeletonPose(SkeletonPose& output, const SkeletonPose& pose, const SkeletonPose& reference);
void BlendSkeletonPoses(SkeletonPose& output, const SkeletonPose* const* inputs, const float* weights, std::uint32_t count);
}
