#include "Runtime/Network/BitStreamPacker.h"

#include <cmath>
#include <cstring>

#include "Platform/TransportKit/StringCoder.h"

namespace
{
const int kMaxTextChars = 4096;
}

BitStreamPacker::BitStreamPacker(TransportKit::BitStream& stream, std::vector<UInt8>* newState, const UInt8* previousState,
                                 int previousSize, bool reading)
    : m_Stream(stream), m_PreviousState(previousState), m_PreviousSize(previousState != nullptr ? previousSize : 0),
      m_NewState(newState), m_Reading(reading)
{
}

BitStreamPacker::BitStreamPacker(TransportKit::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading)
{
}

void BitStreamPacker::ReadState(void* out, size_t size)
{
    std::memset(out, 0, size);
    if (m_PreviousPosition >= 0 && static_cast<size_t>(m_PreviousPosition) + size <= static_cast<size_t>(m_PreviousSize))
        std::memcpy(out, m_PreviousState + m_PreviousPosition, size);
    m_PreviousPosition += static_cast<int>(size);
}

void BitStreamPacker::WriteState(const void* data, size_t size)
{
    if (m_NewState->size() < static_cast<size_t>(m_NewPosition) + size)
        m_NewState->resize(m_NewPosition + size);
    std::memcpy(m_NewState->data() + m_NewPosition, data, size);
    m_NewPosition += static_cast<int>(size);
}

std::string BitStreamPacker::ReadStateText()
{
    UInt32 length = 0;
    ReadState(&length, 4);
    std::string text;
    if (m_PreviousPosition >= 0 && length <= static_cast<UInt32>(m_PreviousSize) &&
        static_cast<size_t>(m_PreviousPosition) + length <= static_cast<size_t>(m_PreviousSize))
        text.assign(reinterpret_cast<const char*>(m_PreviousState) + m_PreviousPosition, length);
    else
        length = m_PreviousSize > m_PreviousPosition ? static_cast<UInt32>(m_PreviousSize - m_PreviousPosition) : 0;
    m_PreviousPosition += static_cast<int>(text.size() == length ? length : 0);
    return text;
}

void BitStreamPacker::WriteStateText(const std::string& text)
{
    const UInt32 length = static_cast<UInt32>(text.size());
    WriteState(&length, 4);
    WriteState(text.data(), text.size());
}

NetworkViewID BitStreamPacker::ReadStateViewID()
{
    UInt32 fields[3];
    ReadState(fields, sizeof(fields));
    NetworkViewID id;
    id.levelPrefix = fields[0];
    id.m_ID = fields[1];
    id.m_Type = fields[2];
    return id;
}

void BitStreamPacker::WriteStateViewID(const NetworkViewID& id)
{
    const UInt32 fields[3] = {id.levelPrefix, id.m_ID, id.m_Type};
    WriteState(fields, sizeof(fields));
}

void BitStreamPacker::Serialize(float& value, float maxDelta)
{
    if (!Delta())
    {
        if (m_Reading)
            m_Ok = m_Stream.ReadFloat(value) && m_Ok;
        else
        {
            m_Stream.WriteFloat(value);
            m_Changed = true;
        }
        return;
    }
    float previous = 0.0f;
    ReadState(&previous, 4);
    if (!m_Reading)
    {
        if (std::fabs(value - previous) < maxDelta)
        {
            m_Stream.WriteBit(false);
            WriteState(&previous, 4);
        }
        else
        {
            m_Stream.WriteBit(true);
            m_Stream.WriteFloat(value);
            WriteState(&value, 4);
            m_Changed = true;
        }
        return;
    }
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_Ok = false;
        value = previous;
    }
    else if (changed)
    {
        if (!m_Stream.ReadFloat(value))
        {
            m_Ok = false;
            value = previous;
        }
    }
    else
        value = previous;
    WriteState(&value, 4);
}

template <class T>
void BitStreamPacker::SerializeInteger(T& value, int bits)
{
    const uint64_t mask = bits == 64 ? ~0ull : ((1ull << bits) - 1);
    auto readValue = [&](T& out) {
        uint64_t raw = 0;
        if (!m_Stream.ReadBits(raw, bits))
            return false;
        out = static_cast<T>(raw);
        return true;
    };
    if (!Delta())
    {
        if (m_Reading)
            m_Ok = readValue(value) && m_Ok;
        else
        {
            m_Stream.WriteBits(static_cast<uint64_t>(value) & mask, bits);
            m_Changed = true;
        }
        return;
    }
    T previous = 0;
    ReadState(&previous, sizeof(T));
    if (!m_Reading)
    {
        if (value == previous)
        {
            m_Stream.WriteBit(false);
            WriteState(&previous, sizeof(T));
        }
        else
        {
            m_Stream.WriteBit(true);
            m_Stream.WriteBits(static_cast<uint64_t>(value) & mask, bits);
            WriteState(&value, sizeof(T));
            m_Changed = true;
        }
        return;
    }
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_Ok = false;
        value = previous;
    }
    else if (changed)
    {
        if (!readValue(value))
        {
            m_Ok = false;
            value = previous;
        }
    }
    else
        value = previous;
    WriteState(&value, sizeof(T));
}

void BitStreamPacker::Serialize(SInt32& value) { SerializeInteger(value, 32); }
void BitStreamPacker::Serialize(SInt16& value) { SerializeInteger(value, 16); }
void BitStreamPacker::Serialize(char& value) { SerializeInteger(value, 8); }

void BitStreamPacker::Serialize(bool& value)
{
    if (!Delta())
    {
        if (m_Reading)
        {
            bool bit = false;
            if (m_Stream.ReadBit(bit))
                value = bit;
            else
                m_Ok = false;
        }
        else
        {
            m_Stream.WriteBit(value);
            m_Changed = true;
        }
        return;
    }
    UInt8 previous = 0;
    ReadState(&previous, 1);
    if (!m_Reading)
    {
        m_Stream.WriteBit(value);
        const UInt8 now = value ? 1 : 0;
        WriteState(&now, 1);
        if (now != (previous != 0 ? 1 : 0))
            m_Changed = true;
        return;
    }
    bool bit = false;
    if (m_Stream.ReadBit(bit))
        value = bit;
    else
        m_Ok = false;
    const UInt8 now = value ? 1 : 0;
    WriteState(&now, 1);
}

void BitStreamPacker::Serialize(Vector3f& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void BitStreamPacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void BitStreamPacker::Serialize(std::string& value)
{
    if (!Delta())
    {
        if (m_Reading)
        {
            std::string decoded;
            if (TransportKit::DecodeString(decoded, kMaxTextChars, m_Stream))
                value = decoded;
            else
                value.clear();
        }
        else
        {
            TransportKit::EncodeString(value, kMaxTextChars, m_Stream);
            m_Changed = true;
        }
        return;
    }
    const std::string previous = ReadStateText();
    if (!m_Reading)
    {
        if (value == previous)
            m_Stream.WriteBit(false);
        else
        {
            m_Stream.WriteBit(true);
            TransportKit::EncodeString(value, kMaxTextChars, m_Stream);
            m_Changed = true;
        }
        WriteStateText(value);
        return;
    }
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
        value = previous;
    else if (changed)
    {
        std::string decoded;
        if (TransportKit::DecodeString(decoded, kMaxTextChars, m_Stream))
            value = decoded;
        else
        {
            value = previous;
            m_Ok = false;
        }
    }
    else
        value = previous;
    WriteStateText(value);
}

void BitStreamPacker::Serialize(UInt8* data, size_t length)
{
    if (m_Reading)
        m_Ok = m_Stream.ReadAlignedBytes(data, length) && m_Ok;
    else
    {
        m_Stream.WriteAlignedBytes(data, length);
        m_Changed = true;
    }
}

void BitStreamPacker::Serialize(NetworkViewID& value)
{
    if (!Delta())
    {
        if (m_Reading)
            m_Ok = value.Read(m_Stream) && m_Ok;
        else
        {
            if (!value.Write(m_Stream))
                m_Ok = false;
            m_Changed = true;
        }
        return;
    }
    const NetworkViewID previous = ReadStateViewID();
    if (!m_Reading)
    {
        if (value == previous)
        {
            m_Stream.WriteBit(false);
            WriteStateViewID(previous);
        }
        else
        {
            m_Stream.WriteBit(true);
            if (!value.Write(m_Stream))
                m_Ok = false;
            WriteStateViewID(value);
            m_Changed = true;
        }
        return;
    }
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_Ok = false;
        value = previous;
    }
    else if (changed)
    {
        if (!value.Read(m_Stream))
        {
            m_Ok = false;
            value = previous;
        }
    }
    else
        value = previous;
    WriteStateViewID(value);
}
