/*
 * Typed stores and reads all go through storeBuffer and readBuffer, which move values as raw bytes
 * in the machine's own byte order, without type tags or padding. A reader must therefore ask for
 * the same types in the same order as they were stored. Stores advance the write position, reads
 * advance the read position, and reading stops where writing has got to.
 */
#include "Runtime/Dynamics/MemoryStream.h"

#include <cstring>
#include <limits>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr size_t kStreamAlignment = 16;
}

MemoryStream::MemoryStream(const void* data, uint32_t length) : m_OwnsBuffer(data == nullptr), m_Capacity(length)
{
    if (data != nullptr)
    {
        // The const is cast away to fit the member's type: m_OwnsBuffer is false here, so
        // storeBuffer refuses to write and the destructor leaves the memory to the caller, who
        // must keep it alive while the stream is in use.
        m_Buffer = static_cast<uint8_t*>(const_cast<void*>(data));
        m_WritePosition = length;
    }
    else
    {
        m_Buffer = length > 0 ? static_cast<uint8_t*>(MallocWithLabel(length, kStreamAlignment, kMemPhysics, 0, __FILE__, __LINE__)) : nullptr;
        // The manager has reported the failure; an empty stream still grows on its first store.
        if (m_Buffer == nullptr)
            m_Capacity = 0;
    }
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemPhysics);
}

bool MemoryStream::readBuffer(void* buffer, uint32_t size)
{
    // Bytes past the written ones were never stored: they are not data.
    if (size > m_WritePosition - m_ReadPosition)
        return false;
    // m_Buffer may be null in an empty stream, and memcpy must not get a null pointer even for
    // zero bytes.
    if (size > 0)
        std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}

template <class T>
T MemoryStream::ReadValue()
{
    // Zeroed first because the result of readBuffer is ignored: a short read returns 0 and leaves
    // the position where it was.
    T value{};
    readBuffer(&value, sizeof(T));
    return value;
}

uint8_t MemoryStream::readByte()
{
    return ReadValue<uint8_t>();
}

uint16_t MemoryStream::readWord()
{
    return ReadValue<uint16_t>();
}

uint32_t MemoryStream::readDword()
{
    return ReadValue<uint32_t>();
}

float MemoryStream::readFloat()
{
    return ReadValue<float>();
}

double MemoryStream::readDouble()
{
    return ReadValue<double>();
}

MemoryStream& MemoryStream::storeBuffer(const void* buffer, uint32_t size)
{
    if (!m_OwnsBuffer)
    {
        ErrorString("MemoryStream: a stream over caller data cannot be written.");
        return *this;
    }
    if (size == 0)
        return *this;
    // A store that would exactly fill the buffer grows it too: with capacity 100 and 90 bytes
    // written, storing 10 makes the capacity 4196. The 64-bit sum cannot wrap.
    if (uint64_t(m_WritePosition) + size >= m_Capacity)
    {
        // Either step covers the store by itself: 4096 more for up to 4096 bytes, twice the size
        // above that, so 5000 bytes add 10000.
        const uint64_t grown = uint64_t(m_Capacity) + (size <= 4096 ? 4096u : 2u * uint64_t(size));
        if (grown > std::numeric_limits<uint32_t>::max())
        {
            ErrorString("MemoryStream: the stream cannot grow beyond 4 GiB.");
            return *this;
        }
        uint8_t* larger = static_cast<uint8_t*>(MallocWithLabel(size_t(grown), kStreamAlignment, kMemPhysics, 0, __FILE__, __LINE__));
        if (larger == nullptr)
        {
            // What was written stays; the reader of a short stream sees its end.
            ErrorString("MemoryStream: out of memory while growing the stream; the bytes were not written.");
            return *this;
        }
        if (m_Buffer != nullptr)
        {
            std::memcpy(larger, m_Buffer, m_WritePosition);
            FreeWithLabel(m_Buffer, kMemPhysics);
        }
        m_Buffer = larger;
        m_Capacity = uint32_t(grown);
    }
    std::memcpy(m_Buffer + m_WritePosition, buffer, size);
    m_WritePosition += size;
    return *this;
}

MemoryStream& MemoryStream::storeByte(uint8_t value)
{
    return storeBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::storeWord(uint16_t value)
{
    return storeBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::storeDword(uint32_t value)
{
    return storeBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::storeFloat(float value)
{
    return storeBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::storeDouble(double value)
{
    return storeBuffer(&value, sizeof(value));
}
