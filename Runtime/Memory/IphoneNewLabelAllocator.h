#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/OwnershipMap.h"

// The blocks of IphoneNewLabelAllocator and the threads' caches of them, which the inline fast
// paths below read.
namespace NewDeleteBlocks
{
// Directly before the user block. The mark sits where a heap block header keeps 0xDFA in its top
// bits, so neither is taken for the other.
struct Prefix
{
    size_t size;
    uint16_t offset;  // from the system block to the user block
    uint16_t owner;   // low 16 bits of the allocator identifier
    uint32_t mark;
};
static_assert(sizeof(Prefix) == 16);
inline constexpr uint32_t kMark = 0x4E657744;
// A live block taken at its class's full size (it may wait in a thread cache once freed).
inline constexpr uint32_t kClassMark = 0x4E657743;
inline constexpr size_t kSystemAlignment = 16;

inline constexpr size_t kCachedMaxSize = 128;
inline constexpr int kCacheClassCount = kCachedMaxSize / 16;
inline constexpr int kCacheDepth = 64;

inline int SizeClass(size_t size) { return size == 0 ? 0 : static_cast<int>((size - 1) >> 4); }
inline size_t ClassCapacity(int sizeClass) { return size_t(sizeClass + 1) * 16; }

// A thread's freed class blocks, linked through their first word. Any allocator with the cache
// may hand them out: they are plain system blocks.
struct SystemBlockCache
{
    char* heads[kCacheClassCount];
    int lengths[kCacheClassCount];
    // The leaf of the system blocks' ownership map this thread last found a block in: the next
    // one freed is often in the same range.
    OwnershipMapNode* leafHint;
    bool armed;   // a guard will empty it when the thread ends
    bool closed;  // the thread is ending
};
// Constant-initialized; initial-exec as the engine links into programs only (no call to reach it).
[[gnu::tls_model("initial-exec")]] inline thread_local constinit SystemBlockCache t_Cache{};

inline Prefix& PrefixOf(const void* p)
{
    return *reinterpret_cast<Prefix*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(Prefix));
}

// Every block the allocators take from the system, live or waiting in a thread's cache, until it
// is given back: shared by all of them, as their threads' caches are. It only grows (its nodes
// stay until the process ends), so a leaf names one range for good and it changes without a lock.
inline constinit OwnershipMapNode* g_SystemBlocks = nullptr;
}

// The system allocator behind operator new. The system here cannot tell the size of a block, so
// each block carries a 16-byte prefix with its size, its owner and a mark: that answers
// GetPtrSize and Contains. The prefix is read only once the ownership map of the system blocks
// shows the block is still taken from the system, so a block freed twice or a pointer of
// another's is told without reading memory that may be gone. Its counters stay 0.
//
// With the thread cache on, a thread keeps small freed blocks (alignment 16, up to 128 bytes,
// taken at their 16-byte class's full size) for its next allocations; their mark is cleared, so
// Contains is false for them and freeing one again is refused. They are given back to the system
// when the thread ends.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void EnableThreadCache() { m_ThreadCache = true; }

    void* Allocate(size_t size, size_t align) override;
    // The common cases, for callers that inline them: a small block of alignment 16 or less from
    // the calling thread's cache, and the free of a live class block to it. Null (false) when
    // the general path must serve the call.
    [[gnu::always_inline]] void* AllocateCached(size_t size)
    {
        using namespace NewDeleteBlocks;
        if (!m_ThreadCache || size > kCachedMaxSize) [[unlikely]]
            return nullptr;
        const int sizeClass = SizeClass(size);
        char* userBlock = t_Cache.heads[sizeClass];
        if (userBlock == nullptr) [[unlikely]]
            return nullptr;
        std::memcpy(&t_Cache.heads[sizeClass], userBlock, sizeof(char*));
        --t_Cache.lengths[sizeClass];
        PrefixOf(userBlock) = Prefix{size, sizeof(Prefix), static_cast<uint16_t>(m_AllocatorIdentifier), kClassMark};
        return userBlock;
    }
    [[gnu::always_inline]] bool FreeCached(void* p)
    {
        using namespace NewDeleteBlocks;
        const uintptr_t address = reinterpret_cast<uintptr_t>(p);
        if (p == nullptr || (address & (kSystemAlignment - 1)) != 0 || !m_ThreadCache ||
            !OwnershipMap::HintHolds(t_Cache.leafHint, address)) [[unlikely]]
            return false;
        // Taken from the system, so its prefix is ours to read.
        Prefix& prefix = PrefixOf(p);
        if (prefix.mark != kClassMark || prefix.owner != static_cast<uint16_t>(m_AllocatorIdentifier) ||
            prefix.size > kCachedMaxSize) [[unlikely]]
            return false;
        const int sizeClass = SizeClass(prefix.size);
        if (!t_Cache.armed || t_Cache.closed || t_Cache.lengths[sizeClass] >= kCacheDepth) [[unlikely]]
            return false;
        prefix.mark = 0;
        char* userBlock = static_cast<char*>(p);
        std::memcpy(userBlock, &t_Cache.heads[sizeClass], sizeof(char*));
        t_Cache.heads[sizeClass] = userBlock;
        ++t_Cache.lengths[sizeClass];
        return true;
    }
    void* Reallocate(void* p, size_t size, size_t align) override;
    // A block this allocator does not own (or owns no more) is reported and left alone.
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    // A block waiting in a thread's cache, as far as its prefix tells.
    bool IsFreedBlock(const void* p) override;
    size_t GetPtrSize(const void* p) const override;
    // The size the system keeps for the block (0 for a block it did not hand out).
    size_t GetMallocSize(const void* p) const;

private:
    // A block it owns, to the thread's cache or the system; false when another thread gave it
    // back to the system first.
    bool Free(void* p);

    bool m_ThreadCache = false;
};
