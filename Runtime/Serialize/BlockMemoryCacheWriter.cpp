/*
 * Keeps written bytes in a growing list of equal blocks, each allocated on its own, so growing the
 * list never moves a block already lent. LockCacheBlock adds blocks on demand, CompleteWriting
 * fits the list to the final size, and the destructor frees what is left.
 */
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include <algorithm>

#include "Runtime/Memory/MemoryManager.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabelId blockLabel)
    : m_BlockLabel(blockLabel)
    , m_Blocks(kMemFile)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Size = size;
    // 600 bytes keep 3 blocks and so do 512; even size 0 keeps one for the next object.
    ResizeBlocks(size / kBlockSize + 1);
    return true;
}

bool BlockMemoryCacheWriter::LockCacheBlock(int block, UInt8** begin, UInt8** end)
{
    if (block < 0 || (static_cast<size_t>(block) >= m_Blocks.size() && !ResizeBlocks(static_cast<size_t>(block) + 1)))
        return false;
    *begin = m_Blocks[block];
    *end = *begin + kBlockSize;
    ++m_LockCount;
    return true;
}

bool BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks.back(), m_BlockLabel);
        m_Blocks.pop_back();
    }
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    while (m_Blocks.size() < count)
    {
        // A refused allocation is reported by the memory manager.
        UInt8* block = static_cast<UInt8*>(MallocWithLabel(kBlockSize, kDefaultMemoryAlignment, m_BlockLabel,
                                                           kAllocateOptionNone, __FILE__, __LINE__));
        if (block == nullptr)
            return false;
        const size_t before = m_Blocks.size();
        m_Blocks.push_back(block);
        // An unchanged size means the list could not grow; no list owns the block yet, so it is
        // freed here.
        if (m_Blocks.size() == before)
        {
            FreeWithLabel(block, m_BlockLabel);
            return false;
        }
    }
    return true;
}
