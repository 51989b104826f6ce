/*
 * Maps a ray's start voxel and dominant axis to the last plane hit there. Insert and Find both go
 * through Key, so a lookup can only match when it is given the same voxelSize as the insertion.
 */
#include "Runtime/Particles/ParticleCollisionCache.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr std::uint64_t kSeed = 0xDEADBEEF186726FEull;

std::int32_t VoxelCoordinate(float value)
{
    // Saturated: a coordinate far outside the int range (or NaN) must not be undefined.
    const float f = std::floor(value);
    // The negated test also catches NaN, which then fails f < 0 and becomes 0.
    if (!(f > -2147483648.0f))
        return f < 0.0f ? INT32_MIN : 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    return std::int32_t(f);
}
}

CollisionCache::CollisionCache()
{
    // Never erased from, so no deleted key is needed.
    m_Map.set_empty_key(kEmptyKey);
}

std::uint64_t CollisionCache::Key(const Vector3f& start, const Vector3f& direction, float voxelSize)
{
    // Floor keeps -0.1 and 0.1 in different voxels. With voxelSize 0.5, the start (1.2, 1.2, -0.1)
    // gives voxel (2, 0, -1).
    const std::int32_t voxel[3] = {VoxelCoordinate(start.x / voxelSize), VoxelCoordinate(start.y / (4.0f * voxelSize)),
                                   VoxelCoordinate(start.z / voxelSize)};
    unsigned char bytes[12];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 4; ++b)
            bytes[a * 4 + b] = static_cast<unsigned char>(std::uint32_t(voxel[a]) >> (8 * b));
    const std::uint64_t h = MurmurHash64A(bytes, sizeof bytes, kSeed);
    const float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
    std::uint64_t face;
    // Ties go to x, then y; a zero direction ends up as face 1.
    if (ax >= ay && ax >= az)
        face = direction.x > 0.0f ? 0 : 1;
    else if (ay >= az)
        face = direction.y > 0.0f ? 2 : 3;
    else
        face = direction.z > 0.0f ? 4 : 5;
    const std::uint64_t key = h ^ face;
    // The empty marker is a possible hash: that voxel shares its neighbour value's entry.
    return key == kEmptyKey ? kEmptyKey - 1 : key;
}

bool CollisionCache::Insert(const Vector3f& start, const Vector3f& direction, const Vector4f& plane, int colliderA,
                            int colliderB, float voxelSize)
{
    CollisionCacheEntry entry;
    entry.plane = plane;
    entry.colliders[0] = colliderA;
    entry.colliders[1] = colliderB;
    auto inserted = m_Map.insert({Key(start, direction, voxelSize), entry});
    // The map's insert leaves an existing entry alone, so the newest hit is written over it here.
    if (!inserted.second)
        inserted.first->second = entry;
    return inserted.second;
}

const CollisionCacheEntry* CollisionCache::Find(const Vector3f& start, const Vector3f& direction, float voxelSize) const
{
    auto found = m_Map.find(Key(start, direction, voxelSize));
    // The pointer refers into the table, and a later Insert may rehash and invalidate it.
    return found == m_Map.end() ? nullptr : &found->second;
}
