#pragma once

#include <cstddef>
#include <cstring>

#include "Runtime/Serialize/CacheReaderBase.h"

// A cache block kept locked between the reads of one source: the next range that starts in it
// takes it over instead of looking the block up and locking it again.
class HeldCacheBlock
{
public:
    HeldCacheBlock() = default;
    ~HeldCacheBlock() { Release(); }
    HeldCacheBlock(const HeldCacheBlock&) = delete;
    HeldCacheBlock& operator=(const HeldCacheBlock&) = delete;
    // Unlocks the block, if one is held.
    void Release();

private:
    friend class CachedStreamReader;
    CacheReaderBase* m_Reader = nullptr;
    int m_Block = -1;  // -1 when none is held
    UInt8* m_Begin = nullptr;
    UInt8* m_End = nullptr;
};

// Reads a range of a CacheReaderBase's data through its block cache. A read that would leave the
// range (or the data) is reported once as corruption; from then on every read yields zero bytes.
class CachedStreamReader
{
public:
    CachedStreamReader() = default;
    CachedStreamReader(const CachedStreamReader&) = delete;
    CachedStreamReader& operator=(const CachedStreamReader&) = delete;
    ~CachedStreamReader();

    // Reads [start, start + size) of the reader's data, starting at start. With a held block,
    // the range takes it over when it starts in it, and End hands the block it ends in back.
    void Init(CacheReaderBase& reader, size_t start, size_t size, HeldCacheBlock* held = nullptr);

    void Read(void* destination, size_t size)
    {
        if (size <= static_cast<size_t>(m_FastEnd - m_Current))
        {
            std::memcpy(destination, m_Current, size);
            m_Current += size;
            return;
        }
        ReadAcrossBlocks(destination, size);
    }
    template <class T>
    void Read(T& value) { Read(&value, sizeof(T)); }
    void Read32(UInt32& value) { Read(&value, 4); }
    void Read16(UInt16& value) { Read(&value, 2); }

    void Skip(size_t count);
    // Rounds the position up to a multiple of 4, counted from the start of the range (the object).
    void Align();
    void SetPosition(size_t position);
    // Counted from the start of the reader's data, not of the range.
    size_t GetPosition() const { return m_BlockPosition + static_cast<size_t>(m_Current - m_BlockBegin); }
    // Checks the final position against the range, releases the block; returns the position.
    size_t End();

    // The bounds check for size more bytes at the current position: false (reported, and the
    // stream out of bounds from then on) when they are not all inside the range and the data.
    bool CheckReadable(size_t size) { return CheckBounds(GetPosition(), size); }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Bytes left in the object's range.
    size_t GetRemaining() const { return m_RangeEnd > GetPosition() ? m_RangeEnd - GetPosition() : 0; }
    CacheReaderBase* GetReader() const { return m_Reader; }

private:
    void ReadAcrossBlocks(void* destination, size_t size);
    bool CheckBounds(size_t position, size_t size);
    // The report of a failed bounds check; the stream is out of bounds from then on.
    void ReportOutOfBounds(size_t end, size_t length, bool wraps);
    // Makes position current, locking its block; false when the block could not be locked.
    bool MoveTo(size_t position);
    void UpdateFastEnd();
    void ReportReadFailure(size_t position, size_t size);
    void UnlockCurrentBlock();

    UInt8* m_Current = nullptr;
    UInt8* m_BlockBegin = nullptr;
    UInt8* m_BlockEnd = nullptr;
    CacheReaderBase* m_Reader = nullptr;
    int m_Block = -1;               // locked block, -1 when none
    size_t m_CacheSize = 0;
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    bool m_OutOfBounds = false;
    size_t m_BlockPosition = 0;     // data position of m_BlockBegin
    HeldCacheBlock* m_Held = nullptr;
    UInt8* m_FastEnd = nullptr;     // reads up to here need no check: inside the block and the range
};
