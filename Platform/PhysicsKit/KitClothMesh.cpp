/*
 * Turns a described cloth mesh into a binary stream and builds a mesh back from such a stream.
 * Writer and reader must agree field by field: magic, version, flags, vertex count, triangle
 * count, vertices, 16-bit indices, end marker. Both check their input before producing a result,
 * so a refused description writes nothing and a refused stream creates no mesh object.
 */
#include "Platform/PhysicsKit/KitClothMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PhysicsKit/KitCooking.h"

namespace kit
{
namespace
{
constexpr uint32_t kClothMagic = 0x4D4C434Bu;  // "KCLM", little-endian
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kStoredTearable = 1;
// Caps the triangles as well, so triangleCount * 3 in read() is at most 196605 and cannot
// overflow.
constexpr uint32_t kMaxVertices = 65535;
}

bool KitCookClothMesh(const KitClothMeshDesc& desc, KitStream& stream)
{
    const bool shortIndices = (desc.flags & kClothMesh16BitIndices) != 0;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> wide;
    if (desc.numVertices > kMaxVertices || desc.numTriangles > kMaxVertices ||
        !GatherDescribedMesh(desc, shortIndices, vertices, wide))
        return false;
    // Every index is below numVertices, which fits 16 bits.
    const std::vector<uint16_t> indices(wide.begin(), wide.end());
    stream.storeDword(kClothMagic).storeDword(kFormatVersion);
    stream.storeDword((desc.flags & kClothMeshTearable) != 0 ? kStoredTearable : 0u);
    stream.storeDword(desc.numVertices).storeDword(desc.numTriangles);
    stream.storeBuffer(vertices.data(), uint32_t(vertices.size() * sizeof(Vec3)));
    stream.storeBuffer(indices.data(), uint32_t(indices.size() * 2));
    stream.storeDword(kCookedEndMarker);
    return true;
}

KitClothMesh* KitClothMesh::read(KitStream& stream)
{
    uint32_t magic = 0, version = 0, flags = 0, vertexCount = 0, triangleCount = 0, end = 0;
    // The counts are checked before the arrays are read, since they set the array sizes. A flag
    // bit other than the stored tearable one refuses the stream.
    if (!ReadDword(stream, magic) || magic != kClothMagic || !ReadDword(stream, version) || version != kFormatVersion ||
        !ReadDword(stream, flags) || (flags & ~kStoredTearable) != 0 || !ReadDword(stream, vertexCount) ||
        !ReadDword(stream, triangleCount) || vertexCount == 0 || vertexCount > kMaxVertices || triangleCount == 0 ||
        triangleCount > kMaxVertices)
        return nullptr;
    std::vector<Vec3> vertices;
    if (!ReadArray(stream, vertexCount, vertices) ||
        !std::all_of(vertices.begin(), vertices.end(), [](const Vec3& p) { return IsFinite(p); }))
        return nullptr;
    std::vector<uint16_t> indices;
    if (!ReadArray(stream, triangleCount * 3, indices) || !ReadDword(stream, end) || end != kCookedEndMarker)
        return nullptr;
    // An index equal to the count is already outside: with 4 vertices the highest valid index is
    // 3.
    if (std::any_of(indices.begin(), indices.end(), [&](uint16_t index) { return index >= vertexCount; }))
        return nullptr;
    KitClothMesh* mesh = new KitClothMesh();
    mesh->m_Vertices = std::move(vertices);
    mesh->m_Indices = std::move(indices);
    mesh->m_Tearable = (flags & kStoredTearable) != 0;
    return mesh;
}
}
