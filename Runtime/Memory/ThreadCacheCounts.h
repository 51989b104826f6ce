#pragma once

#include <atomic>
#include <cstddef>

// What one thread changed in a heap's statistics while it kept a cache of freed blocks. Only
// that thread writes the counts; any thread reads them under the heap's mutex.
//
// Blocks of the fast paths all have alignment 16, so their overhead follows from the count;
// only what other blocks add beyond that is kept.
struct ThreadCacheCounts
{
    static constexpr long long kCachedOverhead = 16 + 11;

    std::atomic<long long> bytes{0};
    std::atomic<long long> extraOverhead{0};
    std::atomic<long long> count{0};
    std::atomic<long long> highBytes{0};  // the highest `bytes` since the peak last took it in

    [[gnu::always_inline]] void CountCachedAllocation(long long size)
    {
        const long long newBytes = bytes.load(std::memory_order_relaxed) + size;
        bytes.store(newBytes, std::memory_order_relaxed);
        count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        if (newBytes > highBytes.load(std::memory_order_relaxed))
            highBytes.store(newBytes, std::memory_order_relaxed);
    }
    [[gnu::always_inline]] void CountCachedFree(long long size)
    {
        bytes.store(bytes.load(std::memory_order_relaxed) - size, std::memory_order_relaxed);
        count.store(count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }
    void Count(long long bytesChange, long long overheadChange, long long countChange)
    {
        const long long newBytes = bytes.load(std::memory_order_relaxed) + bytesChange;
        bytes.store(newBytes, std::memory_order_relaxed);
        count.store(count.load(std::memory_order_relaxed) + countChange, std::memory_order_relaxed);
        extraOverhead.store(extraOverhead.load(std::memory_order_relaxed) + overheadChange - kCachedOverhead * countChange,
                            std::memory_order_relaxed);
        if (newBytes > highBytes.load(std::memory_order_relaxed))
            highBytes.store(newBytes, std::memory_order_relaxed);
    }
    long long Overhead() const
    {
        return extraOverhead.load(std::memory_order_relaxed) + kCachedOverhead * count.load(std::memory_order_relaxed);
    }
    void Reset()
    {
        bytes.store(0, std::memory_order_relaxed);
        extraOverhead.store(0, std::memory_order_relaxed);
        count.store(0, std::memory_order_relaxed);
        highBytes.store(0, std::memory_order_relaxed);
    }
};

// Under the heap's mutex, when a thread lets go of its cache: what the thread counted goes into
// the heap's own counters, the cache leaves the heap's list and counts from zero again.
template <class Cache>
void RetireThreadCacheCounts(Cache& cache, Cache*& list, size_t& allocatedBytes, size_t& overheadBytes,
                             size_t& allocations)
{
    allocatedBytes += static_cast<size_t>(cache.bytes.load(std::memory_order_relaxed));
    overheadBytes += static_cast<size_t>(cache.Overhead());
    allocations += static_cast<size_t>(cache.count.load(std::memory_order_relaxed));
    for (Cache** link = &list; *link != nullptr; link = &(*link)->next)
        if (*link == &cache)
        {
            *link = cache.next;
            break;
        }
    cache.next = nullptr;
    cache.Reset();
}

// A heap's own counters plus its threads' counts.
struct ThreadCacheTotals
{
    long long bytes;
    long long overhead;
    long long count;
    long long highBytes;  // the highest byte total the threads' counts can have reached

    ThreadCacheTotals(size_t baseBytes, size_t baseOverhead, size_t baseCount)
        : bytes(static_cast<long long>(baseBytes)), overhead(static_cast<long long>(baseOverhead)),
          count(static_cast<long long>(baseCount)), highBytes(static_cast<long long>(baseBytes))
    {
    }
    void Add(const ThreadCacheCounts& counts)
    {
        bytes += counts.bytes.load(std::memory_order_relaxed);
        overhead += counts.Overhead();
        count += counts.count.load(std::memory_order_relaxed);
        highBytes += counts.highBytes.load(std::memory_order_relaxed);
    }
};
