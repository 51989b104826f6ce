#pragma once

#include <cstddef>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/MemoryLabels.h"

// Fixed-size blocks handed out from larger blocks ("bubbles") through a free list, for records
// made and destroyed in large numbers. Not locked: one thread at a time uses a pool. Bubbles are
// given back only all together.
class MemoryPool
{
public:
    // A free block holds the free-list link, so blocks are at least pointer-sized.
    static constexpr size_t kMinBlockSize = sizeof(void*);

    // threadCheck and name are not kept.
    MemoryPool(bool threadCheck, const char* name, size_t blockSize, size_t bubbleSize, MemLabelId label);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // One block of the pool's block size, or null.
    void* Allocate() { return AllocateSized(m_BlockSize); }
    // Null (and an error) when size exceeds the block size.
    void* AllocateSized(size_t size);
    // The block is the next one handed out. Null is ignored.
    void Deallocate(void* block);
    // Gives every bubble back; blocks handed out earlier become invalid.
    void DeallocateAll();

    size_t GetBlockSize() const { return m_BlockSize; }
    // The distance between blocks: the block size rounded up to a pointer's alignment, so that
    // every block (and the free-list link in it) is aligned whatever size was asked.
    size_t GetBlockStride() const { return m_BlockStride; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }
    // When false, the pool takes no more bubbles.
    void SetAllocateMemoryAutomatically(bool allowed) { m_AllocateMemoryAutomatically = allowed; }

private:
    void AllocNewBubble();

    size_t m_BlockSize;
    size_t m_BlockStride;
    size_t m_BubbleSize;
    size_t m_BlocksPerBubble;
    DynamicArray<void*> m_Bubbles;
    void* m_HeadOfFreeList = nullptr;  // each free block's first word points to the next
    bool m_AllocateMemoryAutomatically = true;
    MemLabelId m_Label;
};

// Adds a pool, itself allocated with label PoolAlloc, to the registry whose shutdown callback
// destroys it.
void RegisterStaticMemoryPool(MemoryPool* pool);
