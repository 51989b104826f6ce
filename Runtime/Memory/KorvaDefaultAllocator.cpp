#include "Runtime/Memory/KorvaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Memory/HeapBlockHeader.h"
#include "Runtime/Memory/LowLevelAllocator.h"

// The ownership map is a tree over the user address: two levels for bits 40..47 and 32..39
// (user addresses of this platform fit in 48 bits), then bits 25..31, 18..24 and 13..17, and
// leaves of 16 words whose bits stand for bits 4..12. Every node counts the blocks below it and
// is freed when the count returns to zero.
namespace
{
struct LevelShape
{
    int shift;
    int bits;
};
constexpr LevelShape kInnerLevels[] = {{40, 8}, {32, 8}, {25, 7}, {18, 7}, {13, 5}};
constexpr int kInnerLevelCount = sizeof(kInnerLevels) / sizeof(kInnerLevels[0]);
constexpr int kLeafWordCount = 16;
constexpr int kAddressBits = 48;

size_t ChildIndex(uintptr_t address, int level)
{
    return (address >> kInnerLevels[level].shift) & ((size_t(1) << kInnerLevels[level].bits) - 1);
}
}

// A node is its count followed by child pointers (inner nodes) or 32-bit words of ownership
// bits (leaves).
struct OwnershipMapNode
{
    size_t count;
};

namespace
{
// Node of level `level` (kInnerLevelCount = leaf).
using MapNode = OwnershipMapNode;

size_t NodeSize(int level)
{
    if (level == kInnerLevelCount)
        return sizeof(MapNode) + kLeafWordCount * sizeof(uint32_t);
    return sizeof(MapNode) + (size_t(1) << kInnerLevels[level].bits) * sizeof(MapNode*);
}

MapNode*& Child(MapNode* node, uintptr_t address, int level)
{
    return reinterpret_cast<MapNode**>(node + 1)[ChildIndex(address, level)];
}

uint32_t& LeafWord(MapNode* leaf, uintptr_t address)
{
    return reinterpret_cast<uint32_t*>(leaf + 1)[(address >> 9) & (kLeafWordCount - 1)];
}

uint32_t LeafBit(uintptr_t address)
{
    return 1u << ((address >> 4) & 31);
}
}

KorvaDefaultAllocator::KorvaDefaultAllocator(const char* name) : BaseAllocator(name) {}

static_assert(kInnerLevelCount + 1 == 6, "one spare node per level of the ownership map");

KorvaDefaultAllocator::~KorvaDefaultAllocator()
{
    for (OwnershipMapNode* spare : m_SpareNodes)
        LowLevelAllocator::Free(spare);
}

OwnershipMapNode* KorvaDefaultAllocator::TakeNode(int level)
{
    MapNode* node = m_SpareNodes[level];
    if (node != nullptr)
        m_SpareNodes[level] = nullptr;
    else
        node = static_cast<MapNode*>(LowLevelAllocator::Calloc(1, NodeSize(level)));
    if (node != nullptr)
        m_BookKeepingMemoryUsage += NodeSize(level);
    return node;
}

void KorvaDefaultAllocator::ReleaseNode(OwnershipMapNode* node, int level)
{
    m_BookKeepingMemoryUsage -= NodeSize(level);
    if (m_SpareNodes[level] == nullptr)
        m_SpareNodes[level] = node;
    else
        LowLevelAllocator::Free(node);
}

bool KorvaDefaultAllocator::RecordBlock(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if ((address >> kAddressBits) != 0)
        return false;
    MapNode** slot = &m_OwnershipRoot;
    MapNode* path[kInnerLevelCount + 1];
    for (int level = 0; level <= kInnerLevelCount; ++level)
    {
        if (*slot == nullptr)
        {
            *slot = TakeNode(level);
            if (*slot == nullptr)
            {
                // Undo the nodes made for this block: they record nothing yet.
                for (int created = level - 1; created >= 0 && path[created]->count == 0; --created)
                {
                    MapNode** parentSlot = created == 0 ? &m_OwnershipRoot
                                                        : &Child(path[created - 1], address, created - 1);
                    ReleaseNode(*parentSlot, created);
                    *parentSlot = nullptr;
                }
                return false;
            }
        }
        path[level] = *slot;
        if (level < kInnerLevelCount)
            slot = &Child(*slot, address, level);
    }
    for (MapNode* node : path)
        ++node->count;
    LeafWord(path[kInnerLevelCount], address) |= LeafBit(address);
    return true;
}

bool KorvaDefaultAllocator::ForgetBlock(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    MapNode** slots[kInnerLevelCount + 1];
    MapNode** slot = &m_OwnershipRoot;
    for (int level = 0; level <= kInnerLevelCount; ++level)
    {
        if (*slot == nullptr)
            return false;
        slots[level] = slot;
        if (level < kInnerLevelCount)
            slot = &Child(*slot, address, level);
    }
    uint32_t& word = LeafWord(*slots[kInnerLevelCount], address);
    if ((word & LeafBit(address)) == 0)
        return false;
    word &= ~LeafBit(address);
    for (int level = kInnerLevelCount; level >= 0; --level)
    {
        MapNode** nodeSlot = slots[level];
        if (--(*nodeSlot)->count == 0)
        {
            ReleaseNode(*nodeSlot, level);
            *nodeSlot = nullptr;
        }
    }
    return true;
}

bool KorvaDefaultAllocator::IsRecorded(const void* p) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if ((address >> kAddressBits) != 0)
        return false;
    MapNode* node = m_OwnershipRoot;
    for (int level = 0; level < kInnerLevelCount && node != nullptr; ++level)
        node = Child(node, address, level);
    return node != nullptr && (LeafWord(node, address) & LeafBit(address)) != 0;
}

bool KorvaDefaultAllocator::Contains(const void* p)
{
    if ((reinterpret_cast<uintptr_t>(p) >> kAddressBits) != 0)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    return IsRecorded(p);
}

void KorvaDefaultAllocator::RegisterBlock(size_t size, size_t align)
{
    RegisterAllocation(size, HeapBlockHeader::Overhead(align));
    m_TotalReservedBytes += HeapBlockHeader::RawSize(size, align);
}

void KorvaDefaultAllocator::UnregisterBlock(size_t size, size_t align)
{
    RegisterDeallocation(size, HeapBlockHeader::Overhead(align));
    m_TotalReservedBytes -= HeapBlockHeader::RawSize(size, align);
}

void* KorvaDefaultAllocator::Allocate(size_t size, size_t align)
{
    const size_t rawSize = HeapBlockHeader::RawSize(size, align);
    if (rawSize == 0)
        return nullptr;
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* p = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);
    {
        Mutex::AutoLock lock(m_Mutex);
        if (RecordBlock(p))
        {
            RegisterBlock(size, align);
            return p;
        }
    }
    LowLevelAllocator::Free(raw);
    return nullptr;
}

void KorvaDefaultAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        UnregisterBlock(HeapBlockHeader::GetSize(p), HeapBlockHeader::GetAlignment(p));
        ForgetBlock(p);
    }
    LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(p));
}

bool KorvaDefaultAllocator::DeallocateIfOwned(void* p)
{
    if (p == nullptr || (reinterpret_cast<uintptr_t>(p) >> kAddressBits) != 0)
        return false;
    {
        Mutex::AutoLock lock(m_Mutex);
        // The walk that clears the block's bit tells whether it was recorded.
        if (!ForgetBlock(p))
            return false;
        UnregisterBlock(HeapBlockHeader::GetSize(p), HeapBlockHeader::GetAlignment(p));
    }
    LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(p));
    return true;
}

void* KorvaDefaultAllocator::Reallocate(void* p, size_t size, size_t align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t rawSize = HeapBlockHeader::RawSize(size, align);
    if (rawSize == 0)
        return nullptr;
    const size_t oldSize = HeapBlockHeader::GetSize(p);
    const size_t oldAlign = HeapBlockHeader::GetAlignment(p);
    const size_t oldPadding = HeapBlockHeader::GetPadding(p);
    // Resized first: on failure the old block is untouched and still recorded.
    void* raw = LowLevelAllocator::Realloc(HeapBlockHeader::GetRawStart(p), rawSize);
    if (raw == nullptr)
        return nullptr;
    const size_t newPadding = HeapBlockHeader::PaddingFor(raw, align);
    char* moved = static_cast<char*>(raw) + 8;
    if (newPadding != oldPadding)
        std::memmove(moved + newPadding, moved + oldPadding, oldSize < size ? oldSize : size);
    void* newBlock = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);

    Mutex::AutoLock lock(m_Mutex);
    UnregisterBlock(oldSize, oldAlign);
    RegisterBlock(size, align);
    if (newBlock != p)
    {
        // Recorded before the old address is forgotten, so the map nodes they share survive.
        // Should no node be had, the block stays valid but unrecorded: freeing it is then
        // reported instead of corrupting anything.
        RecordBlock(newBlock);
        ForgetBlock(p);
    }
    return newBlock;
}

size_t KorvaDefaultAllocator::GetPtrSize(const void* p) const
{
    return HeapBlockHeader::GetSize(p);
}
