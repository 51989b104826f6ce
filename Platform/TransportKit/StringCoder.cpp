/*
 * Writes and reads length-counted strings in a BitStream; a reader must pass at least the writer's
 * maxChars, or a long text is refused.
 */
#include "Platform/TransportKit/StringCoder.h"

namespace TransportKit
{
void EncodeString(const std::string& text, int maxChars, BitStream& stream)
{
    // One is taken off: with maxChars 256 a 300-byte text goes out as 255 bytes.
    size_t limit = maxChars > 0 ? static_cast<size_t>(maxChars - 1) : 0;
    if (limit > 0xFFFF)
        limit = 0xFFFF;
    size_t count = text.size() < limit ? text.size() : limit;
    stream.WriteUInt16(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i)
        stream.WriteUInt8(static_cast<uint8_t>(text[i]));
}

bool DecodeString(std::string& text, int maxChars, BitStream& stream)
{
    text.clear();
    const size_t start = stream.GetReadOffset();
    uint16_t count = 0;
    if (!stream.ReadUInt16(count) || maxChars <= 0 || count > static_cast<size_t>(maxChars - 1) ||
        stream.GetNumberOfUnreadBits() < static_cast<size_t>(count) * 8)
    {
        stream.SetReadOffset(start);
        return false;
    }
    // The unread bits were counted above, so the reads below need no test.
    text.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t byte = 0;
        stream.ReadUInt8(byte);
        text[i] = static_cast<char>(byte);
    }
    return true;
}
}  // namespace TransportKit
