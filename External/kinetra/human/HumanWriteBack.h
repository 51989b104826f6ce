#pragma once
// The posed human skeleton written into the avatar's own skeleton pose: the twist parameters
// applied, the human root placed where its avatar node stands, every mapped node scattered in and
// flagged for write-back to the transforms.
#include <cstdint>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "External/kinetra/records/AvatarWorkspace.h"

namespace kinetra
{
// Node flag bits: translation x, y, z and rotation written by the human pose.
constexpr std::uint32_t kHumanTranslationBits = 0x7000u;
constexpr std::uint32_t kHumanRotationBits = 0xF0000u;

// destination[index[i]] = source[i]; an index of -1 (an unmapped node) or past the destination is skipped.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, std::uint32_t count, const std::int32_t* index);
// bits into the flags of node and each ancestor up to the stop node (or the root when the stop
// node is not an ancestor).
void MarkNodeAndAncestors(const Skeleton& skeleton, std::uint32_t* flags, std::int32_t node, std::int32_t stop, std::uint32_t bits);
// output := evaluated, placed by avatarX, with the human local pose (twists applied in copy,
// scratch overwritten) scattered in; flags (one per avatar node) receive the written bits.
void HumanPoseToAvatarSkeleton(const AvatarConstant& avatar, const math::xform& avatarX, const SkeletonPose& evaluated,
                               SkeletonPose& output, std::uint32_t* flags, const SkeletonPose& humanLocal,
                               SkeletonPose& copy, SkeletonPose& scratch);
// The same on the animator's records: the output skeleton pose from the workspace's layer pose,
// the avatar memory's placement and the workspace's human local pose (its global and scratch
// poses overwritten), the workspace's node flags marked.
void HumanPoseToAvatarSkeleton(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                               AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
}
