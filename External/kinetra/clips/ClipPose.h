#pragma once
// A sampled clip's transform curves onto the nodes of a skeleton pose: bound channels take the
// curve values, the rest the avatar's default pose; the clip's motion transform is taken out of
// the root-motion node; looping clips are corrected so that their last frame meets the first.
#include <cstdint>

#include "External/kinetra/clips/GenericClip.h"
#include "External/kinetra/constants/AvatarConstant.h"

namespace kinetra
{
// Node flag bits: c for channel c written by the current clip, c + 12 written in this evaluation,
// 24 inside the layer's skeleton mask, 25 written by the current layer.
constexpr std::uint32_t kClipChannelBits = 0x7F7u;
constexpr std::uint32_t kEvaluationChannelBits = 0x7F7000u;
constexpr std::uint32_t kLayerMaskBit = 1u << 24;
constexpr std::uint32_t kLayerWrittenBit = 1u << 25;

void ClipValuesToSkeletonPose(const AvatarConstant& avatar, SkeletonPose& pose, SkeletonPose& globalPose,
                              std::uint32_t* nodeFlags, SkeletonPose& startPose, SkeletonPose& stopPose,
                              const SkeletonPose& defaultPose, const ClipMuscleConstant& clipConstant,
                              const ClipOutput& clipOutput, const ClipMemory& clipMemory);
}
