#pragma once
// Collision planes found by ray casts, kept per collision module so that at reduced quality the
// particles that cast no ray this frame reuse a plane found near them for a similar direction of
// motion. Keys are a voxel (four times taller than wide) and the ray's dominant direction.
#include <cstdint>

#include <sparsehash/dense_hash_map>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct CollisionCacheEntry
{
    Vector4f plane; // normal and distance
    int colliders[2] = {-1, -1};
};

class CollisionCache
{
public:
    CollisionCache();
    // True when the key was new; an existing entry takes the newest hit.
    bool Insert(const Vector3f& start, const Vector3f& direction, const Vector4f& plane, int colliderA, int colliderB,
                float voxelSize);
    const CollisionCacheEntry* Find(const Vector3f& start, const Vector3f& direction, float voxelSize) const;
    size_t Size() const { return m_Map.size(); }

    static std::uint64_t Key(const Vector3f& start, const Vector3f& direction, float voxelSize);
    // The key marking empty buckets; a voxel whose key it is uses its neighbour value instead.
    static constexpr std::uint64_t kEmptyKey = ~std::uint64_t(0);

private:
    struct KeyHash
    {
        size_t operator()(std::uint64_t key) const { return size_t(key ^ (key >> 32)); }
    };
    google::dense_hash_map<std::uint64_t, CollisionCacheEntry, KeyHash> m_Map;
};
