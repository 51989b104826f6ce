#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/HeapBlockHeader.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Runtime/Memory/ThreadSteps.h"

namespace
{
// The sanitized builds give every freed block back at once, so that their checks see reuse.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kThreadCaches = false;
#else
constexpr bool kThreadCaches = true;
#endif

// Made by a static initializer, before the engine runtime started: served by the fallback.
void* g_BlockFromStaticInitialization = ::operator new(24);

const char* OwnerName(const void* p)
{
    BaseAllocator* owner = GetMemoryManager().FindAllocatorContaining(p);
    return owner != nullptr ? owner->GetName() : "none";
}

std::string CaptureOutputOf(void (*action)())
{
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}


bool IsAligned(const void* p, size_t align)
{
    return reinterpret_cast<uintptr_t>(p) % align == 0;
}

struct SecondFree
{
    std::string output;  // of the two frees (and, without thread caches, of the main thread's next call)
    void* again[2] = {};
    size_t allocationsBefore = 0;
    size_t allocationsAfter = 0;
};

// Allocates a block of the label and frees it twice, then allocates two more and frees them,
// on the calling thread or on a thread of its own; counts by the label's allocator.
SecondFree FreeTwiceThroughLabel(MemLabelId label, bool onWorker)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    SecondFree result;
    auto steps = [&] {
        // Nothing may be allocated between the two frees: it could be given the block.
        result.allocationsBefore = allocator->GetNumberOfAllocations();
        void* block = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        FreeWithLabel(block, label);
        FreeWithLabel(block, label);
        std::fflush(stdout);
        result.again[0] = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        result.again[1] = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        for (void* p : result.again)
            FreeWithLabel(p, label);
        result.allocationsAfter = allocator->GetNumberOfAllocations();
    };
    testing::internal::CaptureStdout();
    if (onWorker)
    {
        std::thread(steps).join();
        // Without a cache to find it in, a worker cannot tell a block it freed already: the main
        // thread, which gets it, reports it at its next call.
        FreeWithLabel(MallocWithLabel(8, 16, kMemDefault, kAllocateOptionNone, "", 0), kMemDefault);
    }
    else
        steps();
    std::fflush(stdout);
    result.output = testing::internal::GetCapturedStdout();
    return result;
}
}

TEST(MemoryManagerTest, StandardAllocatorsAreRegisteredInOrder)
{
    MemoryManager& manager = GetMemoryManager();
    ASSERT_TRUE(manager.IsInitialized());
    const char* const expected[] = {"ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete",
                                    "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    ASSERT_EQ(manager.GetRegisteredAllocatorCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(manager.GetRegisteredAllocator(i)->GetName(), expected[i]);
    EXPECT_STREQ(manager.GetFallbackAllocator()->GetName(), "ALLOC_FALLBACK");
}

TEST(MemoryManagerTest, EachLabelIsServedByItsAllocatorAndFreedWithIt)
{
    struct Case
    {
        MemLabelId label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},
        {kMemSerialization, "ALLOC_DEFAULT"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},
        {kMemNewDelete, "IOS new_delete"},
        {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemVertexData, "ALLOC_GFX"},
        {kMemImmediateGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemTexture, "ALLOC_GFX"},
        {kMemParticles, "ALLOC_DEFAULT"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemStaticString, "ALLOC_FALLBACK"},
        {kMemLabelSeparator, "ALLOC_TEMP_THREAD"},
        {kMemDefaultTemp, "ALLOC_TEMP_THREAD"},
        {kMemTextureTemp, "ALLOC_TEMP_THREAD"},
        {kMemBaseObjectTemp, "ALLOC_TEMP_THREAD"},
        {kMemWinRTTLSTemp, "ALLOC_TEMP_THREAD"},
    };
    MemoryManager& manager = GetMemoryManager();
    for (const Case& c : cases)
    {
        void* p = MallocWithLabel(100, 16, c.label, kAllocateOptionNone, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr) << c.label;
        EXPECT_STREQ(manager.GetAllocator(c.label)->GetName(), c.allocator) << c.label;
        EXPECT_STREQ(OwnerName(p), c.allocator) << c.label;
        // The system allocator behind operator new keeps no counters.
        BaseAllocator* owner = manager.FindAllocatorContaining(p);
        const size_t bytesBefore = owner->GetAllocatedMemorySize();
        FreeWithLabel(p, c.label);
        if (bytesBefore != 0)
        {
            EXPECT_EQ(owner->GetAllocatedMemorySize(), bytesBefore - 100) << c.label;
        }
    }
    EXPECT_EQ(manager.GetAllocator(kMemLabelCount), nullptr);
    EXPECT_EQ(manager.GetAllocator(kMemLabelCount + 5), nullptr);
}

TEST(MemoryManagerTest, FreeingWithAnotherLabelFindsTheOwner)
{
    void* p = MallocWithLabel(64, 16, kMemTexture, kAllocateOptionNone, __FILE__, __LINE__);
    BaseAllocator* gfx = GetMemoryManager().FindAllocatorContaining(p);
    const size_t before = gfx->GetAllocatedMemorySize();
    FreeWithLabel(p, kMemDefault);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before - 64);
    EXPECT_FALSE(gfx->Contains(p));
}

TEST(MemoryManagerTest, BlockFromStaticInitializationComesFromTheFallbackAndFreesLater)
{
    if (g_BlockFromStaticInitialization == nullptr)
        GTEST_SKIP() << "freed by an earlier repetition";
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    ASSERT_TRUE(fallback->Contains(g_BlockFromStaticInitialization));
    EXPECT_EQ(fallback->GetPtrSize(g_BlockFromStaticInitialization), 24u);
    const size_t before = fallback->GetAllocatedMemorySize();
    ::operator delete(g_BlockFromStaticInitialization);
    EXPECT_EQ(fallback->GetAllocatedMemorySize(), before - 24);
    g_BlockFromStaticInitialization = nullptr;
}

TEST(MemoryManagerTest, OperatorNewOfZeroBytesGivesDistinctAlignedFourByteBlocks)
{
    void* first = ::operator new(0);
    void* second = ::operator new(0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsAligned(first, 16));
    EXPECT_STREQ(OwnerName(first), "IOS new_delete");
    EXPECT_EQ(GetMemoryManager().FindAllocatorContaining(first)->GetPtrSize(first), 4u);
    ::operator delete(first);
    ::operator delete(second);
}

TEST(MemoryManagerTest, AlignmentIsRoundedUpToMultiplesOfSixteen)
{
    struct Case
    {
        size_t requested;
        size_t served;
    };
    const Case cases[] = {{0, 16}, {4, 16}, {16, 16}, {17, 32}, {32, 32}, {64, 64}};
    for (const Case& c : cases)
    {
        void* p = MallocWithLabel(10, c.requested, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        EXPECT_TRUE(IsAligned(p, c.served)) << c.requested;
        EXPECT_EQ(HeapBlockHeader::GetAlignment(p), c.served) << c.requested;
        FreeWithLabel(p, kMemDefault);
    }
}

TEST(MemoryManagerTest, OutOfMemoryIsReportedWithTheOverviewAndGivesNull)
{
    static void* result;
    const std::string output = CaptureOutputOf([] {
        result = MallocWithLabel(size_t(1) << 40, 4, kMemBaseObject, kAllocateOptionNone, "Tests/Huge.cpp", 77);
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_NE(output.find("Could not allocate memory: System out of memory!\n"
                          "Trying to allocate: 1099511627776B with 16 alignment. MemoryLabel: BaseObject\n"
                          "Allocation happend at: Line:77 in Tests/Huge.cpp\n"
                          "Memory overview\n\n"),
              std::string::npos)
        << output;
    for (const char* name : {"ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT",
                             "ALLOC_GFX", "ALLOC_PROFILER"})
        EXPECT_NE(output.find(std::string("\n[ ") + name + " ] used: "), std::string::npos) << name;
    EXPECT_NE(output.find("B | peak: "), std::string::npos);
    EXPECT_NE(output.find("B | reserved: "), std::string::npos);
}

TEST(MemoryManagerTest, OutOfMemoryWithReturnNullOptionIsSilent)
{
    static void* results[3];
    const std::string output = CaptureOutputOf([] {
        results[0] = MallocWithLabel(size_t(1) << 40, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 0);
        results[1] = MallocWithLabel(SIZE_MAX / 2, 16, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory, "", 0);
        void* block = MallocWithLabel(16, 16, kMemDefault, kAllocateOptionNone, "", 0);
        results[2] = ReallocWithLabel(block, size_t(1) << 40, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 0);
        FreeWithLabel(block, kMemDefault);
    });
    EXPECT_EQ(results[0], nullptr);
    EXPECT_EQ(results[1], nullptr);
    EXPECT_EQ(results[2], nullptr);
    EXPECT_EQ(output, "");
}

TEST(MemoryManagerTest, CallocChecksTheProductForOverflow)
{
    static void* result;
    const std::string output = CaptureOutputOf([] {
        result = CallocWithLabel(SIZE_MAX / 8, 16, 16, kMemDefault, kAllocateOptionNone, "", 0);
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_NE(output.find("overflow"), std::string::npos) << output;

    unsigned char* zeroed = static_cast<unsigned char*>(CallocWithLabel(10, 12, 16, kMemDefault, kAllocateOptionNone, "", 0));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(zeroed[i], 0) << i;
    EXPECT_EQ(GetMemoryManager().FindAllocatorContaining(zeroed)->GetPtrSize(zeroed), 120u);
    FreeWithLabel(zeroed, kMemDefault);
}

TEST(MemoryManagerTest, FreeingAPointerNoAllocatorOwnsIsReportedAndLeftAlone)
{
    alignas(16) static unsigned char notFromAnAllocator[64];
    const std::string output = CaptureOutputOf([] { FreeWithLabel(notFromAnAllocator + 16, kMemDefault); });
    EXPECT_NE(output.find("is not owned by any allocator"), std::string::npos) << output;
}

TEST(MemoryManagerTest, FreeingABlockTwiceIsReportedAndTheBlockIsHandedOutOnce)
{
    for (MemLabelId label : {kMemDefault, kMemBaseObject, kMemTexture, kMemProfiler})
    {
        static void* block;
        block = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        FreeWithLabel(block, label);
        const std::string output = CaptureOutputOf([] { FreeWithLabel(block, kMemDefault); });
        EXPECT_NE(output.find("is not owned by any allocator"), std::string::npos) << label << output;
        void* first = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        void* second = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        EXPECT_NE(first, second) << label;
        EXPECT_EQ(GetMemoryManager().FindAllocatorContaining(first), GetMemoryManager().GetAllocator(label));
        EXPECT_EQ(GetMemoryManager().FindAllocatorContaining(second), GetMemoryManager().GetAllocator(label));
        FreeWithLabel(first, label);
        FreeWithLabel(second, label);
    }
}

TEST(MemoryManagerTest, AFallbackBlockFreedTwiceIsReportedAndHandedOutOnce)
{
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    for (bool onWorker : {false, true})
    {
        const SecondFree result = FreeTwiceThroughLabel(kMemStaticString, onWorker);
        EXPECT_NE(result.output.find("is not a live block of ALLOC_FALLBACK"), std::string::npos) << onWorker << result.output;
        EXPECT_NE(result.again[0], result.again[1]);
        EXPECT_EQ(result.allocationsAfter, result.allocationsBefore) << onWorker;
        EXPECT_TRUE(fallback->CheckIntegrity());
    }
}

TEST(MemoryManagerTest, EveryLabelRouteRefusesASecondFreeOnEveryThread)
{
    // The labels of the default heaps and the system allocator, whose small blocks a thread
    // keeps for reuse (the fallback heap's are above). Once first: the queue of blocks handed to
    // the main thread keeps the storage it takes then.
    FreeTwiceThroughLabel(kMemDefault, true);
    for (MemLabelId label : {kMemDefault, kMemBaseObject, kMemTexture, kMemProfiler, kMemNewDelete})
        for (bool onWorker : {false, true})
        {
            const SecondFree result = FreeTwiceThroughLabel(label, onWorker);
            EXPECT_NE(result.output.find("Could not free memory"), std::string::npos) << label << " " << onWorker << result.output;
            EXPECT_NE(result.again[0], result.again[1]) << label << " " << onWorker;
            EXPECT_EQ(result.allocationsAfter, result.allocationsBefore) << label << " " << onWorker;
        }
}

TEST(MemoryManagerTest, TemporaryBlocksFreedInAnyOrderThroughTheirLabelEmptyTheStack)
{
    BaseAllocator* front = GetMemoryManager().GetRegisteredAllocator(0);
    const size_t before = front->GetAllocatedMemorySize();
    char* a = static_cast<char*>(MallocWithLabel(40, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0));
    char* b = static_cast<char*>(MallocWithLabel(24, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0));
    char* c = static_cast<char*>(MallocWithLabel(100, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0));
    ASSERT_TRUE(a < b && b < c);
    EXPECT_TRUE(IsAligned(a, 16) && IsAligned(b, 16) && IsAligned(c, 16));
    EXPECT_EQ(front->GetAllocatedMemorySize(), before + 164);
    // Below the top: only marked; its space comes back with the top.
    FreeWithLabel(b, kMemDefaultTemp);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before + 140);
    char* d = static_cast<char*>(MallocWithLabel(8, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0));
    EXPECT_GT(d, c);
    FreeWithLabel(d, kMemDefaultTemp);
    FreeWithLabel(c, kMemDefaultTemp);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before + 40);
    char* e = static_cast<char*>(MallocWithLabel(16, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0));
    EXPECT_EQ(e, b);
    // More than the thread's stack holds goes to the heap and is freed there.
    void* big = MallocWithLabel(MemoryManager::kThreadTempAllocatorSize, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0);
    ASSERT_NE(big, nullptr);
    EXPECT_STREQ(OwnerName(static_cast<char*>(big) - 32), "ALLOC_DEFAULT");
    FreeWithLabel(big, kMemDefaultTemp);
    FreeWithLabel(e, kMemDefaultTemp);
    FreeWithLabel(a, kMemDefaultTemp);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before);
}

TEST(MemoryManagerTest, TheSystemAllocatorFreesOnlyItsOwnBlocks)
{
    BaseAllocator* system = GetMemoryManager().GetAllocator(kMemNewDelete);
    void* own = MallocWithLabel(40, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
    void* heap = MallocWithLabel(40, 16, kMemDefault, kAllocateOptionNone, "", 0);
    alignas(16) static unsigned char notFromAnAllocator[64];
    EXPECT_FALSE(system->DeallocateIfOwned(heap));
    EXPECT_FALSE(system->DeallocateIfOwned(notFromAnAllocator + 16));
    EXPECT_FALSE(system->DeallocateIfOwned(static_cast<char*>(own) + 8));
    EXPECT_STREQ(OwnerName(heap), "ALLOC_DEFAULT");
    EXPECT_TRUE(system->DeallocateIfOwned(own));
    FreeWithLabel(heap, kMemDefault);
}

TEST(MemoryManagerTest, TheSystemAllocatorRefusesBlocksGivenBackToTheSystemWithoutReadingThem)
{
    // Each case gives a block of the label back to the system and frees it once more; the second
    // free must be told from the allocator's own records, as the block's memory is gone (the
    // sanitized build reports any read of it). A pointer right after a page that cannot be read
    // shows the same for blocks that were never the allocator's.
    struct Case
    {
        const char* name;
        void* (*giveBack)();
    };
    const Case cases[] = {
        {"a large block",
         [] {
             void* block = MallocWithLabel(400, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
             FreeWithLabel(block, kMemNewDelete);
             return block;
         }},
        {"a block aligned beyond the system's",
         [] {
             void* block = MallocWithLabel(40, 64, kMemNewDelete, kAllocateOptionNone, "", 0);
             FreeWithLabel(block, kMemNewDelete);
             return block;
         }},
        {"a small block freed while the thread's cache is full",
         [] {
             // The allocations empty the thread's cache of the class; the frees fill it again
             // and the last goes back to the system.
             std::vector<void*> blocks(65);
             for (void*& block : blocks)
                 block = MallocWithLabel(40, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
             for (void* block : blocks)
                 FreeWithLabel(block, kMemNewDelete);
             return blocks.back();
         }},
        {"a small block a worker's cache gave back when the worker ended",
         [] {
             void* block = nullptr;
             std::thread([&block] {
                 block = MallocWithLabel(40, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
                 FreeWithLabel(block, kMemNewDelete);
             }).join();
             return block;
         }},
        {"a pointer right after an unreadable page",
         []() -> void* {
             const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
             void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             if (pages == MAP_FAILED || mprotect(pages, page, PROT_NONE) != 0)
                 return nullptr;
             return static_cast<char*>(pages) + page;
         }},
    };
    BaseAllocator* system = GetMemoryManager().GetAllocator(kMemNewDelete);
    for (const Case& c : cases)
    {
        // Nothing may be allocated between the give-back and the frees: the system may hand the
        // address out again at once (ThreadSanitizer's allocator, which keeps no quarantine, does
        // for the next block of the size), and the frees would then be of that live block.
        // Captured from before, as a capture's start allocates; the reports allocate nothing that
        // outlives them.
        testing::internal::CaptureStdout();
        void* freed = c.giveBack();
        const bool owned = freed != nullptr && system->Contains(freed);
        const bool freedBlock = freed != nullptr && system->IsFreedBlock(freed);
        if (freed != nullptr)
        {
            FreeWithLabel(freed, kMemNewDelete);
            system->Deallocate(freed);
        }
        std::fflush(stdout);
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_NE(freed, nullptr) << c.name;
        EXPECT_FALSE(owned) << c.name;
        EXPECT_FALSE(freedBlock) << c.name;
        EXPECT_NE(output.find("is not owned by any allocator"), std::string::npos) << c.name << output;
        EXPECT_NE(output.find("is not a live block of IOS new_delete"), std::string::npos) << c.name << output;
        // The allocator still serves and frees blocks of every shape.
        for (size_t size : {size_t(40), size_t(400)})
        {
            void* block = MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
            EXPECT_TRUE(system->Contains(block)) << c.name << " " << size;
            FreeWithLabel(block, kMemNewDelete);
        }
    }
}

TEST(MemoryManagerTest, SmallSystemBlocksWaitInTheFreeingThreadsCache)
{
    if (!kThreadCaches)
        GTEST_SKIP() << "the sanitized builds keep no thread caches";
    // A worker's cache starts empty; the second free is made on the main thread, which reports it
    // at once (other threads hand such blocks to the main thread).
    ThreadSteps steps;
    struct Seen
    {
        bool ownedWhileLive = false;
        bool ownedOnceFreed = true;
        void* freed = nullptr;
        void* next[2] = {};
        bool nextOwned = false;
        size_t nextSize = 0;
        bool othersFreedHere = false;
    } seen;
    void* fromMain[3];
    for (void*& block : fromMain)
        block = MallocWithLabel(20, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
    BaseAllocator* system = GetMemoryManager().GetAllocator(kMemNewDelete);
    std::thread worker([&] {
        void* block = MallocWithLabel(40, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
        seen.ownedWhileLive = system->Contains(block);
        FreeWithLabel(block, kMemNewDelete);
        seen.ownedOnceFreed = system->Contains(block);
        seen.freed = block;
        steps.Advance();  // 1
        steps.WaitFor(2);
        seen.next[0] = MallocWithLabel(33, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
        seen.next[1] = MallocWithLabel(33, 16, kMemNewDelete, kAllocateOptionNone, "", 0);
        seen.nextOwned = system->Contains(seen.next[0]) && system->Contains(seen.next[1]);
        seen.nextSize = system->GetPtrSize(seen.next[0]);
        for (void* next : seen.next)
            FreeWithLabel(next, kMemNewDelete);
        // Blocks of another thread are freed here just as well.
        bool allFreed = true;
        for (void* other : fromMain)
            allFreed = system->DeallocateIfOwned(other) && allFreed;
        seen.othersFreedHere = allFreed;
    });
    steps.WaitFor(1);
    static void* freedOnWorker;
    freedOnWorker = seen.freed;
    const std::string secondFree = CaptureOutputOf([] { FreeWithLabel(freedOnWorker, kMemNewDelete); });
    steps.Advance();  // 2
    worker.join();
    EXPECT_TRUE(seen.ownedWhileLive);
    EXPECT_FALSE(seen.ownedOnceFreed);
    EXPECT_NE(secondFree.find("is not owned by any allocator"), std::string::npos) << secondFree;
    // The freed block comes back once.
    EXPECT_NE(seen.next[0], seen.next[1]);
    EXPECT_TRUE(seen.next[0] == seen.freed || seen.next[1] == seen.freed);
    EXPECT_TRUE(seen.nextOwned);
    EXPECT_EQ(seen.nextSize, 33u);
    EXPECT_TRUE(seen.othersFreedHere);
}

TEST(MemoryManagerTest, ABlockFreedTwiceOnAnotherThreadIsReportedThereAndNotFreedLater)
{
    // The main thread must not free the block later, when it has been handed out again.
    for (MemLabelId label : {kMemDefault, kMemNewDelete})
    {
        struct Seen
        {
            void* block = nullptr;
            std::string secondFree;
            void* again[2] = {};
        } seen;
        // The worker finds the block freed already in its cache and reports it there; without
        // thread caches (the sanitized builds) it hands the block to the main thread, whose next
        // call reports it. Captured from before either, as a capture's start allocates.
        if (!kThreadCaches)
            testing::internal::CaptureStdout();
        std::thread worker([&] {
            // Nothing may be allocated between the two frees: it could be given the block.
            if (kThreadCaches)
                testing::internal::CaptureStdout();
            seen.block = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
            FreeWithLabel(seen.block, label);
            FreeWithLabel(seen.block, label);
            std::fflush(stdout);
            if (kThreadCaches)
                seen.secondFree = testing::internal::GetCapturedStdout();
            seen.again[0] = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
            seen.again[1] = MallocWithLabel(40, 16, label, kAllocateOptionNone, "", 0);
        });
        worker.join();
        // A non-temporary allocation on the main thread frees what other threads handed to it.
        FreeWithLabel(MallocWithLabel(8, 16, kMemDefault, kAllocateOptionNone, "", 0), kMemDefault);
        if (!kThreadCaches)
        {
            std::fflush(stdout);
            seen.secondFree = testing::internal::GetCapturedStdout();
        }
        // The worker's allocator knows the block for a freed one of its own; the queue's free
        // only finds no owner.
        const char* report = kThreadCaches ? "was freed already (a double free)" : "is not owned by any allocator";
        EXPECT_NE(seen.secondFree.find(report), std::string::npos) << label << seen.secondFree;
        BaseAllocator* owner = GetMemoryManager().GetAllocator(label);
        for (void* block : seen.again)
        {
            EXPECT_TRUE(owner->Contains(block)) << label;
            FreeWithLabel(block, label);
        }
    }
}

TEST(MemoryManagerTest, AWorkersDoubleFreeNeverFreesTheBlockGivenItsAddressNext)
{
    // Each case frees a block twice on a worker, then takes blocks of its size there until one
    // comes at the freed address; whatever the main thread frees for the worker afterwards must
    // leave those blocks alone, and one of the two frees is reported.
    struct Case
    {
        const char* name;
        MemLabelId label;
        MemLabelId firstFreeLabel;
        size_t size;
    };
    const Case cases[] = {
        {"a heap block freed under another label first", kMemDefault, kMemTexture, 40},
        {"a system block too large for the thread's cache", kMemNewDelete, kMemNewDelete, 400},
    };
    for (const Case& c : cases)
    {
        constexpr int kMaxTries = 64;
        void* taken[kMaxTries] = {};
        int takenCount = 0;
        testing::internal::CaptureStdout();
        std::thread worker([&] {
            void* block = MallocWithLabel(c.size, 16, c.label, kAllocateOptionNone, "", 0);
            FreeWithLabel(block, c.firstFreeLabel);
            FreeWithLabel(block, c.label);
            while (takenCount < kMaxTries)
            {
                taken[takenCount] = MallocWithLabel(c.size, 16, c.label, kAllocateOptionNone, "", 0);
                if (taken[takenCount++] == block)
                    break;
            }
        });
        worker.join();
        // A non-temporary allocation on the main thread frees what other threads handed to it.
        FreeWithLabel(MallocWithLabel(8, 16, kMemDefault, kAllocateOptionNone, "", 0), kMemDefault);
        std::fflush(stdout);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("Could not free memory"), std::string::npos) << c.name << output;
        BaseAllocator* owner = GetMemoryManager().GetAllocator(c.label);
        for (int i = 0; i < takenCount; ++i)
        {
            EXPECT_TRUE(owner->Contains(taken[i])) << c.name << " block " << i;
            FreeWithLabel(taken[i], c.label);
        }
    }
}

TEST(MemoryManagerTest, AMainThreadTemporaryBlockFreedHereAndOnAWorkerIsFreedOnce)
{
    // A worker hands a temporary block of the main thread to it, and the main thread frees the
    // block itself too: it is freed once, the second free is reported, and the block the stack
    // gives next at that address stays when the main thread gets to the worker's free.
    BaseAllocator* front = GetMemoryManager().GetRegisteredAllocator(0);
    const size_t before = front->GetAllocatedMemorySize();
    // Nothing but temporary blocks may be taken on the main thread between the worker's free and
    // the checks: any other allocation frees what the worker handed over. Captured from before
    // the worker, as a capture's start allocates.
    testing::internal::CaptureStdout();
    void* block = MallocWithLabel(48, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0);
    ASSERT_NE(block, nullptr);
    std::thread worker([block] { FreeWithLabel(block, kMemDefaultTemp); });
    worker.join();
    FreeWithLabel(block, kMemDefaultTemp);
    const size_t afterBothFrees = front->GetAllocatedMemorySize();
    void* next = MallocWithLabel(48, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0);
    // A non-temporary allocation on the main thread frees what other threads handed to it.
    FreeWithLabel(MallocWithLabel(8, 16, kMemDefault, kAllocateOptionNone, "", 0), kMemDefault);
    const size_t afterTheQueue = front->GetAllocatedMemorySize();
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("was freed already (a double free)"), std::string::npos) << output;
    EXPECT_EQ(output.find("is not owned by any allocator"), std::string::npos) << output;
    EXPECT_EQ(afterBothFrees, before);
    EXPECT_EQ(next, block);
    EXPECT_EQ(afterTheQueue, before + 48) << "the next block was freed for the worker";
    FreeWithLabel(next, kMemDefaultTemp);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before);
}

TEST(MemoryManagerTest, BlocksFreedOnAnotherThreadAreCountedOnce)
{
    MemoryManager& manager = GetMemoryManager();
    const size_t before = manager.GetAllocatedMemoryForLabel(kMemDefault);
    void* blocks[3] = {};
    size_t whileHeld = 0;
    Thread thread;
    struct Shared
    {
        void** blocks;
        size_t* whileHeld;
    } shared{blocks, &whileHeld};
    thread.Run([](void* data) -> void* {
        Shared* out = static_cast<Shared*>(data);
        for (int i = 0; i < 3; ++i)
            out->blocks[i] = MallocWithLabel(100, 16, kMemDefault, kAllocateOptionNone, "", 0);
        *out->whileHeld = GetMemoryManager().GetAllocatedMemoryForLabel(kMemDefault);
        return nullptr;
    }, &shared);
    thread.WaitForExit(false);
    EXPECT_GE(whileHeld, before + 300);
    EXPECT_EQ(manager.GetAllocatedMemoryForLabel(kMemDefault), before + 300);
    for (void* block : blocks)
    {
        EXPECT_STREQ(OwnerName(block), "ALLOC_DEFAULT");
        FreeWithLabel(block, kMemDefault);
    }
    EXPECT_EQ(manager.GetAllocatedMemoryForLabel(kMemDefault), before);
}

TEST(MemoryManagerTest, ReallocOfNullAllocates)
{
    void* p = ReallocWithLabel(nullptr, 48, 16, kMemGeometry, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(OwnerName(p), "ALLOC_GFX");
    FreeWithLabel(p, kMemGeometry);
}

TEST(MemoryManagerTest, ReallocMovesABlockBetweenAllocatorsCopyingTheSmallerSize)
{
    struct Case
    {
        MemLabelId from;
        MemLabelId to;
        size_t oldSize;
        size_t newSize;
    };
    const Case cases[] = {
        {kMemDefault, kMemTexture, 100, 50},
        {kMemNewDelete, kMemBaseObject, 40, 400},
        {kMemDefaultTemp, kMemDefault, 64, 64},
    };
    for (const Case& c : cases)
    {
        unsigned char* p = static_cast<unsigned char*>(MallocWithLabel(c.oldSize, 16, c.from, kAllocateOptionNone, "", 0));
        for (size_t i = 0; i < c.oldSize; ++i)
            p[i] = static_cast<unsigned char>(i * 7 + 1);
        BaseAllocator* oldOwner = GetMemoryManager().FindAllocatorContaining(p);
        const size_t oldOwnerBytes = oldOwner->GetAllocatedMemorySize();

        unsigned char* moved = static_cast<unsigned char*>(ReallocWithLabel(p, c.newSize, 16, c.to, kAllocateOptionNone, "", 0));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(GetMemoryManager().FindAllocatorContaining(moved), GetMemoryManager().GetAllocator(c.to));
        const size_t copied = c.oldSize < c.newSize ? c.oldSize : c.newSize;
        for (size_t i = 0; i < copied; ++i)
            ASSERT_EQ(moved[i], static_cast<unsigned char>(i * 7 + 1)) << i;
        if (oldOwnerBytes != 0)
        {
            EXPECT_EQ(oldOwner->GetAllocatedMemorySize(), oldOwnerBytes - c.oldSize);
        }
        FreeWithLabel(moved, c.to);
    }
}

TEST(MemoryManagerTest, StatisticsFollowTheAllocations)
{
    MemoryManager& manager = GetMemoryManager();
    const size_t totalBefore = manager.GetTotalAllocatedMemory();
    const size_t gameObjectBefore = manager.GetAllocatedMemoryForLabel(kMemBaseObject);
    void* p = MallocWithLabel(1000, 16, kMemBaseObject, kAllocateOptionNone, "", 0);
    void* temp = MallocWithLabel(300, 16, kMemBaseObjectTemp, kAllocateOptionNone, "", 0);
    EXPECT_EQ(manager.GetAllocatedMemoryForLabel(kMemBaseObject), gameObjectBefore + 1000);
    EXPECT_EQ(manager.GetTotalAllocatedMemory(), totalBefore + 1300);
    // The temporary front itself is not counted (its thread's stack is).
    EXPECT_EQ(manager.GetAllocatedMemoryForLabel(kMemBaseObjectTemp), 0u);
    EXPECT_GE(manager.GetTotalReservedMemory(), manager.GetTotalAllocatedMemory() + MemoryManager::kThreadTempAllocatorSize - 1300);
    FreeWithLabel(temp, kMemBaseObjectTemp);
    FreeWithLabel(p, kMemBaseObject);
    EXPECT_EQ(manager.GetTotalAllocatedMemory(), totalBefore);
}

TEST(MemoryManagerTest, TemporaryLabelOnAThreadThatNeverInitializedIsServedByDefault)
{
    const char* owner = nullptr;
    bool frontAvailable = true;
    size_t frontReserved = 1;
    std::thread plainThread([&] {
        BaseAllocator* front = GetMemoryManager().GetRegisteredAllocator(0);
        frontAvailable = front->IsAvailableOnThisThread();
        frontReserved = front->GetReservedMemorySize() + front->GetAllocatedMemorySize();
        void* p = MallocWithLabel(32, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0);
        owner = OwnerName(p);
        FreeWithLabel(p, kMemDefaultTemp);
    });
    plainThread.join();
    EXPECT_STREQ(owner, "ALLOC_DEFAULT");
    EXPECT_FALSE(frontAvailable);
    EXPECT_EQ(frontReserved, 0u);
}

TEST(MemoryManagerTest, EngineThreadGetsItsOwnTemporaryAllocator)
{
    struct Result
    {
        const char* owner = nullptr;
        size_t reserved = 0;
        bool freed = false;
    } result;
    Thread thread;
    thread.Run([](void* data) -> void* {
        Result* out = static_cast<Result*>(data);
        BaseAllocator* front = GetMemoryManager().GetRegisteredAllocator(0);
        void* p = MallocWithLabel(32, 16, kMemSerializationTemp, kAllocateOptionNone, "", 0);
        out->owner = OwnerName(p);
        out->reserved = front->GetReservedMemorySize();
        FreeWithLabel(p, kMemSerializationTemp);
        out->freed = front->GetAllocatedMemorySize() == 0;
        return nullptr;
    }, &result);
    thread.WaitForExit(false);
    EXPECT_STREQ(result.owner, "ALLOC_TEMP_THREAD");
    EXPECT_EQ(result.reserved, MemoryManager::kThreadTempAllocatorSize);
    EXPECT_TRUE(result.freed);
}

TEST(MemoryManagerTest, TemporaryBlockFreedOnAnotherThreadWaitsForTheMainThread)
{
    BaseAllocator* front = GetMemoryManager().GetRegisteredAllocator(0);
    const size_t before = front->GetAllocatedMemorySize();
    void* p = MallocWithLabel(200, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0);
    ASSERT_EQ(front->GetAllocatedMemorySize(), before + 200);

    std::thread worker([p] { FreeWithLabel(p, kMemDefaultTemp); });
    worker.join();
    EXPECT_EQ(front->GetAllocatedMemorySize(), before + 200);
    EXPECT_TRUE(front->Contains(p));

    // Temporary allocations of the main thread do not drain the queue.
    void* temp = MallocWithLabel(8, 16, kMemDefaultTemp, kAllocateOptionNone, "", 0);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before + 208);
    FreeWithLabel(temp, kMemDefaultTemp);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before + 200);

    void* other = MallocWithLabel(8, 16, kMemDefault, kAllocateOptionNone, "", 0);
    EXPECT_EQ(front->GetAllocatedMemorySize(), before);
    FreeWithLabel(other, kMemDefault);
}

TEST(MemoryManagerTest, ExternalAllocationRegisteredTwiceKeepsTheFirstEntry)
{
    static int texture;
    static std::string outputs[3];
    testing::internal::CaptureStdout();
    RegisterExternalAllocation(&texture, 4096, nullptr, "Texture.cpp", 10);
    std::fflush(stdout);
    outputs[0] = testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    RegisterExternalAllocation(&texture, 8192, nullptr, "Other.cpp", 20);
    std::fflush(stdout);
    outputs[1] = testing::internal::GetCapturedStdout();

    UnregisterExternalAllocation(&texture);
    testing::internal::CaptureStdout();
    RegisterExternalAllocation(&texture, 100, nullptr, "Again.cpp", 30);
    RegisterExternalAllocation(&texture, 200, nullptr, "Twice.cpp", 40);
    std::fflush(stdout);
    outputs[2] = testing::internal::GetCapturedStdout();
    UnregisterExternalAllocation(&texture);
    UnregisterExternalAllocation(nullptr);

    EXPECT_EQ(outputs[0], "");
    EXPECT_NE(outputs[1].find("already registered @ Texture.cpp:l10 size 4096; now calling from Other.cpp:l20 size 8192?"),
              std::string::npos)
        << outputs[1];
    EXPECT_NE(outputs[2].find("already registered @ Again.cpp:l30 size 100; now calling from Twice.cpp:l40 size 200?"),
              std::string::npos)
        << outputs[2];
}

TEST(MemoryManagerShutdownTest, AllocationKeepsWorkingAfterShutdown)
{
    // In a child process: the shutdown is for good.
    EXPECT_EXIT(
        {
            void* fromNewDelete = ::operator new(40);
            ShutdownEngineRuntime();
            MemoryManager& manager = GetMemoryManager();
            testing::internal::CaptureStdout();
            void* afterShutdown = ::operator new(40);
            const bool servedByFallback = manager.FindAllocatorContaining(afterShutdown) == manager.GetFallbackAllocator();
            ::operator delete(afterShutdown);
            // Blocks no allocator owns any more are left alone, silently.
            ::operator delete(fromNewDelete);
            alignas(16) static unsigned char notFromAnAllocator[64];
            FreeWithLabel(notFromAnAllocator + 16, kMemDefault);
            std::fflush(stdout);
            const bool silent = testing::internal::GetCapturedStdout().empty();
            std::_Exit(servedByFallback && silent && manager.GetRegisteredAllocatorCount() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
