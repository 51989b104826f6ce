/*
 * Lends ranges that point straight into the array, and copies only in DirectRead.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

bool MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_Data.size() || size > m_Data.size() - position)
        return false;
    if (size != 0)
        std::memcpy(destination, m_Data.data() + position, size);
    return true;
}

bool MemoryCacheReader::LockCacheBlock(int block, UInt8** begin, UInt8** end)
{
    const size_t blockStart = static_cast<size_t>(block) * kBlockSize;
    // With 300 bytes, block 1 gets the last 44; block 2 gets an empty range at the array's end,
    // its start clamped from 512 to 300.
    const size_t available = m_Data.size() > blockStart ? std::min(kBlockSize, m_Data.size() - blockStart) : 0;
    UInt8* data = const_cast<UInt8*>(m_Data.data());
    *begin = data != nullptr ? data + std::min(blockStart, m_Data.size()) : nullptr;
    *end = *begin != nullptr ? *begin + available : nullptr;
    ++m_LockCount;
    return true;
}
