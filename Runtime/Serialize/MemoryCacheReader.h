/*
 * Presents an in-memory array through the block interface, with no buffers of its own. Lent blocks
 * are windows into the array, so it must outlive the reader and must not be reallocated while a
 * block is in use.
 */
#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/CacheReaderBase.h"

// Reads a byte array in 256-byte blocks. The array is not owned.
class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit MemoryCacheReader(const DynamicArray<UInt8>& data) : m_Data(data) {}

    bool DirectRead(void* destination, size_t position, size_t size) override;
    bool LockCacheBlock(int block, UInt8** begin, UInt8** end) override;
    // One count covers the locks of all blocks.
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    UInt8* GetAddressOfMemory() override { return const_cast<UInt8*>(m_Data.data()); }

private:
    const DynamicArray<UInt8>& m_Data;
    int m_LockCount = 0;
};
