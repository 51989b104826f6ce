#pragma once
// Shared by the kit's mesh cooking and the readers of its cooked formats.
#include <algorithm>
#include <cmath>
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

// Copies a described mesh's points and triangles (the descriptor's numVertices, numTriangles,
// strides, points and triangles); false without them, for a point that is not finite or for an
// index outside the points.
template <class Desc>
bool GatherDescribedMesh(const Desc& desc, bool shortIndices, std::vector<Vec3>& vertices, std::vector<uint32_t>& indices)
{
    if (desc.points == nullptr || desc.triangles == nullptr || desc.numVertices == 0 || desc.numTriangles == 0 ||
        desc.pointStrideBytes < 12 || desc.triangleStrideBytes < (shortIndices ? 6u : 12u))
        return false;
    vertices.resize(desc.numVertices);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        Vec3& p = vertices[i];
        std::memcpy(&p, static_cast<const uint8_t*>(desc.points) + size_t(i) * desc.pointStrideBytes, 12);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    indices.resize(size_t(desc.numTriangles) * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        const uint8_t* triangle = static_cast<const uint8_t*>(desc.triangles) + size_t(t) * desc.triangleStrideBytes;
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t index = TriangleCorner(triangle, k, shortIndices);
            if (index >= desc.numVertices)
                return false;
            indices[size_t(t) * 3 + size_t(k)] = index;
        }
    }
    return true;
}
}
