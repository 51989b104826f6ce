/*
 * Exercises a pool that cuts larger chunks, called bubbles, into blocks of one size and keeps
 * returned blocks for reuse. The tests pick small block and bubble sizes so that the number of
 * blocks per bubble is easy to work out, then watch addresses, bubble counts and the allocator's
 * byte total. Each test builds its own pool, whose destructor gives the remaining bubbles back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"

TEST(MemoryPoolTest, BlocksAreAtLeastOnePointerWide)
{
    // The requested 2 bytes are raised to a pointer's width, because a free block has to hold the
    // link to the next one.
    MemoryPool pool(true, "TinyBlocks", 2, 64, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBlockSize(), sizeof(void*));
    char* first = static_cast<char*>(pool.Allocate());
    char* second = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(second - first, static_cast<ptrdiff_t>(sizeof(void*)));
}

// Block sizes that are no multiple of a pointer's width (the event records' 12 bytes, the
// render-texture pool's 20) still give aligned blocks: the link stored in a free block and the
// record put there later are never misaligned.
TEST(MemoryPoolTest, BlocksOfAnySizeAreAligned)
{
    struct Case { size_t blockSize, stride; };
    // The stride is the block size rounded up to a multiple of 8, the pointer width these numbers
    // assume: 12 becomes 16 and 20 becomes 24.
    const Case cases[] = {{12, 16}, {20, 24}, {24, 24}, {9, 16}};
    for (const Case& c : cases)
    {
        MemoryPool pool(true, "Odd", c.blockSize, 96, kMemPoolAlloc);
        // The reported size stays the requested one; the rounding shows in the distance between
        // blocks alone.
        EXPECT_EQ(pool.GetBlockSize(), c.blockSize);
        char* blocks[3];
        for (char*& block : blocks)
            block = static_cast<char*>(pool.Allocate());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % alignof(void*), 0u) << c.blockSize << " block " << i;
        EXPECT_EQ(blocks[1] - blocks[0], static_cast<ptrdiff_t>(c.stride)) << c.blockSize;
        EXPECT_EQ(pool.GetBubbleCount(), 1u);
        // 96 bytes hold 96 / stride blocks; the next one takes a second bubble.
        for (size_t i = 3; i < 96 / c.stride; ++i)
            pool.Allocate();
        EXPECT_EQ(pool.GetBubbleCount(), 1u) << c.blockSize;
        pool.Allocate();
        EXPECT_EQ(pool.GetBubbleCount(), 2u) << c.blockSize;
    }
}

TEST(MemoryPoolTest, BlocksComeInAscendingOrderThenANewBubble)
{
    MemoryPool pool(true, "Sixteen", 16, 64, kMemPoolAlloc);
    char* blocks[4];
    for (char*& block : blocks)
        block = static_cast<char*>(pool.Allocate());
    // A 64-byte bubble holds 64 / 16 = 4 blocks, handed out from the lowest address up.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(blocks[i], blocks[0] + 16 * i) << i;
    EXPECT_EQ(pool.GetBubbleCount(), 1u);

    char* fifth = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    // The order of two bubbles in memory is not fixed, so the fifth block may lie on either side
    // of the first bubble.
    EXPECT_TRUE(fifth < blocks[0] || fifth >= blocks[0] + 64);
}

TEST(MemoryPoolTest, TheLastFreedBlockIsReusedFirst)
{
    MemoryPool pool(true, "Reuse", 24, 16384, kMemPoolAlloc);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    // Freed blocks form a stack: a goes in first and b on top of it, so b comes out first.
    pool.Deallocate(a);
    pool.Deallocate(b);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
    // Giving back null has to be harmless.
    pool.Deallocate(nullptr);
}

TEST(MemoryPoolTest, RequestsLargerThanTheBlockAreRefused)
{
    MemoryPool pool(true, "Sixteen", 16, 64, kMemPoolAlloc);
    testing::internal::CaptureStdout();
    void* refused = pool.AllocateSized(17);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(output.find("requested larger amount than block size! requested: 17, blocksize: 16"), std::string::npos)
        << output;
    // A refused request leaves the pool usable, and a request of exactly the block size fits.
    EXPECT_NE(pool.AllocateSized(16), nullptr);
}

TEST(MemoryPoolTest, BubblesAreLabelledAndAllGivenBack)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemPoolAlloc);
    const size_t before = allocator->GetAllocatedMemorySize();
    {
        MemoryPool pool(true, "Bubbles", 32, 32768, kMemPoolAlloc);
        // A bubble holds 32768 / 32 = 1024 blocks, so 2000 blocks need two.
        for (int i = 0; i < 2000; ++i)
            pool.Allocate();
        EXPECT_EQ(pool.GetBubbleCount(), 2u);
        // At least, not exactly: the allocator may count overhead of its own on top of the two
        // bubbles.
        EXPECT_GE(allocator->GetAllocatedMemorySize(), before + 2 * 32768);
        pool.DeallocateAll();
        EXPECT_EQ(pool.GetBubbleCount(), 0u);
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), before);
        // The pool is usable again.
        EXPECT_NE(pool.Allocate(), nullptr);
    }
    // The block taken after DeallocateAll was never returned; the destructor frees its bubble all
    // the same.
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), before);
}

TEST(MemoryPoolTest, WithoutGrowthAnEmptyPoolGivesNull)
{
    MemoryPool pool(true, "Fixed", 16, 32, kMemPoolAlloc);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_NE(pool.Allocate(), nullptr);
    // Both of the bubble's 32 / 16 = 2 blocks are out by now, so the next request could be met by
    // growth alone.
    pool.SetAllocateMemoryAutomatically(false);
    EXPECT_EQ(pool.Allocate(), nullptr);
}
