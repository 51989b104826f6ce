#pragma once
// A bit stream written and read most significant bit first: the first bit of the stream is bit 7
// of byte 0. Multi-byte integers are written in network byte order (big-endian). Reads past the
// written end fail and leave the value untouched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TransportKit
{
class BitStream
{
public:
    BitStream() = default;
    // A copy of the given bytes, ready for reading.
    BitStream(const uint8_t* data, size_t byteCount);

    void Reset();
    // Drops everything and takes a copy of the bytes for reading.
    void SetData(const uint8_t* data, size_t byteCount);

    void WriteBit(bool value);
    // The low bitCount bits of value, most significant of them first (bitCount 0..64).
    void WriteBits(uint64_t value, int bitCount);
    void WriteUInt8(uint8_t value) { WriteBits(value, 8); }
    void WriteUInt16(uint16_t value) { WriteBits(value, 16); }
    void WriteUInt32(uint32_t value) { WriteBits(value, 32); }
    void WriteUInt64(uint64_t value) { WriteBits(value, 64); }
    void WriteInt32(int32_t value) { WriteBits(static_cast<uint32_t>(value), 32); }
    void WriteFloat(float value);
    // Pads to the next byte with zero bits, then appends the bytes.
    void WriteAlignedBytes(const uint8_t* data, size_t byteCount);
    // Appends bits of another buffer, starting at its bit offset (no alignment).
    void WriteBitsFrom(const uint8_t* data, size_t firstBit, size_t bitCount);
    void AlignWriteToByte();

    bool ReadBit(bool& value);
    bool ReadBits(uint64_t& value, int bitCount);
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    // Skips to the next byte boundary, then reads the bytes.
    bool ReadAlignedBytes(uint8_t* data, size_t byteCount);
    void AlignReadToByte();
    bool IgnoreBits(size_t bitCount);

    size_t GetNumberOfBitsUsed() const { return m_WriteBit; }
    size_t GetNumberOfBytesUsed() const { return (m_WriteBit + 7) / 8; }
    size_t GetReadOffset() const { return m_ReadBit; }
    void SetReadOffset(size_t bit) { m_ReadBit = bit <= m_WriteBit ? bit : m_WriteBit; }
    // Truncates or extends (with zero bits) the written length.
    void SetWriteOffset(size_t bit);
    size_t GetNumberOfUnreadBits() const { return m_WriteBit - m_ReadBit; }
    const uint8_t* GetData() const { return m_Bytes.data(); }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_WriteBit = 0;
    size_t m_ReadBit = 0;
};
}  // namespace TransportKit
