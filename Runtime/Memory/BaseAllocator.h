#pragma once

#include <cstddef>
#include <cstdint>

// The operations every allocator offers the memory manager, and the statistics shown in the
// memory overview and the profiler. Alignments are powers of two.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t align) = 0;
    // A null block allocates; null on failure, the old block staying valid.
    virtual void* Reallocate(void* p, size_t size, size_t align) { return nullptr; }
    virtual void Deallocate(void* p) = 0;
    // Whether this allocator owns the block.
    virtual bool Contains(const void* p) = 0;
    // Contains, then Deallocate when it is true, as one step (one lock where the allocator
    // locks); false and nothing freed when the block is not this allocator's.
    virtual bool DeallocateIfOwned(void* p)
    {
        if (!Contains(p))
            return false;
        Deallocate(p);
        return true;
    }
    // Whether the block was this allocator's and is freed, waiting to be handed out again (a
    // second free of it is a double free). False wherever the allocator cannot tell.
    virtual bool IsFreedBlock(const void* p) { return false; }
    virtual bool IsAvailableOnThisThread() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_TotalAllocatedBytes; }
    virtual size_t GetAllocatedPlusOverheadSize() const { return m_TotalAllocatedBytes + m_BookKeepingMemoryUsage; }
    virtual size_t GetReservedMemorySize() const { return m_TotalReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakAllocatedBytes; }
    // Adds one count per block at index min(floor(log2 size), n - 1).
    virtual void CollectFreeBlockHistogram(int* counts, int n) {}
    virtual void CollectUsedBlockHistogram(int* counts, int n) {}

    // The size the block was asked for.
    virtual size_t GetPtrSize(const void* p) const { return 0; }
    // The record that describes a block (for heap blocks the block itself).
    virtual void* GetBlockRecord(void* p) { return nullptr; }
    virtual const char* GetName() const { return m_Name; }
    // Gives this allocator the calling thread's own allocator, where it keeps one per thread.
    virtual void InitializeForThread(BaseAllocator* allocator) {}

    // From a global counter that starts at 16.
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }
    virtual size_t GetNumberOfAllocations() const { return m_NumAllocations; }

protected:
    // On every allocation and free: inline.
    void RegisterAllocation(size_t size, size_t overhead)
    {
        m_TotalAllocatedBytes += size;
        m_BookKeepingMemoryUsage += overhead;
        if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
            m_PeakAllocatedBytes = m_TotalAllocatedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocation(size_t size, size_t overhead)
    {
        m_TotalAllocatedBytes -= size;
        m_BookKeepingMemoryUsage -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    size_t m_TotalAllocatedBytes = 0;
    size_t m_TotalReservedBytes = 0;
    size_t m_BookKeepingMemoryUsage = 0;  // headers, guards and bookkeeping structures
    size_t m_PeakAllocatedBytes = 0;
    size_t m_NumAllocations = 0;
};
