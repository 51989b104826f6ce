#pragma once
// The payload of a streamed web file turned into its named files: LZMA-decoded ("KorvaWeb") or
// taken as it is ("KorvaRaw"), the directory read from the start of the decompressed data, the
// data kept in 102400-byte memory blocks that never move once written. Written on a web
// stream's reader thread; the entry list is read from the main thread under its mutex.
#include <atomic>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/LzmaDecoder.h"
#include "Runtime/Threads/Mutex.h"

constexpr uint32_t kFileStreamBlockSize = 102400;
// Decompressed data is allocated up front from the size the file declares; files are
// downloaded, so the declaration is bounded.
constexpr uint32_t kMaxFileStreamSize = 1024u * 1024u * 1024u;
constexpr uint32_t kMaxLzmaDictionarySize = 256u * 1024u * 1024u;

// The decompressed data as consecutive blocks of kFileStreamBlockSize bytes.
struct FileStreamBlocks
{
    std::vector<uint8_t*> blocks;
    ~FileStreamBlocks();
    // Copies [begin, end) into dest; the range must lie inside the blocks.
    void Copy(uint32_t begin, uint32_t end, uint8_t* dest) const;
};

struct FileStreamEntry
{
    std::string name;
    uint32_t end = 0;                          // one past the file's last byte
    const FileStreamBlocks* blocks = nullptr;  // null for disk-cached files
    uint32_t begin = 0;
};

class FileStream
{
public:
    enum Kind
    {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    virtual ~FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Records a directory entry; the memory kinds keep it only once its data is all there.
    virtual void AddFile(const std::string& name, uint32_t begin, uint32_t end) = 0;
    // Final step after the last byte.
    virtual void Finish() = 0;
    // The next piece of the payload.
    virtual void Write(const uint8_t* bytes, size_t count) = 0;
    virtual int GetKind() const = 0;
    // Decompressed size the data will have.
    virtual uint32_t GetExpectedSize() const = 0;
    // Decompressed bytes produced so far.
    virtual uint32_t GetProcessedSize() const = 0;

    // Reads the directory (big-endian count, then name, offset and size per file); false with
    // the directory error when the bytes end early or an entry lies outside the data.
    bool ParseDirectory(const uint8_t* bytes, size_t count);
    // The directory from block 0 (memory kinds). Streaming: a failure that this call caused is
    // not kept, since the directory may simply not be complete yet.
    bool ParseDirectoryFromBlocks(bool streaming);
    // The directory from the data's first bytes (disk kinds). More to come: a failure that this
    // call caused is not kept, since the directory may end in a later piece.
    bool ParseDirectoryFromPrefix(const uint8_t* bytes, size_t count, bool more);
    // Compares the CRC-32 of every file's bytes, in directory order, with the expected one.
    void VerifyCrc();

    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }
    std::string GetError() const;
    bool HasError() const;
    std::vector<FileStreamEntry> GetEntries() const;
    // A file's bytes; false when no entry has that name or its data is not in memory.
    bool ReadFile(const std::string& name, std::vector<uint8_t>& bytes) const;
    const FileStreamBlocks* GetBlocks() const { return m_Blocks.get(); }

    // The first error wins.
    void SetError(const std::string& text);

protected:
    FileStream() = default;
    // Allocates the blocks for `total` bytes; false (with the message printed) on failure.
    bool AllocateBlocks(uint32_t total);
    // Copies bytes into the blocks at the offset.
    void StoreInBlocks(uint32_t offset, const uint8_t* bytes, size_t count);
    void AddFileIfProduced(const std::string& name, uint32_t begin, uint32_t end, uint32_t produced);
    // An entry of a disk-cache kind (no memory blocks); its name becomes a file name in the
    // cache, so a name with "/", "." or "..", or one of the entry's own files, fails the stream.
    void AddDiskFile(const std::string& name, uint32_t begin, uint32_t end);

    mutable Mutex m_EntriesMutex;
    std::vector<FileStreamEntry> m_Entries;
    std::string m_ErrorText;
    uint32_t m_ExpectedCrc = 0;
    std::unique_ptr<FileStreamBlocks> m_Blocks;
};

class CompressedFileStream : public FileStream
{
public:
    ~CompressedFileStream() override;
    void Write(const uint8_t* bytes, size_t count) override;
    uint32_t GetExpectedSize() const override { return m_UncompressedSize; }
    uint32_t GetProcessedSize() const override { return m_ProducedSize; }
    void Finish() override;
    // Stores the next `count` bytes of the output buffer.
    virtual void WriteDecompressed(size_t count) = 0;

protected:
    static constexpr size_t kOutputBufferSize = 262144;
    void ReleaseDecoder();

    bool m_DecoderStarted = false;
    LzmaDecoder m_Decoder;
    uint32_t m_UncompressedSize = 0;
    std::atomic<uint32_t> m_ProducedSize{0};  // read by the main thread while the reader writes
    std::unique_ptr<uint8_t[]> m_OutputBuffer;

private:
    void Decode(const uint8_t* bytes, size_t count);
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    CompressedFileStreamMemory() = default;
    void AddFile(const std::string& name, uint32_t begin, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedMemory; }
    void WriteDecompressed(size_t count) override;
};

// Writes a stream's files into a download folder of the bundle cache and, once all is there,
// moves the folder into place as the entry of (URL, version). Files are named by the
// directory; the directory must be in the first piece of data.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& url, uint32_t cacheVersion);
    // Deletes the download folder when nothing was committed.
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // The bytes [offset, offset + count) of the data, of total bytes in all, in order; the first
    // piece makes room in the cache, and the pieces wait until the directory that leads the data
    // is whole (a network read may end inside it).
    void WritePiece(FileStream& stream, uint64_t offset, const uint8_t* bytes, size_t count, uint64_t total);
    // Checks the files against the expected CRC (0 for none), writes the entry's information
    // and moves the folder into place; errors go to the stream.
    void Commit(FileStream& stream, uint32_t expectedCrc);

private:
    bool OpenEntryFile(FileStream& stream, const std::string& name);
    void WriteEntries(FileStream& stream, uint64_t offset, const uint8_t* bytes, size_t count, uint64_t total);

    std::string m_URL;
    uint32_t m_CacheVersion;
    std::string m_Folder;       // the download folder; empty once moved into place
    int m_LockFile = -1;        // "__lock", held while the download is in the folder
    std::string m_OpenName;     // the entry file being written
    FILE* m_OpenFile = nullptr;
    uint64_t m_StoredBytes = 0;
    bool m_Started = false;
    bool m_DirectoryRead = false;
    std::vector<uint8_t> m_Waiting;  // the data's first pieces while the directory is not whole
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, uint32_t cacheVersion) : m_Writer(url, cacheVersion) {}
    void AddFile(const std::string& name, uint32_t begin, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedDiskCache; }
    void WriteDecompressed(size_t count) override;

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStream : public FileStream
{
public:
    UncompressedFileStream() = default;
    void AddFile(const std::string& name, uint32_t begin, uint32_t end) override;
    void Finish() override;
    void Write(const uint8_t* bytes, size_t count) override;
    int GetKind() const override { return kUncompressedMemory; }
    uint32_t GetExpectedSize() const override { return m_ExpectedSize; }
    uint32_t GetProcessedSize() const override { return m_WrittenSize; }
    void SetExpectedSize(uint32_t size) { m_ExpectedSize = size; }

protected:
    uint32_t m_ExpectedSize = 0;
    std::atomic<uint32_t> m_WrittenSize{0};
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, uint32_t cacheVersion) : m_Writer(url, cacheVersion) {}
    void AddFile(const std::string& name, uint32_t begin, uint32_t end) override;
    void Finish() override;
    void Write(const uint8_t* bytes, size_t count) override;
    int GetKind() const override { return kUncompressedDiskCache; }

private:
    DiskCacheWriter m_Writer;
};
