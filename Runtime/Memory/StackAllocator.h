#pragma once

#include "Runtime/Memory/BaseAllocator.h"

// Last-in first-out allocator over one block (a thread's temporary allocator). Allocations that
// do not fit overflow to the heap (label TempOverflow); a free that is not the top only marks the
// allocation, and its space returns when everything above it is gone.
//
// Each allocation has a header directly before its user address U:
//   U - 24  size word: bits 1.. = requested size, bit 0 = freed but not yet popped
//   U - 16  user address of the allocation below it (null for the first)
//   U - 8   raw start (inside the block, or the heap block of an overflowed allocation)
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    // Frees every allocation still on the stack, then the block.
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    size_t GetPtrSize(const void* p) const override;

private:
    struct Header
    {
        size_t sizeAndFreed;
        char* below;
        char* raw;
    };
    static constexpr size_t kHeaderSize = sizeof(Header);

    static Header& HeaderOf(const void* p);
    static size_t HeaderSpace(size_t align);
    bool InBlock(const void* p) const;
    char* TopEnd() const;
    void Pop();

    char* m_Block;
    size_t m_BlockSize;
    char* m_Top = nullptr;  // user address of the most recent live allocation
};
