/*
 * Reads data spread over separately stored blocks of equal size, lending them in place or
 * gathering them into one buffer.
 */
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

bool MemoryCacherReadBlocks::LockCacheBlock(int block, UInt8** begin, UInt8** end)
{
    const size_t blockStart = static_cast<size_t>(block) * m_BlockSize;
    if (block < 0 || blockStart >= m_Length)
    {
        // Past the data: an empty block (the position at the very end of the data).
        *begin = *end = m_Blocks != nullptr && blockStart == m_Length && block > 0
            ? m_Blocks[block - 1] + m_BlockSize : nullptr;
        // With 512 bytes in 256-byte blocks, block 2 is lent as empty; with 300 bytes it starts at
        // 512, beyond the end, and fails.
        return blockStart == m_Length;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(m_BlockSize, m_Length - blockStart);
    return true;
}

bool MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_Length || size > m_Length - position)
        return false;
    UInt8* output = static_cast<UInt8*>(destination);
    while (size > 0)
    {
        const size_t block = position / m_BlockSize;
        const size_t offset = position % m_BlockSize;
        // Stops at the block's edge, as blocks need not be adjacent: 20 bytes from position 250
        // are copied as 6 and 14.
        const size_t chunk = std::min(size, m_BlockSize - offset);
        std::memcpy(output, m_Blocks[block] + offset, chunk);
        output += chunk;
        position += chunk;
        size -= chunk;
    }
    return true;
}
