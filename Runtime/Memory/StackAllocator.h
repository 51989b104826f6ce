#pragma once

#include <cstdint>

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

    // The common cases, for callers that inline them: a block of alignment 16 inside the block,
    // and the free of the top block when the one below it is live. Null (false) when the
    // general path must serve the call.
    [[gnu::always_inline]] void* AllocateInBlock(size_t size)
    {
        // As Allocate for alignment 16: the header takes 32 bytes.
        constexpr size_t kHeaderSpace = 32;
        if (size > (SIZE_MAX >> 1) - kHeaderSpace - 16) [[unlikely]]
            return nullptr;
        const size_t total = (size + kHeaderSpace + 15) & ~size_t(15);
        char* const top = m_Top;
        char* const end = top != nullptr ? top + (HeaderOf(top).sizeAndFreed >> 1) : m_Block;
        char* const position = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(end) + 15) & ~uintptr_t(15));
        if (!InBlock(position) || total >= static_cast<size_t>(m_Block + m_BlockSize - position)) [[unlikely]]
            return nullptr;
        char* const userBlock = position + kHeaderSpace;
        HeaderOf(userBlock) = Header{size << 1, top, position};
        m_Top = userBlock;
        RegisterAllocation(size, kHeaderSize);
        return userBlock;
    }
    [[gnu::always_inline]] bool FreeTopInBlock(void* p)
    {
        if (p == nullptr || p != m_Top || !InBlock(p)) [[unlikely]]
            return false;
        Header& header = HeaderOf(p);
        char* const below = header.below;
        if ((header.sizeAndFreed & kFreedBit) != 0 || (below != nullptr && (HeaderOf(below).sizeAndFreed & kFreedBit) != 0))
            [[unlikely]]
            return false;
        m_Top = below;
        RegisterDeallocation(header.sizeAndFreed >> 1, kHeaderSize);
        return true;
    }

private:
    struct Header
    {
        size_t sizeAndFreed;
        char* below;
        char* raw;
    };
    static constexpr size_t kHeaderSize = sizeof(Header);
    static constexpr size_t kFreedBit = 1;

    static Header& HeaderOf(const void* p)
    {
        return *reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(p)) - kHeaderSize);
    }
    static size_t HeaderSpace(size_t align);
    bool InBlock(const void* p) const
    {
        const char* address = static_cast<const char*>(p);
        return m_Block != nullptr && address >= m_Block && address < m_Block + m_BlockSize;
    }
    char* TopEnd() const;
    void Pop();

    char* m_Block;
    size_t m_BlockSize;
    char* m_Top = nullptr;  // user address of the most recent live allocation
};
