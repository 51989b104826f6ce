#pragma once
// One open cache below the cache root: the index of its entries by last use, the bytes they
// take, a size limit with least-recently-used eviction and an expiration delay after which
// unused entries are deleted. The index is built on a thread of its own when the cache opens.
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

class Cache
{
public:
    struct IndexEntry
    {
        std::string folder;
        int64_t size;
        int64_t lastUsed;
    };

    Cache();
    // Stops the index thread.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Reads the expiration time from the cache's "__info"; with buildIndex the index is built in
    // the background (not ready until then), otherwise the cache is ready at once.
    void Setup(const std::string& name, bool buildIndex);
    const std::string& GetName() const { return m_Name; }
    // The cache's folder ("" without a root).
    std::string GetFolder() const;
    // JoinPath(cache folder, entry name); with create the folder is made, "" when that fails.
    std::string GetEntryPath(const std::string& entryName, bool create) const;

    void AddEntry(const std::string& folder, int64_t size);
    void TouchEntry(const std::string& folder, int64_t time);
    // Evicts the least recently used entries that are not in use until the bytes fit.
    bool FreeSpace(int64_t bytesNeeded);
    // Deletes the cache's folder unless a file of it is in use; true when it was deleted.
    bool Clean();
    // Rewrites the cache's "__info"; with update the expiration time moves to now + delay.
    void WriteInfo(bool update);

    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Returns once the index is built.
    void WaitUntilReady();
    int64_t GetBytesUsed() const;
    int64_t GetMaximumBytes() const;
    void SetMaximumBytes(int64_t bytes);
    int64_t GetFreeBytes() const { return GetMaximumBytes() - GetBytesUsed(); }
    int GetExpirationDelay() const { return m_ExpirationDelay.load(); }
    // Above the largest delay: reported and clamped.
    void SetExpirationDelay(int seconds);
    int64_t GetExpirationTime() const { return m_ExpirationTime.load(); }

    // Entry folders a loaded bundle reads from: never evicted or cleaned while marked.
    void MarkInUse(const std::string& folder);
    void UnmarkInUse(const std::string& folder);

private:
    static void* IndexThreadMain(void* cache);
    void BuildIndex();
    // Empties the index and builds it again on the index thread (not ready until then).
    void StartIndexing();
    bool IsInUseLocked(const std::string& folder) const;
    void StopIndexThread();

    std::string m_Name;
    std::atomic<int64_t> m_ExpirationTime;
    std::atomic<int> m_ExpirationDelay;
    int64_t m_BytesUsed = 0;        // guarded by m_Mutex
    int64_t m_MaximumBytes;         // guarded by m_Mutex
    std::list<IndexEntry> m_Index;  // oldest first; equal times in insertion order
    std::map<std::string, int> m_InUse;
    mutable Mutex m_Mutex;
    Thread m_IndexThread;
    std::atomic<bool> m_Ready{false};
};
