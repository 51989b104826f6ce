#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/CacheWriterBase.h"

// A writer into separately allocated 256-byte blocks: block i holds bytes [256 i, 256 i + 256).
// Reused from position 0 for object after object, it keeps the blocks of the largest one. It
// gives no single address of its memory; MemoryCacherReadBlocks reads the blocks back.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemLabelId blockLabel);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Records the length and keeps (length / 256) + 1 blocks.
    bool CompleteWriting(size_t size) override;
    // Adds blocks up to the index; false when the memory was refused.
    bool LockCacheBlock(int block, UInt8** begin, UInt8** end) override;
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    // The length given to CompleteWriting.
    size_t GetFileLength() const override { return m_Size; }

    UInt8** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    // Frees the blocks from count up (last first), then allocates the missing ones.
    bool ResizeBlocks(size_t count);

    size_t m_Size = 0;
    int m_LockCount = 0;
    MemLabelId m_BlockLabel;
    DynamicArray<UInt8*> m_Blocks;
};
