/*
 * Gives decoders one way to read and seek encoded bytes, whether they lie in memory, in a region
 * of a file or behind the caller's file callbacks. The Make functions check and open the input and
 * hand back a ByteSource that the caller owns; destroying it closes the file or calls the close
 * callback. Positions count from the start of the source, not of the underlying file. A read at
 * the end succeeds with fewer bytes than wanted, down to 0, so callers must look at bytesRead and
 * not only at the Result.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/AudioKit/KitDecoder.h"

namespace audiokit
{
namespace
{
class MemorySource : public ByteSource
{
public:
    MemorySource(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}
    Result read(void* buffer, unsigned wanted, unsigned* bytesRead) override
    {
        // The subtraction is unsigned, so a position at or past the end must be turned into 0 here
        // instead of wrapping to a huge count.
        const uint64_t available = m_Position < m_Size ? m_Size - m_Position : 0;
        const unsigned count = unsigned(available < wanted ? available : wanted);
        if (count > 0)
            std::memcpy(buffer, m_Data + m_Position, count);
        m_Position += count;
        *bytesRead = count;
        return kOK;
    }
    Result seek(uint64_t position) override
    {
        // Seeking exactly to the end is allowed; the next read then gives 0 bytes.
        if (position > m_Size)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOK;
    }
    uint64_t tell() const override { return m_Position; }
    uint64_t size() const override { return m_Size; }

protected:
    const uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

// Keeps its own copy of the bytes, so the caller's buffer may go away after creation.
class OwnedMemorySource : public MemorySource
{
public:
    // The base is initialised before m_Bytes, so bytes.size() is taken before the move empties the
    // parameter. The data pointer has to wait for the body, when m_Bytes exists.
    OwnedMemorySource(std::vector<uint8_t> bytes) : MemorySource(nullptr, bytes.size()), m_Bytes(std::move(bytes))
    {
        m_Data = m_Bytes.data();
    }

private:
    std::vector<uint8_t> m_Bytes;
};

class FileSource : public ByteSource
{
public:
    // Takes ownership of the open file, which must already stand at offset: read continues from
    // the file's own position and does not seek first.
    FileSource(FILE* file, uint64_t offset, uint64_t length) : m_File(file), m_Offset(offset), m_Length(length) {}
    ~FileSource() override { std::fclose(m_File); }
    Result read(void* buffer, unsigned wanted, unsigned* bytesRead) override
    {
        const uint64_t available = m_Position < m_Length ? m_Length - m_Position : 0;
        const size_t count = std::fread(buffer, 1, size_t(available < wanted ? available : wanted), m_File);
        m_Position += count;
        *bytesRead = unsigned(count);
        return kOK;
    }
    Result seek(uint64_t position) override
    {
        // Only the region counts: with offset 200 and length 800, position 800 seeks to byte 1000
        // of the file and 801 is refused.
        if (position > m_Length || std::fseek(m_File, long(m_Offset + position), SEEK_SET) != 0)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOK;
    }
    uint64_t tell() const override { return m_Position; }
    uint64_t size() const override { return m_Length; }

private:
    FILE* m_File;
    uint64_t m_Offset;
    uint64_t m_Length;
    uint64_t m_Position = 0;
};

class CallbackSource : public ByteSource
{
public:
    // The callback table is copied, so the caller's CreateSoundExInfo need not outlive the source.
    CallbackSource(const CreateSoundExInfo& info, void* handle, void* userData, unsigned size)
        : m_Info(info), m_Handle(handle), m_UserData(userData), m_Size(size)
    {
    }
    ~CallbackSource() override
    {
        if (m_Info.fileClose != nullptr)
            m_Info.fileClose(m_Handle, m_UserData);
    }
    Result read(void* buffer, unsigned wanted, unsigned* bytesRead) override
    {
        *bytesRead = 0;
        const Result result = m_Info.fileRead(m_Handle, buffer, wanted, bytesRead, m_UserData);
        if (*bytesRead > wanted)
            *bytesRead = wanted;  // a callback that claims more than was asked is not believed
        m_Position += *bytesRead;
        // End of file is reported like the other sources do it, as success with a short count.
        // Not-ready is passed on only when no bytes came; otherwise those bytes would be lost to
        // the caller.
        if (result == kErrFileEOF)
            return kOK;
        if (result == kErrNotReady && *bytesRead > 0)
            return kOK;
        return result;
    }
    Result seek(uint64_t position) override
    {
        // The callback takes a 32-bit position, so a larger one is refused instead of being cut
        // off.
        if (m_Info.fileSeek == nullptr || position > 0xFFFFFFFFull)
            return kErrFileCouldNotSeek;
        const Result result = m_Info.fileSeek(m_Handle, unsigned(position), m_UserData);
        if (result == kOK)
            m_Position = position;
        return result;
    }
    uint64_t tell() const override { return m_Position; }
    uint64_t size() const override { return m_Size; }

private:
    CreateSoundExInfo m_Info;
    void* m_Handle;
    void* m_UserData;
    unsigned m_Size;
    uint64_t m_Position = 0;
};
}  // namespace

// The bytes are not copied; they must stay valid for as long as the source is used.
std::unique_ptr<ByteSource> MakeMemorySource(const void* data, uint64_t size)
{
    return std::make_unique<MemorySource>(static_cast<const uint8_t*>(data), size);
}

std::unique_ptr<ByteSource> MakeOwnedMemorySource(const void* data, uint64_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::make_unique<OwnedMemorySource>(std::vector<uint8_t>(bytes, bytes + size));
}

Result MakeFileSource(const std::string& path, uint64_t offset, uint64_t length, std::unique_ptr<ByteSource>& source)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return kErrFileNotFound;
    std::fseek(file, 0, SEEK_END);
    const long fileSize = std::ftell(file);
    if (fileSize < 0 || offset > uint64_t(fileSize))
    {
        std::fclose(file);
        return kErrFileBad;
    }
    // A length of 0 means up to the end of the file. For a 1000-byte file and offset 200, rest is
    // 800: length 0 becomes 800, while 900 gives kErrFileEOF.
    const uint64_t rest = uint64_t(fileSize) - offset;
    if (length == 0 || length > rest)
    {
        // A region that reaches past the file is cut at its end; a stated length longer than the
        // file is refused, since it means the file is not the one described.
        if (length > rest)
        {
            std::fclose(file);
            return kErrFileEOF;
        }
        length = rest;
    }
    std::fseek(file, long(offset), SEEK_SET);
    source = std::make_unique<FileSource>(file, offset, length);
    return kOK;
}

Result MakeCallbackSource(const char* name, const CreateSoundExInfo& info, std::unique_ptr<ByteSource>& source)
{
    if (info.fileOpen == nullptr || info.fileRead == nullptr)
        return kErrInvalidParam;
    unsigned size = 0;
    void* handle = nullptr;
    // fileOpen sees the caller's fileUserData and may replace it; whatever it leaves here goes to
    // the read, seek and close callbacks.
    void* userData = info.fileUserData;
    const Result result = info.fileOpen(name, 0, &size, &handle, &userData);
    // After a failed open no source exists, so fileClose is not called.
    if (result != kOK)
        return result;
    source = std::make_unique<CallbackSource>(info, handle, userData, size);
    return kOK;
}
}  // namespace audiokit
