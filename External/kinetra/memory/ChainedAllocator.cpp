/*
 * Hands out memory by moving a top pointer through the newest block of a linked chain, and chains
 * another block when a request does not fit. Space left at the end of an earlier block is not used
 * again. A block's header lies in front of its data in the same memory, so Release frees both
 * together as it walks the chain from its head.
 */
#include "External/kinetra/memory/ChainedAllocator.h"

#include <algorithm>

namespace kinetra::memory
{
ChainedAllocator::Block* ChainedAllocator::NewBlock(std::size_t dataSize)
{
    // Block::size holds 32 bits, so larger blocks are refused; the second test keeps the slack
    // from wrapping the sum where size_t is that narrow.
    if (dataSize > UINT32_MAX || dataSize > SIZE_MAX - kBlockSlack)
        return nullptr;
    void* memory = m_BlockSource->Allocate(dataSize + kBlockSlack, 16);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->size = static_cast<std::uint32_t>(dataSize);
    block->data = reinterpret_cast<std::uint8_t*>(AlignAddress(reinterpret_cast<std::uintptr_t>(block) + sizeof(Block), 16));
    return block;
}

bool ChainedAllocator::ChainBlock(std::size_t dataSize)
{
    Block* block = NewBlock(std::max<std::size_t>(blockSize, dataSize));
    if (block == nullptr)
        return false;
    current->next = block;
    current = block;
    top = block->data;
    return true;
}

void* ChainedAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    if (head == nullptr)
    {
        Block* block = NewBlock(blockSize);
        if (block == nullptr)
            return nullptr;
        head = current = block;
        top = block->data;
    }
    // The fit test counts the largest alignment gap, so a request that passes always fits.
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(current->data) + current->size;
    const std::uintptr_t topAddress = reinterpret_cast<std::uintptr_t>(top);
    // With 40 bytes left, 32 bytes at alignment 16 go to a new block, since the 8 spare bytes are
    // fewer than the largest gap of 15.
    if (size > end - topAddress || end - topAddress - size < alignment - 1)
    {
        // A new block's data is only 16-byte aligned: a stricter alignment needs its gap inside
        // the block too.
        const std::size_t gap = alignment > 16 ? alignment - 16 : 0;
        // At alignment 64 the gap is 48, the furthest a 16-byte aligned address can lie below a
        // multiple of 64.
        if (size > SIZE_MAX - alignment || !ChainBlock(size + gap))
            return nullptr;
    }
    const std::uintptr_t result = AlignAddress(reinterpret_cast<std::uintptr_t>(top), alignment);
    top = reinterpret_cast<std::uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Reserve(std::size_t size)
{
    if (size == 0)
        return;
    if (head == nullptr)
    {
        Block* block = NewBlock(size);
        if (block == nullptr)
            return;
        head = current = block;
        top = block->data;
        return;
    }
    ChainBlock(size);
}

void ChainedAllocator::Release()
{
    Block* block = head;
    while (block != nullptr)
    {
        // The link is read first because it lies in the memory being given back.
        Block* next = block->next;
        m_BlockSource->Deallocate(block);
        block = next;
    }
    head = current = nullptr;
    top = nullptr;
}
}
