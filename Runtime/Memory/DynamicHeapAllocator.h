#pragma once

#include <cstring>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/HeapBlockHeader.h"
#include "Runtime/Memory/TLSF.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

// Pools of pool-size bytes, each carved by a TLSF heap, plus a list of large blocks taken from
// the system one by one. LLAllocator (Malloc, Free) is the source of pool memory, pool records
// and large blocks.
template <class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests (after rounding) below splitSize use the small-pool list, the rest the large-pool
    // list. useLocking: every operation holds the mutex.
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, const char* name);
    // Returns every pool and large block to the system.
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    bool CheckIntegrity() override;
    void CollectFreeBlockHistogram(int* counts, int n) override;
    void CollectUsedBlockHistogram(int* counts, int n) override;
    size_t GetPtrSize(const void* p) const override { return HeapBlockHeader::GetSize(p); }
    void* GetBlockRecord(void* p) override { return p; }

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

    size_t m_SplitSize;
    PoolRecord* m_SmallPools = nullptr;  // circular lists, most recently successful pool first
    PoolRecord* m_LargePools = nullptr;
    Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeBlockRecord* m_LargeBlocks = nullptr;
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
    while (poolBytes > 2 * size && poolBytes >= kTlsfMinRegionSize)
    {
        memory = static_cast<char*>(LLAllocator::Malloc(poolBytes));
        if (memory != nullptr)
            break;
        poolBytes /= 2;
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
    *pool = PoolRecord{nullptr, nullptr, heap, memory, poolBytes, 0, 0};
    m_TotalReservedBytes += poolBytes;
    LinkFront(list, pool);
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
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t align)
{
    const size_t rawSize = HeapBlockHeader::RawSize(size, align);
    if (rawSize == 0)
        return nullptr;
    const size_t request = RoundedRequestSize(rawSize);
    OptionalLock lock(*this);
    void* userBlock;
    if (void* raw = AllocateFromPools(request < m_SplitSize ? m_SmallPools : m_LargePools, size, request))
        userBlock = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);
    else if ((userBlock = AllocateLargeBlock(size, align, request)) == nullptr)
        return nullptr;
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
    if (p == nullptr)
        return;
    OptionalLock lock(*this);
    const size_t size = HeapBlockHeader::GetSize(p);
    const size_t align = HeapBlockHeader::GetAlignment(p);
    void* raw = HeapBlockHeader::GetRawStart(p);
    if (PoolRecord* pool = FindPool(raw))
    {
        RegisterDeallocation(size, HeapBlockHeader::Overhead(align));
        --pool->blocksInUse;
        pool->bytesInUse -= size;
        tlsf_free(pool->heap, raw);
        if (pool->blocksInUse == 0)
        {
            Unlink(ListOf(pool), pool);
            m_TotalReservedBytes -= pool->size;
            LLAllocator::Free(pool->memory);
            LLAllocator::Free(pool);
        }
        return;
    }
    LargeBlockRecord** link = FindLargeBlock(raw);
    if (link == nullptr)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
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
    const size_t rawSize = HeapBlockHeader::RawSize(size, align);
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
            RegisterDeallocation(oldSize, HeapBlockHeader::Overhead(oldAlign));
            RegisterAllocation(size, HeapBlockHeader::Overhead(align));
            pool->bytesInUse += size - oldSize;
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

#include "Runtime/Memory/LowLevelAllocator.h"
extern template class DynamicHeapAllocator<LowLevelAllocator>;
