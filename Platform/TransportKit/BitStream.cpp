/*
 * Stores bits in a byte vector with separate write and read positions counted in bits. Integers
 * and floats pass through WriteBits and ReadBits one bit at a time, while the aligned calls copy
 * whole bytes. The code relies on the read position not passing the write position, on the vector
 * holding just enough bytes for the written bits, and on unused bits of the last byte being zero.
 */
#include "Platform/TransportKit/BitStream.h"

#include <cstring>

namespace TransportKit
{
BitStream::BitStream(const uint8_t* data, size_t byteCount)
{
    SetData(data, byteCount);
}

void BitStream::Reset()
{
    m_Bytes.clear();
    m_WriteBit = 0;
    m_ReadBit = 0;
}

void BitStream::SetData(const uint8_t* data, size_t byteCount)
{
    m_Bytes.assign(data, data + byteCount);
    m_WriteBit = byteCount * 8;
    m_ReadBit = 0;
}

void BitStream::WriteBit(bool value)
{
    if (m_WriteBit % 8 == 0)
        m_Bytes.push_back(0);
    // Bit 10 lands in byte 1 under mask 0x20. Only ones are stored, so the target bit must already
    // be zero.
    if (value)
        m_Bytes[m_WriteBit / 8] |= static_cast<uint8_t>(0x80u >> (m_WriteBit % 8));
    ++m_WriteBit;
}

void BitStream::WriteBits(uint64_t value, int bitCount)
{
    for (int bit = bitCount - 1; bit >= 0; --bit)
        WriteBit(((value >> bit) & 1u) != 0);
}

void BitStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt32(bits);
}

void BitStream::AlignWriteToByte()
{
    // Moving the position is enough, as the skipped bits are already zero: 13 becomes 16, and 16
    // stays.
    m_WriteBit = (m_WriteBit + 7) / 8 * 8;
}

void BitStream::WriteAlignedBytes(const uint8_t* data, size_t byteCount)
{
    AlignWriteToByte();
    m_Bytes.insert(m_Bytes.end(), data, data + byteCount);
    m_WriteBit += byteCount * 8;
}

void BitStream::WriteBitsFrom(const uint8_t* data, size_t firstBit, size_t bitCount)
{
    for (size_t i = firstBit; i < firstBit + bitCount; ++i)
        WriteBit((data[i / 8] & (0x80u >> (i % 8))) != 0);
}

void BitStream::SetWriteOffset(size_t bit)
{
    m_Bytes.resize((bit + 7) / 8, 0);
    // Clears the bits cut off, since WriteBit could not turn them back to zero. For bit 11 the
    // mask is 0xE0, keeping the top three bits of byte 1.
    if (bit % 8 != 0)
        m_Bytes.back() &= static_cast<uint8_t>(0xFF00u >> (bit % 8));
    m_WriteBit = bit;
    // Without this the unsigned subtraction in GetNumberOfUnreadBits would wrap.
    if (m_ReadBit > m_WriteBit)
        m_ReadBit = m_WriteBit;
}

bool BitStream::ReadBit(bool& value)
{
    if (m_ReadBit >= m_WriteBit)
        return false;
    value = (m_Bytes[m_ReadBit / 8] & (0x80u >> (m_ReadBit % 8))) != 0;
    ++m_ReadBit;
    return true;
}

bool BitStream::ReadBits(uint64_t& value, int bitCount)
{
    // Testing the full count first makes the read all or nothing. A count of 0 succeeds and yields
    // 0.
    if (bitCount < 0 || bitCount > 64 || GetNumberOfUnreadBits() < static_cast<size_t>(bitCount))
        return false;
    uint64_t result = 0;
    for (int i = 0; i < bitCount; ++i)
    {
        bool bit = false;
        ReadBit(bit);
        result = (result << 1) | (bit ? 1u : 0u);
    }
    value = result;
    return true;
}

template <class T>
static bool ReadUnsigned(BitStream& stream, T& value, int bits)
{
    uint64_t raw;
    if (!stream.ReadBits(raw, bits))
        return false;
    value = static_cast<T>(raw);
    return true;
}

bool BitStream::ReadUInt8(uint8_t& value) { return ReadUnsigned(*this, value, 8); }
bool BitStream::ReadUInt16(uint16_t& value) { return ReadUnsigned(*this, value, 16); }
bool BitStream::ReadUInt32(uint32_t& value) { return ReadUnsigned(*this, value, 32); }
bool BitStream::ReadUInt64(uint64_t& value) { return ReadUnsigned(*this, value, 64); }

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t raw;
    if (!ReadUInt32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t raw;
    if (!ReadUInt32(raw))
        return false;
    std::memcpy(&value, &raw, sizeof(value));
    return true;
}

void BitStream::AlignReadToByte()
{
    size_t aligned = (m_ReadBit + 7) / 8 * 8;
    // Stops at the written end: from bit 9 of 12 it moves to 12, not 16.
    m_ReadBit = aligned <= m_WriteBit ? aligned : m_WriteBit;
}

bool BitStream::ReadAlignedBytes(uint8_t* data, size_t byteCount)
{
    size_t aligned = (m_ReadBit + 7) / 8 * 8;
    // The first test keeps the subtraction from wrapping, and dividing avoids overflow of
    // byteCount * 8. With 28 bits written and the read position at 3, two whole bytes are
    // available from bit 8, so asking for three fails without moving the position.
    if (aligned > m_WriteBit || (m_WriteBit - aligned) / 8 < byteCount)
        return false;
    m_ReadBit = aligned;
    if (byteCount != 0)
        std::memcpy(data, m_Bytes.data() + m_ReadBit / 8, byteCount);
    m_ReadBit += byteCount * 8;
    return true;
}

bool BitStream::IgnoreBits(size_t bitCount)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    m_ReadBit += bitCount;
    return true;
}
}  // namespace TransportKit
