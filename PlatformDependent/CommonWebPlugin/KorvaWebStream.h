#pragma once
// The reader of a streamed web file ("KorvaWeb": LZMA payload, "KorvaRaw": stored payload).
// Bytes are fed as they arrive, cut into 128 KiB blocks and handed to a reader thread of the
// stream's own, which parses the header and writes the payload into a file stream; the main
// thread marks the file's levels ready one after another. Reference-counted.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

// The header of a streamed web file. All numbers are big-endian 32-bit.
struct WebStreamHeader
{
    uint32_t fileVersion = 0;
    std::string firstVersionText;
    std::string secondVersionText;
    uint32_t unnamed = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeStreaming = 0;
    // Per level, cumulative: (payload bytes after the header, decompressed bytes) that hold it.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool valid = false;
    bool compressed = false;
};

enum WebStreamHeaderResult
{
    kWebStreamHeaderParsed = 0,
    kWebStreamHeaderNeedsMoreBytes = 1,
    kWebStreamHeaderInvalid = 2,  // not a web stream, or an impossible header
};

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
// False once the bytes so far cannot begin either signature with its terminating zero: such a
// body is never a web stream, however much more arrives.
bool CanBeginWebStreamSignature(const uint8_t* begin, const uint8_t* end);

class KorvaWebStream
{
public:
    static constexpr size_t kBlockSize = 131072;
    static constexpr int kMaxBlocksInFlight = 9;

    // An empty cache name keeps the files in memory. The reader thread starts at once; the
    // creator takes the first reference with Retain.
    KorvaWebStream(const std::string& cacheName, uint32_t cacheVersion, uint32_t expectedCrc);
    KorvaWebStream(const KorvaWebStream&) = delete;
    KorvaWebStream& operator=(const KorvaWebStream&) = delete;

    void Retain();
    // The last release stops the reader and frees the stream.
    void Release();

    // Queues bytes for the reader; `final` marks the end of the data.
    void FeedDownloadedData(const uint8_t* bytes, size_t count, bool final);
    // The transfer ended early: no more data comes, and the stream is done with the error.
    void FailDownload(const std::string& error);

    bool IsDone() const;
    float GetProgress() const;
    float GetProgressForLevel(int level) const;
    // Joins the reader (all data must have been fed) and updates the levels.
    void WaitForCompletion();
    void UpdateMainThread();
    void SetThreadPriority(Thread::ThreadPriority priority) { m_Thread.SetPriority(priority); }

    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    std::string GetError() const;
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    const WebStreamHeader& GetHeader() const { return m_Header; }
    bool AllLevelsReady() const { return m_AllLevelsReady; }
    int GetLevelsComplete() const { return m_LevelsComplete; }
    // Null until the reader has seen the first payload.
    FileStream* GetFileStream() const;
    const std::string& GetCacheName() const { return m_CacheName; }
    int GetBundleInstanceID() const { return m_BundleInstanceID; }
    void SetBundleInstanceID(int instanceID) { m_BundleInstanceID = instanceID; }

    // The player loop's step: UpdateMainThread on every live stream.
    static void UpdateAllMainThread();
    // Streams not yet freed (for tests and leak checks).
    static int GetLiveStreamCount();

private:
    struct Block
    {
        uint8_t* buffer;
        size_t filled;
    };

    ~KorvaWebStream();
    static void* ReaderThreadMain(void* userData);
    void ReadBlocks();
    bool ProcessBlock(const uint8_t* bytes, size_t count);
    void EndOfData();
    bool CreateFileStream();
    uint8_t* AcquireBlockBuffer();
    void ReleaseBlockBuffer(uint8_t* buffer);
    void Fail(const std::string& text);
    void Unlink();

    KorvaWebStream* m_Previous = nullptr;
    KorvaWebStream* m_Next = nullptr;
    std::atomic<int> m_BlocksInFlight{0};
    std::string m_CacheName;
    uint32_t m_CacheVersion;
    int m_LevelsComplete = 0;
    int m_RefCount = 0;  // guarded by the global web-stream mutex
    std::atomic<uint32_t> m_PayloadBytes{0};
    int m_BundleInstanceID = 0;
    uint32_t m_ExpectedCrc;
    bool m_AllLevelsReady = false;
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_DownloadComplete{false};
    std::atomic<bool> m_FileStreamFinished{false};
    std::atomic<bool> m_Failed{false};
    mutable Mutex m_ErrorMutex;
    std::string m_ErrorText;
    WebStreamHeader m_Header;
    Thread m_Thread;
    std::unique_ptr<FileStream> m_FileStream;
    Mutex m_QueueMutex;
    std::list<Block> m_Queue;
};
