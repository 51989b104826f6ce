#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/CacheWriterBase.h"

// Writes into a byte array in 256-byte blocks, growing it geometrically. The array is not owned.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit MemoryCacheWriter(DynamicArray<UInt8>& data) : m_Data(data) {}

    // Sizes the array to the written length and trims an owned array's capacity to it.
    bool CompleteWriting(size_t size) override;
    bool LockCacheBlock(int block, UInt8** begin, UInt8** end) override;
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    UInt8* GetAddressOfMemory() override { return m_Data.data(); }

private:
    DynamicArray<UInt8>& m_Data;
    int m_LockCount = 0;
};
