#pragma once

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/DynamicHeapThreadCache.h"
#include "Runtime/Memory/HeapBlockHeader.h"
#include "Runtime/Memory/TLSF.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

// Pools of pool-size bytes, each carved by a TLSF heap, plus a list of large blocks taken from
// the system one by one. LLAllocator (Malloc, Free) is the source of pool memory, pool records
// and large blocks.
//
// With the thread cache on, a thread keeps small freed pool blocks (alignment 16, up to 128
// bytes, taken at their 16-byte class's full size) for its next allocations. They stay allocated
// in their pools (so Contains, which answers by pool range, is unchanged), their header tag is
// cleared, and a second free of one is reported. The free finds the pool without the mutex in a
// table of pool ranges; pools beyond the table, large blocks and everything else take the mutex.
template <class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests (after rounding) below splitSize use the small-pool list, the rest the large-pool
    // list. useLocking: every operation holds the mutex.
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, const char* name);
    // Returns every pool and large block to the system.
    ~DynamicHeapAllocator() override;

    // Before the first allocation and with locking on; false when refused. The heap must outlive
    // its use on every thread; a thread gives its cached blocks back when it ends.
    bool EnableThreadCache();
    bool HasThreadCache() const { return m_ThreadCache.load(std::memory_order_relaxed); }

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    // The common cases, for callers that inline them: a small block of alignment 16 from the
    // calling thread's cache, and the free of a live one to it once the thread's cache is this
    // heap's. Null (false) when the general path must serve the call.
    [[gnu::always_inline]] void* AllocateCached(size_t size);
    [[gnu::always_inline]] bool FreeCached(void* p);
    bool CheckIntegrity() override;
    void CollectFreeBlockHistogram(int* counts, int n) override;
    void CollectUsedBlockHistogram(int* counts, int n) override;
    size_t GetPtrSize(const void* p) const override { return HeapBlockHeader::GetSize(p); }
    void* GetBlockRecord(void* p) override { return p; }

    // The counters plus what the threads' caches have counted since.
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatedPlusOverheadSize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetNumberOfAllocations() const override;

    int GetPoolCount() const { return CountPools(m_SmallPools) + CountPools(m_LargePools); }
    int GetLargeBlockCount() const;

private:
    struct PoolRecord
    {
        PoolRecord* previous;
        PoolRecord* next;
        tlsf_t heap;
        char* memory;
        size_t size;
        size_t blocksInUse;
        size_t bytesInUse;
        int publishedSlot;  // in m_PublishedPools, or -1
    };
    struct LargeBlockRecord
    {
        LargeBlockRecord* next;
        void* raw;
        void* userBlock;
        size_t size;
    };
    // Takes the mutex when locking is on.
    struct OptionalLock
    {
        OptionalLock(DynamicHeapAllocator& allocator) : m_Mutex(allocator.m_UseLocking ? &allocator.m_Mutex : nullptr)
        {
            if (m_Mutex)
                m_Mutex->Lock();
        }
        ~OptionalLock()
        {
            if (m_Mutex)
                m_Mutex->Unlock();
        }
        Mutex* m_Mutex;
    };

    // S + A + 11 rounded up to the granularity of the TLSF second level.
    static size_t RoundedRequestSize(size_t rawSize);
    static int CountPools(PoolRecord* list);
    void* AllocateFromPools(PoolRecord*& list, size_t size, size_t request);
    PoolRecord* CreatePool(PoolRecord*& list, size_t size);
    // Writes the header; returns the user block.
    void* AllocateLargeBlock(size_t size, size_t align, size_t request);
    PoolRecord* FindPool(const void* raw) const;
    LargeBlockRecord** FindLargeBlock(const void* raw);
    void LinkFront(PoolRecord*& list, PoolRecord* pool);
    void Unlink(PoolRecord*& list, PoolRecord* pool);
    PoolRecord*& ListOf(PoolRecord* pool);
    void FreeAllPools(PoolRecord*& list);
    void CollectHistogram(int* counts, int n, bool used);

    static bool IsCachedShape(size_t size, size_t align) { return align == 16 && size <= 128; }
    static int SizeClass(size_t size) { return size == 0 ? 0 : static_cast<int>((size - 1) >> 4); }
    static size_t ClassCapacity(size_t size) { return size_t(SizeClass(size) + 1) * 16; }
    // What a block of this shape takes: with the cache, a cached shape takes its class's full size.
    size_t BlockSize(size_t size, size_t align) const
    {
        return m_ThreadCache.load(std::memory_order_relaxed) && IsCachedShape(size, align) ? ClassCapacity(size) : size;
    }
    bool IsLiveBlock(const void* p) const
    {
        return HeapBlockHeader::IsLiveTag(std::atomic_ref<uint32_t>(*HeapBlockHeader::TagWord(p)).load(std::memory_order_relaxed),
                                          m_AllocatorIdentifier);
    }
    // Pool bookkeeping of a block given back to its pool; an emptied pool goes to the system.
    void FreePoolBlock(PoolRecord* pool, void* raw, size_t poolBytes);
    void PublishPool(PoolRecord* pool, int halvings);
    void UnpublishPool(PoolRecord* pool);
    // Whether a published pool's range holds the address (without the mutex).
    bool InPublishedPool(uintptr_t address, int& hint) const;
    bool FreeToThreadCache(void* p);
    // The thread's own cache, registered with this heap.
    bool FreeToCache(DynamicHeapThreadCache& cache, void* p);
    // Under the mutex: the calling thread's cache, registered on first use; null when it has none.
    DynamicHeapThreadCache* RegisterThreadCache();
    // Under the mutex, with the cache on: counts in the thread's cache where it has one.
    void CountLocked(long long bytes, long long overhead, long long count);
    void RaisePeakLocked(DynamicHeapThreadCache* cache);
    ThreadCacheTotals SumLocked() const;
    void ReleaseThreadCache(DynamicHeapThreadCache& cache);
    static void ReleaseThreadCacheOf(BaseAllocator* owner, DynamicHeapThreadCache& cache)
    {
        static_cast<DynamicHeapAllocator*>(owner)->ReleaseThreadCache(cache);
    }
    static char*& CachedNext(char* p) { return *reinterpret_cast<char**>(p); }

    static constexpr int kPublishedPoolCount = 16;

    size_t m_SplitSize;
    PoolRecord* m_SmallPools = nullptr;  // circular lists, most recently successful pool first
    PoolRecord* m_LargePools = nullptr;
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeBlockRecord* m_LargeBlocks = nullptr;
    std::atomic<bool> m_ThreadCache{false};
    DynamicHeapThreadCache* m_Caches = nullptr;  // registered thread caches, under m_Mutex
    // Pool memory start << 8 | the pool's halvings of the pool size; 0 for a free entry. Written
    // under m_Mutex, read without it.
    std::atomic<uintptr_t> m_PublishedPools[kPublishedPoolCount] = {};
};

template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, const char* name)
    : BaseAllocator(name), m_SplitSize(splitSize), m_UseLocking(useLocking), m_PoolSize(poolSize)
{
}

template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    // Blocks still cached went with the pools: a thread drops its list when it next registers.
    for (DynamicHeapThreadCache* cache = m_Caches; cache != nullptr; cache = cache->next)
        cache->owner.store(nullptr, std::memory_order_release);
    m_Caches = nullptr;
    FreeAllPools(m_SmallPools);
    FreeAllPools(m_LargePools);
    while (m_LargeBlocks != nullptr)
    {
        LargeBlockRecord* record = m_LargeBlocks;
        m_LargeBlocks = record->next;
        LLAllocator::Free(record->raw);
        LLAllocator::Free(record);
    }
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FreeAllPools(PoolRecord*& list)
{
    while (list != nullptr)
    {
        PoolRecord* pool = list;
        Unlink(list, pool);
        UnpublishPool(pool);
        LLAllocator::Free(pool->memory);
        LLAllocator::Free(pool);
    }
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::RoundedRequestSize(size_t rawSize)
{
    if (rawSize <= 32)
        return rawSize;
    int log2Size = 63 - __builtin_clzll(static_cast<unsigned long long>(rawSize));
    const size_t granularity = size_t(1) << (log2Size - 5);
    return (rawSize + granularity - 1) & ~(granularity - 1);
}

template <class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::CountPools(PoolRecord* list)
{
    int count = 0;
    if (list != nullptr)
        for (PoolRecord* pool = list; count == 0 || pool != list; pool = pool->next)
            ++count;
    return count;
}

template <class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetLargeBlockCount() const
{
    int count = 0;
    for (LargeBlockRecord* record = m_LargeBlocks; record != nullptr; record = record->next)
        ++count;
    return count;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::LinkFront(PoolRecord*& list, PoolRecord* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    if (list == nullptr)
    {
        pool->previous = pool->next = pool;
    }
    else
    {
        pool->next = list;
        pool->previous = list->previous;
        list->previous->next = pool;
        list->previous = pool;
    }
    list = pool;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(PoolRecord*& list, PoolRecord* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    if (pool->next == pool)
    {
        list = nullptr;
        return;
    }
    pool->previous->next = pool->next;
    pool->next->previous = pool->previous;
    if (list == pool)
        list = pool->next;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord*& DynamicHeapAllocator<LLAllocator>::ListOf(PoolRecord* pool)
{
    for (PoolRecord* candidate = m_SmallPools; candidate != nullptr;)
    {
        if (candidate == pool)
            return m_SmallPools;
        candidate = candidate->next == m_SmallPools ? nullptr : candidate->next;
    }
    return m_LargePools;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolRecord*& list, size_t size)
{
    // Halve the request while the system refuses, down to twice the block size.
    size_t poolBytes = m_PoolSize;
    char* memory = nullptr;
    int halvings = 0;
    while (poolBytes > 2 * size && poolBytes >= kTlsfMinRegionSize)
    {
        memory = static_cast<char*>(LLAllocator::Malloc(poolBytes));
        if (memory != nullptr)
            break;
        poolBytes /= 2;
        ++halvings;
    }
    if (memory == nullptr)
        return nullptr;
    PoolRecord* pool = static_cast<PoolRecord*>(LLAllocator::Malloc(sizeof(PoolRecord)));
    tlsf_t heap = pool != nullptr ? tlsf_create(memory, poolBytes) : nullptr;
    if (heap == nullptr)
    {
        LLAllocator::Free(pool);
        LLAllocator::Free(memory);
        return nullptr;
    }
    *pool = PoolRecord{nullptr, nullptr, heap, memory, poolBytes, 0, 0, -1};
    m_TotalReservedBytes += poolBytes;
    LinkFront(list, pool);
    if (m_ThreadCache.load(std::memory_order_relaxed))
        PublishPool(pool, halvings);
    return pool;
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPools(PoolRecord*& list, size_t size, size_t request)
{
    PoolRecord* served = nullptr;
    void* raw = list != nullptr ? tlsf_malloc(list->heap, request) : nullptr;
    if (raw != nullptr)
        served = list;
    else if (size >= m_PoolSize / 4)
        return nullptr;  // a large block rather than another pool
    else if (list != nullptr)
    {
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
        {
            raw = tlsf_malloc(pool->heap, request);
            if (raw != nullptr)
            {
                served = pool;
                Unlink(list, pool);
                LinkFront(list, pool);
                break;
            }
        }
    }
    if (served == nullptr)
    {
        served = CreatePool(list, size);
        if (served == nullptr)
            return nullptr;
        raw = tlsf_malloc(served->heap, request);
        if (raw == nullptr)
            return nullptr;
    }
    ++served->blocksInUse;
    served->bytesInUse += size;
    return raw;
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLargeBlock(size_t size, size_t align, size_t request)
{
    LargeBlockRecord* record = static_cast<LargeBlockRecord*>(LLAllocator::Malloc(sizeof(LargeBlockRecord)));
    void* raw = record != nullptr ? LLAllocator::Malloc(request) : nullptr;
    if (raw == nullptr)
    {
        LLAllocator::Free(record);
        ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation\n");
        return nullptr;
    }
    void* userBlock = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);
    Mutex::AutoLock lock(m_Mutex);
    m_TotalReservedBytes += size;
    *record = LargeBlockRecord{m_LargeBlocks, raw, userBlock, size};
    m_LargeBlocks = record;
    return userBlock;
}

template <class LLAllocator>
inline void* DynamicHeapAllocator<LLAllocator>::AllocateCached(size_t size)
{
    if (!m_ThreadCache.load(std::memory_order_relaxed) || !IsCachedShape(size, 16)) [[unlikely]]
        return nullptr;
    DynamicHeapThreadCache& cache = t_DynamicHeapCache;
    const int sizeClass = SizeClass(size);
    char* p = cache.heads[sizeClass];
    if (p == nullptr || cache.owner.load(std::memory_order_relaxed) != this) [[unlikely]]
        return nullptr;
    cache.heads[sizeClass] = CachedNext(p);
    --cache.lengths[sizeClass];
    // Still allocated in its pool at alignment 16: the header makes it live again.
    HeapBlockHeader::RewriteAligned16(p, size, m_AllocatorIdentifier);
    cache.CountCachedAllocation(static_cast<long long>(size));
    return p;
}

template <class LLAllocator>
inline bool DynamicHeapAllocator<LLAllocator>::FreeCached(void* p)
{
    // A thread whose cache is not this heap's yet registers it on the general path.
    return m_ThreadCache.load(std::memory_order_relaxed) &&
           t_DynamicHeapCache.owner.load(std::memory_order_relaxed) == this && FreeToCache(t_DynamicHeapCache, p);
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t align)
{
    const bool cached = m_ThreadCache.load(std::memory_order_relaxed);
    if (align == 16)
        if (void* p = AllocateCached(size))
            return p;
    const size_t blockSize = BlockSize(size, align);
    const size_t rawSize = HeapBlockHeader::RawSize(blockSize, align);
    if (rawSize == 0)
        return nullptr;
    const size_t request = RoundedRequestSize(rawSize);
    OptionalLock lock(*this);
    void* userBlock;
    if (void* raw = AllocateFromPools(request < m_SplitSize ? m_SmallPools : m_LargePools, blockSize, request))
        userBlock = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);
    else if ((userBlock = AllocateLargeBlock(size, align, request)) == nullptr)
        return nullptr;
    if (cached)
        CountLocked(static_cast<long long>(size), static_cast<long long>(HeapBlockHeader::Overhead(align)), 1);
    else
        RegisterAllocation(size, HeapBlockHeader::Overhead(align));
    return userBlock;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord* DynamicHeapAllocator<LLAllocator>::FindPool(const void* raw) const
{
    for (PoolRecord* list : {m_SmallPools, m_LargePools})
    {
        if (list == nullptr)
            continue;
        PoolRecord* pool = list;
        do
        {
            if (raw >= pool->memory && raw < pool->memory + pool->size)
                return pool;
            pool = pool->next;
        } while (pool != list);
    }
    return nullptr;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeBlockRecord** DynamicHeapAllocator<LLAllocator>::FindLargeBlock(const void* raw)
{
    for (LargeBlockRecord** link = &m_LargeBlocks; *link != nullptr; link = &(*link)->next)
        if ((*link)->raw == raw)
            return link;
    return nullptr;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* p)
{
    if (p == nullptr || (m_ThreadCache.load(std::memory_order_relaxed) && FreeToThreadCache(p)))
        return;
    OptionalLock lock(*this);
    const size_t size = HeapBlockHeader::GetSize(p);
    const size_t align = HeapBlockHeader::GetAlignment(p);
    void* raw = HeapBlockHeader::GetRawStart(p);
    if (PoolRecord* pool = FindPool(raw))
    {
        // A block freed already (or waiting in a thread cache) would corrupt its pool's heap.
        if (!IsLiveBlock(p))
        {
            char message[160];
            std::snprintf(message, sizeof(message), "Could not free memory: %p is not a live block of %s", p, m_Name);
            ErrorString(message);
            return;
        }
        if (m_ThreadCache.load(std::memory_order_relaxed))
            CountLocked(-static_cast<long long>(size), -static_cast<long long>(HeapBlockHeader::Overhead(align)), -1);
        else
            RegisterDeallocation(size, HeapBlockHeader::Overhead(align));
        std::atomic_ref<uint32_t>(*HeapBlockHeader::TagWord(p)).store(0, std::memory_order_relaxed);
        FreePoolBlock(pool, raw, BlockSize(size, align));
        return;
    }
    LargeBlockRecord** link = FindLargeBlock(raw);
    if (link == nullptr)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
    if (m_ThreadCache.load(std::memory_order_relaxed))
        CountLocked(-static_cast<long long>(size), -static_cast<long long>(HeapBlockHeader::Overhead(align)), -1);
    else
        RegisterDeallocation(size, HeapBlockHeader::Overhead(align));
    LargeBlockRecord* record = *link;
    {
        Mutex::AutoLock listLock(m_Mutex);
        *link = record->next;
    }
    m_TotalReservedBytes -= record->size;
    LLAllocator::Free(record->raw);
    LLAllocator::Free(record);
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* p, size_t size, size_t align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t rawSize = HeapBlockHeader::RawSize(BlockSize(size, align), align);
    if (rawSize == 0)
        return nullptr;
    const size_t oldSize = HeapBlockHeader::GetSize(p);
    {
        OptionalLock lock(*this);
        void* raw = HeapBlockHeader::GetRawStart(p);
        PoolRecord* pool = FindPool(raw);
        void* resized = pool != nullptr ? tlsf_realloc(pool->heap, raw, rawSize) : nullptr;
        if (resized != nullptr)
        {
            const size_t oldPadding = HeapBlockHeader::GetPadding(p);
            const size_t oldAlign = HeapBlockHeader::GetAlignment(p);
            // The heap copied the block from its raw start: the data sits at the old padding.
            char* moved = static_cast<char*>(resized) + 8;
            const size_t newPadding = HeapBlockHeader::PaddingFor(resized, align);
            if (newPadding != oldPadding)
                std::memmove(moved + newPadding, moved + oldPadding, oldSize < size ? oldSize : size);
            if (m_ThreadCache.load(std::memory_order_relaxed))
                CountLocked(static_cast<long long>(size) - static_cast<long long>(oldSize),
                            static_cast<long long>(align) - static_cast<long long>(oldAlign), 0);
            else
            {
                RegisterDeallocation(oldSize, HeapBlockHeader::Overhead(oldAlign));
                RegisterAllocation(size, HeapBlockHeader::Overhead(align));
            }
            pool->bytesInUse += BlockSize(size, align) - BlockSize(oldSize, oldAlign);
            return HeapBlockHeader::Write(resized, size, align, m_AllocatorIdentifier);
        }
    }
    // A large block, or the pool cannot hold the new size.
    void* newBlock = Allocate(size, align);
    if (newBlock == nullptr)
        return nullptr;
    std::memcpy(newBlock, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return newBlock;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* p)
{
    const bool lock = m_UseLocking || !CurrentThreadIsMainThread();
    if (lock)
        m_Mutex.Lock();
    bool found = FindPool(p) != nullptr;
    for (LargeBlockRecord* record = m_LargeBlocks; !found && record != nullptr; record = record->next)
        found = record->userBlock == p;
    if (lock)
        m_Mutex.Unlock();
    return found;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::DeallocateIfOwned(void* p)
{
    if (m_ThreadCache.load(std::memory_order_relaxed) && FreeToThreadCache(p))
        return true;
    // The ownership test and the free under one hold of the (recursive) mutex.
    const bool lock = m_UseLocking || !CurrentThreadIsMainThread();
    if (lock)
        m_Mutex.Lock();
    const bool owned = Contains(p);
    if (owned)
        Deallocate(p);
    if (lock)
        m_Mutex.Unlock();
    return owned;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    for (PoolRecord* list : {m_SmallPools, m_LargePools})
    {
        if (list == nullptr)
            continue;
        PoolRecord* pool = list;
        do
        {
            tlsf_check(pool->heap);
            tlsf_walk_heap(pool->heap, [](void*, size_t, int, void*) {}, nullptr);
            pool = pool->next;
        } while (pool != list);
    }
    return true;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CollectHistogram(int* counts, int n, bool used)
{
    struct Collect
    {
        int* counts;
        int n;
        bool used;
    } collect{counts, n, used};
    Mutex::AutoLock lock(m_Mutex);
    for (PoolRecord* list : {m_SmallPools, m_LargePools})
    {
        if (list == nullptr)
            continue;
        PoolRecord* pool = list;
        do
        {
            tlsf_walk_heap(pool->heap, [](void*, size_t size, int blockUsed, void* user) {
                Collect* c = static_cast<Collect*>(user);
                if ((blockUsed != 0) != c->used || size == 0)
                    return;
                int index = 63 - __builtin_clzll(static_cast<unsigned long long>(size));
                ++c->counts[index < c->n - 1 ? index : c->n - 1];
            }, &collect);
            pool = pool->next;
        } while (pool != list);
    }
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CollectFreeBlockHistogram(int* counts, int n)
{
    for (int i = 0; i < n; ++i)
        counts[i] = 0;
    CollectHistogram(counts, n, false);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CollectUsedBlockHistogram(int* counts, int n)
{
    CollectHistogram(counts, n, true);
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::EnableThreadCache()
{
    Mutex::AutoLock lock(m_Mutex);
    // Every block of a cached shape must have been taken at its class's full size.
    if (m_UseLocking && m_SmallPools == nullptr && m_LargePools == nullptr && m_LargeBlocks == nullptr &&
        m_NumAllocations == 0)
        m_ThreadCache.store(true, std::memory_order_relaxed);
    return m_ThreadCache.load(std::memory_order_relaxed);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FreePoolBlock(PoolRecord* pool, void* raw, size_t poolBytes)
{
    --pool->blocksInUse;
    pool->bytesInUse -= poolBytes;
    tlsf_free(pool->heap, raw);
    if (pool->blocksInUse == 0)
    {
        Unlink(ListOf(pool), pool);
        UnpublishPool(pool);
        m_TotalReservedBytes -= pool->size;
        LLAllocator::Free(pool->memory);
        LLAllocator::Free(pool);
    }
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::PublishPool(PoolRecord* pool, int halvings)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(pool->memory);
    if ((start >> (sizeof(uintptr_t) * 8 - 8)) != 0)
        return;
    for (int slot = 0; slot < kPublishedPoolCount; ++slot)
        if (m_PublishedPools[slot].load(std::memory_order_relaxed) == 0)
        {
            m_PublishedPools[slot].store((start << 8) | static_cast<uintptr_t>(halvings), std::memory_order_release);
            pool->publishedSlot = slot;
            return;
        }
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::UnpublishPool(PoolRecord* pool)
{
    if (pool->publishedSlot >= 0)
        m_PublishedPools[pool->publishedSlot].store(0, std::memory_order_release);
    pool->publishedSlot = -1;
}

template <class LLAllocator>
inline bool DynamicHeapAllocator<LLAllocator>::InPublishedPool(uintptr_t address, int& hint) const
{
    // Past the pool's first bytes (its heap's control structure), so the tag lies inside.
    auto holds = [&](int slot) {
        const uintptr_t key = m_PublishedPools[slot].load(std::memory_order_acquire);
        const uintptr_t offset = address - (key >> 8);
        return key != 0 && offset >= 16 && offset < (m_PoolSize >> (key & 0xFF));
    };
    if (holds(hint))
        return true;
    for (int slot = 0; slot < kPublishedPoolCount; ++slot)
        if (slot != hint && holds(slot))
        {
            hint = slot;
            return true;
        }
    return false;
}

template <class LLAllocator>
inline bool DynamicHeapAllocator<LLAllocator>::FreeToThreadCache(void* p)
{
    DynamicHeapThreadCache* cache = &t_DynamicHeapCache;
    if (cache->owner.load(std::memory_order_relaxed) != this) [[unlikely]]
    {
        if (cache->owner.load(std::memory_order_relaxed) != nullptr || cache->closed)
            return false;
        Mutex::AutoLock lock(m_Mutex);
        if ((cache = RegisterThreadCache()) == nullptr)
            return false;
    }
    return FreeToCache(*cache, p);
}

template <class LLAllocator>
[[gnu::always_inline]] inline bool DynamicHeapAllocator<LLAllocator>::FreeToCache(DynamicHeapThreadCache& threadCache, void* p)
{
    DynamicHeapThreadCache* cache = &threadCache;
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if ((address & 15) != 0 || !InPublishedPool(address, cache->poolHint))
        return false;
    // Inside a pool that holds live blocks, so the header is ours to read; a block that is not
    // live goes the slow way, which reports it.
    std::atomic_ref<uint32_t> tag(*HeapBlockHeader::TagWord(p));
    if (!HeapBlockHeader::IsLiveTag(tag.load(std::memory_order_relaxed), m_AllocatorIdentifier))
        return false;
    const size_t size = HeapBlockHeader::GetSize(p);
    if (!IsCachedShape(size, HeapBlockHeader::GetAlignment(p)))
        return false;
    const int sizeClass = SizeClass(size);
    if (cache->lengths[sizeClass] >= DynamicHeapThreadCache::kDepth)
        return false;
    tag.store(0, std::memory_order_relaxed);
    char* block = static_cast<char*>(p);
    CachedNext(block) = cache->heads[sizeClass];
    cache->heads[sizeClass] = block;
    ++cache->lengths[sizeClass];
    cache->CountCachedFree(static_cast<long long>(size));
    return true;
}

template <class LLAllocator>
DynamicHeapThreadCache* DynamicHeapAllocator<LLAllocator>::RegisterThreadCache()
{
    DynamicHeapThreadCache& cache = t_DynamicHeapCache;
    BaseAllocator* owner = cache.owner.load(std::memory_order_relaxed);
    if (owner == this)
        return &cache;
    if (owner != nullptr || cache.closed)
        return nullptr;
    // What a destroyed heap left in the lists went with its pools.
    for (int sizeClass = 0; sizeClass < DynamicHeapThreadCache::kClassCount; ++sizeClass)
    {
        cache.heads[sizeClass] = nullptr;
        cache.lengths[sizeClass] = 0;
    }
    cache.Reset();
    cache.poolHint = 0;
    ArmDynamicHeapThreadCache();
    cache.release = &ReleaseThreadCacheOf;
    cache.next = m_Caches;
    m_Caches = &cache;
    cache.owner.store(this, std::memory_order_release);
    return &cache;
}

template <class LLAllocator>
ThreadCacheTotals DynamicHeapAllocator<LLAllocator>::SumLocked() const
{
    ThreadCacheTotals totals(m_TotalAllocatedBytes, m_BookKeepingMemoryUsage, m_NumAllocations);
    for (const DynamicHeapThreadCache* cache = m_Caches; cache != nullptr; cache = cache->next)
        totals.Add(*cache);
    return totals;
}

// With threads counting on their own, the peak is the base total plus each thread's highest
// count: exact while one thread at a time allocates, and never below the true peak.
template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::RaisePeakLocked(DynamicHeapThreadCache* cache)
{
    const long long high = SumLocked().highBytes;
    if (high > static_cast<long long>(m_PeakAllocatedBytes))
        m_PeakAllocatedBytes = static_cast<size_t>(high);
    if (cache != nullptr)
        cache->highBytes.store(cache->bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CountLocked(long long bytes, long long overhead, long long count)
{
    DynamicHeapThreadCache* cache = RegisterThreadCache();
    if (cache != nullptr)
        cache->Count(bytes, overhead, count);
    else
    {
        m_TotalAllocatedBytes += static_cast<size_t>(bytes);
        m_BookKeepingMemoryUsage += static_cast<size_t>(overhead);
        m_NumAllocations += static_cast<size_t>(count);
    }
    if (bytes > 0)
        RaisePeakLocked(cache);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleaseThreadCache(DynamicHeapThreadCache& cache)
{
    Mutex::AutoLock lock(m_Mutex);
    if (cache.owner.load(std::memory_order_relaxed) != this)
        return;
    RaisePeakLocked(nullptr);
    for (int sizeClass = 0; sizeClass < DynamicHeapThreadCache::kClassCount; ++sizeClass)
    {
        while (char* block = cache.heads[sizeClass])
        {
            cache.heads[sizeClass] = CachedNext(block);
            void* raw = HeapBlockHeader::GetRawStart(block);
            if (PoolRecord* pool = FindPool(raw))
                FreePoolBlock(pool, raw, size_t(sizeClass + 1) * 16);
            else
                ErrorString("DynamicHeapAllocator: a cached block lies in no pool");
        }
        cache.lengths[sizeClass] = 0;
    }
    RetireThreadCacheCounts(cache, m_Caches, m_TotalAllocatedBytes, m_BookKeepingMemoryUsage, m_NumAllocations);
    cache.owner.store(nullptr, std::memory_order_release);
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetAllocatedMemorySize() const
{
    if (!m_ThreadCache.load(std::memory_order_relaxed))
        return m_TotalAllocatedBytes;
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<size_t>(SumLocked().bytes);
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetAllocatedPlusOverheadSize() const
{
    if (!m_ThreadCache.load(std::memory_order_relaxed))
        return m_TotalAllocatedBytes + m_BookKeepingMemoryUsage;
    Mutex::AutoLock lock(m_Mutex);
    const ThreadCacheTotals totals = SumLocked();
    return static_cast<size_t>(totals.bytes + totals.overhead);
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPeakAllocatedMemorySize() const
{
    if (!m_ThreadCache.load(std::memory_order_relaxed))
        return m_PeakAllocatedBytes;
    Mutex::AutoLock lock(m_Mutex);
    const long long high = SumLocked().highBytes;
    return high > static_cast<long long>(m_PeakAllocatedBytes) ? static_cast<size_t>(high) : m_PeakAllocatedBytes;
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetNumberOfAllocations() const
{
    if (!m_ThreadCache.load(std::memory_order_relaxed))
        return m_NumAllocations;
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<size_t>(SumLocked().count);
}

#include "Runtime/Memory/LowLevelAllocator.h"
extern template class DynamicHeapAllocator<LowLevelAllocator>;
