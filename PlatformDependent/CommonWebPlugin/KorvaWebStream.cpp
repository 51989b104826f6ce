/*
 * Takes in a "KorvaWeb" or "KorvaRaw" file while it downloads and turns it into a FileStream on a
 * reader thread. FeedDownloadedData packs the bytes into queued blocks; ReadBlocks takes them off
 * in order, ProcessBlock parses the header from the first one and writes the payload to the file
 * stream, and EndOfData closes it. UpdateAllMainThread then compares the processed size with the
 * header's level table and publishes the levels that are complete. The global mutex guards the
 * stream list, the reference counts and the file-stream pointer, while errors from either side go
 * through Fail, which ends the reader's loop.
 */
#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr double kReaderPollSeconds = 0.05;
constexpr size_t kMaxPooledBlocks = 4;

struct WebStreamGlobals
{
    Mutex mutex;  // the live list, every reference count, file-stream creation and destruction
    KorvaWebStream* first = nullptr;
    KorvaWebStream* last = nullptr;
    std::atomic<int> liveStreams{0};
    Mutex poolMutex;
    std::vector<uint8_t*> pool;
};

// Never deleted, so code that runs during static destruction still finds the mutexes and the pool.
WebStreamGlobals& Globals()
{
    static WebStreamGlobals* globals = new WebStreamGlobals;
    return *globals;
}

void ReleaseWebStreamBlockPool()
{
    WebStreamGlobals& globals = Globals();
    {
        Mutex::AutoLock lock(globals.poolMutex);
        for (uint8_t* block : globals.pool)
            std::free(block);
        globals.pool.clear();
    }
    LzmaAllocator::ReleaseSharedBuffer();
}

// The comma expression runs the registration while this constant is initialized; the resulting
// true carries no information.
const bool gWebStreamCallbacksRegistered = (RegisterInitializeAndCleanupCallbacks(nullptr, &ReleaseWebStreamBlockPool), true);

// Bounds-checked cursor over the header bytes. A read that fails leaves both the cursor and the
// output value as they were.
class HeaderReader
{
public:
    HeaderReader(const uint8_t* begin, const uint8_t* end) : m_Cursor(begin), m_Begin(begin), m_End(end) {}
    bool ReadString(std::string& text)
    {
        const void* terminator = std::memchr(m_Cursor, 0, m_End - m_Cursor);
        if (terminator == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<const uint8_t*>(terminator) - m_Cursor);
        m_Cursor = static_cast<const uint8_t*>(terminator) + 1;
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        if (m_End - m_Cursor < 4)
            return false;
        // Big-endian: the bytes 00 00 01 2C give 300.
        value = (uint32_t(m_Cursor[0]) << 24) | (uint32_t(m_Cursor[1]) << 16) | (uint32_t(m_Cursor[2]) << 8) |
                m_Cursor[3];
        m_Cursor += 4;
        return true;
    }
    // Measured from the first byte and not from the cursor, because it is compared with
    // headerSize, which also counts from the signature on.
    size_t Available() const { return static_cast<size_t>(m_End - m_Begin); }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_Begin;
    const uint8_t* m_End;
};
}

// Starts at the first byte on each call and keeps nothing between calls, so a caller told that
// more bytes are needed can retry with a longer range. The valid flag is set only in the last
// step; with any other result some fields may already be filled.
WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header = WebStreamHeader();
    HeaderReader reader(begin, end);
    std::string signature;
    if (!reader.ReadString(signature))
        return kWebStreamHeaderNeedsMoreBytes;
    if (signature != "KorvaWeb" && signature != "KorvaRaw")
        return kWebStreamHeaderInvalid;
    header.compressed = signature == "KorvaWeb";
    uint32_t levelCount = 0;
    // The || chain reads the fields in file order and stops at the first one that is cut short.
    if (!reader.ReadU32(header.fileVersion) || !reader.ReadString(header.firstVersionText) ||
        !reader.ReadString(header.secondVersionText) || !reader.ReadU32(header.unnamed) ||
        !reader.ReadU32(header.headerSize))
        return kWebStreamHeaderNeedsMoreBytes;
    // ProcessBlock subtracts headerSize from the block's byte count and depends on this check to
    // keep the unsigned result from wrapping.
    if (header.headerSize > reader.Available())
        return kWebStreamHeaderNeedsMoreBytes;
    if (!reader.ReadU32(header.levelsBeforeStreaming) || !reader.ReadU32(levelCount))
        return kWebStreamHeaderNeedsMoreBytes;
    // UpdateMainThread reports readiness once this many levels are complete, a number that could
    // not be reached if it exceeded the table's length.
    if (header.levelsBeforeStreaming > levelCount)
        return kWebStreamHeaderInvalid;
    // Each level needs 8 bytes of the header: a count beyond that is not a header.
    if (levelCount > header.headerSize / 8)
        return kWebStreamHeaderInvalid;
    // The count is bounded by now: a header of 80 bytes admits at most 10 levels.
    header.levels.reserve(levelCount);
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        uint32_t payloadEnd = 0;
        uint32_t decompressedEnd = 0;
        if (!reader.ReadU32(payloadEnd) || !reader.ReadU32(decompressedEnd))
            return kWebStreamHeaderNeedsMoreBytes;
        header.levels.emplace_back(payloadEnd, decompressedEnd);
    }
    if (header.fileVersion >= 2 && !reader.ReadU32(header.completeFileSize))
        return kWebStreamHeaderNeedsMoreBytes;
    if (header.fileVersion >= 3)
    {
        // The value is not used, but a header that ends inside it still counts as incomplete.
        uint32_t ignored = 0;
        if (!reader.ReadU32(ignored))
            return kWebStreamHeaderNeedsMoreBytes;
    }
    header.valid = true;
    return kWebStreamHeaderParsed;
}

// Lets a caller reject foreign data before the signature is whole: "Kor" passes, as does an empty
// range, and "Kox" does not. From 9 bytes on the terminating zero must match too, since sizeof
// includes it.
bool CanBeginWebStreamSignature(const uint8_t* begin, const uint8_t* end)
{
    const size_t count = std::min(static_cast<size_t>(end - begin), sizeof "KorvaWeb");
    return std::memcmp(begin, "KorvaWeb", count) == 0 || std::memcmp(begin, "KorvaRaw", count) == 0;
}

KorvaWebStream::KorvaWebStream(const std::string& cacheName, uint32_t cacheVersion, uint32_t expectedCrc)
    : m_CacheName(cacheName), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
    WebStreamGlobals& globals = Globals();
    ++globals.liveStreams;
    m_Thread.SetName("KorvaWebStream");
    m_Thread.Run(&ReaderThreadMain, this);
    Mutex::AutoLock lock(globals.mutex);
    m_Previous = globals.last;
    if (globals.last != nullptr)
        globals.last->m_Next = this;
    else
        globals.first = this;
    // Appending at the tail makes UpdateAllMainThread visit the streams in order of creation.
    globals.last = this;
}

KorvaWebStream::~KorvaWebStream()
{
    m_StopRequested = true;
    // The reader must have ended before its file stream and queue are torn down. The wait happens
    // without the global mutex, which the reader itself takes in GetFileStream and
    // CreateFileStream.
    m_Thread.WaitForExit(false);
    {
        Mutex::AutoLock lock(Globals().mutex);
        m_FileStream.reset();
    }
    for (Block& block : m_Queue)
        ReleaseBlockBuffer(block.buffer);
    m_Queue.clear();
    Unlink();
    --Globals().liveStreams;
}

// Can be called repeatedly: UpdateMainThread unlinks a stream that needs no more updates, and the
// destructor does so again.
void KorvaWebStream::Unlink()
{
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.mutex);
    // Null links alone do not mean unlinked, because the only stream in the list has none either;
    // it is told apart by being first.
    if (m_Previous == nullptr && m_Next == nullptr && globals.first != this)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        globals.first = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    else
        globals.last = m_Previous;
    m_Previous = m_Next = nullptr;
}

void KorvaWebStream::Retain()
{
    Mutex::AutoLock lock(Globals().mutex);
    ++m_RefCount;
}

void KorvaWebStream::Release()
{
    bool destroy = false;
    {
        Mutex::AutoLock lock(Globals().mutex);
        destroy = --m_RefCount <= 0;
    }
    // Deletion waits until the mutex is released: the destructor joins the reader, which may be
    // waiting for that same mutex, so deleting under the lock could deadlock.
    if (destroy)
        delete this;
}

int KorvaWebStream::GetLiveStreamCount() { return Globals().liveStreams.load(); }

std::string KorvaWebStream::GetError() const
{
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_ErrorText;
}

// Keeps the first error. The text is stored before the flag is raised, so a thread that sees the
// failure also finds its message.
void KorvaWebStream::Fail(const std::string& text)
{
    {
        Mutex::AutoLock lock(m_ErrorMutex);
        if (m_ErrorText.empty())
            m_ErrorText = text;
    }
    m_Failed.store(true, std::memory_order_release);
}

// The file stream stays owned by this object; callers must not delete it.
FileStream* KorvaWebStream::GetFileStream() const
{
    Mutex::AutoLock lock(Globals().mutex);
    return m_FileStream.get();
}

// Holds the feeder back while kMaxBlocksInFlight blocks are out, polling until the reader returns
// one. Gives null when the stream fails during the wait or memory runs out; in both cases the
// reserved slot has been given back.
uint8_t* KorvaWebStream::AcquireBlockBuffer()
{
    // The slot is reserved first and returned if it went over the limit, so callers on two threads
    // cannot both take the last one.
    while (m_BlocksInFlight.fetch_add(1) + 1 > kMaxBlocksInFlight)
    {
        m_BlocksInFlight.fetch_sub(1);
        if (HasFailed())
            return nullptr;
        Thread::Sleep(kReaderPollSeconds);
    }
    WebStreamGlobals& globals = Globals();
    {
        Mutex::AutoLock lock(globals.poolMutex);
        if (!globals.pool.empty())
        {
            uint8_t* block = globals.pool.back();
            globals.pool.pop_back();
            return block;
        }
    }
    uint8_t* block = static_cast<uint8_t*>(std::aligned_alloc(16, kBlockSize));
    if (block == nullptr)
        m_BlocksInFlight.fetch_sub(1);
    return block;
}

// Frees the slot in the in-flight count even when the buffer itself stays in the pool, so pooled
// buffers do not count against the limit.
void KorvaWebStream::ReleaseBlockBuffer(uint8_t* buffer)
{
    m_BlocksInFlight.fetch_sub(1);
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.poolMutex);
    if (globals.pool.size() >= kMaxPooledBlocks)
        std::free(buffer);
    else
        globals.pool.push_back(buffer);
}

// Call it from one thread at a time with the pieces in file order. An empty piece with final set
// just marks the end.
void KorvaWebStream::FeedDownloadedData(const uint8_t* bytes, size_t count, bool final)
{
    while (count > 0)
    {
        Block block{nullptr, 0};
        m_QueueMutex.Lock();
        if (!m_Queue.empty() && m_Queue.back().filled < kBlockSize)
        {
            // The partly filled tail leaves the queue while it is topped up, so the reader cannot
            // take it during the copy, which runs without the lock.
            block = m_Queue.back();
            m_Queue.pop_back();
            m_QueueMutex.Unlock();
        }
        else
        {
            m_QueueMutex.Unlock();
            block.buffer = AcquireBlockBuffer();
            if (block.buffer == nullptr)
                break;  // the stream failed while the feeder waited
        }
        const size_t piece = std::min(count, kBlockSize - block.filled);
        std::memcpy(block.buffer + block.filled, bytes, piece);
        block.filled += piece;
        bytes += piece;
        count -= piece;
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(block);
    }
    // Set after the last push: a reader that sees the flag can count on the queue holding
    // everything that was fed.
    if (final)
        m_DownloadComplete.store(true, std::memory_order_release);
}

void KorvaWebStream::FailDownload(const std::string& error)
{
    // Failing comes before the completion flag, so the download's own error is kept rather than
    // the "Bad file length." that EndOfData might report.
    Fail(error);
    m_DownloadComplete.store(true, std::memory_order_release);
}

void* KorvaWebStream::ReaderThreadMain(void* userData)
{
    static_cast<KorvaWebStream*>(userData)->ReadBlocks();
    return nullptr;
}

void KorvaWebStream::ReadBlocks()
{
    while (!m_StopRequested.load(std::memory_order_acquire))
    {
        if (HasFailed())
            return;
        // Must be read before the queue is examined. Were it read after the queue was found empty,
        // the last block could arrive in between and be missed.
        const bool downloadComplete = m_DownloadComplete.load(std::memory_order_acquire);
        for (;;)
        {
            m_QueueMutex.Lock();
            if (m_Queue.empty())
            {
                m_QueueMutex.Unlock();
                if (downloadComplete)
                {
                    EndOfData();
                    return;
                }
                break;
            }
            // A part-filled front block may still grow, so it waits until the download is
            // complete. ProcessBlock therefore gets full blocks, except for the last.
            if (!downloadComplete && m_Queue.front().filled < kBlockSize)
            {
                m_QueueMutex.Unlock();
                break;
            }
            const Block block = m_Queue.front();
            m_Queue.pop_front();
            m_QueueMutex.Unlock();
            const bool processed = ProcessBlock(block.buffer, block.filled);
            ReleaseBlockBuffer(block.buffer);
            if (!processed)
                return;
            if (m_StopRequested.load(std::memory_order_acquire))
                return;
        }
        Thread::Sleep(kReaderPollSeconds);
    }
}

// Runs on the reader thread once the queue is drained. The finished flag is set last on each path,
// after any failure has been recorded and the file stream has been closed.
void KorvaWebStream::EndOfData()
{
    FileStream* fileStream = GetFileStream();
    if (fileStream == nullptr)
    {
        // The data ended before a payload arrived.
        Fail(m_HeaderParsed ? "Bad file length." : "Invalid Korva Web File (Can't parse header).");
        m_FileStreamFinished.store(true, std::memory_order_release);
        return;
    }
    if (fileStream->GetProcessedSize() != fileStream->GetExpectedSize() && fileStream->GetError().empty())
    {
        Fail("Bad file length.");
        fileStream->Finish();
        m_FileStreamFinished.store(true, std::memory_order_release);
        return;
    }
    // Finish can itself raise an error, so the error is fetched only afterwards.
    fileStream->Finish();
    const std::string error = fileStream->GetError();
    if (!error.empty())
        Fail(error);
    m_FileStreamFinished.store(true, std::memory_order_release);
}

bool KorvaWebStream::ProcessBlock(const uint8_t* bytes, size_t count)
{
    if (!m_HeaderParsed.load(std::memory_order_acquire))
    {
        // A result of "needs more bytes" is final here too: the block is either full or the last
        // one, so the header has to fit into the first block.
        if (ParseWebStreamHeader(m_Header, bytes, bytes + count) != kWebStreamHeaderParsed)
        {
            Fail("Invalid Korva Web File (Can't parse header).");
            m_StopRequested = true;
            return false;
        }
        // Publishes m_Header to the main thread, which reads the level table only after seeing
        // this flag.
        m_HeaderParsed.store(true, std::memory_order_release);
        bytes += m_Header.headerSize;
        count -= m_Header.headerSize;
    }
    bool created = false;
    if (GetFileStream() == nullptr)
    {
        if (!CreateFileStream())
        {
            m_StopRequested = true;
            return false;
        }
        created = true;
    }
    if (count == 0)
        return true;
    FileStream* fileStream = GetFileStream();
    fileStream->Write(bytes, count);
    std::string error = fileStream->GetError();
    // Falling back to memory works only for the block that created the stream: its bytes are the
    // whole payload so far, so writing them again loses nothing.
    if (!error.empty() && created && !m_CacheName.empty())
    {
        // The disk cache could not take the data: keep it in memory instead.
        WarningString(m_CacheName + " is not cached (" + error + "): it is kept in memory");
        {
            Mutex::AutoLock lock(Globals().mutex);
            m_FileStream->Finish();
            m_FileStream.reset();
        }
        // With the name empty, CreateFileStream picks a memory kind.
        m_CacheName.clear();
        if (!CreateFileStream())
            return false;
        fileStream = GetFileStream();
        fileStream->Write(bytes, count);
        error = fileStream->GetError();
    }
    if (!error.empty())
    {
        Fail(error);
        fileStream->Finish();
        return false;
    }
    m_PayloadBytes.fetch_add(static_cast<uint32_t>(count));
    return true;
}

bool KorvaWebStream::CreateFileStream()
{
    if (!m_Header.valid)
        return false;
    // A cache name (the request's URL) writes the files into the bundle cache.
    const bool toDisk = !m_CacheName.empty();
    std::unique_ptr<FileStream> fileStream;
    if (m_Header.compressed)
    {
        if (toDisk)
            fileStream.reset(new CompressedFileStreamDiskCache(m_CacheName, m_CacheVersion));
        else
            fileStream.reset(new CompressedFileStreamMemory);
    }
    else
    {
        if (m_Header.completeFileSize < m_Header.headerSize)
        {
            Fail("Invalid Korva Web File (Can't parse header).");
            return false;
        }
        UncompressedFileStream* uncompressed = toDisk ? new UncompressedFileStreamDiskCache(m_CacheName, m_CacheVersion)
                                                      : new UncompressedFileStream;
        // A complete size of 10000 with a 300-byte header leaves 9700 bytes to expect; the check
        // above keeps the subtraction from wrapping.
        uncompressed->SetExpectedSize(m_Header.completeFileSize - m_Header.headerSize);
        fileStream.reset(uncompressed);
    }
    fileStream->SetExpectedCrc(m_ExpectedCrc);
    // The stream is fully set up before it is published under the lock, since the main thread may
    // use it at once.
    Mutex::AutoLock lock(Globals().mutex);
    m_FileStream = std::move(fileStream);
    return true;
}

// Takes the global mutex even when UpdateAllMainThread already holds it, and Unlink takes it once
// more, so the mutex must let its owner lock it again.
void KorvaWebStream::UpdateMainThread()
{
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.mutex);
    if (HasFailed() || !m_FileStream)
        return;
    const int levelCount = static_cast<int>(m_Header.levels.size());
    // Read before the processed size: if it is true, the size below is final, and a level still
    // out of reach will stay so.
    const bool finished = m_FileStreamFinished.load(std::memory_order_acquire);
    if (levelCount == 0)
    {
        // Nothing to wait for but the data itself.
        if (finished && !m_AllLevelsReady)
        {
            m_AllLevelsReady = true;
            Unlink();
        }
        return;
    }
    if (m_LevelsComplete >= levelCount)
        return;
    const uint32_t processed = m_FileStream->GetProcessedSize();
    int complete = m_LevelsComplete;
    // With levels ending at 1000, 5000 and 9000 decompressed bytes and 6000 processed, two are
    // complete.
    while (complete < levelCount && m_Header.levels[complete].second <= processed)
        ++complete;
    if (complete == m_LevelsComplete)
    {
        // A level table that reaches past the data would leave the stream waiting forever.
        if (finished)
            Fail("Invalid Korva Web File (level table reaches past the data).");
        return;
    }
    const int kind = m_FileStream->GetKind();
    if (kind == FileStream::kCompressedMemory || kind == FileStream::kUncompressedMemory)
    {
        // On failure m_LevelsComplete stays unchanged, so the next update tries the directory
        // again.
        if (!m_FileStream->ParseDirectoryFromBlocks(!finished))
            return;
    }
    else if (!finished)
        return;
    m_LevelsComplete = complete;
    // True as soon as the levels needed before streaming are there: with 1 of 3 needed, the first
    // one sets it, while the stream stays listed until the third.
    m_AllLevelsReady = m_LevelsComplete >= static_cast<int>(m_Header.levelsBeforeStreaming);
    if (m_LevelsComplete >= levelCount)
        Unlink();
}

void KorvaWebStream::UpdateAllMainThread()
{
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.mutex);
    KorvaWebStream* stream = globals.first;
    while (stream != nullptr)
    {
        // Fetched before the update, because Unlink clears the stream's own links.
        KorvaWebStream* next = stream->m_Next;
        stream->UpdateMainThread();
        stream = next;
    }
}

bool KorvaWebStream::IsDone() const
{
    if (HasFailed())
        return true;
    // With an expected CRC, readiness is withheld until the reader has finished; without one, the
    // levels alone decide.
    if (m_ExpectedCrc == 0 || m_FileStreamFinished.load(std::memory_order_acquire))
        return m_AllLevelsReady;
    return false;
}

float KorvaWebStream::GetProgressForLevel(int level) const
{
    // Before the reader has parsed the header the level table is empty.
    const int levelCount = IsHeaderParsed() ? static_cast<int>(m_Header.levels.size()) : 0;
    if (level < 0 || level >= levelCount)
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (level < m_LevelsComplete)
        return 1.0f;
    const uint32_t payloadEnd = m_Header.levels[level].first;
    if (payloadEnd == 0)
        return 0.0f;
    // Compares payload bytes as downloaded, not decompressed ones: 1000 of 4000 gives 0.25. The
    // clamp covers bytes that belong to later levels.
    const float progress = static_cast<float>(m_PayloadBytes.load()) / static_cast<float>(payloadEnd);
    return std::clamp(progress, 0.0f, 1.0f);
}

float KorvaWebStream::GetProgress() const
{
    if (!IsHeaderParsed())
        return 0.0f;
    return GetProgressForLevel(static_cast<int>(m_Header.levelsBeforeStreaming) - 1);
}

// Blocks until the reader ends, which takes a completed download, a failure or a stop request. Do
// not call it with the global mutex held, as the reader needs that lock. One update afterwards is
// enough to publish several levels together.
void KorvaWebStream::WaitForCompletion()
{
    m_Thread.WaitForExit(false);
    UpdateMainThread();
}
