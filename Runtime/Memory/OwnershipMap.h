#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The ownership map tells whether an allocator holds a block at an address without reading the
// memory there: a tree over the user address, one bit per 16-byte unit. Two levels for bits
// 40..47 and 32..39 (user addresses of this platform fit in 48 bits), then bits 25..31, 18..24
// and 13..17, and leaves of 16 words whose bits stand for bits 4..12.
//
// Readers walk the tree without a lock. Each allocator keeps its own rules for changing it; a
// node it takes out of the tree must stay readable memory, and a leaf names the range it
// records, so a word is trusted only while its leaf still names the reader's range.

// A node is this record followed by child pointers (inner nodes) or 32-bit words of ownership
// bits (leaves). Child pointers, words and the key are read without a lock.
struct OwnershipMapNode
{
    size_t count;                // blocks held below it, where the allocator counts them
    OwnershipMapNode* nextFree;  // while waiting for reuse
    uintptr_t key;               // leaves: the address bits above kLeafShift of their range
};

namespace OwnershipMap
{
// A leaf records the 8 KB range of the address bits above kLeafShift.
inline constexpr int kLeafShift = 13;
inline constexpr int kLeafWordCount = 16;
inline constexpr int kAddressBits = 48;
inline constexpr uintptr_t kNoRange = ~uintptr_t(0);  // the key of a leaf out of the tree

struct LevelShape
{
    int shift;
    int bits;
};
inline constexpr LevelShape kInnerLevels[] = {{40, 8}, {32, 8}, {25, 7}, {18, 7}, {13, 5}};
inline constexpr int kInnerLevelCount = sizeof(kInnerLevels) / sizeof(kInnerLevels[0]);
inline constexpr int kLevelCount = kInnerLevelCount + 1;

inline size_t ChildIndex(uintptr_t address, int level)
{
    return (address >> kInnerLevels[level].shift) & ((size_t(1) << kInnerLevels[level].bits) - 1);
}

inline size_t NodeSize(int level)
{
    if (level == kInnerLevelCount)
        return sizeof(OwnershipMapNode) + kLeafWordCount * sizeof(uint32_t);
    return sizeof(OwnershipMapNode) + (size_t(1) << kInnerLevels[level].bits) * sizeof(OwnershipMapNode*);
}

inline OwnershipMapNode*& ChildSlot(OwnershipMapNode* node, uintptr_t address, int level)
{
    return reinterpret_cast<OwnershipMapNode**>(node + 1)[ChildIndex(address, level)];
}

inline OwnershipMapNode* LoadNode(OwnershipMapNode*& slot, std::memory_order order)
{
    return std::atomic_ref<OwnershipMapNode*>(slot).load(order);
}

inline void StoreNode(OwnershipMapNode*& slot, OwnershipMapNode* node)
{
    std::atomic_ref<OwnershipMapNode*>(slot).store(node, std::memory_order_release);
}

inline uint32_t& LeafWord(OwnershipMapNode* leaf, uintptr_t address)
{
    return reinterpret_cast<uint32_t*>(leaf + 1)[(address >> 9) & (kLeafWordCount - 1)];
}

inline uint32_t LeafBit(uintptr_t address)
{
    return 1u << ((address >> 4) & 31);
}

// User addresses are 16-aligned and below 2^48; anything else is no block of a map.
inline bool IsMappable(uintptr_t address)
{
    return (address >> kAddressBits) == 0 && (address & 15) == 0;
}

inline bool LeafNames(OwnershipMapNode* leaf, uintptr_t address)
{
    return std::atomic_ref<uintptr_t>(leaf->key).load(std::memory_order_acquire) == address >> kLeafShift;
}

// Whether a leaf a thread kept (any leaf, even one out of the tree, or null) records a held
// block at the address: the inline fast paths' test. False also when the leaf is of another
// range. The key is read after the word: a word of another range shows that range's key.
[[gnu::always_inline]] inline bool HintHolds(OwnershipMapNode* leaf, uintptr_t address)
{
    if (leaf == nullptr) [[unlikely]]
        return false;
    const uint32_t word = std::atomic_ref<uint32_t>(LeafWord(leaf, address)).load(std::memory_order_acquire);
    return LeafNames(leaf, address) && (word & LeafBit(address)) != 0;
}

// The leaf that records the address's range, or null; may be stale (see above).
inline OwnershipMapNode* FindLeaf(OwnershipMapNode*& root, uintptr_t address)
{
    OwnershipMapNode* node = LoadNode(root, std::memory_order_acquire);
#pragma GCC unroll 8
    for (int level = 0; level < kInnerLevelCount; ++level)
    {
        if (node == nullptr)
            return nullptr;
        node = LoadNode(ChildSlot(node, address, level), std::memory_order_acquire);
    }
    return node;
}

// The ownership word of a block held at the address, or null. A hint is a leaf that may record
// the address's range (any leaf, even one out of the tree); it is replaced by the leaf found.
inline uint32_t* FindHeldBlock(OwnershipMapNode*& root, uintptr_t address, OwnershipMapNode** hint)
{
    if (!IsMappable(address))
        return nullptr;
    const uint32_t bit = LeafBit(address);
    if (OwnershipMapNode* leaf = hint != nullptr ? *hint : nullptr)
    {
        uint32_t& word = LeafWord(leaf, address);
        const uint32_t value = std::atomic_ref<uint32_t>(word).load(std::memory_order_acquire);
        if (LeafNames(leaf, address))
            return (value & bit) != 0 ? &word : nullptr;
    }
    OwnershipMapNode* leaf = FindLeaf(root, address);
    if (leaf == nullptr)
        return nullptr;
    if (hint != nullptr)
        *hint = leaf;
    uint32_t& word = LeafWord(leaf, address);
    if ((std::atomic_ref<uint32_t>(word).load(std::memory_order_acquire) & bit) == 0 || !LeafNames(leaf, address))
        return nullptr;
    return &word;
}
}
