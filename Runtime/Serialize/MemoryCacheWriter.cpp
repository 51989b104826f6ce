/*
 * Grows the array by whole blocks as they are locked, then cuts it to the written length at the
 * end.
 */
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <algorithm>

bool MemoryCacheWriter::LockCacheBlock(int block, UInt8** begin, UInt8** end)
{
    const size_t blockStart = static_cast<size_t>(block) * kBlockSize;
    const size_t neededSize = std::max(m_Data.size(), blockStart + kBlockSize);
    // Growth may move the data and invalidate ranges lent earlier, so only the latest one can be
    // relied on.
    if (m_Data.capacity() < neededSize)
        m_Data.reserve(std::max(neededSize, m_Data.capacity() * 2));
    m_Data.resize(neededSize);
    if (m_Data.size() < neededSize)
        return false;  // the memory was refused (reported by the memory manager)
    *begin = m_Data.data() + blockStart;
    *end = *begin + kBlockSize;
    ++m_LockCount;
    return true;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Data.resize(size);
    if (m_Data.size() != size)
        return false;
    if (m_Data.owns_data() && m_Data.capacity() > size)
    {
        DynamicArray<UInt8> trimmed(m_Data.get_memory_label());
        trimmed.assign(m_Data.begin(), m_Data.end());
        // If the copy was refused memory, the array keeps its spare capacity and the call still
        // succeeds.
        if (trimmed.size() == size)
            m_Data.swap(trimmed);
    }
    return true;
}
