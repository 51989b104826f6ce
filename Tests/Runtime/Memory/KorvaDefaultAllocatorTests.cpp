#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Memory/KorvaDefaultAllocator.h"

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
