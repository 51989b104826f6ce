#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Memory/KorvaDefaultAllocator.h"
#include "Tests/Runtime/Memory/ThreadSteps.h"

namespace
{
uint32_t Word32(const unsigned char* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

uint16_t Word16(const unsigned char* at)
{
    uint16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}
}

TEST(KorvaDefaultAllocatorTest, HeaderAroundASixteenByteAlignedBlock)
{
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    const size_t size = 40;
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(size, 16));
    ASSERT_NE(user, nullptr);
    // The system block is 16-aligned, so the padding is 8 and the block starts 16 bytes in.
    const unsigned char* raw = user - 16;
    ASSERT_EQ(reinterpret_cast<uintptr_t>(raw) % 16, 0u);
    EXPECT_EQ(Word32(user - 12), 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(raw[i], 0xAA) << i;
    EXPECT_EQ(Word32(user - 8), size * 2 + 1);
    EXPECT_EQ(Word16(user - 4), static_cast<uint16_t>(allocator.GetAllocatorIdentifier()));
    EXPECT_EQ(Word16(user - 2), 0xDFA4);
    EXPECT_EQ(Word32(user + size), 0xFDFDFDFDu);
    EXPECT_EQ(allocator.GetPtrSize(user), size);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), size);
    EXPECT_EQ(allocator.GetReservedMemorySize(), size + 16 + 11);

    allocator.Deallocate(user);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    // Emptied ownership-map nodes are freed with the last block.
    EXPECT_EQ(allocator.GetAllocatedPlusOverheadSize(), 0u);
}

TEST(KorvaDefaultAllocatorTest, LargerAlignmentIsKeptInTheHeader)
{
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(10, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(user) % 64, 0u);
    EXPECT_EQ(Word16(user - 2), 0xDFA6);
    allocator.Deallocate(user);
}

TEST(KorvaDefaultAllocatorTest, ContainsOnlyItsLiveBlocks)
{
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    KorvaDefaultAllocator other("TEST_OTHER");
    void* mine = allocator.Allocate(100, 16);
    void* theirs = other.Allocate(100, 16);
    int onTheStack = 0;
    EXPECT_TRUE(allocator.Contains(mine));
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(mine) + 16));
    EXPECT_FALSE(allocator.Contains(theirs));
    EXPECT_FALSE(allocator.Contains(&onTheStack));
    EXPECT_FALSE(allocator.Contains(nullptr));
    allocator.Deallocate(mine);
    EXPECT_FALSE(allocator.Contains(mine));
    other.Deallocate(theirs);
}

TEST(KorvaDefaultAllocatorTest, ReallocateKeepsTheContentsAndTheOwnership)
{
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    unsigned char* block = static_cast<unsigned char*>(allocator.Allocate(40, 16));
    for (int i = 0; i < 40; ++i)
        block[i] = static_cast<unsigned char>(i + 1);
    unsigned char* grown = static_cast<unsigned char*>(allocator.Reallocate(block, 200000, 32));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 32, 0u);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(grown[i], i + 1) << i;
    EXPECT_TRUE(allocator.Contains(grown));
    if (grown != block)
    {
        EXPECT_FALSE(allocator.Contains(block));
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 200000u);
    EXPECT_EQ(allocator.GetPtrSize(grown), 200000u);
    EXPECT_EQ(Word32(grown + 200000), 0xFDFDFDFDu);
    allocator.Deallocate(grown);
    EXPECT_EQ(allocator.GetAllocatedPlusOverheadSize(), 0u);
}

TEST(KorvaDefaultAllocatorTest, SizesBeyondTheHeaderAreRefused)
{
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    EXPECT_EQ(allocator.Allocate(size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
}

TEST(KorvaDefaultAllocatorTest, DeallocateIfOwnedFreesOnlyItsOwnLiveBlocks)
{
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    KorvaDefaultAllocator other("TEST_OTHER");
    void* mine = allocator.Allocate(48, 16);
    void* theirs = other.Allocate(48, 16);
    int onTheStack = 0;
    EXPECT_FALSE(allocator.DeallocateIfOwned(theirs));
    EXPECT_FALSE(allocator.DeallocateIfOwned(&onTheStack));
    EXPECT_FALSE(allocator.DeallocateIfOwned(nullptr));
    EXPECT_TRUE(other.Contains(theirs));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 48u);
    EXPECT_TRUE(allocator.DeallocateIfOwned(mine));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetAllocatedPlusOverheadSize(), 0u);
    EXPECT_FALSE(allocator.Contains(mine));
    EXPECT_TRUE(other.DeallocateIfOwned(theirs));
}

TEST(KorvaDefaultAllocatorTest, ReusedOwnershipNodesRecordOnlyTheNewBlocks)
{
    // Emptied map nodes serve the next blocks: none of the freed addresses may read as owned.
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    constexpr int kBlocks = 64;
    void* first[kBlocks];
    for (void*& block : first)
        block = allocator.Allocate(32, 16);
    for (void* block : first)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetAllocatedPlusOverheadSize(), 0u);
    void* second[kBlocks / 2];
    for (void*& block : second)
        block = allocator.Allocate(32, 16);
    for (void* old : first)
    {
        bool reused = false;
        for (void* block : second)
            reused = reused || block == old;
        EXPECT_EQ(allocator.Contains(old), reused) << old;
    }
    for (void* block : second)
        EXPECT_TRUE(allocator.DeallocateIfOwned(block));
    EXPECT_EQ(allocator.GetAllocatedPlusOverheadSize(), 0u);
}

TEST(KorvaDefaultAllocatorTest, PointersInsideABlockAreNotTheBlock)
{
    // Inside the block's first 16 bytes too: they share its unit of the ownership map.
    KorvaDefaultAllocator allocator("TEST_DEFAULT");
    unsigned char* block = static_cast<unsigned char*>(allocator.Allocate(64, 16));
    for (int offset : {1, 4, 8, 15, 16, 32})
    {
        EXPECT_FALSE(allocator.Contains(block + offset)) << offset;
        EXPECT_FALSE(allocator.DeallocateIfOwned(block + offset)) << offset;
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 64u);
    EXPECT_TRUE(allocator.DeallocateIfOwned(block));
}

namespace
{
// A small block of alignment 16 is taken from the system at its 16-byte class's full size:
// class size + 16 + 11 bytes.
constexpr size_t kRawOf40 = 48 + 16 + 11;

// A private allocator with the thread cache, as the manager's standard heaps have it.
class ThreadCachedAllocatorTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Heap.EnableThreadCache()); }

    KorvaDefaultAllocator m_Heap{"TEST_CACHED"};
};
}

TEST_F(ThreadCachedAllocatorTest, AFreedBlockWaitsInTheCacheOwnedByNoOne)
{
    unsigned char* p = static_cast<unsigned char*>(m_Heap.Allocate(40, 16));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(m_Heap.Contains(p));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 40u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1u);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kRawOf40);

    EXPECT_TRUE(m_Heap.DeallocateIfOwned(p));
    EXPECT_FALSE(m_Heap.Contains(p));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);
    // Still taken from the system, waiting for this thread's next block of the class.
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kRawOf40);

    // Freeing it again is refused, and changes nothing.
    EXPECT_FALSE(m_Heap.DeallocateIfOwned(p));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);

    // The next request of the class gets it back, with a fresh header.
    unsigned char* again = static_cast<unsigned char*>(m_Heap.Allocate(33, 16));
    ASSERT_EQ(again, p);
    EXPECT_TRUE(m_Heap.Contains(again));
    EXPECT_EQ(m_Heap.GetPtrSize(again), 33u);
    EXPECT_EQ(Word32(again - 12), 8u);
    EXPECT_EQ(Word32(again - 8), 33u * 2 + 1);
    EXPECT_EQ(Word16(again - 4), static_cast<uint16_t>(m_Heap.GetAllocatorIdentifier()));
    EXPECT_EQ(Word16(again - 2), 0xDFA4);
    EXPECT_EQ(Word32(again + 33), 0xFDFDFDFDu);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 33u);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kRawOf40);
    m_Heap.Deallocate(again);
}

TEST_F(ThreadCachedAllocatorTest, PointersItDidNotGiveOutAreRefused)
{
    KorvaDefaultAllocator other("TEST_OTHER");
    unsigned char* mine = static_cast<unsigned char*>(m_Heap.Allocate(64, 16));
    void* theirs = other.Allocate(64, 16);
    alignas(16) unsigned char onTheStack[32] = {};
    const void* foreign[] = {theirs, onTheStack, mine + 8, mine + 16, mine - 16, nullptr};
    for (const void* p : foreign)
    {
        EXPECT_FALSE(m_Heap.Contains(p)) << p;
        EXPECT_FALSE(m_Heap.DeallocateIfOwned(const_cast<void*>(p))) << p;
    }
    EXPECT_TRUE(other.Contains(theirs));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 64u);
    EXPECT_TRUE(m_Heap.DeallocateIfOwned(mine));
    other.Deallocate(theirs);
}

// Frees after the first start from the leaf the first one found: the map still decides
// ownership before any header is read, and only blocks taken at their class's size are cached.
TEST_F(ThreadCachedAllocatorTest, FreesFromTheLastLeafKeepTheirChecks)
{
    void* first = m_Heap.Allocate(40, 16);
    unsigned char* host = static_cast<unsigned char*>(m_Heap.Allocate(96, 16));
    void* shrunk = m_Heap.Reallocate(m_Heap.Allocate(40, 16), 20, 16);
    ASSERT_NE(shrunk, nullptr);
    ASSERT_TRUE(m_Heap.DeallocateIfOwned(first));
    const size_t hostRaw = 96 + 16 + 11;
    ASSERT_EQ(m_Heap.GetReservedMemorySize(), kRawOf40 + hostRaw + 20 + 16 + 11);

    // A copy of a live block's header and system prefix inside that block is still no block.
    std::memcpy(host + 32, host - 32, 32);
    EXPECT_FALSE(m_Heap.DeallocateIfOwned(host + 64));
    EXPECT_FALSE(m_Heap.DeallocateIfOwned(first));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 96u + 20u);

    // Taken at its own size by the reallocation: it goes back to the system, not to the cache.
    EXPECT_TRUE(m_Heap.DeallocateIfOwned(shrunk));
    EXPECT_FALSE(m_Heap.DeallocateIfOwned(shrunk));
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kRawOf40 + hostRaw);
    EXPECT_TRUE(m_Heap.DeallocateIfOwned(host));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);
}

TEST_F(ThreadCachedAllocatorTest, PeakOfOneThreadIsExact)
{
    void* blocks[3];
    for (void*& block : blocks)
        block = m_Heap.Allocate(100, 16);
    for (void* block : blocks)
        m_Heap.Deallocate(block);
    void* one = m_Heap.Allocate(100, 16);
    EXPECT_EQ(m_Heap.GetPeakAllocatedMemorySize(), 300u);
    void* large = m_Heap.Allocate(1000, 16);
    EXPECT_EQ(m_Heap.GetPeakAllocatedMemorySize(), 1100u);
    m_Heap.Deallocate(large);
    m_Heap.Deallocate(one);
    EXPECT_EQ(m_Heap.GetPeakAllocatedMemorySize(), 1100u);
}

TEST_F(ThreadCachedAllocatorTest, ReallocatedBlocksKeepTheirContentsAndAreFreedOnce)
{
    unsigned char* p = static_cast<unsigned char*>(m_Heap.Allocate(40, 16));
    for (int i = 0; i < 40; ++i)
        p[i] = static_cast<unsigned char>(3 * i + 1);
    unsigned char* grown = static_cast<unsigned char*>(m_Heap.Reallocate(p, 5000, 16));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(grown[i], 3 * i + 1) << i;
    EXPECT_TRUE(m_Heap.Contains(grown));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 5000u);
    EXPECT_TRUE(m_Heap.DeallocateIfOwned(grown));
    EXPECT_FALSE(m_Heap.DeallocateIfOwned(grown));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 0u);
}

TEST_F(ThreadCachedAllocatorTest, BlocksFreedOnAnotherThreadServeThatThreadAndGoBackWhenItEnds)
{
    constexpr int kBlocks = 10;
    std::vector<void*> mine(kBlocks);
    for (void*& block : mine)
        block = m_Heap.Allocate(40, 16);
    ASSERT_EQ(m_Heap.GetAllocatedMemorySize(), 40u * kBlocks);

    struct Seen
    {
        int freed = 0;
        size_t allocatedAfterFree = 1;
        std::vector<void*> reused;
        int refusedTwice = 0;
    } seen;
    std::thread worker([&] {
        for (void* block : mine)
            seen.freed += m_Heap.DeallocateIfOwned(block) ? 1 : 0;
        // Counted by the freeing thread, summed with what this one allocated.
        seen.allocatedAfterFree = m_Heap.GetAllocatedMemorySize();
        for (void* block : mine)
            seen.refusedTwice += m_Heap.DeallocateIfOwned(block) ? 0 : 1;
        for (int i = 0; i < kBlocks; ++i)
            seen.reused.push_back(m_Heap.Allocate(36, 16));
        for (void* block : seen.reused)
            m_Heap.Deallocate(block);
    });
    worker.join();
    EXPECT_EQ(seen.freed, kBlocks);
    EXPECT_EQ(seen.allocatedAfterFree, 0u);
    EXPECT_EQ(seen.refusedTwice, kBlocks);
    std::vector<void*> sortedMine = mine;
    std::sort(sortedMine.begin(), sortedMine.end());
    std::sort(seen.reused.begin(), seen.reused.end());
    EXPECT_EQ(seen.reused, sortedMine);
    // The worker's cache went back to the system when it ended.
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetAllocatedPlusOverheadSize(), 0u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);
    for (void* block : mine)
        EXPECT_FALSE(m_Heap.Contains(block));
}

TEST_F(ThreadCachedAllocatorTest, ThreadsHandingBlocksToEachOtherLeaveNothingBehind)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    struct Inbox
    {
        std::mutex mutex;
        std::vector<unsigned char*> blocks;
    } inboxes[kThreads];
    std::atomic<int> errors{0};
    auto run = [&](int self) {
        std::vector<unsigned char*> own;
        for (int round = 0; round < kRounds; ++round)
        {
            for (int i = 0; i < 16; ++i)
            {
                // Cached and uncached shapes: sizes past the cache's classes, alignment 32.
                const size_t size = size_t(1 + (round * 7 + i * 13) % 600);
                unsigned char* p = static_cast<unsigned char*>(m_Heap.Allocate(size, i % 5 == 0 ? 32 : 16));
                if (p == nullptr || !m_Heap.Contains(p) || m_Heap.GetPtrSize(p) != size)
                    ++errors;
                else
                    std::memset(p, self, size);
                own.push_back(p);
            }
            // Half to the next thread, half freed here.
            {
                std::lock_guard<std::mutex> lock(inboxes[(self + 1) % kThreads].mutex);
                for (size_t i = 0; i < own.size(); i += 2)
                    inboxes[(self + 1) % kThreads].blocks.push_back(own[i]);
            }
            for (size_t i = 1; i < own.size(); i += 2)
                if (!m_Heap.DeallocateIfOwned(own[i]))
                    ++errors;
            own.clear();
            std::vector<unsigned char*> received;
            {
                std::lock_guard<std::mutex> lock(inboxes[self].mutex);
                received.swap(inboxes[self].blocks);
            }
            for (unsigned char* p : received)
            {
                const int from = (self + kThreads - 1) % kThreads;
                if (p[0] != from || p[m_Heap.GetPtrSize(p) - 1] != from || !m_Heap.DeallocateIfOwned(p))
                    ++errors;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(run, i);
    for (std::thread& thread : threads)
        thread.join();
    for (Inbox& inbox : inboxes)
        for (unsigned char* p : inbox.blocks)
            if (!m_Heap.DeallocateIfOwned(p))
                ++errors;
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);
    // What the main thread freed last waits in its own cache (at most 8 KB of blocks in each of
    // the 32 classes, and 64 blocks, each with its 27 bytes of header); nothing else is held.
    EXPECT_LE(m_Heap.GetReservedMemorySize(), 32u * (8192 + 64 * 27));
    EXPECT_GE(m_Heap.GetPeakAllocatedMemorySize(), 16u);
}

// A burst of new blocks of a behaviour's size, then of their frees, as a game's wave of objects
// made and destroyed: every block is its own, counted as it goes, and what the thread keeps for
// its next ones stays a small bounded amount.
TEST_F(ThreadCachedAllocatorTest, ABurstOfBlocksIsCountedBlockByBlockAndLeavesLittleReserved)
{
    constexpr int kBlocks = 500;
    constexpr size_t kSize = 272;
    constexpr size_t kRaw = kSize + 16 + 11;
    // A thread keeps at most 8 KB of blocks of a size for its next ones.
    constexpr size_t kKept = (8192 / kSize) * kRaw;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < kBlocks; ++i)
    {
        unsigned char* p = static_cast<unsigned char*>(m_Heap.Allocate(kSize, 16));
        ASSERT_NE(p, nullptr) << i;
        ASSERT_TRUE(m_Heap.Contains(p)) << i;
        ASSERT_EQ(m_Heap.GetPtrSize(p), kSize);
        ASSERT_EQ(Word32(p + kSize), 0xFDFDFDFDu) << i;
        std::memset(p, i & 0xFF, kSize);
        blocks.push_back(p);
        ASSERT_EQ(m_Heap.GetAllocatedMemorySize(), kSize * (i + 1)) << i;
        ASSERT_EQ(m_Heap.GetNumberOfAllocations(), size_t(i + 1)) << i;
    }
    // Distinct blocks that do not overlap: each still holds its own pattern.
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i], sorted[i - 1] + kSize);
    for (int i = 0; i < kBlocks; ++i)
        ASSERT_EQ(blocks[i][kSize - 1], i & 0xFF) << i;
    EXPECT_EQ(m_Heap.GetPeakAllocatedMemorySize(), kSize * kBlocks);
    // Taken from the system: the live blocks, and at most a list's worth waiting for the next.
    const size_t reservedLive = m_Heap.GetReservedMemorySize();
    EXPECT_GE(reservedLive, kRaw * kBlocks);
    EXPECT_LE(reservedLive, kRaw * kBlocks + kKept);

    for (unsigned char* p : blocks)
        ASSERT_TRUE(m_Heap.DeallocateIfOwned(p));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);
    EXPECT_LE(m_Heap.GetReservedMemorySize(), kKept);
    for (unsigned char* p : blocks)
    {
        EXPECT_FALSE(m_Heap.Contains(p));
        EXPECT_FALSE(m_Heap.DeallocateIfOwned(p));
    }
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);

    // The next wave is served again, and a block past the cached sizes goes straight back.
    void* again = m_Heap.Allocate(kSize, 16);
    void* large = m_Heap.Allocate(513, 16);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), kSize + 513);
    const size_t reservedWithLarge = m_Heap.GetReservedMemorySize();
    m_Heap.Deallocate(large);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), reservedWithLarge - (513 + 16 + 11));
    m_Heap.Deallocate(again);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
}

// A class found empty 32 times in a row, no block given back between, is in a burst: it takes
// half a list at a time, and again as soon as that half is used, not 32 blocks one by one first.
TEST_F(ThreadCachedAllocatorTest, ABurstTakesItsNextHalfListAsSoonAsTheLastIsUsed)
{
    constexpr size_t kSize = 272;
    constexpr size_t kRaw = kSize + 16 + 11;
    constexpr size_t kHalfList = (8192 / kSize) / 2;
    // A block given back clears the class's count of misses.
    m_Heap.Deallocate(m_Heap.Allocate(kSize, 16));
    std::vector<void*> blocks;
    auto take = [&](size_t count) {
        for (size_t i = 0; i < count; ++i)
        {
            blocks.push_back(m_Heap.Allocate(kSize, 16));
            ASSERT_NE(blocks.back(), nullptr);
        }
    };
    take(1 + 32);  // the cached block, then 32 misses taken one by one
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 33 * kRaw);
    take(1);  // the next miss takes half a list
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), (33 + kHalfList) * kRaw);
    take(kHalfList - 1);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), (33 + kHalfList) * kRaw);
    take(1);  // used up, no block given back: the next half at once
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), (33 + 2 * kHalfList) * kRaw);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), blocks.size());
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), blocks.size() * kSize);
    for (void* p : blocks)
        ASSERT_TRUE(m_Heap.DeallocateIfOwned(p));
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0u);
}

TEST(KorvaDefaultAllocatorThreadCacheTest, ACacheSlotServesTheNextAllocatorWithoutTheOldBlocks)
{
    // A worker keeps a block of the first allocator in its cache while that allocator goes.
    ThreadSteps steps;
    KorvaDefaultAllocator* current = nullptr;
    struct Result
    {
        size_t reservedOfSecond = 0;
        bool ownedBySecond = false;
    } result;
    void* firstBlock = nullptr;

    std::thread worker([&] {
        steps.WaitFor(1);
        firstBlock = current->Allocate(40, 16);
        current->Deallocate(firstBlock);
        steps.Advance();  // 2
        steps.WaitFor(3);
        // The first block registers the worker with the slot again; then neither block may be
        // the orphaned one (it went back to the system).
        current->Deallocate(current->Allocate(40, 16));
        void* blocks[2] = {current->Allocate(40, 16), current->Allocate(40, 16)};
        result.ownedBySecond = current->Contains(blocks[0]) && current->Contains(blocks[1]);
        result.reservedOfSecond = current->GetReservedMemorySize();
        for (void* block : blocks)
            current->Deallocate(block);
        steps.Advance();  // 4
    });
    {
        auto first = std::make_unique<KorvaDefaultAllocator>("TEST_FIRST");
        ASSERT_TRUE(first->EnableThreadCache());
        current = first.get();
        steps.Advance();  // 1
        steps.WaitFor(2);
    }
    for (int i = 0; i < 12; ++i)
    {
        // Slots are given back with their allocators.
        KorvaDefaultAllocator passing("TEST_PASSING");
        ASSERT_TRUE(passing.EnableThreadCache()) << i;
        passing.Deallocate(passing.Allocate(40, 16));
    }
    KorvaDefaultAllocator second("TEST_SECOND");
    ASSERT_TRUE(second.EnableThreadCache());
    current = &second;
    steps.Advance();  // 3
    steps.WaitFor(4);
    worker.join();
    EXPECT_TRUE(result.ownedBySecond);
    EXPECT_EQ(result.reservedOfSecond, 2 * kRawOf40);
    EXPECT_EQ(second.GetReservedMemorySize(), 0u);
}
