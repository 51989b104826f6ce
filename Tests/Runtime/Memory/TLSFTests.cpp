/*
 * Checks the TLSF heap by comparing its exact block layout after each operation. The fixture
 * builds a heap inside a 64 KiB region, tests allocate, resize and free in it, and Blocks turns a
 * heap walk into a list of sizes and used flags that can be compared as a whole. Once everything
 * is freed the list must be back to a single free block, which shows that splitting and merging
 * lose no bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Memory/TLSF.h"

namespace
{
struct Block
{
    size_t size;
    bool used;
    bool operator==(const Block& other) const { return size == other.size && used == other.used; }
};

// Lists the heap's blocks in the order of the walk. The callback captures nothing, so that it
// converts to a plain function pointer, and reaches the vector through the user argument.
std::vector<Block> Blocks(tlsf_t heap)
{
    std::vector<Block> blocks;
    tlsf_walk_heap(heap, [](void*, size_t size, int used, void* user) {
        static_cast<std::vector<Block>*>(user)->push_back(Block{size, used != 0});
    }, &blocks);
    return blocks;
}

class TLSFTest : public testing::Test
{
protected:
    static constexpr size_t kRegionSize = 65536;
    void SetUp() override { m_Heap = tlsf_create(m_Region.data(), kRegionSize); }
    // Runs after every test of the fixture, so a test that damages the heap on purpose must repair
    // it before it ends.
    void TearDown() override { EXPECT_EQ(tlsf_check(m_Heap), 0); }

    std::vector<unsigned char> m_Region = std::vector<unsigned char>(kRegionSize);
    tlsf_t m_Heap = nullptr;
    // The region less the control structure and the two size words of the first block and the
    // sentinel.
    const size_t m_FirstBlockSize = kRegionSize - 3196;
};
}

TEST(TLSFMappingTest, SizesMapToTheirClassAndList)
{
    // Size 1000 as an example: floor(log2) is 9, so the class is 3 and the list is (1000 >> 4) -
    // 32 = 30.
    struct Case
    {
        size_t size;
        int fl;
        int sl;
    };
    // Below 128: class 0, lists of 4-byte steps; else class floor(log2 size) - 6, list
    // (size >> (floor(log2 size) - 5)) - 32.
    const Case cases[] = {
        {12, 0, 3},     {124, 0, 31},   {128, 1, 0},     {132, 1, 1},          {252, 1, 31},
        {256, 2, 0},    {1000, 3, 30},  {4096, 6, 0},    {1048576, 14, 0},     {(1u << 30) - 4, 23, 31},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so an output the mapping leaves unwritten fails the comparison.
        int fl = -1, sl = -1;
        tlsf_mapping(c.size, &fl, &sl);
        EXPECT_EQ(fl, c.fl) << c.size;
        EXPECT_EQ(sl, c.sl) << c.size;
    }
}

TEST(TLSFCreateTest, RegionSizesOutsideTheRangeAreRefused)
{
    std::vector<unsigned char> region(3208);
    testing::internal::CaptureStdout();
    tlsf_t refused = tlsf_create(region.data(), 3207);
    std::fflush(stdout);
    // Both limits are a block size plus the 3196 bytes of overhead: 12 + 3196 = 3208 and 2^30 +
    // 3196 = 1073745020.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be between 3208 and 1073745020 bytes.\n");
    EXPECT_EQ(refused, nullptr);

    tlsf_t smallest = tlsf_create(region.data(), 3208);
    ASSERT_NE(smallest, nullptr);
    EXPECT_EQ(Blocks(smallest), (std::vector<Block>{{12, false}}));
    // The single 12-byte block is handed out whole with nothing left to split off, so the next
    // request fails even for one byte.
    EXPECT_NE(tlsf_malloc(smallest, 12), nullptr);
    EXPECT_EQ(tlsf_malloc(smallest, 1), nullptr);
    EXPECT_EQ(tlsf_check(smallest), 0);
}

TEST_F(TLSFTest, RequestsAreRoundedToFourAndAtLeastTwelve)
{
    struct Case
    {
        size_t request;
        size_t blockSize;
    };
    const Case cases[] = {{1, 12}, {12, 12}, {13, 16}, {17, 20}, {100, 100}, {1001, 1004}};
    for (const Case& c : cases)
    {
        void* p = tlsf_malloc(m_Heap, c.request);
        ASSERT_NE(p, nullptr) << c.request;
        const std::vector<Block> blocks = Blocks(m_Heap);
        ASSERT_EQ(blocks.size(), 2u) << c.request;
        EXPECT_EQ(blocks[0], (Block{c.blockSize, true})) << c.request;
        // The rest was split off, one size word less.
        EXPECT_EQ(blocks[1], (Block{m_FirstBlockSize - c.blockSize - 4, false})) << c.request;
        // Freeing merges the block with the rest again, so each case starts from the same single
        // block of 62340 bytes.
        tlsf_free(m_Heap, p);
        EXPECT_EQ(Blocks(m_Heap), (std::vector<Block>{{m_FirstBlockSize, false}})) << c.request;
    }
    // Three requests that get null: nothing asked for, a size above the largest block, and one
    // larger than the 62340 bytes this heap has free.
    EXPECT_EQ(tlsf_malloc(m_Heap, 0), nullptr);
    EXPECT_EQ(tlsf_malloc(m_Heap, size_t(1) << 30), nullptr);
    EXPECT_EQ(tlsf_malloc(m_Heap, kRegionSize), nullptr);
}

TEST_F(TLSFTest, FreedNeighboursMergeIntoOneBlock)
{
    void* a = tlsf_malloc(m_Heap, 40);
    void* b = tlsf_malloc(m_Heap, 60);
    void* c = tlsf_malloc(m_Heap, 20);
    tlsf_free(m_Heap, a);
    tlsf_free(m_Heap, b);
    const std::vector<Block> blocks = Blocks(m_Heap);
    ASSERT_GE(blocks.size(), 2u);
    // The merged block gains the 4-byte size word that separated the two: 40 + 60 + 4 = 104. The
    // used block after it stops the merge from going further.
    EXPECT_EQ(blocks[0], (Block{40 + 60 + 4, false}));
    EXPECT_EQ(blocks[1], (Block{20, true}));
    tlsf_free(m_Heap, c);
    EXPECT_EQ(Blocks(m_Heap), (std::vector<Block>{{m_FirstBlockSize, false}}));
}

TEST_F(TLSFTest, ReallocGrowsTheLastUsedBlockInPlace)
{
    unsigned char* a = static_cast<unsigned char*>(tlsf_malloc(m_Heap, 100));
    std::memset(a, 0x42, 100);
    // The free rest lies directly behind the block, so it is absorbed and what exceeds 5000 bytes
    // is split off again.
    EXPECT_EQ(tlsf_realloc(m_Heap, a, 5000), a);
    EXPECT_EQ(a[99], 0x42);
    EXPECT_EQ(Blocks(m_Heap)[0], (Block{5000, true}));

    // Shrinking keeps the address and gives the tail back.
    EXPECT_EQ(tlsf_realloc(m_Heap, a, 200), a);
    // The rest is 62340 - 200 - 4 = 62136 bytes, so the released tail was merged with the free
    // block behind it.
    EXPECT_EQ(Blocks(m_Heap), (std::vector<Block>{{200, true}, {m_FirstBlockSize - 204, false}}));
    tlsf_free(m_Heap, a);
}

TEST_F(TLSFTest, ReallocMovesABlockWhoseSuccessorIsUsed)
{
    unsigned char* a = static_cast<unsigned char*>(tlsf_malloc(m_Heap, 64));
    // Placed right after the first block, this one leaves no free space to grow into and forces
    // the copy.
    void* b = tlsf_malloc(m_Heap, 64);
    for (int i = 0; i < 64; ++i)
        a[i] = static_cast<unsigned char>(i);
    unsigned char* moved = static_cast<unsigned char*>(tlsf_realloc(m_Heap, a, 1000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(moved[i], i) << i;
    // No room: null, the block kept.
    EXPECT_EQ(tlsf_realloc(m_Heap, moved, kRegionSize), nullptr);
    EXPECT_EQ(moved[63], 63);
    // Resizing to 0 frees the block and returns null. The last check depends on it, as there is no
    // separate free for this block.
    EXPECT_EQ(tlsf_realloc(m_Heap, b, 0), nullptr);
    tlsf_free(m_Heap, moved);
    EXPECT_EQ(Blocks(m_Heap), (std::vector<Block>{{m_FirstBlockSize, false}}));
}

TEST_F(TLSFTest, CheckFindsACorruptedFreeBlock)
{
    void* a = tlsf_malloc(m_Heap, 64);
    // Stays allocated between the first block and the free rest, so that freeing the first leaves
    // a separate free block to damage.
    tlsf_malloc(m_Heap, 64);
    tlsf_free(m_Heap, a);
    EXPECT_EQ(tlsf_check(m_Heap), 0);
    // Mark the free block as used behind the heap's back.
    unsigned char* sizeWord = static_cast<unsigned char*>(a) - 4;
    // The lowest bit of the size word, which lies just before the data, marks a free block.
    // Clearing it contradicts the free list that still holds the block.
    sizeWord[0] &= ~1u;
    EXPECT_LT(tlsf_check(m_Heap), 0);
    // Restores the flag, as the fixture's closing check expects a consistent heap.
    sizeWord[0] |= 1u;
}
