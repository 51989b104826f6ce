#pragma once

#include <map>
#include <vector>

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/File.h"

// Reads a file on disk through a small cache of blocks; the least recently locked unlocked block
// is evicted when the cache is full.
class FileCacherRead : public CacheReaderBase
{
public:
    // The path is made absolute; a file that cannot be opened is reported and reads as empty.
    FileCacherRead(const std::string& path, size_t blockSize, int maximumCachedBlocks);
    ~FileCacherRead() override;

    bool DirectRead(void* destination, size_t position, size_t size) override;
    bool LockCacheBlock(int block, UInt8** begin, UInt8** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileSize; }

    // Block indices in the cache, ascending.
    std::vector<int> GetCachedBlockIndices() const;

private:
    struct CacheBlock
    {
        UInt8* data;
        int lockCount;
        int lastUse;   // the access counter at the block's last lock
    };

    size_t BlockByteCount(int block) const;
    void EvictOneBlock();

    std::map<int, CacheBlock> m_CachedBlocks;
    size_t m_BlockSize;
    int m_MaximumCachedBlocks;
    size_t m_FileSize;
    int m_AccessCounter = 0;
    std::string m_Path;
    File m_File;
};
