/*
 * Reads from a block of memory and vets element counts before callers allocate for them.
 */
#include "External/kinetra/constants/BlobStream.h"

#include <cstring>

namespace kinetra
{
bool MemoryByteReader::Read(void* destination, std::size_t size)
{
    // Subtracting avoids the overflow that m_Position + size could cause; m_Position never exceeds
    // m_Size.
    if (size > m_Size - m_Position)
        return false;
    if (size != 0)
        std::memcpy(destination, m_Bytes + m_Position, size);
    m_Position += size;
    return true;
}

void MemoryByteReader::Align()
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays.
    const std::size_t aligned = (m_Position + 3) & ~static_cast<std::size_t>(3);
    m_Position = aligned < m_Size ? aligned : m_Size;
}

std::uint32_t StreamReadContext::Count(std::size_t minimumSize)
{
    std::int32_t count = 0;
    Value(count);
    if (!ok)
        return 0;
    if (count < 0)
    {
        Fail("a negative element count");
        return 0;
    }
    // Dividing avoids an overflowing product: with 200 bytes left and 88-byte elements, 2 pass and
    // 3 fail.
    if (minimumSize != 0 && static_cast<std::size_t>(count) > reader.Remaining() / minimumSize)
    {
        Fail("an element count larger than the stream");
        return 0;
    }
    return static_cast<std::uint32_t>(count);
}
}
