#pragma once

#include <cstddef>
#include <cstring>

#include "Runtime/Serialize/CacheWriterBase.h"

// Writes into a CacheWriterBase through its blocks. When the writer cannot lend a block, the
// rest of the data is dropped and CompleteWriting fails.
class CachedStreamWriter
{
public:
    CachedStreamWriter() = default;
    CachedStreamWriter(const CachedStreamWriter&) = delete;
    CachedStreamWriter& operator=(const CachedStreamWriter&) = delete;

    // Starts at position 0 of the writer.
    void InitWrite(CacheWriterBase& writer);

    void Write(const void* source, size_t size)
    {
        if (m_Current + size < m_BlockEnd)
        {
            std::memcpy(m_Current, source, size);
            m_Current += size;
            return;
        }
        WriteAcrossBlocks(source, size);
    }
    template <class T>
    void Write(const T& value) { Write(&value, sizeof(T)); }
    void Write32(UInt32 value) { Write(&value, 4); }
    void Write16(UInt16 value) { Write(&value, 2); }

    // Writes zero bytes until the position is a multiple of 4.
    void Align();
    size_t GetPosition() const { return static_cast<size_t>(m_Block) * m_CacheSize + static_cast<size_t>(m_Current - m_BlockBegin); }
    // Releases the block and gives the writer the final size.
    bool CompleteWriting();
    CacheWriterBase* GetWriter() const { return m_Writer; }

private:
    void WriteAcrossBlocks(const void* source, size_t size);
    bool LockBlock(int block);

    UInt8* m_Current = nullptr;
    UInt8* m_BlockBegin = nullptr;
    UInt8* m_BlockEnd = nullptr;
    int m_Block = -1;
    CacheWriterBase* m_Writer = nullptr;
    size_t m_CacheSize = 0;
    bool m_Failed = false;
};
