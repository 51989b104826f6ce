/*
 * Pins down the allocators and offset pointers: when a chained allocator opens a new block, how an
 * in-place allocator runs full, and what an offset pointer yields after its bytes are copied.
 * CountingAllocator serves the chains as their heap, so a test can see the calls made and the
 * blocks not yet returned. Several sizes sit right at a limit, where one byte decides the outcome.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "External/kinetra/memory/ChainedAllocator.h"
#include "External/kinetra/memory/InPlaceAllocator.h"
#include "External/kinetra/memory/OffsetPtr.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using memory::ChainedAllocator;

TEST(KinetraMemory, AllocateArrayOfNothingMakesNoAllocatorCall)
{
    test::CountingAllocator heap;
    EXPECT_EQ(memory::AllocateArray<float>(heap, 0, 4), nullptr);
    EXPECT_EQ(heap.allocations, 0);
}

TEST(KinetraMemory, ChainedAllocatorChainsWhenTheAlignmentGapMightNotFit)
{
    test::CountingAllocator heap;
    ChainedAllocator chain(256, heap);
    ASSERT_NE(chain.Allocate(16, 16), nullptr);
    const ChainedAllocator::Block* first = chain.GetHead();
    // The exact room left (240 bytes), at alignment 16: the fit test counts 15 bytes of gap.
    const std::size_t room = first->data + first->size - chain.GetTop();
    ASSERT_EQ(room, 240u);
    // 240 + 15 = 255 is more than the 240 left, so a new block opens although the top is already
    // aligned and the request itself would fit.
    void* exact = chain.Allocate(room, 16);
    ASSERT_NE(exact, nullptr);
    EXPECT_NE(chain.GetCurrent(), first);
    EXPECT_EQ(chain.GetCurrent()->size, 256u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(exact) % 16, 0u);
    // room - 15 at alignment 16 still fits the current block.
    const ChainedAllocator::Block* second = chain.GetCurrent();
    // A second chain in the same starting state, as the first has moved on to its next block. Here
    // 225 + 15 = 240 just fits.
    ChainedAllocator other(256, heap);
    other.Allocate(16, 16);
    EXPECT_NE(other.Allocate(room - 15, 16), nullptr);
    EXPECT_EQ(other.GetCurrent(), other.GetHead());
    // A request larger than the block size gets a block of its own size.
    chain.Allocate(1000, 4);
    EXPECT_NE(chain.GetCurrent(), second);
    EXPECT_EQ(chain.GetCurrent()->size, 1000u);
    chain.Release();
    other.Release();
    EXPECT_TRUE(heap.live.empty());
    chain.Release();  // empty: nothing
    // A released chain can be used again and starts with a block of its default size.
    ASSERT_NE(chain.Allocate(8, 4), nullptr);
    EXPECT_EQ(chain.GetHead()->size, 256u);
}

TEST(KinetraMemory, AStricterAlignmentThanTheBlocksFitsInsideTheChainedBlock)
{
    // Blocks are 16-byte aligned; each request fills a whole block at a stricter alignment, so
    // the gap to its alignment must be room of the new block, wherever the heap put it.
    test::CountingAllocator heap;
    for (const std::size_t alignment : {32u, 64u, 128u, 256u})
        for (int chainIndex = 0; chainIndex < 4; ++chainIndex)
        {
            ChainedAllocator chain(256, heap);
            // Uses up part of the first block, so that the 256 bytes asked for next need a new
            // one.
            ASSERT_NE(chain.Allocate(16, 16), nullptr);
            for (const std::size_t size : {std::size_t(256), std::size_t(1000)})
            {
                auto* result = static_cast<std::uint8_t*>(chain.Allocate(size, alignment));
                ASSERT_NE(result, nullptr);
                const ChainedAllocator::Block* block = chain.GetCurrent();
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(result) % alignment, 0u) << alignment;
                EXPECT_GE(result, block->data);
                // From a 16-byte aligned start the gap to a 256-byte boundary can reach 240 bytes,
                // so the block may have to be larger than the request.
                EXPECT_LE(result + size, block->data + block->size) << "alignment " << alignment << ", size " << size;
            }
        }
    // Release was not called: the chains' destructors have returned the blocks.
    EXPECT_TRUE(heap.live.empty());
}

TEST(KinetraMemory, ReserveMakesTheFirstBlockExactlyThatSize)
{
    test::CountingAllocator heap;
    ChainedAllocator chain(4096, heap);
    chain.Reserve(0);
    EXPECT_EQ(chain.GetHead(), nullptr);
    chain.Reserve(100);
    ASSERT_NE(chain.GetHead(), nullptr);
    // Neither rounded up to a multiple of 16 nor raised to the default 4096.
    EXPECT_EQ(chain.GetHead()->size, 100u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chain.GetHead()->data) % 16, 0u);
}

TEST(KinetraMemory, InPlaceAllocatorRefusesOneBytePastItsImage)
{
    alignas(16) std::uint8_t buffer[64];
    memory::InPlaceAllocator exact(buffer, 64);
    EXPECT_EQ(exact.Allocate(48, 16), buffer);
    EXPECT_EQ(exact.Allocate(16, 4), buffer + 48);
    EXPECT_EQ(exact.Allocate(1, 1), nullptr);
    memory::InPlaceAllocator over(buffer, 64);
    EXPECT_EQ(over.Allocate(65, 1), nullptr);
    // The refused request moved nothing: all 64 bytes are still there.
    EXPECT_EQ(over.Allocate(64, 1), buffer);
}

TEST(KinetraMemory, OffsetPointersSurviveAByteCopy)
{
    struct Pair
    {
        OffsetPtr<float> first;  // 16 bytes before value
        OffsetPtr<float> none;
        float value = 0.0f;
    };
    alignas(16) std::uint8_t source[sizeof(Pair)];
    Pair* pair = new (source) Pair();
    pair->value = 2.5f;
    // The offset counts from the pointer's own address: first lies at 0 and value at 16, so 16 is
    // stored. Null is stored as 0.
    pair->first.Set(&pair->value);
    pair->none.Set(nullptr);
    EXPECT_EQ(pair->first.GetOffset(), 16);
    EXPECT_EQ(pair->none.GetOffset(), 0);
    EXPECT_TRUE(pair->none.IsNull());
    alignas(16) std::uint8_t copy[sizeof(Pair)];
    std::memcpy(copy, source, sizeof(Pair));
    const Pair* copied = reinterpret_cast<const Pair*>(copy);
    EXPECT_EQ(copied->first.Get(), &copied->value);
    EXPECT_EQ(*copied->first, 2.5f);
    // Starts at 1 so that the 0 expected below must come from the copied bytes.
    std::uint32_t cacheWord = 1;
    std::memcpy(&cacheWord, copy + 4, 4);
    EXPECT_EQ(cacheWord, 0u);
}
}
}
