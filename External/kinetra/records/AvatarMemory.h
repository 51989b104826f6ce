#pragma once
// The part of an animator's state that lasts from frame to frame, beside the controller's: where
// the avatar stands, and whether the next evaluation is its first. With its controller memory it
// is laid out as one relocatable block, so the recorder can save and restore it by copying bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "External/kinetra/math/Math.h"
#include "External/kinetra/memory/Allocator.h"
#include "External/kinetra/memory/OffsetPtr.h"

namespace kinetra
{
struct ControllerMemory;

struct alignas(16) AvatarMemory
{
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    math::float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
};

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);

// The memory and everything reachable from it (the controller memory, its state machines and
// states, layer weights, curve flags and values) as one image, depth first in field order.
void WriteAvatarMemoryImage(const AvatarMemory& memory, std::vector<std::uint8_t>& image);

// The image copied into a block of 16-byte alignment: the block's memory, or null when the
// image does not fit.
AvatarMemory* PlaceAvatarMemoryImage(const std::uint8_t* image, std::size_t size, void* block, std::size_t blockSize);
}
