#pragma once

#include "Runtime/Memory/BaseAllocator.h"

// The system allocator behind operator new. The system here cannot tell the size of a block, so
// each block carries a 16-byte prefix with its size, its owner and a mark: that answers
// GetPtrSize and Contains. Its counters stay 0.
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
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    // A block waiting in a thread's cache, as far as its prefix tells.
    bool IsFreedBlock(const void* p) override;
    size_t GetPtrSize(const void* p) const override;
    // The size the system keeps for the block (0 for a block it did not hand out).
    size_t GetMallocSize(const void* p) const;

private:
    void Free(void* p);

    bool m_ThreadCache = false;
};
