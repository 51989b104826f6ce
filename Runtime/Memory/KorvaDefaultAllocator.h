#pragma once

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

struct OwnershipMapNode;
struct DefaultAllocatorThreadCache;
struct ThreadCacheTotals;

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
    void* Reallocate(void* p, size_t size, size_t align) override;
    // A block this allocator does not own (or owns no more) is reported and left alone.
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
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
    void ReleaseBlock(const void* p);
    void ReleasePath(OwnershipMapNode** path, uintptr_t address);
    OwnershipMapNode* TakeNode(int level, uintptr_t address);
    void ReleaseNode(OwnershipMapNode* node, int level);
    void FreeTree();

    // The calling thread's cache of this allocator, or null (no cache, or the thread ended).
    DefaultAllocatorThreadCache* ThreadCache();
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
    // Every free but the cache's common one: registers the thread's cache, walks the map.
    [[gnu::noinline, gnu::cold]] bool DeallocateIfOwnedGeneral(void* p);
    bool DeallocateUncached(void* p);
    // Gives a live block back to the system; false when another thread did first.
    bool DeallocateSlow(void* p, uint32_t* word);

    static constexpr int kMapLevelCount = 6;
    OwnershipMapNode* m_OwnershipRoot = nullptr;  // null while no block is held
    // Emptied nodes wait here for reuse: the lock-free readers may still be walking them, so
    // their memory goes back to the system only with the allocator.
    OwnershipMapNode* m_FreeNodes[kMapLevelCount] = {};
    mutable Mutex m_Mutex;
    int m_CacheSlot = -1;
    DefaultAllocatorThreadCache* m_Caches = nullptr;  // registered thread caches, under m_Mutex
};
