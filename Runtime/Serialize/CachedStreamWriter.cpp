/*
 * Streams bytes into the blocks a CacheWriterBase lends, with one block locked at a time.
 * InitWrite must come first; writes that reach the end of the block land in the loop here, which
 * trades the full block for the next. CompleteWriting releases the last block and passes on the
 * length.
 */
#include "Runtime/Serialize/CachedStreamWriter.h"

#include <algorithm>

namespace
{
UInt8 gNoBlock;
}

void CachedStreamWriter::InitWrite(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_CacheSize = writer.GetCacheSize();
    m_Failed = false;
    m_Block = 0;
    if (!LockBlock(0))
        m_Failed = true;
}

bool CachedStreamWriter::LockBlock(int block)
{
    UInt8* begin = nullptr;
    UInt8* end = nullptr;
    if (m_CacheSize == 0 || !m_Writer->LockCacheBlock(block, &begin, &end))
    {
        // With begin equal to end, no write takes the inline path in Write.
        m_Current = m_BlockBegin = m_BlockEnd = &gNoBlock;
        return false;
    }
    m_Block = block;
    m_Current = m_BlockBegin = begin;
    m_BlockEnd = end;
    return true;
}

void CachedStreamWriter::WriteAcrossBlocks(const void* source, size_t size)
{
    const UInt8* input = static_cast<const UInt8*>(source);
    while (size > 0 && !m_Failed)
    {
        const size_t chunk = std::min(size, static_cast<size_t>(m_BlockEnd - m_Current));
        std::memcpy(m_Current, input, chunk);
        m_Current += chunk;
        input += chunk;
        size -= chunk;
        // A block filled exactly is traded at once: 256 bytes into 256-byte blocks end at block 1,
        // offset 0, which is still position 256.
        if (m_Current == m_BlockEnd)
        {
            m_Writer->UnlockCacheBlock(m_Block);
            if (!LockBlock(m_Block + 1))
                m_Failed = true;
        }
    }
}

void CachedStreamWriter::Align()
{
    static const UInt8 kZeros[4] = {0, 0, 0, 0};
    const size_t padding = (4 - GetPosition() % 4) % 4;
    if (padding != 0)
        Write(kZeros, padding);
}

bool CachedStreamWriter::CompleteWriting()
{
    if (m_Writer == nullptr)
        return false;
    const size_t position = GetPosition();
    // After a failure no block is held, as the full one was unlocked before the next was
    // requested.
    if (!m_Failed)
        m_Writer->UnlockCacheBlock(m_Block);
    const bool completed = m_Writer->CompleteWriting(position) && !m_Failed;
    m_Current = m_BlockBegin = m_BlockEnd = &gNoBlock;
    return completed;
}
