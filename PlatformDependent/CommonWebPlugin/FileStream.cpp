/*
 * Receives a web file in pieces, LZMA compressed or plain, and keeps its entries either in memory
 * blocks or as files in the disk cache. Write decodes if needed and passes the bytes on to
 * StoreInBlocks or to DiskCacheWriter::WritePiece. The directory at the start of the data is
 * parsed by ParseDirectory, which hands its entries to the AddFile of the concrete kind. Errors
 * are kept as text in the stream, and once one is set, Write does nothing more. Finish comes last:
 * it checks the CRC and, for the disk kinds, moves the finished folder into the cache.
 */
#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "PlatformDependent/CommonWebPlugin/StreamHashes.h"
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const char kDirectoryError[] = "Invalid Korva Web File (Can't read Directory).";

// Moves the cursor on success and leaves it alone when fewer than 4 bytes remain. The bytes 00 00
// 01 02 give 258.
bool ReadBigEndian32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    if (end - cursor < 4)
        return false;
    value = (uint32_t(cursor[0]) << 24) | (uint32_t(cursor[1]) << 16) | (uint32_t(cursor[2]) << 8) | cursor[3];
    cursor += 4;
    return true;
}
}

// The blocks come from malloc, hence free. This also releases a partly filled set when
// AllocateBlocks gives up midway.
FileStreamBlocks::~FileStreamBlocks()
{
    for (uint8_t* block : blocks)
        std::free(block);
}

// Copies the range [begin, end) across block borders without checking it against the blocks held,
// so the caller must pass a range that was stored. With a block size of B, the range B-10 to B+5
// is copied as 10 bytes from the first block and 5 from the second.
void FileStreamBlocks::Copy(uint32_t begin, uint32_t end, uint8_t* dest) const
{
    while (begin < end)
    {
        const uint32_t blockIndex = begin / kFileStreamBlockSize;
        const uint32_t inBlock = begin % kFileStreamBlockSize;
        const uint32_t piece = std::min(end - begin, kFileStreamBlockSize - inBlock);
        std::memcpy(dest, blocks[blockIndex] + inBlock, piece);
        dest += piece;
        begin += piece;
    }
}

// The first error is kept, so a later failure that follows from it does not hide the cause.
void FileStream::SetError(const std::string& text)
{
    Mutex::AutoLock lock(m_EntriesMutex);
    if (m_ErrorText.empty())
        m_ErrorText = text;
}

std::string FileStream::GetError() const
{
    Mutex::AutoLock lock(m_EntriesMutex);
    return m_ErrorText;
}

bool FileStream::HasError() const
{
    Mutex::AutoLock lock(m_EntriesMutex);
    return !m_ErrorText.empty();
}

// Returns a copy, so the caller can walk it without the lock. The block pointers inside still
// refer to memory the stream owns.
std::vector<FileStreamEntry> FileStream::GetEntries() const
{
    Mutex::AutoLock lock(m_EntriesMutex);
    return m_Entries;
}

// Entries kept on disk have no blocks and are passed over, so this returns false for them. An
// empty entry in memory succeeds with an empty vector.
bool FileStream::ReadFile(const std::string& name, std::vector<uint8_t>& bytes) const
{
    Mutex::AutoLock lock(m_EntriesMutex);
    for (const FileStreamEntry& entry : m_Entries)
    {
        if (entry.name != name || entry.blocks == nullptr)
            continue;
        bytes.resize(entry.end - entry.begin);
        entry.blocks->Copy(entry.begin, entry.end, bytes.data());
        return true;
    }
    return false;
}

// Reads a big-endian file count, then for each file a zero-terminated name, an offset and a size.
// Offsets count from the start of the data, directory included. An entry named "a" with offset 20
// and size 5 takes 2 + 4 + 4 bytes here and covers bytes 20 to 25. The list is cleared first, so
// parsing again with more data does not double the entries; a failed parse leaves the entries
// added before it stopped.
bool FileStream::ParseDirectory(const uint8_t* bytes, size_t count)
{
    // Callers and AddFile take this lock too, on the same thread, so the mutex must allow nested
    // locking.
    Mutex::AutoLock lock(m_EntriesMutex);
    m_Entries.clear();
    const uint8_t* cursor = bytes;
    const uint8_t* end = bytes + count;
    // Held in 64 bits so that the range test below cannot wrap: offset 0xFFFFFFF0 plus size 0x20
    // would come out as 0x10 in 32 bits and pass.
    const uint64_t dataSize = GetExpectedSize();
    uint32_t fileCount = 0;
    if (!ReadBigEndian32(cursor, end, fileCount))
    {
        m_ErrorText = kDirectoryError;
        return false;
    }
    std::set<std::string> names;
    for (uint32_t i = 0; i < fileCount; ++i)
    {
        // The search stops at the end of the bytes received, so a name cut off there counts as an
        // error and is not read past the buffer.
        const uint8_t* terminator = static_cast<const uint8_t*>(std::memchr(cursor, 0, end - cursor));
        if (terminator == nullptr)
        {
            m_ErrorText = kDirectoryError;
            return false;
        }
        std::string name(reinterpret_cast<const char*>(cursor), terminator - cursor);
        cursor = terminator + 1;
        uint32_t offset = 0;
        uint32_t size = 0;
        // An entry must lie inside the data: the offsets come from a downloaded file. A name
        // listed twice would read as whichever entry comes first.
        if (!ReadBigEndian32(cursor, end, offset) || !ReadBigEndian32(cursor, end, size) ||
            uint64_t(offset) + size > dataSize || !names.insert(name).second)
        {
            m_ErrorText = kDirectoryError;
            return false;
        }
        AddFile(name, offset, offset + size);
    }
    return true;
}

// Parses from the first block alone, so the whole directory must fit in it. With streaming set, a
// failure may just mean that the rest has not arrived: the error it raised is wiped, and false
// tells the caller to try again later. An error that existed before the call is not wiped. Without
// blocks there is nothing to parse, which counts as success.
bool FileStream::ParseDirectoryFromBlocks(bool streaming)
{
    Mutex::AutoLock lock(m_EntriesMutex);
    if (!m_Blocks)
        return true;
    const bool hadError = !m_ErrorText.empty();
    const uint32_t available = std::min(GetProcessedSize(), kFileStreamBlockSize);
    const bool parsed = ParseDirectory(m_Blocks->blocks[0], available);
    if (!parsed && streaming && !hadError)
        m_ErrorText.clear();
    return parsed;
}

// The same retry rule for bytes held by the caller: while more are to come, a directory that is
// cut short returns false without leaving an error.
bool FileStream::ParseDirectoryFromPrefix(const uint8_t* bytes, size_t count, bool more)
{
    Mutex::AutoLock lock(m_EntriesMutex);
    const bool hadError = !m_ErrorText.empty();
    const bool parsed = ParseDirectory(bytes, count);
    if (!parsed && more && !hadError)
        m_ErrorText.clear();
    return parsed;
}

// Runs one CRC-32 over the contents of the entries in directory order, leaving out the directory
// itself; the result therefore depends on that order. An expected value of 0 turns the check off.
// Entries that are empty or have no blocks add nothing.
void FileStream::VerifyCrc()
{
    if (m_ExpectedCrc == 0)
        return;
    Mutex::AutoLock lock(m_EntriesMutex);
    uint32_t crc = 0xFFFFFFFFu;
    for (const FileStreamEntry& entry : m_Entries)
    {
        if (entry.blocks == nullptr || entry.end <= entry.begin)
            continue;
        uint32_t position = entry.begin;
        while (position < entry.end)
        {
            const uint32_t inBlock = position % kFileStreamBlockSize;
            const uint32_t piece = std::min(entry.end - position, kFileStreamBlockSize - inBlock);
            crc = Crc32Update(crc, entry.blocks->blocks[position / kFileStreamBlockSize] + inBlock, piece);
            position += piece;
        }
    }
    crc = ~crc;
    if (crc != m_ExpectedCrc)
        m_ErrorText = FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
                                   static_cast<unsigned long>(m_ExpectedCrc), static_cast<unsigned long>(crc));
}

bool FileStream::AllocateBlocks(uint32_t total)
{
    // The extra block covers the remainder and guarantees at least one block, which
    // ParseDirectoryFromBlocks relies on when it reads blocks[0]. A total of exactly two blocks
    // gets three.
    const size_t blockCount = total / kFileStreamBlockSize + 1;
    std::unique_ptr<FileStreamBlocks> blocks(new (std::nothrow) FileStreamBlocks);
    if (!blocks)
    {
        LogString(FormatString("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(total)));
        return false;
    }
    try
    {
        // Reserving up front means push_back below cannot throw and lose a block that was just
        // allocated.
        blocks->blocks.reserve(blockCount);
    }
    catch (const std::bad_alloc&)
    {
        LogString(FormatString("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(total)));
        return false;
    }
    for (size_t i = 0; i < blockCount; ++i)
    {
        uint8_t* block = static_cast<uint8_t*>(std::malloc(kFileStreamBlockSize));
        if (block == nullptr)
        {
            LogString(FormatString("Could not allocate small decompress buffer block (size %d)\n",
                                   static_cast<int>(kFileStreamBlockSize)));
            return false;
        }
        blocks->blocks.push_back(block);
    }
    // The set is published only when complete; on the failure paths above, m_Blocks keeps its old
    // value.
    Mutex::AutoLock lock(m_EntriesMutex);
    m_Blocks = std::move(blocks);
    return true;
}

// Needs m_Blocks allocated and offset + count within the size it was allocated for; neither is
// checked here. Both memory kinds limit the piece before calling.
void FileStream::StoreInBlocks(uint32_t offset, const uint8_t* bytes, size_t count)
{
    while (count > 0)
    {
        const uint32_t inBlock = offset % kFileStreamBlockSize;
        const size_t piece = std::min<size_t>(count, kFileStreamBlockSize - inBlock);
        std::memcpy(m_Blocks->blocks[offset / kFileStreamBlockSize] + inBlock, bytes, piece);
        offset += static_cast<uint32_t>(piece);
        bytes += piece;
        count -= piece;
    }
}

// Lists an entry only once all its bytes are stored, so ReadFile cannot return a half-filled file.
// An entry from 100 to 300 is left out while produced is 250 and is added by a parse made at 300
// or later.
void FileStream::AddFileIfProduced(const std::string& name, uint32_t begin, uint32_t end, uint32_t produced)
{
    if (end > produced)
        return;
    Mutex::AutoLock lock(m_EntriesMutex);
    // The entry borrows the block set, so it is valid only as long as the stream keeps m_Blocks.
    m_Entries.push_back(FileStreamEntry{name, end, m_Blocks.get(), begin});
}

CompressedFileStream::~CompressedFileStream() { ReleaseDecoder(); }

// Called from Finish and again from the destructor, so it has to work on a decoder that is already
// freed.
void CompressedFileStream::ReleaseDecoder()
{
    m_Decoder.Free();
    m_OutputBuffer.reset();
}

// The first call must bring the whole LZMA header, because a shorter piece is refused and not
// saved for the next call. The header is read once; what follows it in the same piece goes
// straight to Decode.
void CompressedFileStream::Write(const uint8_t* bytes, size_t count)
{
    if (HasError())
        return;
    if (!m_DecoderStarted)
    {
        if (count < kLzmaHeaderSize)
        {
            SetError(FormatString("Invalid Korva Web File (LZMA header to short, got %d, needed %d).",
                                  static_cast<int>(count), static_cast<int>(kLzmaHeaderSize)));
            return;
        }
        // The dictionary is allocated from the declared size: refuse a size no real file needs.
        const uint32_t dictionarySize = LzmaDecoder::ReadDictionarySize(bytes);
        if (dictionarySize > kMaxLzmaDictionarySize)
        {
            SetError(FormatString("Invalid Korva Web File (LZMA dictionary of %u bytes is over the limit of %u).",
                                  dictionarySize, kMaxLzmaDictionarySize));
            return;
        }
        const int result = m_Decoder.Allocate(bytes);
        if (result != kLzmaOK)
        {
            SetError(FormatString("Invalid Korva Web File (Couldn't Decode LZMA Header, Error %d, props: "
                                  "%02x%02x%02x%02x%02x)",
                                  result, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]));
            return;
        }
        // The declared size is stored low byte first, right after the five property bytes: 00 00
        // 10 00 gives 0x00100000, or 1048576 bytes.
        m_UncompressedSize = uint32_t(bytes[5]) | (uint32_t(bytes[6]) << 8) | (uint32_t(bytes[7]) << 16) |
                             (uint32_t(bytes[8]) << 24);
        // Checked before any output is stored, since WriteDecompressed in the memory kind
        // allocates blocks for the whole declared size.
        if (m_UncompressedSize > kMaxFileStreamSize)
        {
            SetError(FormatString("Invalid Korva Web File (uncompressed size of %u bytes is over the limit of %u).",
                                  m_UncompressedSize, kMaxFileStreamSize));
            m_Decoder.Free();
            return;
        }
        m_OutputBuffer.reset(new (std::nothrow) uint8_t[kOutputBufferSize]);
        if (!m_OutputBuffer)
        {
            SetError("Invalid Korva Web File (Decompression Failure).");
            return;
        }
        // Set last, once the decoder and the output buffer both exist, because Decode uses them
        // without testing.
        m_DecoderStarted = true;
        bytes += kLzmaHeaderSize;
        count -= kLzmaHeaderSize;
    }
    Decode(bytes, count);
}

// One input piece can expand to many output buffers, so this loops until the input gives nothing
// more or the declared size is reached. The decoder keeps its state between calls, so a piece may
// end anywhere in the stream.
void CompressedFileStream::Decode(const uint8_t* bytes, size_t count)
{
    // Input after the declared size has been produced is ignored.
    while (m_ProducedSize < m_UncompressedSize && !HasError())
    {
        const uint32_t remaining = m_UncompressedSize - m_ProducedSize;
        size_t produced = std::min<size_t>(kOutputBufferSize, remaining);
        // Both sizes go in as limits and come back as the amounts really used.
        size_t consumed = count;
        // Once the rest fits in one buffer, the decoder is told that the data must end there. With
        // 2.5 buffers to go and enough input, two calls use kLzmaFinishAny and the last, for half
        // a buffer, uses kLzmaFinishEnd.
        const LzmaFinishMode mode = remaining <= kOutputBufferSize ? kLzmaFinishEnd : kLzmaFinishAny;
        if (m_Decoder.DecodeToBuffer(m_OutputBuffer.get(), &produced, bytes, &consumed, mode) != kLzmaOK)
        {
            SetError("Invalid Korva Web File (Decompression Failure).");
            return;
        }
        if (produced > 0)
        {
            // WriteDecompressed takes m_ProducedSize as the offset of this output, so the count
            // may grow only after the call. If storing fails, the error it sets ends the loop.
            WriteDecompressed(produced);
            m_ProducedSize += static_cast<uint32_t>(produced);
        }
        bytes += consumed;
        count -= consumed;
        // No progress in either direction means the decoder is waiting for input; the next Write
        // continues from here.
        if (produced == 0 && consumed == 0)
            break;
    }
}

void CompressedFileStream::Finish() { ReleaseDecoder(); }

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t begin, uint32_t end)
{
    AddFileIfProduced(name, begin, end, m_ProducedSize);
}

void CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    // Blocks are allocated at the first output, so a stream that fails before producing anything
    // costs no block memory.
    if (!m_Blocks && !AllocateBlocks(m_UncompressedSize))
    {
        SetError(FormatString("Could not allocate decompress buffer blocks array (size %d)",
                              static_cast<int>(m_UncompressedSize)));
        return;
    }
    StoreInBlocks(m_ProducedSize, m_OutputBuffer.get(), count);
}

// The order matters: the final parse lists the entries that VerifyCrc then reads. Passing false
// makes a broken directory a lasting error, as no more data will come.
void CompressedFileStreamMemory::Finish()
{
    ParseDirectoryFromBlocks(false);
    VerifyCrc();
    CompressedFileStream::Finish();
}

void UncompressedFileStream::AddFile(const std::string& name, uint32_t begin, uint32_t end)
{
    AddFileIfProduced(name, begin, end, m_WrittenSize);
}

void UncompressedFileStream::Write(const uint8_t* bytes, size_t count)
{
    if (HasError())
        return;
    // Added in 64 bits so that a large count cannot wrap round and pass the size test.
    const uint64_t newSize = uint64_t(m_WrittenSize) + count;
    if (newSize > m_ExpectedSize)
    {
        m_WrittenSize = static_cast<uint32_t>(std::min<uint64_t>(newSize, UINT32_MAX));
        ErrorString(FormatString("Processing more than expected, %d < %d", static_cast<int>(m_WrittenSize),
                                 static_cast<int>(m_ExpectedSize)));
        return;
    }
    if (!m_Blocks)
    {
        if (m_ExpectedSize > kMaxFileStreamSize)
        {
            SetError(FormatString("Invalid Korva Web File (size of %u bytes is over the limit of %u).", m_ExpectedSize,
                                  kMaxFileStreamSize));
            return;
        }
        if (!AllocateBlocks(m_ExpectedSize))
        {
            SetError(FormatString("Could not allocate decompress buffer blocks array (size %d)",
                                  static_cast<int>(m_ExpectedSize)));
            return;
        }
    }
    StoreInBlocks(m_WrittenSize, bytes, count);
    // Raised after the bytes are in place, because AddFile uses it to decide which entries are
    // complete.
    m_WrittenSize = static_cast<uint32_t>(newSize);
}

void UncompressedFileStream::Finish()
{
    ParseDirectoryFromBlocks(false);
    VerifyCrc();
}

// The name becomes a file name inside the cache folder, so one that IsValidCachedFileName refuses
// is turned into an error and not listed. AddFile returns nothing, so WritePiece finds this out
// through HasError. The null block pointer marks an entry as being on disk.
void FileStream::AddDiskFile(const std::string& name, uint32_t begin, uint32_t end)
{
    Mutex::AutoLock lock(m_EntriesMutex);
    if (!IsValidCachedFileName(name))
    {
        if (m_ErrorText.empty())
            m_ErrorText = FormatString("Invalid Korva Web File (the file name '%s' cannot be cached).", name.c_str());
        return;
    }
    m_Entries.push_back(FileStreamEntry{name, end, nullptr, begin});
}

// A constructor has no stream to report to: a missing folder or lock is remembered as an empty
// m_Folder or a m_LockFile of -1, and the first WritePiece turns it into an error.
DiskCacheWriter::DiskCacheWriter(const std::string& url, uint32_t cacheVersion)
    : m_URL(url), m_CacheVersion(cacheVersion), m_Folder(GetTempDownloadFolder())
{
    if (m_Folder.empty())
        return;
    // Held until the entry is in place: a cleaning of Temp or the cache skips a locked folder.
    m_LockFile = open(JoinPath(m_Folder, "__lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // The lock is tried without waiting. If another holder has it, the descriptor is closed and
    // the case is treated like a file that did not open.
    if (m_LockFile != -1 && flock(m_LockFile, LOCK_EX | LOCK_NB) != 0)
    {
        close(m_LockFile);
        m_LockFile = -1;
    }
}

// Deletes the temporary folder unless Commit has moved it and cleared m_Folder, so abandoned and
// failed downloads leave nothing there. The open file is closed before its folder goes.
DiskCacheWriter::~DiskCacheWriter()
{
    if (m_OpenFile != nullptr)
        std::fclose(m_OpenFile);
    if (m_LockFile != -1)
        close(m_LockFile);
    if (!m_Folder.empty())
        DeleteRecursive(m_Folder);
}

bool DiskCacheWriter::OpenEntryFile(FileStream& stream, const std::string& name)
{
    m_OpenFile = std::fopen(JoinPath(m_Folder, name).c_str(), "wb");
    if (m_OpenFile == nullptr)
    {
        stream.SetError("Couldn't write to cache file!");
        return false;
    }
    m_OpenName = name;
    return true;
}

// Takes the next piece of the data; offset is its place in the whole and total the full size.
// Pieces must come in order from 0, because those that arrive before the directory is complete are
// simply joined together in m_Waiting.
void DiskCacheWriter::WritePiece(FileStream& stream, uint64_t offset, const uint8_t* bytes, size_t count, uint64_t total)
{
    if (stream.HasError())
        return;
    if (!m_Started)
    {
        // Set before the checks, so the folder, the lock and the free space are tested once per
        // download.
        m_Started = true;
        if (m_Folder.empty() || m_LockFile == -1)
        {
            stream.SetError("Couldn't write to cache file!");
            return;
        }
        Cache& cache = GetCachingManager().GetCurrentCache();
        // Room is required for the full size before anything is written; FreeSpace is tried only
        // when the free bytes fall short.
        if (cache.GetFreeBytes() < static_cast<int64_t>(total) && !cache.FreeSpace(static_cast<int64_t>(total)))
        {
            stream.SetError("Not enough space in cache to write file.");
            return;
        }
    }
    if (!m_DirectoryRead)
    {
        // The directory lies within the first block, as the memory kinds read it.
        m_Waiting.insert(m_Waiting.end(), bytes, bytes + count);
        // When all the data or a full block is waiting, more bytes cannot complete the directory,
        // so a failed parse now becomes a real error.
        const bool more = m_Waiting.size() < total && m_Waiting.size() < kFileStreamBlockSize;
        // The second test catches a directory that parsed well but holds a name that cannot be
        // cached.
        if (!stream.ParseDirectoryFromPrefix(m_Waiting.data(), m_Waiting.size(), more) || stream.HasError())
            return;
        m_DirectoryRead = true;
        std::vector<uint8_t> waiting;
        // Empties m_Waiting and lets its memory go on return. The joined bytes already contain the
        // current piece, hence offset 0 and the return afterwards.
        waiting.swap(m_Waiting);
        WriteEntries(stream, 0, waiting.data(), waiting.size(), total);
        return;
    }
    WriteEntries(stream, offset, bytes, count, total);
}

// Cuts one piece of the data into the parts that belong to each entry and writes them to that
// entry's file. Bytes outside every entry, such as the directory, and bytes beyond total are
// dropped.
void DiskCacheWriter::WriteEntries(FileStream& stream, uint64_t offset, const uint8_t* bytes, size_t count, uint64_t total)
{
    if (offset >= total)
        return;
    count = static_cast<size_t>(std::min<uint64_t>(count, total - offset));
    const uint64_t pieceEnd = offset + count;
    // One file open at a time: each entry is written as far as this piece reaches, in turn.
    for (const FileStreamEntry& entry : stream.GetEntries())
    {
        // The overlap of entry and piece. For an entry from 100 to 400 and a piece from 300 to
        // 500, begin is 300 and end is 400: the file is positioned at 200 and receives the first
        // 100 bytes of the piece.
        const uint64_t begin = std::max<uint64_t>(entry.begin, offset);
        const uint64_t end = std::min<uint64_t>(entry.end, pieceEnd);
        if (begin >= end)
            continue;
        // A file stays open between pieces while its entry continues, so a long entry is not
        // reopened for each one.
        if (m_OpenName != entry.name)
        {
            if (m_OpenFile != nullptr)
            {
                std::fclose(m_OpenFile);
                m_OpenFile = nullptr;
            }
            if (!OpenEntryFile(stream, entry.name))
                return;
        }
        if (std::fseek(m_OpenFile, static_cast<long>(begin - entry.begin), SEEK_SET) != 0 ||
            std::fwrite(bytes + (begin - offset), 1, end - begin, m_OpenFile) != end - begin)
        {
            stream.SetError("Couldn't write to cache file!");
            return;
        }
        m_StoredBytes += end - begin;
        if (end == entry.end)
        {
            std::fclose(m_OpenFile);
            m_OpenFile = nullptr;
            // Cleared together with the pointer, because a matching name is taken above to mean
            // that the file is open.
            m_OpenName.clear();
        }
    }
}

// Turns the temporary folder into a cache entry. Everything is written and checked inside that
// folder first, and the rename comes near the end, so the cache does not show a half-written
// entry. An early return leaves m_Folder set, and the destructor then deletes it.
void DiskCacheWriter::Commit(FileStream& stream, uint32_t expectedCrc)
{
    if (stream.HasError() || m_Folder.empty())
        return;
    if (m_OpenFile != nullptr)
    {
        // Closing writes out buffered bytes; the CRC below reads the files back from disk and
        // would miss them otherwise.
        std::fclose(m_OpenFile);
        m_OpenFile = nullptr;
    }
    const std::vector<FileStreamEntry> entries = stream.GetEntries();
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : entries)
    {
        names.push_back(entry.name);
        // Empty files never had a byte to write.
        const std::string path = JoinPath(m_Folder, entry.name);
        if (entry.begin == entry.end && !FileExists(path) && !WriteBytesToFile("", 0, path))
        {
            stream.SetError("Couldn't write to cache file!");
            return;
        }
    }
    // The cached files are checked like data kept in memory would be.
    if (expectedCrc != 0)
    {
        // The names are in directory order, the same order in which VerifyCrc runs over memory.
        const uint32_t crc = Crc32OfFiles(m_Folder, names);
        if (crc != expectedCrc)
        {
            stream.SetError(FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
                                         static_cast<unsigned long>(expectedCrc), static_cast<unsigned long>(crc)));
            return;
        }
    }
    Cache& cache = GetCachingManager().GetCurrentCache();
    const std::string cacheFolder = cache.GetFolder();
    if (cacheFolder.empty() || !CreateDirectoryRecursive(cacheFolder))
    {
        stream.SetError("Couldn't write cache header file.");
        return;
    }
    // Written into the temporary folder so that it moves along with the files. A result of 0 means
    // it failed.
    const size_t infoBytes = WriteEntryInfo(m_Folder, names, GetCacheCurrentTime(), m_URL);
    if (infoBytes == 0)
    {
        stream.SetError("Couldn't write cache header file.");
        return;
    }
    m_StoredBytes += infoBytes;
    const std::string entryFolder = JoinPath(cacheFolder, GetEntryFolderName(m_URL, static_cast<int>(m_CacheVersion)));
    // An entry for the same address and version is removed first, since a rename cannot replace a
    // folder that still has files in it.
    if (DirectoryExists(entryFolder) && DeleteRecursive(entryFolder) != 0)
    {
        stream.SetError("Couldn't remove existing cached file.");
        return;
    }
    // The lock file is closed and deleted just before the move so that it does not become part of
    // the entry. Setting -1 keeps the destructor from closing the descriptor twice.
    close(m_LockFile);
    m_LockFile = -1;
    DeletePath(JoinPath(m_Folder, "__lock"));
    if (!RenameFile(m_Folder, entryFolder))
    {
        stream.SetError("Couldn't move cache data into place.");
        return;
    }
    // The folder now belongs to the cache; clearing the name stops the destructor from deleting
    // it.
    m_Folder.clear();
    for (const std::string& name : names)
        SetNoBackupFlag(JoinPath(entryFolder, name));
    ConsolePrintf("%s cached to %s\n", m_URL.c_str(), entryFolder.c_str());
    cache.AddEntry(entryFolder, static_cast<int64_t>(m_StoredBytes));
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t begin, uint32_t end)
{
    AddDiskFile(name, begin, end);
}

void CompressedFileStreamDiskCache::WriteDecompressed(size_t count)
{
    m_Writer.WritePiece(*this, m_ProducedSize, m_OutputBuffer.get(), count, m_UncompressedSize);
}

void CompressedFileStreamDiskCache::Finish()
{
    // A download that ended short is never committed.
    if (m_ProducedSize != m_UncompressedSize)
        SetError("Bad file length.");
    // Called after an error too: Commit then returns at once, and the writer's destructor removes
    // the folder.
    m_Writer.Commit(*this, m_ExpectedCrc);
    CompressedFileStream::Finish();
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t begin, uint32_t end)
{
    AddDiskFile(name, begin, end);
}

void UncompressedFileStreamDiskCache::Write(const uint8_t* bytes, size_t count)
{
    if (HasError())
        return;
    const uint64_t newSize = uint64_t(m_WrittenSize) + count;
    if (newSize > m_ExpectedSize)
    {
        ErrorString(FormatString("Processing more than expected, %d < %d", static_cast<int>(std::min<uint64_t>(newSize, INT32_MAX)),
                                 static_cast<int>(m_ExpectedSize)));
        // Raised past the expected size, so the length test in Finish fails and the download is
        // not cached.
        m_WrittenSize = static_cast<uint32_t>(std::min<uint64_t>(newSize, UINT32_MAX));
        return;
    }
    constexpr size_t kPieceSize = 262144;
    // Large input is cut up so that an error is noticed between pieces: 600000 bytes go out as
    // 262144, 262144 and 75712.
    for (size_t done = 0; done < count && !HasError();)
    {
        const size_t piece = std::min(kPieceSize, count - done);
        m_Writer.WritePiece(*this, m_WrittenSize, bytes + done, piece, m_ExpectedSize);
        m_WrittenSize += static_cast<uint32_t>(piece);
        done += piece;
    }
}

void UncompressedFileStreamDiskCache::Finish()
{
    // The length is tested before Commit, so the error it sets stops a short or overlong download
    // from being cached.
    if (m_WrittenSize != m_ExpectedSize)
        SetError("Bad file length.");
    m_Writer.Commit(*this, m_ExpectedCrc);
}
