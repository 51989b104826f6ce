/*
 * Merges equal positions in one pass over a chained hash table: heads holds the newest kept vertex
 * of each bucket and next links to older ones. Indices are checked before anything is moved, and
 * rewritten through remap only after all vertices have been placed.
 */
#include "Runtime/Filters/Mesh/WeldVertices.h"

#include <cstring>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Log.h"

namespace
{
UInt32 HashBits(float value)
{
    // Adding +0 turns -0 into +0: positions that compare equal hash equally.
    const float canonical = value + 0.0f;
    UInt32 bits;
    std::memcpy(&bits, &canonical, 4);
    return bits;
}
}

bool WeldCollisionVertices(std::vector<Vector3f>& positions, std::vector<UInt16>& indices, std::vector<SInt32>& remap)
{
    const size_t vertexCount = positions.size();
    remap.assign(vertexCount, 0);
    for (UInt16 index : indices)
    {
        if (index >= vertexCount)
        {
            ErrorString("Collision mesh index is out of range: vertices are not welded");
            return false;
        }
    }
    size_t bucketCount = 1;
    while (bucketCount < vertexCount)
        bucketCount <<= 1;
    std::vector<SInt32> heads(bucketCount, -1);
    std::vector<SInt32> next(vertexCount, -1);

    size_t kept = 0;
    for (size_t j = 0; j < vertexCount; ++j)
    {
        const Vector3f position = positions[j];
        // Equal positions must land in the same bucket, which HashBits ensures; the mask works
        // because bucketCount is a power of two.
        const UInt32 h = (HashBits(position.x) + 11u * HashBits(position.y) - 17u * HashBits(position.z)) & 0x7FFFFFFFu;
        const size_t bucket = (h ^ (h >> 22) ^ (h >> 12)) & (bucketCount - 1);
        SInt32 match = -1;
        for (SInt32 k = heads[bucket]; k != -1; k = next[k])
        {
            const Vector3f& candidate = positions[k];
            if (candidate.x == position.x && candidate.y == position.y && candidate.z == position.z)
            {
                match = k;
                break;
            }
        }
        if (match == -1)
        {
            // Compacting in place is possible because kept never exceeds j, so no unread position
            // is overwritten. Positions A, B, A, C leave A, B, C with remap 0, 1, 0, 2.
            positions[kept] = position;
            match = SInt32(kept);
            next[kept] = heads[bucket];
            heads[bucket] = match;
            ++kept;
        }
        remap[j] = match;
    }
    if (kept == vertexCount)
        return false;
    positions.resize(kept);
    for (UInt16& index : indices)
        index = UInt16(remap[index]);
    return true;
}
