#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/HeapBlockHeader.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/OwnershipMap.h"
#include "Runtime/Memory/ThreadCacheCounts.h"
#include "Runtime/Threads/Mutex.h"

struct ThreadCacheTotals;
class KorvaDefaultAllocator;

// The shape of the threads' caches, which the inline fast paths below read.
namespace DefaultHeapCache
{
// Blocks of alignment 16 and up to kMaxSize bytes, in classes of 16 bytes; each class's blocks
// are taken from the system at the class's full size so any request of the class fits. The
// classes above the small ones hold the engine's objects (a script behaviour is 272 bytes), made
// and destroyed by the thousand in a game's bursts.
inline constexpr size_t kAlignment = 16;
inline constexpr size_t kMaxSize = 512;
inline constexpr int kClassCount = kMaxSize / 16;
// A class keeps at most kDepth blocks and at most kClassBytes of them.
inline constexpr int kDepth = 64;
inline constexpr size_t kClassBytes = 8192;
inline constexpr int kMaxSlots = 8;
// A class whose list was found empty this many times in a row, no block given back between, is
// in a burst of new blocks: they are then taken from the system half a list at a time, under one
// lock, and blocks given back to a full list leave it the same way.
inline constexpr int kBatchAfterMisses = 32;

inline int SizeClass(size_t size) { return size == 0 ? 0 : static_cast<int>((size - 1) >> 4); }
inline size_t ClassRawSize(int sizeClass) { return HeapBlockHeader::RawSize(size_t(sizeClass + 1) * 16, kAlignment); }
inline constexpr int ClassDepth(int sizeClass)
{
    const int byBytes = static_cast<int>(kClassBytes / (size_t(sizeClass + 1) * 16));
    return byBytes < kDepth ? byBytes : kDepth;
}
inline constexpr int ClassBatch(int sizeClass) { return ClassDepth(sizeClass) / 2; }
static_assert(ClassDepth(kClassCount - 1) >= 2 && ClassDepth(7) == kDepth, "the small classes keep their depth");
}

// A thread's cache of one allocator: freed blocks by size class, linked through their first
// word, and the counts the thread changed. Only its thread touches the lists.
struct DefaultAllocatorThreadCache : ThreadCacheCounts
{
    std::atomic<KorvaDefaultAllocator*> allocator{nullptr};  // set while registered
    DefaultAllocatorThreadCache* next = nullptr;              // the allocator's list
    // The leaf of the last block this thread freed: the next one is often in the same range.
    OwnershipMapNode* leafHint = nullptr;
    char* heads[DefaultHeapCache::kClassCount] = {};
    int lengths[DefaultHeapCache::kClassCount] = {};
    // Allocations that found the class's list empty since a block last entered it.
    uint8_t misses[DefaultHeapCache::kClassCount] = {};
};

// One per cache slot; constant-initialized, so the fast paths read them with no set-up on any
// thread. The engine's code links into programs only, never into a library loaded later: the
// initial-exec model reaches them without the call of the general model (which costs the fast
// paths their freedom from a frame).
[[gnu::tls_model("initial-exec")]] inline thread_local constinit DefaultAllocatorThreadCache t_DefaultHeapCaches[DefaultHeapCache::kMaxSlots];

// General heap over LowLevelAllocator. Each live block's user address is recorded in an
// ownership map, one bit per 16-byte unit of address space, so Contains can answer for any
// pointer without reading the memory it points to.
//
// The map is read without the mutex; the mutex guards its shape (nodes and their counts), which
// changes only when a block is taken from or given back to the system. With the thread cache
// on, a thread keeps small freed blocks for its own next allocations: they stay taken from the
// system (counted as reserved, their bits set) but their headers are marked as not live, so
// Contains is false for them and freeing one again is refused like any pointer this allocator
// does not own.
class KorvaDefaultAllocator : public BaseAllocator
{
public:
    explicit KorvaDefaultAllocator(const char* name);
    ~KorvaDefaultAllocator() override;

    // Before the allocator is shared. A thread gives its cached blocks back when it exits; the
    // allocator must outlive its use on every thread. False when no cache slot is left.
    bool EnableThreadCache();
    bool HasThreadCache() const { return m_CacheSlot >= 0; }

    void* Allocate(size_t size, size_t align) override;
    // The common allocation, a small block of alignment 16 from the calling thread's cache, for
    // callers that inline it; null when the general path must serve it.
    [[gnu::always_inline]] void* AllocateCached(size_t size);
    void* Reallocate(void* p, size_t size, size_t align) override;
    // A block this allocator does not own (or owns no more) is reported and left alone.
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    // The common free, a live small block to the calling thread's cache found through the leaf
    // of its last free, for callers that inline it; false when the general path must decide
    // (that path also tells a block that is not this allocator's).
    [[gnu::always_inline]] bool FreeCached(void* p);
    // A block waiting in a thread's cache.
    bool IsFreedBlock(const void* p) override;
    size_t GetPtrSize(const void* p) const override;
    void* GetBlockRecord(void* p) override { return p; }

    // The counters plus what the threads' caches have counted since.
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatedPlusOverheadSize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetNumberOfAllocations() const override;

    // Gives back the calling thread's cached blocks and folds its counts in (thread exit).
    void ReleaseThreadCache(DefaultAllocatorThreadCache& cache);

private:
    // Under m_Mutex. HoldBlock records a block just taken from the system (false when a map node
    // cannot be had); ReleaseBlock forgets one whose bit is already clear.
    bool HoldBlock(const void* p);
    // The same, leaving the block's nodes from the root to its leaf in path; with pathKept, path
    // holds the nodes of a block recorded under the same lock, reused when its leaf is this one's.
    bool HoldBlock(const void* p, OwnershipMapNode** path, bool pathKept);
    void ReleaseBlock(const void* p);
    // Under m_Mutex: the nodes from the root to the address's leaf; false when one is missing.
    bool FindPathLocked(uintptr_t address, OwnershipMapNode** path);
    void ReleasePath(OwnershipMapNode** path, uintptr_t address);
    OwnershipMapNode* TakeNode(int level, uintptr_t address);
    void ReleaseNode(OwnershipMapNode* node, int level);
    void FreeTree();

    // The calling thread's cache of this allocator, or null (no cache, or the thread ended).
    [[gnu::always_inline]] DefaultAllocatorThreadCache* ThreadCache()
    {
        if (m_CacheSlot < 0)
            return nullptr;
        DefaultAllocatorThreadCache& cache = t_DefaultHeapCaches[m_CacheSlot];
        return cache.allocator.load(std::memory_order_relaxed) == this ? &cache : nullptr;
    }
    // Registers the calling thread's cache (under m_Mutex); null when it cannot have one.
    DefaultAllocatorThreadCache* RegisterThreadCache();
    // Counts a change in the calling thread's cache when it has one, else in the base counters
    // (under m_Mutex).
    void CountLocked(DefaultAllocatorThreadCache* cache, long long bytes, long long overhead, long long count);
    void RaisePeakLocked(DefaultAllocatorThreadCache* cache);
    ThreadCacheTotals SumLocked() const;

    // Every allocation but one from the calling thread's cache.
    [[gnu::noinline, gnu::cold]] void* AllocateGeneral(size_t size, size_t align);
    void* AllocateSlow(size_t size, size_t align, size_t rawSize);
    // A burst's new blocks of a class: one handed out, the rest into the thread's empty list.
    void* AllocateBatch(size_t size, int sizeClass, DefaultAllocatorThreadCache& cache);
    // Half of a full list back to the system, under one lock.
    void GiveBackBatch(DefaultAllocatorThreadCache& cache, int sizeClass);
    // Under m_Mutex: forgets a block waiting in a cache, one walk of the map.
    void ForgetCachedBlockLocked(const void* p);
    // Every free but the cache's common one: registers the thread's cache, walks the map.
    [[gnu::noinline, gnu::cold]] bool DeallocateIfOwnedGeneral(void* p);
    bool DeallocateUncached(void* p);
    // Gives a live block back to the system; false when another thread did first.
    bool DeallocateSlow(void* p, uint32_t* word);

    OwnershipMapNode* m_OwnershipRoot = nullptr;  // null while no block is held
    // Emptied nodes wait here for reuse: the lock-free readers may still be walking them, so
    // their memory goes back to the system only with the allocator.
    OwnershipMapNode* m_FreeNodes[OwnershipMap::kLevelCount] = {};
    mutable Mutex m_Mutex;
    int m_CacheSlot = -1;
    DefaultAllocatorThreadCache* m_Caches = nullptr;  // registered thread caches, under m_Mutex
};

inline void* KorvaDefaultAllocator::AllocateCached(size_t size)
{
    DefaultAllocatorThreadCache* cache = ThreadCache();
    if (cache == nullptr || size > DefaultHeapCache::kMaxSize) [[unlikely]]
        return nullptr;
    const int sizeClass = DefaultHeapCache::SizeClass(size);
    char* p = cache->heads[sizeClass];
    if (p == nullptr) [[unlikely]]
        return nullptr;
    std::memcpy(&cache->heads[sizeClass], p, sizeof(char*));
    --cache->lengths[sizeClass];
    // Still held (its bit is set): the header makes it live again.
    HeapBlockHeader::WriteAligned16(p - 16, size, m_AllocatorIdentifier);
    cache->CountCachedAllocation(static_cast<long long>(size));
    return p;
}

inline bool KorvaDefaultAllocator::FreeCached(void* p)
{
    using namespace DefaultHeapCache;
    DefaultAllocatorThreadCache* cache = ThreadCache();
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if (cache == nullptr || p == nullptr || ((address >> OwnershipMap::kAddressBits) | (address & 15)) != 0 ||
        !OwnershipMap::HintHolds(cache->leafHint, address)) [[unlikely]]
        return false;
    // Held, so its header is ours to read. A live small block of alignment 16 has the 16-byte
    // header of WriteAligned16 (padding 8); anything else, a block waiting in a cache included,
    // takes the general path, which tells them apart.
    char* user = static_cast<char*>(p);
    uint64_t padding;
    uint64_t sizeAndTag;
    std::memcpy(&padding, user - 16, sizeof(padding));
    std::memcpy(&sizeAndTag, user - 8, sizeof(sizeAndTag));
    const uint32_t liveTag = (uint32_t(HeapBlockHeader::kMagic | 4u) << 16) | (m_AllocatorIdentifier & 0xFFFFu);
    const size_t size = static_cast<uint32_t>(sizeAndTag) >> 1;
    if ((sizeAndTag >> 32) != liveTag || (sizeAndTag & 1) == 0 || (padding >> 32) != 8 || size > kMaxSize) [[unlikely]]
        return false;
    const int sizeClass = SizeClass(size);
    // Its system block starts 16 bytes below; one taken at another size (a reallocation) stays
    // out of the cache.
    if (cache->lengths[sizeClass] >= ClassDepth(sizeClass) || LowLevelAllocator::GetSize(user - 16) != ClassRawSize(sizeClass)) [[unlikely]]
        return false;
    std::atomic_ref<uint32_t>(*HeapBlockHeader::TagWord(p)).store(0, std::memory_order_relaxed);
    std::memcpy(user, &cache->heads[sizeClass], sizeof(char*));
    cache->heads[sizeClass] = user;
    ++cache->lengths[sizeClass];
    cache->misses[sizeClass] = 0;
    cache->CountCachedFree(static_cast<long long>(size));
    return true;
}
