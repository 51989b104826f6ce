#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Memory/HashMapAllocator.h"

// An open-addressing table over 32-bit integer keys. The keys are widened to 64 bits, so that
// every 32-bit value (one read from a file, say) stays usable beside the empty and deleted keys.
struct WideKeyHash
{
    size_t operator()(int64_t key) const
    {
        uint64_t h = static_cast<uint64_t>(key);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<size_t>(h);
    }
};

template <class Value, MemLabelId Label>
class WideKeyTable
    : public google::dense_hash_map<int64_t, Value, WideKeyHash, std::equal_to<int64_t>,
                                    HashMapAllocator<std::pair<const int64_t, Value>, Label>>
{
public:
    WideKeyTable()
    {
        this->set_empty_key(INT64_MIN);
        this->set_deleted_key(INT64_MIN + 1);
    }
};
