#pragma once
// Readers shared by the kit's cooked-mesh formats and their cooking.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
// Ends every cooked record, "KEND" little-endian.
constexpr uint32_t kCookedEndMarker = 0x444E454Bu;

inline bool ReadDword(KitStream& stream, uint32_t& value)
{
    return stream.readBuffer(&value, 4);
}

// Reads in pieces, so a count that a short stream does not back never sizes an allocation.
template <class T>
bool ReadArray(KitStream& stream, uint32_t count, std::vector<T>& out)
{
    constexpr uint32_t kReadChunk = 1u << 14;
    out.clear();
    while (out.size() < count)
    {
        const uint32_t piece = std::min<uint32_t>(kReadChunk, count - uint32_t(out.size()));
        const size_t start = out.size();
        out.resize(start + piece);
        if (!stream.readBuffer(out.data() + start, uint32_t(piece * sizeof(T))))
            return false;
    }
    return true;
}

// Corner k of a described triangle whose indices are 16 or 32 bits wide.
inline uint32_t TriangleCorner(const uint8_t* triangle, int k, bool shortIndices)
{
    if (shortIndices)
    {
        uint16_t narrow;
        std::memcpy(&narrow, triangle + 2 * k, 2);
        return narrow;
    }
    uint32_t index;
    std::memcpy(&index, triangle + 4 * k, 4);
    return index;
}
}
