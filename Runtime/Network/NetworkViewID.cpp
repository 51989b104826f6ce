/*
 * Turns view identifiers into readable text and into a compact form of 16 or 32 bits. Write picks
 * the shortest layout that fits, and its leading bits tell Read which one follows: short or long,
 * a reserved bit in the long form only, then scene or allocated. Write and Read must therefore
 * change together.
 */
#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

std::string NetworkViewID::ToString() const
{
    char text[96];
    if (m_Type == 1)
        std::snprintf(text, sizeof(text), "SceneID: %lu Level Prefix: %lu", static_cast<unsigned long>(m_ID),
                      static_cast<unsigned long>(levelPrefix));
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %ld", static_cast<long>(m_ID));
    return text;
}

bool NetworkViewID::IsEncodable() const
{
    // The limits come from the 32-bit forms: 14 bits of number and 15 of prefix for a scene
    // identifier, 29 bits for an allocated one.
    if (m_Type == 1)
        return m_ID < 16384 && levelPrefix < 32768;
    return m_ID < (1u << 29);
}

bool NetworkViewID::Write(TransportKit::BitStream& stream) const
{
    if (!IsEncodable())
        return false;
    const bool scene = m_Type == 1;
    // Prefix 15 with number 1023 still fits 2 + 4 + 10 = 16 bits; prefix 16 or number 1024 needs
    // the long form.
    if (scene && m_ID < 1024 && levelPrefix <= 15)
    {
        stream.WriteBits(0, 2);
        stream.WriteBits(levelPrefix, 4);
        stream.WriteBits(m_ID, 10);
    }
    else if (!scene && m_ID < 16384)
    {
        stream.WriteBits(1, 2);
        stream.WriteBits(m_ID, 14);
    }
    else if (scene)
    {
        stream.WriteBits(0x4, 3);
        stream.WriteBits(levelPrefix, 15);
        stream.WriteBits(m_ID, 14);
    }
    else
    {
        stream.WriteBits(0x5, 3);
        stream.WriteBits(m_ID, 29);
    }
    return true;
}

bool NetworkViewID::Read(TransportKit::BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    const size_t start = stream.GetReadOffset();
    bool isLong = false;
    stream.ReadBit(isLong);
    if (isLong)
    {
        bool wide = false;
        stream.ReadBit(wide);
        if (wide)
        {
            // The reserved 64-bit form: its fields are undefined, so nothing after it can be read.
            stream.SetReadOffset(start);
            return false;
        }
        // Two of the 32 bits are already read, so the allocated bit and 29 payload bits must
        // remain.
        if (stream.GetNumberOfUnreadBits() < 30)
        {
            stream.SetReadOffset(start);
            return false;
        }
    }
    bool allocated = false;
    stream.ReadBit(allocated);
    uint64_t number = 0;
    uint64_t prefix = 0;
    if (allocated)
        stream.ReadBits(number, isLong ? 29 : 14);
    else
    {
        stream.ReadBits(prefix, isLong ? 15 : 4);
        stream.ReadBits(number, isLong ? 14 : 10);
    }
    m_Type = allocated ? 0 : 1;
    m_ID = static_cast<UInt32>(number);
    levelPrefix = static_cast<UInt32>(prefix);
    return true;
}
