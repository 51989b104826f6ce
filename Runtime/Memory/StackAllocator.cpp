#include "Runtime/Memory/StackAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
char* AlignUp(char* p, size_t align)
{
    return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + align - 1) & ~uintptr_t(align - 1));
}

size_t AlignUp(size_t value, size_t align) { return (value + align - 1) & ~(align - 1); }
}

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))), m_BlockSize(blockSize)
{
    if (m_Block == nullptr)
        m_BlockSize = 0;  // every allocation overflows to the heap
    m_TotalReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    while (m_Top != nullptr)
        Deallocate(m_Top);
    LowLevelAllocator::Free(m_Block);
}

inline size_t StackAllocator::HeaderSpace(size_t align)
{
    return AlignUp(kHeaderSize, align);
}

inline char* StackAllocator::TopEnd() const
{
    return m_Top != nullptr ? m_Top + (HeaderOf(m_Top).sizeAndFreed >> 1) : m_Block;
}

size_t StackAllocator::GetPtrSize(const void* p) const
{
    return HeaderOf(p).sizeAndFreed >> 1;
}

void* StackAllocator::Allocate(size_t size, size_t requestedAlign)
{
    if (requestedAlign == 16)
        if (void* p = AllocateInBlock(size))
            return p;
    // The header sits right below the block: an odd-sized allocation of a byte-aligned block
    // below would leave it misaligned.
    const size_t align = std::max(requestedAlign, alignof(Header));
    const size_t headerSpace = HeaderSpace(align);
    if (size > (SIZE_MAX >> 1) - headerSpace - align)
        return nullptr;
    const size_t total = AlignUp(size + headerSpace, align);
    char* position = AlignUp(TopEnd(), align);
    // Strict: an allocation that would exactly fill the block overflows.
    const bool fits = InBlock(position) && total < static_cast<size_t>(m_Block + m_BlockSize - position);
    if (!fits)
    {
        position = static_cast<char*>(MallocWithLabel(total, align, kMemTempOverflow, kAllocateOptionNone, "", __LINE__));
        if (position == nullptr)
            return nullptr;
    }
    char* userBlock = position + headerSpace;
    HeaderOf(userBlock) = Header{size << 1, m_Top, position};
    m_Top = userBlock;
    RegisterAllocation(size, kHeaderSize);
    return userBlock;
}

inline void StackAllocator::Pop()
{
    // Pops the top and every freed allocation below it.
    do
    {
        char* popped = m_Top;
        Header& header = HeaderOf(popped);
        m_Top = header.below;
        if (!InBlock(popped))
            FreeWithLabel(header.raw, kMemTempOverflow);
    } while (m_Top != nullptr && (HeaderOf(m_Top).sizeAndFreed & kFreedBit) != 0);
}

void StackAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    Header& header = HeaderOf(p);
    if ((header.sizeAndFreed & kFreedBit) == 0)
        RegisterDeallocation(header.sizeAndFreed >> 1, kHeaderSize);
    if (p == m_Top)
        Pop();
    else
        header.sizeAndFreed |= kFreedBit;
}

void* StackAllocator::Reallocate(void* p, size_t size, size_t requestedAlign)
{
    if (p == nullptr)
        return Allocate(size, requestedAlign);
    const size_t align = std::max(requestedAlign, alignof(Header));
    char* userBlock = static_cast<char*>(p);
    Header& header = HeaderOf(userBlock);
    const size_t oldSize = header.sizeAndFreed >> 1;
    const size_t headerSpace = HeaderSpace(align);
    if (size > (SIZE_MAX >> 1) - headerSpace - align)
        return nullptr;

    const bool aligned = (reinterpret_cast<uintptr_t>(userBlock) & (align - 1)) == 0;
    if ((oldSize >= size || userBlock == m_Top) && InBlock(userBlock) && aligned)
    {
        // Room up to the block end once the top is rounded up; signed, as an overflowed top may
        // lie anywhere.
        const intptr_t room = (m_Block + m_BlockSize) - AlignUp(TopEnd(), align) + static_cast<intptr_t>(oldSize);
        if (static_cast<intptr_t>(size) < room)
        {
            header.sizeAndFreed = (size << 1) | (header.sizeAndFreed & kFreedBit);
            RegisterDeallocation(oldSize, kHeaderSize);
            RegisterAllocation(size, kHeaderSize);
            return userBlock;
        }
    }
    // An overflowed block's data sits where its first alignment put it, which a heap resize
    // keeps: one that a larger alignment would place elsewhere moves like a block of the stack.
    if (InBlock(userBlock) || !aligned || static_cast<size_t>(userBlock - header.raw) != headerSpace)
    {
        void* moved = Allocate(size, align);
        if (moved == nullptr)
            return nullptr;
        std::memcpy(moved, userBlock, oldSize < size ? oldSize : size);
        Deallocate(userBlock);
        return moved;
    }

    // An overflowed allocation: resize its heap block; the header moves with it.
    char* raw = static_cast<char*>(ReallocWithLabel(header.raw, AlignUp(size + headerSpace, align), align,
                                                    kMemTempOverflow, kAllocateOptionNone, "", __LINE__));
    if (raw == nullptr)
        return nullptr;
    char* movedBlock = raw + headerSpace;
    Header& movedHeader = HeaderOf(movedBlock);
    movedHeader.sizeAndFreed = size << 1;
    movedHeader.raw = raw;
    if (userBlock == m_Top)
        m_Top = movedBlock;
    else
    {
        // Relink the allocation just above the old address.
        char* above = m_Top;
        while (above != nullptr && HeaderOf(above).below != userBlock)
            above = HeaderOf(above).below;
        if (above != nullptr)
            HeaderOf(above).below = movedBlock;
        else
            LogMessage("Allocation no found in temp allocation list", 0, "", __LINE__, kLogMemoryError, 0, 0);
    }
    RegisterDeallocation(oldSize, kHeaderSize);
    RegisterAllocation(size, kHeaderSize);
    return movedBlock;
}

bool StackAllocator::Contains(const void* p)
{
    if (m_Top == nullptr)
        return false;
    if (InBlock(p))
        return true;
    for (char* allocation = m_Top; allocation != nullptr && !InBlock(allocation); allocation = HeaderOf(allocation).below)
        if (allocation == p)
            return true;
    return false;
}

bool StackAllocator::DeallocateIfOwned(void* p)
{
    if (FreeTopInBlock(p))
        return true;
    // The top allocation inside the block with freed ones below it.
    if (p != nullptr && p == m_Top && InBlock(p))
    {
        Header& header = HeaderOf(p);
        if ((header.sizeAndFreed & kFreedBit) == 0)
            RegisterDeallocation(header.sizeAndFreed >> 1, kHeaderSize);
        Pop();
        return true;
    }
    if (!StackAllocator::Contains(p))
        return false;
    StackAllocator::Deallocate(p);
    return true;
}
