#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"

// Reads data held in equal memory blocks (not owned): block i holds bytes [i * size, (i + 1) * size).
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(UInt8** blocks, size_t length, size_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize) {}

    bool DirectRead(void* destination, size_t position, size_t size) override;
    bool LockCacheBlock(int block, UInt8** begin, UInt8** end) override;
    void UnlockCacheBlock(int block) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    UInt8* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

private:
    UInt8** m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};
