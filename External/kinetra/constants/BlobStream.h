#pragma once
// The serialized forms of the constants: little-endian 4-byte values, bools as single bytes,
// arrays as an SInt32 count and their elements, sub-records inline. The stream comes and goes
// through these two small interfaces so that the library knows nothing of the engine's files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "External/kinetra/memory/Allocator.h"

namespace kinetra
{
class ByteReader
{
public:
    // False when fewer than size bytes remain (nothing is read then).
    virtual bool Read(void* destination, std::size_t size) = 0;
    virtual std::size_t Remaining() const = 0;
    // Skips to the next multiple of 4 of the stream position.
    virtual void Align() = 0;

protected:
    ~ByteReader() = default;
};

class ByteWriter
{
public:
    virtual void Write(const void* source, std::size_t size) = 0;
    // Zero bytes up to the next multiple of 4 of the stream position.
    virtual void Align() = 0;

protected:
    ~ByteWriter() = default;
};

// A reader over bytes in memory.
class MemoryByteReader : public ByteReader
{
public:
    MemoryByteReader(const void* bytes, std::size_t size) : m_Bytes(static_cast<const std::uint8_t*>(bytes)), m_Size(size) {}
    bool Read(void* destination, std::size_t size) override;
    std::size_t Remaining() const override { return m_Size - m_Position; }
    void Align() override;
    std::size_t GetPosition() const { return m_Position; }

private:
    const std::uint8_t* m_Bytes;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

// Reads and checks element counts, and remembers the first failure.
class StreamReadContext
{
public:
    StreamReadContext(ByteReader& reader, memory::Allocator& allocator) : reader(reader), allocator(allocator) {}
    template <class T>
    void Value(T& value)
    {
        if (ok && !reader.Read(&value, sizeof(T)))
            Fail("the stream ends early");
    }
    void Bool(bool& value)
    {
        std::uint8_t byte = 0;
        Value(byte);
        value = byte != 0;
    }
    // A count of elements of at least minimumSize bytes each, checked against what remains.
    std::uint32_t Count(std::size_t minimumSize);
    void Align()
    {
        if (ok)
            reader.Align();
    }
    void Fail(const std::string& why)
    {
        if (ok)
            error = why;
        ok = false;
    }

    ByteReader& reader;
    memory::Allocator& allocator;
    bool ok = true;
    std::string error;
};

// Writes values in the stream form.
class StreamWriteContext
{
public:
    explicit StreamWriteContext(ByteWriter& writer) : writer(writer) {}
    template <class T>
    void Value(const T& value)
    {
        writer.Write(&value, sizeof(T));
    }
    void Bool(bool value)
    {
        const std::uint8_t byte = value ? 1 : 0;
        writer.Write(&byte, 1);
    }
    void Count(std::uint32_t count) { Value(static_cast<std::int32_t>(count)); }
    void Align() { writer.Align(); }

    ByteWriter& writer;
};
}
