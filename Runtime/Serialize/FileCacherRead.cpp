/*
 * Serves a file's bytes either through cached blocks or by direct reads that bypass the cache.
 * Locking a block loads it if needed and pins it by a count; unlocking lowers the count but
 * normally leaves the data cached, so a later lock needs no disk access. Eviction considers only
 * blocks with a count of zero, which keeps lent pointers valid. Each lock needs a matching unlock.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, int maximumCachedBlocks)
    : m_BlockSize(blockSize)
    , m_MaximumCachedBlocks(maximumCachedBlocks)
    , m_Path(PathToAbsolutePath(path))
{
    m_FileSize = ::GetFileLength(m_Path);
    if (!m_File.Open(m_Path, kReadPermission, kSilentReturnOnOpenFail))
    {
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()));
        // A length of 0 makes every block empty and fails direct reads of one byte or more before
        // they reach the unopened file.
        m_FileSize = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    // Locked blocks are freed too, so lent ranges must not be used after the reader is gone.
    for (auto& [index, block] : m_CachedBlocks)
        FreeWithLabel(block.data, kMemFile);
    m_File.Close();
}

size_t FileCacherRead::BlockByteCount(int block) const
{
    const size_t blockStart = static_cast<size_t>(block) * m_BlockSize;
    // For 1000 bytes in 256-byte blocks, block 3 starts at 768 and holds 232 bytes, while block 4
    // starts at 1024 and holds 0. Comparing first keeps the subtraction from wrapping.
    return m_FileSize > blockStart ? std::min(m_BlockSize, m_FileSize - blockStart) : 0;
}

bool FileCacherRead::LockCacheBlock(int block, UInt8** begin, UInt8** end)
{
    auto found = m_CachedBlocks.find(block);
    if (found == m_CachedBlocks.end())
    {
        if (static_cast<int>(m_CachedBlocks.size()) >= m_MaximumCachedBlocks)
            EvictOneBlock();
        UInt8* data = static_cast<UInt8*>(MallocWithLabel(m_BlockSize, kDefaultMemoryAlignment, kMemFile, kAllocateOptionNone, __FILE__, __LINE__));
        if (data == nullptr)
            return false;
        const size_t byteCount = BlockByteCount(block);
        // A block past the end is cached without a read and lent as an empty range.
        if (byteCount > 0)
        {
            const int readCount = m_File.ReadAt(static_cast<int>(static_cast<size_t>(block) * m_BlockSize), data, static_cast<int>(byteCount));
            if (readCount != static_cast<int>(byteCount))
            {
                // A short read leaves nothing cached: the block is not lent.
                FreeWithLabel(data, kMemFile);
                return false;
            }
        }
        found = m_CachedBlocks.emplace(block, CacheBlock{data, 0, 0}).first;
    }
    CacheBlock& cached = found->second;
    // Age is set by the lock, not the unlock, so a block held for long can be the oldest once
    // released.
    cached.lastUse = ++m_AccessCounter;
    ++cached.lockCount;
    *begin = cached.data;
    *end = cached.data + BlockByteCount(block);
    return true;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    auto found = m_CachedBlocks.find(block);
    if (found == m_CachedBlocks.end())
        return;
    // Shrinks a cache that outgrew its maximum while its blocks were all locked. With a maximum of
    // 2 and 3 blocks locked, the first one fully released is evicted.
    if (--found->second.lockCount == 0 && static_cast<int>(m_CachedBlocks.size()) > m_MaximumCachedBlocks)
        EvictOneBlock();
}

void FileCacherRead::EvictOneBlock()
{
    auto victim = m_CachedBlocks.end();
    for (auto it = m_CachedBlocks.begin(); it != m_CachedBlocks.end(); ++it)
    {
        if (it->second.lockCount == 0 && (victim == m_CachedBlocks.end() || it->second.lastUse < victim->second.lastUse))
            victim = it;
    }
    if (victim == m_CachedBlocks.end())
        return;  // every block is locked: the cache grows past its maximum
    FreeWithLabel(victim->second.data, kMemFile);
    m_CachedBlocks.erase(victim);
}

bool FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // Testing position first keeps the subtraction from wrapping; adding position and size instead
    // could overflow.
    if (position > m_FileSize || m_FileSize - position < size)
    {
        LogMessage("m_FileSize - position < size", 0, "", __LINE__, kLogMemoryError, 0, 0);
        return false;
    }
    return m_File.ReadAt(static_cast<int>(position), destination, static_cast<int>(size)) == static_cast<int>(size);
}

std::vector<int> FileCacherRead::GetCachedBlockIndices() const
{
    std::vector<int> indices;
    for (const auto& [index, block] : m_CachedBlocks)
        indices.push_back(index);
    return indices;
}
