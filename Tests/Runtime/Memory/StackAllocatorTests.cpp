/*
 * Exercises StackAllocator at the edges of its fixed block: allocations that just fit, that spill
 * over to the heap, and that are freed or resized out of order. Each fixture test starts with an
 * empty 64 KiB stack, drives it through Allocate, Reallocate and Deallocate, and reads the effect
 * from GetAllocatedMemorySize, GetPtrSize and Contains. Overflowed tells the two storage places
 * apart by asking the memory manager which allocator holds the block. The order of calls matters,
 * since the block left on top decides where the next one lands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StackAllocator.h"

namespace
{
constexpr size_t kBlockSize = 65536;
// The 24-byte header rounded up to the alignment of 16.
constexpr size_t kHeaderSpace = 32;

// Overflowed allocations live in heap blocks of TempOverflow's allocator.
bool Overflowed(void* p)
{
    // Steps back from the data over the header space, which is 32 bytes for a 16-aligned block. A
    // larger alignment moves the data further in, so this check suits blocks allocated with
    // alignment 16.
    void* raw = static_cast<char*>(p) - kHeaderSpace;
    return GetMemoryManager().FindAllocatorContaining(raw) == GetMemoryManager().GetAllocator(kMemTempOverflow);
}

class StackAllocatorTest : public testing::Test
{
protected:
    StackAllocator m_Stack{kBlockSize, "TEST_STACK"};
};
}

TEST_F(StackAllocatorTest, AnAllocationThatWouldExactlyFillTheBlockOverflows)
{
    // The request is 65536 - 32 = 65504 bytes, so header and data together would end exactly at
    // the block's end. That already counts as too large.
    void* exact = m_Stack.Allocate(kBlockSize - kHeaderSpace, 16);
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(Overflowed(exact));
    EXPECT_TRUE(m_Stack.Contains(exact));
    // This has to go before the next request: while an overflowed block is on top, later
    // allocations overflow too, and the fitting one below would fail its check.
    m_Stack.Deallocate(exact);

    // Sixteen bytes less ends at 32 + 65488 = 65520, inside the block. The 16 bytes left cannot
    // hold another header, so even a 1-byte request then overflows.
    void* fits = m_Stack.Allocate(kBlockSize - kHeaderSpace - 16, 16);
    EXPECT_FALSE(Overflowed(fits));
    void* noRoomLeft = m_Stack.Allocate(1, 16);
    EXPECT_TRUE(Overflowed(noRoomLeft));
    m_Stack.Deallocate(noRoomLeft);
    m_Stack.Deallocate(fits);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
}

TEST_F(StackAllocatorTest, AfterAnOverflowSmallAllocationsOverflowUntilItIsFreed)
{
    // 70000 bytes exceed the whole block. The 16-byte request after it would fit the still empty
    // block, yet it follows the top to the heap, which keeps the stack order in one chain.
    void* big = m_Stack.Allocate(70000, 16);
    void* small = m_Stack.Allocate(16, 16);
    EXPECT_TRUE(Overflowed(big));
    EXPECT_TRUE(Overflowed(small));
    m_Stack.Deallocate(small);
    m_Stack.Deallocate(big);
    void* again = m_Stack.Allocate(16, 16);
    EXPECT_FALSE(Overflowed(again));
    m_Stack.Deallocate(again);
}

TEST_F(StackAllocatorTest, OutOfOrderFreesAreReclaimedWhenTheTopGoes)
{
    void* a = m_Stack.Allocate(100, 16);
    void* b = m_Stack.Allocate(100, 16);
    void* c = m_Stack.Allocate(100, 16);
    m_Stack.Deallocate(b);
    // The count drops by b's 100 bytes at once, although its space is not reusable until
    // everything above it is gone.
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 200u);
    // b's space is still held: the next allocation goes above c.
    void* d = m_Stack.Allocate(100, 16);
    EXPECT_GT(d, c);
    m_Stack.Deallocate(d);
    m_Stack.Deallocate(c);
    // c and the freed b below it were popped together.
    void* e = m_Stack.Allocate(100, 16);
    EXPECT_EQ(e, b);
    m_Stack.Deallocate(e);
    m_Stack.Deallocate(a);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
    // With the last block popped, the stack no longer claims an address it handed out earlier,
    // even one inside its own block.
    EXPECT_FALSE(m_Stack.Contains(a));
}

TEST_F(StackAllocatorTest, TheTopGrowsInPlace)
{
    unsigned char* top = static_cast<unsigned char*>(m_Stack.Allocate(100, 16));
    std::memset(top, 0x5C, 100);
    // Nothing lies above the top block, so it can be extended where it is: the pointer stays, and
    // the recorded size becomes the new request of 4000.
    EXPECT_EQ(m_Stack.Reallocate(top, 4000, 16), top);
    EXPECT_EQ(m_Stack.GetPtrSize(top), 4000u);
    EXPECT_EQ(top[99], 0x5C);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 4000u);
    m_Stack.Deallocate(top);
}

TEST_F(StackAllocatorTest, GrowingABlockBelowTheTopMovesIt)
{
    unsigned char* below = static_cast<unsigned char*>(m_Stack.Allocate(64, 16));
    void* top = m_Stack.Allocate(64, 16);
    std::memset(below, 0x33, 64);
    // The block above prevents growth in place, so the bytes are copied to a new place on top and
    // the old block counts as freed: 64 + 128, not 64 + 64 + 128.
    unsigned char* moved = static_cast<unsigned char*>(m_Stack.Reallocate(below, 128, 16));
    EXPECT_NE(moved, below);
    EXPECT_EQ(moved[63], 0x33);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 64u + 128u);
    // The moved block is now the uppermost one, so it is freed before the block that was the top
    // earlier.
    m_Stack.Deallocate(moved);
    m_Stack.Deallocate(top);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
}

TEST_F(StackAllocatorTest, ReallocatingAnOverflowedBlockBelowTheTopKeepsTheChainIntact)
{
    // 60000 bytes plus the header leave about 5500 free, so both 10000-byte blocks go to the heap
    // and stay linked to each other.
    void* fillsTheBlock = m_Stack.Allocate(60000, 16);
    unsigned char* lower = static_cast<unsigned char*>(m_Stack.Allocate(10000, 16));
    void* upper = m_Stack.Allocate(10000, 16);
    ASSERT_TRUE(Overflowed(lower));
    ASSERT_TRUE(Overflowed(upper));
    std::memset(lower, 0x7E, 10000);

    // The heap block may change its address here while another block is chained above it. From
    // this point the old pointer is dead and the test goes on with the returned one.
    unsigned char* moved = static_cast<unsigned char*>(m_Stack.Reallocate(lower, 500000, 16));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved[9999], 0x7E);
    EXPECT_TRUE(m_Stack.Contains(moved));
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 60000u + 500000u + 10000u);

    // Popping the upper block must reach the moved one, not its old address.
    m_Stack.Deallocate(upper);
    m_Stack.Deallocate(moved);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 60000u);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 1u);
    m_Stack.Deallocate(fillsTheBlock);
    EXPECT_FALSE(m_Stack.Contains(fillsTheBlock));
}

// A larger alignment puts the header and the data of a heap block further in: the block keeps
// its bytes and takes the alignment, and the chain below and above it still pops whole.
TEST_F(StackAllocatorTest, ReallocatingAnOverflowedBlockToALargerAlignmentKeepsItsBytes)
{
    for (size_t align : {size_t(64), size_t(256), size_t(4096)})
    {
        void* fillsTheBlock = m_Stack.Allocate(60000, 16);
        unsigned char* block = static_cast<unsigned char*>(m_Stack.Allocate(10000, 16));
        // Checked while the block still has alignment 16, which the helper relies on.
        ASSERT_TRUE(Overflowed(block)) << align;
        // The pattern repeats every 256 bytes and no earlier, so data that ends up a few bytes off
        // shows as a difference: index 0 holds 1, index 36 holds 253, index 37 wraps to 4.
        for (size_t i = 0; i < 10000; ++i)
            block[i] = static_cast<unsigned char>(i * 7 + 1);
        // The first pass changes the alignment alone, the second grows a block that already has
        // it. Only the first 10000 bytes carry the pattern, so these are compared both times.
        for (size_t size : {size_t(10000), size_t(20000)})
        {
            unsigned char* moved = static_cast<unsigned char*>(m_Stack.Reallocate(block, size, align));
            ASSERT_NE(moved, nullptr) << align << " " << size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % align, 0u) << align << " " << size;
            size_t differing = 0;
            for (size_t i = 0; i < 10000; ++i)
                differing += moved[i] != static_cast<unsigned char>(i * 7 + 1) ? 1 : 0;
            EXPECT_EQ(differing, 0u) << align << " " << size;
            EXPECT_EQ(m_Stack.GetPtrSize(moved), size) << align;
            EXPECT_TRUE(m_Stack.Contains(moved)) << align;
            block = moved;
        }
        EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 60000u + 20000u) << align;
        m_Stack.Deallocate(block);
        m_Stack.Deallocate(fillsTheBlock);
        EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u) << align;
        EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 0u) << align;
    }
}

TEST(StackAllocatorLifetimeTest, DestructionFreesOverflowedAllocations)
{
    BaseAllocator* overflowAllocator = GetMemoryManager().GetAllocator(kMemTempOverflow);
    // The overflow allocator is shared by the process, so the test compares with its level at the
    // start and does not expect zero.
    const size_t before = overflowAllocator->GetAllocatedMemorySize();
    {
        StackAllocator stack(1024, "TEST_STACK");
        // The first block fits the 1024-byte stack and the two of 5000 bytes overflow. None is
        // freed here, which leaves the heap blocks to the destructor at the end of the scope.
        stack.Allocate(100, 16);
        stack.Allocate(5000, 16);
        stack.Allocate(5000, 16);
        EXPECT_GT(overflowAllocator->GetAllocatedMemorySize(), before);
    }
    EXPECT_EQ(overflowAllocator->GetAllocatedMemorySize(), before);
}

// Strings take byte-aligned blocks of odd sizes: the bookkeeping below each later block must stay
// aligned (the sanitized build checks every access to it), and the blocks keep their alignment.
TEST_F(StackAllocatorTest, OddByteAlignedBlocksLeaveTheNextBlocksAligned)
{
    const std::vector<size_t> sizes = {3, 5, 1, 7, 13};
    std::vector<void*> blocks;
    for (size_t size : sizes)
    {
        char* text = static_cast<char*>(m_Stack.Allocate(size, 1));
        ASSERT_NE(text, nullptr);
        std::memset(text, 'x', size);
        blocks.push_back(text);
        // An 8-aligned block follows each odd-sized text, so its address has to be rounded up past
        // the text's uneven end.
        void* wide = m_Stack.Allocate(8, 8);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 8, 0u);
        blocks.push_back(wide);
    }
    // Texts sit at even indices and wide blocks at odd ones, so index 4 belongs to sizes[2]. The
    // reported size is the one requested, without padding.
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(m_Stack.GetPtrSize(blocks[i]), i % 2 == 0 ? sizes[i / 2] : 8u);
    blocks[2] = m_Stack.Reallocate(blocks[2], 11, 1);
    EXPECT_EQ(m_Stack.GetPtrSize(blocks[2]), 11u);
    // Freed out of order, then the top.
    for (size_t i : {0u, 3u, 2u, 1u, 5u, 4u, 6u, 7u, 9u, 8u})
        m_Stack.Deallocate(blocks[i]);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
}

TEST_F(StackAllocatorTest, DeallocateIfOwnedFreesItsOwnBlocksOnly)
{
    void* inBlock = m_Stack.Allocate(100, 16);
    void* overflowed = m_Stack.Allocate(kBlockSize, 16);
    ASSERT_TRUE(Overflowed(overflowed));
    void* elsewhere = MallocWithLabel(100, 16, kMemDefault, kAllocateOptionNone, "", 0);
    EXPECT_FALSE(m_Stack.DeallocateIfOwned(elsewhere));
    // The refused call must leave the bookkeeping alone: 100 + 65536 bytes are still counted.
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 100u + kBlockSize);
    EXPECT_TRUE(m_Stack.DeallocateIfOwned(overflowed));
    EXPECT_TRUE(m_Stack.DeallocateIfOwned(inBlock));
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
    // Empty: nothing is its own any more.
    EXPECT_FALSE(m_Stack.DeallocateIfOwned(inBlock));
    // The stack declined this block, so it is still allocated and goes back under the label it was
    // taken from.
    FreeWithLabel(elsewhere, kMemDefault);
}
