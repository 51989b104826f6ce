/*
 * Drives DynamicHeapAllocator through a scripted system allocator, which records each request and
 * can refuse large ones, so the tests see when the heap asks for a pool and when for a large
 * block. Without a thread cache a free reaches the pool at once, and an emptied pool goes back to
 * the system. The tests of the cache turn it on before the first allocation and work on threads of
 * their own, because cached blocks return to their pool when the thread ends. Their final counts
 * are therefore read after the join.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/KorvaDefaultAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"

namespace
{
// The system as the heap sees it: refuses requests of a given size or more, and records what
// was asked of it.
struct ScriptedSystem
{
    // Static because the heap takes this type as a template argument, so the tests have no object
    // to configure. The state is shared by the heaps of a test, and SetUp resets it.
    static inline size_t refuseFrom = SIZE_MAX;
    static inline std::vector<size_t> requests;

    static void* Malloc(size_t size)
    {
        // Recorded before the size check, so refused requests show up in the list too.
        requests.push_back(size);
        return size >= refuseFrom ? nullptr : LowLevelAllocator::Malloc(size);
    }
    static void Free(void* p) { LowLevelAllocator::Free(p); }
};

using TestHeap = DynamicHeapAllocator<ScriptedSystem>;
constexpr size_t kPoolSize = 1048576;

class DynamicHeapAllocatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedSystem::refuseFrom = SIZE_MAX;
        // m_Heap is constructed before SetUp runs, so anything it requested while being built is
        // dropped here.
        ScriptedSystem::requests.clear();
    }
    // The large system requests (pools and large blocks; records are small).
    std::vector<size_t> LargeRequests() const
    {
        std::vector<size_t> large;
        for (size_t size : ScriptedSystem::requests)
            if (size > 1024)
                large.push_back(size);
        return large;
    }

    TestHeap m_Heap{kPoolSize, 0, true, "TEST_HEAP"};
};
}

TEST_F(DynamicHeapAllocatorTest, FirstRequestCreatesAPoolThatIsReturnedWhenEmpty)
{
    // 200000 is below a quarter of the pool (262144), so the block is carved from a pool. The
    // allocated size counts the requested bytes only, the reserved size the whole pool.
    void* block = m_Heap.Allocate(200000, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LargeRequests(), std::vector<size_t>{kPoolSize});
    EXPECT_EQ(m_Heap.GetPoolCount(), 1);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 200000u);
    EXPECT_TRUE(m_Heap.Contains(block));

    m_Heap.Deallocate(block);
    EXPECT_EQ(m_Heap.GetPoolCount(), 0);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, PoolRequestIsHalvedDownToTwiceTheBlockThenALargeBlockIsTaken)
{
    struct Case
    {
        size_t refuseFrom;
        std::vector<size_t> largeRequests;
        int pools;
        int largeBlocks;
    };
    // A large block of 200000 + 16 + 11 bytes rounded up to a multiple of 2^(17 - 5).
    const Case cases[] = {
        {kPoolSize, {kPoolSize, kPoolSize / 2}, 1, 0},
        {kPoolSize / 2, {kPoolSize, kPoolSize / 2, 200704}, 0, 1},
    };
    // Half the pool, 524288, is still at least twice 200000, but the next half, 262144, is not, so
    // the attempts stop there. In the first case only the full size is refused and the half pool
    // is used. In the second both are refused, and 200027 bytes rounded up to 49 * 4096 = 200704
    // are requested as a large block.
    for (const Case& c : cases)
    {
        TestHeap heap(kPoolSize, 0, true, "TEST_HEAP");
        ScriptedSystem::requests.clear();
        ScriptedSystem::refuseFrom = c.refuseFrom;
        void* block = heap.Allocate(200000, 16);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(LargeRequests(), c.largeRequests) << c.refuseFrom;
        EXPECT_EQ(heap.GetPoolCount(), c.pools) << c.refuseFrom;
        EXPECT_EQ(heap.GetLargeBlockCount(), c.largeBlocks) << c.refuseFrom;
        EXPECT_TRUE(heap.Contains(block));
        heap.Deallocate(block);
        EXPECT_EQ(heap.GetPoolCount() + heap.GetLargeBlockCount(), 0);
    }
}

TEST_F(DynamicHeapAllocatorTest, AQuarterOfThePoolOrMoreGoesStraightToALargeBlock)
{
    // Five blocks of 200000 nearly fill the first pool.
    void* blocks[5];
    // 1000000 of the 1048576 bytes are taken, so the rest cannot hold another block of 200000.
    for (void*& block : blocks)
        block = m_Heap.Allocate(200000, 16);
    ASSERT_EQ(m_Heap.GetPoolCount(), 1);

    ScriptedSystem::requests.clear();
    // Exactly a quarter of the pool, the smallest size that bypasses the pools. With 27 bytes
    // added it is just over 32 * 8192, so it is rounded up to 33 * 8192 = 270336.
    void* large = m_Heap.Allocate(262144, 16);
    ASSERT_NE(large, nullptr);
    // 262144 + 16 + 11 rounded up to a multiple of 2^(18 - 5).
    EXPECT_EQ(LargeRequests(), std::vector<size_t>{270336});
    EXPECT_EQ(m_Heap.GetPoolCount(), 1);
    EXPECT_EQ(m_Heap.GetLargeBlockCount(), 1);
    EXPECT_TRUE(m_Heap.Contains(large));

    // A smaller request the full pool cannot serve gets a new pool.
    void* another = m_Heap.Allocate(200000, 16);
    EXPECT_EQ(m_Heap.GetPoolCount(), 2);

    m_Heap.Deallocate(large);
    m_Heap.Deallocate(another);
    for (void* block : blocks)
        m_Heap.Deallocate(block);
    EXPECT_EQ(m_Heap.GetPoolCount() + m_Heap.GetLargeBlockCount(), 0);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, FreeingABlockItDoesNotOwnIsReportedAndChangesNothing)
{
    KorvaDefaultAllocator other("TEST_OTHER");
    void* mine = m_Heap.Allocate(100, 16);
    void* foreign = other.Allocate(100, 16);
    const size_t allocated = m_Heap.GetAllocatedMemorySize();
    const size_t allocations = m_Heap.GetNumberOfAllocations();

    testing::internal::CaptureStdout();
    m_Heap.Deallocate(foreign);
    // Pushes out text still held in the C library's buffer before the capture is read.
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_NE(output.find("Could not find reallocpointer in LargeAllocationlist"), std::string::npos) << output;
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), allocated);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), allocations);
    EXPECT_TRUE(other.Contains(foreign));
    other.Deallocate(foreign);
    m_Heap.Deallocate(mine);
}

TEST_F(DynamicHeapAllocatorTest, ReallocateKeepsTheContentsInPoolsAndLargeBlocks)
{
    unsigned char* block = static_cast<unsigned char*>(m_Heap.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<unsigned char>(i);
    // 5000 bytes still fit a pool block. Each Reallocate ends the life of the pointer passed in,
    // so only the newest one is used afterwards.
    unsigned char* grown = static_cast<unsigned char*>(m_Heap.Reallocate(block, 5000, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(m_Heap.GetLargeBlockCount(), 0);
    // Larger than a pool: a large block.
    unsigned char* large = static_cast<unsigned char*>(m_Heap.Reallocate(grown, 2000000, 32));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(m_Heap.GetLargeBlockCount(), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 32, 0u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(large[i], i) << i;
    EXPECT_EQ(m_Heap.GetPtrSize(large), 2000000u);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 2000000u);
    EXPECT_EQ(m_Heap.GetPoolCount(), 0);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(large);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, HistogramsCountFreeAndUsedBlocksByPowerOfTwo)
{
    void* small = m_Heap.Allocate(100, 16);
    int used[32];
    std::memset(used, 0, sizeof(used));
    m_Heap.CollectUsedBlockHistogram(used, 32);
    // 100 + 16 + 11 rounded to the second-level step: a block of 128 bytes.
    EXPECT_EQ(used[7], 1);
    int free[32];
    m_Heap.CollectFreeBlockHistogram(free, 32);
    int freeBlocks = 0;
    for (int count : free)
        freeBlocks += count;
    EXPECT_EQ(freeBlocks, 1);
    // Bucket n counts blocks from 2^n up to just below 2^(n+1) bytes. The rest of the pool is a
    // little under 2^20, so it falls into bucket 19.
    EXPECT_EQ(free[19], 1);  // the rest of the 1 MiB pool
    m_Heap.Deallocate(small);
}

TEST_F(DynamicHeapAllocatorTest, ABlockFreedTwiceIsReportedAndThePoolStaysSound)
{
    // This block keeps the pool alive. Without it the first free would empty the pool and return
    // it to the system, and the second would refer to memory the heap no longer has.
    void* kept = m_Heap.Allocate(100, 16);
    std::memset(kept, 0x5C, 100);
    void* block = m_Heap.Allocate(40, 16);
    m_Heap.Deallocate(block);
    const size_t allocated = m_Heap.GetAllocatedMemorySize();

    testing::internal::CaptureStdout();
    m_Heap.Deallocate(block);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_NE(output.find("is not a live block of TEST_HEAP"), std::string::npos) << output;
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), allocated);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1u);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    EXPECT_EQ(std::string(static_cast<char*>(kept), 100), std::string(100, '\x5C'));
    m_Heap.Deallocate(kept);
    EXPECT_EQ(m_Heap.GetPoolCount(), 0);
}

namespace
{
// The heap's thread cache serves the first heap a thread frees to: each case runs on a thread of
// its own (the test runner's thread may already serve the engine's fallback).
template <class Body>
void OnFreshThread(Body body)
{
    // join() returns after the thread's thread-local objects are destroyed, so checks made
    // afterwards see the blocks its cache gave back.
    std::thread thread(body);
    thread.join();
}

std::string CapturedOutputOf(const std::function<void()>& step)
{
    testing::internal::CaptureStdout();
    step();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
}

TEST_F(DynamicHeapAllocatorTest, ACachedBlockStaysInItsPoolAndIsHandedOutAgain)
{
    TestHeap heap(kPoolSize, 0, true, "TEST_CACHED");
    ASSERT_TRUE(heap.EnableThreadCache());
    OnFreshThread([&] {
        void* a = heap.Allocate(32, 16);
        void* b = heap.Allocate(24, 16);
        EXPECT_EQ(heap.GetAllocatedMemorySize(), 56u);
        // Each block costs 16 + 11 = 27 bytes on top of its request: 32 + 24 + 54 = 110.
        EXPECT_EQ(heap.GetAllocatedPlusOverheadSize(), 56u + 2 * 27);
        heap.Deallocate(a);
        heap.Deallocate(b);
        // Freed as far as the counters go, still allocated in the pool.
        EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(heap.GetAllocatedPlusOverheadSize(), 0u);
        EXPECT_EQ(heap.GetNumberOfAllocations(), 0u);
        EXPECT_EQ(heap.GetPeakAllocatedMemorySize(), 56u);
        EXPECT_EQ(heap.GetPoolCount(), 1);
        EXPECT_TRUE(heap.Contains(a));  // by pool range, as for any block of the pool
        int used[32] = {};
        heap.CollectUsedBlockHistogram(used, 32);
        EXPECT_EQ(used[5], 2);  // 32 + 16 + 11 bytes each

        // The same class takes the last block freed; the whole class's capacity is usable.
        char* again = static_cast<char*>(heap.Allocate(17, 16));
        // 17, 24 and 32 bytes share the 32-byte class, and the most recently freed block comes out
        // first. The size reported is the 17 bytes requested, although 32 may be written.
        EXPECT_EQ(again, b);
        EXPECT_EQ(heap.GetPtrSize(again), 17u);
        std::memset(again, 0x33, 32);
        EXPECT_TRUE(heap.CheckIntegrity());
        EXPECT_EQ(heap.GetAllocatedMemorySize(), 17u);
        heap.Deallocate(again);
    });
    // The thread's end gave its blocks back to the pool, and the emptied pool to the system.
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(heap.GetPeakAllocatedMemorySize(), 56u);
}

TEST_F(DynamicHeapAllocatorTest, ACachedBlockFreedAgainIsReportedAndStaysCachedOnce)
{
    TestHeap heap(kPoolSize, 0, true, "TEST_CACHED");
    ASSERT_TRUE(heap.EnableThreadCache());
    OnFreshThread([&] {
        // Keeps 64 bytes and one allocation on the counters, so a repeated free that was counted
        // again would show.
        void* keep = heap.Allocate(64, 16);
        void* block = heap.Allocate(32, 16);
        EXPECT_TRUE(heap.DeallocateIfOwned(block));
        for (const auto& secondFree : std::vector<std::function<void()>>{[&] { heap.Deallocate(block); },
                                                                          [&] { heap.DeallocateIfOwned(block); }})
        {
            const std::string output = CapturedOutputOf(secondFree);
            EXPECT_NE(output.find("is not a live block of TEST_CACHED"), std::string::npos) << output;
            EXPECT_EQ(heap.GetAllocatedMemorySize(), 64u);
            EXPECT_EQ(heap.GetNumberOfAllocations(), 1u);
        }
        // Cached once: two allocations of the class get two blocks.
        void* first = heap.Allocate(32, 16);
        // A block cached twice would come back from both calls, giving two owners the same memory.
        void* second = heap.Allocate(32, 16);
        EXPECT_EQ(first, block);
        EXPECT_NE(second, block);
        EXPECT_TRUE(heap.CheckIntegrity());
        for (void* p : {keep, first, second})
            heap.Deallocate(p);
    });
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST_F(DynamicHeapAllocatorTest, ReallocatedBlocksKeepTheirClassAndOtherShapesAreNotCached)
{
    TestHeap heap(kPoolSize, 0, true, "TEST_CACHED");
    ASSERT_TRUE(heap.EnableThreadCache());
    OnFreshThread([&] {
        char* block = static_cast<char*>(heap.Allocate(20, 16));
        std::memcpy(block, "twenty bytes of text", 20);
        // 100 bytes fall into the 112-byte class, so the block can later serve the request for
        // 112. The ASSERT below leaves only this lambda when it fails, not the whole test.
        char* grown = static_cast<char*>(heap.Reallocate(block, 100, 16));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(std::string(grown, 20), "twenty bytes of text");
        void* wide = heap.Allocate(48, 64);   // another alignment
        void* big = heap.Allocate(4000, 16);  // beyond the classes
        heap.Deallocate(grown);
        heap.Deallocate(wide);
        heap.Deallocate(big);
        // Only the class-sized block of 100 waits; the other two went back to the pool.
        int used[32] = {};
        heap.CollectUsedBlockHistogram(used, 32);
        int usedBlocks = 0;
        for (int count : used)
            usedBlocks += count;
        EXPECT_EQ(usedBlocks, 1);
        EXPECT_EQ(used[7], 1);  // 112 + 16 + 11, rounded up to 144

        char* reused = static_cast<char*>(heap.Allocate(112, 16));
        EXPECT_EQ(reused, grown);
        std::memset(reused, 0x77, 112);
        EXPECT_TRUE(heap.CheckIntegrity());
        heap.Deallocate(reused);
    });
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST_F(DynamicHeapAllocatorTest, BlocksFreedOnOtherThreadsGoBackWhenTheyEnd)
{
    TestHeap heap(kPoolSize, 0, true, "TEST_CACHED");
    ASSERT_TRUE(heap.EnableThreadCache());
    constexpr int kThreads = 4;
    constexpr int kBlocks = 100;  // more than a class's cache keeps
    std::vector<std::vector<void*>> blocks(kThreads);
    // The allocating thread has ended before the others start, so the blocks are freed on threads
    // that did not allocate them. Sizes run from 16 to 115 bytes and span several classes.
    OnFreshThread([&] {
        for (std::vector<void*>& list : blocks)
            for (int i = 0; i < kBlocks; ++i)
                list.push_back(heap.Allocate(16 + i % 100, 16));
    });
    EXPECT_EQ(heap.GetNumberOfAllocations(), size_t(kThreads * kBlocks));
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while the threads run. Each thread reads
    // only its own list, so the lists need no lock.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Freed here, handed out again here, freed again.
            for (void* p : blocks[t])
                EXPECT_TRUE(heap.DeallocateIfOwned(p));
            for (int round = 0; round < 50; ++round)
            {
                void* p = heap.Allocate(40, 16);
                heap.Deallocate(p);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatedPlusOverheadSize(), 0u);
    // Blocks waiting in a cache no longer count as allocations, so the counters above would be
    // zero even before their return; the pool count shows that they went back.
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, TheCacheIsTurnedOnOnlyBeforeTheFirstBlockAndWithLocking)
{
    TestHeap unlocked(kPoolSize, 0, false, "TEST_UNLOCKED");
    EXPECT_FALSE(unlocked.EnableThreadCache());
    void* block = m_Heap.Allocate(32, 16);
    // m_Heap was built with locking, so it is the live block that makes this call fail. The cache
    // stays off, and the free below returns the pool at once instead of waiting for the thread to
    // end.
    EXPECT_FALSE(m_Heap.EnableThreadCache());
    m_Heap.Deallocate(block);
    EXPECT_EQ(m_Heap.GetPoolCount(), 0);
}
