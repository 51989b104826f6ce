#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Memory/HashMapAllocator.h"

// An open-addressing table over 32-bit integer keys. The keys are widened to 64 bits, so that
// every 32-bit value (one read from a file, say) stays usable beside the empty and deleted keys.
// Keys that differ only in their lowest three bits stay neighbours: runs of identifiers and of
// instance IDs (a file's objects) then share cache lines. The rest of the key is mixed, so keys
// from a file cannot crowd one part of the table.
struct WideKeyHash
{
    static constexpr int kNeighbourBits = 3;

    size_t operator()(int64_t key) const
    {
        const uint64_t k = static_cast<uint64_t>(key);
        uint64_t h = k >> kNeighbourBits;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<size_t>((h << kNeighbourBits) | (k & ((1u << kNeighbourBits) - 1)));
    }
};

// For keys that are instance IDs: those are even, so the lowest bit carries nothing, and
// without it eight neighbouring IDs (a file's objects) share a run of buckets instead of four.
struct InstanceIDKeyHash
{
    size_t operator()(int64_t key) const { return WideKeyHash()(key >> 1); }
};

template <class Value, MemLabelId Label, class Hash = WideKeyHash>
class WideKeyTable
    : public google::dense_hash_map<int64_t, Value, Hash, std::equal_to<int64_t>,
                                    HashMapAllocator<std::pair<const int64_t, Value>, Label>>
{
public:
    WideKeyTable()
    {
        this->set_empty_key(INT64_MIN);
        this->set_deleted_key(INT64_MIN + 1);
    }
};
