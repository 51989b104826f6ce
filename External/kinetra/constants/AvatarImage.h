#pragma once
// The contiguous memory image of an AvatarConstant (the avatar keeps its constant as one).
#include <cstdint>
#include <vector>

#include "External/kinetra/constants/AvatarConstant.h"

namespace kinetra
{
// Replaces image by the constant's image: the AvatarConstant at offset 0, then its skeleton
// with nodes, identifiers and axes, its pose, its human (skeleton, pose, hands, handles,
// colliders) and last the human-skeleton index array. Copy it to a 16-aligned address.
void WriteAvatarImage(const AvatarConstant& avatar, std::vector<std::uint8_t>& image);
}
