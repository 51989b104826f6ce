/*
 * Reads one byte range of a CacheReaderBase through the block it currently has locked. Init sets
 * the range, and MoveTo swaps the lent block, unlocking the old one before it locks the next. The
 * first failure sets m_OutOfBounds, which silences later reports and makes ReadAcrossBlocks give
 * zeros until Init clears it. End passes the locked block to a HeldCacheBlock, from which an Init
 * that starts in the same block takes it without locking again.
 */
#include "Runtime/Serialize/CachedStreamReader.h"

#include <algorithm>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const int kCorruptionLogMode = 17;

// Where the pointers rest when no block is lent.
UInt8 gNoBlock;

void ReportCorruption(const std::string& pathName, const char* detail)
{
    const std::string message =
        FormatString("The file '%s' is corrupted! Remove it and launch korva again!\n%s", pathName.c_str(), detail);
    LogMessage(message.c_str(), 0, "", __LINE__, kCorruptionLogMode, 0, 0);
}
}

CachedStreamReader::~CachedStreamReader()
{
    UnlockCurrentBlock();
}

void HeldCacheBlock::Release()
{
    if (m_Block >= 0 && m_Reader != nullptr)
        m_Reader->UnlockCacheBlock(m_Block);
    m_Block = -1;
}

void CachedStreamReader::Init(CacheReaderBase& reader, size_t start, size_t size, HeldCacheBlock* held)
{
    // Must come before m_Reader changes: the lock belongs to the old reader.
    UnlockCurrentBlock();
    m_Reader = &reader;
    m_Held = held;
    m_CacheSize = reader.GetCacheSize();
    m_RangeStart = start;
    m_RangeEnd = start + size;
    m_OutOfBounds = false;
    m_Current = m_BlockBegin = m_BlockEnd = m_FastEnd = &gNoBlock;
    m_BlockPosition = start;
    if (m_CacheSize == 0 || start > reader.GetFileLength())
    {
        CheckBounds(start, 0);
        return;
    }
    // Only a block of the same reader that covers start is taken over; otherwise the holder keeps
    // its lock and MoveTo takes a separate one.
    if (held != nullptr && held->m_Reader == &reader && held->m_Block >= 0 && static_cast<size_t>(held->m_Block) == start / m_CacheSize)
    {
        // The held lock becomes this reader's.
        m_Block = held->m_Block;
        m_BlockBegin = held->m_Begin;
        m_BlockEnd = held->m_End;
        m_BlockPosition = static_cast<size_t>(m_Block) * m_CacheSize;
        held->m_Block = -1;
        m_Current = m_BlockBegin + (start - m_BlockPosition);
        UpdateFastEnd();
        return;
    }
    MoveTo(start);
}

void CachedStreamReader::UnlockCurrentBlock()
{
    if (m_Block >= 0 && m_Reader != nullptr)
        m_Reader->UnlockCacheBlock(m_Block);
    m_Block = -1;
}

// With 256-byte blocks, position 600 lies in block 2, which starts at 512, so m_Current lands 88
// bytes in. The range is not checked here.
bool CachedStreamReader::MoveTo(size_t position)
{
    const int block = static_cast<int>(position / m_CacheSize);
    if (block != m_Block)
    {
        UnlockCurrentBlock();
        UInt8* begin = nullptr;
        UInt8* end = nullptr;
        if (!m_Reader->LockCacheBlock(block, &begin, &end))
        {
            m_Current = m_BlockBegin = m_BlockEnd = m_FastEnd = &gNoBlock;
            m_BlockPosition = position;
            ReportReadFailure(position, 0);
            return false;
        }
        m_Block = block;
        m_BlockBegin = begin;
        m_BlockEnd = end;
        m_BlockPosition = static_cast<size_t>(block) * m_CacheSize;
    }
    m_Current = m_BlockBegin + (position - m_BlockPosition);
    UpdateFastEnd();
    return true;
}

// Bytes from m_Current to m_FastEnd lie in both the lent block and the range. At position 520 in
// the block from 512 to 768, with the range ending at 600, that is min(248, 80) = 80 bytes;
// outside the range or after a failure it is none.
void CachedStreamReader::UpdateFastEnd()
{
    const size_t position = GetPosition();
    if (m_OutOfBounds || position < m_RangeStart || position >= m_RangeEnd || m_Current >= m_BlockEnd)
    {
        m_FastEnd = m_Current;
        return;
    }
    const size_t inBlock = static_cast<size_t>(m_BlockEnd - m_Current);
    m_FastEnd = m_Current + std::min(inBlock, m_RangeEnd - position);
}

bool CachedStreamReader::CheckBounds(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    const size_t length = m_Reader != nullptr ? m_Reader->GetFileLength() : 0;
    // Sizes come from streams: compare without forming position + size when it would wrap.
    const bool wraps = size > SIZE_MAX - position;
    const size_t end = wraps ? SIZE_MAX : position + size;
    if (!wraps && end <= length && end <= m_RangeEnd && position >= m_RangeStart)
        return true;
    ReportOutOfBounds(end, length, wraps);
    return false;
}

void CachedStreamReader::ReportOutOfBounds(size_t end, size_t length, bool wraps)
{
    std::string detail;
    if (wraps || end > length)
        detail = FormatString("[Position out of bounds! %zu %s %zu]", end, ">", length);
    else if (end > m_RangeEnd)
        detail = FormatString("[Position out of bounds! %zu %s %zu]", end, ">", m_RangeEnd);
    else
        detail = FormatString("[Position out of bounds! %zu %s %zu]", end, "<", m_RangeStart);
    ReportCorruption(m_Reader != nullptr ? m_Reader->GetPathName() : std::string(), detail.c_str());
    m_OutOfBounds = true;
    m_FastEnd = m_Current;
}

void CachedStreamReader::ReportReadFailure(size_t position, size_t size)
{
    // ReadAcrossBlocks reports a failed lock that MoveTo has already reported; only the first is
    // logged.
    if (m_OutOfBounds)
        return;
    const std::string detail = FormatString("[Read failed! %zu bytes at %zu]", size, position);
    ReportCorruption(m_Reader != nullptr ? m_Reader->GetPathName() : std::string(), detail.c_str());
    m_OutOfBounds = true;
    m_FastEnd = m_Current;
}

void CachedStreamReader::ReadAcrossBlocks(void* destination, size_t size)
{
    size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    UInt8* output = static_cast<UInt8*>(destination);
    size_t remaining = size;
    while (remaining > 0)
    {
        // With 256-byte blocks, 700 bytes at 200 become 56 copied from block 0, 512 read directly
        // at 256 and 132 copied from block 3.
        if (position % m_CacheSize == 0 && remaining >= m_CacheSize)
        {
            // Whole blocks go straight to the destination.
            const size_t wholeBlocks = remaining / m_CacheSize * m_CacheSize;
            if (!m_Reader->DirectRead(output, position, wholeBlocks))
            {
                ReportReadFailure(position, wholeBlocks);
                std::memset(destination, 0, size);
                return;
            }
            output += wholeBlocks;
            position += wholeBlocks;
            remaining -= wholeBlocks;
            continue;
        }
        // A lent block may end at or before position: without the second test, chunk could be 0
        // and the loop would never end.
        if (!MoveTo(position) || m_Current >= m_BlockEnd)
        {
            ReportReadFailure(position, remaining);
            std::memset(destination, 0, size);
            return;
        }
        const size_t chunk = std::min(remaining, static_cast<size_t>(m_BlockEnd - m_Current));
        std::memcpy(output, m_Current, chunk);
        output += chunk;
        position += chunk;
        remaining -= chunk;
    }
    // Direct reads leave m_Current behind, so it is moved to the end of the read.
    MoveTo(position);
}

void CachedStreamReader::Skip(size_t count)
{
    const size_t position = GetPosition();
    if (!CheckBounds(position, count))
        return;
    // On equality m_Current rests on m_BlockEnd; the next block is locked only once a read needs
    // it.
    if (count <= static_cast<size_t>(m_BlockEnd - m_Current))
    {
        m_Current += count;
        UpdateFastEnd();
        return;
    }
    MoveTo(position + count);
}

void CachedStreamReader::Align()
{
    // Relative to the object's start: a file read out of a bundle's memory need not begin at a
    // multiple of 4, while objects lie on multiples of 4 inside their file.
    const size_t padding = (4 - (GetPosition() - m_RangeStart) % 4) % 4;
    // In a range starting at 10, position 17 is 7 bytes in, so one byte is skipped. The outer % 4
    // turns a padding of 4 into 0.
    if (padding != 0)
        Skip(padding);
}

void CachedStreamReader::SetPosition(size_t position)
{
    if (m_Reader == nullptr)
        return;
    // Only the file length is tested: a position in the file but outside the range is accepted,
    // and the next CheckBounds reports it.
    if (position > m_Reader->GetFileLength())
    {
        CheckBounds(position, 0);
        return;
    }
    MoveTo(position);
}

size_t CachedStreamReader::End()
{
    const size_t position = GetPosition();
    CheckBounds(position, 0);
    if (m_Held != nullptr && m_Block >= 0)
    {
        // The holder's earlier block must be unlocked through its own reader before the fields are
        // overwritten. Setting m_Block to -1 afterwards keeps UnlockCurrentBlock from releasing
        // the lock just handed over.
        m_Held->Release();
        m_Held->m_Reader = m_Reader;
        m_Held->m_Block = m_Block;
        m_Held->m_Begin = m_BlockBegin;
        m_Held->m_End = m_BlockEnd;
        m_Block = -1;
    }
    m_Held = nullptr;
    UnlockCurrentBlock();
    m_Current = m_BlockBegin = m_BlockEnd = m_FastEnd = &gNoBlock;
    m_BlockPosition = position;
    return position;
}
